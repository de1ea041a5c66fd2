// Export PDF, Export Calendar and Export CSV: the plan written for the
// programs readers keep their documents, days and tables in. The commands
// are in export_commands.cpp of the files core; here the File menu's items
// reach them and the report is drawn.
#include "export_commands.h"

#include <wx/cmndata.h>

#include "C01App.h"
#include "QRNS_PRINT.h"
#include "dates.h"
#include "export_kinds.h"
#include "export_menu.h"
#include "pdf_export.h"

void bindExportMenu(C01App& app, const C01Widgets& ui) {
  app.Bind(
      wxEVT_MENU,
      [&app, &ui](wxCommandEvent& event) {
        const ExportKind* kind = exportKindOfMenu(event.GetId());
        if (!kind) return;
        PlanDocument& document = app.C01_document();
        // The PDF: the report as Print draws it, chart page included. A log
        // that can not be read leaves the chart out, as Print does.
        const auto draw = [&document](const ExportKind& drawn) {
          PdfOptions options;
          if (drawn.made == ExportMade::kReport) {
            wxString problem;
            if (!readWindowLog(document, options.log, problem))
              options.log.clear();
            options.today = today();
            wxPrintData page;
            QRNS_PRINT::QRNSP_loadPageSetup(page);
            options.paper = page.GetPaperId();
            options.landscape = page.GetOrientation() == wxLANDSCAPE;
            // By chapters, the report's days are the plan page's.
            if (document.chaptersInUse()) options.chapterRows = document.rows();
          }
          return ExportDrawing([options](const PlanInput& plan,
                                         const std::string& path,
                                         std::string& error) {
            return exportPlanPdf(plan, options, path, error);
          });
        };
        ExportCommands(document, app.C01_questions(), kAppTag,
                       ui.mstrStartFolder, draw)
            .exportAs(*kind);
      },
      ID_EXPORT_PDF, ID_EXPORT_CSV);
}
