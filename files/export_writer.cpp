/*
 * Sends a text kind's bytes to the atomic file writer and any other kind to the caller's drawing.
 */
#include "export_writer.h"

#include "plan_file.h"

bool writeExport(const ExportKind& kind, const PlanInput& plan,
                 const std::string& path, const ExportDrawing& drawing,
                 std::string& error) {
  if (kind.made == ExportMade::kText)
    return writeFileAtomically(path, kind.text(plan), error);
  return drawing(plan, path, error);
}
