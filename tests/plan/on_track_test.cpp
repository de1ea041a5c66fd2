// Keeping a plan on track: re-planning from the page reached, the page due
// today, weekly days off, the finish a reading pace gives and the span moved
// to follow another plan.
#include "on_track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dates.h"
#include "days_off.h"
#include "log.h"
#include "plan_core.h"
#include "plan_limits.h"
#include "sample_plans.h"

namespace {

// The arithmetic under test is silent, the plan's own is not: no trace here.
class OnTrack : public ::testing::Test {
 private:
  LogSilence quiet_;
};

wxDateTime day(int y, int m, int d) { return makeDate(y, m, d); }
int32_t idx(int y, int m, int d) { return dayIndexOf(day(y, m, d)); }

constexpr WeekdaySet kSun = weekdayBit(wxDateTime::Sun);
constexpr WeekdaySet kMon = weekdayBit(wxDateTime::Mon);
constexpr WeekdaySet kWed = weekdayBit(wxDateTime::Wed);
constexpr WeekdaySet kFri = weekdayBit(wxDateTime::Fri);
constexpr WeekdaySet kSat = weekdayBit(wxDateTime::Sat);
constexpr WeekdaySet kWeekend = kSat | kSun;
constexpr WeekdaySet kMonWedFri = kMon | kWed | kFri;
constexpr WeekdaySet kEveryDay = 0x7f;

bool isOff(const DaysOff& list, const wxDateTime& d) {
  return dayOffPosition(list, d) != 0;
}

bool inSet(WeekdaySet set, const wxDateTime& d) {
  return (set & weekdayBit(d.GetWeekDay())) != 0;
}

std::string iso(const wxDateTime& d) {
  return d.IsValid() ? std::string(d.FormatISODate().utf8_str()) : "invalid";
}

}  // namespace

