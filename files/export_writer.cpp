#include "export_writer.h"

#include <wx/image.h>
#include <wx/imagjpeg.h>

#include "pdf_export.h"
#include "plan_file.h"

bool writeExport(const ExportKind& kind, const PlanInput& plan,
                 const std::string& path, std::string& error) {
  if (kind.text) return writeFileAtomically(path, kind.text(plan), error);
  // The report's header pictures are JPEG files; without the handler the
  // pages would be drawn without them.
  if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr)
    wxImage::AddHandler(new wxJPEGHandler);
  return exportPlanPdf(plan, path, error);
}
