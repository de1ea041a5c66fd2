// The five notebook pages and their controls, built once at start-up from the
// tables below. Only the plan page scrolls; everything else sits at fixed
// pixel positions.
#include <wx/button.h>
#include <wx/font.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

#include "C01App.h"
#include "DatePanel.h"
#include "log.h"

namespace {

// Turns constant tables of rows into the notebook's windows. C01_buildPages creates a panel for
// each table, adds it to the notebook and colours it, then PageBuilder makes one control per row
// and makeRoomForDatePanels shifts whatever a date panel overlaps. Controls needed later are
// stored in C01App's pointers, while the windows themselves belong to their parents. The plan page
// has no table and is built by hand at the end. The notebook, the accent colour and the client
// size must be set before the build starts.
enum class Kind { Log, Title, Label, FirstPage, LastPage, Button, Dates };
// Names instead of wxColour values, because Accent can be resolved only through the app object.
// None means the control's colour is not touched.
enum class Colour { None, Red, Blue, White, Black, Accent };

// One row of a page: a trace record (Log, text only) or a control. For the
// page spin controls, min and value are set after creation; for Dates, id is
// the role and the two colours go to the calendar's weekday header.
struct Item {
  Kind kind;
  const char* text;
  // A button carries the id of the page it leads to, the same id as that page's Action menu item.
  // Both spin controls share ID_SPIN, so they are told apart by the app's pointers, not by id.
  int id;
  wxPoint position;
  wxSize size;
  int points;  ///< roman bold font of this size; 0 leaves the default
  Colour back;
  Colour fore;
  // The lower limit only; the upper one is 5000 for both spin controls.
  int min = 0;
  int value = 0;
};

constexpr int kAny = wxID_ANY;

// clang-format off
const Item kBookPage[] = {
  {Kind::Log, "pPanBook a\n", 0, {}, {}, 0, Colour::None, Colour::None},
  {Kind::Title, "", ID_TITLE, {20, 20}, {500, 26}, 14, Colour::White, Colour::Blue},
  {Kind::Label, "Please enter the title of the book.", kAny, {20, 50}, {500, 30}, 14, Colour::None, Colour::None},
  {Kind::Log, "pPanBook d\n", 0, {}, {}, 0, Colour::None, Colour::None},
  {Kind::FirstPage, "", ID_SPIN, {20, 110}, {80, 26}, 14, Colour::White, Colour::Blue, 1, 1},
  {Kind::Label, "Please enter the starting page number.\n\n", kAny, {20, 140}, {500, 30}, 14, Colour::None, Colour::None},
  {Kind::Label, "You might not be starting at page one.  You may have already read some of the book or the book may be a group of stories.", kAny, {20, 180}, {500, 90}, 12, Colour::None, Colour::None},
  {Kind::Log, "pPanBook b\n", 0, {}, {}, 0, Colour::None, Colour::None},
  {Kind::LastPage, "", ID_SPIN, {20, 340}, {80, 26}, 14, Colour::White, Colour::Blue, 2, 2},
  {Kind::Log, "pPanBook c\n", 0, {}, {}, 0, Colour::None, Colour::None},
  {Kind::Label, "Please enter the final page number.", kAny, {20, 370}, {500, 30}, 14, Colour::None, Colour::None},
  {Kind::Button, "Next", ID_PAGE_START, {420, 410}, {70, 26}, 0, Colour::Blue, Colour::White},
};

// Rows become windows in table order, and wx moves the Tab key through siblings in creation order:
// here the calendar, then Back, then Next.
const Item kStartPage[] = {
  {Kind::Dates, "", 1, {150, 120}, {}, 0, Colour::Accent, Colour::Black},
  {Kind::Label, "Please select the day you intend\nto start reading your book.", kAny, {100, 20}, {300, 50}, 16, Colour::Blue, Colour::White},
  {Kind::Button, "Back", ID_PAGE_BOOK, {20, 382}, {70, 26}, 0, Colour::Accent, Colour::Black},
  {Kind::Button, "Next", ID_PAGE_FINISH, {420, 382}, {70, 26}, 0, Colour::Accent, Colour::Black},
};

const Item kFinishPage[] = {
  {Kind::Dates, "", 2, {150, 120}, {}, 0, Colour::Blue, Colour::White},
  {Kind::Label, "Please select the day you intend\nto finish your book.", kAny, {100, 20}, {300, 50}, 16, Colour::Accent, Colour::Black},
  {Kind::Button, "Back", ID_PAGE_START, {20, 382}, {70, 26}, 0, Colour::Blue, Colour::White},
  {Kind::Button, "Next", ID_PAGE_OFF, {420, 382}, {70, 26}, 0, Colour::Blue, Colour::White},
};

// The four Dates rows fill pDateOff in this order: upper left, upper right, lower left, lower
// right. Swapping rows changes which slot a calendar gets.
const Item kDaysOffPage[] = {
  {Kind::Label, "Double click your days off.", kAny, {150, 1}, {300, 26}, 16, Colour::None, Colour::None},
  {Kind::Button, "Back", ID_PAGE_FINISH, {20, 382}, {70, 26}, 0, Colour::Blue, Colour::White},
  {Kind::Button, "Next", ID_PAGE_PLAN, {420, 382}, {70, 26}, 0, Colour::Blue, Colour::White},
  {Kind::Dates, "", 3, {50, 29}, {}, 0, Colour::None, Colour::None},
  {Kind::Dates, "", 3, {300, 29}, {}, 0, Colour::None, Colour::None},
  {Kind::Dates, "", 3, {50, 209}, {}, 0, Colour::None, Colour::None},
  {Kind::Dates, "", 3, {300, 209}, {}, 0, Colour::None, Colour::None},
};
// clang-format on

const char* const kInstructions =
    "Use File | Print or File | Preview to print your plan.\n"
    "Use File | Save or File | Save As to save the plan on your disk.\n"
    "Use File | New to clear all fields and start another book plan.";

const char* const kPlanColumns[] = {"Day", "From\nPage", "To\nPage"};
// One width per entry of kPlanColumns. 300 + 70 + 70 plus the 25 of the row labels is 465, which
// fits the grid's width of 480.
const int kPlanColumnWidths[] = {300, 70, 70};

// The font belongs to wxTheFontList, which hands out the same object for equal requests, so
// callers copy from it and must not delete it.
wxFont* romanFont(int points, wxFontWeight weight = wxFONTWEIGHT_BOLD) {
  return wxTheFontList->FindOrCreateFont(points, wxFONTFAMILY_ROMAN,
                                         wxFONTSTYLE_NORMAL, weight);
}

}  // namespace

