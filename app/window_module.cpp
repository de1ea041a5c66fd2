// The entry points of the window library. The program links wxBase alone, so
// that the commands that print or export text never load the window toolkit;
// it loads this library for the window and for drawing a PDF.
#include "window_module.h"

#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/imagjpeg.h>

#include "C01App.h"
#include "log.h"
#include "pdf_export.h"

wxIMPLEMENT_APP_NO_MAIN(C01App);

extern "C" __attribute__((visibility("default"))) int velistoWindowMain(
    int argc, char** argv) {
  return wxEntry(argc, argv);
}

extern "C" __attribute__((visibility("default"))) bool velistoExportPdf(
    const PlanInput& plan, const std::string& path, std::string& error) {
  // The library keeps its own trace switch; the command line writes none.
  logEnable(false);
  // Drawing needs the font and pen lists, which a console start leaves out,
  // and the report's header pictures are JPEG files.
  wxInitializeStockLists();
  if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr)
    wxImage::AddHandler(new wxJPEGHandler);
  return exportPlanPdf(plan, path, error);
}
