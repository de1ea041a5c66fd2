#include "report_compose.h"

#include "dates.h"
#include "log.h"

namespace {

constexpr float kMarginLeft = 14, kMarginRight = 14, kMarginTop = 10,
                kMarginBottom = 10;
constexpr int kColumns = 5;
constexpr int kDayRowHeight = 20;
// A page section starts before a day row once no room for one more row is
// left, so every page but the last is full.
constexpr int kSectionReserve = 1;

const wxString kHeadings[kColumns] = {" Day of the week", "   Date",
                                      "I'll read from page ", " To page  ",
                                      " Done"};

}  // namespace

wxString reportSentence(const PlanNumbers& numbers) {
  return wxString::Format(
      "  My plan is to read %d pages in %d days at about %d pages per day.",
      numbers.pages, numbers.readingDays,
      static_cast<int>(numbers.pagesPerDay));
}

void composePlanReport(ReportModel& report, const PlanInput& plan,
                       ReportFont heading, ReportFont body,
                       const ProgressLog& log, const wxDateTime& today) {
  report.QRNSP_setMargins(kMarginLeft, kMarginRight, kMarginTop, kMarginBottom);
  report.QRNSP_addLine(" ");
  const PlanNumbers numbers = computePlanNumbers(plan);
  report.QRNSP_addLine(reportSentence(numbers));
  report.QRNSP_addLine(" ");

  const std::vector<int> widths = {55, 120, 150, 138, 97, 50};
  const std::vector<int> aligns = {kAlignLeft, kAlignLeft, kAlignRight,
                                   kAlignRight, kAlignLeft};
  std::vector<int> borders(kColumns, kBorderTopLeft);
  std::vector<wxString> cells(kColumns);
  wxString pendingBreak;
  int reportLines = 0;
  bool gridOpen = false;

  logMessage(kComposeTag, "start loop\n");
  for (PlanRowWalker walker(plan, numbers); !walker.done();) {
    logMessage(kComposeTag, "mintReportLines %d\n", reportLines);
    if (reportLines < kSectionReserve) {
      if (pendingBreak == kEjectLine) report.QRNSP_endGrid();
      report.QRNSP_addLine(pendingBreak);
      pendingBreak = kEjectLine;
      report.QRNSP_addLine(" ");
      logMessage(kComposeTag, "start header\n");
      report.QRNSP_defineGrid(
          widths, std::vector<ReportFont>(kColumns, heading), aligns);
      report.QRNSP_addGridRow(
          std::vector<wxString>(std::begin(kHeadings), std::end(kHeadings)),
          borders, kDayRowHeight);
      report.QRNSP_endGrid();
      logMessage(kComposeTag, "start body\n");
      report.QRNSP_defineGrid(widths, std::vector<ReportFont>(kColumns, body),
                              aligns);
      gridOpen = true;
    }
    cells[0] = formatDate(walker.date(), "  %A");
    cells[1] = formatDate(walker.date(), "  %B %d");
    // Each day is tested for a day off here, after its section's records.
    const PlanRow row = walker.take();
    if (row.dayOff) {
      cells[2] = "my day off";
      cells[3] = "";
      borders[3] = kBorderTop;
    } else {
      cells[2] = wxString::Format("%d  ", row.fromPage);
      cells[3] = wxString::Format("%d  ", row.toPage);
    }
    cells[4] = " ";
    reportLines = report.QRNSP_addGridRow(cells, borders, kDayRowHeight);
    borders[3] = kBorderTopLeft;
  }
  logMessage(kComposeTag, "finish grid\n");
  // With no day in the span no grid was opened, and there is none to close.
  if (gridOpen) report.QRNSP_endGrid();
  report.mChart = ReportChart{plan, log, today};
  if (log.empty()) return;
  report.QRNSP_addLine(kEjectLine);
  report.QRNSP_addLine(kChartLine);
}
