// A toolkit assertion reached by an input is a finding: by default Debian's
// wxBase prints it and carries on, so the fuzzer would never keep the input.
#pragma once

#include <wx/debug.h>
#include <wx/string.h>

#include <cstdio>
#include <cstdlib>

inline void abortOnAssert(const wxString& file, int line,
                          const wxString& function, const wxString& condition,
                          const wxString& message) {
  std::fprintf(stderr, "toolkit assertion at %s(%d) in %s: %s: %s\n",
               static_cast<const char*>(file.utf8_str()), line,
               static_cast<const char*>(function.utf8_str()),
               static_cast<const char*>(condition.utf8_str()),
               static_cast<const char*>(message.utf8_str()));
  std::abort();
}

inline void failOnToolkitAssertions() { wxSetAssertHandler(abortOnAssert); }
