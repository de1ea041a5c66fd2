// Where days sit on the calendar's grid and where its keys and its month and
// year controls move the date. Expectations are calendar fields, so they hold
// in any time zone.
#include "month_grid.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <initializer_list>
#include <ostream>

#include "dates.h"

namespace {

using month_grid::Cell;

// A date as plain numbers, compared field by field, so that no time of day or zone comes into an
// expectation.
struct Ymd {
  int y, m, d;  // m is 1 to 12
  bool operator==(const Ymd&) const = default;
};

// Lets a failed check print the date in readable form.
std::ostream& operator<<(std::ostream& out, const Ymd& day) {
  return out << day.y << "-" << day.m << "-" << day.d;
}

wxDateTime at(const Ymd& day) { return makeDate(day.y, day.m, day.d); }

// The reverse of at(). wxDateTime counts months from 0, hence the added 1.
Ymd fields(const wxDateTime& d) {
  return {d.GetYear(), d.GetMonth() + 1, d.GetDay()};
}

// Walks the whole grid of six rows and seven columns, and turns each day found back into its cell.
TEST(MonthGrid, EveryDayHasItsOwnCellAndOnlyDaysHaveCells) {
  struct Case {
    Ymd month;
    bool mondayFirst;
    int first;  // column of the 1st
    int weeks;  // rows the month needs
  };
  // The rows follow from the first column plus the month's length: 6 + 31 is 37 cells, which needs
  // six rows, while 0 + 28 fills exactly four.
  const Case cases[] = {
      {{2015, 2, 1}, false, 0, 4},  // Sunday the 1st, 28 days: four rows
      {{2015, 2, 1}, true, 6, 5},
      {{2015, 8, 1}, false, 6, 6},  // Saturday the 1st, 31 days: six rows
      {{2015, 8, 1}, true, 5, 6},
      {{2003, 3, 1}, false, 6, 6},
      {{2004, 2, 1}, false, 0, 5},  // leap February
      {{2021, 3, 1}, true, 0, 5},   // Monday the 1st with Monday first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << " monday " << c.mondayFirst);
    const wxDateTime month = at(c.month);
    const int first = month_grid::firstColumn(month, c.mondayFirst);
    // The loops below build on this column, so a wrong one ends the test here.
    ASSERT_EQ(first, c.first);
    const int days =
        wxDateTime::GetNumberOfDays(month.GetMonth(), month.GetYear());
    int seen = 0;
    int lastWeek = 0;
    for (int week = 0; week < 6; ++week) {
      for (int column = 0; column < 7; ++column) {
        const int day = month_grid::dayAtCell({column, week}, first, days);
        // 0 means the cell is empty, before the 1st or after the last day.
        if (day == 0) continue;
        ++seen;
        lastWeek = week;
        // Since a day leads back to a single cell, the same day in two cells would fail here for
        // one of them.
        const Cell back = month_grid::cellOfDay(day, first);
        EXPECT_EQ(back.column, column) << "day " << day;
        EXPECT_EQ(back.week, week) << "day " << day;
        // The column is the weekday the header names there.
        const int weekday = at({c.month.y, c.month.m, day}).GetWeekDay();
        // GetWeekDay gives 0 for Sunday. With Monday first, Sunday becomes (0 + 6) % 7 = 6 and
        // Monday (1 + 6) % 7 = 0.
        EXPECT_EQ(c.mondayFirst ? (weekday + 6) % 7 : weekday, column);
      }
    }
    // Together with the way back to the cell, the count shows that no day is missing or doubled.
    EXPECT_EQ(seen, days);
    // Rows are visited from the top, so lastWeek ends as the lowest row with a day; it counts from
    // 0.
    EXPECT_EQ(lastWeek + 1, c.weeks);
  }
}

TEST(MonthGrid, CellsOffTheGridHoldNoDay) {
  // Column 7 of row 0 is the telling one: counting cells alone would make it day 8, which belongs
  // to column 0 of the next row.
  const Cell outside[] = {{-1, 0}, {7, 0}, {0, -1}, {0, 6}, {3, 9}};
  for (const Cell& cell : outside)
    EXPECT_EQ(month_grid::dayAtCell(cell, 0, 31), 0)
        << cell.column << "," << cell.week;
}

TEST(MonthGrid, MonthAndYearChoicesKeepTheDayOrTakeTheMonthsLast) {
  struct Case {
    Ymd from;
    int month;  // 1 to 12
    int year;
    Ymd want;
  };
  // The day is cut to the target month's length: 31 March becomes 28 February in 2003, and 29
  // February 2004 becomes the 28th in 2005. Days that fit, like the 15th, stay.
  const Case cases[] = {
      {{2003, 3, 31}, 2, 2003, {2003, 2, 28}},
      {{2004, 2, 29}, 2, 2005, {2005, 2, 28}},
      {{2004, 1, 31}, 2, 2004, {2004, 2, 29}},
      {{2003, 1, 31}, 4, 2003, {2003, 4, 30}},
      {{2003, 1, 15}, 6, 2003, {2003, 6, 15}},
      {{2003, 12, 31}, 12, 1999, {1999, 12, 31}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        fields(month_grid::sameDayIn(
            at(c.from), static_cast<wxDateTime::Month>(c.month - 1), c.year)),
        c.want)
        << c.from << " to month " << c.month << " of " << c.year;
  }
}

TEST(MonthGrid, KeysMoveTheDateAsTheKeyboardTableSays) {
  // Handed in as today's date, so the result does not hang on the clock. Ctrl+Home is the one case
  // that expects it.
  const Ymd now{2011, 6, 9};
  struct Case {
    Ymd from;
    int key;
    bool ctrl;
    // Matters for Ctrl+Left and Ctrl+Right, which go to the ends of the week. From Friday 31
    // January, Ctrl+Left gives the 26th with Sunday first and the 27th with Monday first. A date
    // already at that end stays.
    bool mondayFirst;
    Ymd want;
  };
  // 31 January 2003 is a Friday; 26 January a Sunday.
  const Case cases[] = {
      {{2003, 1, 31}, '+', false, false, {2004, 1, 31}},
      {{2004, 2, 29}, WXK_NUMPAD_ADD, false, false, {2005, 2, 28}},
      {{2003, 1, 31}, '-', false, false, {2002, 1, 31}},
      {{2003, 1, 31}, WXK_NUMPAD_SUBTRACT, false, false, {2002, 1, 31}},
      {{2003, 1, 31}, WXK_PAGEDOWN, false, false, {2003, 2, 28}},
      {{2003, 3, 31}, WXK_PAGEUP, false, false, {2003, 2, 28}},
      {{2003, 1, 15}, WXK_PAGEUP, false, false, {2002, 12, 15}},
      {{2003, 1, 1}, WXK_LEFT, false, false, {2002, 12, 31}},
      {{2003, 1, 31}, WXK_RIGHT, false, false, {2003, 2, 1}},
      {{2003, 1, 31}, WXK_LEFT, true, false, {2003, 1, 26}},
      {{2003, 1, 31}, WXK_LEFT, true, true, {2003, 1, 27}},
      {{2003, 1, 26}, WXK_LEFT, true, false, {2003, 1, 26}},
      {{2003, 1, 31}, WXK_RIGHT, true, false, {2003, 2, 1}},
      {{2003, 1, 31}, WXK_RIGHT, true, true, {2003, 2, 2}},
      {{2003, 2, 1}, WXK_RIGHT, true, false, {2003, 2, 1}},
      {{2003, 1, 3}, WXK_UP, false, false, {2002, 12, 27}},
      {{2003, 1, 31}, WXK_DOWN, false, false, {2003, 2, 7}},
      {{2003, 1, 31}, WXK_HOME, false, false, {2003, 1, 1}},
      {{2003, 1, 31}, WXK_HOME, true, false, now},
      {{2004, 2, 3}, WXK_END, false, false, {2004, 2, 29}},
  };
  for (const Case& c : cases) {
    const wxDateTime got = month_grid::keyTarget(at(c.from), c.key, c.ctrl,
                                                 c.mondayFirst, at(now));
    // An invalid date has no fields to read, so the test must stop before comparing them.
    ASSERT_TRUE(got.IsValid()) << "key " << c.key;
    EXPECT_EQ(fields(got), c.want) << c.from << " key " << c.key << " ctrl "
                                   << c.ctrl << " monday " << c.mondayFirst;
  }
}

// With Ctrl these turn the window's pages; the calendar and the notebook ask
// the same question.
TEST(MonthGrid, PageKeysAreBothBlocksPageUpAndDown) {
  for (int key : std::initializer_list<int>{
           WXK_PAGEUP, WXK_PAGEDOWN, WXK_NUMPAD_PAGEUP, WXK_NUMPAD_PAGEDOWN})
    EXPECT_TRUE(month_grid::isPageKey(key)) << key;
  // The list names its type because key codes and a character have no common type to deduce.
  for (int key : std::initializer_list<int>{WXK_HOME, WXK_END, WXK_UP, WXK_DOWN,
                                            WXK_NUMPAD_HOME, '+'})
    EXPECT_FALSE(month_grid::isPageKey(key)) << key;
}

TEST(MonthGrid, OtherKeysMoveNothing) {
  for (int key : {static_cast<int>(WXK_RETURN), static_cast<int>('a'),
                  static_cast<int>(WXK_TAB), static_cast<int>('5')}) {
    // An invalid date says that the key is not one for moving. A moving key with nowhere to go,
    // like Ctrl+Right on the week's last day, returns the same date instead.
    EXPECT_FALSE(month_grid::keyTarget(at({2003, 1, 31}), key, false, false,
                                       at({2003, 1, 1}))
                     .IsValid())
        << key;
  }
}

TEST(MonthGrid, ArrowKeysCrossClockChangesAsWholeDays) {
  // Run under zones with clock changes, each step is still the next day.
  const wxDateTime now = at({2018, 1, 1});
  wxDateTime d = now;
  // 2018 has 365 days, so 364 steps from 1 January end on 31 December.
  for (int dayOfYear = 2; dayOfYear <= 365; ++dayOfYear) {
    // Each step starts from the last result, so an hour lost or gained at a clock change would be
    // carried along.
    d = month_grid::keyTarget(d, WXK_RIGHT, false, false, now);
    ASSERT_EQ(d.GetDayOfYear(), dayOfYear) << fields(d);
  }
  // Seven days on from 31 December; d itself stays there for the loop below.
  EXPECT_EQ(fields(month_grid::keyTarget(d, WXK_DOWN, false, false, now)),
            (Ymd{2019, 1, 7}));
  // 52 weeks are 364 days, which undoes the steps above exactly.
  for (int week = 0; week < 52; ++week)
    d = month_grid::keyTarget(d, WXK_UP, false, false, now);
  EXPECT_EQ(fields(d), (Ymd{2018, 1, 1}));
}

}  // namespace
