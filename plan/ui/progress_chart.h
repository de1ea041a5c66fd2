// The progress chart drawn with the toolkit: on any drawing context (the plan
// page's panel, the report's chart page, a PNG) from the headless geometry.
#pragma once

#include <wx/panel.h>

#include "chart_model.h"

class wxDC;

/// Draws chart on dc in its logical units, anti-aliased where the context
/// allows. False when the context offers no way to draw smoothly.
bool drawProgressChart(wxDC& dc, const ChartGeometry& chart);

/// How much larger the desktop makes text than its points say (its text
/// scale, as GDK_DPI_SCALE sets it), at least 1.
double desktopTextScale(wxWindow* window);

/// The plan page's chart: lays the geometry out again for its own size on
/// every paint.
class ProgressChart : public wxPanel {
 public:
  explicit ProgressChart(wxWindow* parent);
  void setChart(const PlanInput& plan, const ProgressLog& log,
                const wxDateTime& today);
  /// Lays the chart out for the panel's size now and draws it again.
  void relayout();
  /// The geometry last laid out, for tests.
  const ChartGeometry& drawn() const { return mDrawn; }
  // A picture: a panel with no children would otherwise be a stop of Tab.
  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }

 private:
  void onPaint(wxPaintEvent& event);

  PlanInput mPlan;
  ProgressLog mLog;
  wxDateTime mToday;
  ChartGeometry mDrawn;
};
