// Moving between the notebook's pages: the page being left is checked and
// may refuse the move; the page arrived at is brought up to date and takes
// the keyboard (keyboard_navigation.cpp, with the keys that move through a
// page and between pages).
#include <wx/bookctrl.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/notebook.h>

#include "C01App.h"
#include "date_reports.h"
#include "dates.h"
#include "keyboard_navigation.h"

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
      // After the page is drawn: it reads every plan in the books folder.
      CallAfter([this] { C01_showTodaysLine(); });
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
  // of clicks; the first field is the menus' help. Short enough for half
  // the status bar of the smallest window.
  if (pFrame->GetStatusBar()) {
    const char* keys = "";
    if (page == PAGE_START || page == PAGE_FINISH)
      keys = "Arrows move the frame; Space chooses its day.";
    else if (page == PAGE_DAYS_OFF)
      keys = "Arrows move the frame; Space marks its day off.";
    pFrame->SetStatusText(keys, 1);
  }
  if (page >= PAGE_BOOK && page <= PAGE_PLAN) pKeyboard->focusPage(page);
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
