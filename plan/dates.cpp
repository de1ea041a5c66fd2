#include "dates.h"

#include <chrono>
#include <cmath>

namespace {

namespace ch = std::chrono;

// The local calendar day of d, as the toolkit sees it.
ch::year_month_day fieldsOf(const wxDateTime& d) {
  const wxDateTime::Tm tm = d.GetTm();
  return ch::year{tm.year} / ch::month{static_cast<unsigned>(tm.mon) + 1} /
         ch::day{tm.mday};
}

ch::sys_days dayNumber(const wxDateTime& d) {
  return ch::sys_days{fieldsOf(d)};
}

wxDateTime fromFields(const ch::year_month_day& ymd) {
  return makeDate(static_cast<int>(ymd.year()),
                  static_cast<int>(static_cast<unsigned>(ymd.month())),
                  static_cast<int>(static_cast<unsigned>(ymd.day())));
}

wxDateTime fromDayNumber(ch::sys_days n) {
  return fromFields(ch::year_month_day{n});
}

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

}  // namespace

const char* const kDateFormat = "%A %B %d, %Y";
const char* const kPanelDateFormat = "%A   %B %d, %Y";

wxDateTime today() {
  const wxDateTime::Tm now = wxDateTime::Now().GetTm();
  return makeDate(now.year, now.mon + 1, now.mday);
}

wxDateTime makeDate(int y, int m, int d) {
  return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d),
                    static_cast<wxDateTime::Month>(m - 1), y);
}

bool before(const wxDateTime& a, const wxDateTime& b) {
  return dayNumber(a) < dayNumber(b);
}

bool notAfter(const wxDateTime& a, const wxDateTime& b) {
  return dayNumber(a) <= dayNumber(b);
}

bool same(const wxDateTime& a, const wxDateTime& b) {
  return dayNumber(a) == dayNumber(b);
}

wxDateTime next(const wxDateTime& d) { return addDays(d, 1); }

wxDateTime previous(const wxDateTime& d) { return addDays(d, -1); }

wxDateTime addDays(const wxDateTime& d, int n) {
  return fromDayNumber(dayNumber(d) + ch::days{n});
}

int daysBetween(const wxDateTime& a, const wxDateTime& b) {
  return static_cast<int>((dayNumber(b) - dayNumber(a)).count());
}

int dayOfMonth(const wxDateTime& d) { return d.GetTm().mday; }

int month(const wxDateTime& d) { return d.GetTm().mon + 1; }

int year(const wxDateTime& d) { return d.GetTm().year; }

int dayOfYear(const wxDateTime& d) {
  const ch::year_month_day ymd = fieldsOf(d);
  return static_cast<int>(
             (ch::sys_days{ymd} - ch::sys_days{ymd.year() / 1 / 1}).count()) +
         1;
}

wxDateTime lastDayOfMonth(const wxDateTime& d) {
  const ch::year_month_day ymd = fieldsOf(d);
  return fromFields(ch::year_month_day{ymd.year() / ymd.month() / ch::last});
}

wxDateTime firstOfNextMonth(const wxDateTime& d) {
  const ch::year_month_day ymd = fieldsOf(d);
  const ch::year_month following = ymd.year() / ymd.month() + ch::months{1};
  return fromFields(following / 1);
}

int32_t dayIndexOf(const wxDateTime& d) {
  const double offset = (year(d) - 2002) * 365.25;
  return dayOfYear(d) + static_cast<int32_t>(offset);
}

double serialOf(const wxDateTime& d) {
  return static_cast<double>((dayNumber(d) - kSerialZero).count()) + 0.5;
}

wxDateTime dateOfSerial(double x) {
  double whole = std::floor(x);
  if (std::isnan(whole)) whole = 0;
  if (whole < kFirstSerial) whole = kFirstSerial;
  if (whole > kLastSerial) whole = kLastSerial;
  return fromDayNumber(kSerialZero + ch::days{static_cast<int>(whole)});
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

wxString formatDate(const wxDateTime& d, const char* pattern) {
  // The toolkit names days and months in the language of any wxLocale that
  // exists; the plan always speaks English, so the names are put in here and
  // only the numbers are left to wxDateTime::Format.
  const ch::year_month_day ymd = fieldsOf(d);
  const int weekday =
      static_cast<int>(ch::weekday{ch::sys_days{ymd}}.c_encoding());
  const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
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
