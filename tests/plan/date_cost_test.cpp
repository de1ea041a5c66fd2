// What day-by-day date work costs, counted in calls rather than timed: the
// C library's mktime, localtime and strftime read /etc/localtime again on
// every call when TZ is unset (a stat each, over a million in one pace search
// before), so the arithmetic must not reach them. They are counted here by
// defining them in the test program, ahead of the C library, and passing each
// call on.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <ctime>

#include "dates.h"
#include "days_off.h"
#include "log.h"
#include "on_track.h"
#include "plan_core.h"
#include "sample_plans.h"

namespace {

struct ZoneCalls {
  long rereading = 0;   // mktime, localtime, strftime, tzset
  long localtimeR = 0;  // one local-fields look-up, the zone read once
};

ZoneCalls gCalls;

template <typename F>
F realFunction(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

time_t mktime(struct tm* tm) {
  static const auto real = realFunction<time_t (*)(struct tm*)>("mktime");
  ++gCalls.rereading;
  return real(tm);
}

struct tm* localtime(const time_t* t) {
  static const auto real =
      realFunction<struct tm* (*)(const time_t*)>("localtime");
  ++gCalls.rereading;
  return real(t);
}

size_t strftime(char* s, size_t max, const char* format, const struct tm* tm) {
  static const auto real =
      realFunction<size_t (*)(char*, size_t, const char*, const struct tm*)>(
          "strftime");
  ++gCalls.rereading;
  return real(s, max, format, tm);
}

void tzset() {
  static const auto real = realFunction<void (*)()>("tzset");
  ++gCalls.rereading;
  real();
}

struct tm* localtime_r(const time_t* t, struct tm* result) {
  static const auto real =
      realFunction<struct tm* (*)(const time_t*, struct tm*)>("localtime_r");
  ++gCalls.localtimeR;
  return real(t, result);
}

}  // extern "C"

namespace {

class DatesCost : public ::testing::Test {
 protected:
  // Calls made by work(), the dates it starts from made before.
  template <typename Work>
  ZoneCalls callsOf(Work work) {
    const ZoneCalls before = gCalls;
    work();
    return ZoneCalls{gCalls.rereading - before.rereading,
                     gCalls.localtimeR - before.localtimeR};
  }

 private:
  LogSilence quiet_;
};

// A day whose local midnight a clock change skipped or doubled is made by the
// toolkit, through mktime: a zone has at most two such days a year, each
// made here up to this many times a day.
constexpr long kClockChangesPerYear = 2;
constexpr long kMadePerDay = 3;

}  // namespace

TEST_F(DatesCost, DayByDayWorkNeverRereadsTheZone) {
  const wxDateTime first = makeDate(2016, 1, 1);
  const int days = 10 * 366;
  long sum = 0;
  wxString text;
  const ZoneCalls calls = callsOf([&] {
    wxDateTime d = first;
    for (int i = 0; i < days; ++i) {
      sum += dayIndexOf(d) + dayOfYear(d) + weekDay(d) + dayOfMonth(d);
      sum += static_cast<long>(serialOf(dateOfSerial(serialOf(d))));
      sum += before(first, d) + same(d, addDays(d, 0)) + notAfter(d, first);
      text = formatDate(d) + formatDate(d, kPanelDateFormat) +
             formatDate(d, "%Y-%m-%d");
      d = next(d);
    }
    sum += daysBetween(first, previous(d));
  });
  EXPECT_LE(calls.rereading, 10 * kClockChangesPerYear * kMadePerDay);
  EXPECT_GT(sum, 0);
  EXPECT_FALSE(text.empty());
}

TEST_F(DatesCost, PlanRowsAndDaysOffNeverRereadTheZone) {
  // Three years from Monday 4 January 2016, Sundays off.
  PlanInput plan = samplePlan(1, 5000, makeDate(2016, 1, 4), 3 * 365);
  for (int day = 6; day < 3 * 365; day += 7)
    plan.daysOff.push_back(dayIndexOf(addDays(plan.start, day)));
  const ZoneCalls calls = callsOf([&] {
    const PlanNumbers numbers = computePlanNumbers(plan);
    const std::vector<PlanRow> rows = planRows(plan, numbers);
    EXPECT_EQ(rows.size(), 3u * 365);
    EXPECT_EQ(rows.back().toPage, 5000);
  });
  EXPECT_LE(calls.rereading, 3 * kClockChangesPerYear);
}

TEST_F(DatesCost, PaceSearchLooksAtEachDayOnce) {
  // 2,000 pages at 2 a day with Sundays off: about 1,170 days to try, each
  // a finish whose rows are all the days before it. (From 2021 no Sunday
  // shares its day index with a Saturday, which would leave the last day
  // too many pages.)
  const PlanInput plan = samplePlan(1, 2000, makeDate(2021, 1, 4), 7);
  const WeekdaySet sundays = weekdayBit(wxDateTime::Sun);
  PaceFinish found;
  const ZoneCalls calls =
      callsOf([&] { found = finishAtPace(plan, 2, sundays, 4 * 366); });
  ASSERT_TRUE(found.finish.IsValid());
  const long tried = daysBetween(plan.start, found.finish) + 1;
  EXPECT_GT(tried, 1000);
  EXPECT_LE(calls.rereading, 4 * kClockChangesPerYear);
  // A handful of look-ups for each day, not one for each day of each finish.
  EXPECT_LE(calls.localtimeR, 20 * tried);
}
