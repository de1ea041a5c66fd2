// The calendar and table exports on bytes.
#include "export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dates.h"
#include "sample_plans.h"

namespace {

// Pages 1 to 100 over ten days from 3 March 2025, the 5th off.
PlanInput tenDays(const wxString& title = "Moby Dick") {
  // The day off is given as an index counted from zero at the start date, so 2 means 3 March plus
  // two days. That leaves nine reading days for the 100 pages, the count many checks below rest
  // on.
  PlanInput plan = samplePlan(1, 100, makeDate(2025, 3, 3), 10, {2});
  plan.title = title;
  return plan;
}

// A date as iCalendar writes a DATE value.
std::string compactOf(const wxDateTime& d) {
  return formatDate(d, "%Y%m%d").utf8_string();
}

std::vector<PlanRow> rowsOf(const PlanInput& plan) {
  return planRows(plan, computePlanNumbers(plan));
}

// Treats end as a terminator, not a separator: text after the last end is left out of the result
// and makes the check on the final position fail. An empty text gives no lines.
std::vector<std::string> lines(const std::string& text,
                               const std::string& end) {
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t next; (next = text.find(end, at)) != std::string::npos;
       at = next + end.size())
    out.push_back(text.substr(at, next - at));
  EXPECT_EQ(at, text.size()) << "text ends with a line end";
  return out;
}

// Unfolds content lines and returns the values of one property.
std::vector<std::string> property(const std::string& ics,
                                  const std::string& name) {
  // A line that starts with a space continues the one before: the space is dropped and the rest
  // appended. The first line must therefore be a content line, since back() needs an element to
  // extend.
  std::vector<std::string> unfolded;
  for (const std::string& line : lines(ics, "\r\n")) {
    if (!line.empty() && line[0] == ' ')
      unfolded.back() += line.substr(1);
    else
      unfolded.push_back(line);
  }
  std::vector<std::string> values;
  // The name must stand at the start of the line and be followed at once by the colon, so
  // parameters belong to it: "DTSTART;VALUE=DATE" finds the dates where "DTSTART" alone would not.
  for (const std::string& line : unfolded)
    if (line.rfind(name + ":", 0) == 0)
      values.push_back(line.substr(name.size() + 1));
  return values;
}

}  // namespace

TEST(Export, CsvHasAHeaderAndOneRowPerDateWithDaysOffNamed) {
  const std::string csv = planToCsv(rowsOf(tenDays()));
  const std::vector<std::string> rows = lines(csv, "\r\n");
  // One header and ten dates: the day off keeps its row, unlike in the calendar, where it has no
  // event.
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[0], "Date,Weekday,From page,To page");
  // 100 pages over nine reading days is 11 a day with one over: the first day takes 12 pages, the
  // last one 11 (90 to 100).
  EXPECT_EQ(rows[1], "2025-03-03,Monday,1,12");
  EXPECT_EQ(rows[3], "2025-03-05,Wednesday,day off,");
  EXPECT_EQ(rows[10], "2025-03-12,Wednesday,90,100");
  // The first LF must sit directly behind the first CR; a bare LF earlier in the text would make
  // the two positions differ.
  EXPECT_EQ(csv.find('\n') - 1, csv.find('\r')) << "CR LF only";
}

TEST(Export, CalendarHasOneAllDayEventPerReadingDay) {
  const std::string ics =
      planToICalendar(tenDays(), rowsOf(tenDays()), "20250301T120000Z");
  // rfind with position 0 is a prefix test. The prefix stops after "PRODID:", so the product text
  // itself is left open.
  EXPECT_EQ(ics.rfind("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:", 0), 0u);
  EXPECT_EQ(property(ics, "BEGIN"),
            std::vector<std::string>({"VCALENDAR", "VEVENT", "VEVENT", "VEVENT",
                                      "VEVENT", "VEVENT", "VEVENT", "VEVENT",
                                      "VEVENT", "VEVENT"}));
  // Values come back in file order, so index n is the n-th reading day: 3, 4 and then 6 March.
  const auto starts = property(ics, "DTSTART;VALUE=DATE");
  ASSERT_EQ(starts.size(), 9u);
  EXPECT_EQ(starts[0], "20250303");
  EXPECT_EQ(starts[2], "20250306") << "the day off has no event";
  // DTEND is exclusive in iCalendar, so an event for the whole of 3 March ends on the 4th.
  EXPECT_EQ(property(ics, "DTEND;VALUE=DATE")[0], "20250304");
  EXPECT_EQ(property(ics, "SUMMARY")[0], "Read pages 1-12 of Moby Dick");
  EXPECT_EQ(property(ics, "DTSTAMP")[0], "20250301T120000Z");
  // The raw lines are measured, before unfolding. The limit is in bytes and leaves out the line
  // break, which lines() has already removed.
  for (const std::string& line : lines(ics, "\r\n"))
    EXPECT_LE(line.size(), 75u) << line;
}

