// Re-plan from today, Days off every week, Finish from a pace, Log my
// reading, Chapters and Start after another plan: the Action menu's commands
// for keeping a plan on track. The arithmetic is in on_track.cpp, the
// commands themselves in plan_commands.cpp; here they meet the dialogs.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/html/helpctrl.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <array>

#include "C01App.h"
#include "DatePanel.h"
#include "QRCalendarCtrl.h"
#include "calendar_dialog.h"
#include "chapters_dialog.h"
#include "dates.h"
#include "held_back.h"
#include "help.h"
#include "log.h"
#include "on_track.h"
#include "plan_commands.h"
#include "plan_file_commands.h"
#include "plan_limits.h"

namespace {

// Opened when asked for in a dialog; F1 on the window keeps showing the
// page in front.
constexpr const char* kHelpTopic = "QRNSTrack.htm";
constexpr const char* kCalendarHelpTopic = "QRNSCal.htm";
constexpr const char* kChaptersHelpTopic = "QRNSChap.htm";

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

// The commands' questions as the window's dialogs, over the main window; a
// dialog's Help opens the help on keeping a plan on track. The file
// commands' messages have no parent, as they never had.
class WindowQuestions : public UserQuestions {
 public:
  WindowQuestions(C01Widgets& ui, bool tellOverFrame)
      : mUi(ui), mTellOverFrame(tellOverFrame) {}

  std::optional<long> askNumber(const wxString& message, const wxString& prompt,
                                const wxString& caption, long proposed,
                                long least, long most) override {
    wxNumberEntryDialog dialog(mUi.pFrame, message, prompt, caption, proposed,
                               least, most);
    endOnF1(dialog);
    const int id = dialog.ShowModal();
    if (id == wxID_HELP) mUi.pHelp->Display(kHelpTopic);
    const long answer = dialog.GetValue();
    // Out of range the toolkit gives -1; it cannot come from the spin box.
    if (id != wxID_OK || answer < least || answer > most) return std::nullopt;
    return answer;
  }

  std::optional<WeekdaySet> askWeekdays(WeekdaySet ticked) override {
    WeeklyDaysOffDialog dialog(
        mUi.pFrame, ticked,
        mUi.pDateStart->GetCalendar()->HasFlag(wxCAL_MONDAY_FIRST));
    const int id = dialog.ShowModal();
    if (id == wxID_HELP) mUi.pHelp->Display(kHelpTopic);
    if (id != wxID_OK) return std::nullopt;
    return dialog.ticked();
  }

  void tell(const wxString& message, const wxString& caption,
            Tone tone) override {
    long icon = wxICON_INFORMATION;
    if (tone == Tone::kWarning) icon = wxICON_WARNING;
    if (tone == Tone::kError) icon = wxICON_ERROR;
    wxMessageBox(message, caption, wxOK | icon,
                 mTellOverFrame ? mUi.pFrame : nullptr);
  }

  SaveAnswer askSave(const wxString& question) override {
    wxMessageDialog ask(mUi.pFrame, question, wxString(),
                        wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_QUESTION);
    ask.SetYesNoCancelLabels("&Save", "Do&n't save", "Cancel");
    const int answer = ask.ShowModal();
    if (answer == wxID_NO) return SaveAnswer::kDiscard;
    return answer == wxID_YES ? SaveAnswer::kSave : SaveAnswer::kCancel;
  }

  wxString chooseFile(const wxString& title, const wxString& folder,
                      const wxString& filter) override {
    return wxFileSelector(title, folder, wxString(), wxString(), filter, 0,
                          nullptr);
  }

  // No wxFD_OVERWRITE_PROMPT: the selector would ask about the name as
  // typed, before an extension is added, with replacing as its default.
  wxString chooseSaveFile(const wxString& title, const wxString& folder,
                          const wxString& name, const wxString& extension,
                          const wxString& filter) override {
    const wxString path = wxFileSelector(title, folder, name, extension, filter,
                                         wxFD_SAVE, mUi.pFrame);
    wxSetWorkingDirectory(mUi.mstrStartFolder);
    return path;
  }

  wxString enterText(const wxString& message,
                     const wxString& caption) override {
    return wxGetTextFromUser(message, caption, wxString(), mUi.pFrame,
                             wxDefaultCoord, wxDefaultCoord, true);
  }

  bool confirm(const wxString& question, const wxString& caption) override {
    return wxMessageBox(question, caption,
                        wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
                        mUi.pFrame) == wxYES;
  }

  std::optional<CalendarChoice> askCalendarOptions(
      const CalendarOptions& now) override {
    CalendarDialog dialog(mUi.pFrame, now);
    const int id = dialog.ShowModal();
    if (id == wxID_HELP) mUi.pHelp->Display(kCalendarHelpTopic);
    if (id != wxID_OK) return std::nullopt;
    return dialog.choice();
  }

