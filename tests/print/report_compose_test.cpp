#include "report_compose.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dates.h"
#include "days_off.h"
#include "log.h"
#include "sample_plans.h"
#include "test_support.h"

namespace {

const ReportFont kHeading = reinterpret_cast<ReportFont>(0x10);
const ReportFont kBody = reinterpret_cast<ReportFont>(0x20);

// One grid as the renderer reads it: its fonts and its rows of cells.
struct Grid {
  std::vector<ReportFont> fonts;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::vector<int>> borders;
};

Grid gridOf(const ReportModel& report, int index) {
  Grid g;
  ReportGrid r;
  EXPECT_TRUE(report.QRNSP_gridAt(index, &r)) << index;
  for (int j = 0; j < r.columns(); ++j)
    g.fonts.push_back(report.mvecColFonts[r.firstColumn + j]);
  for (int row = 0; row < r.rows(); ++row) {
    g.rows.emplace_back();
    g.borders.emplace_back();
    for (int j = 0; j < r.columns(); ++j) {
      const int cell = r.firstCell + row * r.columns() + j;
      g.rows.back().push_back(report.mvecCells[cell].utf8_string());
      g.borders.back().push_back(report.mvecCellBorders[cell]);
    }
  }
  return g;
}

// "from-to" for each day row of every body grid, "off" for a day off.
std::vector<std::string> dayRanges(const ReportModel& report) {
  std::vector<std::string> ranges;
  for (const wxString& line : report.mvecLines) {
    if (reportLineKind(line) != ReportLineKind::kGrid) continue;
    const Grid g = gridOf(report, reportGridNumber(line));
    if (g.fonts.front() != kBody || g.fonts.size() != 5) continue;
    for (const auto& row : g.rows) {
      if (row[2] == "my day off") {
        ranges.push_back("off");
      } else {
        ranges.push_back(std::to_string(std::stoi(row[2])) + "-" +
                         std::to_string(std::stoi(row[3])));
      }
    }
  }
  return ranges;
}

ReportModel* composed(const PlanInput& p) {
  auto* report = new ReportModel;
  report->QRNSP_setTitle(p.title);
  composePlanReport(*report, p, kHeading, kBody);
  report->QRNSP_closeLastPage("test");
  return report;
}

TEST(ReportCompose, SentenceAndDayRows) {
  struct Case {
    int first, last, days;
    std::vector<int> off;
    const char* sentence;
    std::vector<std::string> ranges;
  };
  const Case cases[] = {
      {1,
       100,
       10,
       {},
       "  My plan is to read 100 pages in 10 days at about 10 pages per day.",
       {"1-11", "12-21", "22-31", "32-41", "42-51", "52-61", "62-71", "72-81",
        "82-91", "92-100"}},
      {1,
       10,
       3,
       {},
       "  My plan is to read 10 pages in 3 days at about 3 pages per day.",
       {"1-4", "5-7", "8-10"}},
      // The plan page would round 3.67 to 4; the report truncates.
      {1,
       11,
       3,
       {},
       "  My plan is to read 11 pages in 3 days at about 3 pages per day.",
       {"1-4", "5-8", "9-11"}},
      {1,
       50,
       8,
       {2},
       "  My plan is to read 50 pages in 7 days at about 7 pages per day.",
       {"1-8", "9-15", "off", "16-22", "23-29", "30-36", "37-43", "44-50"}},
      {20,
       300,
       1,
       {},
       "  My plan is to read 281 pages in 1 days at about 281 pages per day.",
       {"20-300"}},
      // Every day off: the division is by 1, and no row reads.
      {1,
       9,
       2,
       {0, 1},
       "  My plan is to read 9 pages in 1 days at about 9 pages per day.",
       {"off", "off"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    std::unique_ptr<ReportModel> report(composed(
        samplePlan(c.first, c.last, makeDate(2024, 3, 4), c.days, c.off)));
    ASSERT_GE(report->mvecLines.size(), 2u);
    EXPECT_EQ(report->mvecLines[1], c.sentence);
    EXPECT_EQ(dayRanges(*report), c.ranges);
  }
}

TEST(ReportCompose, FirstPageLinesCellsBordersAndFonts) {
  // Monday 4 March 2024 to Wednesday 6 March, the Tuesday off.
  std::unique_ptr<ReportModel> report(
      composed(samplePlan(1, 10, makeDate(2024, 3, 4), 3, {1})));
  EXPECT_EQ(report->mvecLines,
            (std::vector<wxString>{
                " ",
                // One line, split only to fit here.
                // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
                "  My plan is to read 10 pages in 2 days at about 5 pages per "
                "day.",
                " ", "", " ", "<GRID>0", "<GRID>4"}));
  EXPECT_EQ(report->mvecPages, (std::vector<int>{0, 6}));
  EXPECT_EQ(report->mfltLeft, 14);
  EXPECT_EQ(report->mfltRight, 14);
  EXPECT_EQ(report->mfltTop, 10);
  EXPECT_EQ(report->mfltBottom, 10);

  const Grid heading = gridOf(*report, 0);
  EXPECT_EQ(heading.fonts, std::vector<ReportFont>(5, kHeading));
  EXPECT_EQ(heading.rows,
            (std::vector<std::vector<std::string>>{
                {" Day of the week", "   Date", "I'll read from page ",
                 " To page  ", " Done"}}));

  const Grid body = gridOf(*report, 4);
  EXPECT_EQ(body.fonts, std::vector<ReportFont>(5, kBody));
  EXPECT_EQ(body.rows, (std::vector<std::vector<std::string>>{
                           {"  Monday", "  March 04", "1  ", "6  ", " "},
                           {"  Tuesday", "  March 05", "my day off", "", " "},
                           {"  Wednesday", "  March 06", "7  ", "10  ", " "},
                       }));
  // The day off's fourth cell has no left edge; the next row has it again.
  EXPECT_EQ(body.borders,
            (std::vector<std::vector<int>>{
                {3, 3, 3, 3, 3}, {3, 3, 3, 1, 3}, {3, 3, 3, 3, 3}}));

  for (int g = 0; g < 8; g += 4) {
    EXPECT_EQ(report->mvecColWidths[g / 4 * 6 + 0], 55);
    EXPECT_EQ(report->mvecColWidths[g / 4 * 6 + 3], 138);
    EXPECT_EQ(report->mvecColAligns[g / 4 * 6 + 2], 32);
    EXPECT_EQ(report->mvecColAligns[g / 4 * 6 + 3], 32);
    EXPECT_EQ(report->mvecColAligns[g / 4 * 6 + 4], 16);
  }
}

TEST(ReportCompose, PageSectionsRepeatTheHeading) {
  struct Case {
    int days;
    std::vector<int> rowsPerPage;
  };
  // With the default budget of 55, page 1 holds 49 rows (the sentence's
  // lines and the heading take 6) and later pages 53; a section starts only
  // when no room for one more row is left.
  for (const Case& c : {Case{49, {49}}, Case{50, {49, 1}}, Case{102, {49, 53}},
                        Case{103, {49, 53, 1}}}) {
    SCOPED_TRACE(c.days);
    std::unique_ptr<ReportModel> report(
        composed(samplePlan(1, 1000, makeDate(2023, 12, 1), c.days)));
    ASSERT_EQ(report->QRNSP_pageCount(),
              static_cast<int>(c.rowsPerPage.size()));
    int grid = 0;
    for (int page = 1; page <= report->QRNSP_pageCount(); ++page) {
      const ReportPage lines = report->QRNSP_pageLines(page);
      std::vector<wxString> got(report->mvecLines.begin() + lines.firstLine,
                                report->mvecLines.begin() + lines.lastLine + 1);
      std::vector<wxString> tail = {" ", wxString::Format("<GRID>%d", grid),
                                    wxString::Format("<GRID>%d", grid + 4)};
      if (page == 1) {
        ASSERT_EQ(got.size(), 7u);
        got.erase(got.begin(), got.begin() + 4);
      }
      EXPECT_EQ(got, tail) << page;
      EXPECT_EQ(gridOf(*report, grid).fonts.front(), kHeading);
      EXPECT_EQ(gridOf(*report, grid).rows.size(), 1u);
      EXPECT_EQ(gridOf(*report, grid + 4).rows.size(),
                static_cast<size_t>(c.rowsPerPage[page - 1]));
      grid += 8;
    }
    // Every grid opened was closed: four entries per record.
    EXPECT_EQ(report->mvecGrids.size(), c.rowsPerPage.size() * 8);
  }
}

TEST(ReportCompose, FinishBeforeStartGivesTheOpeningLinesOnly) {
  PlanInput p = samplePlan(1, 100, makeDate(2024, 3, 10), 1);
  p.finish = makeDate(2024, 3, 1);
  std::unique_ptr<ReportModel> report(composed(p));
  EXPECT_EQ(report->mvecLines.size(), 3u);
  EXPECT_EQ(report->mvecLines[1],
            "  My plan is to read 100 pages in -8 days at about -12 pages per "
            "day.");
  EXPECT_EQ(report->QRNSP_pageCount(), 1);
  EXPECT_TRUE(report->mvecGrids.empty());
}

TEST(ReportCompose, ALogAddsAChartPageAfterTheTableAndNothingElse) {
  // 49 days fill page 1 exactly; 50 put one row on page 2.
  for (int days : {1, 49, 50, 103}) {
    SCOPED_TRACE(days);
    const PlanInput plan = samplePlan(1, 1000, makeDate(2023, 12, 1), days);
    const ProgressLog log = {{makeDate(2023, 12, 1), 12},
                             {makeDate(2023, 12, 2), 40}};
    std::unique_ptr<ReportModel> bare(composed(plan));
    ReportModel logged;
    logged.QRNSP_setTitle(plan.title);
    composePlanReport(logged, plan, kHeading, kBody, log,
                      makeDate(2023, 12, 2));
    logged.QRNSP_closeLastPage("test");

    const int pages = bare->QRNSP_pageCount();
    ASSERT_EQ(logged.QRNSP_pageCount(), pages + 1);
    // The table's pages as before, line for line and cell for cell.
    for (int page = 1; page <= pages; ++page) {
      const ReportPage a = bare->QRNSP_pageLines(page);
      const ReportPage b = logged.QRNSP_pageLines(page);
      EXPECT_EQ(a.firstLine, b.firstLine);
      EXPECT_EQ(a.lastLine, b.lastLine);
    }
    EXPECT_EQ(logged.mvecCells, bare->mvecCells);
    // The last page is the chart alone, with what it is drawn from.
    const ReportPage last = logged.QRNSP_pageLines(pages + 1);
    ASSERT_EQ(last.lastLine, last.firstLine);
    EXPECT_EQ(logged.mvecLines[last.firstLine], kChartLine);
    EXPECT_EQ(reportLineKind(kChartLine), ReportLineKind::kChart);
    EXPECT_EQ(logged.mChart.log.size(), 2u);
    EXPECT_EQ(logged.mChart.plan.lastPage, 1000);
    EXPECT_TRUE(logged.mChart.today.IsSameDate(makeDate(2023, 12, 2)));
    // Without entries no line says chart.
    for (const wxString& line : bare->mvecLines) EXPECT_NE(line, kChartLine);
  }
}

// A plan read by chapters, as its document would give it: the plan's rows
// with each reading day's pages moved (so that they differ from the even
// split) and its label, the nth of labels.
std::vector<PlanRow> chapterRows(const PlanInput& plan,
                                 const std::vector<std::string>& labels) {
  std::vector<PlanRow> rows = planRows(plan, computePlanNumbers(plan));
  size_t day = 0;
  for (PlanRow& row : rows) {
    if (row.dayOff) continue;
    row.fromPage = 1000 + 10 * static_cast<int>(day);
    row.toPage = row.fromPage + 7;
    row.chapters = wxString::FromUTF8(labels[day++ % labels.size()]);
  }
  return rows;
}

// Every character ten units wide, as a monospaced face would be.
int tenPerCharacter(const wxString& text) {
  return 10 * static_cast<int>(text.length());
}

// What the table of one page shows: its heading rows, and each day as
// "date from-to" or "date off" with the lines under it.
struct PrintedDay {
  std::string day;
  std::vector<std::string> label;
};
struct PrintedPage {
  int headings = 0;
  int rows = 0;  // every grid row of the page, the heading's included
  std::vector<PrintedDay> days;
};

std::vector<PrintedPage> printedPages(const ReportModel& report) {
  std::vector<PrintedPage> pages;
  for (int page = 1; page <= report.QRNSP_pageCount(); ++page) {
    PrintedPage printed;
    const ReportPage lines = report.QRNSP_pageLines(page);
    for (int i = lines.firstLine; i <= lines.lastLine; ++i) {
      const wxString& line = report.mvecLines[i];
      if (reportLineKind(line) != ReportLineKind::kGrid) continue;
      const Grid g = gridOf(report, reportGridNumber(line));
      printed.rows += static_cast<int>(g.rows.size());
      if (g.fonts.front() == kHeading) {
        ++printed.headings;
        continue;
      }
      for (const auto& row : g.rows) {
        if (g.fonts.size() == 1) {
          EXPECT_FALSE(printed.days.empty()) << "a label before any day";
          if (!printed.days.empty())
            printed.days.back().label.push_back(row[0]);
          continue;
        }
        const std::string date = row[1].substr(2);
        printed.days.push_back(
            {row[2] == "my day off"
                 ? date + " off"
                 : date + " " + std::to_string(std::stoi(row[2])) + "-" +
                       std::to_string(std::stoi(row[3])),
             {}});
      }
    }
    pages.push_back(printed);
  }
  return pages;
}

// The label as the lines under its day give it back: the indent taken off,
// the lines joined at the spaces the wrapping dropped.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.rfind("    ", 0), 0u) << line;
    EXPECT_NE(line.substr(4, 1), " ") << line;
    if (!text.empty()) text += ' ';
    text += line.substr(4);
  }
  return text;
}

std::unique_ptr<ReportModel> composedByChapters(
    const PlanInput& plan, const std::vector<PlanRow>& rows) {
  auto report = std::make_unique<ReportModel>();
  report->QRNSP_setTitle(plan.title);
  composePlanReport(*report, plan, kHeading, kBody, {}, wxDateTime(),
                    ReportChapters{rows, tenPerCharacter});
  report->QRNSP_closeLastPage("test");
  return report;
}

TEST(ReportComposeByChapters, DaysTakeTheChapterPagesAndTheirLabelsWhole) {
  const std::string longLabel =
      "7-19 Loomings, or \"Call Me Ishmael\" and the Carpet-Bag ... The "
      "Chapel of the Whalemen where the Pulpit stands and the Sermon is "
      "preached to all who go down to the sea (part 2 of 3)";
  // One word too wide for a line of its own is cut inside, and nothing lost.
  const std::string oneWord = "3 " + std::string(70, 'x');
  const PlanInput plan = samplePlan(1, 100, makeDate(2024, 3, 4), 4, {1});
  const std::vector<std::string> labels = {"1-2 Loomings ... The Carpet-Bag",
                                           longLabel, oneWord};
  const auto report = composedByChapters(plan, chapterRows(plan, labels));
  const std::vector<PrintedPage> pages = printedPages(*report);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].days.size(), 4u);
  const struct {
    const char* day;
    std::string label;
    size_t lines;
  } expected[] = {
      {"March 04 1000-1007", labels[0], 1},
      {"March 05 off", "", 0},
      {"March 06 1010-1017", longLabel, 4},
      // The word is cut where a line is full: joined at
      // spaces, the cut shows as one.
      {"March 07 1020-1027",
       "3 " + std::string(50, 'x') + " " + std::string(20, 'x'), 3}};
  // The cell is 555 wide: 541 units of text after its padding and slack.
  for (size_t i = 0; i < 4; ++i) {
    const PrintedDay& day = pages[0].days[i];
    SCOPED_TRACE(day.day);
    EXPECT_EQ(day.day, expected[i].day);
    EXPECT_EQ(day.label.size(), expected[i].lines);
    EXPECT_EQ(joined(day.label), expected[i].label);
    for (const std::string& line : day.label)
      EXPECT_LE(tenPerCharacter(wxString::FromUTF8(line)), 541) << line;
  }
}

