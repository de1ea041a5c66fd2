// The five notebook pages and their controls, built once at start-up from the
// tables below. Only the plan page scrolls; everything else sits at fixed
// pixel positions.
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "C01App.h"
#include "DatePanel.h"
#include "QRCalendarCtrl.h"
#include "accessibility.h"
#include "dates.h"
#include "held_back.h"
#include "keyboard_navigation.h"
#include "log.h"
#include "plan_file.h"
#include "text_fit.h"

namespace {

// Called by GTK before text goes into a field: a text past the room left, in
// bytes of UTF-8, is cut to the room at a character boundary (wxGTK's own
// limit counts letters and drops a long paste whole).
void keepToRoom(GtkEditable* editable, const gchar* text, gint bytes,
                gint* position, gpointer most) {
  const size_t length =
      bytes < 0 ? std::strlen(text) : static_cast<size_t>(bytes);
  const size_t held = std::strlen(gtk_entry_get_text(GTK_ENTRY(editable)));
  const size_t limit = static_cast<size_t>(GPOINTER_TO_INT(most));
  if (held + length <= limit) return;
  size_t keep = held < limit ? limit - held : 0;
  while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
    --keep;
  if (keep > 0) {
    g_signal_handlers_block_by_func(editable, gpointer(keepToRoom), most);
    gtk_editable_insert_text(editable, text, static_cast<gint>(keep), position);
    g_signal_handlers_unblock_by_func(editable, gpointer(keepToRoom), most);
  } else {
    gtk_widget_error_bell(GTK_WIDGET(editable));
  }
  g_signal_stop_emission_by_name(editable, "insert-text");
}

/// A one-line field takes at most `most` bytes of UTF-8, typed or pasted.
void limitBytes(wxTextCtrl* field, size_t most) {
  g_signal_connect(field->GetHandle(), "insert-text", G_CALLBACK(keepToRoom),
                   GINT_TO_POINTER(static_cast<int>(most)));
}

enum class Kind { Log, Title, Label, FirstPage, LastPage, Button, Dates, Link };
enum class Colour { None, Red, Blue, White, Black, Accent };

// One row of a page: a trace record (Log, text only) or a control. For the
// page spin controls, min and value are set after creation; for Dates, id is
// the role and the two colours go to the calendar's weekday header.
struct Item {
  Kind kind;
  const char* text;
  int id;
  wxPoint position;
  wxSize size;
  int points;  ///< roman bold font of this size; 0 leaves the default
  Colour back;
  Colour fore;
  int min = 0;
  int value = 0;
};

constexpr int kAny = wxID_ANY;

// Where a control was put, and the size it grew to so that its whole text
// (or a date panel's whole calendar) shows.
struct Placed {
  wxWindow* window;
  wxRect place;
  wxSize size;
};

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
  {Kind::Link, "Today's reading", ID_TODAYS_READING, {20, 410}, {220, 26}, 0, Colour::Blue, Colour::White},
};

const Item kStartPage[] = {
  {Kind::Dates, "", ROLE_START, {150, 120}, {}, 0, Colour::Accent, Colour::Black},
  {Kind::Label, "Please select the day you intend\nto start reading your book.", kAny, {100, 20}, {300, 50}, 16, Colour::Blue, Colour::White},
  {Kind::Button, "Back", ID_PAGE_BOOK, {20, 382}, {70, 26}, 0, Colour::Accent, Colour::Black},
  {Kind::Button, "Next", ID_PAGE_FINISH, {420, 382}, {70, 26}, 0, Colour::Accent, Colour::Black},
};

const Item kFinishPage[] = {
  {Kind::Dates, "", ROLE_FINISH, {150, 120}, {}, 0, Colour::Blue, Colour::White},
  {Kind::Label, "Please select the day you intend\nto finish your book.", kAny, {100, 20}, {300, 50}, 16, Colour::Accent, Colour::Black},
  {Kind::Button, "Back", ID_PAGE_START, {20, 382}, {70, 26}, 0, Colour::Blue, Colour::White},
  {Kind::Button, "Next", ID_PAGE_OFF, {420, 382}, {70, 26}, 0, Colour::Blue, Colour::White},
};

