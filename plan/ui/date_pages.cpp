// The start, finish and days-off pages: what a picked day means, and how each
// page's calendars show the plan's span and its days off.
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <algorithm>

#include "C01App.h"
#include "DatePanel.h"
#include "QRCalendarCtrl.h"
#include "date_reports.h"
#include "dates.h"
#include "days_off.h"
#include "log.h"
#include "plan_limits.h"

namespace {

enum class DayLook { Outside, Inside, DayOff };

void applyLook(QRCalendarCtrl* calendar, int day, DayLook look) {
  wxCalendarDateAttr* attr = calendar->GetAttr(day);
  if (!attr) return;
  switch (look) {
    case DayLook::Outside:
      attr->SetTextColour(*wxLIGHT_GREY);
      attr->SetFont(*wxTheFontList->FindOrCreateFont(
          7, wxFONTFAMILY_SCRIPT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
      break;
    case DayLook::Inside:
      attr->SetTextColour(*wxBLUE);
      attr->SetFont(*wxTheFontList->FindOrCreateFont(
          10, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
      break;
    case DayLook::DayOff:
      attr->SetTextColour(wxColour(0, 100, 0));
      attr->SetFont(*wxTheFontList->FindOrCreateFont(
          8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
      break;
  }
}

// Same month of the same year.
bool sameMonth(const wxDateTime& a, const wxDateTime& b) {
  return month(a) == month(b) && year(a) == year(b);
}

// A refused pick stays on its panel, but never one that makes the plan
// longer than the limit: Print, Preview and Export in the menus would work
// through it. Such a pick is reported and moved back to the last date the
// limit allows; the result tells whether it was.
bool keepWithinLimit(DatePanel* picked, DatePanel* startPanel,
                     DatePanel* finishPanel) {
  const wxDateTime start = startPanel->GetDate();
  const wxDateTime finish = finishPanel->GetDate();
  if (!spanTooLong(start, finish)) return false;
  if (picked == finishPanel) {
    const wxDateTime last = addDays(start, kMaxPlanDays - 1);
    finishPanel->SetSerial(serialOf(last));
    wxLogMessage("%s", finishTooLate(start, finish, last));
  } else {
    const wxDateTime first = addDays(finish, 1 - kMaxPlanDays);
    startPanel->SetSerial(serialOf(first));
    wxLogMessage("%s", startTooEarly(start, finish, first));
  }
  return true;
}

}  // namespace

void C01App::C01_getDate(DatePanel* panel) {
  const wxDateTime d = panel->GetDate();
  switch (panel->GetRole()) {
    case ROLE_START:
      if (before(d, today())) {
        reportStartBeforeToday();
        keepWithinLimit(panel, pDateStart, pDateFinish);
        return;
      }
      pDateFinish->SetSerial(pDateStart->GetSerial());
      C01_setStartPanel();
      break;
    case ROLE_FINISH: {
      if (before(d, today())) {
        wxLogMessage("You can not finish reading before today.");
        keepWithinLimit(panel, pDateStart, pDateFinish);
        return;
      }
      const wxDateTime start = pDateStart->GetDate();
      const wxDateTime finish = pDateFinish->GetDate();
      if (before(finish, start)) {
        reportFinishBeforeStart(start, finish);
        return;
      }
      if (keepWithinLimit(panel, pDateStart, pDateFinish)) return;
      C01_setFinishPanel();
      break;
    }
    case ROLE_DAYS_OFF:
      // A new day off past the limit is refused; un-marking always works.
      if (markedDaysOff(mvecDaysOff) >= static_cast<size_t>(kMaxDaysOff) &&
          std::find(mvecDaysOff.begin() + 1, mvecDaysOff.end(),
                    dayIndexOf(d)) == mvecDaysOff.end()) {
        wxLogMessage("%s", daysOffFull());
        return;
      }
      toggleDayOff(mvecDaysOff, d);
      C01_setDaysOffPanel();
      break;
    default:
      break;
  }
}

void C01App::C01_markCalendar(DatePanel* panel, int from, int to) {
  logMessage(kAppTag, "C01_markCalendar %i %i\n", from, to);
  QRCalendarCtrl* calendar = panel->GetCalendar();
  const int last = dayOfMonth(lastDayOfMonth(panel->GetDate()));
  // Days outside 1 to 31 have no look to set.
  for (int day = 1; day < from && day <= 31; ++day)
    applyLook(calendar, day, DayLook::Outside);
  for (int day = std::max(from, 1); day <= to && day <= 31; ++day)
    applyLook(calendar, day, DayLook::Inside);
  for (int day = std::max(to + 1, 1); day <= last; ++day)
    applyLook(calendar, day, DayLook::Outside);
  const wxDateTime date = panel->GetDate();
  for (int day = last; day >= 1; --day) {
    if (C01_dayOff(makeDate(year(date), month(date), day)) != 0)
      applyLook(calendar, day, DayLook::DayOff);
  }
  panel->Refresh(true);
  calendar->Refresh(true);
  panel->ShowContents(true);
}

void C01App::C01_setStartPanel() {
  logMessage(kAppTag, "C01_setStartPanel\n");
  const wxDateTime start = pDateStart->GetDate();
  const wxDateTime finish = pDateFinish->GetDate();
  C01_markCalendar(pDateStart, dayOfMonth(start),
                   sameMonth(finish, start) ? dayOfMonth(finish) : 31);
}

void C01App::C01_setFinishPanel() {
  logMessage(kAppTag, "C01_setFinishPanel\n");
  const wxDateTime start = pDateStart->GetDate();
  const wxDateTime finish = pDateFinish->GetDate();
  C01_markCalendar(pDateFinish,
                   sameMonth(start, finish) ? dayOfMonth(start) : 1,
                   dayOfMonth(finish));
}

void C01App::C01_setDaysOffPanel() {
  logMessage(kAppTag, "C01_setDaysOffPanel\n");
  for (DatePanel* panel : pDateOff) panel->ShowContents(false);

  const wxDateTime start = pDateStart->GetDate();
  const wxDateTime finish = pDateFinish->GetDate();
  // One calendar a month from the start's month on, the first from the start
  // day; the span ends in the month that holds the finish.
  for (int i = 0; i < 4; ++i) {
    DatePanel* panel = pDateOff[i];
    const wxDateTime shown =
        i == 0 ? start : firstOfNextMonth(pDateOff[i - 1]->GetDate());
    panel->SetSerial(serialOf(shown));
    const bool finishHere = sameMonth(finish, shown);
    const int from = i == 0 ? dayOfMonth(start) : 1;
    C01_markCalendar(panel, from,
                     finishHere || i == 3 ? dayOfMonth(finish) : 31);
    if (finishHere) return;
  }
  wxMessageBox(
      "QRNS0101 ERR01 Even if you can, we can not handle greater than four "
      "months.",
      "", wxOK | wxICON_ERROR, nullptr);
}
