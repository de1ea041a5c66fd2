// The start, finish and days-off pages: real clicks on their calendars, the
// checks of a pick, and how each page's calendars show the span and the days
// off. A date panel is 200 x 170 pixels and cuts off the part of its calendar
// that does not fit, so clicks go only to days drawn on screen.
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <set>
#include <string>

#include "../calendar/day_clicks.h"
#include "C01App.h"
#include "DatePanel.h"
#include "QRCalendarCtrl.h"
#include "date_picks.h"
#include "dates.h"
#include "days_off.h"
#include "gui_harness.h"

namespace {

// Drives the date panels of the running window by simulated clicks or direct layout calls, then
// reads back panel dates, calendar attributes, dialogs and debug records. Tests set their dates
// with put, which makes no pick, and call begin to empty the recorded dialogs and the debug log
// before they act, so set-up does not reach the results. marked judges a month by its attributes
// through hasLook, while drawnGreen reads the screen to show that a mark was painted too.
enum class Look { Outside, Inside, DayOff };

// The three looks differ in colour, size and weight.
bool hasLook(const wxCalendarDateAttr* attr, Look look) {
  // attr must not be null: marked passes the attribute of a day the layout has already styled, and
  // nothing here tests for a missing one.
  const wxFont& font = attr->GetFont();
  switch (look) {
    case Look::Outside:
      return attr->GetTextColour() == *wxLIGHT_GREY &&
             font.GetPointSize() == 7 &&
             font.GetWeight() == wxFONTWEIGHT_NORMAL;
    case Look::Inside:
      return attr->GetTextColour() == *wxBLUE && font.GetPointSize() == 10 &&
             font.GetWeight() == wxFONTWEIGHT_BOLD &&
             font.GetFamily() == wxFONTFAMILY_ROMAN;
    case Look::DayOff:
      return attr->GetTextColour() == wxColour(0, 100, 0) &&
             font.GetPointSize() == 8 &&
             font.GetWeight() == wxFONTWEIGHT_NORMAL;
  }
  return false;
}

const char* name(Look look) {
  return look == Look::Outside  ? "outside"
         : look == Look::Inside ? "inside"
                                : "day off";
}

// Every day of the shown month: inside from..to, a day off where listed,
// outside elsewhere.
::testing::AssertionResult marked(DatePanel* panel, int from, int to,
                                  const std::set<int>& off = {}) {
  if (!panel->GetCalendar()->IsShown())
    return ::testing::AssertionFailure() << "calendar hidden";
  // The month's length comes from the panel's date, so a caller may pass 31 as to for any month:
  // in February the loop ends at 28 or 29.
  const int last = dayOfMonth(lastDayOfMonth(panel->GetDate()));
  for (int day = 1; day <= last; ++day) {
    // A listed day off wins over the span: with from 1, to 20 and off {5}, day 5 must look like a
    // day off, day 6 inside and day 21 outside.
    const Look want = off.count(day)               ? Look::DayOff
                      : (day >= from && day <= to) ? Look::Inside
                                                   : Look::Outside;
    if (!hasLook(panel->GetCalendar()->GetAttr(day), want))
      return ::testing::AssertionFailure()
             << "day " << day << " is not " << name(want);
  }
  return ::testing::AssertionSuccess();
}

class DatePagesTest : public DatePickTest {};

TEST_F(DatePagesTest, AStartPickMovesTheFinishDateAndMarksOnlyThatDay) {
  show(1);
  put(ui().pDateFinish, addDays(today(), 45));
  // drawnDay leaves the panel showing the day it returns, which pick needs: it refuses a day
  // outside the calendar's month.
  const wxDateTime start = drawnDay(ui().pDateStart, today(), 1);
  begin();
  pick(ui().pDateStart, start);

  EXPECT_EQ(clicks::picks(), 1);
  EXPECT_TRUE(same(ui().pDateStart->GetDate(), start));
  EXPECT_TRUE(same(ui().pDateFinish->GetDate(), start));
  EXPECT_TRUE(same(ui().pDateFinish->GetCalendar()->GetDate(), start));
  EXPECT_EQ(ui().pDateFinish->GetTextLine()->GetLabel(),
            " " + formatDate(start, kPanelDateFormat));
  EXPECT_EQ(recordCount("C01_setStartPanel"), 1);
  EXPECT_TRUE(marked(ui().pDateStart, dayOfMonth(start), dayOfMonth(start)));
  EXPECT_TRUE(logBoxes().empty());
}

TEST_F(DatePagesTest, PastDaysAreReportedAndStayPickedUnmarked) {
  // Yesterday, or the latest earlier day the cut-off calendar still draws.
  struct Case {
    int page;
    DatePanel* C01Widgets::*panel;
    const char* message;
    const char* marking;
  };
  const Case cases[] = {
      {1, &C01Widgets::pDateStart,
       "You can not start reading before today.\n\nIf you have already read "
       "some of the book, change your start page on the book tab.",
       "C01_setStartPanel"},
      {2, &C01Widgets::pDateFinish, "You can not finish reading before today.",
       "C01_setFinishPanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    show(c.page);
    DatePanel* panel = ui().*c.panel;
    const wxDateTime finish = addDays(today(), 3);
    put(ui().pDateFinish, finish);
    // Searching backwards from yesterday keeps every candidate before today. The search also moves
    // the panel, so on page 2 the finish panel already shows past when finishBefore is read.
    const wxDateTime past = drawnDay(panel, previous(today()), -1);
    const wxDateTime finishBefore = ui().pDateFinish->GetDate();
    begin();
    pick(panel, past);
    EXPECT_EQ(logBoxes(), std::vector<wxString>{c.message});
    EXPECT_TRUE(same(panel->GetDate(), past));
    // Only the start page can show that the finish was left alone; on page 2 the finish is the
    // date being picked.
    if (c.page == 1) {
      EXPECT_TRUE(same(ui().pDateFinish->GetDate(), finishBefore));
    }
    EXPECT_EQ(recordCount(c.marking), 0);
  }
}

TEST_F(DatePagesTest, AFinishBeforeTheStartIsReportedWithBothDates) {
  show(2);
  // Seventy days ahead leaves drawnDay room to step forward from today and still find a day before
  // the start.
  const wxDateTime start = addDays(today(), 70);
  put(ui().pDateStart, start);
  const wxDateTime finish = drawnDay(ui().pDateFinish, today(), 1);
  begin();
  pick(ui().pDateFinish, finish);
  EXPECT_EQ(logBoxes(),
            std::vector<wxString>{"Finish Date " + formatDate(finish) +
                                  " is before start date " + formatDate(start) +
                                  "."});
  EXPECT_TRUE(same(ui().pDateFinish->GetDate(), finish));
  EXPECT_EQ(recordCount("C01_setFinishPanel"), 0);
}

TEST_F(DatePagesTest, SpansAreMarkedOnEveryPageAcrossOneToFiveMonths) {
  const int y = year(today()) + 1;
  struct Span {
    int fromMonth, fromDay;
    int toYear, toMonth, toDay;
    std::vector<int> offMonths;  // months of the days-off calendars shown
    bool tooLong;
  };
  const Span spans[] = {
      {5, 5, y, 5, 20, {5}, false},
      {1, 20, y, 3, 10, {1, 2, 3}, false},
      {11, 20, y + 1, 3, 10, {11, 12, 1, 2}, true},
  };
  for (const Span& s : spans) {
    SCOPED_TRACE(testing::Message() << s.fromMonth << " to " << s.toMonth);
    const wxDateTime start = makeDate(y, s.fromMonth, s.fromDay);
    const wxDateTime finish = makeDate(s.toYear, s.toMonth, s.toDay);
    const bool oneMonth = s.offMonths.size() == 1;
    put(ui().pDateStart, start);
    put(ui().pDateFinish, finish);
    begin();
    app().C01_setStartPanel();
    app().C01_setFinishPanel();
    app().C01_setDaysOffPanel();
    harness::flushUi();

    // A span that leaves the start's month is marked to that month's end, and the finish page from
    // day 1. For 20 January to 10 March that is 20 to 31 and 1 to 10.
    EXPECT_TRUE(marked(ui().pDateStart, s.fromDay, oneMonth ? s.toDay : 31));
    EXPECT_TRUE(marked(ui().pDateFinish, oneMonth ? s.fromDay : 1, s.toDay));
    for (size_t i = 0; i < 4; ++i) {
      DatePanel* panel = ui().pDateOff[i];
      SCOPED_TRACE(i);
      if (i >= s.offMonths.size()) {
        EXPECT_FALSE(panel->GetCalendar()->IsShown());
        EXPECT_FALSE(panel->GetTextLine()->IsShown());
        continue;
      }
      EXPECT_EQ(month(panel->GetDate()), s.offMonths[i]);
      EXPECT_EQ(dayOfMonth(panel->GetDate()), i == 0 ? s.fromDay : 1);
      EXPECT_EQ(panel->GetTextLine()->GetLabel(),
                " " + formatDate(panel->GetDate(), kPanelDateFormat));
      // last means the last calendar shown, which need not be the finish's month: in the
      // five-month span it is February, expected inside from day 1 to 10, the finish's day number.
      const bool last = i + 1 == s.offMonths.size();
      EXPECT_TRUE(marked(panel, i == 0 ? s.fromDay : 1, last ? s.toDay : 31));
    }
    const auto& shown = harness::shown();
    if (s.tooLong) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].kind, "message");
      EXPECT_EQ(shown[0].message,
                "QRNS0101 ERR01 Even if you can, we can not handle greater "
                "than four months.");
      EXPECT_EQ(shown[0].caption, "");
      EXPECT_TRUE(shown[0].style & wxICON_ERROR);
      EXPECT_TRUE(shown[0].style & wxOK);
    } else {
      EXPECT_TRUE(shown.empty());
    }
  }
}

