// Moving between the notebook's pages: the page being left is checked and
// may refuse the move; the page arrived at is brought up to date and takes
// the keyboard. The keys that move through a page and between pages.
#include <wx/bookctrl.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "C01App.h"
#include "DatePanel.h"
#include "QRCalendarCtrl.h"
#include "date_reports.h"
#include "dates.h"
#include "held_back.h"
#include "log.h"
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

void C01App::C01_OnPageChanging(wxBookCtrlEvent& event) {
  const int page = event.GetOldSelection();
  const PlanInput& plan = C01_document().plan();
  bool refuse = false;
  switch (page) {
    case PAGE_BOOK: {
      const int last = plan.lastPage;
      const int first = plan.firstPage;
      if (last < first) {
        wxLogMessage("Start page %i is greater than end page %i.", first, last);
        refuse = true;
      }
      if (last == 1) {
        wxLogMessage("You don't really want to calculate for a one page book.");
        refuse = true;
      }
      if (plan.title.empty()) {
        wxLogMessage("We need a name for the book");
        refuse = true;
      }
      break;
    }
    case PAGE_START:
      // The book page is where the message sends the reader to change the
      // start page: going there is never refused.
      if (event.GetSelection() != PAGE_BOOK && before(plan.start, today())) {
        reportStartBeforeToday();
        refuse = true;
      }
      break;
    case PAGE_FINISH:
      if (before(plan.finish, plan.start)) {
        reportFinishBeforeStart(plan.start, plan.finish);
        refuse = true;
      }
      break;
    case -1:
    case PAGE_DAYS_OFF:
    case PAGE_PLAN:
      break;
    default:
      wxLogMessage("leaving page %i", page);
      break;
  }
  if (refuse) event.Veto();
}

void C01App::C01_OnPageChanged(wxBookCtrlEvent& event) {
  const int page = event.GetSelection();
  switch (page) {
    case -1:
      break;
    case PAGE_BOOK:
      mstrHelpTopic = "QRNSBook.htm";
      break;
    case PAGE_START:
      mstrHelpTopic = "QRNSStar.htm";
      C01_setStartPanel();
      break;
    case PAGE_FINISH:
      mstrHelpTopic = "QRNSStop.htm";
      C01_setFinishPanel();
      break;
    case PAGE_DAYS_OFF:
      mstrHelpTopic = "QRNSOff.htm";
      C01_setDaysOffPanel();
      break;
    case PAGE_PLAN:
      mstrHelpTopic = "QRNSPlan.htm";
      C01_setPlan();
      break;
    default:
      wxLogMessage("arriving page %i", page);
      break;
  }
  // The keyboard's way on the calendars, where the page's own words speak
  // of clicks; the first field is the menus' help.
  if (pFrame->GetStatusBar()) {
    const char* keys = "";
    if (page == PAGE_START || page == PAGE_FINISH)
      keys = "Arrow keys move the frame; Space chooses the framed day.";
    else if (page == PAGE_DAYS_OFF)
      keys = "Arrow keys move the frame; Space marks the framed day off.";
    pFrame->SetStatusText(keys, 1);
  }
  if (page >= PAGE_BOOK && page <= PAGE_PLAN) C01_focusPage(page);
  const PlanInput& plan = C01_document().plan();
  if (pDateStart && pDateFinish && before(plan.finish, plan.start)) {
    reportFinishBeforeStart(plan.start, plan.finish);
    C01_selectPage(PAGE_FINISH);
  }
}

// wxGTK's SetSelection shows the new page even when its changing event was
// vetoed, so the change is asked for first and made only when allowed.
void C01App::C01_selectPage(int page) {
  const int old = pNotebook->GetSelection();
  if (page == old) return;
  if (!pNotebook->SendPageChangingEvent(page)) return;
  pNotebook->ChangeSelection(page);
  pNotebook->SendPageChangedEvent(old, page);
}

void C01App::C01_focusPage(int page) {
  if (page == PAGE_BOOK) {
    // Made before the book page's controls at start-up.
    if (!pTextTitle) return;
    pTextTitle->SetFocus();
    // The toolkit selects a field's whole text when it takes the focus; the
    // first letter typed would wipe the title.
    pTextTitle->SetInsertionPointEnd();
    return;
  }
  showHeldBack(pNotebook->GetPage(page));
  const std::vector<wxWindow*> stops = C01_tabStops(page);
  if (!stops.empty()) stops.front()->SetFocus();
  // A page too big for the window shows its heading first, whatever the
  // focus scrolled into view. The plan page has its own arrival.
  if (page != PAGE_PLAN)
    if (auto* scrolled =
            dynamic_cast<wxScrolledWindow*>(pNotebook->GetPage(page)))
      scrolled->Scroll(0, 0);
}

std::vector<wxWindow*> C01App::C01_tabStops(int page) const {
  std::vector<wxWindow*> calendars, others;
  if (page < 0 || static_cast<size_t>(page) >= pNotebook->GetPageCount())
    return calendars;
  // The calendars lead on every page that has them: on the days-off page
  // they were made after the buttons below them.
  for (wxWindow* child : pNotebook->GetPage(page)->GetChildren()) {
    wxWindow* target = keyboardTarget(child);
    if (!target) continue;
    (dynamic_cast<DatePanel*>(child) ? calendars : others).push_back(target);
  }
  calendars.insert(calendars.end(), others.begin(), others.end());
  return calendars;
}

void C01App::C01_OnPageKey(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  const int modifiers = event.GetModifiers();
  const int page = pNotebook->GetSelection();
  if (modifiers == wxMOD_CONTROL && month_grid::isPageKey(key)) {
    // Through the same checks as Back and Next, once: the notebook's own
    // turn of the page and a calendar's month step never see the key.
    const bool next = key == WXK_PAGEDOWN || key == WXK_NUMPAD_PAGEDOWN;
    const int target = page + (next ? 1 : -1);
    if (target >= PAGE_BOOK && target <= PAGE_PLAN) C01_selectPage(target);
    return;
  }
  if (key != WXK_TAB || (modifiers != wxMOD_NONE && modifiers != wxMOD_SHIFT) ||
      page < 0) {
    event.Skip();
    return;
  }
  // One round: the page's controls in reading order, then the tab strip.
  // A control keeping Tab for itself (the day table) never holds it.
  const std::vector<wxWindow*> stops = C01_tabStops(page);
  wxWindow* focus = wxWindow::FindFocus();
  wxWindow* pageWindow = pNotebook->GetPage(page);
  const int round = static_cast<int>(stops.size()) + 1;
  int at = -1;
  if (focus == pNotebook) {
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
    pNotebook->SetFocus();
  else
    stops[next]->SetFocus();
}
