// How much a plan may hold. Every place a plan comes in (a file opened in
// the window, a file on the command line, a date picked on a calendar)
// refuses one beyond these, so nothing later has to cope with a plan of
// millions of days or days off. No window code.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>

#include "days_off.h"

/// The longest plan, in calendar days with the start and the finish both
/// counted: ten years (3 653 days to the same date ten years on, with the
/// three leap days ten years can hold, 3 654 with both ends counted) and a
/// few days' room, for a read-through of several years.
///
/// The trace does not bound a plan any more: one command writes at most
/// kCommandRecordBound records, however many days and days off it looks at.
inline constexpr int32_t kMaxPlanDays = 3660;
/// The most days-off entries a plan may list, zeros and duplicates
/// included: more than every day of the longest plan, so a file listing each
/// day of its span off, with room for repeats, still opens.
inline constexpr int32_t kMaxDaysOff = 10000;
/// The longest book title, in characters. Every event of the calendar
/// export and every page of the report repeat it.
inline constexpr int32_t kMaxTitleLength = 500;

/// Plans up to two years with 120 days off keep every trace record of every
/// command (the limits of earlier versions, which bounded the trace); larger
/// ones have their records cut sooner, so that a command never spends more
/// than a moment on its trace.
inline constexpr int32_t kWholeTracePlanDays = 732;
inline constexpr int32_t kWholeTraceDaysOff = 120;

/// The plan is larger than one whose trace is kept whole: its span or its
/// list of days off (entries past the placeholders, zeros included).
bool largePlanForTrace(const wxDateTime& start, const wxDateTime& finish,
                       const DaysOff& list);

/// Calendar days from start to finish, both counted; 0 or less when the
/// finish lies before the start.
int64_t planDays(const wxDateTime& start, const wxDateTime& finish);

/// The span runs past kMaxPlanDays. A finish before the start is not a long
/// plan: the date checks report that one.
bool spanTooLong(const wxDateTime& start, const wxDateTime& finish);

/// The days-off entries a list holds beyond its two placeholders: for a
/// list read from a file, its days-off lines.
size_t listedDaysOff(const DaysOff& list);

/// The marked days a save would write: positive entries from position 1 on.
size_t markedDaysOff(const DaysOff& list);

/// Why a plan with this title, span and number of days-off entries is
/// refused, or empty when it is within every limit. Names the limit it
/// passes.
wxString planLimitProblem(const wxString& title, const wxDateTime& start,
                          const wxDateTime& finish, size_t daysOff);

/// Messages for the calendars, where a pick would make the plan too long:
/// the picked date, the other date, and where the picked one was put back.
wxString finishTooLate(const wxDateTime& start, const wxDateTime& finish,
                       const wxDateTime& putBack);
wxString startTooEarly(const wxDateTime& start, const wxDateTime& finish,
                       const wxDateTime& putBack);
/// A new day off would pass kMaxDaysOff.
wxString daysOffFull();
