// The plan page: the days-off test and count over the plan's own list, and
// the sentence and day table rebuilt on every arrival.
#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/fontutil.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "C01App.h"
#include "DatePanel.h"
#include "accessibility.h"
#include "dates.h"
#include "days_off.h"
#include "log.h"
#include "plan_core.h"
#include "progress.h"
#include "progress_chart.h"
#include "text_fit.h"

namespace {

constexpr int kRowHeight = 30;
// Above and below a row's text at the least.
constexpr int kRowTextMargin = 2;

// The table's row height: 30 px, or taller when the desktop's text scale
// makes the cells' font taller than that holds.
int rowHeightOf(wxGrid* grid) {
  wxClientDC dc(grid);
  dc.SetFont(grid->GetDefaultCellFont());
  wxCoord width = 0, height = 0;
  dc.GetTextExtent("Wednesday September 30, 2026 0123456789", &width, &height);
  return std::max(kRowHeight, height + 2 * kRowTextMargin);
}
constexpr int kRowsPerGroup = 5;
// Where the page's three parts go, in page coordinates, and their least
// sizes; each grows where its text needs more.
const wxRect kLabel(15, 15, 480, 150);
constexpr int kTableTop = 175;
constexpr int kTableWidth = 480;
const wxRect kInstructions(20, 281, 450, 70);
// Room around a row label's number, inside the label's borders.
constexpr int kRowLabelMargin = 8;
// The ahead-or-behind line sits under the sentence's box, the table this far
// below it.
constexpr int kStandingGap = 8;
// The chart takes the room right of the table down to the page's visible
// bottom, keeping this margin; narrower or lower than the least size it is
// not shown.
constexpr int kChartMargin = 15;
const wxSize kChartLeast(140, 120);

// Widens the table's columns to their longest text and the row labels to
// the widest row number, never below their usual widths.
// The chapters column: as wide as its longest label, within these; a
// longer label ends in an ellipsis on the screen (the report has it whole).
constexpr int kChaptersColumn = 3;
constexpr int kChaptersLeast = 160;
constexpr int kChaptersMost = 360;

// Room the grid's own auto-sizing leaves round a column's widest text.
constexpr int kColumnTextMargin = 10;
// How much a text's measured width may exceed the sum of its letters'
// widths (rounding of the whole and the odd kerning pair).
constexpr double kEstimateSlack = 3.0;

// A text as the grid's string renderer measures it.
int textWidth(wxDC& dc, const wxString& text, const wxFont& font) {
  dc.SetFont(font);
  return dc.GetMultiLineTextExtent(text).x;
}

// The widest text of a column, as wxGrid::AutoSizeColumn finds it, without
// measuring every cell: each text's width is estimated from its letters,
// and only the texts that could be the widest are measured. Texts made of
// the same letters measure alike, so one of them stands for all.
int widestText(wxGrid* grid, wxDC& dc, int column) {
  const wxFont cellFont = grid->GetDefaultCellFont();
  // Letter widths to a tenth of a pixel: ten of a letter in a row, measured
  // once per letter.
  std::unordered_map<wxUniChar::value_type, double> letterWidths;
  auto letterWidth = [&](wxUniChar letter) {
    const auto [at, added] = letterWidths.try_emplace(letter.GetValue(), 0.0);
    if (added) {
      at->second = textWidth(dc, wxString(letter, 10), cellFont) / 10.0;
    }
    return at->second;
  };
  struct Candidate {
    double estimate;
    int row;
  };
  std::vector<Candidate> candidates;
  int widest = 0;
  for (int row = 0; row < grid->GetNumberRows(); ++row) {
    const wxString text = grid->GetCellValue(row, column);
    if (text.empty()) continue;
    const wxFont font = grid->GetCellFont(row, column);
    if (font != cellFont) {
      // Today's bold row: measured as it is.
      widest = std::max(widest, textWidth(dc, text, font));
      continue;
    }
    double estimate = 0;
    for (wxUniChar letter : text) estimate += letterWidth(letter);
    candidates.push_back({estimate, row});
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) {
              return a.estimate > b.estimate;
            });
  std::set<std::wstring> measured;
  for (const Candidate& candidate : candidates) {
    if (candidate.estimate + kEstimateSlack < widest) break;
    const wxString text = grid->GetCellValue(candidate.row, column);
    std::wstring letters = text.ToStdWstring();
    std::sort(letters.begin(), letters.end());
    if (!measured.insert(letters).second) continue;
    widest = std::max(widest, textWidth(dc, text, cellFont));
  }
  return widest;
}

