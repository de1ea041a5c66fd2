#include "dates.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

namespace ch = std::chrono;

constexpr ch::sys_days kSerialZero{ch::year{1900} / 1 / 10};

// Serials outside these bounds name no date the toolkit can hold; a number
// read from a file is pulled to the nearest of them instead of overflowing.
constexpr double kFirstSerial = static_cast<double>(
    (ch::sys_days{ch::year{1} / 1 / 1} - kSerialZero).count());
constexpr double kLastSerial = static_cast<double>(
    (ch::sys_days{ch::year{9999} / 12 / 31} - kSerialZero).count());

const char* const kMonthNames[] = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
const char* const kWeekDayNames[] = {"Sunday",    "Monday",   "Tuesday",
                                     "Wednesday", "Thursday", "Friday",
                                     "Saturday"};

// The toolkit reads the local fields of an instant from 1970 to 2038 with
// localtime_r and works out any other itself; it makes the dates of 1970 to
// 2037 with mktime and any other itself. mktime, localtime and strftime
// look at /etc/localtime again on every call when TZ is unset (a file
// system call each); localtime_r reads the zone once, so the conversions
// here use it alone and give the same instants and fields.
constexpr int kFirstMktimeYear = 1970;
constexpr int kLastMktimeYear = 2037;
constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kSecondsPerDay = 86400;
// Clocks are put back by an hour or two, never by more than this.
constexpr int64_t kLongestRepeat = int64_t{3} * 3600;

bool inLocaltimeRange(int64_t ms) {
  return ms >= 0 && ms / kMsPerSecond < INT32_MAX;
}

// Seconds east of UTC in force at t, and t's local fields.
long offsetAt(time_t t, std::tm* fields = nullptr) {
  std::tm local{};
  localtime_r(&t, &local);
  if (fields != nullptr) *fields = local;
  return local.tm_gmtoff;
}

// No other instant than midnight (at offset) reads as the same local
// midnight: else a clock put back around it repeats it, and which of the
// two the toolkit takes is mktime's choice.
bool onlyMidnight(time_t utcMidnight, time_t midnight, long offset) {
  for (const time_t around :
       {midnight - kLongestRepeat, midnight + kLongestRepeat}) {
    const long other = offsetAt(around);
    if (other != offset && offsetAt(utcMidnight - other) == other) return false;
  }
  return true;
}

ch::year_month_day fieldsOf(DayNumber n) { return ch::year_month_day{n}; }

int yearOf(const ch::year_month_day& ymd) {
  return static_cast<int>(ymd.year());
}
int monthOf(const ch::year_month_day& ymd) {
  return static_cast<int>(static_cast<unsigned>(ymd.month()));
}
int dayOf(const ch::year_month_day& ymd) {
  return static_cast<int>(static_cast<unsigned>(ymd.day()));
}

// The toolkit's own way, for the days it does not give to the C library and
// for the rare local midnight that a clock change makes missing or double.
wxDateTime toolkitDate(int y, int m, int d) {
  return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d),
                    static_cast<wxDateTime::Month>(m - 1), y);
}

// value (0 to 9999) with leading zeros to width digits.
void appendDigits(std::string& out, int value, int width) {
  char digits[4];
  for (int i = width - 1; i >= 0; --i, value /= 10)
    digits[i] = static_cast<char>('0' + value % 10);
  out.append(digits, static_cast<size_t>(width));
}

}  // namespace

const char* const kDateFormat = "%A %B %d, %Y";
const char* const kPanelDateFormat = "%A   %B %d, %Y";

DayNumber dayNumberOf(const wxDateTime& d) {
  const int64_t ms = d.IsValid() ? d.GetValue().GetValue() : -1;
  if (d.IsValid() && inLocaltimeRange(ms)) {
    std::tm local{};
    offsetAt(static_cast<time_t>(ms / kMsPerSecond), &local);
    return ch::sys_days{ch::year{local.tm_year + 1900} /
                        ch::month{static_cast<unsigned>(local.tm_mon) + 1} /
                        ch::day{static_cast<unsigned>(local.tm_mday)}};
  }
  const wxDateTime::Tm tm = d.GetTm();
  return ch::sys_days{ch::year{tm.year} /
                      ch::month{static_cast<unsigned>(tm.mon) + 1} /
                      ch::day{tm.mday}};
}

