/*
 * Holds a report as flat lists of lines, page bounds, grid records, columns and cells that refer
 * to each other by index. Lines and grid rows are charged to a budget of vertical units, and the
 * rows still left are returned so that the caller can decide when to add an eject line; no page
 * breaks by itself. QRNSP_closeLastPage() has to run before the pages are read. The free functions
 * at the end classify lines, place text and wrap it without touching that state.
 */
#include "report_model.h"

#include <wx/arrstr.h>
#include <wx/wxcrt.h>

#include "log.h"

namespace {

// In millimetres; they apply until the composer sets its own margins.
constexpr float kDefaultLeft = 12.55f;
constexpr float kDefaultRight = 12.55f;
constexpr float kDefaultTop = 17.57f;
constexpr float kDefaultBottom = 12.55f;

// Callers promise long enough lists; a short one reads as zeros.
template <typename T>
T valueAt(const std::vector<T>& list, size_t i) {
  return i < list.size() ? list[i] : T{};
}

int sizeOf(const auto& list) { return static_cast<int>(list.size()); }

}  // namespace

ReportModel::ReportModel() {
  logMessage(kPrintTag, "--------------------------------------------\n");
  mintPageBegin = 0;
  logMessage(kPrintTag, "QRNS_PRINT begin erase vectors\n");
  QRNSP_eraseVectors();
  logMessage(kPrintTag, "QRNS_PRINT finish erase vectors\n");
  mintGrid = 0;
  QRNSP_setMargins(kDefaultLeft, kDefaultRight, kDefaultTop, kDefaultBottom);
}

void ReportModel::QRNSP_setTitle(const wxString& title) {
  mstrTitle = title;
  mstrTitleUtf8 = title.utf8_string();
}

// Starts the page budget afresh, so it belongs before the first line: whatever was already spent
// on the page is forgotten.
void ReportModel::QRNSP_setMargins(float left, float right, float top,
                                   float bottom) {
  mfltLeft = left;
  mfltRight = right;
  mfltTop = top;
  mfltBottom = bottom;
  QRNSP_measurePage();
  resetBudget();
}

// An eject line is not stored; it closes the page, and the value returned is then the new page's
// full budget.
int ReportModel::QRNSP_addLine(const wxString& line) {
  logMessage(kPrintTag, "QRNSP_addLine %s\n", titleForLog());
  if (line == kEjectLine) {
    QRNSP_ejectPage();
  } else {
    mvecLines.push_back(line);
    if (reportLineCosts(line))
      spend(mintMeasuredRoom > 0 && mintMeasuredLineHeight > 0
                ? mintMeasuredLineHeight
                : kGridRowHeight);
  }
  return mintLinesLeft;
}

// Pages are stored as pairs of first and last line, both inclusive. Twelve lines on the first page
// give 0 and 11, and the next page begins at 12; ejecting again at once gives 12 and 11, an empty
// page.
void ReportModel::QRNSP_ejectPage() {
  logMessage(kPrintTag, "QRNSP_ejectPage %s begin %i end %i\n", titleForLog(),
             mintPageBegin, sizeOf(mvecLines));
  mvecPages.push_back(mintPageBegin);
  mintPageBegin = sizeOf(mvecLines);
  mvecPages.push_back(mintPageBegin - 1);
  QRNSP_measurePage();
  resetBudget();
}

// Writes three of a grid's four entries: first width, last width and first cell. QRNSP_endGrid()
// adds the fourth, so a grid must be closed before the next is defined. widths needs one entry
// more than fonts, the leading indent. The line added names the record's position: 0, then 4, then
// 8.
void ReportModel::QRNSP_defineGrid(const std::vector<int>& widths,
                                   const std::vector<ReportFont>& fonts,
                                   const std::vector<int>& alignments) {
  const int grid = sizeOf(mvecGrids);
  logMessage(kPrintTag, "V %i  F %i  A %i   G %i\n", sizeOf(widths),
             sizeOf(fonts), sizeOf(alignments), grid);
  mvecGrids.push_back(sizeOf(mvecColWidths));
  for (size_t i = 0; i < fonts.size(); ++i) {
    mvecColWidths.push_back(valueAt(widths, i));
    mvecColFonts.push_back(fonts[i]);
    mvecColAligns.push_back(valueAt(alignments, i));
  }
  mvecColWidths.push_back(valueAt(widths, fonts.size()));
  // A filler for the extra width, so that the three column lists keep the same length and one
  // index serves them all.
  mvecColFonts.push_back(nullptr);
  mvecColAligns.push_back(0);
  mvecGrids.push_back(sizeOf(mvecColWidths) - 1);
  mvecGrids.push_back(sizeOf(mvecCells));
  QRNSP_addLine(wxString::Format("%s%d", kGridPrefix, grid));
  logMessage(kPrintTag, "V %i  F %i  A %i   G %i\n", sizeOf(widths),
             sizeOf(fonts), sizeOf(alignments), grid);
}