namespace {

// Builds the rows of one page's table on page.
class PageBuilder {
 public:
  PageBuilder(C01App& app, wxWindow* page) : mApp(app), pPage(page) {}

  void build(std::span<const Item> items) {
    for (const Item& item : items) add(item);
  }

 private:
  // Gives wxNullColour for None; callers test for None first where the default should stay.
  wxColour colour(Colour which) const {
    switch (which) {
      case Colour::Red:
        return wxColour(255, 0, 0);
      case Colour::Blue:
        return wxColour(0, 0, 255);
      case Colour::White:
        return wxColour(255, 255, 255);
      case Colour::Black:
        return wxColour(0, 0, 0);
      case Colour::Accent:
        return *mApp.pColAccent;
      case Colour::None:
        break;
    }
    return wxNullColour;
  }

  void style(wxWindow* window, const Item& item) const {
    if (item.back != Colour::None)
      window->SetBackgroundColour(colour(item.back));
    if (item.fore != Colour::None)
      window->SetForegroundColour(colour(item.fore));
    if (item.points > 0) {
      window->SetFont(*romanFont(item.points));
      // A label fits itself to a new font; the table's size stands.
      window->SetSize(item.size);
    }
  }

  // Each control is a child of pPage, which destroys it, so the raw pointers kept in mApp own
  // nothing.
  void add(const Item& item) {
    switch (item.kind) {
      case Kind::Log:
        logMessage(kAppTag, "%s", item.text);
        break;
      case Kind::Title:
        mApp.pTextTitle =
            new wxTextCtrl(pPage, item.id, item.text, item.position, item.size,
                           0, wxDefaultValidator, "text");
        style(mApp.pTextTitle, item);
        break;
      case Kind::Label:
        style(new wxStaticText(pPage, item.id, item.text, item.position,
                               item.size, 0, "message"),
              item);
        break;
      case Kind::FirstPage:
      case Kind::LastPage: {
        auto* spin =
            new wxSpinCtrl(pPage, item.id, item.text, item.position, item.size,
                           wxSP_ARROW_KEYS, 0, 100, 0, "wxSpinCtrl");
        // The range is widened before the value is set: a starting value above the constructor's
        // limit of 100 would otherwise be cut to it.
        spin->SetRange(item.min, 5000);
        spin->SetValue(item.value);
        style(spin, item);
        (item.kind == Kind::FirstPage ? mApp.pSpinFirst : mApp.pSpinLast) =
            spin;
        break;
      }
      case Kind::Button:
        style(new wxButton(pPage, item.id, item.text, item.position, item.size,
                           0, wxDefaultValidator, "button"),
              item);
        break;
      case Kind::Dates: {
        auto* panel = new DatePanel(pPage, item.position, item.id);
        // Only the text colour is tested, so a Dates row must give both colours or neither.
        if (item.fore != Colour::None)
          panel->SetHeaderColours(colour(item.fore), colour(item.back));
        panel->SetOwner(&mApp);
        if (item.id == 1) {
          mApp.pDateStart = panel;
        } else if (item.id == 2) {
          mApp.pDateFinish = panel;
        } else {
          // Takes the first empty slot, which relies on the slots being null before the pages are
          // built. A panel that finds no empty slot would still be shown, but the app would have
          // no pointer to it.
          for (DatePanel*& slot : mApp.pDateOff) {
            if (slot) continue;
            slot = panel;
            break;
          }
        }
        break;
      }
    }
  }

