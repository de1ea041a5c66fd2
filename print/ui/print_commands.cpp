/*
 * Runs the print, preview and page setup commands around a QRNS_PRINT. The two methods meet in the
 * stored page setup: pageSetup() saves it and report() loads it into each new printout. mLatest
 * refers to the caller's own pointer, so the caller sees the printout while compose runs.
 */
#include "print_commands.h"

#include <wx/printdlg.h>

#include "log.h"
#include "report_compose.h"

void PrintCommands::report(const wxString& title, Output output,
                           const MakeComposer& compose) {
  logMessage(kComposeTag, "1\n");
  logMessage(kComposeTag, "new\n");
  mLatest = new QRNS_PRINT();
  logMessage(kComposeTag, "init\n");
  mLatest->QRNSP_init(title, mWindow);
  QRNS_PRINT::QRNSP_loadPageSetup(mLatest->mPrintData);
  // The paper must be loaded by now, since composing divides the report into pages for it.
  mLatest->QRNSP_compose(compose());

  logMessage(kComposeTag, "preview\n");
  if (output == Output::kPrint) {
    mLatest->QRNSP_printReport(false);
    delete mLatest;
  } else if (output == Output::kPreview) {
    bool handedOver = false;
    // False with handedOver set means the preview has already released the printout, and deleting
    // it here would free it twice.
    if (!mLatest->QRNSP_previewReport(&handedOver) && !handedOver)
      delete mLatest;
  } else {
    delete mLatest;
  }
  // Released or owned by the preview now; never to be used again from here.
  mLatest = nullptr;
  logMessage(kComposeTag, "99\n");
}

void PrintCommands::pageSetup(const char* traceTag) {
  logMessage(traceTag, "C01_OnPageSetup\n");
  wxPrintData kept;
  QRNS_PRINT::QRNSP_loadPageSetup(kept);
  wxPageSetupDialogData data(kept);
  wxPageSetupDialog dialog(mWindow, &data);
  if (dialog.ShowModal() != wxID_OK) return;
  QRNS_PRINT::QRNSP_savePageSetup(
      dialog.GetPageSetupDialogData().GetPrintData());
}
