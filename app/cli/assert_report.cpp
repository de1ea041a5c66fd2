/*
 * Turns a failed toolkit assertion into one text, sent to standard error and then the trace; the
 * handler then returns, so execution continues past the check.
 */
#include "assert_report.h"

#include <wx/debug.h>
#include <wx/string.h>

#include <cstdio>
#include <string>

#include "log.h"

namespace {

void reportAssert(const wxString& file, int line, const wxString& function,
                  const wxString& condition, const wxString& message) {
  // Function and message may be empty and are then left out: "a.cpp(12) in f", "n > 0: message".
  std::string where = file.utf8_string() + "(" + std::to_string(line) + ")";
  if (!function.empty()) where += " in " + function.utf8_string();
  std::string what = condition.utf8_string();
  if (!message.empty()) what += ": " + message.utf8_string();
  std::fprintf(stderr, "velisto: internal check failed at %s: %s\n",
               where.c_str(), what.c_str());
  // Pushed out now, in case the failed condition soon brings the program down.
  std::fflush(stderr);
  logMessage("QRNS0101", "internal check failed at %s: %s\n", where.c_str(),
             what.c_str());
}

}  // namespace

void installAssertReport() { wxSetAssertHandler(reportAssert); }
