// The reading log against the plan: entries by date, the page the plan
// reaches on a date (days off and the edges of the span), the ahead or
// behind sentence, the page Re-plan proposes after a log, and the chart's
// geometry for known plans and spans of 1 to 366 days.
#include "progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart_model.h"
#include "dates.h"
#include "sample_plans.h"

namespace {

const wxDateTime kStart = makeDate(2003, 2, 1);

wxDateTime day(int n) { return addDays(kStart, n); }

}  // namespace

TEST(Progress, AnEntryReplacesItsDateAndOthersStayInDateOrder) {
  ProgressLog log;
  log = withEntry(log, day(3), 30);
  log = withEntry(log, day(1), 10);
  log = withEntry(log, day(5), 50);
  log = withEntry(log, day(3), 33);
  log = withEntry(log, day(0), 0);
  ASSERT_EQ(log.size(), 4u);
  const int days[] = {0, 1, 3, 5}, pages[] = {0, 10, 33, 50};
  for (size_t i = 0; i < log.size(); ++i) {
    EXPECT_TRUE(same(log[i].date, day(days[i]))) << i;
    EXPECT_EQ(log[i].page, pages[i]) << i;
  }
}

TEST(Progress, AnEntryGoesInDateOrderInALongLog) {
  // Every other day of ten years; then a day between, one before all, one
  // after all, and one replaced.
  ProgressLog log;
  for (int d = 0; d < 3650; d += 2) log.push_back({day(d), d % 5000});
  log = withEntry(log, day(1001), 7);
  log = withEntry(log, day(-1), 8);
  log = withEntry(log, day(4000), 9);
  log = withEntry(log, day(2000), 10);
  ASSERT_EQ(log.size(), 1825u + 3);
  for (size_t i = 1; i < log.size(); ++i)
    ASSERT_TRUE(before(log[i - 1].date, log[i].date)) << i;
  EXPECT_TRUE(same(log.front().date, day(-1)));
  EXPECT_TRUE(same(log.back().date, day(4000)));
  EXPECT_EQ(log[1 + 501].page, 7);
  EXPECT_TRUE(same(log[1 + 501].date, day(1001)));
  EXPECT_EQ(log[1 + 1000 + 1].page, 10);
}

TEST(Progress, PlannedPageOnADateCountsTheLastReadingDayBeforeIt) {
  // Pages 11 to 110 over 10 days, days 2, 3 and 9 off: seven reading days of
  // 100/7 pages.
  const PlanInput plan = samplePlan(11, 110, kStart, 10, {2, 3, 9});
  const std::vector<PlanRow> rows = planRows(plan, computePlanNumbers(plan));
  const PlannedPages planned(plan);
  struct Case {
    int day;
    int32_t page;
  };
  const Case cases[] = {
      {-30, 10},            // long before the start
      {-1, 10},             // the day before: first page - 1
      {0, rows[0].toPage},  // the first reading day
      {2, rows[1].toPage},  // a day off counts the day before it
      {3, rows[1].toPage},  // and so does the next one
      {4, rows[4].toPage},  //
      // The last day is off: day 8's to-page, as the table shows it, also
      // after the finish.
      {9, rows[8].toPage},
      {8, rows[8].toPage},
      {40, rows[8].toPage},
  };
  for (const Case& c : cases)
    EXPECT_EQ(planned.by(day(c.day)), c.page) << "day " << c.day;
  EXPECT_LT(rows[1].toPage, rows[4].toPage);

  // A plan whose first days are off: still first page - 1 until it reads.
  const PlanInput late = samplePlan(5, 50, kStart, 6, {0, 1});
  EXPECT_EQ(PlannedPages(late).by(day(1)), 4);
  EXPECT_GT(PlannedPages(late).by(day(2)), 4);
}

