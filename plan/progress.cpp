/*
 * Keeps the reader's log in date order and compares its latest entry with the plan. PlannedPages
 * turns the plan's rows into one reached page per date; standingOf looks up the last logged date
 * there, and standingSentence words the difference.
 */
#include "progress.h"

#include <algorithm>

#include "dates.h"
#include "log.h"

ProgressLog withEntry(const ProgressLog& log, const wxDateTime& date,
                      int32_t page) {
  // The place found by halving, not by a walk: a log of years of daily
  // entries is written back on every entry logged.
  ProgressLog out = log;
  // The first entry not before date: either that date's own entry or the place to insert a new
  // one. The search holds only for a log already in date order.
  const auto at =
      std::lower_bound(out.begin(), out.end(), date,
                       [](const ProgressEntry& entry, const wxDateTime& d) {
                         return before(entry.date, d);
                       });
  if (at != out.end() && same(at->date, date))
    at->page = page;
  else
    out.insert(at, {date, page});
  return out;
}

PlannedPages::PlannedPages(const PlanInput& plan)
    : PlannedPages(plan, [&plan] {
        // Asked for on every arrival at the plan page: the page's own trace
        // must not grow by a record per date.
        LogSilence quiet;
        return planRows(plan, computePlanNumbers(plan));
      }()) {}

PlannedPages::PlannedPages(const PlanInput& plan,
                           const std::vector<PlanRow>& rows)
    : mStart(plan.start), mBefore(plan.firstPage - 1) {
  mByDay.reserve(rows.size());
  int32_t reached = mBefore;
  for (const PlanRow& row : rows) {
    // A day off repeats the page reached before it: rows ending on 10, off, 20 store 10, 10, 20.
    if (!row.dayOff) reached = row.toPage;
    mByDay.push_back(reached);
  }
}

int32_t PlannedPages::by(const wxDateTime& date) const {
  return at(daysBetween(mStart, date));
}

int32_t PlannedPages::at(int day) const {
  // The empty test also keeps size() - 1 below from wrapping; days past the finish get the last
  // page stored.
  if (day < 0 || mByDay.empty()) return mBefore;
  return mByDay[std::min<size_t>(static_cast<size_t>(day), mByDay.size() - 1)];
}

Standing standingOf(const PlanInput& plan, const ProgressLog& log) {
  Standing standing;
  if (log.empty()) return standing;
  standing.known = true;
  standing.date = log.back().date;
  standing.logged = log.back().page;
  standing.planned = PlannedPages(plan).by(standing.date);
  return standing;
}

wxString standingSentence(const Standing& standing) {
  if (!standing.known) return wxString();
  const int32_t ahead = standing.ahead();
  if (ahead == 0) return "You are on track.";
  const int32_t pages = ahead > 0 ? ahead : -ahead;
  return wxString::Format("You are %d page%s %s your plan.", pages,
                          pages == 1 ? "" : "s",
                          ahead > 0 ? "ahead of" : "behind");
}

int32_t pageAfterLog(const PlanInput& plan, const ProgressLog& log) {
  if (log.empty()) return plan.firstPage;
  // std::clamp needs low <= high, hence the max. With pages 1 to 300 and 300 logged, 301 comes
  // back as 300.
  return std::clamp(log.back().page + 1, plan.firstPage,
                    std::max(plan.firstPage, plan.lastPage));
}
