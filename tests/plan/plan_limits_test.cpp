// The limits on a plan's span and on its days-off list, at their edges.
#include "plan_limits.h"

#include <gtest/gtest.h>

#include <string>

#include "dates.h"

namespace {

wxDateTime day(int y, int m, int d) { return makeDate(y, m, d); }

TEST(PlanLimits, SpanAndDaysOffJustInsideAndJustOutside) {
  const wxDateTime start = day(2030, 1, 1);
  struct Case {
    const char* what;
    wxDateTime finish;
    size_t daysOff;
    const char* refusal;  // a part of the reason, or nullptr when accepted
  };
  const Case cases[] = {
      {"a one-day plan", start, 0, nullptr},
      {"the last day the span allows", addDays(start, kMaxPlanDays - 1), 0,
       nullptr},
      // Ten calendar years, and ten with three leap days: still inside.
      {"the same date two years on", day(2032, 1, 1), 0, nullptr},
      {"the same date ten years on", day(2040, 1, 1), 0, nullptr},
      {"a three-year plan", day(2033, 1, 1), 0, nullptr},
      {"one day past the span", addDays(start, kMaxPlanDays), 0,
       "the plan runs for 3661 days, from Tuesday January 01, 2030 to "
       "Monday January 09, 2040; a plan can run for at most 3660 days (ten "
       "years), start and finish included"},
      {"the last day a calendar shows", day(9999, 12, 31), 0,
       "the plan runs for 2910982 days"},
      // A finish before the start is the date checks' to report.
      {"a finish long before the start", day(1900, 1, 10), 0, nullptr},
      {"a finish one day before the start", previous(start), 0, nullptr},
      {"121 days off, past the old limit", addDays(start, 9), 121, nullptr},
      {"a day off for every day of the longest plan",
       addDays(start, kMaxPlanDays - 1), kMaxPlanDays, nullptr},
      {"as many days off as allowed", addDays(start, 9), 10000, nullptr},
      {"one day off too many", addDays(start, 9), 10001,
       "the plan lists 10001 days off; a plan can list at most 10000"},
      {"both past their limits: the span is named", day(2050, 1, 1), 50000,
       "a plan can run for at most 3660 days"},
  };
  // Ten years that hold three leap days are three days longer, and still
  // inside.
  EXPECT_FALSE(spanTooLong(day(2031, 3, 1), day(2041, 3, 1)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const wxString problem =
        planLimitProblem("Emma", start, c.finish, c.daysOff);
    if (c.refusal == nullptr) {
      EXPECT_EQ(problem, "");
      EXPECT_FALSE(spanTooLong(start, c.finish));
    } else {
      EXPECT_NE(problem.utf8_string().find(c.refusal), std::string::npos)
          << problem;
    }
  }
}

TEST(PlanLimits, TitlesAreCountedInCharactersNotBytes) {
  const wxDateTime start = day(2030, 1, 1);
  const wxString longest(wxUniChar(0x00E9), kMaxTitleLength);  // 2 bytes each
  EXPECT_EQ(planLimitProblem(longest, start, start, 0), "");
  EXPECT_EQ(planLimitProblem(longest + "x", start, start, 0),
            "the book title is 501 characters long; a title can be at most "
            "500");
}

TEST(PlanLimits, DaysAreCountedWithBothEnds) {
  EXPECT_EQ(planDays(day(2030, 3, 1), day(2030, 3, 1)), 1);
  EXPECT_EQ(planDays(day(2030, 2, 28), day(2030, 3, 1)), 2);
  EXPECT_EQ(planDays(day(2030, 3, 2), day(2030, 3, 1)), 0);
  EXPECT_EQ(planDays(day(1, 1, 1), day(9999, 12, 31)), 3652059);
  EXPECT_TRUE(spanTooLong(day(2030, 1, 1), day(2040, 1, 9)));
  EXPECT_FALSE(spanTooLong(day(2030, 1, 1), day(2040, 1, 8)));
}

TEST(PlanLimits, DaysOffAreCountedAsReadAndAsASaveWouldWriteThem) {
  struct Case {
    DaysOff list;
    size_t listed;  // entries after the two placeholders: lines of a file
    size_t marked;  // positive entries from position 1: what a save writes
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{0, 0}, 0, 0},
      {{0, 0, 490, 0, 491}, 3, 2},
      {{0, 0, -5, 0, 7}, 3, 1},
      {{0, 490}, 0, 1},  // marked before New gave the list its placeholders
  };
  for (const Case& c : cases) {
    EXPECT_EQ(listedDaysOff(c.list), c.listed) << c.list.size();
    EXPECT_EQ(markedDaysOff(c.list), c.marked) << c.list.size();
  }
}

TEST(PlanLimits, PickMessagesNameBothDatesTheLimitAndWhereThePickWent) {
  const wxDateTime start = day(2030, 1, 1);
  EXPECT_EQ(
      finishTooLate(start, day(2033, 6, 1), day(2032, 1, 1)),
      "Finish Date Wednesday June 01, 2033 is more than ten years after "
      "start date Tuesday January 01, 2030.\n\nA plan can run for at most "
      "3660 days (ten years), start and finish included; the finish date "
      "is now Thursday January 01, 2032.");
  EXPECT_NE(
      startTooEarly(day(2001, 1, 1), start, day(2028, 1, 1))
          .Find("Start Date Monday January 01, 2001 is more than ten years "
                "before finish date Tuesday January 01, 2030."),
      wxNOT_FOUND);
  EXPECT_NE(daysOffFull().Find("at most 10000 days off"), wxNOT_FOUND);
}

}  // namespace
