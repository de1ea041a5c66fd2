// Writing a plan as one of the export kinds: the one way the File menu and
// the command line export. Window code only for the PDF's drawing.
#pragma once

#include <string>

#include "export_kinds.h"
#include "plan_core.h"

/// Writes plan as kind to path as writeFileAtomically does: a failure leaves
/// no partial file and an old file untouched, and error gives the reason.
bool writeExport(const ExportKind& kind, const PlanInput& plan,
                 const std::string& path, std::string& error);