  C01App& mApp;
  wxWindow* pPage;
};

}  // namespace

namespace {

// Adds the book page selected, and makes sure the notebook announces it as a
// change of page, as the first selection of any other page would be: the
// arrival is what sets the page's help topic. GTK selects a first page
// without telling anyone.
void addFirstPage(wxNotebook* notebook, wxWindow* page) {
  bool announced = false;
  // Kept in a named variable because Unbind must be given the same functor as Bind. Skip lets the
  // event travel on to the app's own handler.
  auto seen = [&announced](wxBookCtrlEvent& event) {
    announced = true;
    event.Skip();
  };
  notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, seen);
  notebook->AddPage(page, "", true, 0);
  // Must come before any return: the handler refers to the local flag, which is gone once this
  // function ends.
  notebook->Unbind(wxEVT_NOTEBOOK_PAGE_CHANGED, seen);
  if (announced) return;
  // Old selection wxNOT_FOUND, new selection 0: the same pair of events, in the same order, that a
  // real first selection would bring.
  wxBookCtrlEvent changing(wxEVT_NOTEBOOK_PAGE_CHANGING, notebook->GetId(), 0,
                           wxNOT_FOUND);
  changing.SetEventObject(notebook);
  notebook->GetEventHandler()->ProcessEvent(changing);
  if (!changing.IsAllowed()) return;
  wxBookCtrlEvent changed(wxEVT_NOTEBOOK_PAGE_CHANGED, notebook->GetId(), 0,
                          wxNOT_FOUND);
  changed.SetEventObject(notebook);
  notebook->GetEventHandler()->ProcessEvent(changed);
}

}  // namespace

namespace {

// Date panels larger than their places (they grow to show their whole
// calendar) push what lies below them further down, so that no panel covers
// another panel or a button. The pages' order from top to bottom stays.
void makeRoomForDatePanels(wxWindow* page) {
  // A copy, so that sorting leaves the page's own child list, and with it the Tab order, alone.
  std::vector<wxWindow*> children(page->GetChildren().begin(),
                                  page->GetChildren().end());
  std::sort(children.begin(), children.end(), [](wxWindow* a, wxWindow* b) {
    return a->GetPosition().y < b->GetPosition().y;
  });
  for (wxWindow* panel : children) {
    if (!dynamic_cast<DatePanel*>(panel)) continue;
    // Read afresh for each panel, so a panel already pushed down pushes on from its new place.
    const wxRect above = panel->GetRect();
    for (wxWindow* other : children) {
      const wxRect below = other->GetRect();
      // Windows starting level with the panel or above it stay put, so calendars side by side
      // never move each other.
      if (other == panel || below.y <= above.y || !below.Intersects(above))
        continue;
      // GetBottom is the last row inside the panel, so + 1 is the first free one and 10 is the
      // gap. A days-off panel at y 29 and 190 high ends at 218, and the one below it moves from
      // 209 to 229. That one then ends at 418, and the Back button moves from 382 to 429.
      other->Move(below.x, above.GetBottom() + 1 + 10);
    }
  }
}

}  // namespace