// The width wxGrid::AutoSizeColumn(column, false) gives: the widest of the
// cells and the label, with a margin.
int autoColumnWidth(wxGrid* grid, wxDC& dc, int column) {
  const wxFont labelFont = grid->GetLabelFont();
  const int widest =
      std::max(widestText(grid, dc, column),
               textWidth(dc, grid->GetColLabelValue(column), labelFont));
  if (widest == 0) return grid->GetDefaultColSize();
  return std::max(widest + kColumnTextMargin,
                  grid->GetColMinimalAcceptableWidth());
}

void fitColumns(wxGrid* grid) {
  wxClientDC dc(grid->GetGridWindow());
  for (int column = 0; column < grid->GetNumberCols(); ++column) {
    const int width = autoColumnWidth(grid, dc, column);
    if (column == kChaptersColumn)
      grid->SetColSize(column,
                       std::clamp(width, kChaptersLeast, kChaptersMost));
    else
      grid->SetColSize(column, std::max(kPlanColumnWidths[column], width));
  }
  int widest = 0;
  const wxFont font = grid->GetLabelFont();
  for (int row = grid->GetNumberRows() - 1; row >= 0; --row) {
    int width = 0, height = 0;
    grid->GetTextExtent(grid->GetRowLabelValue(row), &width, &height, nullptr,
                        nullptr, &font);
    widest = std::max(widest, width);
    // Rows are numbered upwards: once a number has fewer digits than the
    // last one, the rest are narrower still.
    if (grid->GetRowLabelValue(row).length() <
        grid->GetRowLabelValue(grid->GetNumberRows() - 1).length())
      break;
  }
  grid->SetRowLabelSize(std::max(25, widest + kRowLabelMargin));
}

// A fourth column, "Chapters", while the plan is planned by chapters.
void showChaptersColumn(wxGrid* grid, bool shown) {
  const bool there = grid->GetNumberCols() > kChaptersColumn;
  if (shown == there) return;
  if (!shown) {
    grid->DeleteCols(kChaptersColumn, grid->GetNumberCols() - kChaptersColumn);
    return;
  }
  grid->AppendCols(1);
  grid->SetColLabelValue(kChaptersColumn, "Chapters");
  auto* attr = new wxGridCellAttr;
  attr->SetFitMode(wxGridFitMode::Ellipsize(wxELLIPSIZE_END));
  attr->SetAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  grid->SetColAttr(kChaptersColumn, attr);
}

// Today's row stands out: bold, on a pale yellow that the table's black
// text reads well on.
wxGridCellAttr* todayAttr(wxGrid* grid) {
  auto* attr = new wxGridCellAttr;
  attr->SetFont(grid->GetDefaultCellFont().Bold());
  attr->SetBackgroundColour(wxColour(255, 243, 160));
  attr->SetTextColour(*wxBLACK);
  return attr;
}

// A bold line of the sentence's colour under the sentence, at top in page
// coordinates, made on first use; hidden when text is empty. The height it
// takes with the gap below it, 0 when hidden.
int placeLine(wxScrolledWindow* page, wxStaticText* sentence,
              wxStaticText*& line, const wxString& text, int top) {
  if (line == nullptr) {
    line = new wxStaticText(page, wxID_ANY, wxString());
    line->SetFont(sentence->GetFont().Bold());
    line->SetForegroundColour(sentence->GetForegroundColour());
  }
  if (text.empty()) {
    line->Hide();
    return 0;
  }
  line->SetLabelText(text);
  line->Show();
  wxSize size = text_fit::wrappedSize(line, wxSize(kLabel.width, 0));
  // A file's path in a message has no spaces to break at: GTK breaks it
  // between letters, onto lines the measure above does not see. Pango lays
  // the text out as the label will, in the label's font and width.
  if (GTK_IS_LABEL(line->GetHandle()))
    gtk_label_set_line_wrap_mode(GTK_LABEL(line->GetHandle()),
                                 PANGO_WRAP_WORD_CHAR);
  PangoLayout* layout = gtk_widget_create_pango_layout(
      line->GetHandle(), line->GetLabelText().utf8_str());
  pango_layout_set_font_description(
      layout, line->GetFont().GetNativeFontInfo()->description);
  pango_layout_set_width(layout, kLabel.width * PANGO_SCALE);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  int height = 0;
  pango_layout_get_pixel_size(layout, nullptr, &height);
  g_object_unref(layout);
  size.y = std::max(size.y, height);
  line->SetSize(
      wxRect(page->CalcScrolledPosition(wxPoint(kLabel.x, top)), size));
  return size.y + kStandingGap;
}