int ReportModel::QRNSP_addGridRow(const std::vector<wxString>& cells,
                                  const std::vector<int>& borders, int height) {
  mvecRowHeights.push_back(height);
  for (size_t i = 0; i < cells.size(); ++i) {
    mvecCells.push_back(cells[i]);
    mvecCellBorders.push_back(valueAt(borders, i));
  }
  spend(kGridRowHeight);
  return mintLinesLeft;
}

void ReportModel::resetBudget() {
  mintUnitsLeft = mintMeasuredRoom > 0 ? mintMeasuredRoom
                                       : QRNSP_freshBudget() * kGridRowHeight;
  mintLinesLeft = QRNSP_freshBudget();
}

// Rounds towards minus infinity. If a row were 20 units, 59 left would give 2 rows and -1 would
// give -1; plain division would turn -1 into 0 and hide the overrun.
void ReportModel::spend(int units) {
  // The budget is the rows that still fit, rounded down; below zero too.
  mintUnitsLeft -= units;
  mintLinesLeft =
      mintUnitsLeft >= 0
          ? mintUnitsLeft / kGridRowHeight
          : -((-mintUnitsLeft + kGridRowHeight - 1) / kGridRowHeight);
}

// The end is exclusive. Call it once per grid: an extra entry would push later records off their
// multiples of four, and QRNSP_gridAt() would refuse them.
void ReportModel::QRNSP_endGrid() { mvecGrids.push_back(sizeOf(mvecCells)); }

// Closes the page if lines were added since the last eject. Calling it again adds no page, so a
// report can be previewed and then printed.
bool ReportModel::QRNSP_closeLastPage(const char* operation) {
  logMessage(kPrintTag, "%s bef size mvecLines %i mintPageBegin %i\n",
             operation, sizeOf(mvecLines), mintPageBegin);
  if (sizeOf(mvecLines) > mintPageBegin) QRNSP_ejectPage();
  logMessage(kPrintTag, "%s aft size mvecLines %i mintPageBegin %i\n",
             operation, sizeOf(mvecLines), mintPageBegin);
  return QRNSP_hasPage(1);
}

ReportPage ReportModel::QRNSP_pageLines(int page) const {
  if (!QRNSP_hasPage(page)) return {};
  return {mvecPages[2 * page - 2], mvecPages[2 * page - 1]};
}

// Checks a record's bounds before handing it out, so the caller can index the column and cell
// lists directly. *grid is written only on success.
bool ReportModel::QRNSP_gridAt(int index, ReportGrid* grid) const {
  if (index < 0 || index % 4 != 0 || index + 2 >= sizeOf(mvecGrids))
    return false;
  ReportGrid g;
  g.firstColumn = mvecGrids[index];
  g.lastColumn = mvecGrids[index + 1];
  g.firstCell = mvecGrids[index + 2];
  // A grid still open ends at the last cell added so far.
  g.endCell =
      index + 3 < sizeOf(mvecGrids) ? mvecGrids[index + 3] : sizeOf(mvecCells);
  if (g.firstColumn < 0 || g.columns() <= 0 ||
      g.lastColumn >= sizeOf(mvecColWidths) || g.firstCell < 0 ||
      g.endCell < g.firstCell || g.endCell > sizeOf(mvecCells))
    return false;
  *grid = g;
  return true;
}