const Item kDaysOffPage[] = {
  {Kind::Label, "Double click your days off.", kAny, {150, 1}, {300, 26}, 16, Colour::None, Colour::None},
  {Kind::Button, "Back", ID_PAGE_FINISH, {20, 382}, {70, 26}, 0, Colour::Blue, Colour::White},
  {Kind::Button, "Next", ID_PAGE_PLAN, {420, 382}, {70, 26}, 0, Colour::Blue, Colour::White},
  {Kind::Dates, "", ROLE_DAYS_OFF, {50, 29}, {}, 0, Colour::None, Colour::None},
  {Kind::Dates, "", ROLE_DAYS_OFF, {300, 29}, {}, 0, Colour::None, Colour::None},
  {Kind::Dates, "", ROLE_DAYS_OFF, {50, 209}, {}, 0, Colour::None, Colour::None},
  {Kind::Dates, "", ROLE_DAYS_OFF, {300, 209}, {}, 0, Colour::None, Colour::None},
};
// clang-format on

const char* const kInstructions =
    "Use File | Print or File | Preview to print your plan.\n"
    "Use File | Save or File | Save As to save the plan on your disk.\n"
    "Use File | New to clear all fields and start another book plan.";

const wxColour kFocusedButtonBack(255, 255, 255);
const wxColour kFocusedButtonFore(0, 0, 0);

const char* const kPlanColumns[] = {"Day", "From\nPage", "To\nPage"};

wxFont* romanFont(int points, wxFontWeight weight = wxFONTWEIGHT_BOLD) {
  return wxTheFontList->FindOrCreateFont(points, wxFONTFAMILY_ROMAN,
                                         wxFONTSTYLE_NORMAL, weight);
}

}  // namespace

namespace {

// Builds the rows of one page's table on page.
class PageBuilder {
 public:
  PageBuilder(C01App& app, C01Widgets& ui, wxWindow* page)
      : mApp(app), mUi(ui), pPage(page) {}

  void build(std::span<const Item> items) {
    for (const Item& item : items) add(item);
  }

  /// The controls made, each with its place from the table.
  const std::vector<Placed>& placed() const { return mPlaced; }

 private:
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
        return *mUi.pColAccent;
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

