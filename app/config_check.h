// The toolkit's configuration file, made safe to read before the toolkit
// reads it: an entry with no name or a group given twice is an assertion
// there, a bookmark count of billions a stall in the help window, bytes that
// are not text a message box. No window code.
#pragma once

#include <string>
#include <vector>

/// The file's text with what the toolkit cannot read left out: lines that
/// are not UTF-8 text, entries with no name, malformed group headers (and
/// the entries under them), a key given twice in a group (the first kept),
/// a group given twice (its entries joined to the first), and the help
/// window's bookmark count beyond the bookmarks present. One line per thing
/// left out or changed is added to problems. Text with nothing wrong comes
/// back as it is.
std::string cleanConfiguration(const std::string& text,
                               std::vector<std::string>& problems);
