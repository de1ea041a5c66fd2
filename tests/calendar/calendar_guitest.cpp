// QRCalendarCtrl as the user meets it: real clicks and keys on a calendar in
// a window of its own, large enough that nothing of it is cut off. Every test
// also checks that no calendar event, and none of the month list's or year
// box's own events, ever left the control.
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "DatePanel.h"
#include "QRCalendarCtrl.h"
#include "dates.h"
#include "day_clicks.h"
#include "gui_harness.h"

namespace {

using Records = std::vector<std::string>;

// The trace of one pick. A click that stops before a day is picked leaves just the first of these
// records.
const Records kOnePick = {"OnClick", "OnClick a", "OnClick b", "OnClick c"};

// Fixture that puts a DatePanel in a frame and drives the panel's calendar with simulated input.
// Set-up and showDay both end by emptying the trace log, so the records a test reads come from its
// own input.
class CalendarTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    frame = new wxFrame(nullptr, wxID_ANY, "calendar", wxPoint(0, 0),
                        wxSize(420, 420));
    // No owner: the panel only takes the picked date.
    panel = new DatePanel(frame, wxPoint(0, 0), ROLE_START);
    frame->Show();
    frame->Raise();
    panel->SetSize(400, 400);
    calendar = panel->GetCalendar();
    // Command events climb from a child to its parents until a handler takes them, so a handler on
    // the frame sees any of these that the calendar or the panel lets through.
    const wxEventType spied[] = {wxEVT_CALENDAR_SEL_CHANGED,
                                 wxEVT_CALENDAR_DAY_CHANGED,
                                 wxEVT_CALENDAR_MONTH_CHANGED,
                                 wxEVT_CALENDAR_YEAR_CHANGED,
                                 wxEVT_CALENDAR_DOUBLECLICKED,
                                 wxEVT_CALENDAR_WEEKDAY_CLICKED,
                                 wxEVT_CALENDAR_PAGE_CHANGED,
                                 wxEVT_CALENDAR_WEEK_CLICKED,
                                 wxEVT_CHOICE,
                                 wxEVT_SPINCTRL,
                                 wxEVT_TEXT};
    for (wxEventType type : spied) {
      // The tag lets Bind take an event type held in a variable, with a plain wxEvent handler for
      // all of them. Skip leaves the event's further handling as it would be without the spy.
      frame->Bind(wxEventTypeTag<wxEvent>(type), [this](wxEvent& event) {
        escaped.push_back(event.GetEventType());
        event.Skip();
      });
    }
    // Events caught from here on, and during showing and sizing above, still count for the check
    // in TearDown; just the trace log is emptied.
    clicks::settle();
    harness::resetDebugLog();
  }

  void TearDown() override {
    // Checked while the frame still stands, so nothing sent during its destruction can count.
    EXPECT_TRUE(escaped.empty()) << escaped.size() << " events, first of type "
                                 << (escaped.empty() ? 0 : escaped[0]);
    // Destroy on a top-level window puts the deletion off until the event loop is idle, so the
    // loop is run here to keep this window from lasting into the next test.
    frame->Destroy();
    harness::flushUi();
  }

  /// Shows month and day in both panel and calendar.
  void showDay(int y, int m, int d) {
    // The log is emptied after the loop has settled, or late records of this change could be taken
    // for the test's own.
    panel->SetSerial(serialOf(makeDate(y, m, d)));
    clicks::settle();
    harness::resetDebugLog();
  }

  // The cast gives null if the control is of another class. The tests use the pointer without a
  // check.
  wxChoice* monthList() const {
    return dynamic_cast<wxChoice*>(calendar->GetMonthControl());
  }
  wxSpinCtrl* yearBox() const {
    return dynamic_cast<wxSpinCtrl*>(calendar->GetYearControl());
  }

  /// Gives every day a look of its own, as the date pages do.
  void markAll() {
    // All 31 attributes are marked whatever the length of the month shown, because allDefault
    // checks the same 31.
    for (int day = 1; day <= 31; ++day) {
      calendar->GetAttr(day)->SetTextColour(*wxRED);
      calendar->GetAttr(day)->SetFont(*wxITALIC_FONT);
    }
  }

  ::testing::AssertionResult allDefault() const {
    // Stops at the first day that differs and names it. Red text or an italic font from markAll is
    // enough to fail a day.
    for (int day = 1; day <= 31; ++day) {
      const wxCalendarDateAttr* attr = calendar->GetAttr(day);
      if (!attr) return ::testing::AssertionFailure() << day << " has none";
      const wxFont& font = attr->GetFont();
      if (attr->GetTextColour() != *wxBLACK ||
          attr->GetBackgroundColour() != *wxWHITE ||
          attr->GetBorderColour() != *wxGREEN ||
          attr->GetBorder() != wxCAL_BORDER_NONE || attr->IsHoliday() ||
          font.GetPointSize() != 10 || font.GetFamily() != wxFONTFAMILY_ROMAN ||
          font.GetStyle() != wxFONTSTYLE_NORMAL ||
          font.GetWeight() != wxFONTWEIGHT_NORMAL || font.GetUnderlined()) {
        return ::testing::AssertionFailure() << "day " << day << " differs";
      }
    }
    return ::testing::AssertionSuccess();
  }

  wxFrame* frame = nullptr;
  DatePanel* panel = nullptr;
  QRCalendarCtrl* calendar = nullptr;
  std::vector<wxEventType> escaped;
};