  std::optional<ChapterChoice> askChapters(const ChapterChoice& now,
                                           int32_t firstPage,
                                           int32_t lastPage) override {
    ChaptersDialog dialog(mUi.pFrame, now.chapters, now.byEnd, firstPage,
                          lastPage);
    const int id = dialog.ShowModal();
    if (id == wxID_HELP) mUi.pHelp->Display(kChaptersHelpTopic);
    if (id != wxID_OK) return std::nullopt;
    return ChapterChoice{dialog.chapters(), dialog.byEnd()};
  }

 private:
  C01Widgets& mUi;
  bool mTellOverFrame;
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

namespace {

// After a command changed the plan: the plan page, computed again.
void showPlanPage(C01App& app, C01Widgets& ui) {
  if (ui.pNotebook->GetSelection() == PAGE_PLAN)
    app.C01_setPlan();
  else
    app.C01_selectPage(PAGE_PLAN);
}

// The same after its pages or dates changed, which the fields show first.
void showOnPlanPage(C01App& app, C01Widgets& ui) {
  app.C01_showDocument();
  showPlanPage(app, ui);
}

}  // namespace

void bindTrackMenu(C01App& app, C01Widgets& ui) {
  app.Bind(
      wxEVT_MENU,
      [&app, &ui](wxCommandEvent&) {
        logMessage(kAppTag, "C01_OnReplan\n");
        PlanDocument& document = app.C01_document();
        // A log that cannot be read is no log here; Log my reading says why.
        ProgressLog logged;
        wxString unreadable;
        readWindowLog(document, logged, unreadable);
        if (!PlanCommands(document, app.C01_questions())
                 .replan(today(), logged))
          return;
        logMessage(kAppTag, "C01_OnReplan page %d\n",
                   document.plan().firstPage);
        showOnPlanPage(app, ui);
      },
      ID_REPLAN);
  app.Bind(
      wxEVT_MENU,
      [&app](wxCommandEvent&) {
        logMessage(kAppTag, "C01_OnWeeklyDaysOff\n");
        PlanDocument& document = app.C01_document();
        if (!PlanCommands(document, app.C01_questions()).weeklyDaysOff())
          return;
        logMessage(kAppTag, "C01_OnWeeklyDaysOff %#x %zu\n",
                   document.weeklyTicked(),
                   markedDaysOff(document.plan().daysOff));
        app.C01_refreshPage();
      },
      ID_WEEKLY_OFF);
  app.Bind(
      wxEVT_MENU,
      [&app, &ui](wxCommandEvent&) {
        logMessage(kAppTag, "C01_OnPace\n");
        PlanDocument& document = app.C01_document();
        long pace = 0;
        if (!PlanCommands(document, app.C01_questions()).pace(pace)) return;
        logMessage(kAppTag, "C01_OnPace %ld %s\n", pace,
                   static_cast<const char*>(
                       formatDate(document.plan().finish).utf8_str()));
        showOnPlanPage(app, ui);
      },
      ID_PACE);
  app.Bind(
      wxEVT_MENU,
      [&app, &ui](wxCommandEvent&) {
        logMessage(kAppTag, "C01_OnLogReading\n");
        PlanDocument& document = app.C01_document();
        // The log kept by the old rules is taken over first; a damaged log
        // is said before asking.
        ProgressLog log;
        wxString problem;
        readWindowLog(document, log, problem);
        long page = 0;
        if (!PlanCommands(document, app.C01_questions())
                 .logReading(today(), problem, page))
          return;
        logMessage(kAppTag, "C01_OnLogReading page %ld\n", page);
        showPlanPage(app, ui);
      },
      ID_LOG_READING);
  app.Bind(
      wxEVT_MENU,
      [&app, &ui](wxCommandEvent&) {
        logMessage(kAppTag, "C01_OnChapters\n");
        if (!PlanCommands(app.C01_document(), app.C01_questions()).chapters())
          return;
        showPlanPage(app, ui);
      },
      ID_CHAPTERS);
  app.Bind(
      wxEVT_MENU,
      [&app, &ui](wxCommandEvent&) {
        logMessage(kAppTag, "C01_OnStartAfter\n");
        PlanDocument& document = app.C01_document();
        if (!PlanCommands(document, app.C01_questions()).startAfter(today()))
          return;
        logMessage(kAppTag, "C01_OnStartAfter %s\n",
                   static_cast<const char*>(
                       formatDate(document.plan().start).utf8_str()));
        showOnPlanPage(app, ui);
      },
      ID_START_AFTER);
}

UserQuestions& C01App::C01_questions() {
  if (!pQuestions)
    pQuestions = std::make_unique<WindowQuestions>(widgets(), true);
  return *pQuestions;
}

PlanFileCommands& C01App::C01_files() {
  if (!pFiles) {
    pFileQuestions = std::make_unique<WindowQuestions>(widgets(), false);
    pFiles = std::make_unique<PlanFileCommands>(
        mDoc, *pFileQuestions, kAppTag, mstrStartFolder, [this] {
          ProgressLog log;
          wxString problem;
          readWindowLog(mDoc, log, problem);
        });
  }
  return *pFiles;
}