TEST(Export, CalendarUidsAreStablePerPlanAndDay) {
  const PlanInput plan = tenDays();
  // Both the last page and the time stamp differ between the two exports, so neither may enter the
  // UID; otherwise a calendar program would add the events again instead of updating them.
  const auto first =
      property(planToICalendar(plan, rowsOf(plan), "20250301T120000Z"), "UID");
  PlanInput changed = plan;
  changed.lastPage = 300;  // the same plan, re-worked: its events are updated
  const auto again = property(
      planToICalendar(changed, rowsOf(changed), "20250302T080000Z"), "UID");
  EXPECT_EQ(first, again);
  std::set<std::string> distinct(first.begin(), first.end());
  EXPECT_EQ(distinct.size(), first.size());
  // Dates and pages are the same as in the first plan, so the title has to make the difference.
  // The stamp is a dummy, as UIDs do not depend on it.
  const auto other = property(
      planToICalendar(tenDays("Emma"), rowsOf(tenDays("Emma")), "x"), "UID");
  EXPECT_NE(first[0], other[0]) << "another book, other events";
}

// Several plans in one calendar: one head and tail around each plan's
// events, no UID twice, each plan's memory its own; one plan's file is the
// same with or without the parts.
TEST(Export, ACalendarOfSeveralPlansHoldsEachPlansEventsOnce) {
  const PlanInput moby = tenDays(), emma = tenDays("Emma");
  const std::string stamp = "20250301T120000Z";
  const wxDateTime today = makeDate(2025, 3, 1);
  // Each call of iCalendarEvents fills the memory it is given: an id for the plan and an entry in
  // days for each of the nine reading days.
  CalendarMemory mobyMemory, emmaMemory;
  const std::string ics =
      iCalendarHead() +
      iCalendarEvents(moby, rowsOf(moby), stamp, today, mobyMemory) +
      iCalendarEvents(emma, rowsOf(emma), stamp, today, emmaMemory) +
      iCalendarTail();
  const auto begins = property(ics, "BEGIN");
  EXPECT_EQ(std::count(begins.begin(), begins.end(), "VCALENDAR"), 1);
  EXPECT_EQ(std::count(begins.begin(), begins.end(), "VEVENT"), 18);
  EXPECT_EQ(property(ics, "END").back(), "VCALENDAR");
  const auto uids = property(ics, "UID");
  // Both plans cover the same dates, so 18 different UIDs show that the date alone does not make
  // one.
  EXPECT_EQ(std::set<std::string>(uids.begin(), uids.end()).size(), 18u);
  EXPECT_NE(mobyMemory.id, emmaMemory.id);
  EXPECT_EQ(mobyMemory.days.size(), 9u);
  EXPECT_EQ(emmaMemory.days.size(), 9u);

  // A fresh memory, because mobyMemory already holds the first export and planToICalendar is not
  // handed one here.
  CalendarMemory again;
  EXPECT_EQ(iCalendarHead() +
                iCalendarEvents(moby, rowsOf(moby), stamp, today, again) +
                iCalendarTail(),
            planToICalendar(moby, rowsOf(moby), stamp));
}

