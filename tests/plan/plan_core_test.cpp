// Pages per day, the plan sentence and the day-by-day rows.
#include "plan_core.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dates.h"
#include "on_track.h"
#include "sample_plans.h"
#include "test_support.h"

namespace {

// The arithmetic writes trace records; keep them out of the source tree.
class PlanCoreTest : public InTempFolder {
 protected:
};

wxDateTime day(int y, int m, int d) { return makeDate(y, m, d); }

// Each row as "from-to" or "off".
std::vector<std::string> pagesOf(const std::vector<PlanRow>& rows) {
  std::vector<std::string> out;
  for (const PlanRow& r : rows) {
    out.push_back(r.dayOff ? "off"
                           : std::to_string(r.fromPage) + "-" +
                                 std::to_string(r.toPage));
  }
  return out;
}

// The rows' dates are every calendar day from start to finish, in order.
void expectEveryDay(const std::vector<PlanRow>& rows, const PlanInput& p) {
  wxDateTime d = p.start;
  for (const PlanRow& r : rows) {
    EXPECT_TRUE(same(r.date, d))
        << r.date.FormatISOCombined() << " for " << d.FormatISODate();
    EXPECT_EQ(r.date, d) << d.FormatISODate();
    d = next(d);
  }
  if (!rows.empty()) {
    EXPECT_TRUE(same(rows.back().date, p.finish));
  }
}

}  // namespace

TEST_F(PlanCoreTest, WorkedExampleOfTenDays) {
  // Monday 3 Feb 2003 to Wednesday 12 Feb 2003.
  const PlanInput p = samplePlan(1, 100, day(2003, 2, 3), day(2003, 2, 12));
  const PlanNumbers n = computePlanNumbers(p);
  EXPECT_EQ(n.pages, 100);
  EXPECT_EQ(n.days, 9);
  EXPECT_EQ(n.daysOff, 0);
  EXPECT_EQ(n.readingDays, 10);
  EXPECT_DOUBLE_EQ(n.pagesPerDay, 10.0);
  EXPECT_EQ(n.shownPagesPerDay, 10);

  const std::vector<PlanRow> rows = planRows(p, n);
  EXPECT_EQ(pagesOf(rows), (std::vector<std::string>{
                               "1-11", "12-21", "22-31", "32-41", "42-51",
                               "52-61", "62-71", "72-81", "82-91", "92-100"}));
  expectEveryDay(rows, p);

  EXPECT_EQ(planSentence(p, n),
            "I plan to start reading Moby Dick on Monday February 03, 2003 "
            "and to finish reading on Wednesday February 12, 2003.  During "
            "this time I will take no days off from reading this book.\n\nMy "
            "plan then is to read 100 pages in 10 days at about 10 pages per "
            "day.");
}

TEST_F(PlanCoreTest, Numbers) {
  struct Case {
    const char* what;
    PlanInput input;
    int32_t pages, days, daysOff, readingDays, shown;
  };
  const wxDateTime feb1 = day(2003, 2, 1);
  const Case cases[] = {
      {"all days off",
       samplePlan(1, 90, feb1, day(2003, 2, 3), {0, 0, 397, 398, 399}), 90, 2,
       3, 1, 90},
      {"start = finish", samplePlan(5, 20, feb1, feb1), 16, 0, 0, 1, 16},
      {"2.5 shows 2", samplePlan(1, 5, feb1, day(2003, 2, 2)), 5, 1, 0, 2, 2},
      {"2.5001 shows 3", samplePlan(1, 25001, feb1, addDays(feb1, 9999)), 25001,
       9999, 0, 10000, 3},
      {"1.5 shows 1", samplePlan(1, 3, feb1, day(2003, 2, 2)), 3, 1, 0, 2, 1},
      {"5/3 shows 2", samplePlan(1, 5, feb1, day(2003, 2, 3)), 5, 2, 0, 3, 2},
      {"days off outside the span",
       samplePlan(1, 30, feb1, day(2003, 2, 3), {0, 0, 396, 400, 0}), 30, 2, 0,
       3, 10},
      {"one day off", samplePlan(1, 30, feb1, day(2003, 2, 4), {0, 0, 398}), 30,
       3, 1, 3, 10},
      {"across Sao Paulo's skipped midnight",
       samplePlan(1, 100, day(2018, 11, 1), day(2018, 11, 10)), 100, 9, 0, 10,
       10},
      {"across Berlin's spring change",
       samplePlan(1, 100, day(2018, 3, 21), day(2018, 3, 30)), 100, 9, 0, 10,
       10},
      {"across Berlin's autumn change",
       samplePlan(1, 100, day(2018, 10, 24), day(2018, 11, 2)), 100, 9, 0, 10,
       10},
      // A finish one day early makes 0 reading days, which becomes 1.
      {"finish the day before", samplePlan(1, 50, feb1, day(2003, 1, 31)), 50,
       -1, 0, 1, 50},
      // Further back the count stays negative; shown drops toward zero.
      {"finish three days before", samplePlan(1, 100, feb1, day(2003, 1, 29)),
       100, -3, 0, -2, -49},
  };
  for (const Case& c : cases) {
    const PlanNumbers n = computePlanNumbers(c.input);
    EXPECT_EQ(n.pages, c.pages) << c.what;
    EXPECT_EQ(n.days, c.days) << c.what;
    EXPECT_EQ(n.daysOff, c.daysOff) << c.what;
    EXPECT_EQ(n.readingDays, c.readingDays) << c.what;
    EXPECT_DOUBLE_EQ(n.pagesPerDay,
                     static_cast<double>(c.pages) / c.readingDays)
        << c.what;
    EXPECT_EQ(n.shownPagesPerDay, c.shown) << c.what;
  }
}

