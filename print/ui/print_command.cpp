// Print and Preview from the window: the plan report filled from what the
// window holds; the steps around it are PrintCommands'.
#include <wx/frame.h>

#include "C01App.h"
#include "QRNS_PRINT.h"
#include "dates.h"
#include "print_commands.h"
#include "report_compose.h"

void C01App::C01_OnPrint(wxCommandEvent& event) {
  PrintCommands::Output output = PrintCommands::Output::kNone;
  if (event.GetId() == ID_PRINT) output = PrintCommands::Output::kPrint;
  if (event.GetId() == ID_PREVIEW) output = PrintCommands::Output::kPreview;
  PrintCommands(pFrame, pPrint).report(mstrTitle, output, [this] {
    const PlanInput plan = C01_planInput();
    // A log that can not be read leaves the report without its chart page;
    // Log my reading says what is wrong with it.
    ProgressLog log;
    wxString problem;
    if (!readWindowLog(mDoc, log, problem)) log.clear();
    // By chapters, the days' pages and chapters are the document's, as the
    // plan page shows them; a plan read by pages asks for no rows here.
    std::vector<PlanRow> rows;
    if (mDoc.chaptersInUse()) rows = mDoc.rows();
    return planReportComposer(plan, log, today(), rows);
  });
}

std::function<void(ReportModel&)> planReportComposer(
    const PlanInput& plan, const ProgressLog& log, const wxDateTime& today,
    const std::vector<PlanRow>& chapterRows) {
  const ReportChapters chapters{
      chapterRows,
      chapterRows.empty() ? nullptr : QRNS_PRINT::QRNSP_bodyTextWidth};
  return [plan, log, today, chapters](ReportModel& report) {
    composePlanReport(report, plan, QRNS_PRINT::QRNSP_headingFont(),
                      QRNS_PRINT::QRNSP_bodyFont(), log, today, chapters);
  };
}
