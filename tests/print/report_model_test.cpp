/*
 * Pins down how a report is built up line by line, cut into pages and drawn, without a printer or
 * a window. Text, markers and grids go into one list of lines while a budget counts down the room
 * on the current page. A page is cut only by an eject or by closing the last page, and each cut
 * stores a first and last line index in mvecPages. Grids keep their columns, cells and row heights
 * in flat lists, which a record of four indexes and a numbered marker line tie together. The
 * layout tests at the end call free functions for text placement, logo lettering, wrapping and the
 * footer, and need no model.
 */
#include "report_model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "test_support.h"

namespace {

// Each test runs in a folder of its own, where the trace is written.
class ReportModelTest : public InTempFolder {
 protected:
};

// Invented handles, told apart by their value alone. They point at no real font, so the tests may
// store and compare them but must not draw with them.
const ReportFont kFontA = reinterpret_cast<ReportFont>(0x10);
const ReportFont kFontB = reinterpret_cast<ReportFont>(0x20);

// A five-column grid as the plan report makes it.
void addGrid(ReportModel& report, int rows) {
  // Six widths go with five fonts and five alignments, so each column list takes six entries per
  // grid. The sixth is a closing entry and not a column.
  report.QRNSP_defineGrid({55, 120, 150, 138, 97, 50},
                          {kFontA, kFontA, kFontA, kFontB, kFontB},
                          {16, 16, 32, 32, 16});
  // Each row takes one line from the default budget. The 20 is the row height, which counts
  // against the room only on a measured page.
  for (int r = 0; r < rows; ++r)
    report.QRNSP_addGridRow({"a", "b", "c", "d", "e"}, {3, 3, 3, 1, 3}, 20);
  report.QRNSP_endGrid();
}

TEST_F(ReportModelTest, BudgetRunsBelowZeroWithoutBreakingThePage) {
  ReportModel report;
  EXPECT_EQ(report.mintLinesLeft, 55);
  int left = 0;
  for (int i = 1; i <= 55; ++i) left = report.QRNSP_addLine("line");
  // The budget starts at 55, so the 55th line brings it to exactly 0, and the lines after it go on
  // into the negative.
  EXPECT_EQ(left, 0);
  EXPECT_EQ(report.QRNSP_addLine("line 56"), -1);
  EXPECT_EQ(report.QRNSP_addLine(""), -2);  // an empty line costs too
  // Running out of room cuts no page by itself; the caller has to watch the returned count and
  // eject.
  EXPECT_TRUE(report.mvecPages.empty());
  EXPECT_EQ(report.mvecLines.size(), 57u);
  EXPECT_EQ(report.mintPageBegin, 0);
}

TEST_F(ReportModelTest, WhatEachLineCostsAndHowItIsDrawn) {
  struct Case {
    const char* line;
    bool stored;
    int cost;
    ReportLineKind kind;
  };
  // A line that starts with "<" is stored but costs nothing. Only the exact text "<EJECT>" breaks
  // the page: a trailing space, lower case or a leading space makes it an ordinary stored line,
  // and the leading space also makes it cost 1.
  const Case cases[] = {
      {"text", true, 1, ReportLineKind::kText},
      {"", true, 1, ReportLineKind::kText},
      {" ", true, 1, ReportLineKind::kText},
      {"<LINE>", true, 0, ReportLineKind::kRule},
      {"<eject>", true, 0, ReportLineKind::kText},
      {"<EJECT> ", true, 0, ReportLineKind::kText},
      {"<line>", true, 0, ReportLineKind::kText},
      {"<anything", true, 0, ReportLineKind::kText},
      {"<GRID>", true, 0, ReportLineKind::kGrid},
      {" <EJECT>", true, 1, ReportLineKind::kText},
      {"<EJECT>", false, 0, ReportLineKind::kText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ReportModel report;
    // Gives the page one line beforehand, so the budget stands at 54 and an eject has something to
    // close.
    report.QRNSP_addLine("first");
    const int left = report.QRNSP_addLine(c.line);
    EXPECT_EQ(report.mvecLines.size(), c.stored ? 2u : 1u);
    if (c.stored) {
      EXPECT_EQ(left, 54 - c.cost);
      EXPECT_EQ(reportLineKind(c.line), c.kind);
      EXPECT_TRUE(report.mvecPages.empty());
    } else {
      EXPECT_EQ(left, 55);  // a page break starts a fresh budget
      EXPECT_EQ(report.mvecPages, (std::vector<int>{0, 0}));
    }
  }
}

TEST_F(ReportModelTest, TwoEjectsInARowMakeAnEmptyPage) {
  ReportModel report;
  report.QRNSP_addLine("a");
  report.QRNSP_addLine("b");
  report.QRNSP_addLine("<EJECT>");
  report.QRNSP_addLine("<EJECT>");
  report.QRNSP_addLine("c");
  EXPECT_EQ(report.mvecLines, (std::vector<wxString>{"a", "b", "c"}));
  EXPECT_TRUE(report.QRNSP_closeLastPage("test"));
  // Three pairs, one per page. The second eject finds no line since index 2, so it stores first 2
  // and last 1, and "c" then makes the pair 2, 2.
  EXPECT_EQ(report.mvecPages, (std::vector<int>{0, 1, 2, 1, 2, 2}));
  EXPECT_EQ(report.QRNSP_pageCount(), 3);
  const ReportPage empty = report.QRNSP_pageLines(2);
  // Last before first is how an empty page reads, so a loop from first to last inclusive draws
  // nothing.
  EXPECT_LT(empty.lastLine, empty.firstLine);
  const ReportPage last = report.QRNSP_pageLines(3);
  EXPECT_EQ(last.firstLine, 2);
  EXPECT_EQ(last.lastLine, 2);
}

TEST_F(ReportModelTest, ClosingTheLastPageAddsAPageOnlyForNewLines) {
  ReportModel report;
  EXPECT_FALSE(report.QRNSP_closeLastPage("test"));  // nothing added
  EXPECT_FALSE(report.QRNSP_hasPage(1));
  EXPECT_EQ(report.QRNSP_pageCount(), 0);

  report.QRNSP_addLine("a");
  EXPECT_TRUE(report.QRNSP_closeLastPage("test"));
  // The second call finds no line after the last cut and adds no pair, but still returns true
  // because the report has a page.
  EXPECT_TRUE(report.QRNSP_closeLastPage("test"));
  EXPECT_EQ(report.QRNSP_pageCount(), 1);

  report.QRNSP_addLine("b");
  report.QRNSP_addLine("<EJECT>");
  // The eject has already closed the page with "b", so this call must not append an empty third
  // page.
  report.QRNSP_closeLastPage("test");
  EXPECT_EQ(report.mvecPages, (std::vector<int>{0, 0, 1, 1}));

  // Page numbers start at 1, so with two pages both 0 and 3 are out of range.
  for (int page : {-1, 0, 3}) EXPECT_FALSE(report.QRNSP_hasPage(page)) << page;
  for (int page : {1, 2}) EXPECT_TRUE(report.QRNSP_hasPage(page)) << page;
  // Asking for a page that does not exist gives an empty range rather than a read past the list.
  EXPECT_LT(report.QRNSP_pageLines(3).lastLine,
            report.QRNSP_pageLines(3).firstLine);
}

TEST_F(ReportModelTest, LandscapeBudgetIs37AtEveryReset) {
  ReportModel report;
  report.QRNSP_setLandscape(true);
  report.QRNSP_setMargins(14, 14, 10, 10);
  EXPECT_EQ(report.mintLinesLeft, 37);
  report.QRNSP_addLine("a");
  EXPECT_EQ(report.mintLinesLeft, 36);
  report.QRNSP_ejectPage();
  EXPECT_EQ(report.mintLinesLeft, 37);
  // Turning the page takes effect on the budget by the next eject, which starts again from 55.
  report.QRNSP_setLandscape(false);
  report.QRNSP_ejectPage();
  EXPECT_EQ(report.mintLinesLeft, 55);
}

TEST_F(ReportModelTest, OnAMeasuredPageTheBudgetIsTheRowsThatStillFit) {
  ReportModel report;
  // The room is set before setMargins, which starts the budget afresh from it: 770 / 20 gives 38
  // whole rows.
  report.mintMeasuredRoom = 770;  // 38 rows of 20 units, and 10 units over
  report.mintMeasuredLineHeight = 23;
  report.QRNSP_setMargins(14, 14, 10, 10);
  EXPECT_EQ(report.mintLinesLeft, 38);
  EXPECT_EQ(report.QRNSP_freshBudget(), 38);
  // A text line takes its measured height of 23 while the budget counts rows of 20, so 747 / 20
  // gives 37.
  EXPECT_EQ(report.QRNSP_addLine("a"), 37);    // 747 left
  EXPECT_EQ(report.QRNSP_addLine(""), 36);     // 724
  EXPECT_EQ(report.QRNSP_addLine("<x>"), 36);  // markers take nothing
  addGrid(report, 36);                         // 4 left
  EXPECT_EQ(report.mintLinesLeft, 0);
  // The division rounds down, not towards zero: -19 / 20 must give -1, or an overfull page would
  // read as exactly full.
  EXPECT_EQ(report.QRNSP_addLine("b"), -1);  // 19 units past the page
  report.QRNSP_addGridRow({"a", "b", "c", "d", "e"}, {3, 3, 3, 3, 3}, 20);
  // The row takes 20 more, and -39 rounds down to -2.
  EXPECT_EQ(report.mintLinesLeft, -2);
  report.QRNSP_ejectPage();
  EXPECT_EQ(report.mintLinesLeft, 38);
  report.mintMeasuredRoom = 0;  // nothing measured: the default again
  report.QRNSP_ejectPage();
  EXPECT_EQ(report.mintLinesLeft, 55);
  EXPECT_EQ(report.QRNSP_addLine("a"), 54);
}

// A grid's number is the index of its record in mvecGrids. Records are four entries long, so three
// grids are numbered 0, 4 and 8.
TEST_F(ReportModelTest, GridsAreNumberedByTheirRecordAndCostOnlyTheirRows) {
  ReportModel report;
  report.QRNSP_addLine("title");
  addGrid(report, 1);
  addGrid(report, 3);
  addGrid(report, 0);
  EXPECT_EQ(report.mvecLines,
            (std::vector<wxString>{"title", "<GRID>0", "<GRID>4", "<GRID>8"}));
  // The title costs 1 and the 1 + 3 + 0 rows cost 4; the marker lines are free.
  EXPECT_EQ(report.mintLinesLeft, 55 - 1 - 4);
  // Each record holds column begin and end, then cell begin and end. The second grid has columns 6
  // to 11 and cells 5 to 20, which is 15 cells or 3 rows of 5. Its columns start at 6 because
  // entry 5 closes the first grid.
  EXPECT_EQ(report.mvecGrids,
            (std::vector<int>{0, 5, 0, 5, 6, 11, 5, 20, 12, 17, 20, 20}));
  for (auto size : {report.mvecColWidths.size(), report.mvecColFonts.size(),
                    report.mvecColAligns.size()})
    EXPECT_EQ(size, 18u);
  EXPECT_EQ(report.mvecCells.size(), report.mvecCellBorders.size());
  EXPECT_EQ(report.mvecRowHeights, (std::vector<int>{20, 20, 20, 20}));
  // The entry after a grid's columns: the last width, no font, alignment 0.
  EXPECT_EQ(report.mvecColWidths[5], 50);
  EXPECT_EQ(report.mvecColFonts[5], nullptr);
  EXPECT_EQ(report.mvecColAligns[5], 0);
  // The second grid's columns start at entry 6, so entry 9 is its fourth column and entry 8 its
  // third.
  EXPECT_EQ(report.mvecColFonts[9], kFontB);
  EXPECT_EQ(report.mvecColAligns[8], 32);

  const int expectedRows[] = {1, 3, 0};
  for (int g = 0; g < 3; ++g) {
    ReportGrid grid;
    ASSERT_TRUE(report.QRNSP_gridAt(4 * g, &grid));
    EXPECT_EQ(grid.columns(), 5);
    EXPECT_EQ(grid.rows(), expectedRows[g]);
    EXPECT_EQ(reportGridNumber(report.mvecLines[1 + g]), 4 * g);
  }
}

TEST_F(ReportModelTest, GridLookupFindsOnlyRecordsThatExist) {
  ReportModel report;
  addGrid(report, 2);
  report.QRNSP_defineGrid({0, 10, 20}, {kFontA, kFontA}, {1, 1});
  report.QRNSP_addGridRow({"x", "y"}, {0, 0}, 20);  // still open
  ReportGrid grid;
  // A grid can be looked up before endGrid, and the row added so far already counts.
  ASSERT_TRUE(report.QRNSP_gridAt(4, &grid));
  EXPECT_EQ(grid.rows(), 1);
  // Two records fill entries 0 to 7. That makes 8 the first number past the end, and 1 falls
  // inside a record instead of at its start.
  for (int index : {-4, 1, 8, 99})
    EXPECT_FALSE(report.QRNSP_gridAt(index, &grid));

  struct Number {
    const char* line;
    int number;
  };
  // Digits are read up to the first other character. Without any the result is 0, which is also
  // the first grid's number, so a bare marker cannot be told from it.
  for (const Number& n :
       {Number{"<GRID>0", 0}, Number{"<GRID>12", 12}, Number{"<GRID>", 0},
        Number{"<GRID>7x", 7}, Number{"<GRID>x7", 0}})
    EXPECT_EQ(reportGridNumber(n.line), n.number) << n.line;
}

TEST_F(ReportModelTest, ShortArgumentListsReadAsZerosAndKeepListsEven) {
  ReportModel report;
  // Three fonts make three columns; the missing widths and alignments are filled with 0 up to four
  // entries, so that one index fits all the column lists.
  report.QRNSP_defineGrid({40}, {kFontA, kFontB, kFontA}, {1});
  report.QRNSP_addGridRow({"a", "b", "c"}, {2}, 20);
  report.QRNSP_endGrid();
  EXPECT_EQ(report.mvecColWidths, (std::vector<int>{40, 0, 0, 0}));
  EXPECT_EQ(report.mvecColAligns, (std::vector<int>{1, 0, 0, 0}));
  EXPECT_EQ(report.mvecCellBorders, (std::vector<int>{2, 0, 0}));
  // A grid without columns has no rows to draw, rather than a division by 0.
  report.QRNSP_defineGrid({0}, {}, {});
  report.QRNSP_endGrid();
  ReportGrid grid;
  EXPECT_FALSE(report.QRNSP_gridAt(4, &grid));
}

TEST_F(ReportModelTest, TraceNamesTheTitleAndTheGridSizes) {
  {
    ReportModel report;
    // The percent sign has to reach the trace unchanged, which would fail if the title were used
    // as a format string.
    report.QRNSP_setTitle("Moby 100%");
    report.QRNSP_addLine("not in the trace");
    report.QRNSP_addLine("<EJECT>");
    addGrid(report, 0);
    report.QRNSP_closeLastPage("QRNSP_previewReport");
  }
  const std::string log = trace();
  const char* expected[] = {
      " QRNS_PRINT --------------------------------------------\n",
      " QRNS_PRINT QRNS_PRINT begin erase vectors\n",
      " QRNS_PRINT QRNS_PRINT finish erase vectors\n",
      " QRNS_PRINT QRNSP_addLine Moby 100%\n",
      " QRNS_PRINT QRNSP_ejectPage Moby 100% begin 0 end 1\n",
      " QRNS_PRINT V 6  F 5  A 5   G 0\n",
      " QRNS_PRINT QRNSP_previewReport bef size mvecLines 2 mintPageBegin 1\n",
      " QRNS_PRINT QRNSP_ejectPage Moby 100% begin 1 end 2\n",
      " QRNS_PRINT QRNSP_previewReport aft size mvecLines 2 mintPageBegin 2\n",
  };
  size_t from = 0;
  for (const char* line : expected) {
    // Searching on from the last match checks the order as well, while other trace lines may stand
    // in between.
    const size_t at = log.find(line, from);
    // Has to stop the test here, as adding 1 to npos would wrap to 0 and restart the search at the
    // top.
    ASSERT_NE(at, std::string::npos) << line << "\nin\n" << log;
    from = at + 1;
  }
  EXPECT_EQ(log.find("not in the trace"), std::string::npos);
  // The grid's line is written before and after its marker line.
  const std::string grid = " QRNS_PRINT V 6  F 5  A 5   G 0\n";
  EXPECT_NE(log.find(grid, log.find(grid) + 1), std::string::npos);
}

// Alignment 1 centres the text, 32 sets it 3 units short of the right edge, and the other values
// tried start it 3 units after the left edge. In the fractional case, cutting the edges to 10 and
// 131 first would give 10 + 60 - 20 = 50 instead of 51.
TEST(ReportLayout, CellTextPlacement) {
  struct Case {
    int alignment;
    int x;
  };
  // A cell from 100 to 250 holding text 40 wide.
  for (const Case& c : {Case{1, 100 + 75 - 20}, Case{32, 250 - 40 - 3},
                        Case{16, 103}, Case{0, 103}, Case{2, 103}})
    EXPECT_EQ(reportCellTextX(100, 250, c.alignment, 40), c.x) << c.alignment;
  // Halves are truncated: a cell 15 wide, text 5 wide.
  EXPECT_EQ(reportCellTextX(0, 15, 1, 5), 7 - 2);
  // Edges stay fractional until the text is placed: 10.7 + 60.3 - 20.
  EXPECT_EQ(reportCellTextX(10.7f, 131.3f, 1, 40), 51);
}

TEST(ReportLayout, LogoSegments) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, bool>> segments;
  };
  // A capital counts as an initial only at the start of a word, so the K in "McKay" stays in the
  // plain run. A word in lower case joins the run before it, spaces included, and an empty name
  // gives no segments.
  const Case cases[] = {
      {"Quorrin", {{"Q", true}, {"uorrin", false}}},
      {"Quorrin Soft",
       {{"Q", true}, {"uorrin ", false}, {"S", true}, {"oft", false}}},
      {"Quorrin de Lux",
       {{"Q", true}, {"uorrin de ", false}, {"L", true}, {"ux", false}}},
      {"McKay", {{"M", true}, {"cKay", false}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, bool>> got;
    for (const LogoSegment& s : logoSegments(c.name))
      got.emplace_back(s.text.utf8_string(), s.initial);
    EXPECT_EQ(got, c.segments) << c.name;
  }
}

TEST(ReportLayout, WrapBreaksAtSpacesAndInsideOnlyTooLongWords) {
  // One unit per character.
  const auto width = [](const wxString& text) {
    return static_cast<int>(text.length());
  };
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  };
  // A line may fill the width exactly, and the space at a break is dropped. A word that is too
  // long starts on a line of its own and is cut there, and the next word joins its last piece only
  // if it fits: "ij klm" needs 6 of 4. Empty text still gives one empty line.
  const Case cases[] = {
      {"Moby Dick", 20, {"Moby Dick"}},
      {"Moby Dick", 9, {"Moby Dick"}},
      {"Moby Dick", 8, {"Moby", "Dick"}},
      {"War and Peace and more", 10, {"War and", "Peace and", "more"}},
      {"", 10, {""}},
      {"abcdefghij klm", 4, {"abcd", "efgh", "ij", "klm"}},
      {"ab abcdefghij", 4, {"ab", "abcd", "efgh", "ij"}},
      {"a  b", 10, {"a  b"}},       // inner runs of spaces are kept
      {"abc", 0, {"a", "b", "c"}},  // at least one character a line
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const wxString& line : reportWrapText(c.text, c.width, width))
      got.push_back(line.utf8_string());
    EXPECT_EQ(got, c.lines) << c.text << " in " << c.width;
  }
}

TEST(ReportLayout, FooterHasTwoBlanksAroundOf) {
  EXPECT_EQ(reportFooterText(2, 5), "page 2  of  5");
  EXPECT_EQ(reportFooterText(12, 100), "page 12  of  100");
}

}  // namespace
