// Where everything of the progress chart goes in a given rectangle: the plan
// as steps of cumulative pages, the logged pages as points joined by a line,
// today's mark, the shaded days off, the axes' labels. The plan page's
// panel, the report's chart page and the command line's SVG and PNG all draw
// from this, so they show the same chart. No window code.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plan_core.h"
#include "progress.h"

struct ChartBox {
  double x = 0, y = 0, width = 0, height = 0;
  double right() const { return x + width; }
  double bottom() const { return y + height; }
};

struct ChartPoint {
  double x = 0, y = 0;
};

/// A text to set: x is where its anchor falls, y its vertical middle.
struct ChartLabel {
  enum Anchor { kStart, kMiddle, kEnd };
  wxString text;
  double x = 0, y = 0;
  Anchor anchor = kStart;
};

/// Colours as 0xRRGGBB, one set for every renderer: a white card, so the
/// chart reads the same on the blue plan page and on paper.
namespace chart_colours {
inline constexpr unsigned kCard = 0xFFFFFF;
inline constexpr unsigned kCardEdge = 0x1F2933;
inline constexpr unsigned kGrid = 0xE1E6EE;
inline constexpr unsigned kAxis = 0x52606D;
/// A day off: a light band that lets the lines over it be seen, edged
/// darker so the band itself stands out from the card (3.7:1).
inline constexpr unsigned kDayOff = 0xDCE4F2;
inline constexpr unsigned kDayOffEdge = 0x7B8794;
inline constexpr unsigned kPlan = 0x2F5FB3;
inline constexpr unsigned kRead = 0xD9480F;
/// Today's line: 4.2:1 on the card, 3.3:1 on a day off.
inline constexpr unsigned kToday = 0x9C7500;
inline constexpr unsigned kText = 0x1F2933;
}  // namespace chart_colours

struct ChartGeometry {
  ChartBox area;  ///< the whole chart: the card
  ChartBox plot;  ///< the axes' box inside it
  /// The dates shown: one column per date from first on.
  wxDateTime first;
  int days = 0;
  double dayWidth = 0;
  /// The pages shown, bottom to top.
  int32_t low = 0, high = 1;
  /// The plan's staircase: each date's column stands at the page the plan
  /// reaches by its end; it starts at the page reached the day before.
  std::vector<ChartPoint> plan;
  /// One point per logged date, at its column's middle.
  std::vector<ChartPoint> logged;
  /// One full-height column per day off of the plan.
  std::vector<ChartBox> daysOff;
  bool hasToday = false;
  double todayX = 0;
  /// Horizontal grid lines at the labelled pages.
  std::vector<double> gridYs;
  std::vector<ChartLabel> labels;
  /// The legend's two samples: a plan line and a read line with its point.
  ChartPoint legendPlan[2], legendRead[2];
  double fontSize = 11;  ///< pixels
  double textScale = 1;  ///< the desktop's text scale it was laid out for
  double lineWidth = 2;
  double pointRadius = 3;

  double xOfDay(int day) const { return plot.x + (day + 0.5) * dayWidth; }
  double yOfPage(double page) const {
    return plot.bottom() - (page - low) / (high - low) * plot.height;
  }
};

/// The chart of plan and log with today marked, laid out in area; with the
/// desktop's text textScale times its usual size, the labels are that much
/// larger and laid out for it.
ChartGeometry chartGeometry(const PlanInput& plan, const ProgressLog& log,
                            const wxDateTime& today, const ChartBox& area,
                            double textScale = 1.0);

/// The chart as a standalone SVG document of the area's size, drawn from the
/// geometry alone.
std::string chartSvg(const ChartGeometry& chart);

/// "Feb 1": the axis' form of a date, in English.
wxString chartDateLabel(const wxDateTime& date);
