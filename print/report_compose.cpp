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

// A day's chapters sit under it in one cell as wide as the day's five, set
// in a little from the day's name. A printer may set the text a unit or
// two wider than it was measured; the slack keeps that inside the cell.
const std::vector<int> kLabelWidths = {55, 555};
const wxString kLabelIndent = "    ";
constexpr int kLabelSlack = 8;

// The label cut into the lines its cell holds.
std::vector<wxString> labelLines(const wxString& label,
                                 const ReportChapters& chapters) {
  if (label.empty()) return {};
  const int room = kLabelWidths[1] - 2 * kCellPadding - kLabelSlack;
  const auto width = [&chapters](const wxString& text) {
    return chapters.width ? chapters.width(kLabelIndent + text) : 0;
  };
  std::vector<wxString> lines = reportWrapText(label, room, width);
  for (wxString& line : lines) line.Prepend(kLabelIndent);
  return lines;
}

}  // namespace

wxString reportSentence(const PlanNumbers& numbers) {
  return wxString::Format(
      "  My plan is to read %d pages in %d days at about %d pages per day.",
      numbers.pages, numbers.readingDays,
      static_cast<int>(numbers.pagesPerDay));
}

void composePlanReport(ReportModel& report, const PlanInput& plan,
                       ReportFont heading, ReportFont body,
                       const ProgressLog& log, const wxDateTime& today,
                       const ReportChapters& chapters) {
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

  // Which grid takes the next row: the day's five columns or a day's
  // chapters.
  enum class Open { kNone, kDays, kLabel } open = Open::kNone;
  const auto openGrid = [&](Open grid) {
    if (open == grid) return;
    if (open != Open::kNone) report.QRNSP_endGrid();
    if (grid == Open::kDays)
      report.QRNSP_defineGrid(widths, std::vector<ReportFont>(kColumns, body),
                              aligns);
    else
      report.QRNSP_defineGrid(kLabelWidths, {body}, {kAlignLeft});
    open = grid;
  };
  size_t index = 0;

  logMessage(kComposeTag, "start loop\n");
  for (PlanRowWalker walker(plan, numbers); !walker.done(); ++index) {
    logMessage(kComposeTag, "mintReportLines %d\n", reportLines);
    // The day's chapters stay on its page, with it.
    const PlanRow* byChapters = nullptr;
    if (index < chapters.rows.size() &&
        chapters.rows[index].date.IsSameDate(walker.date()) &&
        !chapters.rows[index].dayOff)
      byChapters = &chapters.rows[index];
    const std::vector<wxString> label =
        byChapters ? labelLines(byChapters->chapters, chapters)
                   : std::vector<wxString>();
    if (reportLines < kSectionReserve + static_cast<int>(label.size())) {
      if (pendingBreak == kEjectLine) {
        report.QRNSP_endGrid();
        open = Open::kNone;
      }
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
      openGrid(Open::kDays);
    }
    openGrid(Open::kDays);
    cells[0] = formatDate(walker.date(), "  %A");
    cells[1] = formatDate(walker.date(), "  %B %d");
    // Each day is tested for a day off here, after its section's records.
    PlanRow row = walker.take();
    if (byChapters && !row.dayOff) row = *byChapters;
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
    if (row.dayOff || label.empty()) continue;
    openGrid(Open::kLabel);
    for (const wxString& line : label)
      reportLines =
          report.QRNSP_addGridRow({line}, {kBorderNone}, kDayRowHeight);
  }
  logMessage(kComposeTag, "finish grid\n");
  // With no day in the span no grid was opened, and there is none to close.
  if (open != Open::kNone) report.QRNSP_endGrid();
  report.mChart = ReportChart{plan, log, today};
  if (log.empty()) return;
  report.QRNSP_addLine(kEjectLine);
  report.QRNSP_addLine(kChartLine);
}
