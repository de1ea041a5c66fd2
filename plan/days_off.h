// The days-off list: day indices in marking order. Position 0 always holds a
// placeholder 0, so a position of 0 means "not a day off"; un-marking writes 0
// over the entry and the list never shrinks.
#pragma once

#include <wx/datetime.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "dates.h"

using DaysOff = std::vector<int32_t>;

/// Position of the first entry equal to d's day index, 0 when none. Logs
/// under "C01_dayOff".
int32_t dayOffPosition(const DaysOff& list, const wxDateTime& d);
/// The same for the calendar day n.
int32_t dayOffPosition(const DaysOff& list, DayNumber n);

/// dayOffPosition for many days of one list, with the same records: with
/// nothing to write, the position comes from a table of each entry's first
/// position, made once, instead of a search of the list per day.
class DayOffTest {
 public:
  explicit DayOffTest(const DaysOff& list);
  int32_t position(DayNumber n) const;

 private:
  const DaysOff& mList;
  std::unordered_map<int32_t, int32_t> mFirst;
};

/// Entries (any position) with dayIndexOf(start) <= e <= dayIndexOf(finish).
/// Logs under "C01_countDaysOff".
int32_t countDaysOff(const DaysOff& list, const wxDateTime& start,
                     const wxDateTime& finish);

/// Marks d if it is not a day off, un-marks its first copy if it is. Logs
/// under "QRNS0101".
void toggleDayOff(DaysOff& list, const wxDateTime& d);

/// The list New and Open start from.
inline DaysOff freshDaysOff() { return DaysOff{0, 0}; }
