// Feeds arbitrary bytes to the reading log's reader. Whatever it reads must
// be in date order with pages in range, and written back it must read the
// same and write the same bytes again; whatever it refuses names the line.
// Every log it reads is set against a plan as --progress and the chart do
// it, so an input that makes that slow or large is a finding under
// libFuzzer's -timeout and -rss_limit_mb, and any toolkit assertion is one.
#include <wx/string.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chart_model.h"
#include "dates.h"
#include "fail_on_assert.h"
#include "log.h"
#include "progress.h"
#include "progress_file.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "log_reader_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

void check(bool ok, const char* what, const std::string& detail = {}) {
  if (!ok) fail(what, detail);
}

// Moby Dick: pages 1 to 250 over February 2003, 14 February off.
PlanInput fixedPlan() {
  PlanInput plan;
  plan.title = "Moby Dick";
  plan.firstPage = 1;
  plan.lastPage = 250;
  plan.start = makeDate(2003, 2, 1);
  plan.finish = makeDate(2003, 2, 28);
  plan.daysOff = {0, 0, dayIndexOf(makeDate(2003, 2, 14))};
  return plan;
}

void checkRead(const ProgressLog& log) {
  for (size_t i = 0; i < log.size(); ++i) {
    check(log[i].page >= 0 && log[i].page <= kPageMax, "a page out of range",
          std::to_string(log[i].page));
    check(i == 0 || before(log[i - 1].date, log[i].date),
          "the entries are not in date order");
  }
  const std::string first = serialiseProgress(log);
  ProgressLog back;
  std::string error;
  check(parseProgress(first, back, error), "a written log cannot be read back",
        error);
  check(back.size() == log.size(), "the entries changed in number");
  for (size_t i = 0; i < log.size(); ++i)
    check(same(back[i].date, log[i].date) && back[i].page == log[i].page,
          "an entry changed");
  check(serialiseProgress(back) == first, "a second write gives other bytes");
}

void checkAgainstPlan(const ProgressLog& log) {
  static const PlanInput plan = fixedPlan();
  const Standing standing = standingOf(plan, log);
  check(standing.known == !log.empty(), "the standing is not known");
  const ChartGeometry chart =
      chartGeometry(plan, log, makeDate(2003, 2, 10), ChartBox{0, 0, 800, 500});
  // The plan's 28 days and a month either side, whatever the log's span.
  check(chart.days >= 28 && chart.days <= 28 + 2 * 31,
        "the chart does not cover the plan's span and dates near it",
        std::to_string(chart.days));
  check(chart.logged.size() <= log.size(), "more points than entries");
  check(chart.plan.size() <= 2 * static_cast<size_t>(chart.days) + 2,
        "the plan's steps outnumber the days");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  logEnable(false);
  failOnToolkitAssertions();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ProgressLog log;
  std::string error;
  if (parseProgress(bytes, log, error)) {
    checkRead(log);
    checkAgainstPlan(log);
  } else {
    check(error.rfind("line ", 0) == 0, "a refusal names no line", error);
  }
  return 0;
}
