// The sample plans several tests start from, built in code; the sample plan
// files are in tests/fixtures/plans (planFixture() in test_support.h).
#pragma once

#include <wx/datetime.h>

#include <string>
#include <utility>
#include <vector>

#include "dates.h"
#include "days_off.h"
#include "plan_core.h"

/// "Moby Dick", pages first to last from start to finish, with daysOff as
/// the plan holds it.
inline PlanInput samplePlan(int32_t first, int32_t last,
                            const wxDateTime& start, const wxDateTime& finish,
                            DaysOff daysOff = freshDaysOff()) {
  PlanInput plan;
  plan.title = "Moby Dick";
  plan.firstPage = first;
  plan.lastPage = last;
  plan.start = start;
  plan.finish = finish;
  plan.daysOff = std::move(daysOff);
  return plan;
}

/// The same over dayCount days from start; offDays count from 0.
inline PlanInput samplePlan(int32_t first, int32_t last,
                            const wxDateTime& start, int dayCount,
                            const std::vector<int>& offDays = {}) {
  PlanInput plan = samplePlan(first, last, start, addDays(start, dayCount - 1));
  for (int day : offDays) toggleDayOff(plan.daysOff, addDays(start, day));
  return plan;
}
