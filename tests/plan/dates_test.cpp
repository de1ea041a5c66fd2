// Calendar-day arithmetic. These tests also run under several time zones
// (one of which skipped local midnight on 4 Nov 2018) and a German locale,
// so every expectation is stated in calendar fields.
#include "dates.h"

#include <gtest/gtest.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <limits>
#include <memory>
#include <ostream>

namespace {

// Runs tables of literal dates through the calendar-day functions and compares what comes back. at
// builds a date with makeDate, and isDay demands both the right year, month and day and the exact
// instant makeDate gives for that day, so a result that drifts by an hour fails. Because expected
// dates come from makeDate too, its own test checks the hour and minute directly. The format table
// is run twice, without a locale and under a German one.
struct Day {
  int y, m, d;
};

std::ostream& operator<<(std::ostream& out, const Day& day) {
  return out << day.y << "-" << day.m << "-" << day.d;
}

wxDateTime at(const Day& day) { return makeDate(day.y, day.m, day.d); }

// d is that calendar day, at the toolkit's start of that day.
::testing::AssertionResult isDay(const wxDateTime& d, const Day& want) {
  if (!d.IsValid()) return ::testing::AssertionFailure() << "invalid date";
  const Day got{year(d), month(d), dayOfMonth(d)};
  if (got.y != want.y || got.m != want.m || got.d != want.d) {
    return ::testing::AssertionFailure() << "got " << got << " for " << want;
  }
  // The fields alone would accept noon of the right day; this comparison also fixes the instant.
  if (d != at(want)) {
    return ::testing::AssertionFailure()
           << want << " at " << d.FormatISOTime() << ", not at the start of "
           << "the day " << at(want).FormatISOTime();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(Dates, MakeDateGivesTheCalendarDayAtItsStart) {
  // Midnight, except where the clock jumped over it (Sao Paulo, 4 Nov 2018).
  for (Day day : {Day{2003, 2, 1}, Day{2004, 2, 29}, Day{2018, 11, 4},
                  Day{2018, 3, 25}, Day{2018, 10, 7}, Day{1900, 1, 10}}) {
    const wxDateTime d = at(day);
    EXPECT_TRUE(isDay(d, day));
    // isDay compares makeDate with itself here, so these lines are what pin the start. Hour 1 is
    // allowed for a day whose midnight the clock skipped.
    EXPECT_LE(d.GetHour(), 1) << day;
    EXPECT_EQ(d.GetMinute(), 0) << day;
    EXPECT_EQ(d.GetSecond(), 0) << day;
    EXPECT_EQ(d.GetMillisecond(), 0) << day;
  }
}

TEST(Dates, TodayIsTheLocalDateAtItsStart) {
  // The clock is read on both sides of today(); mon counts from 0, hence the + 1 below.
  const wxDateTime::Tm before = wxDateTime::Now().GetTm();
  const wxDateTime t = today();
  const wxDateTime::Tm after = wxDateTime::Now().GetTm();
  const Day first{before.year, before.mon + 1, before.mday};
  const Day second{after.year, after.mon + 1, after.mday};
  // A run across midnight may see either day.
  EXPECT_TRUE(isDay(t, first) || isDay(t, second)) << t.FormatISOCombined();
  // Now is read again here, so midnight may have passed since today() ran; t is then the day
  // before.
  EXPECT_TRUE(same(t, wxDateTime::Now()) ||
              same(t, previous(wxDateTime::Now())));
}

// The values fit 365.25 times the years since 2002, cut toward zero, plus the day of the year. For
// 1 January 2005 that is 1095 + 1 and for 31 December 2004 it is 730 + 366, both 1096. From 31
// December 2005 to 1 January 2006 the index goes from 1460 to 1462, and no day has 1461.
TEST(Dates, DayIndexKeepsItsCollisionsAndGaps) {
  struct Case {
    Day day;
    int32_t index;
  };
  const Case cases[] = {
      {{2001, 12, 31}, 0},    {{2002, 1, 1}, 1},      {{2002, 12, 31}, 365},
      {{2003, 1, 1}, 366},    {{2003, 5, 5}, 490},    {{2003, 2, 14}, 410},
      {{2004, 12, 31}, 1096}, {{2005, 1, 1}, 1096},   {{2005, 12, 31}, 1460},
      {{2006, 1, 1}, 1462},   {{2008, 12, 31}, 2557}, {{2009, 1, 1}, 2557},
      {{2009, 12, 31}, 2921}, {{2010, 1, 1}, 2923},   {{2000, 1, 1}, -729},
      {{2018, 11, 4}, 6152},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dayIndexOf(at(c.day)), c.index) << c.day;
  }
}

TEST(Dates, DayOfYearCountsFromOneInEveryYear) {
  struct Case {
    Day day;
    int dayOfYear;
  };
  // 1 March 2004 is 31 + 29 + 1 = 61. 1900 has 365 days, because a century year not divisible by
  // 400 is no leap year.
  for (Case c : {Case{{2003, 1, 1}, 1}, Case{{2003, 12, 31}, 365},
                 Case{{2004, 12, 31}, 366}, Case{{2004, 3, 1}, 61},
                 Case{{2018, 11, 4}, 308}, Case{{1900, 12, 31}, 365}}) {
    EXPECT_EQ(dayOfYear(at(c.day)), c.dayOfYear) << c.day;
  }
}

TEST(Dates, SerialIsWholeDaysSinceTenthOfJanuary1900PlusAHalf) {
  struct Case {
    Day day;
    double serial;
  };
  // Each day sits at its half, so days before the origin are negative: 9 January 1900 is -0.5. 20
  // January 2038 lies past the range of a signed 32-bit time_t.
  const Case cases[] = {
      {{1900, 1, 10}, 0.5},     {{1900, 1, 11}, 1.5},
      {{1900, 1, 9}, -0.5},     {{1899, 12, 31}, -9.5},
      {{2003, 2, 1}, 37642.5},  {{2003, 2, 14}, 37655.5},
      {{2018, 11, 4}, 43397.5}, {{2038, 1, 20}, 50414.5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(serialOf(at(c.day)), c.serial) << c.day;
    EXPECT_TRUE(isDay(dateOfSerial(c.serial), c.day)) << c.serial;
  }
}

TEST(Dates, DateOfSerialTakesTheWholePartTowardMinusInfinity) {
  struct Case {
    double serial;
    Day day;
  };
  // -0.25 shows the rounding: taken down it is -1, 9 January 1900, where cutting toward zero would
  // give 0, the 10th. In the same way -365.5 becomes -366.
  const Case cases[] = {
      {37642, {2003, 2, 1}}, {37642.5, {2003, 2, 1}}, {37642.999, {2003, 2, 1}},
      {0, {1900, 1, 10}},    {0.5, {1900, 1, 10}},    {-0.25, {1900, 1, 9}},
      {-1, {1900, 1, 9}},    {-10, {1899, 12, 31}},   {-365.5, {1899, 1, 9}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(isDay(dateOfSerial(c.serial), c.day)) << c.serial;
  }
}

TEST(Dates, SerialRoundTripsEveryDayAcrossClockChanges) {
  // 2018 holds a change in each zone the suite runs under, 2011 the day
  // Samoa changed sides of the date line.
  for (Day from : {Day{2018, 1, 1}, Day{2011, 1, 1}}) {
    wxDateTime d = at(from);
    double serial = serialOf(d);
    // 366 steps carry a 365-day year past its end, so 31 December is covered.
    for (int i = 0; i < 366; ++i) {
      const wxDateTime back = dateOfSerial(serialOf(d));
      ASSERT_TRUE(same(back, d)) << d.FormatISOCombined();
      ASSERT_EQ(back, d) << d.FormatISOCombined();
      d = next(d);
      const double following = serialOf(d);
      // At least 1 rather than exactly 1: Samoa had no 30 December 2011, so under its zone one
      // step may raise the serial by 2.
      ASSERT_GE(following - serial, 1) << d.FormatISOCombined();
      serial = following;
    }
  }
}

TEST(Dates, StepsMoveOneCalendarDayAndKeepTheStartOfDay) {
  struct Case {
    Day day;
    Day following;
  };
  const Case cases[] = {
      {{2003, 1, 31}, {2003, 2, 1}},
      {{2003, 2, 28}, {2003, 3, 1}},
      {{2004, 2, 28}, {2004, 2, 29}},
      {{2004, 2, 29}, {2004, 3, 1}},
      {{2003, 12, 31}, {2004, 1, 1}},
      {{1999, 12, 31}, {2000, 1, 1}},
      {{2000, 2, 28}, {2000, 2, 29}},
      {{1900, 2, 28}, {1900, 3, 1}},
      // Sao Paulo: midnight of 4 Nov 2018 did not exist; 17 Feb 2018 repeated
      // its last hour.
      {{2018, 11, 3}, {2018, 11, 4}},
      {{2018, 11, 4}, {2018, 11, 5}},
      {{2018, 2, 17}, {2018, 2, 18}},
      // Berlin.
      {{2018, 3, 24}, {2018, 3, 25}},
      {{2018, 3, 25}, {2018, 3, 26}},
      {{2018, 10, 27}, {2018, 10, 28}},
      {{2018, 10, 28}, {2018, 10, 29}},
      // Lord Howe moves by half an hour.
      {{2018, 4, 1}, {2018, 4, 2}},
      {{2018, 10, 7}, {2018, 10, 8}},
      // Apia.
      {{2018, 4, 1}, {2018, 4, 2}},
      {{2018, 9, 30}, {2018, 10, 1}},
  };
  for (const Case& c : cases) {
    // Adding 24 hours would fail here: 28 October 2018 lasts 25 hours in Berlin, so the result
    // would be 23:00 on the same day.
    EXPECT_TRUE(isDay(next(at(c.day)), c.following)) << c.day;
    EXPECT_TRUE(isDay(previous(at(c.following)), c.day)) << c.following;
    EXPECT_EQ(daysBetween(at(c.day), at(c.following)), 1) << c.day;
    EXPECT_EQ(daysBetween(at(c.following), at(c.day)), -1) << c.day;
  }
}

TEST(Dates, DaysBetweenCountsCalendarDays) {
  struct Case {
    Day a, b;
    int days;
  };
  const Case cases[] = {
      {{2018, 11, 3}, {2018, 11, 5}, 2},   {{2018, 11, 4}, {2018, 11, 5}, 1},
      {{2018, 11, 1}, {2018, 11, 30}, 29}, {{2018, 3, 20}, {2018, 3, 30}, 10},
      {{2018, 10, 1}, {2018, 10, 31}, 30}, {{2003, 1, 1}, {2004, 1, 1}, 365},
      {{2004, 1, 1}, {2005, 1, 1}, 366},   {{2003, 2, 1}, {2003, 2, 1}, 0},
      {{2003, 2, 10}, {2003, 2, 1}, -9},   {{1900, 1, 10}, {2003, 2, 1}, 37642},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(daysBetween(at(c.a), at(c.b)), c.days) << c.a << " to " << c.b;
    // addDays must agree with daysBetween, also backwards: 10 February 2003 moved by -9 is the
    // 1st.
    const wxDateTime moved = addDays(at(c.a), c.days);
    EXPECT_TRUE(isDay(moved, c.b)) << c.a << " + " << c.days;
  }
}

TEST(Dates, ComparisonsAreByCalendarDay) {
  struct Case {
    wxDateTime a, b;
    bool before, notAfter, same;
  };
  const wxDateTime nov4 = at({2018, 11, 4});
  // SetHour changes the object it is called on, so a copy is moved to noon.
  const wxDateTime nov4Noon = wxDateTime(nov4).SetHour(12);
  // The noon row shows that the hour plays no part. The last row holds two days that share day
  // index 1096, so a comparison by index would call them the same.
  const Case cases[] = {
      {at({2018, 11, 3}), nov4, true, true, false},
      {nov4, at({2018, 11, 3}), false, false, false},
      {nov4, at({2018, 11, 4}), false, true, true},
      {nov4, nov4Noon, false, true, true},
      {at({2004, 12, 31}), at({2005, 1, 1}), true, true, false},
  };
  for (const Case& c : cases) {
    const wxString what =
        c.a.FormatISOCombined() + " " + c.b.FormatISOCombined();
    EXPECT_EQ(before(c.a, c.b), c.before) << what;
    EXPECT_EQ(notAfter(c.a, c.b), c.notAfter) << what;
    EXPECT_EQ(same(c.a, c.b), c.same) << what;
  }
}

TEST(Dates, MonthEdges) {
  struct Case {
    Day day, last, firstOfNext;
  };
  const Case cases[] = {
      {{2003, 2, 14}, {2003, 2, 28}, {2003, 3, 1}},
      {{2004, 2, 1}, {2004, 2, 29}, {2004, 3, 1}},
      {{2003, 12, 31}, {2003, 12, 31}, {2004, 1, 1}},
      {{2018, 10, 15}, {2018, 10, 31}, {2018, 11, 1}},
      {{2018, 11, 4}, {2018, 11, 30}, {2018, 12, 1}},
      {{2003, 4, 30}, {2003, 4, 30}, {2003, 5, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(isDay(lastDayOfMonth(at(c.day)), c.last)) << c.day;
    EXPECT_TRUE(isDay(firstOfNextMonth(at(c.day)), c.firstOfNext)) << c.day;
  }
}

namespace {

struct FormatCase {
  Day day;
  const char* pattern;
  const char* text;
};

// An escaped %% must come out as a plain % and not be read a second time: "%%A %%B" gives %A %B,
// not names.
const FormatCase kFormats[] = {
    {{2003, 2, 1}, kDateFormat, "Saturday February 01, 2003"},
    {{2003, 1, 31}, kDateFormat, "Friday January 31, 2003"},
    {{2018, 11, 4}, kDateFormat, "Sunday November 04, 2018"},
    {{2003, 5, 5}, kPanelDateFormat, "Monday   May 05, 2003"},
    {{2004, 9, 8}, kPanelDateFormat, "Wednesday   September 08, 2004"},
    {{2003, 2, 1}, "%a %b %d %Y, 100%%", "Sat Feb 01 2003, 100%"},
    {{2003, 2, 1}, "%%A %%B", "%A %B"},
};

void expectEnglish(const char* when) {
  for (const FormatCase& c : kFormats) {
    EXPECT_EQ(formatDate(at(c.day), c.pattern), c.text)
        << when << ": " << c.day << " " << c.pattern;
  }
  EXPECT_EQ(formatDate(at({2003, 2, 1})), "Saturday February 01, 2003")
      << when << ": default pattern";
}

}  // namespace

TEST(Dates, FormatsUseEnglishNames) { expectEnglish("no locale"); }

TEST(Dates, FormatsStayEnglishUnderAGermanLocale) {
  // Init logs an error when the locale is missing, so logging is off until it has returned.
  wxLog::EnableLogging(false);
  // The locale lasts as long as this object, so it must outlive expectEnglish; its destructor puts
  // the former locale back, also after a skip.
  auto german = std::make_unique<wxLocale>();
  const bool ok = german->Init(wxLANGUAGE_GERMAN, wxLOCALE_DONT_LOAD_DEFAULT);
  wxLog::EnableLogging(true);
  if (!ok) {
    GTEST_SKIP() << "de_DE is not installed here (scripts/setup makes it)";
  }
  expectEnglish("German locale");
}

// The reading log and the exports write days so, zero-padded to the
// calendar's ends.
TEST(Dates, IsoDateIsZeroPaddedYearMonthDay) {
  EXPECT_EQ(isoDate(makeDate(2003, 2, 5)), "2003-02-05");
  EXPECT_EQ(isoDate(makeDate(1, 1, 1)), "0001-01-01");
  EXPECT_EQ(isoDate(makeDate(9999, 12, 31)), "9999-12-31");
}

// Months count from 1 but weekdays from 0, which is Sunday; true asks for the short name.
TEST(Dates, EnglishNames) {
  EXPECT_EQ(englishMonthName(1), "January");
  EXPECT_EQ(englishMonthName(12), "December");
  EXPECT_EQ(englishWeekDayName(0), "Sunday");
  EXPECT_EQ(englishWeekDayName(6), "Saturday");
  EXPECT_EQ(englishWeekDayName(3, true), "Wed");
}

TEST(Dates, SerialsBeyondTheCalendarStopAtItsEnds) {
  // Numbers come from plan files; none may overflow the day arithmetic.
  struct Case {
    double serial;
    Day day;
  };
  // Serials past either end give 31 December 9999 or 1 January of year 1. NaN belongs to neither
  // end and gives 10 January 1900, the day of serial 0.
  const Case cases[] = {
      {1e12, {9999, 12, 31}},
      {2147483647.0, {9999, 12, 31}},
      {-2147483648.0, {1, 1, 1}},
      {-1e300, {1, 1, 1}},
      {std::numeric_limits<double>::infinity(), {9999, 12, 31}},
      {std::numeric_limits<double>::quiet_NaN(), {1900, 1, 10}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(isDay(dateOfSerial(c.serial), c.day)) << c.serial;
  }
}