TEST_F(OnTrack, ReplannedMovesOnlyTheStartAndTheFirstPage) {
  // Monday 3 to Wednesday 12 February 2003, 5 and 8 February off.
  const PlanInput plan =
      samplePlan(20, 300, day(2003, 2, 3), 10, std::vector<int>{2, 5});
  struct Case {
    const char* what;
    wxDateTime today;
    int32_t page;
  };
  const Case cases[] = {
      {"mid-plan", day(2003, 2, 6), 120},
      {"on the start, first page", day(2003, 2, 3), 20},
      {"on the finish, last page", day(2003, 2, 12), 300},
      {"on a day off", day(2003, 2, 8), 150},
      {"before the start", day(2003, 1, 28), 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(replanProblem(plan, c.page, c.today), "");
    const PlanInput next = replanned(plan, c.page, c.today);
    EXPECT_EQ(next.title, plan.title);
    EXPECT_EQ(next.lastPage, plan.lastPage);
    EXPECT_EQ(next.finish, plan.finish);
    EXPECT_EQ(next.daysOff, plan.daysOff);
    EXPECT_EQ(next.start, c.today);
    EXPECT_EQ(next.firstPage, c.page);
    // The rows then run from the page to the last page, from today.
    const std::vector<PlanRow> rows = planRows(next, computePlanNumbers(next));
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(same(rows.front().date, c.today));
    const auto firstRead = std::find_if(
        rows.begin(), rows.end(), [](const PlanRow& r) { return !r.dayOff; });
    ASSERT_NE(firstRead, rows.end());
    EXPECT_EQ(firstRead->fromPage, c.page);
    EXPECT_EQ(rows.back().toPage, plan.lastPage);
  }
}

TEST_F(OnTrack, ReplanRefusesTodayAfterTheFinishAndPagesOutsideThePlan) {
  const PlanInput plan = samplePlan(20, 300, day(2003, 2, 3), 10);
  struct Case {
    const char* what;
    wxDateTime today;
    int32_t page;
    std::string named;  // in the message
  };
  const Case cases[] = {
      {"the day after the finish", day(2003, 2, 13), 100,
       "Thursday February 13, 2003"},
      {"a year after", day(2004, 2, 12), 100, "Wednesday February 12, 2003"},
      {"before the first page", day(2003, 2, 5), 19, "Page 19"},
      {"page 0", day(2003, 2, 5), 0, "Page 0"},
      {"after the last page", day(2003, 2, 5), 301, "Page 301"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string problem(replanProblem(plan, c.page, c.today).utf8_str());
    EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
  }
}

// Logging page 330 today and re-planning from 331 leaves the reader on
// track at once: the day with its reading logged is done, the new plan
// starts the next day.
TEST_F(OnTrack, ReplanAfterTodaysLogStartsTomorrowOnTrack) {
  // 1 to 600 from Monday 1 December 2003 to Wednesday 7 January 2004.
  const PlanInput plan = samplePlan(1, 600, day(2003, 12, 1), 38);
  const wxDateTime now = day(2003, 12, 15);
  struct Case {
    const char* what;
    ProgressLog log;
    wxDateTime from;
    const char* standing;
  };
  const Case cases[] = {
      {"logged today",
       {{day(2003, 12, 12), 200}, {now, 330}},
       day(2003, 12, 16),
       "You are on track."},
      // Nothing read today is known yet: the plan starts today, and the last
      // log stands against it as it was.
      {"logged yesterday", {{previous(now), 330}}, now, "You are on track."},
      {"nothing logged", {}, now, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const wxDateTime from = replanStart(c.log, now);
    EXPECT_TRUE(same(from, c.from)) << from.FormatISODate();
    const int32_t page = pageAfterLog(plan, c.log);
    ASSERT_EQ(replanProblem(plan, page, now, from), "");
    const PlanInput next = replanned(plan, page, from);
    EXPECT_TRUE(same(next.start, c.from));
    EXPECT_EQ(next.firstPage, page);
    EXPECT_EQ(standingSentence(standingOf(next, c.log)), c.standing);
  }
  // What a start today said: today's reading counted twice.
  const ProgressLog today330 = {{now, 330}};
  EXPECT_EQ(standingSentence(standingOf(replanned(plan, 331, now), today330)),
            "You are 12 pages behind your plan.");
}

TEST_F(OnTrack, ReplanAfterTodaysLogOnTheFinishDateIsRefused) {
  const PlanInput plan = samplePlan(1, 600, day(2003, 12, 1), 15);
  const wxDateTime now = plan.finish;
  const wxDateTime from = replanStart({{now, 590}}, now);
  EXPECT_EQ(replanProblem(plan, 591, now, now), "");
  const std::string problem(replanProblem(plan, 591, now, from).utf8_str());
  EXPECT_NE(problem.find("Today's reading is logged"), std::string::npos)
      << problem;
  EXPECT_NE(problem.find("Tuesday December 16, 2003"), std::string::npos)
      << problem;
  EXPECT_NE(problem.find("Monday December 15, 2003"), std::string::npos)
      << problem;
}

TEST_F(OnTrack, PageDueTodayIsTheFromPageOfTodayOrOfTheNextReadingDay) {
  // Monday 3 to Wednesday 12 February 2003, pages 1 to 100, 5 February off:
  // nine reading days of 100 / 9 pages.
  const PlanInput tenDays =
      samplePlan(1, 100, day(2003, 2, 3), 10, std::vector<int>{2});
  // 3 to 6 February, pages 51 to 90, the last two days off.
  const PlanInput offAtTheEnd =
      samplePlan(51, 90, day(2003, 2, 3), 4, std::vector<int>{2, 3});
  // Two pages over five days: later rows start past the last page.
  const PlanInput thin = samplePlan(1, 2, day(2003, 2, 3), 5);
  struct Case {
    const char* what;
    const PlanInput& plan;
    wxDateTime today;
    int32_t page;
  };
  const Case cases[] = {
      {"a week before the start", tenDays, day(2003, 1, 27), 1},
      {"on the start", tenDays, day(2003, 2, 3), 1},
      {"the second day", tenDays, day(2003, 2, 4), 13},
      {"the day off: the next day's", tenDays, day(2003, 2, 5), 24},
      {"the day after it", tenDays, day(2003, 2, 6), 24},
      {"the finish", tenDays, day(2003, 2, 12), 90},
      {"after the finish", tenDays, day(2003, 2, 13), 1},
      {"first page past 1, before the start", offAtTheEnd, day(2003, 2, 1), 51},
      {"the last reading day", offAtTheEnd, day(2003, 2, 4), 72},
      {"a day off with no reading day after it", offAtTheEnd, day(2003, 2, 5),
       51},
      {"a row past the last page", thin, day(2003, 2, 6), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + iso(c.today));
    EXPECT_EQ(pageDueToday(c.plan, c.today), c.page);
  }
}

TEST_F(OnTrack, WeeklyDaysOffAreAddedInDateOrderAndRemovedInEveryCopy) {
  // Monday 3 to Wednesday 19 February 2003: Saturdays 8 and 15, Sundays 9
  // and 16.
  const wxDateTime start = day(2003, 2, 3), finish = day(2003, 2, 19);
  // Thursday 20 February (past the span), Sunday 9 February twice, a day
  // un-marked before, Sunday 26 January (before the span), Wednesday 12.
  const DaysOff marked = {0,
                          0,
                          idx(2003, 2, 20),
                          idx(2003, 2, 9),
                          0,
                          idx(2003, 1, 26),
                          idx(2003, 2, 9),
                          idx(2003, 2, 12)};
  const DaysOff kept = {0,
                        0,
                        idx(2003, 2, 20),
                        idx(2003, 2, 9),
                        idx(2003, 1, 26),
                        idx(2003, 2, 9),
                        idx(2003, 2, 12)};
  const DaysOff noSundays = {0, 0, idx(2003, 2, 20), idx(2003, 1, 26),
                             idx(2003, 2, 12)};
  auto plus = [](DaysOff list, std::vector<int32_t> more) {
    list.insert(list.end(), more.begin(), more.end());
    return list;
  };
  struct Case {
    const char* what;
    DaysOff list;
    WeekdaySet mark, unmark;
    DaysOff expected;
  };
  const Case cases[] = {
      {"Sundays onto a fresh list",
       freshDaysOff(),
       kSun,
       kNoWeekdays,
       {0, 0, idx(2003, 2, 9), idx(2003, 2, 16)}},
      {"Sundays: 9 February is off already", marked, kSun, kNoWeekdays,
       plus(kept, {idx(2003, 2, 16)})},
      {"weekends, in date order", marked, kWeekend, kNoWeekdays,
       plus(kept, {idx(2003, 2, 8), idx(2003, 2, 15), idx(2003, 2, 16)})},
      {"Sundays off: both copies, not the one before the span", marked,
       kNoWeekdays, kSun, noSundays},
      {"Monday, Wednesday and Friday for Sundays", marked, kMonWedFri, kSun,
       plus(noSundays, {idx(2003, 2, 3), idx(2003, 2, 5), idx(2003, 2, 7),
                        idx(2003, 2, 10), idx(2003, 2, 14), idx(2003, 2, 17),
                        idx(2003, 2, 19)})},
      {"nothing: only the old zeros go",
       {0, 0, 0, idx(2003, 2, 4), 0, 0},
       kNoWeekdays,
       kNoWeekdays,
       {0, 0, idx(2003, 2, 4)}},
      {"a mark in position 1 un-marked stays as its zero",
       {0, idx(2003, 2, 9), idx(2003, 2, 16)},
       kNoWeekdays,
       kSun,
       {0, 0}},
      {"an empty list gets its placeholder first",
       {},
       kSun,
       kNoWeekdays,
       {0, idx(2003, 2, 9), idx(2003, 2, 16)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DaysOff result =
        withWeeklyDaysOff(c.list, start, finish, c.mark, c.unmark);
    EXPECT_EQ(result, c.expected);
    // Every date of the span: the marked weekdays off, the un-marked ones
    // not, the others as they were.
    for (wxDateTime d = start; notAfter(d, finish); d = next(d)) {
      const bool wanted = inSet(c.mark, d)     ? true
                          : inSet(c.unmark, d) ? false
                                               : isOff(c.list, d);
      EXPECT_EQ(isOff(result, d), wanted) << iso(d);
    }
    // Outside the span nothing changes.
    for (const wxDateTime& d : {day(2003, 1, 26), day(2003, 2, 20)})
      EXPECT_EQ(isOff(result, d), isOff(c.list, d)) << iso(d);
  }
}

TEST_F(OnTrack, WeeklyDaysOffReadsBackThePattern) {
  const wxDateTime start = day(2003, 2, 3), finish = day(2003, 2, 19);
  for (WeekdaySet pattern :
       {kNoWeekdays, kSun, kWeekend, kMonWedFri, kEveryDay}) {
    SCOPED_TRACE(pattern);
    const DaysOff list =
        withWeeklyDaysOff(freshDaysOff(), start, finish, pattern, kNoWeekdays);
    EXPECT_EQ(weeklyDaysOff(list, start, finish), pattern);
    // One more week: its Monday, Wednesday and so on are not off.
    EXPECT_EQ(weeklyDaysOff(list, start, day(2003, 2, 26)), kNoWeekdays);
  }
  // One Sunday of two is not a weekly day off.
  EXPECT_EQ(
      weeklyDaysOff({0, 0, idx(2003, 2, 9), idx(2003, 2, 8), idx(2003, 2, 15)},
                    start, finish),
      kSat);
  // Weekdays with no date in the span are not in the set, whatever the list.
  const DaysOff sundays = withWeeklyDaysOff(
      freshDaysOff(), day(2003, 1, 1), day(2003, 3, 31), kSun, kNoWeekdays);
  EXPECT_EQ(weeklyDaysOff(sundays, day(2003, 2, 3), day(2003, 2, 5)),
            kNoWeekdays);
  const DaysOff threeDays = {0, 0, idx(2003, 2, 3), idx(2003, 2, 4),
                             idx(2003, 2, 5)};
  EXPECT_EQ(weeklyDaysOff(threeDays, day(2003, 2, 3), day(2003, 2, 5)),
            kMon | weekdayBit(wxDateTime::Tue) | kWed);
}

TEST_F(OnTrack, PaceGivesTheEarliestReadingDayThatKeepsToIt) {
  struct Span {
    const char* what;
    int32_t first, last;
    wxDateTime start;
    int days;                // of the plan before the pace
    std::vector<int> extra;  // single days off, counted from the start
  };
  const Span spans[] = {
      {"Moby Dick", 1, 250, day(2003, 2, 1), 28, {13}},
      {"first page past 1", 120, 250, day(2003, 2, 3), 3, {}},
      {"a hundred pages, two days off", 1, 100, day(2003, 2, 3), 40, {1, 9}},
      {"fewer pages than most paces", 1, 5, day(2003, 2, 2), 1, {}},
      {"three hundred", 1, 300, day(2003, 2, 3), 10, {4}},
      // The clocks went forward at midnight on 4 November 2018 in Sao Paulo.
      {"over a clock change", 30, 200, day(2018, 10, 27), 20, {9}},
  };
  const int32_t paces[] = {1, 2, 3, 7, 10, 13, 50, 300};
  const WeekdaySet patterns[] = {kNoWeekdays, kSun, kWeekend, kMonWedFri};
  for (const Span& s : spans) {
    for (WeekdaySet weekly : patterns) {
      // As the command line does it: the weekly days off over the old span
      // first, then the pace.
      PlanInput plan = samplePlan(s.first, s.last, s.start, s.days, s.extra);
      plan.daysOff = withWeeklyDaysOff(plan.daysOff, plan.start, plan.finish,
                                       weekly, kNoWeekdays);
      for (int32_t pace : paces) {
        SCOPED_TRACE(std::string(s.what) + ", weekly " +
                     std::to_string(weekly) + ", pace " + std::to_string(pace));
        const PaceFinish found = finishAtPace(plan, pace, weekly, kMaxPlanDays);
        ASSERT_TRUE(found.finish.IsValid());
        ASSERT_TRUE(notAfter(plan.start, found.finish));
        EXPECT_LE(planDays(plan.start, found.finish), kMaxPlanDays);
        EXPECT_FALSE(isOff(found.daysOff, found.finish)) << iso(found.finish);

        // The plan's list, then only weekly dates past its old finish, each
        // once, every one of them up to the new finish.
        ASSERT_GE(found.daysOff.size(), plan.daysOff.size());
        EXPECT_TRUE(std::equal(plan.daysOff.begin(), plan.daysOff.end(),
                               found.daysOff.begin()));
        std::vector<int32_t> carried;
        for (wxDateTime d = next(plan.finish); notAfter(d, found.finish);
             d = next(d))
          if (inSet(weekly, d)) carried.push_back(dayIndexOf(d));
        const std::vector<int32_t> added(
            found.daysOff.begin() + plan.daysOff.size(), found.daysOff.end());
        EXPECT_EQ(added, carried);

        // That plan keeps to the pace and reads to the last page.
        PlanInput paced = plan;
        paced.finish = found.finish;
        paced.daysOff = found.daysOff;
        const std::vector<PlanRow> rows =
            planRows(paced, computePlanNumbers(paced));
        ASSERT_FALSE(rows.empty());
        for (const PlanRow& r : rows) {
          if (r.dayOff) continue;
          EXPECT_LE(r.toPage - r.fromPage + 1, pace) << iso(r.date);
        }
        EXPECT_EQ(rows.back().toPage, plan.lastPage);

        // No earlier reading day will do.
        for (wxDateTime d = plan.start; before(d, found.finish); d = next(d)) {
          if (isOff(found.daysOff, d)) continue;
          PlanInput earlier = paced;
          earlier.finish = d;
          EXPECT_GT(mostPagesPerDay(earlier), pace) << iso(d);
        }
      }
    }
  }
}

TEST_F(OnTrack, PaceFinishesOfWorkedExamples) {
  // Monday 3 February 2003, no days off unless weekly.
  struct Case {
    const char* what;
    int32_t first, last, pace;
    WeekdaySet weekly;
    int32_t maxDays;
    wxDateTime finish;  // invalid when none will do
  };
  const Case cases[] = {
      // Ten days of ten would put 11 pages on the first: the plan's rows
      // round up from the first page.
      {"100 pages at 10", 1, 100, 10, kNoWeekdays, 732, day(2003, 2, 13)},
      {"one day short", 1, 100, 10, kNoWeekdays, 10, wxInvalidDateTime},
      {"just enough days", 1, 100, 10, kNoWeekdays, 11, day(2003, 2, 13)},
      {"all in a day", 1, 300, 300, kNoWeekdays, 732, day(2003, 2, 3)},
      {"fewer pages than the pace", 1, 5, 10, kNoWeekdays, 1, day(2003, 2, 3)},
      {"9 February off: the eleventh reading day", 1, 100, 10, kSun, 732,
       day(2003, 2, 14)},
      {"the weekend is passed over", 1, 50, 10, kWeekend, 732,
       day(2003, 2, 10)},
      {"a page a day is longer than a plan", 1, 4000, 1, kNoWeekdays,
       kMaxPlanDays, wxInvalidDateTime},
      // 901 days, as the first day's extra page asks one more.
      {"a page a day for three years", 1, 900, 1, kNoWeekdays, kMaxPlanDays,
       day(2005, 7, 22)},
      {"every day off", 1, 100, 10, kEveryDay, 732, wxInvalidDateTime},
      {"no pace", 1, 100, 0, kNoWeekdays, 732, wxInvalidDateTime},
      {"no days", 1, 100, 10, kNoWeekdays, 0, wxInvalidDateTime},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlanInput plan = samplePlan(c.first, c.last, day(2003, 2, 3), 1);
    const PaceFinish found = finishAtPace(plan, c.pace, c.weekly, c.maxDays);
    EXPECT_EQ(iso(found.finish), iso(c.finish));
  }
  // With no list at all the Sundays carried on still count as days off.
  PlanInput bare = samplePlan(1, 100, day(2003, 2, 3), 1);
  bare.daysOff.clear();
  const PaceFinish found = finishAtPace(bare, 10, kSun, kMaxPlanDays);
  EXPECT_EQ(iso(found.finish), "2003-02-14");
  EXPECT_TRUE(isOff(found.daysOff, day(2003, 2, 9)));
}

namespace {

// The pace search said as plainly as it can be: every finish tried in turn
// from the start, its rows made by the plan's own arithmetic, the weekly
// days off carried on as the dates are passed.
PaceFinish paceByTryingEveryFinish(const PlanInput& plan, int32_t pace,
                                   WeekdaySet weekly, int32_t maxDays) {
  PaceFinish result;
  result.finish = wxInvalidDateTime;
  PlanInput trial = plan;
  for (wxDateTime d = plan.start; planDays(plan.start, d) <= maxDays;
       d = next(d)) {
    if (before(plan.finish, d) && inSet(weekly, d) &&
        !isOff(trial.daysOff, d)) {
      if (trial.daysOff.empty()) trial.daysOff.push_back(0);
      trial.daysOff.push_back(dayIndexOf(d));
    }
    if (isOff(trial.daysOff, d)) continue;
    trial.finish = d;
    if (mostPagesPerDay(trial) <= pace) {
      result.finish = d;
      result.daysOff = trial.daysOff;
      return result;
    }
  }
  return result;
}

}  // namespace

TEST_F(OnTrack, PaceSearchFindsWhatTryingEveryFinishFinds) {
  // Lists as files and year ends make them: the day index of 31 December
  // 2004 is that of Saturday 1 January 2005, entries repeat or name no date
  // (1461), and before 2002 the placeholder 0 is itself a date's index.
  struct Case {
    const char* what;
    int32_t first, last;
    wxDateTime start;
    int days;
    DaysOff daysOff;
  };
  const int32_t dec20 = idx(2004, 12, 20);
  const Case cases[] = {
      {"over the 2004 year end", 1, 120, day(2004, 12, 20), 5, freshDaysOff()},
      {"1 January 2005 marked",
       1,
       120,
       day(2004, 12, 20),
       20,
       {0, 0, idx(2005, 1, 1)}},
      {"a day listed three times",
       1,
       90,
       day(2004, 12, 20),
       10,
       {0, 0, dec20 + 2, dec20 + 2, dec20 + 2}},
      {"entries naming no date",
       10,
       200,
       day(2005, 12, 20),
       15,
       {0, 0, 1461, 1461, idx(2005, 12, 25)}},
      {"no list at all", 1, 150, day(2001, 12, 20), 3, {}},
      {"the placeholder's own day",
       1,
       60,
       day(2001, 12, 25),
       4,
       {0, 0, idx(2001, 12, 27)}},
      {"one page", 7, 7, day(2018, 10, 30), 1, freshDaysOff()},
      {"pages backwards", 50, 10, day(2018, 10, 30), 6, freshDaysOff()},
      // Sao Paulo's clocks skipped midnight on 4 November 2018.
      {"over a clock change",
       1,
       140,
       day(2018, 10, 30),
       7,
       {0, 0, idx(2018, 11, 4)}},
  };
  const int32_t paces[] = {1, 2, 3, 5, 8, 20, 200};
  const WeekdaySet patterns[] = {kNoWeekdays, kSat,       kSun,
                                 kWeekend,    kMonWedFri, kEveryDay};
  for (const Case& c : cases) {
    PlanInput plan = samplePlan(c.first, c.last, c.start, c.days);
    plan.daysOff = c.daysOff;
    for (WeekdaySet weekly : patterns) {
      for (int32_t pace : paces) {
        SCOPED_TRACE(std::string(c.what) + ", weekly " +
                     std::to_string(weekly) + ", pace " + std::to_string(pace));
        const PaceFinish want = paceByTryingEveryFinish(plan, pace, weekly, 90);
        const PaceFinish found = finishAtPace(plan, pace, weekly, 90);
        EXPECT_EQ(iso(found.finish), iso(want.finish));
        if (want.finish.IsValid()) {
          EXPECT_EQ(found.finish, want.finish);
          EXPECT_EQ(found.daysOff, want.daysOff);
        }
      }
    }
  }
}

// A list as a file may hold it: the two leading zeros, a day un-marked (a
// zero), a day marked twice. Moved, both copies of a day the new span does
// not hold go and count once, the zeros go, the placeholders stay, and the
// weekly days are marked again in date order after the days kept.
TEST_F(OnTrack, MovedToKeepsTheListAsAFileHoldsIt) {
  PlanInput plan;
  plan.title = "Emma";
  plan.firstPage = 1;
  plan.lastPage = 100;
  plan.start = day(2003, 2, 10);   // a Monday
  plan.finish = day(2003, 2, 23);  // two weeks on, a Sunday
  const int32_t wednesday = idx(2003, 2, 12), thursday = idx(2003, 2, 20);
  plan.daysOff = {0,         0,        wednesday,        0,
                  wednesday, thursday, idx(2003, 2, 16), idx(2003, 2, 23)};
  const MovedPlan moved = movedTo(plan, day(2003, 2, 17), kSun);
  EXPECT_EQ(iso(moved.plan.start), "2003-02-17");
  EXPECT_EQ(iso(moved.plan.finish), "2003-03-02");
  EXPECT_EQ(moved.dropped, 1);
  EXPECT_EQ(moved.plan.daysOff,
            (DaysOff{0, 0, thursday, idx(2003, 2, 23), idx(2003, 3, 2)}));
  EXPECT_EQ(moved.plan.title, plan.title);
  EXPECT_EQ(moved.plan.lastPage, plan.lastPage);
}

TEST_F(OnTrack, TheReadingDayAfterSkipsTheWeeklyDaysOff) {
  const wxDateTime friday = day(2003, 2, 14);
  EXPECT_EQ(iso(readingDayAfter(friday, kNoWeekdays)), "2003-02-15");
  EXPECT_EQ(iso(readingDayAfter(friday, kWeekend)), "2003-02-17");
  EXPECT_EQ(iso(readingDayAfter(friday, kSat | kMon)), "2003-02-16");
  // Every day off: none is a reading day, so the day after.
  EXPECT_EQ(iso(readingDayAfter(friday, kEveryDay)), "2003-02-15");
}