TEST_F(PlanCoreTest, Rows) {
  struct Case {
    const char* what;
    PlanInput input;
    std::vector<std::string> rows;
  };
  const wxDateTime feb1 = day(2003, 2, 1);  // index 397
  const Case cases[] = {
      {"start = finish", samplePlan(5, 20, feb1, feb1), {"5-20"}},
      {"all days off",
       samplePlan(1, 90, feb1, day(2003, 2, 3), {0, 0, 397, 398, 399}),
       {"off", "off", "off"}},
      // A day off does not move the reading-day counter on.
      {"day off inside",
       samplePlan(1, 100, feb1, day(2003, 2, 5), {0, 0, 0, 398}),
       {"1-26", "off", "27-51", "52-76", "77-100"}},
      // The last reading day ends on the last page, though the formula runs
      // one past it.
      {"finish is a day off",
       samplePlan(1, 10, feb1, day(2003, 2, 3), {0, 0, 399}),
       {"1-6", "7-10", "off"}},
      {"first page not 1",
       samplePlan(11, 20, feb1, day(2003, 2, 3)),
       {"11-14", "15-17", "18-20"}},
      {"11 dates",
       samplePlan(1, 110, feb1, day(2003, 2, 11)),
       {"1-11", "12-21", "22-31", "32-41", "42-51", "52-61", "62-71", "72-81",
        "82-91", "92-101", "102-110"}},
      // Both dates of a shared index read as days off.
      {"shared index",
       samplePlan(1, 20, day(2004, 12, 30), day(2005, 1, 2), {0, 0, 1096}),
       {"1-7", "off", "off", "8-20"}},
      {"across Sao Paulo's skipped midnight",
       samplePlan(1, 50, day(2018, 11, 2), day(2018, 11, 6)),
       {"1-11", "12-21", "22-31", "32-41", "42-50"}},
      {"finish before start", samplePlan(1, 100, feb1, day(2003, 1, 29)), {}},
  };
  for (const Case& c : cases) {
    const std::vector<PlanRow> rows =
        planRows(c.input, computePlanNumbers(c.input));
    EXPECT_EQ(pagesOf(rows), c.rows) << c.what;
    expectEveryDay(rows, c.input);
  }
}

TEST_F(PlanCoreTest, NoRowReadsPastTheLastPage) {
  struct Case {
    const char* what;
    PlanInput input;
    const char* lastReading;  ///< the last reading row, "from-to"
    int readingRows;
  };
  // Sundays off every week: 796 pages over 68 reading days from Friday 7
  // February 2003 gives 11.7 pages a day, and 68 x 11.7 + 1 is 797.
  const wxDateTime friday = day(2003, 2, 7);
  auto sundaysOff = [](PlanInput plan) {
    plan.daysOff = withWeeklyDaysOff(plan.daysOff, plan.start, plan.finish,
                                     weekdayBit(wxDateTime::Sun), kNoWeekdays);
    return plan;
  };
  const Case cases[] = {
      {"finish on a Sunday off", sundaysOff(samplePlan(1, 796, friday, 80)),
       "786-796", 68},
      // The Saturday before as finish: the same rows, the finish is read.
      {"finish on the Saturday", sundaysOff(samplePlan(1, 796, friday, 79)),
       "786-796", 68},
      // One reading day more spreads the book again; the finish is read.
      {"finish on the Monday after", sundaysOff(samplePlan(1, 796, friday, 81)),
       "786-796", 69},
      {"the last two days off", samplePlan(1, 10, day(2003, 2, 1), 4, {2, 3}),
       "7-10", 2},
      {"first page not 1, finish off",
       samplePlan(101, 150, day(2003, 2, 1), 8, {7}), "144-150", 7},
  };
  for (const Case& c : cases) {
    const std::vector<PlanRow> rows =
        planRows(c.input, computePlanNumbers(c.input));
    std::string last;
    int reading = 0;
    for (const PlanRow& r : rows) {
      if (r.dayOff) continue;
      ++reading;
      EXPECT_LE(r.toPage, c.input.lastPage)
          << c.what << " on " << r.date.FormatISODate();
      last = std::to_string(r.fromPage) + "-" + std::to_string(r.toPage);
    }
    EXPECT_EQ(last, c.lastReading) << c.what;
    EXPECT_EQ(reading, c.readingRows) << c.what;
    expectEveryDay(rows, c.input);
  }
}