  // The toolkit's focus ring is a faint dashed line in the text's colour,
  // lost on these coloured buttons: the focused one turns white with black
  // text, which stands out on every page's colour and every button's.
  static void showFocus(wxButton* button, const wxColour& back,
                        const wxColour& fore) {
    auto look = [button](const wxColour& b, const wxColour& f) {
      button->SetBackgroundColour(b);
      button->SetForegroundColour(f);
      button->Refresh();
    };
    // A white button on the orange page would stand out by 2.2:1 only; a
    // black ring round it, inside its edge, takes no room.
    static GtkCssProvider* const ring = [] {
      GtkCssProvider* css = gtk_css_provider_new();
      gtk_css_provider_load_from_data(
          css, "button:focus { box-shadow: inset 0 0 0 2px #000000; }", -1,
          nullptr);
      return css;
    }();
    gtk_style_context_add_provider(
        gtk_widget_get_style_context(button->GetHandle()),
        GTK_STYLE_PROVIDER(ring), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    button->Bind(wxEVT_SET_FOCUS, [look](wxFocusEvent& event) {
      look(kFocusedButtonBack, kFocusedButtonFore);
      event.Skip();
    });
    button->Bind(wxEVT_KILL_FOCUS, [look, back, fore](wxFocusEvent& event) {
      look(back, fore);
      event.Skip();
    });
  }

  void add(const Item& item) {
    switch (item.kind) {
      case Kind::Log:
        logMessage(kAppTag, "%s", item.text);
        break;
      case Kind::Title:
        mUi.pTextTitle =
            new wxTextCtrl(pPage, item.id, item.text, item.position, item.size,
                           0, wxDefaultValidator, "text");
        style(mUi.pTextTitle, item);
        // A longer title could not name its plan file and reading log.
        limitBytes(mUi.pTextTitle, kMaxStemBytes);
        place(mUi.pTextTitle, item, item.size);
        break;
      case Kind::Label: {
        auto* label = new wxStaticText(pPage, item.id, item.text, item.position,
                                       item.size, 0, "message");
        style(label, item);
        place(label, item, item.size);
        break;
      }
      case Kind::FirstPage:
      case Kind::LastPage: {
        auto* spin =
            new wxSpinCtrl(pPage, item.id, item.text, item.position, item.size,
                           wxSP_ARROW_KEYS, 0, 100, 0, "wxSpinCtrl");
        spin->SetRange(item.min, 5000);
        spin->SetValue(item.value);
        style(spin, item);
        place(spin, item, item.size);
        (item.kind == Kind::FirstPage ? mUi.pSpinFirst : mUi.pSpinLast) = spin;
        break;
      }
      case Kind::Button: {
        auto* button = new wxButton(pPage, item.id, item.text, item.position,
                                    item.size, 0, wxDefaultValidator, "button");
        style(button, item);
        showFocus(button, colour(item.back), colour(item.fore));
        place(button, item, item.size);
        break;
      }
      case Kind::Link: {
        // Says how many plans have reading today and opens Today's reading;
        // shown once there are any (C01App::C01_showTodaysLine).
        auto* button = new wxButton(pPage, item.id, item.text, item.position,
                                    item.size, 0, wxDefaultValidator, "button");
        style(button, item);
        showFocus(button, colour(item.back), colour(item.fore));
        button->Hide();
        button->Bind(wxEVT_BUTTON, [app = &mApp](wxCommandEvent&) {
          wxCommandEvent open(wxEVT_MENU, ID_TODAYS_READING);
          app->ProcessEvent(open);
        });
        mUi.pButtonToday = button;
        place(button, item, item.size);
        break;
      }
      case Kind::Dates: {
        auto* panel = new DatePanel(pPage, item.position,
                                    static_cast<DatePanelRole>(item.id));
        if (item.fore != Colour::None)
          panel->SetHeaderColours(colour(item.fore), colour(item.back));
        panel->SetOwner(&mApp);
        panel->GetCalendar()->SetDayWords([&app = mApp](const wxDateTime& day) {
          return dayInPlan(app.C01_document().plan(), day);
        });
        place(panel, item, wxSize(DatePanel::kWidth, DatePanel::kHeight));
        if (item.id == ROLE_START) {
          mUi.pDateStart = panel;
        } else if (item.id == ROLE_FINISH) {
          mUi.pDateFinish = panel;
        } else {
          for (DatePanel*& slot : mUi.pDateOff) {
            if (slot) continue;
            slot = panel;
            break;
          }
        }
        break;
      }
    }
  }

  void place(wxWindow* window, const Item& item, const wxSize& size) {
    mPlaced.push_back({window, wxRect(item.position, size), size});
  }

  C01App& mApp;  ///< the owner of the date panels
  C01Widgets& mUi;
  wxWindow* pPage;
  std::vector<Placed> mPlaced;
};

}  // namespace

namespace {

// Adds the book page selected, and makes sure the notebook announces it as a
// change of page, as the first selection of any other page would be: the
// arrival is what sets the page's help topic. GTK selects a first page
// without telling anyone.
void addFirstPage(wxNotebook* notebook, wxWindow* page) {
  bool announced = false;
  auto seen = [&announced](wxBookCtrlEvent& event) {
    announced = true;
    event.Skip();
  };
  notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, seen);
  notebook->AddPage(page, "", true, 0);
  notebook->Unbind(wxEVT_NOTEBOOK_PAGE_CHANGED, seen);
  if (announced) return;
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

// The least room a control needs: its place, grown where its text needs more.
wxSize neededSize(wxWindow* window, const wxSize& place) {
  // Anything measured before the control was on the screen is wrong.
  window->InvalidateBestSize();
  wxSize size = place;
  if (auto* label = dynamic_cast<wxStaticText*>(window)) {
    const wxString text = label->GetLabelText();
    const wxSize natural = label->GetTextExtent(text.empty() ? "Ag" : text);
    // A heading (one line, or lines broken by hand) grows sideways and keeps
    // its lines; a text with room for several lines wraps within its width
    // and grows down.
    if (text.Contains("\n") || place.y < 2 * natural.y) {
      size.IncTo(text_fit::linesSize(label));
    } else {
      size.IncTo(text_fit::wrappedSize(label, place));
    }
  } else {
    // Date panels have already grown to show their calendars; fields, spin
    // controls and buttons need what the toolkit says they need.
    size.IncTo(window->GetSize());
    if (!dynamic_cast<DatePanel*>(window))
      size.IncTo(text_fit::controlSize(window));
  }
  return size;
}

// Gives each control its size and pushes what lies below or to the right of
// it further away, from the top of the page down.
void layOut(std::vector<Placed> placed) {
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) {
                     return a.place.y < b.place.y ||
                            (a.place.y == b.place.y && a.place.x < b.place.x);
                   });
  for (const Placed& above : placed) {
    above.window->SetSize(above.size);
    const wxRect now = above.window->GetRect();
    for (const Placed& other : placed) {
      if (other.window == above.window) continue;
      // Which lies below or beside which is decided by their places; whether
      // they meet, by where they are now.
      const wxRect& a = above.place;
      const wxRect& b = other.place;
      const wxPoint at = other.window->GetPosition();
      const wxRect there(at, other.size);
      const bool columnsMeet =
          there.x <= now.GetRight() && now.x <= there.GetRight();
      const bool rowsMeet =
          there.y <= now.GetBottom() && now.y <= there.GetBottom();
      if (columnsMeet && b.y > a.GetBottom()) {
        const int gap = std::min(b.y - a.GetBottom() - 1, 10);
        other.window->Move(at.x, std::max(at.y, now.GetBottom() + 1 + gap));
      } else if (rowsMeet && b.x > a.GetRight()) {
        const int gap = std::min(b.x - a.GetRight() - 1, 10);
        other.window->Move(std::max(at.x, now.GetRight() + 1 + gap), at.y);
      }
    }
  }
}

