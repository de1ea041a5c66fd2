// Moving between the notebook's pages: the page being left is checked and
// may refuse the move; the page arrived at is brought up to date.
#include <wx/bookctrl.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "C01App.h"
#include "DatePanel.h"
#include "date_checks.h"
#include "dates.h"
#include "log.h"

// Acts as gatekeeper and follow-up for page changes, whether the user clicks a tab or code asks
// through C01_selectPage. The changing event carries the old page, whose input decides on a veto;
// the changed event carries the new one, which sets the help topic and refills its panel. Both
// handlers read the same date panels, and an arrival with the dates in the wrong order is sent on
// to the finish page.
void C01App::C01_OnPageChanging(wxBookCtrlEvent& event) {
  const int page = event.GetOldSelection();
  bool refuse = false;
  switch (page) {
    case PAGE_BOOK: {
      const int last = pSpinLast->GetValue();
      const int first = pSpinFirst->GetValue();
      if (last < first) {
        wxLogMessage("Start page %i is greater than end page %i.", first, last);
        refuse = true;
      }
      if (last == 1) {
        wxLogMessage("You don't really want to calculate for a one page book.");
        refuse = true;
      }
      if (pTextTitle->GetValue().empty()) {
        wxLogMessage("We need a name for the book");
        refuse = true;
      }
      break;
    }
    case PAGE_START:
      if (before(pDateStart->GetDate(), today())) {
        reportStartBeforeToday();
        refuse = true;
      }
      break;
    case PAGE_FINISH:
      if (before(pDateFinish->GetDate(), pDateStart->GetDate())) {
        reportFinishBeforeStart(pDateStart->GetDate(), pDateFinish->GetDate());
        refuse = true;
      }
      break;
    // -1 means no page was selected before, as in the events that addFirstPage sends, so there is
    // nothing to check.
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

// The null test below is needed because the first page is announced before any date panel has been
// built. The jump to PAGE_FINISH raises this event again from inside itself; it stops there, since
// C01_selectPage returns at once when that page is already showing.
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
  if (pDateStart && pDateFinish &&
      before(pDateFinish->GetDate(), pDateStart->GetDate())) {
    reportFinishBeforeStart(pDateStart->GetDate(), pDateFinish->GetDate());
    C01_selectPage(PAGE_FINISH);
  }
}

// wxGTK's SetSelection shows the new page even when its changing event was
// vetoed, so the change is asked for first and made only when allowed.
void C01App::C01_selectPage(int page) {
  const int old = pNotebook->GetSelection();
  if (page == old) return;
  if (!pNotebook->SendPageChangingEvent(page)) return;
  // ChangeSelection sends no events itself, so the changed event follows by hand; without it the
  // help topic and the panel would stay those of the old page.
  pNotebook->ChangeSelection(page);
  pNotebook->SendPageChangedEvent(old, page);
}
