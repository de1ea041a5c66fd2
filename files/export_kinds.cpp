/*
 * Lists the export kinds in one constant table and makes the bytes of the text kinds from a plan
 * alone. The drawn kinds have no text function, so a caller must look at made before it calls
 * text.
 */
#include "export_kinds.h"

#include <vector>

#include "export.h"

namespace {

std::string iCalendarBytes(const PlanInput& plan) {
  const std::vector<PlanRow> rows = planRows(plan, computePlanNumbers(plan));
  return planToICalendar(plan, rows, iCalendarNow());
}

std::string csvBytes(const PlanInput& plan) {
  return planToCsv(planRows(plan, computePlanNumbers(plan)));
}

std::string csvOfRows(const PlanInput&, const std::vector<PlanRow>& rows) {
  return planToCsv(rows);
}

}  // namespace

// Values are matched to ExportKind's fields by position, so they must keep its order; tableOfRows,
// left out at the end, is nullptr.
const ExportKind kExportKinds[4] = {
    {"Export P&DF...", "Save My Plan as a PDF document", "--export-pdf",
     "write the printed plan as PDF", "PDF document", "pdf", nullptr,
     "PDF documents (*.pdf)|*.pdf", ExportMade::kReport, nullptr, false},
    {"Export &Calendar...", "Save the reading days for a calendar program",
     "--export-ics", "write the reading days as iCalendar", "calendar", "ics",
     nullptr, "iCalendar files (*.ics)|*.ics", ExportMade::kText,
     iCalendarBytes, true},
    {"Export CS&V...", "Save the day table for a spreadsheet", "--export-csv",
     "write the day table as CSV", "table", "csv", nullptr,
     "CSV files (*.csv)|*.csv", ExportMade::kText, csvBytes, false, csvOfRows},
    {nullptr, nullptr, "--export-chart", "draw the chart of plan and log",
     "chart", "svg", "png",
     "SVG pictures (*.svg)|*.svg|PNG pictures (*.png)|*.png",
     ExportMade::kChart, nullptr, false},
};

const ExportKind* exportKindOfFlag(std::string_view flag) {
  // Compared by content and in full: "--export" alone finds no kind.
  for (const ExportKind& kind : kExportKinds)
    if (flag == kind.flag) return &kind;
  return nullptr;
}
