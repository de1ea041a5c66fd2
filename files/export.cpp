#include "export.h"

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "dates.h"

namespace {

std::string compactDate(const wxDateTime& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year(d), month(d),
                dayOfMonth(d));
  return text;
}

// A field is quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string iCalendarText(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case ';':
        escaped += "\\;";
        break;
      case ',':
        escaped += "\\,";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        break;
      default:
        // Other control characters are not allowed in TEXT values.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) escaped += c;
    }
  }
  return escaped;
}

// Content lines longer than 75 octets are folded onto continuation lines
// that begin with a blank, never inside a UTF-8 sequence.
std::string foldedLine(const std::string& line) {
  std::string out;
  size_t start = 0;
  size_t limit = 75;
  while (line.size() - start > limit) {
    size_t cut = start + limit;
    while (cut > start &&
           (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
      --cut;
    out += line.substr(start, cut - start) + "\r\n ";
    start = cut;
    limit = 74;  // the leading blank counts
  }
  return out + line.substr(start) + "\r\n";
}

uint64_t fnv1a(const std::string& bytes) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

std::string planToText(const PlanInput& plan, const PlanNumbers& numbers,
                       const std::vector<PlanRow>& rows) {
  std::string out = planSentence(plan, numbers).utf8_string() + "\n";
  for (const PlanRow& row : rows) {
    out += formatDate(row.date).utf8_string() + "\t";
    if (row.dayOff)
      out += "my day\t off";
    else
      out += std::to_string(row.fromPage) + "\t" + std::to_string(row.toPage);
    out += "\n";
  }
  return out;
}

std::string planToCsv(const std::vector<PlanRow>& rows) {
  std::string csv = "Date,Weekday,From page,To page\r\n";
  for (const PlanRow& row : rows) {
    csv += csvField(isoDate(row.date));
    csv += ',';
    csv += csvField(englishWeekDayName(row.date.GetWeekDay()).utf8_string());
    if (row.dayOff) {
      csv += ",day off,";
    } else {
      csv += ',';
      csv += std::to_string(row.fromPage);
      csv += ',';
      csv += std::to_string(row.toPage);
    }
    csv += "\r\n";
  }
  return csv;
}

std::string planToICalendar(const PlanInput& plan,
                            const std::vector<PlanRow>& rows,
                            const std::string& stamp) {
  const std::string title = plan.title.utf8_string();
  char planId[17];
  std::snprintf(planId, sizeof planId, "%016llx",
                static_cast<unsigned long long>(
                    fnv1a(title + "\n" + isoDate(plan.start))));

  std::string ics;
  ics += foldedLine("BEGIN:VCALENDAR");
  ics += foldedLine("VERSION:2.0");
  ics += foldedLine("PRODID:-//Quorrin//Velisto " VELISTO_VERSION "//EN");
  ics += foldedLine("CALSCALE:GREGORIAN");
  ics += foldedLine("METHOD:PUBLISH");
  for (const PlanRow& row : rows) {
    if (row.dayOff) continue;
    const std::string day = compactDate(row.date);
    ics += foldedLine("BEGIN:VEVENT");
    ics += foldedLine("UID:" + std::string(planId) + "-" + day +
                      "@velisto.quorrin.net");
    ics += foldedLine("DTSTAMP:" + stamp);
    ics += foldedLine("DTSTART;VALUE=DATE:" + day);
    // DATE values have four-digit years: the day after 31 December 9999
    // has none. An all-day event with no end lasts its one day anyway.
    const wxDateTime end = next(row.date);
    if (year(end) <= 9999)
      ics += foldedLine("DTEND;VALUE=DATE:" + compactDate(end));
    ics += foldedLine(
        "SUMMARY:" +
        iCalendarText("Read pages " + std::to_string(row.fromPage) + "-" +
                      std::to_string(row.toPage) + " of " + title));
    ics += foldedLine("TRANSP:TRANSPARENT");
    ics += foldedLine("END:VEVENT");
  }
  ics += foldedLine("END:VCALENDAR");
  return ics;
}

std::string iCalendarNow() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[20];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}
