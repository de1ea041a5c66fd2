#include "export.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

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
    if (!row.chapters.empty()) out += "\t" + row.chapters.utf8_string();
    out += "\n";
  }
  return out;
}

std::string planToCsv(const std::vector<PlanRow>& rows) {
  // Rows by chapters have a column of them.
  const bool chapters =
      std::any_of(rows.begin(), rows.end(),
                  [](const PlanRow& row) { return !row.chapters.empty(); });
  std::string csv = chapters ? "Date,Weekday,From page,To page,Chapters\r\n"
                             : "Date,Weekday,From page,To page\r\n";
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
    if (chapters) csv += ',' + csvField(row.chapters.utf8_string());
    csv += "\r\n";
  }
  return csv;
}

std::string firstCalendarId(const PlanInput& plan) {
  char id[17];
  std::snprintf(id, sizeof id, "%016llx",
                static_cast<unsigned long long>(fnv1a(
                    plan.title.utf8_string() + "\n" + isoDate(plan.start))));
  return id;
}

std::string CalendarMemory::daysText() const {
  std::string text;
  for (const auto& [date, day] : days) {
    if (!text.empty()) text += ',';
    text += date + ':' + std::to_string(day.sequence) + ':' + day.pages + ':' +
            day.modified + (day.cancelled ? ":cancelled" : "");
  }
  return text;
}

void CalendarMemory::readDays(const std::string& text) {
  days.clear();
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find(',', begin);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> parts;
    for (size_t at = begin; at <= end;) {
      size_t colon = text.find(':', at);
      if (colon == std::string::npos || colon > end) colon = end;
      parts.push_back(text.substr(at, colon - at));
      at = colon + 1;
    }
    begin = end + 1;
    const bool cancelled = parts.size() == 5 && parts[4] == "cancelled";
    if ((parts.size() != 4 && !cancelled) || parts[0].size() != 8 ||
        parts[0].find_first_not_of("0123456789") != std::string::npos ||
        parts[1].empty() || parts[1].size() > 6 ||
        parts[1].find_first_not_of("0123456789") != std::string::npos)
      continue;
    days[parts[0]] = {std::stoi(parts[1]), parts[2], parts[3], cancelled};
  }
}

namespace {

// One event of the export. A cancelled one keeps the summary it had.
struct CalendarEvent {
  std::string date;  ///< "YYYYMMDD"
  wxDateTime day;
  CalendarMemory::Day kept;
  std::string description;
  /// "Read chapters 3-5 (pages 21-48)" on a day read by chapters with the
  /// pages it has now; empty for "Read pages".
  std::string chapters = {};
};

std::string eventLines(const CalendarEvent& event, const std::string& id,
                       const std::string& title, const std::string& stamp) {
  std::string ics;
  ics += foldedLine("BEGIN:VEVENT");
  ics += foldedLine("UID:" + id + "-" + event.date + "@velisto.quorrin.net");
  ics += foldedLine("DTSTAMP:" + stamp);
  ics += foldedLine("DTSTART;VALUE=DATE:" + event.date);
  // DATE values have four-digit years: the day after 31 December 9999
  // has none. An all-day event with no end lasts its one day anyway.
  const wxDateTime end = next(event.day);
  if (year(end) <= 9999)
    ics += foldedLine("DTEND;VALUE=DATE:" + compactDate(end));
  ics += foldedLine(
      "SUMMARY:" +
      iCalendarText((event.chapters.empty() ? "Read pages " + event.kept.pages
                                            : event.chapters) +
                    " of " + title));
  ics += foldedLine("DESCRIPTION:" + iCalendarText(event.description));
  ics += foldedLine("SEQUENCE:" + std::to_string(event.kept.sequence));
  ics += foldedLine("LAST-MODIFIED:" + event.kept.modified);
  ics += foldedLine(event.kept.cancelled ? "STATUS:CANCELLED"
                                         : "STATUS:CONFIRMED");
  ics += foldedLine("TRANSP:TRANSPARENT");
  ics += foldedLine("END:VEVENT");
  return ics;
}

// The date of "YYYYMMDD".
wxDateTime dateOfCompact(const std::string& date) {
  return makeDate(std::stoi(date.substr(0, 4)), std::stoi(date.substr(4, 2)),
                  std::stoi(date.substr(6, 2)));
}

}  // namespace

