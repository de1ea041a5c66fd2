// The window with the keyboard only: real key presses on the real C01App,
// the focus they leave, and a whole plan made and saved without a mouse.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../calendar/day_clicks.h"
#include "../plan/date_picks.h"
#include "C01App.h"
#include "DatePanel.h"
#include "QRCalendarCtrl.h"
#include "dates.h"
#include "gui_harness.h"
#include "keyboard_navigation.h"
#include "sandbox.h"
#include "test_support.h"

namespace {

using Records = std::vector<std::string>;

class KeyboardTest : public DatePickTest {
 protected:
  void SetUp() override {
    DatePickTest::SetUp();
    activate();
  }

  /// Without a window manager the keyboard goes to the window under the
  /// pointer: it rests on the status line, where it touches no control.
  void activate() {
    wxUIActionSimulator sim;
    const wxRect status = ui().pFrame->GetStatusBar()->GetScreenRect();
    sim.MouseMove(status.GetPosition() + wxSize(status.width / 2, 5));
    clicks::settle();
  }

  static void press(int key, int modifiers = wxMOD_NONE, int times = 1) {
    wxUIActionSimulator sim;
    for (int i = 0; i < times; ++i) {
      sim.Char(key, modifiers);
      clicks::settle();
    }
  }

  static void type(const char* text) {
    wxUIActionSimulator sim;
    sim.Text(text);
    clicks::settle();
  }

  static wxWindow* focus() { return wxWindow::FindFocus(); }

  /// The focus is on window or inside it (the day table's cells).
  static ::testing::AssertionResult focusIn(wxWindow* window) {
    wxWindow* now = focus();
    if (now && (now == window || window->IsDescendant(now)))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "focus on "
           << (now ? now->GetClassInfo()->GetClassName() : L"nothing") << " "
           << (now ? now->GetLabel() : wxString()) << " instead of "
           << window->GetClassInfo()->GetClassName() << " "
           << window->GetLabel();
  }

  wxWindow* button(int page, int id) {
    return ui().pNotebook->GetPage(page)->FindWindow(id);
  }

  QRCalendarCtrl* calendar(DatePanel* panel) { return panel->GetCalendar(); }

  /// Arrow presses that move a calendar's highlight to day.
  void arrowTo(QRCalendarCtrl* calendar, const wxDateTime& day) {
    const int days = daysBetween(calendar->GetDate(), day);
    press(days >= 0 ? WXK_DOWN : WXK_UP, wxMOD_NONE, std::abs(days) / 7);
    press(days >= 0 ? WXK_RIGHT : WXK_LEFT, wxMOD_NONE, std::abs(days) % 7);
    ASSERT_TRUE(same(calendar->GetDate(), day))
        << formatDate(calendar->GetDate()) << " for " << formatDate(day);
  }

  /// A book the book page lets go.
  void fillBook() {
    ui().pTextTitle->SetValue("Emma");
    harness::typePage(ui().pSpinLast, 100);
  }

  /// Shows page through the menu, as the user's Action menu would.
  void goTo(int page) {
    harness::sendMenu(ID_PAGE_BOOK + page);
    clicks::settle();
    ASSERT_EQ(ui().pNotebook->GetSelection(), page);
  }

