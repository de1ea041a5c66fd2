// Re-plan from today, Days off every week and Finish from a pace: the
// Action menu's commands for keeping a plan on track. The arithmetic is in
// on_track.cpp, the plan's change in plan_document.cpp; here they meet the
// dialogs.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/html/helpctrl.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <algorithm>
#include <array>

#include "C01App.h"
#include "DatePanel.h"
#include "QRCalendarCtrl.h"
#include "dates.h"
#include "held_back.h"
#include "help.h"
#include "log.h"
#include "on_track.h"
#include "plan_limits.h"

namespace {

// Opened when asked for in a dialog; F1 on the window keeps showing the
// page in front.
constexpr const char* kHelpTopic = "QRNSTrack.htm";

// The toolkit's number dialog; wxID_HELP when the user asked for help.
int askNumber(wxWindow* parent, const wxString& message, const wxString& prompt,
              const wxString& caption, long proposed, long least, long most,
              long& answer) {
  wxNumberEntryDialog dialog(parent, message, prompt, caption, proposed, least,
                             most);
  endOnF1(dialog);
  const int id = dialog.ShowModal();
  answer = dialog.GetValue();
  // Out of range the toolkit gives -1; it cannot come from the spin box.
  if (id == wxID_OK && (answer < least || answer > most)) return wxID_CANCEL;
  return id;
}

// Seven weekday boxes in the calendars' order, ticked as the plan has them,
// with OK, Cancel and Help.
class WeeklyDaysOffDialog : public wxDialog {
 public:
  WeeklyDaysOffDialog(wxWindow* parent, WeekdaySet ticked, bool mondayFirst)
      : wxDialog(parent, wxID_ANY, "Days off every week") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                "Which days of the week will you not read?\n"
                                "They are days off from the start date to "
                                "the finish date."),
               0, wxALL, 10);
    for (int i = 0; i < 7; ++i) {
      const int weekday = mondayFirst ? (i + 1) % 7 : i;
      auto* box = new wxCheckBox(this, wxID_ANY, englishWeekDayName(weekday));
      box->SetValue((ticked & weekdayBit(weekday)) != 0);
      mBoxes[weekday] = box;
      sizer->Add(box, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    }
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL | wxHELP), 0,
               wxALL | wxEXPAND, 10);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_HELP); },
        wxID_HELP);
    endOnF1(*this);
    SetSizerAndFit(sizer);
    CentreOnParent();
  }

  WeekdaySet ticked() const {
    WeekdaySet set = kNoWeekdays;
    for (int weekday = 0; weekday < 7; ++weekday)
      if (mBoxes[weekday]->GetValue()) set |= weekdayBit(weekday);
    return set;
  }

 private:
  std::array<wxCheckBox*, 7> mBoxes{};
};

}  // namespace

void C01App::C01_refreshPage() {
  showHeldBack(pNotebook->GetCurrentPage());
  switch (pNotebook->GetSelection()) {
    case PAGE_START:
      C01_setStartPanel();
      break;
    case PAGE_FINISH:
      C01_setFinishPanel();
      break;
    case PAGE_DAYS_OFF:
      C01_setDaysOffPanel();
      break;
    case PAGE_PLAN:
      C01_setPlan();
      break;
    default:
      break;
  }
}