std::string planToICalendar(const PlanInput& plan,
                            const std::vector<PlanRow>& rows,
                            const std::string& stamp, const wxDateTime& today,
                            CalendarMemory& memory) {
  const std::string title = plan.title.utf8_string();
  if (memory.id.empty()) memory.id = firstCalendarId(plan);
  const int readingDays = static_cast<int>(
      std::count_if(rows.begin(), rows.end(),
                    [](const PlanRow& row) { return !row.dayOff; }));
  const double bookPages = std::max(1, plan.lastPage - plan.firstPage + 1);

  std::vector<CalendarEvent> events;
  std::map<std::string, CalendarMemory::Day> now;
  int number = 0;
  for (const PlanRow& row : rows) {
    if (row.dayOff) continue;
    ++number;
    CalendarEvent event{compactDate(row.date), row.date, {}, {}};
    const std::string pages =
        std::to_string(row.fromPage) + "-" + std::to_string(row.toPage);
    const int percent = static_cast<int>(std::lround(
        std::clamp((row.toPage - plan.firstPage + 1) / bookPages, 0.0, 1.0) *
        100));
    event.description = "Day " + std::to_string(number) + " of " +
                        std::to_string(readingDays) + ": pages " + pages +
                        " of " + title + ", " + std::to_string(percent) +
                        "% of the book by tonight.";
    auto before = memory.days.find(event.date);
    const bool past = before != memory.days.end() && today.IsValid() &&
                      ::before(row.date, today);
    if (past) {
      // Read or not, a day gone by is left as the calendar has it.
      event.kept = before->second;
    } else if (before == memory.days.end()) {
      event.kept = {0, pages, stamp, false};
    } else {
      event.kept = before->second;
      if (event.kept.pages != pages || event.kept.cancelled)
        event.kept = {event.kept.sequence + 1, pages, stamp, false};
    }
    if (event.kept.pages != pages) {
      event.description = "Pages " + event.kept.pages + " of " + title + ".";
    } else if (row.firstChapter != 0) {
      event.chapters = row.firstChapter == row.lastChapter
                           ? "Read chapter " + std::to_string(row.firstChapter)
                           : "Read chapters " +
                                 std::to_string(row.firstChapter) + "-" +
                                 std::to_string(row.lastChapter);
      event.chapters += " (pages " + pages + ")";
      event.description = "Day " + std::to_string(number) + " of " +
                          std::to_string(readingDays) + ": chapter" +
                          (row.firstChapter == row.lastChapter ? " " : "s ") +
                          row.chapters.utf8_string() + ", pages " + pages +
                          " of " + title + ", " + std::to_string(percent) +
                          "% of the book by tonight.";
    }
    now[event.date] = event.kept;
    events.push_back(event);
  }
  // The dates of the last export that are no reading days now.
  for (const auto& [date, day] : memory.days) {
    if (now.count(date)) continue;
    CalendarEvent event{date, dateOfCompact(date), day, {}};
    const bool past = today.IsValid() && ::before(event.day, today);
    if (!past && !day.cancelled)
      event.kept = {day.sequence + 1, day.pages, stamp, true};
    event.description =
        event.kept.cancelled
            ? "No reading of " + title + " on this day."
            : "Pages " + event.kept.pages + " of " + title + ".";
    now[date] = event.kept;
    events.push_back(event);
  }
  std::sort(events.begin(), events.end(),
            [](const CalendarEvent& a, const CalendarEvent& b) {
              return a.date < b.date;
            });
  memory.days = now;

  std::string ics;
  ics += foldedLine("BEGIN:VCALENDAR");
  ics += foldedLine("VERSION:2.0");
  ics += foldedLine("PRODID:-//Quorrin//Velisto " VELISTO_VERSION "//EN");
  ics += foldedLine("CALSCALE:GREGORIAN");
  ics += foldedLine("METHOD:PUBLISH");
  for (const CalendarEvent& event : events)
    ics += eventLines(event, memory.id, title, stamp);
  ics += foldedLine("END:VCALENDAR");
  return ics;
}

std::string planToICalendar(const PlanInput& plan,
                            const std::vector<PlanRow>& rows,
                            const std::string& stamp) {
  CalendarMemory none;
  return planToICalendar(plan, rows, stamp, wxDateTime(), none);
}

std::string iCalendarNow() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[20];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}
