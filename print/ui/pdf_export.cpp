#include "pdf_export.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <wx/graphics.h>

#include "QRNS_PRINT.h"
#include "page_dc.h"
#include "plan_file.h"
#include "report_compose.h"

namespace {

constexpr int kPointsPerInch = 72;
constexpr int kScreenPpi = 96;

bool drawPages(QRNS_PRINT& printout, const PlanInput& plan,
               const PdfOptions& options, cairo_t* cr, wxSize pagePt) {
  printout.QRNSP_init(plan.title, nullptr);
  PageDC dc(cr, pagePt, kPointsPerInch);
  if (!dc.IsOk()) return false;
  // The report is composed for the very page it is drawn on, so once.
  printout.QRNSP_setOffScreenPage(&dc, kPointsPerInch, kScreenPpi);
  printout.QRNSP_compose(planReportComposer(plan, options.log, options.today,
                                            options.chapterRows));
  printout.QRNSP_closeLastPage("exportPlanPdf");
  printout.QRNSP_beginOffScreen(&dc, kPointsPerInch, kScreenPpi);
  const int pages = printout.QRNSP_pageCount();
  bool drawn = true;
  for (int page = 1; page <= pages && drawn; ++page) {
    drawn = printout.OnPrintPage(page);
    dc.GetGraphicsContext()->Flush();
    cairo_show_page(cr);
  }
  printout.QRNSP_endOffScreen();
  return drawn;
}

}  // namespace

bool exportPlanPdf(const PlanInput& plan, const std::string& path,
                   std::string& error) {
  return exportPlanPdf(plan, PdfOptions{}, path, error);
}

bool exportPlanPdf(const PlanInput& plan, const PdfOptions& options,
                   const std::string& path, std::string& error) {
  // The document is made in memory and then written like a plan file, so a
  // failure leaves no partial file and an old file untouched.
  std::string bytes;
  // The chosen paper in points, as the printout measures it at 72 dpi.
  QRNS_PRINT printout;
  printout.mPrintData.SetPaperId(static_cast<wxPaperSize>(options.paper));
  printout.mPrintData.SetOrientation(options.landscape ? wxLANDSCAPE
                                                       : wxPORTRAIT);
  wxSize pagePt, pageMM;
  printout.QRNSP_pageSize(kPointsPerInch, &pagePt, &pageMM);
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      appendToString, &bytes, pagePt.x, pagePt.y);
  cairo_t* cr = cairo_create(surface);
  const bool drawn = drawPages(printout, plan, options, cr, pagePt);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(status);
    return false;
  }
  if (!drawn) {
    error = "the pages could not be drawn";
    return false;
  }
  return writeFileAtomically(path, bytes, error);
}
