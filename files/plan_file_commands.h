// New, Open, Save and Save As over a plan document, and the question asked
// before a plan with changes is let go. They ask through UserQuestions (the
// window's dialogs, or answers a test scripts), so they run without a
// display, and write the trace records these commands have always written.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <functional>
#include <string>

#include "plan_commands.h"
#include "plan_document.h"

class PlanFileCommands {
 public:
  /// Records go under traceTag. Plans are named from startFolder, the
  /// working folder at start-up, made the working folder again after a file
  /// dialog. findLog runs before a save: it finds the plan's reading log by
  /// the caller's rules (taking over one named by older ones), for Save to
  /// carry it along.
  PlanFileCommands(PlanDocument& document, UserQuestions& ask,
                   const char* traceTag, const wxString& startFolder,
                   std::function<void()> findLog)
      : mDoc(document),
        mAsk(ask),
        mTag(traceTag),
        mStartFolder(startFolder),
        mFindLog(std::move(findLog)) {}

  /// Before the plan is let go: when it has changes, asks "Save changes to
  /// <title>?". False when the user cancels, or asks to save and the plan is
  /// not written; the plan is then to be kept.
  bool askToSave();
  /// New: a fresh plan once the old one may go. True when made.
  bool newPlan(const wxDateTime& today);
  /// Open: asks for a file and opens it. True when a plan was opened.
  bool open();
  /// Open's reading of a chosen file: checked whole, or refused with a
  /// message and the plan left as it was. True when opened.
  bool openFile(const wxString& path);
  /// Save: the plan to its title's file in the books folder. True when
  /// written.
  bool saveBook();
  /// Save As: the plan to a typed name in the books folder, a file there
  /// replaced only on a yes. True when written.
  bool saveAs();
  /// Writes the plan to path and says how it went; true when written.
  bool save(const wxString& path);

  /// The file Save writes for title: in the books folder, the title
  /// shortened when it is too long to name the file and its reading log.
  static wxString savePath(const wxString& title);

 private:
  PlanDocument& mDoc;
  UserQuestions& mAsk;
  const char* mTag;
  wxString mStartFolder;
  std::function<void()> mFindLog;
  /// The shortened file a long title was last saved as, said once.
  wxString mToldPath;
};
