#include "on_track.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>
#include <vector>

#include "dates.h"
#include "log.h"
#include "plan_limits.h"

namespace {

// The plan's own day-off test, without its records.
bool isDayOff(const DaysOff& list, DayNumber d) {
  LogSilence quiet;
  return dayOffPosition(list, d) != 0;
}

bool inSet(WeekdaySet set, DayNumber d) {
  return (set & weekdayBit(weekDayOf(d))) != 0;
}

// A day off added at the end; an empty list gets its placeholder first, as
// toggleDayOff does, since a mark at position 0 would read as no day off.
void addDayOff(DaysOff& list, DayNumber d) {
  if (list.empty()) list.push_back(0);
  list.push_back(dayIndexOf(d));
}

// dayOffPosition(list, d) != 0 for a list that only grows at its end,
// answered from a set: the pace search asks it for every day it passes.
class GrowingDaysOff {
 public:
  explicit GrowingDaysOff(const DaysOff& list)
      : mList(list),
        mMarked(list.begin() + std::min<size_t>(list.size(), 1), list.end()) {}
  const DaysOff& list() const { return mList; }
  // The first match is the answer, so an index equal to the placeholder
  // at position 0 is never a day off.
  bool isOff(int32_t index) const {
    return !mList.empty() && mList.front() != index && mMarked.count(index);
  }
  void add(DayNumber d) {
    addDayOff(mList, d);
    mMarked.insert(mList.back());
  }

