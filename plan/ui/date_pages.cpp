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
#include "accessibility.h"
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

// A refused pick stays in the plan, but never one that makes the plan
// longer than the limit: Print, Preview and Export in the menus would work
// through it. Such a pick is moved back to the last date the limit allows;
// the result says so, empty when the pick was kept.
wxString keepWithinLimit(bool pickedFinish, PlanInput& plan) {
  const wxDateTime start = plan.start;
  const wxDateTime finish = plan.finish;
  if (!spanTooLong(start, finish)) return wxString();
  if (pickedFinish) {
    plan.finish = addDays(start, kMaxPlanDays - 1);
    return finishTooLate(start, finish, plan.finish);
  }
  plan.start = addDays(finish, 1 - kMaxPlanDays);
  return startTooEarly(start, finish, plan.start);
}

}  // namespace

void C01App::C01_getDate(DatePanel* panel) {
  PlanInput& plan = C01_document().planToEdit();
  const wxDateTime d = panel->GetDate();
  // A pick on the start or finish panel is in the plan before it is
  // checked; a refused one stays, as the panel shows it.
  if (panel->GetRole() == ROLE_START) plan.start = d;
  if (panel->GetRole() == ROLE_FINISH) plan.finish = d;
  // A pick moved back within the limit is shown, then said.
  auto keptWithinLimit = [this, &plan](bool pickedFinish) {
    const wxString moved = keepWithinLimit(pickedFinish, plan);
    if (moved.empty()) return false;
    C01_showDocument();
    wxLogMessage("%s", moved);
    return true;
  };
  switch (panel->GetRole()) {
    case ROLE_START:
      if (before(d, today())) {
        reportStartBeforeToday();
        keptWithinLimit(false);
        return;
      }
      plan.finish = plan.start;
      C01_showDocument();
      C01_setStartPanel();
      break;
    case ROLE_FINISH: {
      if (before(d, today())) {
        wxLogMessage("You can not finish reading before today.");
        keptWithinLimit(true);
        return;
      }
      if (before(plan.finish, plan.start)) {
        reportFinishBeforeStart(plan.start, plan.finish);
        return;
      }
      if (keptWithinLimit(true)) return;
      C01_setFinishPanel();
      break;
    }
    case ROLE_DAYS_OFF:
      // A new day off past the limit is refused; un-marking always works.
      if (markedDaysOff(plan.daysOff) >= static_cast<size_t>(kMaxDaysOff) &&
          std::find(plan.daysOff.begin() + 1, plan.daysOff.end(),
                    dayIndexOf(d)) == plan.daysOff.end()) {
        wxLogMessage("%s", daysOffFull());
        return;
      }
      toggleDayOff(plan.daysOff, d);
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
  wxString daysOff;  // as a screen reader lists them, from the first
  for (int day = last; day >= 1; --day) {
    if (C01_dayOff(makeDate(year(date), month(date), day)) != 0) {
      applyLook(calendar, day, DayLook::DayOff);
      daysOff.Prepend(wxString::Format(daysOff.empty() ? "%d" : "%d, ", day));
    }
  }
  a11y::setDescription(calendar, daysOff.empty()
                                     ? wxString("No days off this month")
                                     : "Days off this month: " + daysOff);
  calendar->SayDay();
  panel->Refresh(true);
  calendar->Refresh(true);
  panel->ShowContents(true);
}

void C01App::C01_setStartPanel() {
  logMessage(kAppTag, "C01_setStartPanel\n");
  const wxDateTime start = C01_document().plan().start;
  const wxDateTime finish = mDoc.plan().finish;
  C01_markCalendar(pDateStart, dayOfMonth(start),
                   sameMonth(finish, start) ? dayOfMonth(finish) : 31);
}

void C01App::C01_setFinishPanel() {
  logMessage(kAppTag, "C01_setFinishPanel\n");
  const wxDateTime start = C01_document().plan().start;
  const wxDateTime finish = mDoc.plan().finish;
  C01_markCalendar(pDateFinish,
                   sameMonth(start, finish) ? dayOfMonth(start) : 1,
                   dayOfMonth(finish));
}

void C01App::C01_setDaysOffPanel() {
  logMessage(kAppTag, "C01_setDaysOffPanel\n");
  for (DatePanel* panel : pDateOff) panel->ShowContents(false);

  const wxDateTime start = C01_document().plan().start;
  const wxDateTime finish = mDoc.plan().finish;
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
