// Moving between pages: the leaving checks, the arrival actions and the
// finish-before-start check after every arrival.
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <map>
#include <vector>

#include "../calendar/day_clicks.h"
#include "C01App.h"
#include "DatePanel.h"
#include "dates.h"
#include "gui_harness.h"
#include "held_back.h"

namespace {

class NavigationTest : public AppTest {
 protected:
  void setBook(const wxString& title, int first, int last) {
    ui().pTextTitle->SetValue(title);
    harness::typePage(ui().pSpinFirst, first);
    harness::typePage(ui().pSpinLast, last);
  }
  void setDates(const wxDateTime& start, const wxDateTime& finish) {
    harness::putDate(ui().pDateStart, start);
    harness::putDate(ui().pDateFinish, finish);
  }
  int page() { return ui().pNotebook->GetSelection(); }
  // Every message box the log showed, in order.
  std::vector<wxString> boxes() {
    std::vector<wxString> out;
    for (const ShownDialog& d : harness::shown())
      if (d.kind == "log") out.push_back(d.message);
    return out;
  }
  void go(int id) {
    harness::clearShown();
    harness::sendMenu(id);
    harness::flushUi();
  }
};

}  // namespace

TEST_F(NavigationTest, BookPageChecksRunInOrderAndAllReportInOneBox) {
  struct Case {
    const char* title;
    int first, last;
    std::vector<wxString> messages;  // empty: the move goes ahead
  };
  const Case cases[] = {
      {"",
       10,
       5,
       {"Start page 10 is greater than end page 5.",
        "We need a name for the book"}},
      {"Emma",
       1,
       1,
       {"You don't really want to calculate for a one page book."}},
      {"Emma", 1, 2, {}},
      {"Emma", 50, 50, {}},
      {"", 1, 2, {"We need a name for the book"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(
        wxString::Format("%s %d %d", c.title, c.first, c.last).ToStdString());
    ui().pNotebook->ChangeSelection(0);
    // The final-page control stops at 2; force 1 as a plan file can.
    setBook(c.title, c.first, c.last);
    if (c.last == 1) {
      ui().pSpinLast->SetRange(1, 5000);
      harness::typePage(ui().pSpinLast, 1);
    }
    go(ID_PAGE_START);
    if (c.messages.empty()) {
      EXPECT_EQ(page(), 1);
      EXPECT_TRUE(boxes().empty());
    } else {
      EXPECT_EQ(page(), 0);
      wxString joined;
      for (const wxString& m : c.messages)
        joined += (joined.empty() ? "" : "\n") + m;
      ASSERT_EQ(boxes().size(), 1u)
          << "all of one attempt's messages come together";
      EXPECT_EQ(boxes()[0], joined);
      for (const ShownDialog& d : harness::shown()) {
        if (d.kind != "log") continue;
        EXPECT_EQ(d.logLevel, wxLOG_Message);
      }
    }
  }
}

TEST_F(NavigationTest, StartBeforeTodayIsRefusedTodayPasses) {
  setBook("Emma", 1, 100);
  go(ID_PAGE_START);
  ASSERT_EQ(page(), 1);

  setDates(previous(today()), today());
  go(ID_PAGE_FINISH);
  EXPECT_EQ(page(), 1);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(
      boxes()[0],
      "You can not start reading before today.\n\nIf you have already read "
      "some of the book, change your start page on the book tab.");
  EXPECT_EQ(ui().mstrHelpTopic, "QRNSStar.htm")
      << "a refused move keeps the topic";

  setDates(today(), today());
  go(ID_PAGE_FINISH);
  EXPECT_EQ(page(), 2);
  EXPECT_TRUE(boxes().empty());
}

// A plan under way: the start page's message sends the reader to the book
// tab, and every way there goes; every other way off the page is refused.
TEST_F(NavigationTest, APlanUnderWayLeavesTheStartPageForTheBookPageOnly) {
  setBook("Emma", 1, 100);
  go(ID_PAGE_START);
  ASSERT_EQ(page(), PAGE_START);
  setDates(addDays(today(), -5), addDays(today(), 20));
  wxNotebook* tabs = ui().pNotebook;
  // A real click on a tab: the point of the notebook that shows it.
  auto clickTab = [tabs](int number) {
    const wxSize size = tabs->GetClientSize();
    for (int x = size.x - 5; x > size.x / 2; x -= 5) {
      for (int y = 5; y < size.y; y += 5) {
        if (tabs->HitTest(wxPoint(x, y)) != number) continue;
        wxUIActionSimulator sim;
        sim.MouseMove(tabs->ClientToScreen(wxPoint(x, y)));
        sim.MouseClick();
        clicks::settle();
        return;
      }
    }
    FAIL() << "no tab " << number;
  };
  struct Route {
    const char* name;
    int to;
    std::function<void()> move;
  };
  const Route routes[] = {
      {"Back button", PAGE_BOOK,
       [tabs] {
         harness::clickButton(
             tabs->GetPage(PAGE_START)->FindWindow(ID_PAGE_BOOK));
       }},
      {"Action menu", PAGE_BOOK, [] { harness::sendMenu(ID_PAGE_BOOK); }},
      {"tab", PAGE_BOOK, [&clickTab] { clickTab(PAGE_BOOK); }},
      {"Next button", PAGE_FINISH,
       [tabs] {
         harness::clickButton(
             tabs->GetPage(PAGE_START)->FindWindow(ID_PAGE_FINISH));
       }},
      {"days-off tab", PAGE_DAYS_OFF, [&clickTab] { clickTab(PAGE_DAYS_OFF); }},
      {"plan from the menu", PAGE_PLAN,
       [] { harness::sendMenu(ID_PAGE_PLAN); }},
  };
  const wxString refusal =
      "You can not start reading before today.\n\nIf you have already read "
      "some of the book, change your start page on the book tab.";
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    if (page() != PAGE_START) go(ID_PAGE_START);
    ASSERT_EQ(page(), PAGE_START);
    harness::clearShown();
    route.move();
    harness::flushUi();
    if (route.to == PAGE_BOOK) {
      EXPECT_EQ(page(), PAGE_BOOK);
      EXPECT_TRUE(boxes().empty());
      EXPECT_EQ(ui().mstrHelpTopic, "QRNSBook.htm");
    } else {
      EXPECT_EQ(page(), PAGE_START);
      ASSERT_EQ(boxes().size(), 1u);
      EXPECT_EQ(boxes()[0], refusal);
    }
  }
  // The advice followed: a later start page on the book tab, the plan
  // started again from today.
  ASSERT_EQ(page(), PAGE_START);
  go(ID_PAGE_BOOK);
  harness::typePage(ui().pSpinFirst, 40);
  go(ID_PAGE_START);
  setDates(today(), addDays(today(), 20));
  go(ID_PAGE_PLAN);
  EXPECT_EQ(page(), PAGE_PLAN);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(NavigationTest, FinishBeforeStartIsRefusedOnLeavingTheFinishPage) {
  setBook("Emma", 1, 100);
  const wxDateTime start = addDays(today(), 10);
  setDates(start, start);
  ui().pNotebook->ChangeSelection(2);
  go(ID_PAGE_OFF);
  EXPECT_EQ(page(), 3) << "equal dates pass";

  ui().pNotebook->ChangeSelection(2);
  harness::putDate(ui().pDateFinish, previous(start));
  go(ID_PAGE_OFF);
  // Refused on leaving, and the arrival check... does not run: no arrival.
  EXPECT_EQ(page(), 2);
  ASSERT_FALSE(boxes().empty());
  EXPECT_EQ(boxes()[0], "Finish Date " + formatDate(previous(start)) +
                            " is before start date " + formatDate(start) + ".");
}

TEST_F(NavigationTest,
       PlanFromTheBookPageRunsOnlyTheBookChecksAndComputesThePlan) {
  setBook("Emma", 1, 100);
  // A start date in the past would be refused by the start page's check;
  // from the book page that check does not run.
  setDates(previous(today()), addDays(today(), 8));
  go(ID_PAGE_PLAN);
  EXPECT_EQ(page(), 4);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(ui().mstrHelpTopic, "QRNSPlan.htm");
  EXPECT_TRUE(ui().pTextPlan->GetLabelText().StartsWith(
      "I plan to start reading Emma on "));
  EXPECT_EQ(ui().pGridPlan->GetCellValue(0, 1), "1");
  EXPECT_EQ(ui().pGridPlan->GetCellValue(9, 2), "100");
  EXPECT_TRUE(ui().pMenuFile->IsEnabled(ID_PRINT));
  EXPECT_TRUE(ui().pMenuPrint->IsEnabled(ID_PREVIEW));
}

TEST_F(NavigationTest, ArrivalsSetTheHelpTopicAndMarkThePage) {
  setBook("Emma", 1, 100);
  setDates(today(), addDays(today(), 3));
  struct Step {
    int id;
    const char* topic;
    const char* record;  // the arrival action's trace record
  };
  const Step steps[] = {
      {ID_PAGE_START, "QRNSStar.htm", "C01_setStartPanel\n"},
      {ID_PAGE_FINISH, "QRNSStop.htm", "C01_setFinishPanel\n"},
      {ID_PAGE_OFF, "QRNSOff.htm", "C01_setDaysOffPanel\n"},
      {ID_PAGE_PLAN, "QRNSPlan.htm", "C01_setPlan\n"},
      {ID_PAGE_BOOK, "QRNSBook.htm", nullptr},
  };
  for (const Step& step : steps) {
    harness::resetDebugLog();
    go(step.id);
    EXPECT_EQ(page(), step.id - ID_PAGE_BOOK);
    EXPECT_EQ(ui().mstrHelpTopic, step.topic);
    if (step.record) {
      EXPECT_NE(harness::debugLog().find(step.record), std::string::npos)
          << step.record;
    }
  }
}

TEST_F(NavigationTest,
       FinishBeforeStartAfterAnyArrivalSendsTheUserToTheFinishPage) {
  // As after opening such a plan: nothing checked it yet.
  setBook("Emma", 1, 100);
  const wxDateTime start = addDays(today(), 5);
  setDates(start, addDays(today(), 2));
  go(ID_PAGE_PLAN);
  EXPECT_EQ(page(), 2);
  const wxString message = "Finish Date " + formatDate(addDays(today(), 2)) +
                           " is before start date " + formatDate(start) + ".";
  // Once on arriving at the plan page, once more on arriving at the finish
  // page.
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0], message + "\n" + message);
}