// Each round makes two clicks, first on a neighbouring day and then on the day under test, and
// looks at what the second one did.
TEST_F(CalendarTest, EveryClickOnADayReachesThePanelOnceEvenOnTheSelectedDay) {
  // March 2003: the 1st is a Saturday, the 31st a Monday in the sixth row.
  const int clicked[] = {15, 15, 1, 31, 14};
  showDay(2003, 3, 15);
  int expectedPicks = 0;
  for (int day : clicked) {
    SCOPED_TRACE(day);
    // The 31st lies lowest: six empty cells before the 1st put it at index 36, which is row 5,
    // column 1, counted from 0. Were it cut off, the click would land elsewhere.
    ASSERT_TRUE(clicks::onScreen(calendar, clicks::dayPoint(calendar, day)));
    harness::resetDebugLog();
    // Keep two clicks on the same day from making a double click.
    clicks::click(clicks::dayPoint(calendar, day == 15 ? 16 : 17));
    clicks::click(clicks::dayPoint(calendar, day));
    expectedPicks += 2;
    const Records got = clicks::records("QRCalendarCtrl");
    // Two clicks of four records each. This must stop the test on failure, since the next line
    // steps four records into the list.
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(Records(got.begin() + 4, got.end()), kOnePick);
    EXPECT_TRUE(same(panel->GetDate(), makeDate(2003, 3, day)));
    EXPECT_TRUE(same(calendar->GetDate(), makeDate(2003, 3, day)));
    EXPECT_EQ(panel->GetTextLine()->GetLabel(),
              " " + formatDate(makeDate(2003, 3, day), kPanelDateFormat));
  }
}

// The button goes down twice, yet the trace must hold four records and not eight.
TEST_F(CalendarTest, ADoubleClickOnADayIsOnePick) {
  showDay(2003, 3, 15);
  clicks::doubleClick(clicks::dayPoint(calendar, 20));
  EXPECT_EQ(clicks::records("QRCalendarCtrl"), kOnePick);
  EXPECT_TRUE(same(panel->GetDate(), makeDate(2003, 3, 20)));
}

TEST_F(CalendarTest, HeaderAndEmptyCellsPickNothing) {
  showDay(2003, 3, 15);
  const wxRect first = calendar->GetDayRect(1);  // Saturday: six empty cells
  // Half a cell from the left edge, at the height of the 1st, is column 0 of the first row. The
  // 1st itself is in column 6.
  const wxPoint empty = calendar->ClientToScreen(
      wxPoint(first.width / 2, first.y + first.height / 2));
  for (const wxPoint& where : {clicks::headerPoint(calendar, 0),
                               clicks::headerPoint(calendar, 4), empty}) {
    harness::resetDebugLog();
    clicks::click(where);
    // The click is noticed, but it goes no further than the first record.
    EXPECT_EQ(clicks::records("QRCalendarCtrl"), Records{"OnClick"});
    EXPECT_TRUE(same(calendar->GetDate(), makeDate(2003, 3, 15)));
    EXPECT_TRUE(same(panel->GetDate(), makeDate(2003, 3, 15)));
  }
}

