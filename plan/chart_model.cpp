#include "chart_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "dates.h"
#include "log.h"

namespace {

// Logged dates this many days from the plan's span, or the plan's own
// length if longer, are on the chart.
constexpr int kNearDays = 31;

// A step of 1, 2 or 5 times a power of ten giving at most intervals steps.
int32_t niceStep(int32_t span, int intervals) {
  const double rough = static_cast<double>(span) / intervals;
  for (int32_t power = 1;; power *= 10) {
    for (int32_t factor : {1, 2, 5})
      if (factor * power >= rough) return factor * power;
    if (power > 100000000) return span;
  }
}

std::string number(double value) {
  char text[40];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, std::round(value * 100) / 100,
                    std::chars_format::general);
  return error == std::errc() ? std::string(text, end) : std::string("0");
}

std::string colour(unsigned rgb) {
  char text[8];
  static const char* const kHex = "0123456789abcdef";
  text[0] = '#';
  for (int i = 0; i < 6; ++i) text[1 + i] = kHex[(rgb >> (20 - 4 * i)) & 0xF];
  return std::string(text, 7);
}

std::string escaped(const wxString& text) {
  std::string out;
  for (char c : text.utf8_string()) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

}  // namespace

wxString chartDateLabel(const wxDateTime& date) {
  return englishMonthName(month(date)).Left(3) +
         wxString::Format(" %d", dayOfMonth(date));
}