void C01App::C01_OnReplan(wxCommandEvent&) {
  logMessage(kAppTag, "C01_OnReplan\n");
  const wxString caption = "Re-plan from today";
  PlanDocument& document = C01_document();
  const PlanInput plan = document.plan();
  const wxDateTime now = today();
  // After a log, the page after the last one logged: where the reader is.
  // Once today's reading is logged the day is done, and the new plan starts
  // tomorrow: today's log then stands on track against it.
  ProgressLog logged;
  wxString unreadable;
  C01_progressLog(plan.title, logged, unreadable);
  const wxDateTime from = replanStart(logged, now);
  // Said before asking: no page read today can help a plan already over.
  wxString problem = replanProblem(plan, plan.firstPage, now, from);
  if (!problem.empty()) {
    wxMessageBox(problem, caption, wxOK | wxICON_INFORMATION, pFrame);
    return;
  }
  wxString question = wxString::Format(
      "Which page do you read first today, %s?\nThe rest of the book is "
      "spread again from today to %s.",
      formatDate(now), formatDate(plan.finish));
  if (!same(from, now))
    question = wxString::Format(
        "Today's reading is logged. Which page do you read first tomorrow, "
        "%s?\nThe rest of the book is spread again from tomorrow to %s.",
        formatDate(from), formatDate(plan.finish));
  long page = 0;
  const int answer = askNumber(
      pFrame, question, "Page:", caption,
      logged.empty() ? pageDueToday(plan, now) : pageAfterLog(plan, logged),
      plan.firstPage, plan.lastPage, page);
  if (answer == wxID_HELP) pHelp->Display(kHelpTopic);
  if (answer != wxID_OK) return;
  const DocumentResult done =
      document.replan(now, static_cast<int32_t>(page), from);
  if (!done.ok()) {
    wxMessageBox(done.problem, caption, wxOK | wxICON_INFORMATION, pFrame);
    return;
  }
  logMessage(kAppTag, "C01_OnReplan page %d\n", document.plan().firstPage);
  C01_showDocument();
  if (pNotebook->GetSelection() == PAGE_PLAN)
    C01_setPlan();
  else
    C01_selectPage(PAGE_PLAN);
}

void C01App::C01_OnWeeklyDaysOff(wxCommandEvent&) {
  logMessage(kAppTag, "C01_OnWeeklyDaysOff\n");
  PlanDocument& document = C01_document();
  const WeekdaySet wasOff = document.weeklyOff();
  WeeklyDaysOffDialog dialog(
      pFrame, wasOff, pDateStart->GetCalendar()->HasFlag(wxCAL_MONDAY_FIRST));
  const int answer = dialog.ShowModal();
  if (answer == wxID_HELP) pHelp->Display(kHelpTopic);
  if (answer != wxID_OK) return;
  const WeekdaySet nowOff = dialog.ticked();
  const DocumentResult done = document.weeklyDaysOff(nowOff, wasOff, true);
  if (!done.ok()) {
    wxMessageBox(done.problem + "\n\nNothing was changed.",
                 "Days off every week", wxOK | wxICON_INFORMATION, pFrame);
    return;
  }
  logMessage(kAppTag, "C01_OnWeeklyDaysOff %#x %zu\n", nowOff,
             markedDaysOff(document.plan().daysOff));
  C01_refreshPage();
}

void C01App::C01_OnPace(wxCommandEvent&) {
  logMessage(kAppTag, "C01_OnPace\n");
  const wxString caption = "Finish from a pace";
  PlanDocument& document = C01_document();
  const PlanInput plan = document.plan();
  const int32_t proposed =
      std::max<int32_t>(computePlanNumbers(plan).shownPagesPerDay, 1);
  long pace = 0;
  const int answer = askNumber(
      pFrame,
      wxString::Format("How many pages do you read a day?\nThe finish date "
                       "becomes the first day by which pages %d to %d are "
                       "read at that pace.",
                       plan.firstPage, plan.lastPage),
      "Pages a day:", caption, proposed, 1, kPageMax, pace);
  if (answer == wxID_HELP) pHelp->Display(kHelpTopic);
  if (answer != wxID_OK) return;
  const DocumentResult done = document.pace(static_cast<int32_t>(pace));
  if (!done.ok()) {
    wxMessageBox(done.problem + "\n\nNothing was changed.", caption,
                 wxOK | wxICON_INFORMATION, pFrame);
    return;
  }
  logMessage(
      kAppTag, "C01_OnPace %ld %s\n", pace,
      static_cast<const char*>(formatDate(document.plan().finish).utf8_str()));
  C01_showDocument();
  if (pNotebook->GetSelection() == PAGE_PLAN)
    C01_setPlan();
  else
    C01_selectPage(PAGE_PLAN);
}
