// Whole calendar days. A date is a wxDateTime at the start of a local
// calendar day; on a day whose midnight was skipped by a clock change the
// toolkit gives 01:00, so everything here works on the calendar fields
// (year, month, day), never on instants divided by 24 hours.
//
// The arithmetic itself is done on day numbers (std::chrono civil days),
// which know no time zone; a wxDateTime is turned into one, or made from
// one, only where a date comes in or goes out.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <chrono>
#include <cstdint>
#include <string>

/// A calendar day: days since 1 January 1970.
using DayNumber = std::chrono::sys_days;

/// The local calendar day d falls on.
DayNumber dayNumberOf(const wxDateTime& d);
/// The start of the local calendar day n, the same instant makeDate gives.
wxDateTime dateOfDayNumber(DayNumber n);

/// The current local date at the start of the day: the one place that
/// reads the clock.
wxDateTime today();
/// The start of the local calendar day year-month-day (month 1 to 12).
wxDateTime makeDate(int year, int month, int day);

/// a is an earlier calendar day than b.
bool before(const wxDateTime& a, const wxDateTime& b);
/// a is the same calendar day as b, or earlier.
bool notAfter(const wxDateTime& a, const wxDateTime& b);
/// a and b are the same calendar day.
bool same(const wxDateTime& a, const wxDateTime& b);

/// The next and the previous calendar day.
wxDateTime next(const wxDateTime& d);
wxDateTime previous(const wxDateTime& d);
/// d moved by n calendar days (n may be negative).
wxDateTime addDays(const wxDateTime& d, int n);
/// Whole calendar days from a to b (negative when b is earlier).
int daysBetween(const wxDateTime& a, const wxDateTime& b);

int dayOfMonth(const wxDateTime& d);  ///< 1 to 31
int month(const wxDateTime& d);       ///< 1 to 12
int year(const wxDateTime& d);
int dayOfYear(const wxDateTime& d);  ///< 1 to 366
int dayOfYear(DayNumber n);
/// 0 Sunday to 6 Saturday, as wxDateTime::WeekDay.
int weekDay(const wxDateTime& d);
int weekDayOf(DayNumber n);
/// The last day of d's month and year.
wxDateTime lastDayOfMonth(const wxDateTime& d);
/// The first day of the month after d's month.
wxDateTime firstOfNextMonth(const wxDateTime& d);

/// Day of the year + (year - 2002) * 365.25 with the fraction dropped. Not a
/// continuous count (31 Dec 2004 and 1 Jan 2005 share 1096); plan files hold
/// these numbers, so it must stay exactly this.
int32_t dayIndexOf(const wxDateTime& d);
int32_t dayIndexOf(DayNumber n);
/// Whole days since 10 January 1900, plus 0.5. Independent of the time zone.
double serialOf(const wxDateTime& d);
/// The date whose serial is floor(x).
wxDateTime dateOfSerial(double x);

/// YYYY-MM-DD, as the reading log and the exports write a day.
std::string isoDate(int year, int month, int day);
std::string isoDate(const wxDateTime& d);

/// Sentence and table form: "Friday January 31, 2003".
extern const char* const kDateFormat;
/// Date panel form, three blanks after the weekday.
extern const char* const kPanelDateFormat;
/// wxDateTime::Format with English day and month names whatever the locale.
wxString formatDate(const wxDateTime& d, const char* pattern = kDateFormat);
wxString formatDate(DayNumber n, const char* pattern = kDateFormat);
/// English full month name, month 1 to 12.
wxString englishMonthName(int month);
/// English weekday name, 0 Sunday to 6 Saturday; abbreviated when short is set.
wxString englishWeekDayName(int weekday, bool abbreviated = false);
