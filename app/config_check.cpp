/*
 * Sorts the lines of a configuration text into groups in memory, checking each line on the way,
 * then returns either the input itself or the groups written out again. Growth of the problems
 * list decides which, so a change that went unreported would be lost if nothing else was wrong.
 * Groups keep the order of their first appearance, after the lines that precede any header. The
 * bookmark count is checked last, when the keys of that leading group are all known.
 */
#include "config_check.h"

#include <charconv>
#include <map>
#include <set>
#include <string_view>

namespace {

constexpr std::string_view kBookmarkCount = "hcBookmarksCnt";

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

// Printable UTF-8: no control bytes but tab, no malformed sequences.
bool isText(std::string_view line) {
  for (size_t i = 0; i < line.size();) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
      ++i;
      continue;
    }
    const size_t length = c >= 0xF0 && c <= 0xF4   ? 4
                          : c >= 0xE0              ? 3
                          : c >= 0xC2 && c <= 0xDF ? 2
                                                   : 0;
    // A sequence cut short by the end of the line fails here, before the loop below could read
    // past the view.
    if (length == 0 || i + length > line.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80)
        return false;
    i += length;
  }
  return true;
}

// A group's path: names between single slashes, none "." or "..".
bool isGroupName(std::string_view name) {
  if (name.empty()) return false;
  // One leading slash is optional, but "//a" still fails because its first part is then empty, as
  // does "a//b" at its second.
  if (name.front() == '/') name.remove_prefix(1);
  if (name.empty() || name.back() == '/') return false;
  for (size_t begin = 0;;) {
    const size_t slash = name.find('/', begin);
    const std::string_view part = name.substr(begin, slash - begin);
    if (trimmed(part).empty() || part == "." || part == ".." ||
        part.find_first_of("[]") != std::string_view::npos)
      return false;
    if (slash == std::string_view::npos) return true;
    begin = slash + 1;
  }
}

struct Group {
  std::string header;  // empty for the lines before any group
  std::vector<std::string> lines;
  std::set<std::string> keys;
};

// The help window reads as many bookmarks as the count says: no more than
// are there.
void capBookmarkCount(Group& root, std::vector<std::string>& problems) {
  // Counts without gaps from 0: with hcBookmark_0, hcBookmark_1 and hcBookmark_3 the result is 2.
  size_t present = 0;
  while (root.keys.count("hcBookmark_" + std::to_string(present)) != 0)
    ++present;
  for (std::string& line : root.lines) {
    const std::string_view bare = trimmed(line);
    const size_t equals = bare.find('=');
    if (equals == std::string_view::npos ||
        trimmed(bare.substr(0, equals)) != kBookmarkCount)
      continue;
    const std::string_view value = trimmed(bare.substr(equals + 1));
    long count = -1;
    const auto [stop, error] =
        std::from_chars(value.data(), value.data() + value.size(), count);
    // With 2 bookmarks present, 0, 1 and 2 stay as written, while 3, -1, "2x", an empty value or a
    // number too big for long becomes 2.
    if (error == std::errc() && stop == value.data() + value.size() &&
        count >= 0 && static_cast<size_t>(count) <= present)
      continue;
    // The message is built before the line is replaced, since value is a view into that line.
    problems.push_back(std::string(kBookmarkCount) + " \"" +
                       std::string(value.substr(0, 20)) + "\" is more than " +
                       std::to_string(present) + " bookmarks, made " +
                       std::to_string(present));
    line = std::string(kBookmarkCount) + "=" + std::to_string(present);
  }
}

}  // namespace

std::string cleanConfiguration(const std::string& text,
                               std::vector<std::string>& problems) {
  const size_t before = problems.size();
  std::vector<Group> groups(1);
  std::map<std::string, size_t> byName;
  Group* current = &groups[0];
  size_t number = 0;
  for (size_t begin = 0; begin < text.size();) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + begin, end - begin);
    begin = end + 1;
    ++number;
    // Has to come before the text check, which refuses a carriage return as a control byte.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string at = "line " + std::to_string(number) + ": ";
    if (!isText(line)) {
      problems.push_back(at + "not text, left out");
      continue;
    }
    const std::string_view bare = trimmed(line);
    if (bare.empty() || bare.front() == '#' || bare.front() == ';') {
      if (current != nullptr) current->lines.emplace_back(line);
      continue;
    }
    if (bare.front() == '[') {
      // A lone "[" does not end in "]", so it yields an empty name and the size minus 2 cannot
      // wrap.
      const std::string_view name =
          bare.back() == ']' ? trimmed(bare.substr(1, bare.size() - 2))
                             : std::string_view();
      if (!isGroupName(name)) {
        problems.push_back(at + "not a group name, left out with its entries");
        // Until the next good header, entries are reported and dropped; blank lines and comments
        // go silently.
        current = nullptr;
        continue;
      }
      std::string key(name.front() == '/' ? name.substr(1) : name);
      // Stores an index, not a pointer, because adding a group may move the vector's elements;
      // current is set again afterwards for the same reason.
      const auto [found, added] = byName.emplace(key, groups.size());
      if (added) {
        groups.push_back({"[" + key + "]", {}, {}});
      } else {
        problems.push_back(at + "group [" + key +
                           "] given again, its entries joined to the first");
      }
      current = &groups[found->second];
      continue;
    }
    if (current == nullptr) {
      problems.push_back(at + "under a bad group name, left out");
      continue;
    }
    const size_t equals = bare.find('=');
    const std::string key(
        trimmed(bare.substr(0, std::min(equals, bare.size()))));
    if (equals == std::string_view::npos || key.empty() ||
        key.find_first_of("[]/") != std::string::npos) {
      problems.push_back(at + "not an entry with a name, left out");
      continue;
    }
    // A repeated group shares the first one's key set, so duplicates are caught across both.
    if (!current->keys.insert(key).second) {
      problems.push_back(at + "\"" + key + "\" given again, left out");
      continue;
    }
    current->lines.emplace_back(line);
  }

  // Waits for the whole text, as the count may stand before the bookmarks, and precedes the test
  // below, which must see its report.
  capBookmarkCount(groups[0], problems);

  // Unchanged text keeps its line endings; rebuilt text ends every line with "\n".
  if (problems.size() == before) return text;
  std::string out;
  for (const Group& group : groups) {
    if (!group.header.empty()) out += group.header + "\n";
    for (const std::string& line : group.lines) out += line + "\n";
  }
  return out;
}