void C01App::C01_buildPages() {
  struct PageLayout {
    const char* record;
    // Says which of the app's panel pointers receives the page.
    wxPanel* C01App::*member;
    wxColour back;
    wxColour fore;
    std::span<const Item> items;
  };
  // Built inside the function because the accent colour and wx's stock colours exist only at run
  // time. The order here is the notebook's page order, and must agree with the PAGE_ constants
  // that the page change handlers compare with.
  const PageLayout pages[] = {
      {"pPanBook\n", &C01App::pPanBook, wxColour(255, 0, 0), *wxBLACK,
       kBookPage},
      {"pPanStart\n", &C01App::pPanStart, wxColour(0, 0, 255), *wxWHITE,
       kStartPage},
      {"pPanFinish\n", &C01App::pPanFinish, *pColAccent, *wxWHITE, kFinishPage},
      {"pPanOff\n", &C01App::pPanOff, wxColour(255, 0, 0), *wxBLACK,
       kDaysOffPage},
  };

  for (size_t number = 0; number < std::size(pages); ++number) {
    const PageLayout& layout = pages[number];
    logMessage(kAppTag, "%s", layout.record);
    auto* page = new wxPanel(pNotebook, wxID_ANY, wxPoint(0, 0), mszClient,
                             wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    // Stored before the page is added, because adding the first page runs the app's event handlers
    // at once.
    this->*layout.member = page;
    if (number == 0) {
      addFirstPage(pNotebook, page);
    } else {
      pNotebook->AddPage(page, "", false, static_cast<int>(number));
    }
    // The page's colours come before its controls, since labels with Colour::None take their text
    // colour from the page when they are created.
    page->SetBackgroundColour(layout.back);
    page->SetForegroundColour(layout.fore);
    PageBuilder(*this, page).build(layout.items);
    makeRoomForDatePanels(page);
  }

  logMessage(kAppTag, "pPanPlan\n");
  pPanPlan = new wxScrolledWindow(pNotebook, wxID_ANY, wxDefaultPosition,
                                  wxSize(510, 170), wxVSCROLL, "panel");
  // 20 pixels a step, 90 steps across and 200 down: a scrolled area of 1800 by 4000 pixels.
  pPanPlan->SetScrollbars(20, 20, 90, 200, 0, 0);
  // The table is taller than the page, and scrolling it into view when it
  // takes the focus would push the plan's sentence out of sight.
  pPanPlan->Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& event) {
    // An event that is not skipped goes no further, so the window's own scrolling never sees the
    // grid's focus; other children are still scrolled into view. The grid is looked up when the
    // event arrives, as it does not exist yet here.
    if (event.GetWindow() != pGridPlan) event.Skip();
  });
  pNotebook->AddPage(pPanPlan, "", false, 4);
  pPanPlan->SetBackgroundColour(wxColour(0, 0, 255));
  pPanPlan->SetForegroundColour(wxColour(255, 255, 255));

  pTextPlan = new wxStaticText(pPanPlan, wxID_ANY, "xx", wxPoint(15, 15),
                               wxSize(480, 150), 0, "message");
  pTextPlan->SetFont(*romanFont(13));
  // Set again because the label refits itself to the new font, as in PageBuilder::style. It ends
  // at y 165, 10 pixels above the grid.
  pTextPlan->SetSize(480, 150);

  pGridPlan = new wxGrid(pPanPlan, wxID_ANY, wxPoint(15, 175), wxSize(480, 600),
                         wxWANTS_CHARS, "panel");
  pGridPlan->CreateGrid(10, 3, wxGrid::wxGridSelectCells);
  int horizontal = 0, vertical = 0;
  // Read only to keep the vertical alignment, since the setter takes both.
  pGridPlan->GetRowLabelAlignment(&horizontal, &vertical);
  pGridPlan->SetRowLabelAlignment(wxALIGN_RIGHT, vertical);
  pGridPlan->SetRowLabelSize(25);
  pGridPlan->SetLabelBackgroundColour(wxColour(255, 0, 0));
  // The count of 3 must match CreateGrid and the two column tables.
  for (int column = 0; column < 3; ++column) {
    pGridPlan->SetColSize(column, kPlanColumnWidths[column]);
    pGridPlan->SetColLabelValue(column, kPlanColumns[column]);
  }
  pGridPlan->SetDefaultCellFont(*romanFont(16, wxFONTWEIGHT_NORMAL));

  pTextInstr =
      new wxStaticText(pPanPlan, wxID_ANY, kInstructions, wxPoint(185, 150),
                       wxSize(100, 115), 0, "message");
  pTextInstr->SetFont(*romanFont(12));
  pTextInstr->SetSize(100, 115);
  pTextInstr->SetForegroundColour(wxColour(255, 255, 255));
}
