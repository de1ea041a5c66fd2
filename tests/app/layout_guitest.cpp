// Every text in the window shows whole: labels, headings, the plan sentence,
// the day table's cells, buttons and spin controls, at the start size, with a
// long title and a year-long plan.
#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "C01App.h"
#include "DatePanel.h"
#include "QRCalendarCtrl.h"
#include "dates.h"
#include "gui_harness.h"
#include "text_fit.h"

namespace {

class Layout : public AppTest {
 protected:
  // A title of 200 characters and a plan of 366 days with days off.
  void enterLongPlan() {
    wxString title;
    while (title.length() < 200) title += "The Brothers Karamazov ";
    title.Truncate(200);
    ui().pTextTitle->SetValue(title);
    harness::typePage(ui().pSpinFirst, 1);
    harness::typePage(ui().pSpinLast, 4999);
    const wxDateTime start = next(today());
    harness::putDate(ui().pDateStart, start);
    harness::putDate(ui().pDateFinish, addDays(start, 365));
    ui().mvecDaysOff = {0, 0};
    for (int d : {2, 9, 30, 100, 200, 364})
      ui().mvecDaysOff.push_back(dayIndexOf(addDays(start, d)));
  }

  void showPage(int number) {
    ui().pNotebook->SetSelection(number);
    harness::flushUi();
  }
};

// The width a text of several lines needs wrapped at word breaks within
// width, in w's font: lines times the line height.
int wrappedHeight(wxWindow* w, const wxString& text, int width) {
  const int lineHeight = w->GetTextExtent("Ag").y;
  int lines = 0;
  for (const wxString& paragraph : wxSplit(text, '\n', '\0')) {
    ++lines;
    wxString line;
    for (const wxString& word : wxSplit(paragraph, ' ', '\0')) {
      const wxString longer = line.empty() ? word : line + " " + word;
      if (!line.empty() && w->GetTextExtent(longer).x > width) {
        ++lines;
        line = word;
      } else {
        line = longer;
      }
    }
  }
  return lines * lineHeight;
}

// Why w's text (and buttons) would not all show in w's shown size; empty
// when they do.
std::string cutOff(wxWindow* w) {
  const wxSize shown = w->GetSize();
  wxSize need;
  if (auto* label = dynamic_cast<wxStaticText*>(w)) {
    const wxString text = label->GetLabelText();
    const wxSize natural = label->GetTextExtent(text);
    need = text.Contains("\n") || natural.x > shown.x
               ? wxSize(0, wrappedHeight(label, text, shown.x))
               : label->GetBestSize();
  } else {
    w->InvalidateBestSize();
    need = text_fit::controlSize(w);
  }
  if (shown.x >= need.x && shown.y >= need.y) return "";
  return wxString::Format("%s \"%s\" shown %dx%d needs %dx%d",
                          w->GetClassInfo()->GetClassName(),
                          w->GetLabel().Left(30), shown.x, shown.y, need.x,
                          need.y)
      .utf8_string();
}

// The text-bearing controls of a page, date panels' text lines and calendar
// month lists and year boxes among them.
std::vector<wxWindow*> texts(wxWindow* page) {
  std::vector<wxWindow*> found;
  for (wxWindow* w : page->GetChildren()) {
    if (auto* panel = dynamic_cast<DatePanel*>(w)) {
      if (!panel->GetCalendar()->IsShown()) continue;
      found.push_back(panel->GetTextLine());
      found.push_back(panel->GetCalendar()->GetMonthControl());
      found.push_back(panel->GetCalendar()->GetYearControl());
    } else if (!dynamic_cast<wxGrid*>(w)) {
      found.push_back(w);
    }
  }
  return found;
}

}  // namespace

TEST_F(Layout, EveryTextShowsWholeOnEveryPage) {
  enterLongPlan();
  const struct {
    const char* name;
    int number;
  } pages[] = {{"book", 0},     {"start", 1}, {"finish", 2},
               {"days off", 3}, {"plan", 4},  {"book again", 0}};
  for (const auto& page : pages) {
    SCOPED_TRACE(page.name);
    showPage(page.number);
    ASSERT_EQ(ui().pNotebook->GetSelection(), page.number);
    wxWindow* window = ui().pNotebook->GetPage(page.number);
    const bool scrolls = page.number == 4;
    const wxRect area(window->GetClientSize());
    for (wxWindow* w : texts(window)) {
      EXPECT_EQ(cutOff(w), "");
      if (!scrolls && !dynamic_cast<DatePanel*>(w->GetParent())) {
        EXPECT_TRUE(area.Contains(w->GetRect()))
            << w->GetLabel() << " lies outside the page at the start size";
      }
    }
    // Nothing on a page covers anything else.
    for (wxWindow* a : window->GetChildren()) {
      for (wxWindow* b : window->GetChildren()) {
        if (a != b && a->IsShown() && b->IsShown()) {
          EXPECT_FALSE(a->GetRect().Intersects(b->GetRect()))
              << a->GetLabel() << " covers " << b->GetLabel();
        }
      }
    }
  }
  // The sentence ends with its key figure, above the table.
  EXPECT_TRUE(ui().pTextPlan->GetLabelText().EndsWith(" pages per day."));
  EXPECT_GT(ui().pGridPlan->GetPosition().y,
            ui().pTextPlan->GetRect().GetBottom());
  EXPECT_EQ(ui().pTextInstr->GetPosition().x, 20);
}