wxDateTime dateOfDayNumber(DayNumber n) {
  const ch::year_month_day ymd = fieldsOf(n);
  const int y = yearOf(ymd);
  if (y >= kFirstMktimeYear && y <= kLastMktimeYear) {
    // Local midnight is UTC midnight less the offset in force at it; the
    // offset at UTC midnight is a first guess, the one at the guess a second.
    const time_t utcMidnight =
        static_cast<time_t>(n.time_since_epoch().count() * kSecondsPerDay);
    long offset = offsetAt(utcMidnight);
    for (int guess = 0; guess < 2; ++guess) {
      const time_t midnight = utcMidnight - offset;
      const long actual = offsetAt(midnight);
      if (actual != offset) {
        offset = actual;
        continue;
      }
      if (onlyMidnight(utcMidnight, midnight, offset))
        return wxDateTime(
            wxLongLong(static_cast<wxLongLong_t>(midnight) * kMsPerSecond));
      break;
    }
  }
  return toolkitDate(y, monthOf(ymd), dayOf(ymd));
}

wxDateTime today() { return dateOfDayNumber(dayNumberOf(wxDateTime::Now())); }

wxDateTime makeDate(int y, int m, int d) {
  const ch::year_month_day ymd{ch::year{y}, ch::month{static_cast<unsigned>(m)},
                               ch::day{static_cast<unsigned>(d)}};
  // A day that does not exist goes to the toolkit, which refuses it as it
  // always has.
  if (m < 1 || m > 12 || d < 1 || !ymd.ok()) return toolkitDate(y, m, d);
  return dateOfDayNumber(ch::sys_days{ymd});
}

namespace {

// -1 when a lies days before b, 1 when after, 0 when they may be the same
// calendar day: no clock change moves a day's start by more than a day, so
// starts three days apart are different days in that order.
int farApart(const wxDateTime& a, const wxDateTime& b) {
  if (!a.IsValid() || !b.IsValid()) return 0;
  constexpr int64_t kThreeDays = 3 * kSecondsPerDay * kMsPerSecond;
  const int64_t gap = (b.GetValue() - a.GetValue()).GetValue();
  if (gap >= kThreeDays) return -1;
  if (gap <= -kThreeDays) return 1;
  return 0;
}

}  // namespace

bool before(const wxDateTime& a, const wxDateTime& b) {
  if (const int order = farApart(a, b)) return order < 0;
  return dayNumberOf(a) < dayNumberOf(b);
}

bool notAfter(const wxDateTime& a, const wxDateTime& b) {
  if (const int order = farApart(a, b)) return order < 0;
  return dayNumberOf(a) <= dayNumberOf(b);
}

bool same(const wxDateTime& a, const wxDateTime& b) {
  // Two starts of days are the same instant exactly when they are the same
  // day, and the plan compares mostly those.
  if (a.IsValid() && b.IsValid() && a == b) return true;
  if (farApart(a, b) != 0) return false;
  return dayNumberOf(a) == dayNumberOf(b);
}

wxDateTime next(const wxDateTime& d) { return addDays(d, 1); }

wxDateTime previous(const wxDateTime& d) { return addDays(d, -1); }

wxDateTime addDays(const wxDateTime& d, int n) {
  return dateOfDayNumber(dayNumberOf(d) + ch::days{n});
}

int daysBetween(const wxDateTime& a, const wxDateTime& b) {
  return static_cast<int>((dayNumberOf(b) - dayNumberOf(a)).count());
}

int dayOfMonth(const wxDateTime& d) { return dayOf(fieldsOf(dayNumberOf(d))); }

int month(const wxDateTime& d) { return monthOf(fieldsOf(dayNumberOf(d))); }

int year(const wxDateTime& d) { return yearOf(fieldsOf(dayNumberOf(d))); }

int dayOfYear(DayNumber n) {
  const ch::year_month_day ymd = fieldsOf(n);
  return static_cast<int>((n - ch::sys_days{ymd.year() / 1 / 1}).count()) + 1;
}

int dayOfYear(const wxDateTime& d) { return dayOfYear(dayNumberOf(d)); }

int weekDayOf(DayNumber n) {
  return static_cast<int>(ch::weekday{n}.c_encoding());
}

int weekDay(const wxDateTime& d) { return weekDayOf(dayNumberOf(d)); }

wxDateTime lastDayOfMonth(const wxDateTime& d) {
  const ch::year_month_day ymd = fieldsOf(dayNumberOf(d));
  return dateOfDayNumber(ch::sys_days{ymd.year() / ymd.month() / ch::last});
}

