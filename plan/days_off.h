// The days-off list: day indices in marking order. Position 0 always holds a
// placeholder 0, so a position of 0 means "not a day off"; un-marking writes 0
// over the entry and the list never shrinks.
#pragma once

#include <wx/datetime.h>

#include <cstdint>
#include <vector>

#include "dates.h"

using DaysOff = std::vector<int32_t>;

/// Position of the first entry equal to d's day index, 0 when none. Logs
/// under "C01_dayOff".
int32_t dayOffPosition(const DaysOff& list, const wxDateTime& d);
/// The same for the calendar day n.
int32_t dayOffPosition(const DaysOff& list, DayNumber n);

/// Entries (any position) with dayIndexOf(start) <= e <= dayIndexOf(finish).
/// Logs under "C01_countDaysOff".
int32_t countDaysOff(const DaysOff& list, const wxDateTime& start,
                     const wxDateTime& finish);

/// Marks d if it is not a day off, un-marks its first copy if it is. Logs
/// under "QRNS0101".
void toggleDayOff(DaysOff& list, const wxDateTime& d);

/// The list New and Open start from.
inline DaysOff freshDaysOff() { return DaysOff{0, 0}; }
