// Log my reading: the page reached today, kept in the reading log beside the
// plan's file. The log's format is in files/progress_file.cpp,
// its arithmetic in progress.cpp; here it meets the dialog.
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/numdlg.h>

#include "C01App.h"
#include "dates.h"
#include "help.h"
#include "log.h"
#include "plan_messages.h"
#include "progress_file.h"

namespace {

constexpr const char* kHelpTopic = "QRNSTrack.htm";
constexpr const char* kCaption = "Log my reading";

}  // namespace

std::string C01App::C01_progressPath(const wxString& title,
                                     std::string& error) const {
  if (mDoc.path().empty()) {
    // Only a title Save would take names the plan's file.
    if (title.empty()) {
      error = "the plan has no title to name its reading log after";
      return std::string();
    }
    const wxString refused = checkPlanName(title);
    if (!refused.empty()) {
      error =
          "the title can not name the reading log: " + refused.utf8_string();
      return std::string();
    }
  }
  // From the folder the program started in: a file dialog may have moved
  // the working folder since.
  const wxString plan = C01_planPath(title);
  const std::string planPath =
      (plan.StartsWith("/") ? plan : mstrStartFolder + "/" + plan)
          .utf8_string();
  const std::string path = progressPathOf(planPath);
  // Logs were named after the title: beside the plan (the command line's
  // way) or in the books folder whatever the plan's folder (the window's).
  std::string unnamed;
  const std::vector<std::string> old = {
      progressPathBeside(planPath, title, unnamed),
      progressPathBeside(
          (mstrStartFolder + "/" + plan_messages::kBooksFolder).utf8_string(),
          title, unnamed)};
  TakeOver done = TakeOver::None;
  std::string from, failed;
  if (!takeOverProgress(path, old, done, from, failed))
    logMessage(kAppTag, "C01_progressPath old log kept: %s\n", failed.c_str());
  else if (done != TakeOver::None)
    logMessage(kAppTag, "C01_progressPath reading log %s from %s to %s\n",
               done == TakeOver::Moved ? "moved" : "copied", from.c_str(),
               path.c_str());
  return path;
}

bool C01App::C01_progressLog(const wxString& title, ProgressLog& log,
                             wxString& problem) const {
  log.clear();
  std::string error;
  const std::string path = C01_progressPath(title, error);
  if (path.empty()) return true;  // no log can exist for such a title
  if (readProgressFile(path, log, error)) return true;
  problem =
      wxString::Format("Your reading log %s can not be read: %s.",
                       wxString::FromUTF8(path), wxString::FromUTF8(error));
  return false;
}

void C01App::C01_OnLogReading(wxCommandEvent&) {
  logMessage(kAppTag, "C01_OnLogReading\n");
  PlanDocument& document = C01_document();
  const PlanInput plan = document.plan();
  std::string error;
  const std::string path = C01_progressPath(plan.title, error);
  if (path.empty()) {
    wxMessageBox(wxString::Format("There is no reading log for this plan: "
                                  "%s.\n\nGive the book a title first.",
                                  wxString::FromUTF8(error)),
                 kCaption, wxOK | wxICON_INFORMATION, pFrame);
    return;
  }
  // A damaged log is said before asking: the entry could not be kept.
  ProgressLog log;
  wxString problem;
  if (!C01_progressLog(plan.title, log, problem)) {
    wxMessageBox(problem +
                     "\n\nNothing was written: fix the file or move it "
                     "away, then log your reading again.",
                 kCaption, wxOK | wxICON_WARNING, pFrame);
    return;
  }
  const wxDateTime now = today();
  wxNumberEntryDialog dialog(
      pFrame,
      wxString::Format("Up to which page have you read today, %s?",
                       formatDate(now)),
      "Page:", kCaption, PlannedPages(plan).by(now), plan.firstPage - 1,
      plan.lastPage);
  endOnF1(dialog);
  const int answer = dialog.ShowModal();
  if (answer == wxID_HELP) pHelp->Display(kHelpTopic);
  const long page = dialog.GetValue();
  // Out of range the toolkit gives -1, which a spin box cannot hold.
  if (answer != wxID_OK || page < plan.firstPage - 1 || page > plan.lastPage)
    return;
  const DocumentResult done = document.log(now, static_cast<int32_t>(page));
  if (!done.ok()) {
    // The document names the log as the window does; the reason follows.
    wxString reason = done.problem;
    reason.StartsWith(wxString::FromUTF8(path + ": "), &reason);
    wxMessageBox(plan_messages::cannotSave(wxString::FromUTF8(path), reason),
                 kCaption, wxOK | wxICON_WARNING, pFrame);
    return;
  }
  logMessage(kAppTag, "C01_OnLogReading page %ld\n", page);
  if (pNotebook->GetSelection() == PAGE_PLAN)
    C01_setPlan();
  else
    C01_selectPage(PAGE_PLAN);
}