// Whether any pixel of a day's cell on screen is a green the others lack.
bool drawnGreen(QRCalendarCtrl* calendar, int day) {
  const wxRect local = calendar->GetDayRect(day);
  const wxPoint at = calendar->ClientToScreen(local.GetTopLeft());
  wxBitmap bitmap(local.width, local.height);
  {
    // The block ends both DCs before the bitmap is converted, since a bitmap should not be read
    // while a memory DC still has it selected.
    wxScreenDC screen;
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, local.width, local.height, &screen, at.x, at.y);
  }
  const wxImage image = bitmap.ConvertToImage();
  // The margin of 40 passes the day-off colour (0, 100, 0), whose green leads by 100, and rejects
  // greys, white and pure blue. A pixel blended half with white, about (127, 177, 127), still
  // leads by 50.
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (image.GetGreen(x, y) > image.GetRed(x, y) + 40 &&
          image.GetGreen(x, y) > image.GetBlue(x, y) + 40)
        return true;
  return false;
}

TEST_F(DatePagesTest, ADayOffIsDrawnDarkGreenAndASecondPickUnmarksIt) {
  const std::vector<wxDateTime> drawn = showDaysOffOfNextMonth();
  ASSERT_EQ(drawn.size(), 2u);
  const wxDateTime first = makeDate(year(drawn[0]), month(drawn[0]), 1);
  const int off = dayOfMonth(drawn[0]), other = dayOfMonth(drawn[1]);
  const int32_t index = dayIndexOf(drawn[0]);
  const int32_t otherIndex = dayIndexOf(drawn[1]);
  QRCalendarCtrl* calendar = ui().pDateOff[0]->GetCalendar();
  begin();

  pick(ui().pDateOff[0], drawn[0]);
  // The list begins with two zero entries, so the first day picked lands at position 2.
  EXPECT_EQ(ui().mvecDaysOff, (DaysOff{0, 0, index}));
  EXPECT_TRUE(marked(ui().pDateOff[0], 1, 20, {off}));
  calendar->Update();
  clicks::settle();
  EXPECT_TRUE(drawnGreen(calendar, off));
  EXPECT_FALSE(drawnGreen(calendar, other));

  // Picking the other day in between keeps the two clicks on the first day from forming a double
  // click. The other day is appended at position 3, then the repeated pick sets position 2 to 0
  // rather than removing it.
  pick(ui().pDateOff[0], drawn[1]);
  pick(ui().pDateOff[0], drawn[0]);
  EXPECT_EQ(ui().mvecDaysOff, (DaysOff{0, 0, 0, otherIndex}));
  EXPECT_TRUE(marked(ui().pDateOff[0], 1, 20, {other}));
  EXPECT_EQ(clicks::picks(), 3);
  // The layout ran again after each pick: back on the start day.
  EXPECT_TRUE(same(ui().pDateOff[0]->GetDate(), first));
}

