// The plan's arithmetic, shared by the plan page, the printed report and the
// command line. No window code.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "dates.h"
#include "days_off.h"

/// Ranges of the book page's first-page and final-page controls.
inline constexpr int32_t kFirstPageMin = 1;
inline constexpr int32_t kLastPageMin = 2;
inline constexpr int32_t kPageMax = 5000;

/// Everything a plan is made of, read from wherever it is held.
struct PlanInput {
  wxString title;
  int32_t firstPage = 1;
  int32_t lastPage = 1;
  wxDateTime start;
  wxDateTime finish;
  DaysOff daysOff;
};

struct PlanNumbers {
  int32_t pages = 0;             ///< last - first + 1
  int32_t days = 0;              ///< whole calendar days from start to finish
  int32_t daysOff = 0;           ///< days off within the span
  int32_t readingDays = 0;       ///< days + 1 - daysOff, 0 replaced by 1
  double pagesPerDay = 0;        ///< pages / readingDays
  int32_t shownPagesPerDay = 0;  ///< pagesPerDay + 0.4999f, truncated
};

/// One calendar date of the span.
struct PlanRow {
  wxDateTime date;
  bool dayOff = false;
  int32_t fromPage = 0;  ///< unset on a day off
  int32_t toPage = 0;    ///< unset on a day off
  /// A plan read by chapters: the day's chapters as the table shows them
  /// ("3-5 The Spouter-Inn ... Breakfast"); empty otherwise.
  wxString chapters;
  /// The day's first and last chapter by number, 0 without chapters.
  int32_t firstChapter = 0;
  int32_t lastChapter = 0;
};

PlanNumbers computePlanNumbers(const PlanInput& plan);

/// The plan page's sentence, with its "\n\n" before the second part.
wxString planSentence(const PlanInput& plan, const PlanNumbers& numbers);

/// One row per calendar date from start to finish inclusive (none when the
/// finish is earlier). The finish date, if read, takes the last page; no
/// row reads past it.
std::vector<PlanRow> planRows(const PlanInput& plan,
                              const PlanNumbers& numbers);

/// What a day is in the plan, as a screen reader says it after the date:
/// ", start", ", finish", ", outside the plan", ", day off", or several
/// ("", a reading day). Writes no trace record.
wxString dayInPlan(const PlanInput& plan, const wxDateTime& day);

/// The same rows one at a time, for callers that write trace records of
/// their own for each date before its day-off test.
class PlanRowWalker {
 public:
  PlanRowWalker(const PlanInput& plan, const PlanNumbers& numbers);
  /// No date left.
  bool done() const;
  /// The date of the next row.
  const wxDateTime& date() const { return mdtDate; }
  /// Tests the date for a day off, works out its pages and moves on.
  PlanRow take();

 private:
  const PlanInput& mPlan;
  const PlanNumbers& mNumbers;
  DayOffTest mDaysOff;
  wxDateTime mdtDate;
  DayNumber mDay;  ///< mdtDate's calendar day, which the stepping works on
  DayNumber mFinishDay;
  int32_t mintReadingDay = 0;
  int32_t mintFromPage;
};