TEST_F(NavigationTest,
       ThePlanPageKeepsItsSentenceInViewWhenTheTableTakesTheFocus) {
  ui().pFrame->Maximize(false);
  ui().pFrame->SetSize(1000, 720);
  setBook("Emma", 1, 250);
  setDates(today(), addDays(today(), 40));
  go(ID_PAGE_OFF);
  harness::clickButton(ui().pPanOff->FindWindow(ID_PAGE_PLAN));
  ASSERT_EQ(page(), 4);
  // The window comes back to the front and hands its focus on.
  ui().pFrame->Raise();
  harness::syncWithX();
  int x = -1, y = -1;
  ui().pPanPlan->GetViewStart(&x, &y);
  EXPECT_EQ(y, 0) << "the sentence is shown";
}

// The date panels and the table of the pages behind the front one wait,
// hidden, until their page comes to the front; whichever way it comes, they
// are there by the time the page can be seen, and the calendars a panel
// hides itself stay hidden.
TEST_F(NavigationTest, HeldBackControlsShowWhicheverWayTheirPageComesForward) {
  setBook("Emma", 1, 100);
  setDates(today(), addDays(today(), 3));
  // The held-back windows and what each date panel's calendar showed.
  auto heavy = [](wxWindow* page) {
    std::vector<wxWindow*> found;
    for (wxWindow* child : page->GetChildren())
      if (dynamic_cast<DatePanel*>(child) || dynamic_cast<wxGrid*>(child))
        found.push_back(child);
    return found;
  };
  struct Route {
    const char* name;
    std::function<void(int)> bring;
  };
  const Route routes[] = {
      {"menu", [this](int number) { go(ID_PAGE_BOOK + number); }},
      {"SetSelection",
       [this](int number) {
         ui().pNotebook->SetSelection(number);
         harness::flushUi();
       }},
      {"ChangeSelection, drawn",
       [this, &heavy](int number) {
         ui().pNotebook->ChangeSelection(number);
         // Drawn at the toolkit's pace: waits for what the drawing shows.
         wxWindow* page = ui().pNotebook->GetPage(number);
         harness::waitFor([&] {
           for (wxWindow* w : heavy(page))
             if (!w->IsShown()) return false;
           return true;
         });
       }},
      {"ChangeSelection, refreshed",
       [this](int number) {
         ui().pNotebook->ChangeSelection(number);
         app().C01_refreshPage();
       }},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    ui().pNotebook->ChangeSelection(PAGE_BOOK);
    harness::flushUi();
    auto calendars = [this, &heavy] {
      std::map<wxWindow*, bool> shown;
      for (int number = PAGE_START; number <= PAGE_PLAN; ++number) {
        for (wxWindow* w : heavy(ui().pNotebook->GetPage(number))) {
          if (auto* panel = dynamic_cast<DatePanel*>(w))
            shown[w] = panel->GetCalendar()->IsShown();
        }
      }
      return shown;
    };
    const std::map<wxWindow*, bool> before = calendars();
    holdBackHiddenPages(ui().pNotebook);
    // What a panel shows of itself is its own.
    EXPECT_EQ(calendars(), before);
    for (int number = PAGE_START; number <= PAGE_PLAN; ++number) {
      SCOPED_TRACE(number);
      wxWindow* page = ui().pNotebook->GetPage(number);
      ASSERT_FALSE(heavy(page).empty());
      for (wxWindow* w : heavy(page)) EXPECT_FALSE(w->IsShown());
      route.bring(number);
      ASSERT_EQ(ui().pNotebook->GetSelection(), number);
      for (wxWindow* w : heavy(page)) EXPECT_TRUE(w->IsShown()) << w->GetName();
    }
  }
}

