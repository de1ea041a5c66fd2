// Log my reading: the page reached today, kept in the reading log beside the
// plan's file. The log's format is in files/progress_file.cpp, its
// arithmetic in progress.cpp, the command in plan_commands.cpp; here is
// where the window finds the log.
#include <wx/notebook.h>

#include "C01App.h"
#include "dates.h"
#include "log.h"
#include "plan_messages.h"
#include "progress_file.h"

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
  const wxString title = document.plan().title;
  // The log kept by the old rules is taken over first; a damaged log is
  // said before asking.
  std::string error;
  ProgressLog log;
  wxString problem;
  if (!C01_progressPath(title, error).empty())
    C01_progressLog(title, log, problem);
  long page = 0;
  if (!PlanCommands(document, C01_questions())
           .logReading(today(), problem, page))
    return;
  logMessage(kAppTag, "C01_OnLogReading page %ld\n", page);
  if (pNotebook->GetSelection() == PAGE_PLAN)
    C01_setPlan();
  else
    C01_selectPage(PAGE_PLAN);
}
