#include "trace_records.h"

#include <regex>

// Compiled once here: a regular expression costs every source that
// instantiates it seconds of compiling.
std::vector<std::string> traceRecords(const std::string& trace) {
  static const std::regex stamp(R"(\d+:\d+:\d+\.\d+ )");
  std::vector<std::string> out;
  std::sregex_token_iterator it(trace.begin(), trace.end(), stamp, -1), end;
  for (; it != end; ++it) {
    if (it->length() && *it != " ") out.push_back(*it);
  }
  return out;
}