// Room kept right of and below a page's last controls when it scrolls.
constexpr int kPageMargin = 10;

// A page scrolls as far as its controls reach, so that a window too small
// for them (a window manager's title bar and borders, large text, a small
// screen) still shows every one whole; where they fit it does not scroll.
void fitScrollArea(wxWindow* window) {
  auto* page = dynamic_cast<wxScrolledWindow*>(window);
  if (page == nullptr) return;
  wxRect reach;
  // Held-back controls count too: they show once the page comes forward.
  for (wxWindow* child : page->GetChildren())
    reach.Union(wxRect(page->CalcUnscrolledPosition(child->GetPosition()),
                       child->GetSize()));
  page->SetVirtualSize(reach.GetRight() + 1 + kPageMargin,
                       reach.GetBottom() + 1 + kPageMargin);
}

// Grows every control of a page to the room it needs and pushes what lies
// below or to the right of it further away, so that no control covers
// another. Gaps of up to 10 pixels between controls are kept; larger ones
// take up the growth first. The order on the page stays.
// The controls of a page's last row (its Back and Next), where its layout
// put them before any were lifted.
std::vector<std::pair<wxWindow*, wxPoint>> lastRow(
    const std::vector<Placed>& placed) {
  std::vector<std::pair<wxWindow*, wxPoint>> row;
  int lowest = -1;
  for (const Placed& p : placed) lowest = std::max(lowest, p.place.y);
  for (const Placed& p : placed)
    if (p.place.y == lowest) row.emplace_back(p.window, wxDefaultPosition);
  return row;
}