 private:
  DaysOff mList;
  std::unordered_set<int32_t> mMarked;
};

// mostPagesPerDay(trial) <= pace for the rows PlanRowWalker makes from
// numbers over rows reading days, the last of them the finish. The pages of
// a reading day depend only on its place among them, so no date is looked
// at. A row the formula would take past the last page is the walker's to
// read, so such a plan is asked of the walker itself.
template <typename Trial>
bool keepsToPace(const PlanInput& plan, const PlanNumbers& numbers,
                 int32_t rows, int32_t pace, Trial trial) {
  const bool forward = plan.lastPage >= plan.firstPage;
  int32_t previousTo = plan.firstPage - 1;
  for (int32_t readingDay = 0; readingDay + 1 < rows; ++readingDay) {
    const int32_t to = static_cast<int32_t>(
        (readingDay + 1) * numbers.pagesPerDay + plan.firstPage);
    if (forward && to > plan.lastPage) return mostPagesPerDay(trial()) <= pace;
    if (to - previousTo > pace) return false;
    previousTo = to;
  }
  return plan.lastPage - previousTo <= pace;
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
  for (DayNumber d = dayNumberOf(start); d <= dayNumberOf(finish); ++d) {
    const WeekdaySet bit = weekdayBit(weekDayOf(d));
    seen |= bit;
    (isDayOff(list, d) ? on : off) |= bit;
  }
  return seen & on & ~off;
}

DaysOff withWeeklyDaysOff(const DaysOff& list, const wxDateTime& start,
                          const wxDateTime& finish, WeekdaySet mark,
                          WeekdaySet unmark) {
  DaysOff result = list;
  const DayNumber first = dayNumberOf(start), last = dayNumberOf(finish);
  // Every copy of an un-ticked weekday's days, from position 1 on: a list
  // read from a file may hold one twice. Asked of a set, not of the
  // day-off test per day, which looks through the whole list each time.
  std::unordered_set<int32_t> unmarked;
  for (DayNumber d = first; d <= last; ++d)
    if (inSet(unmark, d)) unmarked.insert(dayIndexOf(d));
  // The day-off test's first match is the answer, so an index equal to the
  // placeholder at position 0 is never taken off.
  const int32_t placeholder = result.empty() ? 0 : result.front();
  for (size_t p = 1; p < result.size(); ++p)
    if (result[p] != placeholder && unmarked.count(result[p])) result[p] = 0;
  // Positions 0 and 1 are the placeholders; the zeros after them are days
  // un-marked, here or before.
  const size_t kept = std::min<size_t>(result.size(), 2);
  result.erase(std::remove(result.begin() + kept, result.end(), 0),
               result.end());
  GrowingDaysOff marked(result);
  for (DayNumber d = first; d <= last; ++d)
    if (inSet(mark, d) && !marked.isOff(dayIndexOf(d))) marked.add(d);
  return marked.list();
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
  // Fewer calendar days than pages / pace cannot do: the day rows share
  // out every page, so one of them would hold more than the pace.
  const int64_t pages =
      static_cast<int64_t>(plan.lastPage) - plan.firstPage + 1;
  const int64_t fewest =
      std::max<int64_t>((pages + pagesPerDay - 1) / pagesPerDay, 1);
  if (fewest > maxDays) return result;

  // One walk over the days, each finish tried with what the walk so far
  // knows: the plan's numbers and rows for a finish on day d are those of
  // computePlanNumbers and PlanRowWalker, kept up to date day by day.
  const DayNumber start = dayNumberOf(plan.start);
  const DayNumber oldFinish = dayNumberOf(plan.finish);
  const int32_t firstIndex = dayIndexOf(start);
  // countDaysOff's entries: the plan's, sorted, and the ones added here
  // (never before the start, so each counts once the walk has passed it).
  std::vector<int32_t> planEntries = plan.daysOff;
  std::sort(planEntries.begin(), planEntries.end());
  const auto fromStart =
      std::lower_bound(planEntries.begin(), planEntries.end(), firstIndex);
  int32_t added = 0;
  bool placeholderAdded = false;
  GrowingDaysOff daysOff(plan.daysOff);
  int32_t readingDays = 0;  // reading dates from the start to d
  int32_t lastIndex = 0;
  bool lastWasReading = false;
  for (DayNumber d = start; (d - start).count() + 1 <= maxDays; ++d) {
    const int32_t index = dayIndexOf(d);
    // The weekly days off carried past the plan's finish, up to the date tried.
    if (d > oldFinish && inSet(weekly, d) && !daysOff.isOff(index)) {
      if (daysOff.list().empty()) placeholderAdded = true;
      daysOff.add(d);
      ++added;
      // Two dates share an index at some year ends: the day before is off
      // from now on too.
      if (d > start && lastIndex == index && lastWasReading &&
          daysOff.isOff(index))
        --readingDays;
    }
    const bool reading = !daysOff.isOff(index);
    if (reading) ++readingDays;
    lastIndex = index;
    lastWasReading = reading;
    const int64_t days = (d - start).count();
    if (days + 1 < fewest) continue;
    // The finish is a reading day: it is the day the last page is read.
    if (!reading) continue;

    const int32_t counted =
        static_cast<int32_t>(
            std::upper_bound(fromStart, planEntries.end(), index) - fromStart) +
        added + (placeholderAdded && firstIndex <= 0 && 0 <= index ? 1 : 0);
    PlanNumbers numbers;
    numbers.pages = plan.lastPage - plan.firstPage + 1;
    numbers.readingDays = static_cast<int32_t>(days) + 1 - counted;
    if (numbers.readingDays == 0) numbers.readingDays = 1;
    numbers.pagesPerDay =
        static_cast<double>(numbers.pages) / numbers.readingDays;

    if (keepsToPace(plan, numbers, readingDays, pagesPerDay, [&] {
          PlanInput trial = plan;
          trial.finish = dateOfDayNumber(d);
          trial.daysOff = daysOff.list();
          return trial;
        })) {
      result.finish = dateOfDayNumber(d);
      result.daysOff = daysOff.list();
      return result;
    }
  }
  return result;
}

wxDateTime readingDayAfter(const wxDateTime& otherFinish, WeekdaySet weekly) {
  const DayNumber after = dayNumberOf(otherFinish) + std::chrono::days{1};
  for (DayNumber d = after; d < after + std::chrono::days{7}; ++d)
    if (!inSet(weekly, d)) return dateOfDayNumber(d);
  return dateOfDayNumber(after);
}

MovedPlan movedTo(const PlanInput& plan, const wxDateTime& start,
                  WeekdaySet weekly) {
  MovedPlan moved{plan, 0};
  moved.plan.start = start;
  moved.plan.finish = addDays(plan.finish, daysBetween(plan.start, start));
  // Day indices, not dates: the list holds indices, and two dates at some
  // year ends share one.
  std::unordered_set<int32_t> oldSpan, oldWeekly, newSpan;
  for (DayNumber d = dayNumberOf(plan.start); d <= dayNumberOf(plan.finish);
       ++d) {
    oldSpan.insert(dayIndexOf(d));
    if (inSet(weekly, d)) oldWeekly.insert(dayIndexOf(d));
  }
  for (DayNumber d = dayNumberOf(moved.plan.start);
       d <= dayNumberOf(moved.plan.finish); ++d)
    newSpan.insert(dayIndexOf(d));
  DaysOff& list = moved.plan.daysOff;
  const int32_t placeholder = list.empty() ? 0 : list.front();
  std::unordered_set<int32_t> dropped;
  // Zeros are un-marked entries; withWeeklyDaysOff drops them below.
  for (size_t p = 1; p < list.size(); ++p) {
    const int32_t entry = list[p];
    if (entry == placeholder ||
        (newSpan.count(entry) && !oldWeekly.count(entry)))
      continue;
    if (oldSpan.count(entry) && !oldWeekly.count(entry)) dropped.insert(entry);
    list[p] = 0;
  }
  moved.dropped = static_cast<int32_t>(dropped.size());
  list = withWeeklyDaysOff(list, moved.plan.start, moved.plan.finish, weekly,
                           kNoWeekdays);
  return moved;
}