TEST_F(Layout, EveryCellOfAYearLongTableFitsItsColumn) {
  enterLongPlan();
  showPage(4);
  ASSERT_EQ(ui().pNotebook->GetSelection(), 4);
  wxGrid* grid = ui().pGridPlan;
  ASSERT_GE(grid->GetNumberRows(), 366);
  // A margin on each side of the text, as the cells are drawn.
  constexpr int kMargin = 2;
  int longest[3] = {};
  for (int row = 0; row < grid->GetNumberRows(); ++row) {
    for (int column = 0; column < 3; ++column) {
      const wxFont font = grid->GetCellFont(row, column);
      int width = 0, height = 0;
      grid->GetTextExtent(grid->GetCellValue(row, column), &width, &height,
                          nullptr, nullptr, &font);
      longest[column] = std::max(longest[column], width);
      EXPECT_LE(height, grid->GetRowSize(row)) << "row " << row;
    }
    const wxFont font = grid->GetLabelFont();
    int width = 0, height = 0;
    grid->GetTextExtent(grid->GetRowLabelValue(row), &width, &height, nullptr,
                        nullptr, &font);
    ASSERT_LE(width + 2 * kMargin, grid->GetRowLabelSize()) << "row " << row;
  }
  const int least[] = {300, 70, 70};
  for (int column = 0; column < 3; ++column) {
    SCOPED_TRACE(column);
    EXPECT_LE(longest[column] + 2 * kMargin, grid->GetColSize(column));
    EXPECT_GE(grid->GetColSize(column), least[column]);
    wxClientDC dc(grid);
    dc.SetFont(grid->GetLabelFont());
    wxCoord width = 0, height = 0;
    dc.GetMultiLineTextExtent(grid->GetColLabelValue(column), &width, &height);
    EXPECT_LE(width + 2 * kMargin, grid->GetColSize(column));
    EXPECT_LE(height + 2 * kMargin, grid->GetColLabelSize());
  }
  // The whole table shows without a scroll bar of its own.
  int total = grid->GetRowLabelSize();
  for (int column = 0; column < 3; ++column) total += grid->GetColSize(column);
  EXPECT_LE(total, grid->GetClientSize().x);
  EXPECT_FALSE(grid->IsEditable());
}

TEST_F(Layout, TheWheelOverTheTableScrollsThePage) {
  enterLongPlan();
  showPage(4);
  wxScrolledWindow* page = ui().pPanPlan;
  page->Scroll(0, 0);
  wxGrid* grid = ui().pGridPlan;
  auto turn = [](wxWindow* w, int rotation) {
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(w);
    wheel.SetPosition(wxPoint(40, 40));
    wheel.m_wheelRotation = rotation;
    wheel.m_wheelDelta = 120;
    wheel.m_linesPerAction = 3;
    w->GetEventHandler()->ProcessEvent(wheel);
  };
  for (wxWindow* part :
       {grid->GetGridWindow(), grid->GetGridRowLabelWindow()}) {
    page->Scroll(0, 0);
    turn(part, -120);  // towards the user: down the page
    EXPECT_EQ(page->GetViewStart().y, 3);
    turn(part, -240);
    EXPECT_EQ(page->GetViewStart().y, 9);
    turn(part, 120);
    EXPECT_EQ(page->GetViewStart().y, 6);
  }
  page->Scroll(0, 0);
}

TEST_F(Layout, InstructionsStayInPlaceOnAScrolledPage) {
  enterLongPlan();
  showPage(4);
  wxScrolledWindow* page = ui().pPanPlan;
  const wxPoint first =
      page->CalcUnscrolledPosition(ui().pTextInstr->GetPosition());
  const int drop = ui().pTextPlan->GetSize().y - 150;
  const int rows = ui().pGridPlan->GetNumberRows();
  EXPECT_EQ(first, wxPoint(20, rows * 30 + 281 + drop));

  // Scrolled down, away to another page and back: the plan is laid out
  // again, and the page opens at its sentence.
  page->Scroll(0, 25);
  harness::flushUi();
  showPage(0);
  showPage(4);
  ASSERT_EQ(ui().pNotebook->GetSelection(), 4);
  int x = 0, y = 0;
  page->GetViewStart(&x, &y);
  EXPECT_EQ(y, 0) << "back at the sentence";
  // Scrolled, the page's controls sit where they did, in page coordinates.
  page->Scroll(0, 25);
  harness::flushUi();
  for (wxWindow* w : {(wxWindow*)ui().pTextPlan, (wxWindow*)ui().pGridPlan,
                      (wxWindow*)ui().pTextInstr}) {
    SCOPED_TRACE(w->GetName());
    EXPECT_NE(w->GetPosition(), page->CalcUnscrolledPosition(w->GetPosition()));
  }
  EXPECT_EQ(page->CalcUnscrolledPosition(ui().pTextInstr->GetPosition()),
            first);
  EXPECT_EQ(page->CalcUnscrolledPosition(ui().pTextPlan->GetPosition()),
            wxPoint(15, 15));
  EXPECT_EQ(page->CalcUnscrolledPosition(ui().pGridPlan->GetPosition()),
            wxPoint(15, 175 + drop));
  page->Scroll(0, 0);
}

