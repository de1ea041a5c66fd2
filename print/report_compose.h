// The plan report: the sentence and one ruled table row per day, with the
// heading row again at the top of every page. No window code, so a report
// can be made without a printer or a display.
#pragma once

#include <functional>
#include <vector>

#include "plan_core.h"
#include "report_model.h"

/// A plan read by chapters as the report shows it: the day table as the
/// plan's document gives it (each reading day's pages and chapter label), and
/// how wide a text is in the body font, in the grid's units. No rows: the
/// plan is read by pages.
struct ReportChapters {
  std::vector<PlanRow> rows;
  std::function<int(const wxString&)> width;
};

/// Module tag of the composer's trace records.
inline constexpr const char* kComposeTag = "C01_OnPrint";

/// Fills a report that has only been given its title: margins, the plan
/// sentence and the table, page sections included. heading and body are the
/// fonts of the heading row and of the day rows.
/// With entries in log, a page of its own after the table holds the reading
/// chart with today marked; without, the report is the table alone.
/// With chapter rows, each reading day takes its pages from them and its
/// chapter label follows the day on rows of its own, spanning the table and
/// wrapped so that it is never cut.
void composePlanReport(ReportModel& report, const PlanInput& plan,
                       ReportFont heading, ReportFont body,
                       const ProgressLog& log = {},
                       const wxDateTime& today = wxDateTime(),
                       const ReportChapters& chapters = {});

/// The report's sentence; the per-day figure is truncated, not rounded.
wxString reportSentence(const PlanNumbers& numbers);
