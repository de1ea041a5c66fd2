/*
 * Converts between days of a month and cells of a seven-column week grid, and works out the date a
 * key leads to. Both grid directions rest on the first day's column, so a caller must pass the
 * same one to each. Month and year moves share one path: a running month count, then a clamp to
 * the target month's length. Nothing is kept between calls.
 */
#include "month_grid.h"

#include <wx/defs.h>

#include "dates.h"

namespace month_grid {

int firstColumn(const wxDateTime& date, bool mondayFirst) {
  // Steps back to the 1st: from the 17th, 16 days.
  const int weekday =
      weekDayOf(dayNumberOf(date) - std::chrono::days{dayOfMonth(date) - 1});
  // Monday first turns Sunday's 0 into 6 and Monday's 1 into 0.
  return mondayFirst ? (weekday + 6) % 7 : weekday;
}

Cell cellOfDay(int day, int first) {
  // With first 3, day 15 has index 17: column 3, week 2.
  const int index = first + day - 1;
  return Cell{index % 7, index / 7};
}

int dayAtCell(const Cell& cell, int first, int daysInMonth) {
  // Without this check, column 7 would count as the next week's first day.
  if (cell.column < 0 || cell.column > 6 || cell.week < 0 || cell.week > 5)
    return 0;
  const int day = cell.week * 7 + cell.column - first + 1;
  return day >= 1 && day <= daysInMonth ? day : 0;
}

wxDateTime sameDayIn(const wxDateTime& date, wxDateTime::Month month,
                     int year) {
  const int last = wxDateTime::GetNumberOfDays(month, year);
  const int day = dayOfMonth(date) < last ? dayOfMonth(date) : last;
  // wxDateTime::Month counts from 0, makeDate from 1.
  return makeDate(year, month + 1, day);
}

wxDateTime addMonths(const wxDateTime& date, int months) {
  const int total = year(date) * 12 + month(date) - 1 + months;
  // Floor division, so that months before year 0 still land right.
  int year = total / 12;
  // Division truncates toward zero: total -1 gives year 0, month -1, corrected to month 11 of year
  // -1.
  int month = total % 12;
  if (month < 0) {
    month += 12;
    --year;
  }
  return sameDayIn(date, static_cast<wxDateTime::Month>(month), year);
}

bool isPageKey(int keyCode) {
  return keyCode == WXK_PAGEUP || keyCode == WXK_PAGEDOWN ||
         keyCode == WXK_NUMPAD_PAGEUP || keyCode == WXK_NUMPAD_PAGEDOWN;
}

wxDateTime keyTarget(const wxDateTime& date, int keyCode, bool ctrl,
                     bool mondayFirst, const wxDateTime& now) {
  const int weekday = weekDay(date);
  const int column = mondayFirst ? (weekday + 6) % 7 : weekday;
  switch (keyCode) {
    case '+':
    case WXK_ADD:
    case WXK_NUMPAD_ADD:
      return addMonths(date, 12);
    case '-':
    case WXK_SUBTRACT:
    case WXK_NUMPAD_SUBTRACT:
      return addMonths(date, -12);
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
      return addMonths(date, -1);
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
      return addMonths(date, 1);
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
      // Ctrl stays in the week's row, going to its first column.
      return ::addDays(date, ctrl ? -column : -1);
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
      return ::addDays(date, ctrl ? 6 - column : 1);
    case WXK_UP:
    case WXK_NUMPAD_UP:
      return ::addDays(date, -7);
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
      return ::addDays(date, 7);
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
      if (ctrl) return now;
      return addDays(date, 1 - dayOfMonth(date));
    case WXK_END:
    case WXK_NUMPAD_END:
      return lastDayOfMonth(date);
    default:
      // OnChar passes the key on when it gets this.
      return wxInvalidDateTime;
  }
}

}  // namespace month_grid
