#include "export_writer.h"

#include "plan_file.h"

bool writeExport(const ExportKind& kind, const PlanInput& plan,
                 const std::string& path, const PdfWriter& pdf,
                 std::string& error) {
  if (kind.text) return writeFileAtomically(path, kind.text(plan), error);
  if (pdf == nullptr) {
    error = "no PDF writer";
    return false;
  }
  return pdf(plan, path, error);
}
