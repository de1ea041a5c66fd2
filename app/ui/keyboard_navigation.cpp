#include "keyboard_navigation.h"

#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>

#include "C01Widgets.h"
#include "DatePanel.h"
#include "QRCalendarCtrl.h"
#include "command_ids.h"
#include "held_back.h"
#include "month_grid.h"

namespace {

// The window of a page's child that takes the keyboard, or null: a date
// panel's calendar, the day table, a field or a button.
wxWindow* keyboardTarget(wxWindow* child) {
  if (!child->IsShown() || !child->IsEnabled()) return nullptr;
  if (auto* panel = dynamic_cast<DatePanel*>(child)) {
    wxWindow* calendar = panel->GetCalendar();
    return calendar->IsShown() ? calendar : nullptr;
  }
  if (dynamic_cast<wxGrid*>(child)) return child;
  return child->AcceptsFocusFromKeyboard() ? child : nullptr;
}

// The child of page that is or holds window (a calendar's month list and
// year box belong to its date panel), or null.
wxWindow* childHolding(wxWindow* page, wxWindow* window) {
  for (; window; window = window->GetParent())
    if (window->GetParent() == page) return window;
  return nullptr;
}

}  // namespace

void KeyboardNavigation::focusPage(int page) const {
  if (page == PAGE_BOOK) {
    // Made before the book page's controls at start-up.
    if (!mUi.pTextTitle) return;
    mUi.pTextTitle->SetFocus();
    // The toolkit selects a field's whole text when it takes the focus; the
    // first letter typed would wipe the title.
    mUi.pTextTitle->SetInsertionPointEnd();
    return;
  }
  showHeldBack(mUi.pNotebook->GetPage(page));
  const std::vector<wxWindow*> stops = tabStops(page);
  if (!stops.empty()) stops.front()->SetFocus();
  // A page too big for the window shows its heading first, whatever the
  // focus scrolled into view. The plan page has its own arrival.
  if (page != PAGE_PLAN)
    if (auto* scrolled =
            dynamic_cast<wxScrolledWindow*>(mUi.pNotebook->GetPage(page)))
      scrolled->Scroll(0, 0);
}

std::vector<wxWindow*> KeyboardNavigation::tabStops(int page) const {
  std::vector<wxWindow*> calendars, others;
  if (page < 0 || static_cast<size_t>(page) >= mUi.pNotebook->GetPageCount())
    return calendars;
  // The calendars lead on every page that has them: on the days-off page
  // they were made after the buttons below them.
  for (wxWindow* child : mUi.pNotebook->GetPage(page)->GetChildren()) {
    wxWindow* target = keyboardTarget(child);
    if (!target) continue;
    (dynamic_cast<DatePanel*>(child) ? calendars : others).push_back(target);
  }
  calendars.insert(calendars.end(), others.begin(), others.end());
  return calendars;
}

void KeyboardNavigation::onPageKey(wxKeyEvent& event) const {
  const int key = event.GetKeyCode();
  const int modifiers = event.GetModifiers();
  wxNotebook* notebook = mUi.pNotebook;
  const int page = notebook->GetSelection();
  if (modifiers == wxMOD_CONTROL && month_grid::isPageKey(key)) {
    // Through the same checks as Back and Next, once: the notebook's own
    // turn of the page and a calendar's month step never see the key.
    const bool next = key == WXK_PAGEDOWN || key == WXK_NUMPAD_PAGEDOWN;
    const int target = page + (next ? 1 : -1);
    if (target >= PAGE_BOOK && target <= PAGE_PLAN) mSelectPage(target);
    return;
  }
  if (key != WXK_TAB || (modifiers != wxMOD_NONE && modifiers != wxMOD_SHIFT) ||
      page < 0) {
    event.Skip();
    return;
  }
  // One round: the page's controls in reading order, then the tab strip.
  // A control keeping Tab for itself (the day table) never holds it.
  const std::vector<wxWindow*> stops = tabStops(page);
  wxWindow* focus = wxWindow::FindFocus();
  wxWindow* pageWindow = notebook->GetPage(page);
  const int round = static_cast<int>(stops.size()) + 1;
  int at = -1;
  if (focus == notebook) {
    at = round - 1;
  } else {
    wxWindow* holder = childHolding(pageWindow, focus);
    for (size_t i = 0; holder && i < stops.size(); ++i)
      if (childHolding(pageWindow, stops[i]) == holder)
        at = static_cast<int>(i);
  }
  if (at < 0) {
    event.Skip();
    return;
  }
  const int next = (at + (modifiers == wxMOD_SHIFT ? -1 : 1) + round) % round;
  if (next == round - 1)
    notebook->SetFocus();
  else
    stops[next]->SetFocus();
}

bool KeyboardNavigation::menuKey(GdkEvent* event) const {
  if (event->type != GDK_KEY_PRESS || !mUi.pFrame->IsEnabled()) return false;
  const auto* key = reinterpret_cast<const GdkEventKey*>(event);
  if ((key->state & gtk_accelerator_get_default_mod_mask()) != GDK_MOD1_MASK)
    return false;
  int id = 0;
  switch (gdk_keyval_to_lower(key->keyval)) {
    case GDK_KEY_a:
      id = ID_SAVE_AS;
      break;
    case GDK_KEY_p:
      id = ID_PRINT;
      break;
    default:
      return false;
  }
  // A disabled item does nothing, as its menu would.
  if (mUi.pMenuFile->IsEnabled(id)) mUi.pFrame->ProcessCommand(id);
  return true;
}