void ReportModel::QRNSP_eraseVectors() {
  mvecLines.clear();
  mvecPages.clear();
  mvecGrids.clear();
  mvecColWidths.clear();
  mvecColFonts.clear();
  mvecColAligns.clear();
  mvecCells.clear();
  mvecCellBorders.clear();
  mvecRowHeights.clear();
}

ReportLineKind reportLineKind(const wxString& line) {
  if (line == kRuleLine) return ReportLineKind::kRule;
  if (line == kChartLine) return ReportLineKind::kChart;
  if (line.StartsWith(kGridPrefix)) return ReportLineKind::kGrid;
  return ReportLineKind::kText;
}

int reportGridNumber(const wxString& line) {
  const wxString prefix(kGridPrefix);
  int number = 0;
  for (size_t i = prefix.length(); i < line.length(); ++i) {
    const wxUniChar c = line[i];
    if (c < '0' || c > '9') break;
    const int digit = static_cast<int>(c.GetValue() - '0');
    // Far past any grid that exists; stop before overflowing.
    if (number > 100000000) break;
    // At most 100000000 * 10 + 9 = 1000000009 is reached, which still fits a 32-bit int.
    number = number * 10 + digit;
  }
  return number;
}

// Marker lines start with '<' and are free. The empty test comes first because line[0] needs a
// character, and an empty line still takes up height.
bool reportLineCosts(const wxString& line) {
  return line.empty() || line[0] != '<';
}

// Centred between 100 and 200, a text 41 wide starts at 100 + 50 - 20 = 130. An unknown alignment
// counts as left.
int reportCellTextX(float x, float xr, int alignment, int textWidth) {
  // Positions stay fractional until drawn; only the text width is halved as
  // a whole number, as the printed reports always had it.
  float at;
  if (alignment == kAlignCentre)
    // NOLINTNEXTLINE(bugprone-integer-division)
    at = x + (xr - x) / 2 - textWidth / 2;
  else if (alignment == kAlignRight)
    at = xr - textWidth - kCellPadding;
  else
    at = x + kCellPadding;
  return static_cast<int>(at);
}

// Splits off a capital that starts a word: "Blue Sky" becomes "B", "lue ", "S", "ky". Spaces and
// later capitals stay in the plain segments, so joining the segments gives the name back.
std::vector<LogoSegment> logoSegments(const wxString& name) {
  std::vector<LogoSegment> segments;
  for (size_t i = 0; i < name.length(); ++i) {
    const wxUniChar c = name[i];
    const bool wordStart = i == 0 || name[i - 1] == ' ';
    if (wordStart && wxIsupper(c)) {
      segments.push_back({wxString(c), true});
    } else if (segments.empty() || segments.back().initial) {
      segments.push_back({wxString(c), false});
    } else {
      segments.back().text += c;
    }
  }
  return segments;
}

wxString reportFooterText(int page, int pageCount) {
  return wxString::Format("page %d  of  %d", page, pageCount);
}

// Fills lines greedily. With one unit per character and a maximum of 5, "ab cd efghijk" gives "ab
// cd", "efghi" and "jk".
std::vector<wxString> reportWrapText(
    const wxString& text, int maxWidth,
    const std::function<int(const wxString&)>& width) {
  std::vector<wxString> lines;
  wxString line;
  // Tells "no word yet" from an empty first word, which a leading space produces, so that the
  // space is kept.
  bool started = false;
  // Splitting at every space keeps runs of spaces inside a line.
  for (const wxString& word : wxSplit(text, ' ', '\0')) {
    const wxString joined = started ? line + " " + word : word;
    if (!started || width(joined) <= maxWidth) {
      line = joined;
      started = true;
      if (width(line) <= maxWidth) continue;
    } else {
      lines.push_back(line);
      line = word;
    }
    // A word wider than the whole line is cut where it no longer fits, one
    // character at least per line.
    while (line.length() > 1 && width(line) > maxWidth) {
      size_t fits = 1;
      while (fits < line.length() && width(line.Left(fits + 1)) <= maxWidth)
        ++fits;
      lines.push_back(line.Left(fits));
      // The remainder stays open, so the next word can still join it.
      line = line.Mid(fits);
    }
  }
  // Runs for empty text too, which gives one empty line and not an empty list.
  lines.push_back(line);
  return lines;
}