// What today asks of the reader, for the line under the sentence when its
// row lies below the page's first screen.
wxString todaySentence(const PlanRow& day) {
  const wxString date = formatDate(day.date, "%A %B %d");
  if (day.dayOff) return "Today, " + date + ": my day off.";
  return wxString::Format("Today, %s: pages %d to %d.", date, day.fromPage,
                          day.toPage);
}

}  // namespace

int32_t C01App::C01_dayOff(const wxDateTime& date) {
  return dayOffPosition(mvecDaysOff, date);
}

int32_t C01App::C01_countDaysOff() {
  const PlanInput& plan = C01_document().plan();
  return countDaysOff(plan.daysOff, plan.start, plan.finish);
}

PlanInput C01App::C01_planInput() { return C01_document().plan(); }

void C01App::C01_setPlan() {
  logMessage(kAppTag, "C01_setPlan\n");
  const PlanInput plan = C01_planInput();
  const PlanNumbers numbers = computePlanNumbers(plan);

  // SetLabelText, so an "&" in a title is shown and not taken as a mnemonic.
  pTextPlan->SetLabelText(planSentence(plan, numbers));
  // The sentence wraps within the label's width; when a long title makes it
  // taller, the table and the instructions go down by as much. Children of
  // the scrolled page are placed in view coordinates.
  const wxSize labelSize = text_fit::wrappedSize(pTextPlan, kLabel.GetSize());
  int drop = labelSize.y - kLabel.height;
  // Every arrival opens at the sentence, whatever the page was scrolled to
  // and wherever today's row lies.
  pPanPlan->Scroll(0, 0);
  pTextPlan->SetSize(
      wxRect(pPanPlan->CalcScrolledPosition(kLabel.GetPosition()), labelSize));
  // By chapters when the plan has them in use: the pages each day ends at
  // a chapter end, and a column naming them.
  const std::vector<PlanRow> days = mDoc.rows(numbers);
  const bool byChapters = mDoc.chaptersInUse();

  int todayRow = -1;
  const int rowHeight = rowHeightOf(pGridPlan);
  {
    wxGridUpdateLocker noRedraw(pGridPlan);
    // All at once: one row at a time moves every row below it each time.
    if (pGridPlan->GetNumberRows() > 0)
      pGridPlan->DeleteRows(0, pGridPlan->GetNumberRows());
    showChaptersColumn(pGridPlan, byChapters);
    int row = 0;
    const wxDateTime now = today();
    for (const PlanRow& day : days) {
      if (row >= pGridPlan->GetNumberRows()) {
        pGridPlan->AppendRows(kRowsPerGroup);
      }
      pGridPlan->SetRowSize(row, rowHeight);
      pGridPlan->SetCellValue(row, 0, formatDate(day.date));
      if (day.dayOff) {
        // Two cells that read as the one phrase "my day off".
        pGridPlan->SetCellValue(row, 1, "my day");
        pGridPlan->SetCellAlignment(row, 1, wxALIGN_RIGHT, wxALIGN_CENTRE);
        pGridPlan->SetCellValue(row, 2, " off");
        pGridPlan->SetCellAlignment(row, 2, wxALIGN_LEFT, wxALIGN_CENTRE);
      } else {
        pGridPlan->SetCellValue(row, 1, wxString::Format("%d", day.fromPage));
        pGridPlan->SetCellValue(row, 2, wxString::Format("%d", day.toPage));
        if (byChapters)
          pGridPlan->SetCellValue(row, kChaptersColumn, day.chapters);
      }
      if (same(day.date, now)) {
        todayRow = row;
        pGridPlan->SetRowAttr(row, todayAttr(pGridPlan));
      }
      ++row;
    }
    fitColumns(pGridPlan);
  }
  a11y::setTableRows(pGridPlan, static_cast<int>(days.size()));
  drop += C01_placeStanding(plan, kLabel.GetBottom() + 1 + drop);
  const int todayTop = kLabel.GetBottom() + 1 + drop;
  // Today's row as the first screen would show it without the line: when it
  // lies below, the line says what it says, and the row stays highlighted
  // where it is.
  const int todayBottom = kTableTop + drop + pGridPlan->GetColLabelSize() +
                          (todayRow + 1) * rowHeight;
  const bool todayBelow =
      todayRow >= 0 && todayBottom > pPanPlan->GetClientSize().y;
  drop += placeLine(pPanPlan, pTextPlan, pTextToday,
                    todayBelow ? todaySentence(days[todayRow]) : wxString(),
                    todayTop);

  const int rows = pGridPlan->GetNumberRows();
  int tableWidth =
      pGridPlan->GetRowLabelSize() + pGridPlan->GetWindowBorderSize().x;
  for (int column = 0; column < pGridPlan->GetNumberCols(); ++column)
    tableWidth += pGridPlan->GetColSize(column);
  pGridPlan->SetSize(wxRect(
      pPanPlan->CalcScrolledPosition(wxPoint(kLabel.x, kTableTop + drop)),
      wxSize(std::max(kTableWidth, tableWidth), rows * rowHeight + 90)));
  pGridPlan->ForceRefresh();

  C01_enablePrinting(true);

  const wxPoint instructionsAt(kInstructions.x,
                               rows * rowHeight + kInstructions.y + drop);
  // Three lines broken by hand: they keep their breaks and widen the label.
  wxSize instructionsSize = kInstructions.GetSize();
  instructionsSize.IncTo(text_fit::linesSize(pTextInstr));
  pTextInstr->SetSize(
      wxRect(pPanPlan->CalcScrolledPosition(instructionsAt), instructionsSize));
  // The page's scroll area only ever grows, so a long plan keeps its
  // instructions within reach.
  const int bottom = instructionsAt.y + instructionsSize.y;
  // And as far right as the table reaches: the chapters column can take it
  // past a small window's edge.
  const int right =
      pPanPlan->CalcUnscrolledPosition(pGridPlan->GetPosition()).x +
      pGridPlan->GetSize().x + kLabel.x;
  const wxSize area = pPanPlan->GetVirtualSize();
  if (bottom > area.y || right > area.x)
    pPanPlan->SetVirtualSize(std::max(area.x, right), std::max(area.y, bottom));
  C01_placeChart();
  logMessage(kAppTag, "C01_setPlan 99\n");
}

