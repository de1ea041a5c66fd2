// Feeds arbitrary bytes to the plan-file reader. Whatever it accepts must
// survive a save and a reopen the way the program does them: the same title
// and pages, the positive days off in the same order, the same dates for
// every serial a file can hold exactly, and a second save byte for byte equal
// to the first. The number and title decoders are held against their own
// definitions on the same bytes. What the command line accepts is exported
// as it exports it (the plan as text, CSV, iCalendar), so an input that makes
// that work slow or large is a finding under libFuzzer's -timeout and
// -rss_limit_mb. The PDF is left out: drawing it needs the window toolkit.
#include <wx/string.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "dates.h"
#include "export.h"
#include "fail_on_assert.h"
#include "log.h"
#include "plan_file.h"
#include "plan_limits.h"

namespace {

// Stops at the first failed invariant with the offending values, so the
// fuzzer keeps the input as a crash.
[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "plan_reader_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

void check(bool ok, const char* what, const std::string& detail = {}) {
  if (!ok) fail(what, detail);
}

// Serials of 0 to 99 999 are written as "<serial>.5" and read back exactly;
// beyond that six significant digits cannot hold them.
bool serialKeptExactly(double serial) { return serial >= 0 && serial <= 99999; }

// What the date panels hand to the writer: the serial plus one half.
PlanFile asSaved(PlanFile plan) {
  plan.startSerial += 0.5;
  plan.finishSerial += 0.5;
  return plan;
}

std::string save(const PlanFile& plan) {
  std::string bytes, error;
  check(serialisePlan(asSaved(plan), bytes, error),
        "a plan read from a file cannot be saved", error);
  return bytes;
}

ParsedPlan reopen(const std::string& bytes) {
  ParsedPlan back;
  std::string error;
  check(parsePlan(bytes, back, error), "a saved plan cannot be read back",
        error);
  return back;
}

void checkRoundTrip(const PlanFile& read) {
  check(
      read.daysOff.size() >= 2 && read.daysOff[0] == 0 && read.daysOff[1] == 0,
      "the days off do not start with two placeholders");
  const std::string first = save(read);
  const PlanFile back = reopen(first).plan;
  check(back.title == read.title, "the title changed",
        read.title.utf8_string() + " -> " + back.title.utf8_string());
  check(back.firstPage == read.firstPage, "the first page changed");
  check(back.lastPage == read.lastPage, "the last page changed");
  DaysOff positive = freshDaysOff();
  for (size_t i = 1; i < read.daysOff.size(); ++i)
    if (read.daysOff[i] > 0) positive.push_back(read.daysOff[i]);
  check(back.daysOff == positive, "the days off changed");
  if (!serialKeptExactly(read.startSerial) ||
      !serialKeptExactly(read.finishSerial))
    return;
  check(back.startSerial == read.startSerial, "the start date changed",
        std::to_string(read.startSerial) + " -> " +
            std::to_string(back.startSerial));
  check(back.finishSerial == read.finishSerial, "the finish date changed");
  check(save(back) == first, "saving the reopened plan gives another file");
}

void checkLineToInt(const std::string& bytes) {
  // strtol stops at a NUL as the reader's lines never hold one.
  long expected = std::strtol(bytes.c_str(), nullptr, 10);
  if (expected > std::numeric_limits<int32_t>::max())
    expected = std::numeric_limits<int32_t>::max();
  if (expected < std::numeric_limits<int32_t>::min())
    expected = std::numeric_limits<int32_t>::min();
  const int32_t got = lineToInt(bytes.substr(0, bytes.find('\0')));
  check(got == expected, "lineToInt disagrees with strtol",
        std::to_string(got) + " != " + std::to_string(expected));
}

void checkTitleFromBytes(const std::string& bytes) {
  const wxString title = titleFromBytes(bytes);
  if (title.utf8_string() == bytes) return;
  // Not UTF-8: then every byte is one Latin-1 character.
  check(title.length() == bytes.size(),
        "a title is neither its UTF-8 nor its Latin-1 reading");
  for (size_t i = 0; i < bytes.size(); ++i)
    check(title[i].GetValue() == static_cast<unsigned char>(bytes[i]),
          "a title is neither its UTF-8 nor its Latin-1 reading");
}

// Within the limits the exports stay small: each row and each event is a
// short line plus at most the title.
void checkExports(const std::string& bytes) {
  ParsedPlan parsed;
  std::string error;
  if (!acceptPlan(bytes, parsed, error)) {
    check(!error.empty(), "a refused plan gives no reason");
    return;
  }
  const PlanInput plan = planFromFile(parsed.plan);
  check(!spanTooLong(plan.start, plan.finish), "a plan past the limit passed");
  const PlanNumbers numbers = computePlanNumbers(plan);
  const std::vector<PlanRow> rows = planRows(plan, numbers);
  const int64_t days = planDays(plan.start, plan.finish);
  check(static_cast<int64_t>(rows.size()) == std::max<int64_t>(days, 0),
        "not one row per day", std::to_string(rows.size()));
  const size_t bound =
      (rows.size() + 1) * (3 * plan.title.utf8_string().size() + 600);
  const std::string text = planToText(plan, numbers, rows);
  const std::string csv = planToCsv(rows);
  const std::string ics = planToICalendar(plan, rows, "20250301T120000Z");
  check(text.size() <= bound && csv.size() <= bound && ics.size() <= bound,
        "an export is larger than its rows");
  // DATE values are eight digits: four for the year. Only the date lines
  // count: a title may hold the same words, in a SUMMARY line.
  for (const std::string date :
       {"\r\nDTSTART;VALUE=DATE:", "\r\nDTEND;VALUE=DATE:"}) {
    for (size_t at = ics.find(date); at != std::string::npos;
         at = ics.find(date, at + 1)) {
      const size_t end = ics.find("\r\n", at + 2);
      const std::string value =
          ics.substr(at + date.size(), end - at - date.size());
      check(value.size() == 8 &&
                value.find_first_not_of("0123456789") == std::string::npos,
            "a calendar date is not eight digits", value);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every record would append to DEBUG.txt in the working folder.
  logEnable(false);
  failOnToolkitAssertions();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ParsedPlan parsed;
  std::string error;
  if (parsePlan(bytes, parsed, error))
    checkRoundTrip(parsed.plan);
  else
    check(!error.empty(), "a refused file gives no reason");
  checkExports(bytes);
  if (size <= 4096) {
    checkLineToInt(bytes);
    // A title is one line: it never holds a line end or a NUL.
    checkTitleFromBytes(
        bytes.substr(0, bytes.find_first_of(std::string("\r\n\0", 3))));
  }
  return 0;
}