TEST_F(PlanCoreTest, SentenceNamesTheDaysOff) {
  struct Case {
    DaysOff daysOff;
    const char* phrase;
    const char* numbers;
  };
  // 1 to 30 from Saturday 1 Feb to Monday 10 Feb 2003 (indices 397 to 406).
  const Case cases[] = {
      {{0, 0}, "no days", "30 pages in 10 days at about 3"},
      {{0, 0, 400}, "one day", "30 pages in 9 days at about 3"},
      {{0, 0, 400, 401}, "2 days", "30 pages in 8 days at about 4"},
      {{0, 0, 397, 398, 399, 400, 401, 402, 403, 404, 405, 406},
       "10 days",
       "30 pages in 1 days at about 30"},
  };
  for (const Case& c : cases) {
    const PlanInput p =
        samplePlan(1, 30, day(2003, 2, 1), day(2003, 2, 10), c.daysOff);
    const wxString expected =
        wxString(
            "I plan to start reading Moby Dick on Saturday February 01, "
            "2003 and to finish reading on Monday February 10, 2003.  "
            "During this time I will take ") +
        c.phrase + " off from reading this book.\n\nMy plan then is to read " +
        c.numbers + " pages per day.";
    EXPECT_EQ(planSentence(p, computePlanNumbers(p)), expected) << c.phrase;
  }
}

TEST_F(PlanCoreTest, SentenceKeepsTheTitleAndNegativeNumbersAsTheyAre) {
  const PlanInput p = samplePlan(1, 100, day(2003, 2, 1), day(2003, 1, 29));
  PlanInput titled = p;
  titled.title = wxString::FromUTF8("100% Müll, %s");
  EXPECT_EQ(planSentence(titled, computePlanNumbers(titled)),
            wxString::FromUTF8(
                "I plan to start reading 100% Müll, %s on Saturday February "
                "01, 2003 and to finish reading on Wednesday January 29, 2003."
                "  During this time I will take no days off from reading this "
                "book.\n\nMy plan then is to read 100 pages in -2 days at "
                "about -49 pages per day."));
}

// What a screen reader hears after a date on the calendars: the span's ends,
// days outside it and the days off inside it, the list's placeholder and
// cleared entries never counting as days off.
TEST_F(PlanCoreTest, DayInPlanSaysTheDaysPlaceInThePlan) {
  PlanInput plan;
  plan.start = day(2026, 12, 14);
  plan.finish = day(2026, 12, 20);
  plan.daysOff = {0, 0, dayIndexOf(day(2026, 12, 16)),
                  dayIndexOf(day(2026, 12, 25)), 0};
  const struct {
    wxDateTime date;
    const char* said;
  } cases[] = {
      {day(2026, 12, 13), ", outside the plan"},
      {day(2026, 12, 14), ", start"},
      {day(2026, 12, 15), ""},
      {day(2026, 12, 16), ", day off"},
      {day(2026, 12, 20), ", finish"},
      // A day off outside the span changes nothing: it is outside.
      {day(2026, 12, 25), ", outside the plan"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dayInPlan(plan, c.date), c.said) << c.date.FormatISODate();

  plan.finish = plan.start;
  plan.daysOff.push_back(dayIndexOf(plan.start));
  EXPECT_EQ(dayInPlan(plan, plan.start), ", start, finish, day off");
  // A day whose index is 0 is no day off for the placeholder's sake.
  plan.daysOff = {0, 0};
  EXPECT_EQ(dayInPlan(plan, day(2026, 12, 14)), ", start, finish");
}
