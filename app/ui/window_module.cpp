// The entry points of the window library. The program links wxBase alone, so
// that the commands that print or export text never load the window toolkit;
// it loads this library for the window and for drawing a PDF.
#include "window_module.h"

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

wxIMPLEMENT_APP_NO_MAIN(C01App);

extern "C" __attribute__((visibility("default"))) int velistoWindowMain(
    int argc, char** argv) {
  return wxEntry(argc, argv);
}

extern "C" __attribute__((visibility("default"))) bool velistoExportPdf(
    const PlanInput& plan, const PdfOptions& options, const std::string& path,
    std::string& error) {
  // The library keeps its own trace switch; the command line writes none.
  logEnable(false);
  // Drawing needs the font and pen lists, which a console start leaves out,
  // and the report's header pictures are JPEG files.
  wxInitializeStockLists();
  if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr)
    wxImage::AddHandler(new wxJPEGHandler);
  return exportPlanPdf(plan, options, path, error);
}

extern "C" __attribute__((visibility("default"))) bool velistoExportChartPng(
    const PlanInput& plan, const ProgressLog& log, const wxDateTime& today,
    const std::string& path, std::string& error) {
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