TEST(Export, CalendarTextIsEscapedAndLongLinesFoldedBetweenCharacters) {
  // Commas, semicolons and backslashes are escaped; a long title with
  // two-byte characters folds without splitting one.
  const wxString title = wxString::FromUTF8(
      "Crime; Punishment, \\ \xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9 "
      "\xc3\xa9t\xc3\xa9 "
      "\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9 "
      "\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9");
  const PlanInput plan = tenDays(title);
  const std::string ics =
      planToICalendar(plan, rowsOf(plan), "20250301T120000Z");
  for (const std::string& line : lines(ics, "\r\n")) {
    EXPECT_LE(line.size(), 75u);
    if (!line.empty()) {
      // In UTF-8 the second and later bytes of a character have the form 10xxxxxx, which the mask
      // 0xC0 reduces to 0x80. On a folded line the byte to test is the one after the fold's space.
      EXPECT_NE(static_cast<unsigned char>(line[line[0] == ' ' ? 1 : 0]) & 0xC0,
                0x80u)
          << "a continuation starts inside a character: " << line;
    }
  }
  const std::string summary = property(ics, "SUMMARY")[0];
  EXPECT_EQ(summary.rfind("Read pages 1-12 of Crime\\; Punishment\\, \\\\ ", 0),
            0u)
      << summary;
  // The last seven characters are two three-letter words and the space between them. They are
  // compared as characters after unfolding, so a byte lost or added at a fold would show.
  EXPECT_EQ(wxString::FromUTF8(summary).Right(7),
            wxString::FromUTF8("\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9"));
}

TEST(Export, PlanFromFileKeepsPagesWithinTheBookPageRanges) {
  PlanFile file;
  file.title = "Emma";
  // Both pages are out of range: -5 is raised to 1, and the last page 1 to 2. The 9000 further
  // down is lowered to 5000.
  file.firstPage = -5;
  file.lastPage = 1;
  // The serials are day counts: 37642 is 1 February 2003, and 37669, 27 days later, is the 28th.
  file.startSerial = 37642;
  file.finishSerial = 37669;
  file.daysOff = {0, 0, 410};
  PlanInput plan = planFromFile(file);
  EXPECT_EQ(plan.firstPage, 1);
  EXPECT_EQ(plan.lastPage, 2);
  EXPECT_TRUE(same(plan.start, makeDate(2003, 2, 1)));
  EXPECT_TRUE(same(plan.finish, makeDate(2003, 2, 28)));
  EXPECT_EQ(plan.daysOff, (DaysOff{0, 0, 410}));
  file.lastPage = 9000;
  EXPECT_EQ(planFromFile(file).lastPage, 5000);
}

TEST(Export, CalendarDatesKeepFourDigitYearsUpToTheLastDay) {
  // The last reading day is the last day a date can be: the day after it
  // has a five-digit year, which strict parsers refuse.
  for (const wxDateTime& finish :
       {makeDate(9999, 12, 31), makeDate(9999, 12, 30)}) {
    SCOPED_TRACE(formatDate(finish).utf8_string());
    PlanInput plan = tenDays();
    // Three reading days, the last of them on finish, as the fresh list marks none of them off.
    plan.start = addDays(finish, -2);
    plan.finish = finish;
    plan.daysOff = freshDaysOff();
    const std::string ics =
        planToICalendar(plan, rowsOf(plan), "20250301T120000Z");
    const auto starts = property(ics, "DTSTART;VALUE=DATE");
    const auto ends = property(ics, "DTEND;VALUE=DATE");
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts.back(), compactOf(finish));
    for (const auto& values : {starts, ends})
      for (const std::string& value : values)
        EXPECT_TRUE(value.size() == 8 &&
                    value.find_first_not_of("0123456789") == std::string::npos)
            << value;
    // Every event but one on 31 December 9999 ends the next day.
    const bool lastDay = year(next(finish)) > 9999;
    // For 31 December the last event has no DTEND, which leaves two values for three events. For
    // 30 December the day after is still in 9999, so all three are there.
    ASSERT_EQ(ends.size(), lastDay ? 2u : 3u);
    // The first event starts two days before finish and so ends, exclusively, one day before it.
    EXPECT_EQ(ends[0], compactOf(addDays(finish, -1)));
  }
}
