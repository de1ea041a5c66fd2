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
/// counted: two years, with room for the leap day they can hold.
///
/// The limits also bound the trace: the day-off test writes one record for
/// every entry of the list it looks at, once for every day of the plan, and
/// each record is a file opened, written and closed (about 10 microseconds
/// here). Two years and 120 days off keep a visit to the plan page or a
/// report under about 90 000 such records, a second or so; ten years and a
/// thousand days off would be 3.7 million records, 40 seconds and a trace
/// of 1.3 GB for each.
inline constexpr int32_t kMaxPlanDays = 732;
/// The most days off a plan may list: every Sunday of two years, or every
/// weekend of one, with room to spare.
inline constexpr int32_t kMaxDaysOff = 120;
/// The longest book title, in characters. Every event of the calendar
/// export and every page of the report repeat it.
inline constexpr int32_t kMaxTitleLength = 500;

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