// Over the size limit: split when the plan document lands, which reworks
// what the chart is computed from.
// NOLINTNEXTLINE(readability-function-size)
ChartGeometry chartGeometry(const PlanInput& plan, const ProgressLog& log,
                            const wxDateTime& today, const ChartBox& area,
                            double textScale) {
  LogSilence quiet;
  ChartGeometry chart;
  chart.area = area;
  const std::vector<PlanRow> rows = planRows(plan, computePlanNumbers(plan));
  const PlannedPages planned(plan, rows);

  // The dates: the plan's span, widened to logged dates near it (within
  // the plan's own length, and a month, of its start or finish). Dates
  // farther off are left off the chart: a stray year would shrink the
  // plan to a sliver and cost a column per day.
  const int planDays = std::max(0, daysBetween(plan.start, plan.finish)) + 1;
  const int near = std::max(planDays, kNearDays);
  int firstDay = 0, lastDay = planDays - 1;      // from the plan's start
  std::vector<std::pair<int, int32_t>> onChart;  // day from the start, page
  onChart.reserve(log.size());
  for (const ProgressEntry& entry : log) {
    const int day = daysBetween(plan.start, entry.date);
    if (day < -near || day > planDays - 1 + near) continue;
    onChart.push_back({day, entry.page});
    firstDay = std::min(firstDay, day);
    lastDay = std::max(lastDay, day);
  }
  const wxDateTime first = addDays(plan.start, firstDay);
  chart.first = first;
  chart.days = lastDay - firstDay + 1;

  // The pages: first page - 1 to the last, widened to any page shown.
  chart.low = plan.firstPage - 1;
  chart.high = std::max(plan.lastPage, chart.low + 1);
  for (const auto& [day, page] : onChart) {
    chart.low = std::min(chart.low, page);
    chart.high = std::max(chart.high, page);
  }
  // The plan's arithmetic can take a day past the last page (its first day
  // has a page more): the steps stay on the chart.
  for (const PlanRow& row : rows)
    if (!row.dayOff) chart.high = std::max(chart.high, row.toPage);

  // Text and strokes follow the chart's size, within readable bounds.
  chart.textScale = textScale;
  chart.fontSize =
      std::clamp(std::min(area.height / 24, area.width / 30), 8.0, 13.0) *
      textScale;
  const double font = chart.fontSize;
  chart.lineWidth = std::clamp(font / 5.5, 1.5, 2.5);
  chart.pointRadius = chart.lineWidth * 1.6;
  const int digits = static_cast<int>(
      std::to_string(std::max(std::abs(chart.low), std::abs(chart.high)))
          .size());
  const double left = font * (0.62 * (digits + (chart.low < 0)) + 1.2);
  const double top = font * 2.6;  // the legend's row
  const double bottom = font * 2.2;
  const double right = font * 1.2;
  chart.plot = {area.x + left, area.y + top,
                std::max(1.0, area.width - left - right),
                std::max(1.0, area.height - top - bottom)};
  chart.dayWidth = chart.plot.width / chart.days;

  // Days off, shaded within the plan's own span.
  int day = -firstDay;
  for (const PlanRow& row : rows) {
    if (row.dayOff)
      chart.daysOff.push_back({chart.plot.x + day * chart.dayWidth,
                               chart.plot.y, chart.dayWidth,
                               chart.plot.height});
    ++day;
  }

  // The staircase, rising at the start of each date's column.
  int32_t level = planned.at(firstDay - 1);
  chart.plan.push_back({chart.plot.x, chart.yOfPage(level)});
  for (int d = 0; d < chart.days; ++d) {
    const int32_t reached = planned.at(firstDay + d);
    if (reached != level) {
      const double x = chart.plot.x + d * chart.dayWidth;
      chart.plan.push_back({x, chart.yOfPage(level)});
      chart.plan.push_back({x, chart.yOfPage(reached)});
      level = reached;
    }
  }
  chart.plan.push_back({chart.plot.right(), chart.yOfPage(level)});

  chart.logged.reserve(onChart.size());
  for (const auto& [logged, page] : onChart)
    chart.logged.push_back(
        {chart.xOfDay(logged - firstDay), chart.yOfPage(page)});

  const int todayDay = daysBetween(first, today);
  if (todayDay >= 0 && todayDay < chart.days) {
    chart.hasToday = true;
    chart.todayX = chart.xOfDay(todayDay);
  }

  // Pages up the side at steps of 1, 2 or 5 times a power of ten.
  const int intervals =
      std::max(1, static_cast<int>(chart.plot.height / (font * 3)));
  const int32_t step = niceStep(chart.high - chart.low, std::min(intervals, 6));
  int32_t page = chart.low;
  // The first multiple of the step at or above the bottom.
  if (page % step != 0)
    page += (page > 0 ? step - page % step : -(page % step));
  for (; page <= chart.high; page += step) {
    const double y = chart.yOfPage(page);
    chart.gridYs.push_back(y);
    chart.labels.push_back({wxString::Format("%d", page),
                            chart.plot.x - font * 0.5, y, ChartLabel::kEnd});
  }

  // Dates along the bottom: the first and last, and some between as room
  // allows.
  const double dateY = chart.plot.bottom() + font * 1.1;
  const int dateLabels =
      std::clamp(static_cast<int>(chart.plot.width / (font * 7)), 1, 5);
  if (chart.days == 1 || dateLabels == 1) {
    chart.labels.push_back(
        {chartDateLabel(first), chart.xOfDay(0), dateY, ChartLabel::kMiddle});
  } else {
    const int shown = std::min(dateLabels, chart.days);
    for (int i = 0; i < shown; ++i) {
      const int d = static_cast<int>(
          std::lround(static_cast<double>(chart.days - 1) * i / (shown - 1)));
      const ChartLabel::Anchor anchor = i == 0           ? ChartLabel::kStart
                                        : i == shown - 1 ? ChartLabel::kEnd
                                                         : ChartLabel::kMiddle;
      const double x = i == 0           ? chart.plot.x
                       : i == shown - 1 ? chart.plot.right()
                                        : chart.xOfDay(d);
      chart.labels.push_back(
          {chartDateLabel(addDays(first, d)), x, dateY, anchor});
    }
  }

  // The legend across the top, and today's mark named there too.
  const double legendY = area.y + font * 1.3;
  double x = chart.plot.x;
  chart.legendPlan[0] = {x, legendY};
  chart.legendPlan[1] = {x + font * 2, legendY};
  chart.labels.push_back({"plan", x + font * 2.5, legendY, ChartLabel::kStart});
  x += font * 6;
  chart.legendRead[0] = {x, legendY};
  chart.legendRead[1] = {x + font * 2, legendY};
  chart.labels.push_back({"read", x + font * 2.5, legendY, ChartLabel::kStart});
  // Named only where the name clears the legend (about 0.6 of the font's
  // size a letter): a narrow chart, or one with large text, keeps the
  // dashed line alone.
  const double legendEnd = x + font * (2.5 + 0.6 * 4);
  const double todayStart = chart.plot.right() - font * 0.6 * 5;
  if (chart.hasToday && todayStart > legendEnd + font)
    chart.labels.push_back(
        {"today", chart.plot.right(), legendY, ChartLabel::kEnd});
  return chart;
}

