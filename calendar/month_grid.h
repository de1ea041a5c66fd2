// Where the days of a month sit on a calendar's week grid, and where the
// calendar's keys and month and year controls move its date. No window code;
// days are made and stepped by dates.h, as everywhere else.
#pragma once

#include <wx/datetime.h>

namespace month_grid {

/// The years the calendar offers: a plan file keeps the days from 1 January
/// of year 1 to 31 December 9999, and reads any other as one of those two.
inline constexpr int kFirstYear = 1;
inline constexpr int kLastYear = 9999;

/// Column (0 to 6) and week row (0 to 5) of a cell under the weekday header.
struct Cell {
  int column = 0;
  int week = 0;
};

/// Column of the first day of date's month: Sunday (or Monday) is column 0.
int firstColumn(const wxDateTime& date, bool mondayFirst);

/// The cell of day (1 to 31) when the first day sits in column first.
Cell cellOfDay(int day, int first);

/// The day of the month at a cell, or 0 when that cell is empty.
int dayAtCell(const Cell& cell, int first, int daysInMonth);

/// The same day in another month and year, or that month's last day when
/// the day does not exist there (31 March to February gives 28 February).
wxDateTime sameDayIn(const wxDateTime& date, wxDateTime::Month month, int year);

/// date moved by a whole number of months (negative: earlier), keeping the
/// day where possible.
wxDateTime addMonths(const wxDateTime& date, int months);

/// Page Up or Page Down, of either block: with Ctrl they turn the window's
/// pages, not the calendar's months.
bool isPageKey(int keyCode);

/// Where a navigation key moves date; invalid for a key that moves nothing.
/// now is the day Ctrl+Home goes to.
wxDateTime keyTarget(const wxDateTime& date, int keyCode, bool ctrl,
                     bool mondayFirst, const wxDateTime& now);

}  // namespace month_grid