// Lifts a page's last row into the window where the window is too short for
// it (a window manager's title bar and borders take what the page was drawn
// for) and there is room above it; never higher than 10 pixels below the
// other controls, and never above where the layout put it otherwise.
void liftLastRow(const std::vector<Placed>& placed,
                 const std::vector<std::pair<wxWindow*, wxPoint>>& row) {
  if (row.empty() || row.size() == placed.size()) return;
  auto* page = dynamic_cast<wxScrolledWindow*>(row.front().first->GetParent());
  if (page == nullptr) return;
  int top = INT_MAX, bottom = 0, above = 0;
  for (const auto& [window, laid] : row) {
    top = std::min(top, laid.y);
    bottom = std::max(bottom, laid.y + window->GetSize().y);
  }
  for (wxWindow* child : page->GetChildren()) {
    if (!child->IsShown()) continue;
    // A date panel for a month the plan does not reach shows nothing.
    if (auto* panel = dynamic_cast<DatePanel*>(child))
      if (!panel->GetCalendar()->IsShown()) continue;
    bool inRow = false;
    for (const auto& entry : row) inRow = inRow || entry.first == child;
    if (inRow) continue;
    above =
        std::max(above, page->CalcUnscrolledPosition(child->GetPosition()).y +
                            child->GetSize().y);
  }
  const int overflow = bottom + kPageMargin - page->GetClientSize().y;
  const int lift = std::max(0, std::min(overflow, top - above - kPageMargin));
  // Moved only when it must: a button moved back and forth is left drawn
  // where it was.
  for (const auto& [window, laid] : row) {
    const wxPoint target = laid - wxSize(0, lift);
    if (page->CalcUnscrolledPosition(window->GetPosition()) != target)
      window->Move(page->CalcScrolledPosition(target));
  }
}

// Where the layout put each page's last row, before any lift.
std::map<wxWindow*, wxPoint> laidOut;

void fitPage(std::vector<Placed> placed) {
  if (placed.empty()) return;
  auto* page =
      dynamic_cast<wxScrolledWindow*>(placed.front().window->GetParent());
  auto row = lastRow(placed);
  bool changed = false;
  for (Placed& p : placed) {
    p.size = neededSize(p.window, p.place.GetSize());
    changed = changed || p.size != p.window->GetSize();
  }
  if (changed) {
    // The last row goes back where the layout put it before it is laid out
    // again.
    if (page)
      for (const auto& entry : row)
        if (const auto found = laidOut.find(entry.first);
            found != laidOut.end())
          entry.first->Move(page->CalcScrolledPosition(found->second));
    layOut(placed);
  }
  if (page == nullptr) return;
  for (auto& [window, laid] : row) {
    const auto found = laidOut.find(window);
    if (found == laidOut.end()) {
      wxWindow* button = window;
      button->Bind(wxEVT_DESTROY, [button](wxWindowDestroyEvent& event) {
        event.Skip();
        laidOut.erase(button);
      });
    }
    if (found == laidOut.end() || changed)
      laidOut[window] = page->CalcUnscrolledPosition(window->GetPosition());
    laid = laidOut[window];
  }
  liftLastRow(placed, row);
  fitScrollArea(page);
}

using Places = std::shared_ptr<const std::vector<Placed>>;