TEST_F(DatePagesTest, TheMonthListWipesThePagesMarksButNotThePanelsDate) {
  const wxDateTime start = makeDate(year(today()) + 1, 3, 31);
  put(ui().pDateStart, start);
  put(ui().pDateFinish, makeDate(year(today()) + 1, 4, 10));
  show(1);
  app().C01_setStartPanel();
  QRCalendarCtrl* calendar = ui().pDateStart->GetCalendar();
  ASSERT_TRUE(marked(ui().pDateStart, 31, 31));
  begin();

  wxUIActionSimulator sim;
  sim.MouseMove(calendar->GetMonthControl()->GetScreenRect().GetTopLeft() +
                wxSize(3, 3));
  clicks::settle();
  // Select acts on the control that has the focus.
  calendar->GetMonthControl()->SetFocus();
  ASSERT_TRUE(sim.Select("February"));
  clicks::settle();

  EXPECT_TRUE(same(calendar->GetDate(), makeDate(year(start), 2, 28)) ||
              same(calendar->GetDate(), makeDate(year(start), 2, 29)));
  // All 31 attributes are read, also those beyond February's end, so no mark of the March layout
  // may linger there. The black text tells a plain day from an inside one, which is 10 points too.
  for (int day = 1; day <= 31; ++day) {
    EXPECT_EQ(calendar->GetAttr(day)->GetTextColour(), *wxBLACK) << day;
    EXPECT_EQ(calendar->GetAttr(day)->GetFont().GetPointSize(), 10) << day;
  }
  // The calendar has moved to February while the panel still holds 31 March.
  EXPECT_TRUE(same(ui().pDateStart->GetDate(), start));
  EXPECT_EQ(clicks::picks(), 0);
}

}  // namespace
