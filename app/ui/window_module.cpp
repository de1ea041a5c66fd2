// The window library's table. The program links wxBase alone, so that the
// commands that print or export text never load the window toolkit; it
// loads this library for the window and for drawing a PDF or a PNG.
#include <cairo.h>
#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/imagjpeg.h>

#include "C01App.h"
#include "log.h"
#include "page_dc.h"
#include "pdf_export.h"
#include "plan_file.h"
#include "progress_chart.h"
#include "window_table.h"

wxIMPLEMENT_APP_NO_MAIN(C01App);

namespace {

int windowMain(int argc, char** argv) { return wxEntry(argc, argv); }

bool exportPdf(const PlanInput& plan, const PdfOptions& options,
               const std::string& path, std::string& error) {
  // The command line writes no trace (it has switched it off already; the
  // switch is the program's own, in the shared core).
  logEnable(false);
  // Drawing needs the font and pen lists, which a console start leaves out,
  // and the report's header pictures are JPEG files.
  wxInitializeStockLists();
  if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr)
    wxImage::AddHandler(new wxJPEGHandler);
  return exportPlanPdf(plan, options, path, error);
}

bool exportChartPng(const PlanInput& plan, const ProgressLog& log,
                    const wxDateTime& today, const std::string& path,
                    std::string& error) {
  logEnable(false);
  wxInitializeStockLists();
  const int width = static_cast<int>(kChartWidth);
  const int height = static_cast<int>(kChartHeight);
  // Drawn on an image of cairo's own: no display is needed.
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  bool drawn = false;
  {
    PageDC dc(cr, wxSize(width, height), 96);
    drawn = dc.IsOk() &&
            drawProgressChart(
                dc, chartGeometry(plan, log, today,
                                  ChartBox{0, 0, kChartWidth, kChartHeight}));
    if (drawn) dc.GetGraphicsContext()->Flush();
  }
  cairo_destroy(cr);
  std::string bytes;
  const cairo_status_t status =
      cairo_surface_write_to_png_stream(surface, appendToString, &bytes);
  cairo_surface_destroy(surface);
  if (!drawn || status != CAIRO_STATUS_SUCCESS) {
    error =
        drawn ? cairo_status_to_string(status) : "the chart could not be drawn";
    return false;
  }
  return writeFileAtomically(path, bytes, error);
}

// A function whose signature is not the table's does not compile here.
constexpr WindowTable kTable{kWindowTableVersion, windowMain, exportPdf,
                             exportChartPng};

}  // namespace

const WindowTable* velistoWindowTable() { return &kTable; }
