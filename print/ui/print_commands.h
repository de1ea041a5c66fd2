// Print, Preview and Page Setup: a report made and printed or previewed on
// the paper chosen, and the paper chosen. What fills the report is the
// caller's; these are the steps around it and who releases the printout.
#pragma once

#include <wx/string.h>

#include <functional>

#include "QRNS_PRINT.h"

class wxWindow;

class PrintCommands {
 public:
  /// What becomes of the report made.
  enum class Output { kPrint, kPreview, kNone };
  /// What fills the report, asked for once the printout is made.
  using MakeComposer = std::function<QRNS_PRINT::Composer()>;

  /// The report, the preview and the dialog belong to window. latest holds
  /// the printout while it is made, null again once the command is done.
  PrintCommands(wxWindow* window, QRNS_PRINT*& latest)
      : mWindow(window), mLatest(latest) {}

  /// Print or Preview: a new printout titled title on the paper chosen,
  /// filled by what compose gives, then printed on the current printer or
  /// shown in the preview, which then owns it.
  void report(const wxString& title, Output output,
              const MakeComposer& compose);
  /// Page Setup: the paper and its orientation, kept for Print, Preview
  /// and Export PDF when the user chooses OK. Its record goes under
  /// traceTag.
  void pageSetup(const char* traceTag);

 private:
  wxWindow* mWindow;
  QRNS_PRINT*& mLatest;
};
