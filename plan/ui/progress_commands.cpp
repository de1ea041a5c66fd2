// The reading log as the window reads it: the page reached each day, kept
// beside the plan's file. The log's format is in files/progress_file.cpp,
// its arithmetic in progress.cpp, its place and reading in
// plan_document.cpp, Log my reading in plan_commands.cpp and the menu's
// binding in on_track_commands.cpp.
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