TEST(Progress, TheSentenceSaysHowTheLastLoggedDateStands) {
  // 100 pages over 10 days, day 4 off.
  const PlanInput plan = samplePlan(1, 100, kStart, 10, {4});
  const std::vector<PlanRow> rows = planRows(plan, computePlanNumbers(plan));
  struct Case {
    ProgressLog log;
    const char* sentence;
  };
  const int32_t onDay3 = rows[3].toPage;
  const Case cases[] = {
      {{}, ""},
      {{{day(3), onDay3}}, "You are on track."},
      {{{day(3), onDay3 + 1}}, "You are 1 page ahead of your plan."},
      {{{day(3), onDay3 - 1}}, "You are 1 page behind your plan."},
      {{{day(3), onDay3 + 7}}, "You are 7 pages ahead of your plan."},
      // Only the last date counts: on the day off, against day 3's page.
      {{{day(1), 99}, {day(4), onDay3 - 12}},
       "You are 12 pages behind your plan."},
      // Before the plan starts the plan stands at first page - 1.
      {{{day(-2), 0}}, "You are on track."},
      {{{day(-2), 5}}, "You are 5 pages ahead of your plan."},
      // After the finish the plan has read the whole book.
      {{{day(30), 90}}, "You are 10 pages behind your plan."},
  };
  for (const Case& c : cases) {
    const Standing standing = standingOf(plan, c.log);
    EXPECT_EQ(standingSentence(standing), c.sentence)
        << (c.log.empty() ? 0 : c.log.back().page);
    EXPECT_EQ(standing.known, !c.log.empty());
  }
}

TEST(Progress, ReplanProposesThePageAfterTheLastLoggedOneWithinThePlan) {
  const PlanInput plan = samplePlan(20, 200, kStart, 10);
  struct Case {
    int32_t logged;
    int32_t proposed;
  };
  for (const Case& c : {Case{19, 20}, Case{0, 20}, Case{57, 58}, Case{199, 200},
                        Case{200, 200}, Case{4000, 200}})
    EXPECT_EQ(pageAfterLog(plan, {{day(2), c.logged}}), c.proposed) << c.logged;
  EXPECT_EQ(pageAfterLog(plan, {}), 20);
}

