// The printed plan as a PDF document: the same pages Print draws, as vector
// drawing with real text, on Letter paper.
#pragma once

#include <string>

#include "plan_core.h"
#include "window_table.h"

/// Writes the report of plan to path as writeFileAtomically does: a failure
/// leaves no partial file and an old file untouched, and error gives the
/// reason.
bool exportPlanPdf(const PlanInput& plan, const std::string& path,
                   std::string& error);
/// The same with what options add: the chart page.
bool exportPlanPdf(const PlanInput& plan, const PdfOptions& options,
                   const std::string& path, std::string& error);
