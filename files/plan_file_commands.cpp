#include "plan_file_commands.h"

#include <wx/filefn.h>

#include "log.h"
#include "plan_file.h"
#include "plan_messages.h"

namespace {

using Tone = UserQuestions::Tone;

std::string fileName(const wxString& path) {
  return std::string(static_cast<const char*>(path.fn_str()));
}

}  // namespace

wxString PlanFileCommands::savePath(const wxString& title) {
  return plan_messages::kBooksFolder +
         wxString::FromUTF8(fittedStem(title.utf8_string())) +
         plan_messages::kExtension;
}

bool PlanFileCommands::askToSave() {
  if (!mDoc.dirty()) return true;
  logMessage(mTag, "C01_askToSave\n");
  const wxString& title = mDoc.plan().title;
  const wxString question =
      title.empty() ? wxString("Save changes to this plan?")
                    : wxString::Format("Save changes to %s?", title);
  const UserQuestions::SaveAnswer answer = mAsk.askSave(question);
  if (answer == UserQuestions::SaveAnswer::kDiscard) {
    logMessage(mTag, "C01_askToSave discard\n");
    return true;
  }
  if (answer != UserQuestions::SaveAnswer::kSave) {
    logMessage(mTag, "C01_askToSave cancel\n");
    return false;
  }
  logMessage(mTag, "C01_askToSave save\n");
  // A Save refused or failed has said why; the plan stays to be kept.
  const bool saved = saveBook();
  logMessage(mTag, "C01_askToSave 99 %s\n", saved ? "saved" : "kept");
  return saved;
}

bool PlanFileCommands::newPlan(const wxDateTime& today) {
  if (!askToSave()) return false;
  mDoc.reset(today);
  mToldPath.clear();
  return true;
}

bool PlanFileCommands::open() {
  using namespace plan_messages;
  const wxString path = mAsk.chooseFile(kOpenTitle, kBooksFolder, kFilter);
  logMessage(mTag, "C01_OnOpen a\n");
  if (path.empty()) return false;
  wxSetWorkingDirectory(mStartFolder);
  logMessage(mTag, "C01_OnOpen b\n");
  return openFile(path);
}

bool PlanFileCommands::openFile(const wxString& path) {
  // The whole file is read and checked before anything changes, so a file
  // that is not a plan leaves the plan as it was.
  logMessage(mTag, "C01_OnOpen c\n");
  std::string error;
  ParsedPlan read;
  if (!loadPlanFile(fileName(path), read, error)) {
    logMessage(mTag, "C01_OnOpen not read %s\n", error.c_str());
    mAsk.tell(plan_messages::cannotOpen(path, wxString(error.c_str())),
              wxString(), Tone::kWarning);
    logMessage(mTag, "C01_OnOpen 99\n");
    return false;
  }
  logMessage(mTag, "C01_OnOpen opened\n");
  if (!askToSave()) {
    logMessage(mTag, "C01_OnOpen 99\n");
    return false;
  }
  // Page numbers kept to the fields' ranges, a file's own line ends and
  // number spellings left behind.
  mDoc.open(read.plan, fileName(path));
  logMessage(mTag, "C01_OnOpen 1\n");
  logMessage(mTag, "C01_OnOpen 2 %s\n", read.lines[1].c_str());
  logMessage(mTag, "C01_OnOpen 3 %s\n", read.lines[2].c_str());
  logMessage(mTag, "C01_OnOpen 4 %s\n", read.lines[3].c_str());
  logMessage(mTag, "C01_OnOpen 5 %s\n", read.lines[4].c_str());
  mToldPath.clear();
  return true;
}

bool PlanFileCommands::saveBook() {
  using namespace plan_messages;
  const wxString title = mDoc.plan().title;
  if (title.empty()) {
    mAsk.tell(kNoTitle, wxString(), Tone::kInformation);
    return false;
  }
  // The title names the file: it must not lead out of the books folder.
  const wxString refused = checkPlanName(title);
  if (!refused.empty()) {
    mAsk.tell(badName(title, refused), wxString(), Tone::kWarning);
    return false;
  }
  const wxString path = savePath(title);
  if (!save(path)) return false;
  // A title too long for a file name: said the first time only.
  if (fittedStem(title.utf8_string()) != title.utf8_string() &&
      path != mToldPath) {
    mToldPath = path;
    mAsk.tell(shortName(path), wxString(), Tone::kInformation);
  }
  return true;
}

bool PlanFileCommands::saveAs() {
  using namespace plan_messages;
  const wxString name = mAsk.enterText(kAskName, kAskNameCaption);
  if (name.empty()) return false;
  const wxString refused = checkPlanName(name);
  if (!refused.empty()) {
    mAsk.tell(badName(name, refused), wxString(), Tone::kWarning);
    return false;
  }
  const wxString path = kBooksFolder + name + kExtension;
  // The name is typed, so it can be another book's plan: whatever is there
  // (a file, a link, even a link to nothing) is replaced only on a yes.
  wxStructStat there;
  if (wxLstat(mStartFolder + "/" + path, &there) == 0 &&
      !mAsk.confirm(replaceQuestion(path), wxString()))
    return false;
  return save(path);
}

bool PlanFileCommands::save(const wxString& path) {
  using namespace plan_messages;
  wxSetWorkingDirectory(mStartFolder);
  // The log the plan has now, a log kept by older rules taken over first.
  if (mFindLog) mFindLog();

  // Written beside the old file and renamed over it, so a failure at any
  // point leaves the old plan whole. Saved under another name, the plan
  // keeps its log: the new file's own log, if it has one, is left as it is.
  std::string error, note;
  PlanDocument::LogCarried log;
  const bool written = mDoc.save(fileName(path), error, note, log);
  if (written && !log.failed.empty())
    logMessage(mTag, "C01_OnSave log not copied: %s\n", log.failed.c_str());
  else if (written && log.copied)
    logMessage(mTag, "C01_OnSave reading log copied from %s to %s\n",
               log.from.c_str(), log.to.c_str());
  logMessage(mTag, "C01_OnSave 99\n");
  if (written) {
    mAsk.tell(kSaved + path, wxString(), Tone::kInformation);
    keepCalendarUpToDate(mDoc, mAsk);
  } else {
    mAsk.tell(cannotSave(path, wxString(error.c_str())), wxString(),
              Tone::kWarning);
  }
  return written;
}
