// The plan report: the sentence and one ruled table row per day, with the
// heading row again at the top of every page. No window code, so a report
// can be made without a printer or a display.
#pragma once

#include "plan_core.h"
#include "report_model.h"

/// Module tag of the composer's trace records.
inline constexpr const char* kComposeTag = "C01_OnPrint";

/// Fills a report that has only been given its title: margins, the plan
/// sentence and the table, page sections included. heading and body are the
/// fonts of the heading row and of the day rows.
/// With entries in log, a page of its own after the table holds the reading
/// chart with today marked; without, the report is the table alone.
void composePlanReport(ReportModel& report, const PlanInput& plan,
                       ReportFont heading, ReportFont body,
                       const ProgressLog& log = {},
                       const wxDateTime& today = wxDateTime());

/// The report's sentence; the per-day figure is truncated, not rounded.
wxString reportSentence(const PlanNumbers& numbers);
