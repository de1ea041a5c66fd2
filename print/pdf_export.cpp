#include "pdf_export.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include "QRNS_PRINT.h"
#include "plan_file.h"
#include "report_compose.h"

namespace {

// Letter in PDF points.
constexpr int kPageWidthPt = 612;
constexpr int kPageHeightPt = 792;
constexpr int kPointsPerInch = 72;
constexpr int kScreenPpi = 96;

// A drawing context over a cairo context reports no size of its own; the
// printout needs the page's size and resolution to scale its drawing.
class PageGCDCImpl : public wxGCDCImpl {
 public:
  PageGCDCImpl(wxDC* owner, wxGraphicsContext* context)
      : wxGCDCImpl(owner, context) {}
  void DoGetSize(int* width, int* height) const override {
    if (width) *width = kPageWidthPt;
    if (height) *height = kPageHeightPt;
  }
  wxSize GetPPI() const override {
    return wxSize(kPointsPerInch, kPointsPerInch);
  }
};

class PageDC : public wxDC {
 public:
  explicit PageDC(wxGraphicsContext* context)
      : wxDC(new PageGCDCImpl(this, context)) {}
};

bool drawPages(const PlanInput& plan, cairo_t* cr) {
  QRNS_PRINT printout;
  printout.QRNSP_init(plan.title, nullptr);
  composePlanReport(printout, plan, QRNS_PRINT::QRNSP_headingFont(),
                    QRNS_PRINT::QRNSP_bodyFont());
  printout.QRNSP_closeLastPage("exportPlanPdf");

  wxGraphicsContext* context =
      wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(
          cr);
  if (!context) return false;
  PageDC dc(context);  // owns the graphics context
  printout.QRNSP_beginOffScreen(&dc, kPointsPerInch, kScreenPpi);
  const int pages = printout.QRNSP_pageCount();
  bool drawn = true;
  for (int page = 1; page <= pages && drawn; ++page) {
    drawn = printout.OnPrintPage(page);
    context->Flush();
    cairo_show_page(cr);
  }
  printout.QRNSP_endOffScreen();
  return drawn;
}

}  // namespace

bool exportPlanPdf(const PlanInput& plan, const std::string& path,
                   std::string& error) {
  // The document is made in memory and then written like a plan file, so a
  // failure leaves no partial file and an old file untouched.
  std::string bytes;
  auto append = [](void* closure, const unsigned char* data,
                   unsigned int length) {
    static_cast<std::string*>(closure)->append(
        reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      append, &bytes, kPageWidthPt, kPageHeightPt);
  cairo_t* cr = cairo_create(surface);
  const bool drawn = drawPages(plan, cr);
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