// The chart of the 10-day plan above, with and without a log.
TEST(Chart, StepsPointsTodayAndDaysOffFallWhereThePlanPutsThem) {
  const PlanInput plan = samplePlan(1, 100, kStart, 10, {4});
  const std::vector<PlanRow> rows = planRows(plan, computePlanNumbers(plan));
  const ChartBox area{20, 30, 400, 300};
  for (const bool logged : {false, true}) {
    SCOPED_TRACE(logged);
    const ProgressLog log =
        logged ? ProgressLog{{day(0), 12}, {day(2), 25}, {day(5), 40}}
               : ProgressLog{};
    const ChartGeometry chart = chartGeometry(plan, log, day(2), area);
    EXPECT_EQ(chart.days, 10);
    EXPECT_EQ(chart.low, 0);
    EXPECT_EQ(chart.high, 100);
    // The plot lies inside the card.
    EXPECT_GT(chart.plot.x, area.x);
    EXPECT_GT(chart.plot.y, area.y);
    EXPECT_LT(chart.plot.right(), area.right());
    EXPECT_LT(chart.plot.bottom(), area.bottom());
    EXPECT_NEAR(chart.dayWidth * 10, chart.plot.width, 1e-9);

    // From page 0 at the bottom left, rising at each reading day's left
    // edge to its to-page, flat across the day off, to the top right.
    ASSERT_GE(chart.plan.size(), 2u);
    EXPECT_DOUBLE_EQ(chart.plan.front().x, chart.plot.x);
    EXPECT_DOUBLE_EQ(chart.plan.front().y, chart.plot.bottom());
    EXPECT_DOUBLE_EQ(chart.plan.back().x, chart.plot.right());
    EXPECT_DOUBLE_EQ(chart.plan.back().y, chart.plot.y);
    // Two points per reading day: 9 of them, and the two ends.
    EXPECT_EQ(chart.plan.size(), 2u + 2 * 9);
    for (int d = 0, i = 1; d < 10; ++d) {
      if (rows[d].dayOff) continue;
      const double left = chart.plot.x + d * chart.dayWidth;
      EXPECT_DOUBLE_EQ(chart.plan[i].x, left) << d;
      EXPECT_DOUBLE_EQ(chart.plan[i + 1].x, left) << d;
      EXPECT_DOUBLE_EQ(chart.plan[i + 1].y, chart.yOfPage(rows[d].toPage));
      i += 2;
    }
    // The day off, shaded over the whole plot's height.
    ASSERT_EQ(chart.daysOff.size(), 1u);
    EXPECT_DOUBLE_EQ(chart.daysOff[0].x, chart.plot.x + 4 * chart.dayWidth);
    EXPECT_DOUBLE_EQ(chart.daysOff[0].width, chart.dayWidth);
    EXPECT_DOUBLE_EQ(chart.daysOff[0].height, chart.plot.height);
    // Today in the middle of its column.
    EXPECT_TRUE(chart.hasToday);
    EXPECT_DOUBLE_EQ(chart.todayX, chart.plot.x + 2.5 * chart.dayWidth);

    ASSERT_EQ(chart.logged.size(), log.size());
    for (size_t i = 0; i < log.size(); ++i) {
      const int d = daysBetween(kStart, log[i].date);
      EXPECT_DOUBLE_EQ(chart.logged[i].x,
                       chart.plot.x + (d + 0.5) * chart.dayWidth);
      EXPECT_DOUBLE_EQ(
          chart.logged[i].y,
          chart.plot.bottom() - log[i].page / 100.0 * chart.plot.height);
    }
    // Every label lies on the card.
    for (const ChartLabel& label : chart.labels) {
      EXPECT_GE(label.x, area.x) << label.text;
      EXPECT_LE(label.x, area.right()) << label.text;
      EXPECT_GE(label.y, area.y) << label.text;
      EXPECT_LE(label.y, area.bottom()) << label.text;
    }
  }
}

TEST(Chart, ALogOutsideThePlanWidensTheDatesAndPages) {
  // Re-planned from day 5 at page 60: the log before it still shows.
  const PlanInput plan = samplePlan(60, 100, day(5), 5);
  const ProgressLog log = {{day(1), 20}, {day(12), 105}};
  const ChartGeometry chart =
      chartGeometry(plan, log, day(-40), ChartBox{0, 0, 500, 250});
  EXPECT_TRUE(same(chart.first, day(1)));
  EXPECT_EQ(chart.days, 12);
  EXPECT_EQ(chart.low, 20);
  EXPECT_EQ(chart.high, 105);
  EXPECT_FALSE(chart.hasToday);
  EXPECT_DOUBLE_EQ(chart.logged[0].x, chart.xOfDay(0));
  EXPECT_DOUBLE_EQ(chart.logged[0].y, chart.plot.bottom());
  EXPECT_DOUBLE_EQ(chart.logged[1].x, chart.xOfDay(11));
  EXPECT_DOUBLE_EQ(chart.logged[1].y, chart.plot.y);
  // The plan stays at page 59 until its start, then climbs to 100.
  EXPECT_DOUBLE_EQ(chart.plan.front().y, chart.yOfPage(59));
  EXPECT_DOUBLE_EQ(chart.plan[1].x, chart.plot.x + 4 * chart.dayWidth);
  EXPECT_DOUBLE_EQ(chart.plan.back().y, chart.yOfPage(100));
}