wxDateTime firstOfNextMonth(const wxDateTime& d) {
  const ch::year_month_day ymd = fieldsOf(dayNumberOf(d));
  const ch::year_month following = ymd.year() / ymd.month() + ch::months{1};
  return dateOfDayNumber(ch::sys_days{following / 1});
}

int32_t dayIndexOf(DayNumber n) {
  const double offset = (yearOf(fieldsOf(n)) - 2002) * 365.25;
  return dayOfYear(n) + static_cast<int32_t>(offset);
}

int32_t dayIndexOf(const wxDateTime& d) { return dayIndexOf(dayNumberOf(d)); }

double serialOf(const wxDateTime& d) {
  return static_cast<double>((dayNumberOf(d) - kSerialZero).count()) + 0.5;
}

wxDateTime dateOfSerial(double x) {
  double whole = std::floor(x);
  if (std::isnan(whole)) whole = 0;
  if (whole < kFirstSerial) whole = kFirstSerial;
  if (whole > kLastSerial) whole = kLastSerial;
  return dateOfDayNumber(kSerialZero + ch::days{static_cast<int>(whole)});
}

wxString englishMonthName(int m) {
  if (m < 1 || m > 12) return wxString();
  return kMonthNames[m - 1];
}

wxString englishWeekDayName(int weekday, bool abbreviated) {
  if (weekday < 0 || weekday > 6) return wxString();
  wxString name = kWeekDayNames[weekday];
  return abbreviated ? name.Left(3) : name;
}

namespace {

// The old way, names put in and the rest left to wxDateTime::Format: for
// patterns with more than a date's own fields.
wxString formatByToolkit(const wxDateTime& d, DayNumber n,
                         const char* pattern) {
  const ch::year_month_day ymd = fieldsOf(n);
  const int weekday = weekDayOf(n);
  const int m = monthOf(ymd);
  wxString english;
  for (const char* p = pattern; *p != '\0'; ++p) {
    if (*p != '%' || p[1] == '\0') {
      english += *p;
      continue;
    }
    ++p;
    switch (*p) {
      case 'A':
        english += englishWeekDayName(weekday);
        break;
      case 'a':
        english += englishWeekDayName(weekday, true);
        break;
      case 'B':
        english += englishMonthName(m);
        break;
      case 'b':
        english += englishMonthName(m).Left(3);
        break;
      default:
        english += '%';
        english += *p;
        break;
    }
  }
  return d.Format(english);
}

// The fields of a date written here, with English names whatever the
// locale; false for a pattern that asks for anything else (a time, a
// year the toolkit writes its own way).
bool formatFields(DayNumber n, const char* pattern, wxString& text) {
  std::string out;
  const ch::year_month_day ymd = fieldsOf(n);
  const int y = yearOf(ymd);
  const int m = monthOf(ymd);
  const int weekday = weekDayOf(n);
  for (const char* p = pattern; *p != '\0'; ++p) {
    if (*p != '%' || p[1] == '\0') {
      out += *p;
      continue;
    }
    switch (*++p) {
      case 'A':
        out += kWeekDayNames[weekday];
        break;
      case 'a':
        out.append(kWeekDayNames[weekday], 3);
        break;
      case 'B':
        out += kMonthNames[m - 1];
        break;
      case 'b':
        out.append(kMonthNames[m - 1], 3);
        break;
      case 'd':
        appendDigits(out, dayOf(ymd), 2);
        break;
      case 'm':
        appendDigits(out, m, 2);
        break;
      case 'Y':
        if (y < 1000) return false;
        appendDigits(out, y, 4);
        break;
      case '%':
        out += '%';
        break;
      default:
        return false;
    }
  }
  text = wxString::FromUTF8(out.data(), out.size());
  return true;
}

}  // namespace

std::string isoDate(int year, int month, int day) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

std::string isoDate(const wxDateTime& d) {
  return isoDate(year(d), month(d), dayOfMonth(d));
}

wxString formatDate(DayNumber n, const char* pattern) {
  wxString out;
  if (formatFields(n, pattern, out)) return out;
  return formatByToolkit(dateOfDayNumber(n), n, pattern);
}

wxString formatDate(const wxDateTime& d, const char* pattern) {
  const DayNumber n = dayNumberOf(d);
  wxString out;
  if (formatFields(n, pattern, out)) return out;
  return formatByToolkit(d, n, pattern);
}
