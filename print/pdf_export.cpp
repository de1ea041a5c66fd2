#include "pdf_export.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "QRNS_PRINT.h"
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

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool syncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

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
  printout.SetDC(&dc);
  printout.SetPPIScreen(kScreenPpi, kScreenPpi);
  printout.SetPPIPrinter(kPointsPerInch, kPointsPerInch);
  printout.SetPageSizePixels(kPageWidthPt, kPageHeightPt);
  printout.SetPageSizeMM(216, 279);
  printout.SetPaperRectPixels(wxRect(0, 0, kPageWidthPt, kPageHeightPt));
  printout.OnPreparePrinting();
  printout.OnBeginPrinting();
  const int pages = printout.QRNSP_pageCount();
  printout.OnBeginDocument(1, pages);
  bool drawn = true;
  for (int page = 1; page <= pages && drawn; ++page) {
    drawn = printout.OnPrintPage(page);
    context->Flush();
    cairo_show_page(cr);
  }
  printout.OnEndDocument();
  printout.OnEndPrinting();
  printout.SetDC(nullptr);
  return drawn;
}

}  // namespace

bool exportPlanPdf(const PlanInput& plan, const std::string& path,
                   std::string& error) {
  std::string temp = folderOf(path) + "/.velisto-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  ::close(fd);

  cairo_surface_t* surface =
      cairo_pdf_surface_create(temp.c_str(), kPageWidthPt, kPageHeightPt);
  cairo_t* cr = cairo_create(surface);
  const bool drawn = drawPages(plan, cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);

  if (!drawn || status != CAIRO_STATUS_SUCCESS || !syncFile(temp)) {
    error = status != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(status)
                                           : "the pages could not be drawn";
    ::unlink(temp.c_str());
    return false;
  }
  // mkstemp makes the file private; a document is as readable as any other.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(temp.c_str(), 0666 & ~mask);
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}