  /// Dates whose days-off page shows all four calendars.
  void fourMonths() {
    const wxDateTime first = firstOfNextMonth(today());
    put(ui().pDateStart, first);
    wxDateTime last = first;
    for (int i = 0; i < 3; ++i) last = firstOfNextMonth(last);
    put(ui().pDateFinish, addDays(last, 9));
  }
};

// ---------------------------------------------------------------------------
// Focus where the typing goes.

TEST_F(KeyboardTest, NewAndOpenGiveTheTitleTheKeyboardWithTheCaretAtItsEnd) {
  const std::string plan = harness::booksDir().ToStdString() + "/keys.qrp";
  {
    std::ofstream out(plan, std::ios::binary);
    out << "Moby Dick\r\n1\r\n250\r\n37642.5\r\n37669.5\r\n410\r\n";
  }
  struct Case {
    const char* what;
    int page;  // where the focus is before
    std::function<void()> act;
    const char* title;
  };
  const Case cases[] = {
      {"Alt+N on the book page", PAGE_BOOK, [] { press('n', wxMOD_ALT); }, ""},
      {"Alt+N on the finish page", PAGE_FINISH, [] { press('n', wxMOD_ALT); },
       ""},
      {"Alt+O on the book page", PAGE_BOOK,
       [&plan] {
         harness::answerNext({wxID_OK, plan});
         press('o', wxMOD_ALT);
       },
       "Moby Dick"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fillBook();
    goTo(c.page);
    // Away from the title: on the page's last control.
    ui().pKeyboard->tabStops(c.page).back()->SetFocus();
    clicks::settle();
    ASSERT_FALSE(focusIn(ui().pTextTitle));
    c.act();
    EXPECT_EQ(ui().pNotebook->GetSelection(), PAGE_BOOK);
    EXPECT_EQ(ui().pTextTitle->GetValue(), c.title);
    EXPECT_TRUE(focusIn(ui().pTextTitle));
    EXPECT_EQ(ui().pTextTitle->GetInsertionPoint(),
              ui().pTextTitle->GetLastPosition());
    long from = 0, to = 0;
    ui().pTextTitle->GetSelection(&from, &to);
    EXPECT_EQ(from, to) << "nothing selected for the next letter to wipe";
    // What is typed next goes on the end of the title.
    type("x");
    EXPECT_EQ(ui().pTextTitle->GetValue(), wxString(c.title) + "x");
  }
  std::remove(plan.c_str());
}

TEST_F(KeyboardTest, EachPageGivesTheKeyboardToItsFirstControlOnArrival) {
  fillBook();
  fourMonths();
  struct Case {
    int page;
    wxWindow* first;
  };
  const Case cases[] = {
      {PAGE_START, calendar(ui().pDateStart)},
      {PAGE_FINISH, calendar(ui().pDateFinish)},
      {PAGE_DAYS_OFF, calendar(ui().pDateOff[0])},
      {PAGE_PLAN, ui().pGridPlan},
      {PAGE_BOOK, ui().pTextTitle},
  };
  // By the Action menu, then by Ctrl+Page Down and Up from the book page.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    goTo(c.page);
    EXPECT_TRUE(focusIn(c.first));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const int from = ui().pNotebook->GetSelection();
    const int modifiers = wxMOD_CONTROL;
    if (c.page == PAGE_BOOK)
      press(WXK_PAGEUP, modifiers, from);
    else
      press(WXK_PAGEDOWN, modifiers, c.page - from);
    ASSERT_EQ(ui().pNotebook->GetSelection(), c.page);
    EXPECT_TRUE(focusIn(c.first));
  }
  EXPECT_EQ(ui().pTextTitle->GetInsertionPoint(),
            ui().pTextTitle->GetLastPosition());
}

// The program as a user starts it: the first letters typed go into the
// title. Run as a program of its own, since this process started long ago.
TEST(KeyboardStart, TheFirstLettersTypedAfterStartGoIntoTheTitle) {
  Sandbox box("keys-start");
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(box.work().c_str()) != 0) _exit(127);
    setenv("HOME", box.home().c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(VELISTO_BINARY, VELISTO_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  const std::string saved = box.books() + "/Started.qrp";
  // Waits for the window, raises it over this process's windows and gives
  // it the keyboard (a window of this process may hold the X focus), types
  // and saves; then waits for the file.
  const std::string script =
      "for i in $(seq 100); do grep -q 'OnInit 99' '" + box.work() +
      "/DEBUG.txt' 2>/dev/null && w=$(xdotool search --onlyvisible --pid " +
      std::to_string(pid) +
      " 2>/dev/null | head -n 1) && [ -n \"$w\" ] && break; sleep 0.1; done; "
      "[ -n \"$w\" ] && xdotool windowraise $w && "
      "xdotool windowfocus --sync $w && "
      "xdotool mousemove --sync --window $w 300 300 "
      "&& xdotool type --delay 30 Started && xdotool key alt+s && "
      "for i in $(seq 100); do [ -f '" +
      saved +
      "' ] && exit 0; sleep 0.1; "
      "done; exit 1";
  const int status = std::system(script.c_str());
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  ASSERT_EQ(status, 0) << script;
  EXPECT_EQ(readFile(saved).substr(0, 9), "Started\r\n");
}

// ---------------------------------------------------------------------------
// A visible path through every page.

TEST_F(KeyboardTest, TabAndShiftTabGoRoundEachPageInReadingOrder) {
  fillBook();
  fourMonths();
  wxNotebook* tabs = ui().pNotebook;
  struct Case {
    int page;
    std::vector<wxWindow*> round;  // from the first control on arrival
  };
  const Case cases[] = {
      {PAGE_BOOK,
       {ui().pTextTitle, ui().pSpinFirst, ui().pSpinLast,
        button(PAGE_BOOK, ID_PAGE_START), tabs}},
      {PAGE_START,
       {calendar(ui().pDateStart), button(PAGE_START, ID_PAGE_BOOK),
        button(PAGE_START, ID_PAGE_FINISH), tabs}},
      {PAGE_FINISH,
       {calendar(ui().pDateFinish), button(PAGE_FINISH, ID_PAGE_START),
        button(PAGE_FINISH, ID_PAGE_OFF), tabs}},
      {PAGE_DAYS_OFF,
       {calendar(ui().pDateOff[0]), calendar(ui().pDateOff[1]),
        calendar(ui().pDateOff[2]), calendar(ui().pDateOff[3]),
        button(PAGE_DAYS_OFF, ID_PAGE_FINISH),
        button(PAGE_DAYS_OFF, ID_PAGE_PLAN), tabs}},
      {PAGE_PLAN, {ui().pGridPlan, tabs}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    goTo(c.page);
    for (size_t i = 1; i <= c.round.size(); ++i) {
      SCOPED_TRACE(i);
      press(WXK_TAB);
      EXPECT_TRUE(focusIn(c.round[i % c.round.size()]));
    }
    for (size_t i = c.round.size(); i-- > 0;) {
      SCOPED_TRACE(i);
      press(WXK_TAB, wxMOD_SHIFT);
      EXPECT_TRUE(focusIn(c.round[i]));
    }
    EXPECT_EQ(tabs->GetSelection(), c.page) << "Tab never turns the page";
  }
}

TEST_F(KeyboardTest, TabLeavesACalendarFromItsMonthListAndYearBox) {
  fillBook();
  goTo(PAGE_START);
  QRCalendarCtrl* start = calendar(ui().pDateStart);
  for (wxWindow* part : {static_cast<wxWindow*>(start->GetMonthControl()),
                         static_cast<wxWindow*>(start->GetYearControl())}) {
    SCOPED_TRACE(part->GetClassInfo()->GetClassName());
    part->SetFocus();
    clicks::settle();
    ASSERT_TRUE(focusIn(part));
    press(WXK_TAB);
    EXPECT_TRUE(focusIn(button(PAGE_START, ID_PAGE_BOOK)));
    part->SetFocus();
    clicks::settle();
    press(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(focusIn(ui().pNotebook));
  }
}

TEST_F(KeyboardTest, CtrlPageKeysTurnThePageOnceThroughTheChecks) {
  // Refused: the book page's checks speak once and the page stays.
  press(WXK_PAGEDOWN, wxMOD_CONTROL);
  EXPECT_EQ(ui().pNotebook->GetSelection(), PAGE_BOOK);
  EXPECT_EQ(logBoxes(), std::vector<wxString>{"We need a name for the book"});

  fillBook();
  const wxDateTime start = addDays(today(), 40);
  put(ui().pDateStart, start);
  put(ui().pDateFinish, start);
  begin();
  press(WXK_PAGEDOWN, wxMOD_CONTROL);
  ASSERT_EQ(ui().pNotebook->GetSelection(), PAGE_START);
  EXPECT_EQ(recordCount("C01_setStartPanel"), 1) << "one arrival";
  EXPECT_TRUE(focusIn(calendar(ui().pDateStart)));

  // From a focused calendar the page turns, and the month stays.
  begin();
  press(WXK_PAGEDOWN, wxMOD_CONTROL);
  ASSERT_EQ(ui().pNotebook->GetSelection(), PAGE_FINISH);
  EXPECT_EQ(recordCount("C01_setFinishPanel"), 1) << "one arrival";
  EXPECT_TRUE(same(calendar(ui().pDateStart)->GetDate(), start));
  EXPECT_TRUE(focusIn(calendar(ui().pDateFinish)));
  press(WXK_PAGEUP, wxMOD_CONTROL);
  ASSERT_EQ(ui().pNotebook->GetSelection(), PAGE_START);
  EXPECT_TRUE(same(calendar(ui().pDateFinish)->GetDate(), start));

  // Plain Page Down still turns the calendar's month and not the page.
  press(WXK_PAGEDOWN);
  EXPECT_EQ(ui().pNotebook->GetSelection(), PAGE_START);
  EXPECT_EQ(calendar(ui().pDateStart)->GetDate().GetMonth(),
            firstOfNextMonth(start).GetMonth());

  // A start in the past keeps the start page, by keys as by Next.
  put(ui().pDateStart, previous(today()));
  begin();
  press(WXK_PAGEDOWN, wxMOD_CONTROL);
  EXPECT_EQ(ui().pNotebook->GetSelection(), PAGE_START);
  ASSERT_EQ(logBoxes().size(), 1u);
  EXPECT_TRUE(logBoxes()[0].StartsWith("You can not start reading"));

  // The ends stay where they are.
  put(ui().pDateStart, today());
  put(ui().pDateFinish, today());
  press(WXK_PAGEUP, wxMOD_CONTROL, 2);
  EXPECT_EQ(ui().pNotebook->GetSelection(), PAGE_BOOK);
  goTo(PAGE_PLAN);
  press(WXK_PAGEDOWN, wxMOD_CONTROL);
  EXPECT_EQ(ui().pNotebook->GetSelection(), PAGE_PLAN);
}

// ---------------------------------------------------------------------------
// Space picks a day; Enter and the moving keys never do.

TEST_F(KeyboardTest, EnterAndTheMovingKeysOnACalendarPickNothing) {
  fillBook();
  const wxDateTime start = addDays(today(), 40);
  put(ui().pDateStart, start);
  put(ui().pDateFinish, addDays(start, 10));
  goTo(PAGE_START);
  QRCalendarCtrl* calendar = ui().pDateStart->GetCalendar();
  const int keys[] = {WXK_RETURN, WXK_NUMPAD_ENTER, WXK_RIGHT,     WXK_DOWN,
                      WXK_LEFT,   WXK_UP,           WXK_PAGEDOWN,  WXK_PAGEUP,
                      WXK_HOME,   WXK_END,          WXK_NUMPAD_ADD};
  for (int key : keys) {
    SCOPED_TRACE(key);
    begin();
    press(key);
    EXPECT_TRUE(clicks::records("QRCalendarCtrl").empty());
    EXPECT_EQ(recordCount("C01_setStartPanel"), 0);
    EXPECT_TRUE(same(ui().pDateStart->GetDate(), start));
    EXPECT_TRUE(same(ui().pDateFinish->GetDate(), addDays(start, 10)));
    EXPECT_TRUE(logBoxes().empty());
    EXPECT_TRUE(focusIn(calendar));
  }
}

// Space on a highlighted day and a click on that day, from the same state:
// the same dates, days off, messages and trace of the application.
TEST_F(KeyboardTest, SpaceOnTheHighlightedDayDoesWhatAClickOnItDoes) {
  struct Case {
    const char* what;
    int page;
    int startIn, finishIn;  // days from today
    int pickedIn;           // the day picked, from today
  };
  const Case cases[] = {
      {"a later start", PAGE_START, 20, 20, 22},
      {"a start before today", PAGE_START, 3, 5, -1},
      {"a later finish", PAGE_FINISH, 20, 20, 27},
      {"a finish before the start", PAGE_FINISH, 20, 24, 18},
      {"a day off", PAGE_DAYS_OFF, 20, 30, 23},
  };
  struct After {
    wxDateTime start, finish;
    DaysOff daysOff;
    std::vector<wxString> boxes;
    Records trace;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    After after[2];
    for (int way = 0; way < 2; ++way) {
      SCOPED_TRACE(way == 0 ? "click" : "Space");
      harness::sendMenu(ID_NEW);
      fillBook();
      put(ui().pDateStart, addDays(today(), c.startIn));
      put(ui().pDateFinish, addDays(today(), c.finishIn));
      ui().pNotebook->ChangeSelection(c.page);
      app().C01_refreshPage();
      ui().pKeyboard->focusPage(c.page);
      clicks::settle();
      DatePanel* panel = c.page == PAGE_START    ? ui().pDateStart
                         : c.page == PAGE_FINISH ? ui().pDateFinish
                                                 : ui().pDateOff[0];
      const wxDateTime day = addDays(today(), c.pickedIn);
      begin();
      if (way == 0) {
        // The calendar shows the day's month, as the keys leave it.
        panel->GetCalendar()->SetDate(day);
        clicks::settle();
        pick(panel, day);
        EXPECT_EQ(clicks::picks(), 1);
      } else {
        activate();
        arrowTo(panel->GetCalendar(), day);
        press(WXK_SPACE);
        EXPECT_EQ(clicks::records("QRCalendarCtrl"),
                  (Records{"OnSpace", "OnSpace c"}));
      }
      Records trace = clicks::records(kAppTag);
      after[way] = {ui().pDateStart->GetDate(), ui().pDateFinish->GetDate(),
                    ui().mvecDaysOff, logBoxes(), trace};
      EXPECT_TRUE(focusIn(panel->GetCalendar())) << "the keyboard stays";
      // A click on a day off lays the calendars out again, the first at the
      // start's month and day; Space keeps the keyboard's highlight.
      const wxDateTime highlight = way == 0 && c.page == PAGE_DAYS_OFF
                                       ? ui().pDateStart->GetDate()
                                       : day;
      EXPECT_TRUE(same(panel->GetCalendar()->GetDate(), highlight))
          << formatDate(panel->GetCalendar()->GetDate());
    }
    EXPECT_TRUE(same(after[0].start, after[1].start));
    EXPECT_TRUE(same(after[0].finish, after[1].finish));
    EXPECT_EQ(after[0].daysOff, after[1].daysOff);
    EXPECT_EQ(after[0].boxes, after[1].boxes);
    EXPECT_EQ(after[0].trace, after[1].trace);
    EXPECT_FALSE(after[1].trace.empty() && after[1].boxes.empty())
        << "the pick was seen";
  }
}

TEST_F(KeyboardTest, SpaceTwiceOnADayOffMarksItAndTakesTheMarkAway) {
  fillBook();
  const wxDateTime start = addDays(today(), 20);
  put(ui().pDateStart, start);
  put(ui().pDateFinish, addDays(start, 10));
  goTo(PAGE_DAYS_OFF);
  QRCalendarCtrl* first = calendar(ui().pDateOff[0]);
  ASSERT_TRUE(focusIn(first));
  arrowTo(first, addDays(start, 2));
  press(WXK_SPACE);
  EXPECT_NE(app().C01_dayOff(addDays(start, 2)), 0);
  EXPECT_TRUE(focusIn(first));
  press(WXK_SPACE);
  EXPECT_EQ(app().C01_dayOff(addDays(start, 2)), 0);
  EXPECT_EQ(app().C01_countDaysOff(), 0);
}

// ---------------------------------------------------------------------------
// The whole plan.

TEST_F(KeyboardTest, AWholePlanIsMadeAndSavedWithKeysOnly) {
  const wxString path = harness::booksDir() + "/keyboard plan.qrp";
  wxRemoveFile(path);
  ASSERT_TRUE(focusIn(ui().pTextTitle));

  // Book: title, pages, Next by Enter.
  type("keyboard plan");
  press(WXK_TAB);
  type("10");
  press(WXK_TAB);
  type("250");
  press(WXK_TAB);
  ASSERT_TRUE(focusIn(button(PAGE_BOOK, ID_PAGE_START)));
  press(WXK_RETURN);
  ASSERT_EQ(ui().pNotebook->GetSelection(), PAGE_START);

  // Start: two days after today by the arrows, picked by Space; the next
  // page by Ctrl+Page Down.
  const wxDateTime start = addDays(today(), 2);
  arrowTo(calendar(ui().pDateStart), start);
  press(WXK_SPACE);
  press(WXK_PAGEDOWN, wxMOD_CONTROL);
  ASSERT_EQ(ui().pNotebook->GetSelection(), PAGE_FINISH);

  // Finish: two weeks and a day later; Next by Tab, Tab and Space.
  const wxDateTime finish = addDays(start, 15);
  arrowTo(calendar(ui().pDateFinish), finish);
  press(WXK_SPACE);
  press(WXK_TAB, wxMOD_NONE, 2);
  ASSERT_TRUE(focusIn(button(PAGE_FINISH, ID_PAGE_OFF)));
  press(WXK_SPACE);
  ASSERT_EQ(ui().pNotebook->GetSelection(), PAGE_DAYS_OFF);

  // Days off: the day after the start and two days after that.
  const wxDateTime off1 = addDays(start, 1), off2 = addDays(start, 3);
  QRCalendarCtrl* offs = calendar(ui().pDateOff[0]);
  arrowTo(offs, off1);
  press(WXK_SPACE);
  arrowTo(offs, off2);
  press(WXK_SPACE);
  press(WXK_PAGEDOWN, wxMOD_CONTROL);
  ASSERT_EQ(ui().pNotebook->GetSelection(), PAGE_PLAN);
  EXPECT_TRUE(focusIn(ui().pGridPlan));

  harness::clearShown();
  press('s', wxMOD_ALT);
  ASSERT_EQ(harness::shown().size(), 1u);
  EXPECT_TRUE(harness::shown()[0].message.StartsWith("saved"))
      << harness::shown()[0].message;

  auto serial = [](const wxDateTime& d) {
    return std::to_string(static_cast<long>(serialOf(d))) + ".5\r\n";
  };
  const std::string want = "keyboard plan\r\n10\r\n250\r\n" + serial(start) +
                           serial(finish) + std::to_string(dayIndexOf(off1)) +
                           "\r\n" + std::to_string(dayIndexOf(off2)) + "\r\n";
  EXPECT_EQ(readFile(path.ToStdString()), want);
  wxRemoveFile(path);
}

// ---------------------------------------------------------------------------
// Focus marks that can be seen.

// The colours of the pixels the X server shows in a rectangle of the screen.
// Read by the server's own picture: the toolkit's screen DC gave back a page
// that had been replaced for a while.
std::vector<wxColour> screenPixels(const wxRect& onScreen) {
  harness::flushUi();
  const wxString file = harness::workDir() + "/grab.png";
  const wxString command = wxString::Format(
      "import -window root -crop %dx%d+%d+%d +repage '%s'", onScreen.width,
      onScreen.height, onScreen.x, onScreen.y, file);
  EXPECT_EQ(std::system(command.utf8_str()), 0) << command;
  const wxImage image(file, wxBITMAP_TYPE_PNG);
  std::vector<wxColour> out;
  if (!image.IsOk()) return out;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      out.emplace_back(image.GetRed(x, y), image.GetGreen(x, y),
                       image.GetBlue(x, y));
  return out;
}

int countOf(const std::vector<wxColour>& pixels, const wxColour& colour) {
  int n = 0;
  for (const wxColour& c : pixels) n += c == colour;
  return n;
}

/// The screen's pixels once they have stopped changing: the toolkit eases
/// a button from one colour to the next.
std::vector<wxColour> settledPixels(const wxRect& onScreen) {
  std::vector<wxColour> last = screenPixels(onScreen);
  for (int round = 0; round < 50; ++round) {
    clicks::settle();
    std::vector<wxColour> now = screenPixels(onScreen);
    if (now == last) break;
    last = std::move(now);
  }
  return last;
}

TEST_F(KeyboardTest, TheFocusedButtonTurnsWhiteOnEveryPageAndBackAfter) {
  fillBook();
  fourMonths();
  struct Case {
    int page, id;
    const char* name;
  };
  const Case cases[] = {
      {PAGE_BOOK, ID_PAGE_START, "keys-book-next.png"},
      {PAGE_START, ID_PAGE_FINISH, "keys-start-next.png"},
      {PAGE_FINISH, ID_PAGE_OFF, "keys-finish-next.png"},
      {PAGE_DAYS_OFF, ID_PAGE_PLAN, "keys-off-next.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    goTo(c.page);
    wxWindow* next = button(c.page, c.id);
    const wxColour back = next->GetBackgroundColour();
    ASSERT_NE(back, *wxWHITE);
    const wxRect rect = next->GetScreenRect();
    const int before = countOf(settledPixels(rect), *wxWHITE);
    // Reached by the keys, as the user would.
    for (int i = 0; i < 10 && !focusIn(next); ++i) press(WXK_TAB, wxMOD_SHIFT);
    ASSERT_TRUE(focusIn(next));
    harness::screenshot(next->GetParent(), c.name);
    activate();
    const std::vector<wxColour> focused = settledPixels(rect);
    EXPECT_GT(countOf(focused, *wxWHITE), static_cast<int>(focused.size()) / 3)
        << "white where it was " << back.GetAsString() << ", " << before
        << " white before";
    press(WXK_TAB);
    EXPECT_EQ(next->GetBackgroundColour(), back);
    EXPECT_EQ(countOf(settledPixels(rect), *wxWHITE), before);
  }
}

TEST_F(KeyboardTest, TheFocusedCalendarFramesItsHighlightedDayOnly) {
  fillBook();
  const wxDateTime start = addDays(today(), 20);
  put(ui().pDateStart, start);
  put(ui().pDateFinish, addDays(start, 10));
  struct Case {
    int page;
    DatePanel* panel;
    const char* name;
  };
  const Case cases[] = {
      {PAGE_START, ui().pDateStart, "keys-start-day.png"},
      {PAGE_FINISH, ui().pDateFinish, "keys-finish-day.png"},
      {PAGE_DAYS_OFF, ui().pDateOff[0], "keys-off-day.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    goTo(c.page);
    QRCalendarCtrl* cal = c.panel->GetCalendar();
    ASSERT_TRUE(focusIn(cal));
    press(WXK_RIGHT);
    const int day = dayOfMonth(cal->GetDate());
    harness::screenshot(ui().pNotebook->GetPage(c.page), c.name);
    activate();
    auto frameOf = [cal](int d) {
      const wxRect cell = cal->GetDayRect(d);
      // The cell's top row: white, or black where the frame runs.
      return settledPixels(wxRect(cal->ClientToScreen(cell.GetTopLeft()),
                                  wxSize(cell.width, 1)));
    };
    const std::vector<wxColour> framed = frameOf(day);
    EXPECT_GT(countOf(framed, *wxBLACK), static_cast<int>(framed.size()) / 2)
        << "a black line over the highlighted day's cell";
    EXPECT_LT(countOf(frameOf(day == 1 ? 2 : day - 1), *wxBLACK), 2);
    // Without the keyboard, the highlighted day is like any other.
    press(WXK_TAB);
    EXPECT_LT(countOf(frameOf(day), *wxBLACK), 2);
  }
}

// The frame is the keyboard's: a page arrived at, or a click on a day, shows
// the calendar as a mouse user knows it; the first arrow frames the day.
TEST_F(KeyboardTest, TheFrameAppearsOnlyOnceTheKeysMoveTheHighlight) {
  fillBook();
  const wxDateTime start = addDays(today(), 20);
  put(ui().pDateStart, start);
  put(ui().pDateFinish, addDays(start, 10));
  struct Case {
    int page;
    DatePanel* panel;
  };
  const Case cases[] = {
      {PAGE_START, ui().pDateStart},
      {PAGE_FINISH, ui().pDateFinish},
      {PAGE_DAYS_OFF, ui().pDateOff[0]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    QRCalendarCtrl* cal = c.panel->GetCalendar();
    auto blackOver = [cal](int d) {
      const wxRect cell = cal->GetDayRect(d);
      return countOf(
          settledPixels(wxRect(cal->ClientToScreen(cell.GetTopLeft()),
                               wxSize(cell.width, 1))),
          *wxBLACK);
    };
    const int half = cal->GetDayRect(1).width / 2;
    goTo(PAGE_BOOK);
    goTo(c.page);
    activate();
    ASSERT_TRUE(focusIn(cal));
    EXPECT_LT(blackOver(dayOfMonth(cal->GetDate())), 2) << "on arrival";

    press(WXK_RIGHT);
    EXPECT_GT(blackOver(dayOfMonth(cal->GetDate())), half) << "after a key";

    // A click on the day after the start: the mouse's pick, no frame.
    const wxDateTime clicked = addDays(start, 1);
    cal->SetDate(clicked.GetMonth() == cal->GetDate().GetMonth() ? clicked
                                                                 : start);
    if (clicked.GetMonth() != start.GetMonth()) continue;
    pick(c.panel, clicked);
    clicks::settle();
    activate();
    ASSERT_TRUE(focusIn(cal));
    EXPECT_LT(blackOver(dayOfMonth(cal->GetDate())), 2) << "after a click";
    EXPECT_LT(blackOver(dayOfMonth(clicked)), 2) << "after a click";
    if (c.page == PAGE_DAYS_OFF) {
      // The calendars laid out again: the first back at the start (which
      // the start page's click moved).
      EXPECT_TRUE(same(cal->GetDate(), ui().pDateStart->GetDate()))
          << formatDate(cal->GetDate());
      EXPECT_NE(app().C01_dayOff(clicked), 0);
    }
    press(WXK_LEFT);
    EXPECT_GT(blackOver(dayOfMonth(cal->GetDate())), half) << "keys again";
  }
}

}  // namespace
