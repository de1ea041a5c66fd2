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

}  // namespace

const ExportKind kExportKinds[3] = {
    {kExportPdfId, "Export P&DF...", "Save My Plan as a PDF document",
     "--export-pdf", "write the printed plan as PDF", "PDF document", "pdf",
     "PDF documents (*.pdf)|*.pdf", nullptr},
    {kExportIcsId, "Export &Calendar...",
     "Save the reading days for a calendar program", "--export-ics",
     "write the reading days as iCalendar", "calendar", "ics",
     "iCalendar files (*.ics)|*.ics", iCalendarBytes},
    {kExportCsvId, "Export CS&V...", "Save the day table for a spreadsheet",
     "--export-csv", "write the day table as CSV", "table", "csv",
     "CSV files (*.csv)|*.csv", csvBytes},
};

const ExportKind* exportKindOfMenu(int id) {
  for (const ExportKind& kind : kExportKinds)
    if (kind.menuId == id) return &kind;
  return nullptr;
}

const ExportKind* exportKindOfFlag(std::string_view flag) {
  for (const ExportKind& kind : kExportKinds)
    if (flag == kind.flag) return &kind;
  return nullptr;
}