// Not a check: pictures of every page at the start size, to look at.
TEST_F(Layout, DISABLED_PagesAtTheStartSize) {
  enterLongPlan();
  const char* names[] = {"book", "start", "finish", "off", "plan"};
  for (int page = 0; page < 5; ++page) {
    if (page == 4) app().C01_setPlan();
    if (page == 3) app().C01_setDaysOffPanel();
    showPage(page);
    harness::screenshot(
        ui().pFrame, wxString::Format("layout-%d-%s.png", page, names[page]));
  }
  ui().pPanPlan->Scroll(0, 20);
  harness::flushUi();
  harness::screenshot(ui().pFrame, "layout-5-plan-scrolled.png");
}

// A window manager's title bar and borders leave the 800 x 600 window 798 x
// 575 of its own (openbox), less than the pages were drawn for: every
// control of every page is still whole on arrival. A page that cannot fit
// (the days-off page with four calendars, a small screen) scrolls, and each
// control is whole once scrolled to.
TEST_F(Layout, EveryControlIsWholeInAWindowWithDecorations) {
  ui().pFrame->Maximize(false);
  struct Case {
    wxSize frame;   // without a window manager the frame is all window
    bool longPlan;  // four calendars of days off
    bool wholeOnArrival;
  };
  const Case cases[] = {{{798, 575}, false, true},
                        {{798, 575}, true, false},
                        {{798, 430}, true, false}};
  const char* names[] = {"book", "start", "finish", "off"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame.y);
    SCOPED_TRACE(c.longPlan ? "long plan" : "new plan");
    if (c.longPlan) enterLongPlan();
    ui().pFrame->SetSize(c.frame);
    harness::flushUi();
    for (int number = PAGE_BOOK; number <= PAGE_DAYS_OFF; ++number) {
      SCOPED_TRACE(names[number]);
      if (number == PAGE_DAYS_OFF) app().C01_setDaysOffPanel();
      showPage(number);
      wxWindow* page = ui().pNotebook->GetPage(number);
      auto* scrolled = dynamic_cast<wxScrolledWindow*>(page);
      const wxRect client(page->GetClientSize());
      // Arriving shows the page from its top, where its heading is.
      if (scrolled) {
        EXPECT_EQ(scrolled->GetViewStart(), wxPoint(0, 0));
      }
      harness::screenshot(
          ui().pFrame, wxString::Format("decorated-%d-%d-%d-%s.png", c.frame.y,
                                        c.longPlan, number, names[number]));
      std::vector<wxWindow*> cut;
      for (wxWindow* child : page->GetChildren())
        if (child->IsShown() && !client.Contains(child->GetRect()))
          cut.push_back(child);
      if (c.wholeOnArrival) {
        for (wxWindow* child : cut) {
          ADD_FAILURE() << child->GetClassInfo()->GetClassName() << " "
                        << child->GetLabel() << " at " << child->GetRect().y
                        << "+" << child->GetRect().height << " in "
                        << client.height;
        }
      }
      if (cut.empty()) continue;
      ASSERT_NE(scrolled, nullptr)
          << cut.size() << " controls cut, no scrolling";
      int unitX = 0, unitY = 0;
      scrolled->GetScrollPixelsPerUnit(&unitX, &unitY);
      ASSERT_GT(unitY, 0) << "the page does not scroll";
      for (wxWindow* child : cut) {
        const wxRect rect(
            scrolled->CalcUnscrolledPosition(child->GetPosition()),
            child->GetSize());
        scrolled->Scroll(
            0, std::max(0, (rect.GetBottom() + 1 - client.height + unitY - 1) /
                               unitY));
        harness::flushUi();
        EXPECT_TRUE(client.Contains(child->GetRect()))
            << child->GetClassInfo()->GetClassName() << " " << child->GetLabel()
            << " at " << child->GetRect().y << "+" << child->GetRect().height
            << " in " << client.height;
      }
      harness::screenshot(
          ui().pFrame,
          wxString::Format("decorated-%d-%d-%d-%s-scrolled.png", c.frame.y,
                           c.longPlan, number, names[number]));
      scrolled->Scroll(0, 0);
    }
  }
  ui().pFrame->SetSize(800, 600);
  harness::flushUi();
}