// GTK measures a control's text in the control's font only once the control
// is on the screen and the toolkit has given it that font, which is not
// before the page is first drawn; the pages other than the first do not show
// until they are chosen. A page is fitted each time it is chosen, and once
// more right after it is first drawn.
void fitWhenShown(wxNotebook* notebook, wxWindow* page, Places places) {
  notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED,
                 [notebook, page, places](wxBookCtrlEvent& event) {
                   if (notebook->GetCurrentPage() == page) {
                     fitPage(*places);
                     // Again once the arrival has shown the controls the
                     // plan needs (the days-off page's calendars).
                     page->CallAfter([places] { fitPage(*places); });
                   }
                   event.Skip();
                 });
  auto painted = std::make_shared<bool>(false);
  page->Bind(wxEVT_PAINT, [page, places, painted](wxPaintEvent& event) {
    event.Skip();
    if (*painted) return;
    *painted = true;
    page->CallAfter([places] { fitPage(*places); });
  });
  // A window made shorter or taller moves the last row with it.
  page->Bind(wxEVT_SIZE, [page, places](wxSizeEvent& event) {
    event.Skip();
    page->CallAfter([places] { fitPage(*places); });
  });
}

}  // namespace

namespace {

// Scrolls a page by the turns of the wheel over one of its children. GTK
// scrolls a scrolled window by its own wheel handling, which a child that
// takes the wheel's events never passes on, so the page is scrolled here.
class WheelToPage {
 public:
  explicit WheelToPage(wxScrolledWindow* page) : pPage(page) {}

  void operator()(wxMouseEvent& event) {
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL ||
        event.GetWheelDelta() <= 0) {
      event.Skip();
      return;
    }
    // Turns smaller than one notch (touch pads) add up.
    mintTurn += event.GetWheelRotation();
    const int notches = mintTurn / event.GetWheelDelta();
    if (notches == 0) return;
    mintTurn -= notches * event.GetWheelDelta();
    const int x = pPage->GetViewStart().x, y = pPage->GetViewStart().y;
    // A turn away from the user is a positive rotation and goes up the page.
    pPage->Scroll(x, std::max(0, y - notches * event.GetLinesPerAction()));
  }

 private:
  wxScrolledWindow* pPage;
  int mintTurn = 0;
};

}  // namespace

namespace {

// The label among page's controls that shows text, or null.
wxStaticText* labelShowing(wxWindow* page, const char* text) {
  for (wxWindow* child : page->GetChildren())
    if (auto* label = dynamic_cast<wxStaticText*>(child))
      if (label->GetLabel() == text) return label;
  return nullptr;
}

// The page fields send every change of their text, typed or by the arrows,
// to the document before they commit it: a command chosen from the keyboard
// leaves the field as it is. A field reads its text as it would on
// committing it, kept within its range, without changing it. Setting a
// field from the document sends nothing.
void sendPageFieldEdits(C01Widgets& ui, PlanDocument& document) {
  for (wxSpinCtrl* field : {ui.pSpinFirst, ui.pSpinLast}) {
    const bool first = field == ui.pSpinFirst;
    field->Bind(wxEVT_TEXT, [&document, field, first](wxCommandEvent& event) {
      event.Skip();
      PlanInput& plan = document.planToEdit();
      (first ? plan.firstPage : plan.lastPage) = field->GetValue();
    });
  }
}

// Names and labels for assistive technology, once the pages are built.
void nameForScreenReaders(C01Widgets& ui) {
  // The toolkit ties each label to the control made right after it; the
  // pages make each field before its instruction, so every field would be
  // named by the instruction above it.
  struct Field {
    wxWindow* page;
    const char* instruction;
    wxWindow* field;
    const char* name;
  };
  const Field fields[] = {
      {ui.pPanBook, kBookPage[2].text, ui.pTextTitle, kBookPage[2].text},
      {ui.pPanBook, kBookPage[5].text, ui.pSpinFirst,
       "Please enter the starting page number."},
      {ui.pPanBook, kBookPage[6].text, nullptr, nullptr},
      {ui.pPanBook, kBookPage[10].text, ui.pSpinLast, kBookPage[10].text},
      {ui.pPanStart, kStartPage[1].text, ui.pDateStart->GetCalendar(), nullptr},
      {ui.pPanFinish, kFinishPage[1].text, ui.pDateFinish->GetCalendar(),
       nullptr},
      {ui.pPanOff, kDaysOffPage[0].text, nullptr, nullptr},
  };
  for (const Field& f : fields) {
    a11y::setLabelFor(labelShowing(f.page, f.instruction), f.field);
    if (f.name) a11y::setName(f.field, f.name);
  }
  // Why the first page need not be 1, read after the field's name.
  a11y::setDescription(ui.pSpinFirst, kBookPage[6].text);
  // The plan's sentence is the page's heading, not the table's name.
  a11y::setLabelFor(ui.pTextPlan, nullptr);
  a11y::exposeTable(ui.pGridPlan, "Plan");
  // The grid's other parts take the focus too in GTK's eyes.
  a11y::setName(ui.pGridPlan, "Plan table");
  a11y::setName(ui.pGridPlan->GetGridRowLabelWindow(), "Row numbers");
  a11y::setName(ui.pGridPlan->GetGridColLabelWindow(), "Column headings");
  a11y::setName(ui.pGridPlan->GetGridCornerLabelWindow(), "Table corner");
  a11y::setName(ui.pNotebook, "Pages");
  a11y::nameTabs(ui.pNotebook, {"Book", "Start", "Finish", "Days off", "Plan"});
}

}  // namespace

