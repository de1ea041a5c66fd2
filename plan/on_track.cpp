#include "on_track.h"

#include <algorithm>
#include <vector>

#include "dates.h"
#include "log.h"
#include "plan_limits.h"

namespace {

// The plan's own day-off test, without its records.
bool isDayOff(const DaysOff& list, const wxDateTime& d) {
  LogSilence quiet;
  return dayOffPosition(list, d) != 0;
}

bool inSet(WeekdaySet set, const wxDateTime& d) {
  return (set & weekdayBit(d.GetWeekDay())) != 0;
}

// A day off added at the end; an empty list gets its placeholder first, as
// toggleDayOff does, since a mark at position 0 would read as no day off.
void addDayOff(DaysOff& list, const wxDateTime& d) {
  if (list.empty()) list.push_back(0);
  list.push_back(dayIndexOf(d));
}

}  // namespace

int32_t pageDueToday(const PlanInput& plan, const wxDateTime& today) {
  if (before(today, plan.start)) return plan.firstPage;
  LogSilence quiet;
  for (const PlanRow& row : planRows(plan, computePlanNumbers(plan)))
    if (!row.dayOff && notAfter(today, row.date))
      return std::clamp(row.fromPage, plan.firstPage, plan.lastPage);
  return plan.firstPage;
}

wxDateTime replanStart(const ProgressLog& log, const wxDateTime& today) {
  if (!log.empty() && same(log.back().date, today)) return next(today);
  return today;
}

wxString replanProblem(const PlanInput& plan, int32_t page,
                       const wxDateTime& today) {
  return replanProblem(plan, page, today, today);
}

wxString replanProblem(const PlanInput& plan, int32_t page,
                       const wxDateTime& today, const wxDateTime& from) {
  if (before(plan.finish, today))
    return wxString::Format(
        "Today, %s, is after the finish date %s.\n\nChoose a later finish "
        "date on the finish tab first.",
        formatDate(today), formatDate(plan.finish));
  if (before(plan.finish, from))
    return wxString::Format(
        "Today's reading is logged, so the plan would go on from tomorrow, "
        "%s, after the finish date %s.\n\nChoose a later finish date on the "
        "finish tab first.",
        formatDate(from), formatDate(plan.finish));
  if (page < plan.firstPage || page > plan.lastPage)
    return wxString::Format(
        "Page %d is not a page of the plan: it runs from page %d to page %d.",
        page, plan.firstPage, plan.lastPage);
  return wxString();
}

PlanInput replanned(const PlanInput& plan, int32_t page,
                    const wxDateTime& from) {
  PlanInput result = plan;
  result.start = from;
  result.firstPage = page;
  return result;
}

WeekdaySet weeklyDaysOff(const DaysOff& list, const wxDateTime& start,
                         const wxDateTime& finish) {
  WeekdaySet seen = kNoWeekdays, on = kNoWeekdays, off = kNoWeekdays;
  for (wxDateTime d = start; notAfter(d, finish); d = next(d)) {
    const WeekdaySet bit = weekdayBit(d.GetWeekDay());
    seen |= bit;
    (isDayOff(list, d) ? on : off) |= bit;
  }
  return seen & on & ~off;
}

DaysOff withWeeklyDaysOff(const DaysOff& list, const wxDateTime& start,
                          const wxDateTime& finish, WeekdaySet mark,
                          WeekdaySet unmark) {
  DaysOff result = list;
  LogSilence quiet;
  for (wxDateTime d = start; notAfter(d, finish); d = next(d)) {
    if (!inSet(unmark, d)) continue;
    // Every copy: a list read from a file may hold one twice.
    for (int32_t at; (at = dayOffPosition(result, d)) != 0;) result[at] = 0;
  }
  // Positions 0 and 1 are the placeholders; the zeros after them are days
  // un-marked, here or before.
  const size_t kept = std::min<size_t>(result.size(), 2);
  result.erase(std::remove(result.begin() + kept, result.end(), 0),
               result.end());
  for (wxDateTime d = start; notAfter(d, finish); d = next(d))
    if (inSet(mark, d) && dayOffPosition(result, d) == 0) addDayOff(result, d);
  return result;
}

int32_t mostPagesPerDay(const PlanInput& plan) {
  LogSilence quiet;
  int32_t most = 0;
  for (const PlanRow& row : planRows(plan, computePlanNumbers(plan)))
    if (!row.dayOff) most = std::max(most, row.toPage - row.fromPage + 1);
  return most;
}

PaceFinish finishAtPace(const PlanInput& plan, int32_t pagesPerDay,
                        WeekdaySet weekly, int32_t maxDays) {
  PaceFinish result;
  result.finish = wxInvalidDateTime;
  if (pagesPerDay < 1 || maxDays < 1) return result;
  LogSilence quiet;
  PlanInput trial = plan;
  // Fewer calendar days than pages / pace cannot do: the day rows share
  // out every page, so one of them would hold more than the pace.
  const int64_t pages =
      static_cast<int64_t>(plan.lastPage) - plan.firstPage + 1;
  const int64_t fewest =
      std::max<int64_t>((pages + pagesPerDay - 1) / pagesPerDay, 1);
  if (fewest > maxDays) return result;
  // The weekly days off carried past the plan's finish, up to the date tried.
  for (wxDateTime d = plan.start; planDays(plan.start, d) <= maxDays;
       d = next(d)) {
    if (before(plan.finish, d) && inSet(weekly, d) &&
        dayOffPosition(trial.daysOff, d) == 0)
      addDayOff(trial.daysOff, d);
    if (planDays(plan.start, d) < fewest) continue;
    // The finish is a reading day: it is the day the last page is read.
    if (dayOffPosition(trial.daysOff, d) != 0) continue;
    trial.finish = d;
    if (mostPagesPerDay(trial) <= pagesPerDay) {
      result.finish = d;
      result.daysOff = trial.daysOff;
      return result;
    }
  }
  return result;
}
