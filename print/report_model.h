// A report as plain data: marked-up lines, the tables of its ruled grids, the
// line budget of the page being filled and the table of finished pages. No
// window code; the printout draws from it.
#pragma once

#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

#include "progress.h"

/// Module tag of the printout's trace records.
inline constexpr const char* kPrintTag = "QRNS_PRINT";

/// A grid column's font, opaque here; the printout maps it to a wxFont.
/// nullptr keeps the font already selected.
using ReportFont = const void*;

/// Lines that mean something other than text.
inline constexpr const char* kEjectLine = "<EJECT>";
inline constexpr const char* kRuleLine = "<LINE>";
inline constexpr const char* kGridPrefix = "<GRID>";
/// The reading chart, filling the body of its page.
inline constexpr const char* kChartLine = "<CHART>";

/// What the chart page draws: the plan, its log and the day marked today.
struct ReportChart {
  PlanInput plan;
  ProgressLog log;
  wxDateTime today;
};

/// Fresh page budgets when nothing was measured; a printout measures its
/// page and uses the rows that fit instead.
inline constexpr int kPortraitBudget = 55;
inline constexpr int kLandscapeBudget = 37;

/// Alignment codes of grid columns; anything else is left-aligned.
inline constexpr int kAlignCentre = 1;
inline constexpr int kAlignRight = 32;
inline constexpr int kAlignLeft = 16;

/// Cell border codes.
inline constexpr int kBorderNone = 0;
inline constexpr int kBorderTop = 1;
inline constexpr int kBorderLeft = 2;
inline constexpr int kBorderTopLeft = 3;

/// Every grid row is drawn this tall, whatever height it was added with.
inline constexpr int kGridRowHeight = 20;
/// Gap between a cell's edge and its left- or right-aligned text.
inline constexpr int kCellPadding = 3;

/// One grid record, read with range checks.
struct ReportGrid {
  int firstColumn = 0;  ///< index of the indent in the column lists
  int lastColumn = 0;   ///< index of the trailing column entry
  int firstCell = 0;
  int endCell = 0;  ///< one past the last cell
  int columns() const { return lastColumn - firstColumn; }
  int rows() const {
    return columns() > 0 ? (endCell - firstCell) / columns() : 0;
  }
};

/// The line range of one page, both ends inclusive; empty when last < first.
struct ReportPage {
  int firstLine = 0;
  int lastLine = -1;
};

class ReportModel {
 public:
  /// Starts an empty report with the default margins and a fresh budget.
  ReportModel();
  virtual ~ReportModel() = default;
  ReportModel(const ReportModel&) = delete;
  ReportModel& operator=(const ReportModel&) = delete;

  /// Sets the title drawn on every page and named in the trace.
  void QRNSP_setTitle(const wxString& title);
  const wxString& QRNSP_title() const { return mstrTitle; }

  /// Margins in millimetres; also starts a fresh budget.
  void QRNSP_setMargins(float left, float right, float top, float bottom);
  /// Adds one line; <EJECT> closes the page instead. Returns the budget left.
  int QRNSP_addLine(const wxString& line);
  /// Closes the page being filled, even when it has no line.
  void QRNSP_ejectPage();
  /// Opens a grid: widths[0] is its indent, then one width per font; one
  /// alignment per font. Adds the grid's <GRID> line.
  void QRNSP_defineGrid(const std::vector<int>& widths,
                        const std::vector<ReportFont>& fonts,
                        const std::vector<int>& alignments);
  /// Adds one row to the open grid; returns the budget left.
  int QRNSP_addGridRow(const std::vector<wxString>& cells,
                       const std::vector<int>& borders, int height);
  /// Closes the open grid.
  void QRNSP_endGrid();

  /// Closes the last page when lines were added since the last close, with
  /// the trace of the operation named. True when there is a page to output.
  bool QRNSP_closeLastPage(const char* operation);

  int QRNSP_pageCount() const { return static_cast<int>(mvecPages.size() / 2); }
  bool QRNSP_hasPage(int page) const {
    return page > 0 && page <= QRNSP_pageCount();
  }
  /// Lines of page (from 1); an empty range for a page that does not exist.
  ReportPage QRNSP_pageLines(int page) const;
  /// The grid record starting at index; false when there is none.
  bool QRNSP_gridAt(int index, ReportGrid* grid) const;

  /// Empties all nine lists.
  void QRNSP_eraseVectors();

  /// A budget as a new page starts it: the rows that fit on the measured
  /// page, or the default of the current orientation when nothing was
  /// measured.
  int QRNSP_freshBudget() const {
    if (mintMeasuredRoom > 0) return mintMeasuredRoom / kGridRowHeight;
    return QRNSP_isLandscape() ? kLandscapeBudget : kPortraitBudget;
  }
  /// Pages are portrait unless told otherwise; the printout asks its print
  /// settings instead.
  virtual bool QRNSP_isLandscape() const { return mblnLandscape; }
  void QRNSP_setLandscape(bool landscape) { mblnLandscape = landscape; }

  /// The title as the trace writes it.
  const char* titleForLog() const { return mstrTitleUtf8.c_str(); }

  wxString mstrTitle;
  float mfltLeft = 0, mfltRight = 0, mfltTop = 0, mfltBottom = 0;
  std::vector<wxString> mvecLines;
  std::vector<int> mvecPages;
  int mintPageBegin = 0;
  int mintLinesLeft = 0;
  std::vector<int> mvecGrids;
  std::vector<int> mvecColWidths;
  std::vector<ReportFont> mvecColFonts;
  std::vector<int> mvecColAligns;
  std::vector<wxString> mvecCells;
  std::vector<int> mvecCellBorders;
  std::vector<int> mvecRowHeights;
  int mintGrid = 0;
  /// The chart a <CHART> line draws.
  ReportChart mChart;
  /// The measured page: the height in logical units between the body's top
  /// and the footer's rule, and the height a text line takes; the room is 0
  /// when nothing was measured. On a measured page the budget is the number
  /// of grid rows that still fit, a text line taking its own height from it.
  int mintMeasuredRoom = 0;
  int mintMeasuredLineHeight = 0;

 protected:
  /// Called before every budget reset, so that a model that can measure its
  /// page brings the measured room up to date.
  virtual void QRNSP_measurePage() {}

 private:
  void resetBudget();
  void spend(int units);

  bool mblnLandscape = false;
  int mintUnitsLeft = 0;
  std::string mstrTitleUtf8;
};

/// How a line is drawn.
enum class ReportLineKind { kText, kRule, kGrid, kChart };
ReportLineKind reportLineKind(const wxString& line);
/// The decimal number after <GRID>; 0 when none follows.
int reportGridNumber(const wxString& line);
/// Whether a line takes one from the budget: text not starting with '<'.
bool reportLineCosts(const wxString& line);

/// x of a cell's text between the cell's edges x and xr.
int reportCellTextX(float x, float xr, int alignment, int textWidth);

/// One piece of the maker's logo.
struct LogoSegment {
  wxString text;
  bool initial = false;  ///< a capital initial, drawn in the initials font
};
/// The maker's name cut into capital initials and the runs between them.
std::vector<LogoSegment> logoSegments(const wxString& name);

/// "page 2  of  5".
wxString reportFooterText(int page, int pageCount);

/// text cut into lines no wider than maxWidth as width measures them: at
/// spaces (the space at a break is dropped), and inside a word only when the
/// word alone is too wide. Always at least one line.
std::vector<wxString> reportWrapText(
    const wxString& text, int maxWidth,
    const std::function<int(const wxString&)>& width);