// The calendar's date and the panel's date part here: keys move the first, and the panel stays on
// 31 January until a day is clicked.
TEST_F(CalendarTest, KeysMoveTheCalendarButNeverPickAndLeaveTheMarks) {
  struct Case {
    std::vector<int> keys;
    int modifiers;
    int y, m, d;  // the calendar's date after the keys, from 31 January 2003
  };
  // Keys in one case add up: Right then Down goes from 31 January to 1 February and on to the 8th.
  // Ctrl+Left lands on Sunday the 26th, so the week starts on Sunday here. Return moves nothing.
  const Case cases[] = {
      {{WXK_PAGEDOWN}, wxMOD_NONE, 2003, 2, 28},
      {{WXK_PAGEUP}, wxMOD_NONE, 2002, 12, 31},
      {{WXK_NUMPAD_ADD}, wxMOD_NONE, 2004, 1, 31},
      {{WXK_NUMPAD_SUBTRACT}, wxMOD_NONE, 2002, 1, 31},
      {{WXK_RIGHT, WXK_DOWN}, wxMOD_NONE, 2003, 2, 8},
      {{WXK_LEFT, WXK_UP}, wxMOD_NONE, 2003, 1, 23},
      {{WXK_HOME}, wxMOD_NONE, 2003, 1, 1},
      {{WXK_HOME, WXK_END}, wxMOD_NONE, 2003, 1, 31},
      {{WXK_LEFT}, wxMOD_CONTROL, 2003, 1, 26},
      {{WXK_RETURN}, wxMOD_NONE, 2003, 1, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
    showDay(2003, 1, 31);
    // Marked after the date is set, so that a lost mark can be laid to the keys.
    markAll();
    clicks::keys(calendar, c.keys, c.modifiers);
    EXPECT_TRUE(same(calendar->GetDate(), makeDate(c.y, c.m, c.d)))
        << formatDate(calendar->GetDate());
    // The list counts months from 0, so February is selection 1.
    EXPECT_EQ(monthList()->GetSelection(), c.m - 1);
    EXPECT_EQ(yearBox()->GetValue(), c.y);
    EXPECT_TRUE(same(panel->GetDate(), makeDate(2003, 1, 31)));
    EXPECT_TRUE(clicks::records("QRCalendarCtrl").empty());
    // One day stands for the rest; the 5th exists in all months.
    EXPECT_EQ(calendar->GetAttr(5)->GetTextColour(), *wxRED);
  }
}

TEST_F(CalendarTest, EveryDayHasADefaultAttributeFromTheStartAndNoOtherDay) {
  EXPECT_TRUE(allDefault());
  // 0 and 32 are the nearest numbers outside 1 to 31. The answer must be null, not a neighbour's
  // attribute.
  for (size_t day : {0u, 32u, 1000u})
    EXPECT_EQ(calendar->GetAttr(day), nullptr);
}

TEST_F(CalendarTest, TheMonthListKeepsTheDayOrTakesTheLastAndWipesTheMarks) {
  struct Case {
    int y, m, d;
    // The text of the list entry, so the list has to show English month names.
    const char* month;
    int wantMonth, wantDay;
  };
  // February takes the 28th in 2003 and the 29th in the leap year 2004, while the 15th of March
  // stays the 15th in June.
  const Case cases[] = {
      {2003, 3, 31, "February", 2, 28},
      {2003, 3, 15, "June", 6, 15},
      {2004, 3, 31, "February", 2, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.month);
    showDay(c.y, c.m, c.d);
    markAll();
    wxUIActionSimulator sim;
    sim.MouseMove(monthList()->GetScreenRect().GetTopLeft() + wxSize(3, 3));
    clicks::settle();
    // Select works on the control that has the focus, so the list must have it first. The pointer
    // was moved there for the same reason as in clicks::keys.
    monthList()->SetFocus();
    clicks::settle();
    ASSERT_TRUE(sim.Select(c.month));
    clicks::settle();
    EXPECT_TRUE(
        same(calendar->GetDate(), makeDate(c.y, c.wantMonth, c.wantDay)))
        << formatDate(calendar->GetDate());
    EXPECT_TRUE(allDefault());
    // The month list changes what the calendar shows, and the panel keeps the date it was given.
    EXPECT_TRUE(same(panel->GetDate(), makeDate(c.y, c.m, c.d)));
    EXPECT_TRUE(clicks::records("QRCalendarCtrl").empty());
  }
}

TEST_F(CalendarTest, TheYearBoxStepsOnItsArrowsOnlyAndWipesTheMarks) {
  // A leap day, so that one step up to 2005 also has to fall back to the 28th.
  showDay(2004, 2, 29);
  markAll();
  clicks::keys(yearBox(), {WXK_UP});
  EXPECT_TRUE(same(calendar->GetDate(), makeDate(2005, 2, 28)))
      << formatDate(calendar->GetDate());
  EXPECT_TRUE(allDefault());
  EXPECT_TRUE(same(panel->GetDate(), makeDate(2004, 2, 29)));

  // Typed digits stay in the box until an arrow is used.
  markAll();
  yearBox()->SetFocus();
  wxUIActionSimulator sim;
  // Selects the old digits, so that the typed year replaces them instead of joining them.
  sim.Char('a', wxMOD_CONTROL);
  sim.Text("2010");
  clicks::settle();
  EXPECT_EQ(calendar->GetDate().GetYear(), 2005);
  // The year could stay 2005 even if the calendar were set to the same date again; a wiped mark
  // would give that away.
  EXPECT_EQ(calendar->GetAttr(5)->GetTextColour(), *wxRED);
  // Nor when the box commits its text: on Enter, or on losing the focus.
  sim.Char(WXK_RETURN);
  clicks::settle();
  EXPECT_EQ(calendar->GetDate().GetYear(), 2005);
  EXPECT_EQ(calendar->GetAttr(5)->GetTextColour(), *wxRED)
      << "marks kept on Enter";
  sim.Text("2011");
  clicks::settle();
  calendar->SetFocus();
  clicks::settle();
  EXPECT_EQ(calendar->GetDate().GetYear(), 2005);
  EXPECT_EQ(calendar->GetAttr(5)->GetTextColour(), *wxRED) << "marks kept";
  // On losing the focus the box drops the typed year and shows the calendar's year again.
  EXPECT_EQ(yearBox()->GetValue(), 2005);
  yearBox()->SetFocus();
  sim.Char('a', wxMOD_CONTROL);
  sim.Text("2010");
  clicks::settle();
  clicks::keys(yearBox(), {WXK_DOWN});
  // The exact year is left open. What counts is that box and calendar agree and that the arrow did
  // move the date.
  EXPECT_EQ(calendar->GetDate().GetYear(), yearBox()->GetValue());
  EXPECT_NE(calendar->GetDate().GetYear(), 2005);
}

TEST_F(CalendarTest, TheCalendarOffersTheDatesAPlanFileKeepsAndNoOthers) {
  // The reader keeps a date line's day between these two; a day beyond them
  // would be saved and read back as another.
  const wxDateTime first = dateOfSerial(-1e12);
  const wxDateTime last = dateOfSerial(1e12);
  // Serials far out of range come back as the first and last date kept, so the limits below are
  // taken from that conversion. The cases further down spell out the same two dates, hence the
  // hard stop.
  ASSERT_TRUE(same(first, makeDate(1, 1, 1))) << formatDate(first);
  ASSERT_TRUE(same(last, makeDate(9999, 12, 31))) << formatDate(last);
  EXPECT_EQ(yearBox()->GetMin(), first.GetYear());
  EXPECT_EQ(yearBox()->GetMax(), last.GetYear());

  struct Case {
    int y, m, d;  // shown first
    std::vector<int> keys;
    bool onYearBox;
    int wantY, wantM, wantD;
  };
  // A step past either end leaves the date where it is. From 30 December 9999 the first Right
  // reaches the 31st and the second does nothing.
  const Case cases[] = {
      {9998, 12, 31, {WXK_UP}, true, 9999, 12, 31},
      {9999, 12, 31, {WXK_UP}, true, 9999, 12, 31},
      {9999, 12, 31, {WXK_NUMPAD_ADD}, false, 9999, 12, 31},
      {9999, 12, 31, {WXK_PAGEDOWN}, false, 9999, 12, 31},
      {9999, 12, 31, {WXK_RIGHT}, false, 9999, 12, 31},
      {9999, 12, 31, {WXK_DOWN}, false, 9999, 12, 31},
      {9999, 12, 30, {WXK_RIGHT, WXK_RIGHT}, false, 9999, 12, 31},
      {2, 1, 1, {WXK_DOWN}, true, 1, 1, 1},
      {1, 1, 1, {WXK_DOWN}, true, 1, 1, 1},
      {1, 1, 1, {WXK_NUMPAD_SUBTRACT}, false, 1, 1, 1},
      {1, 1, 1, {WXK_PAGEUP}, false, 1, 1, 1},
      {1, 1, 1, {WXK_LEFT}, false, 1, 1, 1},
      {1, 1, 1, {WXK_UP}, false, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.y << "-" << c.m << "-" << c.d << " "
                 << (c.onYearBox ? "year box " : "keys ") << c.keys[0]);
    showDay(c.y, c.m, c.d);
    // The two controls are of different classes, so one is cast to give the conditional a common
    // type.
    clicks::keys(c.onYearBox ? static_cast<wxWindow*>(yearBox()) : calendar,
                 c.keys);
    EXPECT_TRUE(same(calendar->GetDate(), makeDate(c.wantY, c.wantM, c.wantD)))
        << formatDate(calendar->GetDate());
    EXPECT_EQ(yearBox()->GetValue(), c.wantY);
    EXPECT_EQ(monthList()->GetSelection(), c.wantM - 1);
  }
}

// Colours of a cell's pixels as the screen shows them.
std::vector<wxColour> cellPixels(QRCalendarCtrl* calendar, int day) {
  const wxRect cell(
      calendar->ClientToScreen(calendar->GetDayRect(day).GetTopLeft()),
      calendar->GetDayRect(day).GetSize());
  wxBitmap bitmap(cell.width, cell.height);
  {
    // The inner block ends the memory DC, which frees the bitmap; it should not be read while
    // still selected into a DC.
    wxScreenDC screen;
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, cell.width, cell.height, &screen, cell.x, cell.y);
  }
  const wxImage image = bitmap.ConvertToImage();
  std::vector<wxColour> out;
  // Row by row from the top, so the first colour is the cell's top left pixel and the last its
  // bottom right.
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      out.emplace_back(image.GetRed(x, y), image.GetGreen(x, y),
                       image.GetBlue(x, y));
  return out;
}

TEST_F(CalendarTest, TheSelectedDayIsDrawnLikeAnyOtherDay) {
  showDay(2003, 3, 15);
  // Refresh just marks the window as stale and Update paints it at once. The wait then lets the
  // screen catch up before pixels are copied.
  calendar->Refresh();
  calendar->Update();
  clicks::settle();
  // The 14th is not selected and the 15th is; both must pass the same checks.
  for (int day : {14, 15}) {
    SCOPED_TRACE(day);
    const std::vector<wxColour> pixels = cellPixels(calendar, day);
    int dark = 0;
    for (const wxColour& c : pixels) {
      // Black digits on white: nothing but greys.
      ASSERT_EQ(c.Red(), c.Green());
      ASSERT_EQ(c.Green(), c.Blue());
      // With all three channels equal, red alone tells how dark a pixel is.
      dark += c.Red() < 128;
    }
    EXPECT_GT(dark, 0);  // the number is there
    // White corners rule out a filled background or a frame along the cell's edge.
    EXPECT_EQ(pixels.front(), *wxWHITE);
    EXPECT_EQ(pixels.back(), *wxWHITE);
  }
}

}  // namespace
