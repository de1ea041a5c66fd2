// Log my reading: the page reached today, kept in the reading log beside the
// plan's file. The log's format is in files/progress_file.cpp, its
// arithmetic in progress.cpp, its place and reading in plan_document.cpp,
// the command in plan_commands.cpp; here is how the window reads it.
#include <wx/notebook.h>

#include "C01App.h"
#include "dates.h"
#include "log.h"
#include "progress_file.h"

bool readWindowLog(PlanDocument& document, ProgressLog& log,
                   wxString& problem) {
  // Afresh each time: the page shows what another program (the command
  // line, a spreadsheet) wrote while the plan was open.
  LogTakeOver takeOver;
  std::string error;
  const bool read = document.readLogAfresh(log, error, &takeOver);
  const std::string path = document.logPath();
  if (takeOver.failed)
    logMessage(kAppTag, "C01_progressPath old log kept: %s\n",
               takeOver.error.c_str());
  else if (takeOver.done != TakeOver::None)
    logMessage(kAppTag, "C01_progressPath reading log %s from %s to %s\n",
               takeOver.done == TakeOver::Moved ? "moved" : "copied",
               takeOver.from.c_str(), path.c_str());
  if (read) return true;
  problem =
      wxString::Format("Your reading log %s can not be read: %s.",
                       wxString::FromUTF8(path), wxString::FromUTF8(error));
  return false;
}

void C01App::C01_OnLogReading(wxCommandEvent&) {
  logMessage(kAppTag, "C01_OnLogReading\n");
  PlanDocument& document = C01_document();
  // The log kept by the old rules is taken over first; a damaged log is
  // said before asking.
  ProgressLog log;
  wxString problem;
  readWindowLog(document, log, problem);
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
