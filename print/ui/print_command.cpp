#include <wx/frame.h>
#include <wx/printdlg.h>

#include "C01App.h"
#include "QRNS_PRINT.h"
#include "dates.h"
#include "log.h"
#include "report_compose.h"

void C01App::C01_OnPrint(wxCommandEvent& event) {
  logMessage(kComposeTag, "1\n");
  logMessage(kComposeTag, "new\n");
  pPrint = new QRNS_PRINT();
  logMessage(kComposeTag, "init\n");
  pPrint->QRNSP_init(mstrTitle, pFrame);
  QRNS_PRINT::QRNSP_loadPageSetup(pPrint->mPrintData);

  const PlanInput plan = C01_planInput();
  // A log that can not be read leaves the report without its chart page;
  // Log my reading says what is wrong with it.
  ProgressLog log;
  wxString problem;
  if (!readWindowLog(mDoc, log, problem)) log.clear();
  pPrint->QRNSP_compose(planReportComposer(plan, log, today()));

  logMessage(kComposeTag, "preview\n");
  if (event.GetId() == ID_PRINT) {
    pPrint->QRNSP_printReport(false);
    delete pPrint;
  } else if (event.GetId() == ID_PREVIEW) {
    bool handedOver = false;
    if (!pPrint->QRNSP_previewReport(&handedOver) && !handedOver) delete pPrint;
  } else {
    delete pPrint;
  }
  // Released or owned by the preview now; never to be used again from here.
  pPrint = nullptr;
  logMessage(kComposeTag, "99\n");
}

void C01App::C01_OnPageSetup(wxCommandEvent&) {
  logMessage(kAppTag, "C01_OnPageSetup\n");
  wxPrintData kept;
  QRNS_PRINT::QRNSP_loadPageSetup(kept);
  wxPageSetupDialogData data(kept);
  wxPageSetupDialog dialog(pFrame, &data);
  if (dialog.ShowModal() != wxID_OK) return;
  QRNS_PRINT::QRNSP_savePageSetup(
      dialog.GetPageSetupDialogData().GetPrintData());
}

std::function<void(ReportModel&)> planReportComposer(const PlanInput& plan,
                                                     const ProgressLog& log,
                                                     const wxDateTime& today) {
  return [plan, log, today](ReportModel& report) {
    composePlanReport(report, plan, QRNS_PRINT::QRNSP_headingFont(),
                      QRNS_PRINT::QRNSP_bodyFont(), log, today);
  };
}