int C01App::C01_placeStanding(const PlanInput& plan, int top) {
  ProgressLog log;
  wxString problem;
  readWindowLog(mDoc, log, problem);
  if (pChart != nullptr) pChart->setChart(plan, log, today());
  const wxString sentence =
      problem.empty() ? standingSentence(standingOf(plan, log)) : problem;
  // Nothing logged: the page is laid out as it always was.
  return placeLine(pPanPlan, pTextPlan, pTextStanding, sentence, top);
}

void C01App::C01_placeChart() {
  if (pChart == nullptr) {
    pChart = new ProgressChart(pPanPlan);
    a11y::setName(pChart, "Plan and reading chart");
    // Resizing the window gives the chart the room it then has.
    pPanPlan->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
      event.Skip();
      if (pNotebook->GetSelection() == PAGE_PLAN) C01_placeChart();
    });
    ProgressLog log;
    wxString problem;
    const PlanInput plan = C01_planInput();
    readWindowLog(mDoc, log, problem);
    pChart->setChart(plan, log, today());
  }
  // In page coordinates, unscrolled.
  const wxRect table(pPanPlan->CalcUnscrolledPosition(pGridPlan->GetPosition()),
                     pGridPlan->GetSize());
  const wxRect instructions(
      pPanPlan->CalcUnscrolledPosition(pTextInstr->GetPosition()),
      pTextInstr->GetSize());
  const int left = table.GetRight() + 1 + kChartMargin;
  int bottom = pPanPlan->GetClientSize().y - kChartMargin;
  // Never over instructions that reach past the table's right edge.
  if (instructions.GetRight() >= left)
    bottom = std::min(bottom, instructions.y - kChartMargin);
  const wxRect room(left, table.y,
                    pPanPlan->GetClientSize().x - kChartMargin - left,
                    bottom - table.y);
  // Larger text needs more room for the same chart.
  const double scale = desktopTextScale(pChart);
  if (room.width < kChartLeast.x * scale ||
      room.height < kChartLeast.y * scale) {
    pChart->Hide();
    return;
  }
  pChart->Show();
  // setChart has laid the chart out for the size it had: only a new size
  // needs it laid out again.
  const wxSize laidOutFor = pChart->GetClientSize();
  pChart->SetSize(wxRect(pPanPlan->CalcScrolledPosition(room.GetPosition()),
                         room.GetSize()));
  if (pChart->GetClientSize() != laidOutFor) pChart->relayout();
}