// The plan page opens at its top by every route: the sentence, the line on
// where the reader stands and the table's headings are in view, and a table
// that takes the keyboard does not pull the page down to show itself. Today's
// row is highlighted where it is; when the first screen does not show it, a
// line under the sentence says today's pages.
TEST_F(NavigationTest, ThePlanPageOpensAtItsSentenceByEveryRoute) {
  struct Plan {
    const char* what;
    int startIn, dates;  // start from today, dates in the span
    wxSize frame;
  };
  const Plan plans[] = {
      {"11 dates, from tomorrow", 1, 11, wxSize(800, 600)},
      {"11 dates, from today", 0, 11, wxSize(800, 600)},
      {"40 dates, today the 14th", -13, 40, wxSize(800, 600)},
      {"23 dates, a whole screen", 1, 23, wxSize(1280, 1024)},
      {"23 dates, today the 14th, a whole screen", -13, 23, wxSize(1280, 1024)},
  };
  // Each route starts from the page it names.
  struct Route {
    const char* name;
    int from;
    std::function<void()> arrive;
  };
  wxScrolledWindow* planPage = ui().pPanPlan;
  const Route routes[] = {
      {"the Action menu", PAGE_BOOK, [this] { go(ID_PAGE_PLAN); }},
      {"the tab", PAGE_BOOK,
       [this] {
         ui().pNotebook->SetSelection(PAGE_PLAN);
         harness::flushUi();
       }},
      {"Next", PAGE_DAYS_OFF,
       [this] {
         harness::clickButton(ui().pPanOff->FindWindow(ID_PAGE_PLAN));
         harness::flushUi();
       }},
      {"Ctrl+Page Down", PAGE_DAYS_OFF,
       [this] {
         // As the notebook's key hook gets it, whichever control has the
         // keyboard.
         wxKeyEvent key(wxEVT_CHAR_HOOK);
         key.m_keyCode = WXK_PAGEDOWN;
         key.m_controlDown = true;
         key.SetEventObject(ui().pNotebook);
         ui().pNotebook->GetEventHandler()->ProcessEvent(key);
         harness::flushUi();
       }},
      {"a refresh, scrolled down", PAGE_PLAN,
       [this, planPage] {
         planPage->Scroll(0, 20);
         harness::flushUi();
         app().C01_refreshPage();
         harness::flushUi();
       }},
  };
  ui().pFrame->Maximize(false);
  for (const Plan& plan : plans) {
    SCOPED_TRACE(plan.what);
    ui().pFrame->SetSize(plan.frame);
    const wxDateTime start = addDays(today(), plan.startIn);
    setBook("Emma", 1, 400);
    setDates(start, addDays(start, plan.dates - 1));
    const int todayRow = -plan.startIn;
    for (const Route& route : routes) {
      SCOPED_TRACE(route.name);
      ui().pNotebook->ChangeSelection(route.from);
      app().C01_refreshPage();
      harness::flushUi();
      route.arrive();
      ASSERT_EQ(page(), PAGE_PLAN);
      // The window comes back to the front and hands its focus on.
      ui().pFrame->Raise();
      harness::syncWithX();
      EXPECT_EQ(planPage->GetViewStart(), wxPoint(0, 0));
      const int visible = planPage->GetClientSize().y;
      // Children of the page are placed in view coordinates.
      auto inView = [visible](wxWindow* w) {
        return w->GetPosition().y >= 0 && w->GetRect().GetBottom() < visible;
      };
      EXPECT_TRUE(inView(ui().pTextPlan)) << "the sentence";
      if (ui().pTextStanding && ui().pTextStanding->IsShown()) {
        EXPECT_TRUE(inView(ui().pTextStanding)) << "the standing";
      }
      wxGrid* grid = ui().pGridPlan;
      EXPECT_GE(grid->GetPosition().y, 0);
      EXPECT_LT(grid->GetPosition().y + grid->GetColLabelSize(), visible)
          << "the headings";

      const bool holdsToday = todayRow >= 0 && todayRow < plan.dates;
      wxStaticText* line = ui().pTextToday;
      if (!holdsToday) {
        EXPECT_TRUE(line == nullptr || !line->IsShown());
        continue;
      }
      ASSERT_EQ(grid->GetCellValue(todayRow, 0), formatDate(today()));
      EXPECT_EQ(grid->GetCellFont(todayRow, 1).GetWeight(), wxFONTWEIGHT_BOLD);
      const int rowBottom = grid->GetPosition().y + grid->GetColLabelSize() +
                            grid->CellToRect(todayRow, 0).GetBottom();
      if (rowBottom < visible) {
        EXPECT_TRUE(line == nullptr || !line->IsShown()) << "row in view";
      } else {
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->IsShown());
        EXPECT_TRUE(inView(line)) << "today's line";
        EXPECT_GT(line->GetPosition().y, ui().pTextPlan->GetRect().GetBottom())
            << "under the sentence";
        EXPECT_EQ(line->GetLabelText(),
                  "Today, " + formatDate(today(), "%A %B %d") + ": pages " +
                      grid->GetCellValue(todayRow, 1) + " to " +
                      grid->GetCellValue(todayRow, 2) + ".");
      }
      if (route.from == PAGE_BOOK && plan.dates == 40)
        harness::screenshot(ui().pFrame, "plan-arrival-40-today.png");
      if (route.from == PAGE_BOOK && plan.startIn == 1 && plan.dates == 11)
        harness::screenshot(ui().pFrame, "plan-arrival-11.png");
    }
  }
  ui().pFrame->SetSize(800, 600);
  ui().pNotebook->ChangeSelection(PAGE_BOOK);
}