TEST(Chart, ALogFromYearOneToYear9999ShowsThePlansSpanAndDatesNearIt) {
  // 28 days: logged dates up to 31 days (a month, or the plan's length if
  // longer) before its start or after its finish are shown, farther ones
  // are left off.
  const PlanInput plan = samplePlan(1, 250, kStart, 28, {13});
  const ProgressLog log = {{makeDate(1, 1, 1), 0},
                           {day(-32), 1},
                           {day(-31), 2},
                           {day(3), 30},
                           {day(27 + 31), 240},
                           {day(27 + 32), 250},
                           {makeDate(9999, 12, 31), 250}};
  const ChartGeometry chart =
      chartGeometry(plan, log, day(3), ChartBox{0, 0, 800, 500});
  EXPECT_TRUE(same(chart.first, day(-31)));
  EXPECT_EQ(chart.days, 31 + 28 + 31);
  ASSERT_EQ(chart.logged.size(), 3u);
  EXPECT_DOUBLE_EQ(chart.logged[0].x, chart.xOfDay(0));
  EXPECT_DOUBLE_EQ(chart.logged[1].x, chart.xOfDay(31 + 3));
  EXPECT_DOUBLE_EQ(chart.logged[2].x, chart.xOfDay(chart.days - 1));
  // The pages of dates left off do not stretch the scale either.
  EXPECT_EQ(chart.low, 0);
  EXPECT_EQ(chart.high, 250);
  // The steps: one rise per reading day, over the shown dates only.
  EXPECT_EQ(chart.plan.size(), 2u + 2 * 27);
  EXPECT_DOUBLE_EQ(chart.plan[1].x, chart.plot.x + 31 * chart.dayWidth);

  // Only far-off dates: the chart is the plan's span alone.
  const ChartGeometry far = chartGeometry(
      plan, {{makeDate(1, 1, 1), 0}, {makeDate(9999, 12, 31), 250}}, day(3),
      ChartBox{0, 0, 800, 500});
  EXPECT_TRUE(same(far.first, kStart));
  EXPECT_EQ(far.days, 28);
  EXPECT_TRUE(far.logged.empty());

  // A plan of a year takes a year either side.
  const PlanInput year = samplePlan(1, 300, kStart, 365);
  const ChartGeometry wide = chartGeometry(
      year, {{day(-365), 1}, {day(-366), 1}, {day(364 + 365), 300}}, day(3),
      ChartBox{0, 0, 800, 500});
  EXPECT_TRUE(same(wide.first, day(-365)));
  EXPECT_EQ(wide.days, 3 * 365);
  EXPECT_EQ(wide.logged.size(), 2u);
}

TEST(Chart, EverySpanFromOneDayToAYearFitsItsBox) {
  const ChartBox boxes[] = {
      {0, 0, 160, 120}, {15, 175, 300, 380}, {0, 0, 900, 560}};
  for (const int span : {1, 2, 3, 7, 31, 59, 180, 365, 366}) {
    const PlanInput plan = samplePlan(1, 300, kStart, span, {span / 2});
    const ProgressLog log = {{day(0), 3}, {day(span - 1), 280}};
    for (const ChartBox& box : boxes) {
      SCOPED_TRACE(testing::Message()
                   << span << " days in " << box.width << "x" << box.height);
      const ChartGeometry chart = chartGeometry(plan, log, day(span / 3), box);
      EXPECT_EQ(chart.days, span);
      EXPECT_GT(chart.plot.width, 0);
      EXPECT_GT(chart.plot.height, 0);
      const double slack = 1e-6;
      auto inside = [&](ChartPoint p) {
        return p.x >= chart.plot.x - slack &&
               p.x <= chart.plot.right() + slack &&
               p.y >= chart.plot.y - slack &&
               p.y <= chart.plot.bottom() + slack;
      };
      for (const ChartPoint& p : chart.plan) EXPECT_TRUE(inside(p));
      for (const ChartPoint& p : chart.logged) EXPECT_TRUE(inside(p));
      // The staircase never goes down, and moves only right.
      for (size_t i = 1; i < chart.plan.size(); ++i) {
        EXPECT_GE(chart.plan[i].x, chart.plan[i - 1].x);
        EXPECT_LE(chart.plan[i].y, chart.plan[i - 1].y + slack);
      }
      EXPECT_DOUBLE_EQ(chart.logged.back().x,
                       chart.plot.right() - chart.dayWidth / 2);
      EXPECT_EQ(chart.daysOff.size(), 1u);
      EXPECT_TRUE(chart.hasToday);
      // Labels: the page scale up the side, the first date at the bottom.
      ASSERT_GE(chart.gridYs.size(), 2u);
      bool firstDate = false;
      for (const ChartLabel& label : chart.labels)
        firstDate = firstDate || label.text == chartDateLabel(kStart);
      EXPECT_TRUE(firstDate);
    }
  }
}

