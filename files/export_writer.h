// Writing a plan as one of the export kinds: the one way the File menu and
// the command line export. No window code: the report and the chart are
// drawn by the window library or the caller, which passes the drawing in.
#pragma once

#include <functional>
#include <string>

#include "export_kinds.h"
#include "plan_core.h"

/// Draws plan as a kind not made of text (the report as exportPlanPdf does,
/// the chart) into a file at path, with whatever paper, reading log and
/// today the caller has for it.
using ExportDrawing = std::function<bool(
    const PlanInput& plan, const std::string& path, std::string& error)>;

/// Writes plan as kind to path as writeFileAtomically does: a failure leaves
/// no partial file and an old file untouched, and error gives the reason.
/// A kind that is drawn goes to drawing.
bool writeExport(const ExportKind& kind, const PlanInput& plan,
                 const std::string& path, const ExportDrawing& drawing,
                 std::string& error);
