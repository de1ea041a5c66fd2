/*
 * Paints a laid-out progress chart through wxGraphicsContext, on the panel or on another wxDC.
 * ProgressChart keeps the plan, the log and the day, relayout turns them into geometry for the
 * panel's current client size, and painting only replays that stored geometry. A new panel size
 * therefore shows in the chart only after relayout has run again, which whoever resizes the panel
 * must see to.
 */
#include "progress_chart.h"

#include <wx/dcclient.h>
#include <wx/graphics.h>

#include <algorithm>
#include <memory>

namespace {

// Takes red from the top byte of 0xRRGGBB: 0xFFF3A0 becomes 255, 243, 160.
wxColour rgb(unsigned value) {
  return wxColour((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

void strokeLine(wxGraphicsContext* gc, double x1, double y1, double x2,
                double y2) {
  gc->StrokeLine(x1, y1, x2, y2);
}

void strokePolyline(wxGraphicsContext* gc,
                    const std::vector<ChartPoint>& points) {
  // One point makes no line; a single logged day still shows, through its dot in draw.
  if (points.size() < 2) return;
  wxGraphicsPath path = gc->CreatePath();
  path.MoveToPoint(points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i)
    path.AddLineToPoint(points[i].x, points[i].y);
  gc->StrokePath(path);
}

void fillDot(wxGraphicsContext* gc, ChartPoint at, double radius) {
  gc->DrawEllipse(at.x - radius, at.y - radius, 2 * radius, 2 * radius);
}

// Paints from back to front, so the order of the steps decides what covers what: card, days off,
// grid and axes, today's line, the plan, the reading, then the text. It leaves its own pen, brush
// and font set on gc.
void draw(wxGraphicsContext* gc, const ChartGeometry& chart) {
  namespace c = chart_colours;
  gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
  const ChartBox& a = chart.area;
  const ChartBox& p = chart.plot;
  gc->SetPen(wxPen(rgb(c::kCardEdge), 1));
  gc->SetBrush(wxBrush(rgb(c::kCard)));
  // The pen is centred on the outline, so half a unit of inset keeps the border inside the area: a
  // width of 200 from 0 is outlined from 0.5 to 199.5.
  gc->DrawRoundedRectangle(a.x + 0.5, a.y + 0.5, a.width - 1, a.height - 1, 6);

  gc->SetPen(wxPen(rgb(c::kDayOffEdge), 1));
  gc->SetBrush(wxBrush(rgb(c::kDayOff)));
  for (const ChartBox& off : chart.daysOff)
    gc->DrawRectangle(off.x, off.y, off.width, off.height);

  gc->SetPen(wxPen(rgb(c::kGrid), 1));
  for (double y : chart.gridYs) strokeLine(gc, p.x, y, p.right(), y);
  gc->SetPen(wxPen(rgb(c::kAxis), 1));
  strokeLine(gc, p.x, p.y, p.x, p.bottom());
  strokeLine(gc, p.x, p.bottom(), p.right(), p.bottom());

  const double width = chart.lineWidth;
  if (chart.hasToday) {
    wxGraphicsPenInfo today(rgb(c::kToday), width, wxPENSTYLE_SHORT_DASH);
    gc->SetPen(gc->CreatePen(today));
    strokeLine(gc, chart.todayX, p.y, chart.todayX, p.bottom());
  }
  gc->SetBrush(*wxTRANSPARENT_BRUSH);
  gc->SetPen(gc->CreatePen(
      wxGraphicsPenInfo(rgb(c::kPlan), width).Join(wxJOIN_ROUND)));
  strokePolyline(gc, chart.plan);
  strokeLine(gc, chart.legendPlan[0].x, chart.legendPlan[0].y,
             chart.legendPlan[1].x, chart.legendPlan[1].y);
  gc->SetPen(gc->CreatePen(
      wxGraphicsPenInfo(rgb(c::kRead), width).Join(wxJOIN_ROUND)));
  strokePolyline(gc, chart.logged);
  strokeLine(gc, chart.legendRead[0].x, chart.legendRead[0].y,
             chart.legendRead[1].x, chart.legendRead[1].y);
  // DrawEllipse also strokes its outline; without a pen the dots keep exactly their radius.
  gc->SetPen(*wxTRANSPARENT_PEN);
  gc->SetBrush(wxBrush(rgb(c::kRead)));
  for (const ChartPoint& at : chart.logged) fillDot(gc, at, chart.pointRadius);
  fillDot(gc,
          {(chart.legendRead[0].x + chart.legendRead[1].x) / 2,
           chart.legendRead[0].y},
          chart.pointRadius);

  // Logical units are 1/96 inch, as the report's are: points are 3/4 of them.
  // The desktop's text scale, already in the layout, is taken out of the
  // points, which it would scale again.
  const wxFont font(wxFontInfo(chart.fontSize * 0.75 / chart.textScale)
                        .Family(wxFONTFAMILY_SWISS));
  // For example, a font size of 24 at a text scale of 1.5 gives 24 * 0.75 / 1.5 = 12 points. The
  // font must be set before the labels are measured below.
  gc->SetFont(font, rgb(c::kText));
  for (const ChartLabel& label : chart.labels) {
    double w = 0, h = 0;
    gc->GetTextExtent(label.text, &w, &h);
    // A label 40 wide at x 100 starts at 80 when anchored by its middle and at 60 by its end; y is
    // its vertical centre.
    double x = label.x;
    if (label.anchor == ChartLabel::kMiddle) x -= w / 2;
    if (label.anchor == ChartLabel::kEnd) x -= w;
    gc->DrawText(label.text, x, label.y - h / 2);
  }
}

}  // namespace

bool drawProgressChart(wxDC& dc, const ChartGeometry& chart) {
  if (wxGraphicsContext* gc = dc.GetGraphicsContext()) {
    // This context belongs to dc, so it is not deleted here and gets its state back after drawing.
    gc->PushState();
    draw(gc, chart);
    gc->PopState();
    return true;
  }
  // A printer's context has no graphics context of its own: make one over
  // it, with the scale the context was given.
  std::unique_ptr<wxGraphicsContext> gc(
      wxGraphicsContext::CreateFromUnknownDC(dc));
  if (!gc) return false;
  double sx = 1, sy = 1;
  dc.GetUserScale(&sx, &sy);
  gc->Scale(sx, sy);
  draw(gc.get(), chart);
  return true;
}

ProgressChart::ProgressChart(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
              wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, "progressChart") {
  // With this style the background is left to onPaint, which has to fill the whole panel itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &ProgressChart::onPaint, this);
}

void ProgressChart::setChart(const PlanInput& plan, const ProgressLog& log,
                             const wxDateTime& today) {
  mPlan = plan;
  mLog = log;
  mToday = today;
  relayout();
}

// 12 points against the 16 pixels they are at 96 dots an inch.
double desktopTextScale(wxWindow* window) {
  // A font sized in points follows the desktop's text scale and one sized in pixels does not, so
  // the ratio of their heights is the scale: 30 against 20 gives 1.5.
  wxClientDC dc(window);
  wxCoord width = 0, byPoints = 0, byPixels = 0;
  dc.SetFont(wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS)));
  dc.GetTextExtent("Mg", &width, &byPoints);
  dc.SetFont(wxFont(wxFontInfo(wxSize(0, 16)).Family(wxFONTFAMILY_SWISS)));
  dc.GetTextExtent("Mg", &width, &byPixels);
  return byPixels > 0 ? std::max(1.0, double(byPoints) / byPixels) : 1.0;
}

void ProgressChart::relayout() {
  const wxSize size = GetClientSize();
  mDrawn = chartGeometry(mPlan, mLog, mToday,
                         ChartBox{0, 0, double(size.x), double(size.y)},
                         desktopTextScale(this));
  // Only asks for a repaint; onPaint later draws the new geometry.
  Refresh();
}

void ProgressChart::onPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // The page's own colour shows round the card's corners.
  dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
  dc.Clear();
  drawProgressChart(dc, mDrawn);
}