TEST(Chart, TheSvgDrawsEveryPartOfTheGeometry) {
  const PlanInput plan = samplePlan(1, 100, kStart, 10, {4});
  const ProgressLog log = {{day(0), 12}, {day(2), 25}};
  const ChartGeometry chart =
      chartGeometry(plan, log, day(2), ChartBox{0, 0, 640, 400});
  const std::string svg = chartSvg(chart);
  auto count = [&svg](const std::string& what) {
    size_t n = 0;
    for (size_t at = svg.find(what); at != std::string::npos;
         at = svg.find(what, at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("width=\"640\" height=\"400\""), std::string::npos);
  EXPECT_EQ(count("<polyline"), 2u);
  // The logged points and the legend's sample point.
  EXPECT_EQ(count("<circle"), log.size() + 1);
  // The card and the one day off.
  EXPECT_EQ(count("<rect"), 2u);
  EXPECT_EQ(count("<text"), chart.labels.size());
  EXPECT_EQ(count(">Feb 1<"), 1u);
  EXPECT_EQ(count("stroke-dasharray"), 1u);  // today
  // The staircase's points, as the geometry has them.
  EXPECT_EQ(svg.substr(svg.find("</svg>")), "</svg>\n");
}

// However large the text and however narrow a chart the page shows, no two
// labels lie over each other (each taken as 0.62 of the font's size a
// letter, the widest of the sans fonts' letters in a label), nor over the
// card's edge.
TEST(Chart, LabelsNeverOverlapWhateverTheTextScale) {
  const PlanInput plan = samplePlan(1, 1200, kStart, 40, {4, 11, 18});
  const ProgressLog log = {{day(0), 30}, {day(3), 95}};
  for (const double scale : {1.0, 1.5, 2.0}) {
    for (const double width : {140.0, 210.0, 300.0, 480.0, 800.0}) {
      // The plan page hides a chart narrower than 140 px a text scale.
      if (width < 140 * scale) continue;
      SCOPED_TRACE(testing::Message() << scale << "x text, " << width << " px");
      const ChartBox area{0, 0, width, width * 0.6};
      const ChartGeometry chart = chartGeometry(plan, log, day(3), area, scale);
      EXPECT_DOUBLE_EQ(chart.textScale, scale);
      std::vector<ChartBox> boxes;
      for (const ChartLabel& label : chart.labels) {
        const double w = chart.fontSize * 0.62 * label.text.length();
        double x = label.x;
        if (label.anchor == ChartLabel::kMiddle) x -= w / 2;
        if (label.anchor == ChartLabel::kEnd) x -= w;
        boxes.push_back({x, label.y - chart.fontSize / 2, w, chart.fontSize});
      }
      for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_GE(boxes[i].x, area.x) << chart.labels[i].text;
        EXPECT_LE(boxes[i].right(), area.right()) << chart.labels[i].text;
        for (size_t j = i + 1; j < boxes.size(); ++j) {
          const ChartBox& a = boxes[i];
          const ChartBox& b = boxes[j];
          const bool apart = a.right() <= b.x || b.right() <= a.x ||
                             a.bottom() <= b.y || b.bottom() <= a.y;
          EXPECT_TRUE(apart)
              << chart.labels[i].text << " over " << chart.labels[j].text;
        }
      }
    }
  }
}
