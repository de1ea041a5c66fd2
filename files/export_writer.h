// Writing a plan as one of the export kinds: the one way the File menu and
// the command line export. No window code: the PDF is drawn by the window
// library, which the caller passes in.
#pragma once

#include <functional>
#include <string>

#include "export_kinds.h"
#include "plan_core.h"

/// Draws plan's report into a PDF file at path, as exportPlanPdf does, with
/// whatever paper and reading log the caller has for it.
using PdfWriter = std::function<bool(
    const PlanInput& plan, const std::string& path, std::string& error)>;

/// Writes plan as kind to path as writeFileAtomically does: a failure leaves
/// no partial file and an old file untouched, and error gives the reason.
/// The PDF kind goes to pdf.
bool writeExport(const ExportKind& kind, const PlanInput& plan,
                 const std::string& path, const PdfWriter& pdf,
                 std::string& error);