std::string chartSvg(const ChartGeometry& chart) {
  namespace c = chart_colours;
  const ChartBox& a = chart.area;
  const ChartBox& p = chart.plot;
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      number(a.width) + "\" height=\"" + number(a.height) + "\" viewBox=\"" +
      number(a.x) + " " + number(a.y) + " " + number(a.width) + " " +
      number(a.height) + "\">\n";
  auto line = [&svg](double x1, double y1, double x2, double y2, unsigned rgb,
                     double width, const char* extra = "") {
    svg += "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" +
           number(x2) + "\" y2=\"" + number(y2) + "\" stroke=\"" + colour(rgb) +
           "\" stroke-width=\"" + number(width) + "\"" + extra + "/>\n";
  };
  auto polyline = [&svg](const std::vector<ChartPoint>& points, unsigned rgb,
                         double width) {
    if (points.size() < 2) return;
    svg += "<polyline fill=\"none\" stroke=\"" + colour(rgb) +
           "\" stroke-width=\"" + number(width) +
           "\" stroke-linejoin=\"round\" points=\"";
    for (size_t i = 0; i < points.size(); ++i) {
      if (i > 0) svg += ' ';
      svg += number(points[i].x) + "," + number(points[i].y);
    }
    svg += "\"/>\n";
  };
  auto dot = [&svg, &chart](ChartPoint at, unsigned rgb) {
    svg += "<circle cx=\"" + number(at.x) + "\" cy=\"" + number(at.y) +
           "\" r=\"" + number(chart.pointRadius) + "\" fill=\"" + colour(rgb) +
           "\"/>\n";
  };

  svg += "<rect x=\"" + number(a.x + 0.5) + "\" y=\"" + number(a.y + 0.5) +
         "\" width=\"" + number(a.width - 1) + "\" height=\"" +
         number(a.height - 1) + "\" rx=\"6\" fill=\"" + colour(c::kCard) +
         "\" stroke=\"" + colour(c::kCardEdge) + "\"/>\n";
  for (const ChartBox& off : chart.daysOff)
    svg += "<rect x=\"" + number(off.x) + "\" y=\"" + number(off.y) +
           "\" width=\"" + number(off.width) + "\" height=\"" +
           number(off.height) + "\" fill=\"" + colour(c::kDayOff) +
           "\" stroke=\"" + colour(c::kDayOffEdge) + "\"/>\n";
  for (double y : chart.gridYs) line(p.x, y, p.right(), y, c::kGrid, 1);
  line(p.x, p.y, p.x, p.bottom(), c::kAxis, 1);
  line(p.x, p.bottom(), p.right(), p.bottom(), c::kAxis, 1);
  if (chart.hasToday)
    line(chart.todayX, p.y, chart.todayX, p.bottom(), c::kToday,
         chart.lineWidth, " stroke-dasharray=\"4 3\"");
  polyline(chart.plan, c::kPlan, chart.lineWidth);
  polyline(chart.logged, c::kRead, chart.lineWidth);
  for (const ChartPoint& at : chart.logged) dot(at, c::kRead);
  line(chart.legendPlan[0].x, chart.legendPlan[0].y, chart.legendPlan[1].x,
       chart.legendPlan[1].y, c::kPlan, chart.lineWidth);
  line(chart.legendRead[0].x, chart.legendRead[0].y, chart.legendRead[1].x,
       chart.legendRead[1].y, c::kRead, chart.lineWidth);
  dot({(chart.legendRead[0].x + chart.legendRead[1].x) / 2,
       chart.legendRead[0].y},
      c::kRead);
  for (const ChartLabel& label : chart.labels) {
    static const char* const kAnchors[] = {"start", "middle", "end"};
    svg += "<text x=\"" + number(label.x) + "\" y=\"" + number(label.y) +
           "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"" +
           number(chart.fontSize) + "\" fill=\"" + colour(c::kText) +
           "\" text-anchor=\"" + kAnchors[label.anchor] +
           "\" dominant-baseline=\"central\">" + escaped(label.text) +
           "</text>\n";
  }
  svg += "</svg>\n";
  return svg;
}