void C01App::C01_buildPages() {
  struct PageLayout {
    const char* record;
    wxPanel* C01App::*member;
    wxColour back;
    wxColour fore;
    std::span<const Item> items;
  };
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
    // Made without the notebook's size: GTK would take the size a scrolled
    // window is made with as the least it needs, leaving the notebook no
    // room for its tabs. The notebook gives each page its room.
    auto* page =
        new wxScrolledWindow(pNotebook, wxID_ANY, wxPoint(0, 0), wxDefaultSize,
                             wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    page->SetScrollRate(kPageMargin, kPageMargin);
    this->*layout.member = page;
    if (number == PAGE_BOOK) {
      addFirstPage(pNotebook, page);
    } else {
      pNotebook->AddPage(page, "", false, static_cast<int>(number));
    }
    page->SetBackgroundColour(layout.back);
    page->SetForegroundColour(layout.fore);
    PageBuilder builder(*this, widgets(), page);
    builder.build(layout.items);
    // Laid out now with what can be measured off the screen (date panels
    // hold their whole calendars already), and again once shown.
    fitPage(builder.placed());
    fitWhenShown(pNotebook, page,
                 std::make_shared<const std::vector<Placed>>(builder.placed()));
  }

  logMessage(kAppTag, "pPanPlan\n");
  pPanPlan = new wxScrolledWindow(pNotebook, wxID_ANY, wxDefaultPosition,
                                  wxSize(510, 170), wxVSCROLL, "panel");
  pPanPlan->SetScrollbars(20, 20, 90, 200, 0, 0);
  pNotebook->AddPage(pPanPlan, "", false, PAGE_PLAN);
  pNotebook->Bind(wxEVT_CHAR_HOOK,
                  [this](wxKeyEvent& event) { pKeyboard->onPageKey(event); });
  pPanPlan->SetBackgroundColour(wxColour(0, 0, 255));
  pPanPlan->SetForegroundColour(wxColour(255, 255, 255));

  pTextPlan = new wxStaticText(pPanPlan, wxID_ANY, "xx", wxPoint(15, 15),
                               wxSize(480, 150), 0, "message");
  pTextPlan->SetFont(*romanFont(13));
  pTextPlan->SetSize(480, 150);

  pGridPlan = new wxGrid(pPanPlan, wxID_ANY, wxPoint(15, 175), wxSize(480, 600),
                         wxWANTS_CHARS, "panel");
  pGridPlan->CreateGrid(10, 3, wxGrid::wxGridSelectCells);
  // The page scrolls a child that takes the keyboard into view, which would
  // push the plan's sentence and the table's headings out of sight: the
  // page never hears of the table's focus.
  pGridPlan->Bind(wxEVT_CHILD_FOCUS, [](wxChildFocusEvent&) {});
  int horizontal = 0, vertical = 0;
  pGridPlan->GetRowLabelAlignment(&horizontal, &vertical);
  pGridPlan->SetRowLabelAlignment(wxALIGN_RIGHT, vertical);
  pGridPlan->SetRowLabelSize(25);
  pGridPlan->SetLabelBackgroundColour(wxColour(255, 0, 0));
  for (int column = 0; column < 3; ++column) {
    pGridPlan->SetColSize(column, kPlanColumnWidths[column]);
    pGridPlan->SetColLabelValue(column, kPlanColumns[column]);
  }
  // The two-line headings need more than the toolkit's usual label height.
  {
    wxClientDC dc(pGridPlan);
    dc.SetFont(pGridPlan->GetLabelFont());
    int tallest = 0;
    for (const char* heading : kPlanColumns) {
      wxCoord width = 0, height = 0;
      dc.GetMultiLineTextExtent(heading, &width, &height);
      tallest = std::max(tallest, height);
    }
    pGridPlan->SetColLabelSize(
        std::max(pGridPlan->GetColLabelSize(), tallest + 8));
  }
  pGridPlan->SetDefaultCellFont(*romanFont(16, wxFONTWEIGHT_NORMAL));
  // The table reports the plan; nothing in it is the user's to change.
  pGridPlan->EnableEditing(false);
  // The table is always taller than its rows and never scrolls itself: the
  // wheel over any part of it scrolls the page.
  const std::initializer_list<wxWindow*> tableParts = {
      pGridPlan->GetGridWindow(), pGridPlan->GetGridRowLabelWindow(),
      pGridPlan->GetGridColLabelWindow(),
      pGridPlan->GetGridCornerLabelWindow()};
  for (wxWindow* part : tableParts)
    part->Bind(wxEVT_MOUSEWHEEL, WheelToPage(pPanPlan));

  pTextInstr =
      new wxStaticText(pPanPlan, wxID_ANY, kInstructions, wxPoint(185, 150),
                       wxSize(100, 115), 0, "message");
  pTextInstr->SetFont(*romanFont(12));
  pTextInstr->SetSize(100, 115);
  pTextInstr->SetForegroundColour(wxColour(255, 255, 255));

  nameForScreenReaders(widgets());

  sendPageFieldEdits(widgets(), mDoc);

  holdBackHiddenPages(pNotebook);
}

void C01App::C01_setTitle(const wxString& title) {
  g_signal_handlers_block_matched(pTextTitle->GetHandle(), G_SIGNAL_MATCH_FUNC,
                                  0, 0, nullptr, gpointer(keepToRoom), nullptr);
  pTextTitle->SetValue(title);
  g_signal_handlers_unblock_matched(pTextTitle->GetHandle(),
                                    G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                    gpointer(keepToRoom), nullptr);
}

void C01App::C01_showDocument() {
  // A copy: setting the title sends its change to the document.
  const PlanInput plan = mDoc.plan();
  // Left alone when it shows the title already: the caret stays put.
  if (pTextTitle->GetValue() != plan.title) C01_setTitle(plan.title);
  pSpinFirst->SetValue(plan.firstPage);
  pSpinLast->SetValue(plan.lastPage);
  pDateStart->SetSerial(serialOf(plan.start));
  pDateFinish->SetSerial(serialOf(plan.finish));
}

PlanDocument& C01App::C01_document() {
  mDoc.setDefaultPath(C01_defaultPath(mDoc.plan().title));
  return mDoc;
}
