#include "export_commands.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <optional>

#include "log.h"
#include "plan_file.h"
#include "plan_messages.h"

namespace {
constexpr const char* kCaption = "Export";
}  // namespace

bool ExportCommands::exportAs(const ExportKind& kind) {
  using Tone = UserQuestions::Tone;
  logMessage(mTag, "C01_OnExport %s\n", kind.extension);

  // The calendar's placing and reminders first: whether to keep the file
  // up to date is asked before the file is chosen.
  std::optional<UserQuestions::CalendarChoice> calendar;
  std::string keptNow;
  if (kind.remembered) {
    const CalendarOptions now = mDoc.calendarOptions();
    keptNow = now.keep;
    calendar = mAsk.askCalendarOptions(now);
    if (!calendar) return false;
  }
  const PlanInput& plan = mDoc.plan();
  wxString suggested = plan.title;
  if (suggested.empty() || !checkPlanName(suggested).empty())
    suggested = "plan";
  suggested += "." + wxString(kind.extension);
  wxFileName books =
      wxFileName::DirName(mStartFolder + "/" + plan_messages::kBooksFolder);
  books.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
  wxString folder = books.GetPath();
  // The file kept up to date is offered again.
  const wxString kept(keptNow.c_str(), *wxConvFileName);
  if (!kept.empty()) {
    folder = wxFileName(kept).GetPath();
    suggested = wxFileName(kept).GetFullName();
  }
  wxString path = mAsk.chooseSaveFile(
      wxString::Format("Export the plan as a %s", kind.what), folder, suggested,
      kind.extension, kind.wildcard);
  if (path.empty()) return false;

  wxFileName name(path);
  if (name.GetExt().empty()) name.SetExt(kind.extension);
  path = name.GetFullPath();
  const wxString refused = checkPlanName(name.GetFullName());
  if (!refused.empty()) {
    mAsk.tell(plan_messages::badName(name.GetFullName(), refused), kCaption,
              Tone::kError);
    return false;
  }
  // The question is about the file that will be written, extension added:
  // a file selector's own question would be about the name as typed.
  // The file kept up to date is the plan's own to replace.
  wxStructStat there;
  if (wxLstat(path, &there) == 0 && path != kept &&
      !mAsk.confirm(plan_messages::replaceQuestion(path), kCaption))
    return false;
  if (calendar) {
    CalendarOptions options = calendar->options;
    options.keep.clear();
    if (calendar->keep) {
      name.MakeAbsolute();
      options.keep = name.GetFullPath().fn_str();
    }
    std::string why;
    if (!mDoc.setCalendarOptions(options, why)) {
      mAsk.tell(wxString::Format("can not keep %s up to date\n\n%s", path,
                                 wxString::FromUTF8(why)),
                kCaption, Tone::kError);
      return false;
    }
  }

  ExportDrawing drawing;
  if (kind.made != ExportMade::kText) drawing = mDrawing(kind);
  std::string error;
  if (!mDoc.exportTo(kind, std::string(path.fn_str()), drawing, error)) {
    mAsk.tell(wxString::Format("can not export %s\n\n%s", path,
                               wxString::FromUTF8(error)),
              kCaption, Tone::kError);
    return false;
  }
  mAsk.tell("exported " + path, kCaption, Tone::kInformation);
  return true;
}
