// The reader's log of pages reached and where it leaves them against the
// plan: one page per date, and the sentence saying how far ahead or behind.
// No window code.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "plan_core.h"

/// The page read up to by the end of a date.
struct ProgressEntry {
  wxDateTime date;
  int32_t page = 0;
};

/// One entry per date, in date order.
using ProgressLog = std::vector<ProgressEntry>;

/// The log with date's entry set to page: a date already there is replaced,
/// a new one goes in date order.
ProgressLog withEntry(const ProgressLog& log, const wxDateTime& date,
                      int32_t page);

/// The page the plan has read by the end of each date: the to-page of the
/// last reading day on or before it, first page - 1 before the first one.
class PlannedPages {
 public:
  explicit PlannedPages(const PlanInput& plan);
  /// From the plan's rows, when the caller has them already.
  PlannedPages(const PlanInput& plan, const std::vector<PlanRow>& rows);
  int32_t by(const wxDateTime& date) const;
  /// The same for the date day days after the plan's start (negative
  /// before it), with no date arithmetic: for walking many days.
  int32_t at(int day) const;

 private:
  wxDateTime mStart;
  int32_t mBefore;
  /// Per date of the span, the page reached by its end.
  std::vector<int32_t> mByDay;
};

/// How the reader stands on the last logged date.
struct Standing {
  bool known = false;  ///< false with an empty log
  wxDateTime date;
  int32_t logged = 0;
  int32_t planned = 0;
  int32_t ahead() const { return logged - planned; }
};

Standing standingOf(const PlanInput& plan, const ProgressLog& log);

/// "You are 3 pages ahead of your plan.", "... behind ...", "You are on
/// track."; empty when nothing is logged.
wxString standingSentence(const Standing& standing);

/// The page Re-plan from today proposes after a log: the page after the last
/// one logged, kept within the plan's first to last page.
int32_t pageAfterLog(const PlanInput& plan, const ProgressLog& log);