TEST(ReportComposeByChapters,
     ADayAndItsLabelShareAPageAndEveryPageHasItsHeading) {
  struct Case {
    int days;
    int labelLines;  // of every reading day
    std::vector<size_t> daysPerPage;
  };
  // Page 1 has room for 49 rows, later pages for 53: a day with its label
  // goes to the next page when the rows left cannot hold both.
  const auto labelOf = [](int lines) {
    std::string label = "1";
    while (tenPerCharacter(wxString::FromUTF8(label)) < 500 * lines - 500)
      label += " Chapter";
    return label;
  };
  for (const Case& c :
       {Case{24, 1, {24}}, Case{25, 1, {24, 1}}, Case{60, 1, {24, 26, 10}},
        Case{40, 2, {16, 17, 7}}, Case{12, 4, {9, 3}}}) {
    SCOPED_TRACE(testing::Message() << c.days << " days, " << c.labelLines);
    const PlanInput plan = samplePlan(1, 1000, makeDate(2023, 12, 1), c.days);
    const auto report =
        composedByChapters(plan, chapterRows(plan, {labelOf(c.labelLines)}));
    const std::vector<PrintedPage> pages = printedPages(*report);
    ASSERT_EQ(pages.size(), c.daysPerPage.size());
    for (size_t page = 0; page < pages.size(); ++page) {
      SCOPED_TRACE(page + 1);
      EXPECT_EQ(pages[page].headings, 1);
      EXPECT_EQ(pages[page].days.size(), c.daysPerPage[page]);
      for (const PrintedDay& day : pages[page].days)
        EXPECT_EQ(static_cast<int>(day.label.size()), c.labelLines) << day.day;
      // The heading row and the days' rows stay within the page's room.
      EXPECT_LE(pages[page].rows, page == 0 ? 50 : 54);
    }
  }
}

}  // namespace

// Each day's records come in the loop's order: the budget, the page section
// when one starts, then the day-off test of that day.
class ReportComposeTrace : public InTempFolder {};

TEST_F(ReportComposeTrace, EachDayIsTestedAfterItsOwnSectionRecords) {
  const PlanInput p = samplePlan(1, 10, makeDate(2003, 2, 1), 2, {1});
  logReset();
  std::unique_ptr<ReportModel> report(composed(p));
  std::vector<std::string> order;
  for (const std::string& record : traceRecords(trace())) {
    if (record.rfind("C01_OnPrint ", 0) == 0 ||
        record.rfind("C01_dayOff day of year", 0) == 0)
      order.push_back(record.substr(0, record.find('\n')));
  }
  const std::vector<std::string> expected = {
      "C01_OnPrint start loop",       "C01_OnPrint mintReportLines 0",
      "C01_OnPrint start header",     "C01_OnPrint start body",
      "C01_dayOff day of year 397 3", "C01_OnPrint mintReportLines 48",
      "C01_dayOff day of year 398 3", "C01_OnPrint finish grid",
  };
  ASSERT_GE(order.size(), expected.size());
  EXPECT_EQ(
      std::vector<std::string>(order.end() - expected.size(), order.end()),
      expected);
}
