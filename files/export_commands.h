// Export PDF, Export Calendar and Export CSV over a plan document: the file
// asked for, checked and written, and what became of it said. They ask
// through UserQuestions (the window's dialogs, or answers a test scripts),
// so they run without a display; the report is drawn by the caller.
#pragma once

#include <wx/string.h>

#include <functional>

#include "export_kinds.h"
#include "export_writer.h"
#include "plan_commands.h"
#include "plan_document.h"

class ExportCommands {
 public:
  /// The drawing of a kind the caller makes (the report), asked for once
  /// the file to write is settled: what it draws with (the reading log, the
  /// paper) is gathered then, not for a command given up before. Needed
  /// for every kind not made of text.
  using DrawingFor = std::function<ExportDrawing(const ExportKind& kind)>;

  /// Records go under traceTag. The books folder, where the file dialog
  /// opens, is found from startFolder, the working folder at start-up.
  ExportCommands(PlanDocument& document, UserQuestions& ask,
                 const char* traceTag, const wxString& startFolder,
                 DrawingFor drawing)
      : mDoc(document),
        mAsk(ask),
        mTag(traceTag),
        mStartFolder(startFolder),
        mDrawing(std::move(drawing)) {}

  /// Asks where to write the plan as kind, suggesting its title (or "plan"
  /// when the title cannot name a file) in the books folder; a name without
  /// an extension gets the kind's. A file already there is replaced only on
  /// a yes. True when written; cancelled, refused or failed, the user has
  /// been told why where there is a why.
  bool exportAs(const ExportKind& kind);

 private:
  PlanDocument& mDoc;
  UserQuestions& mAsk;
  const char* mTag;
  wxString mStartFolder;
  DrawingFor mDrawing;
};
