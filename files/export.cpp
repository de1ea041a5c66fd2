/*
 * Turns a plan's rows into plain text, CSV or iCalendar, and converts event times, reminders and
 * the record of the last export to and from short strings. For a calendar, iCalendarEvents
 * compares the rows with CalendarMemory, settles the state of each date's event, writes that state
 * back and prints it through eventLines. The caller must keep the memory from one export to the
 * next, or ids and sequence numbers start afresh. The options reach an event only as the timing
 * string stored with its day.
 */
#include "export.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <vector>

#include "dates.h"

namespace {

// Zero padding makes text order the same as date order, which the sort of events and the keys of
// CalendarMemory's days rely on.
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
    // A quote inside a quoted field is doubled, so a"b is written as "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Escapes the characters that have a meaning in iCalendar text. Dropping the carriage return turns
// a CR LF pair into a single escaped line break. The control test is made on an unsigned value, so
// the bytes of UTF-8 letters, all 0x80 or above, pass through.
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
  // A line of 160 ASCII bytes comes out as pieces of 75, 74 and 11. The condition also guarantees
  // that line[cut] exists when it is looked at below.
  while (line.size() - start > limit) {
    size_t cut = start + limit;
    // Steps back from continuation bytes to the first byte of a character, which then opens the
    // next piece.
    while (cut > start &&
           (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
      --cut;
    out += line.substr(start, cut - start) + "\r\n ";
    start = cut;
    limit = 74;  // the leading blank counts
  }
  return out + line.substr(start) + "\r\n";
}

// Unsigned arithmetic wraps, so the result is the same on every platform. It becomes the calendar
// id of a plan that has none yet; other constants would give that plan another id.
uint64_t fnv1a(const std::string& bytes) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

// Accepts exactly two digits, a colon and two digits, and returns minutes since midnight: "07:30"
// gives 450, while "7:30" and "24:00" give -1.
int clockMinutes(const std::string& text) {
  if (text.size() != 5 || text[2] != ':') return -1;
  for (size_t i : {0, 1, 3, 4})
    if (text[i] < '0' || text[i] > '9') return -1;
  const int hours = (text[0] - '0') * 10 + (text[1] - '0');
  const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
  if (hours > 23 || minutes > 59) return -1;
  return hours * 60 + minutes;
}

// The reverse of clockMinutes for 0 to 1439: 450 gives "07:30". The hour wraps, so 1440 would read
// "00:00".
std::string clockText(int minutes) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 24,
                minutes % 60);
  return text;
}

namespace {

// A whole number from least to most, digits only; -1 for anything else.
int numberIn(const std::string& text, int least, int most) {
  // Six digits at most keep std::stoi from overflowing. Signs and blanks are refused too, and as
  // the callers' lower bounds are 0 or 1, -1 cannot be mistaken for a number.
  if (text.empty() || text.size() > 6 ||
      text.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  const int number = std::stoi(text);
  return number >= least && number <= most ? number : -1;
}

}  // namespace

// Packs the options into the string stored with each exported day. Start 1200 for 30 minutes with
// a reminder 15 before gives "1200+30-15"; an all-day event with a reminder at 450 gives "a@450".
// All day with no reminder gives the empty string, for which daysText writes no mark.
std::string CalendarOptions::timing() const {
  std::string text = at == kAllDay
                         ? std::string("a")
                         : std::to_string(at) + "+" + std::to_string(minutes);
  if (remind == Remind::kBefore) text += "-" + std::to_string(before);
  if (remind == Remind::kAt) text += "@" + std::to_string(remindAt);
  return text == "a" ? std::string() : text;
}

// Undoes timing(). A start or length that cannot be read leaves all the options as they were; a
// bad reminder leaves the place already applied and no reminder set. Text with no place in front,
// the empty string included, means all day.
void CalendarOptions::readTiming(const std::string& text) {
  const size_t mark = text.find_first_of("-@");
  const std::string place = text.substr(0, mark);
  if (place.empty() || place == "a") {
    at = kAllDay;
  } else {
    const size_t plus = place.find('+');
    const int start = numberIn(place.substr(0, plus), 0, 24 * 60 - 1);
    // A start without a length counts as unreadable, since timing() writes the two together.
    const int length = plus == std::string::npos
                           ? -1
                           : numberIn(place.substr(plus + 1), 1, kMostMinutes);
    if (start < 0 || length < 0) return;
    at = start;
    minutes = length;
  }
  remind = Remind::kNone;
  if (mark == std::string::npos) return;
  const std::string value = text.substr(mark + 1);
  if (text[mark] == '-') {
    const int number = numberIn(value, 0, kMostBefore);
    if (number < 0) return;
    remind = Remind::kBefore;
    before = number;
  } else {
    const int number = numberIn(value, 0, 24 * 60 - 1);
    if (number < 0) return;
    remind = Remind::kAt;
    remindAt = number;
  }
}

std::string CalendarOptions::atText() const {
  return at == kAllDay ? std::string("all-day") : clockText(at);
}

std::string CalendarOptions::remindText() const {
  if (remind == Remind::kBefore) return std::to_string(before);
  if (remind == Remind::kAt) return clockText(remindAt);
  return "none";
}

// Like readMinutes and readRemind, changes the options only when the text is accepted, so after
// false the earlier choice still stands.
bool CalendarOptions::readAt(const std::string& text) {
  if (text == "all-day") {
    at = kAllDay;
    return true;
  }
  const int clock = clockMinutes(text);
  if (clock < 0) return false;
  at = clock;
  return true;
}

bool CalendarOptions::readMinutes(const std::string& text) {
  const int number = numberIn(text, 1, kMostMinutes);
  if (number < 0) return false;
  minutes = number;
  return true;
}

bool CalendarOptions::readRemind(const std::string& text) {
  if (text == "none") {
    remind = Remind::kNone;
    return true;
  }
  // The two forms cannot be confused: a clock time needs its colon, which numberIn refuses.
  // "07:30" sets a time of day, "15" a number of minutes before the start.
  if (const int clock = clockMinutes(text); clock >= 0) {
    remind = Remind::kAt;
    remindAt = clock;
    return true;
  }
  const int number = numberIn(text, 0, kMostBefore);
  if (number < 0) return false;
  remind = Remind::kBefore;
  before = number;
  return true;
}

// One sentence, then a tab-separated line per row; the chapters column is added only to rows that
// have chapters.
std::string planToText(const PlanInput& plan, const PlanNumbers& numbers,
                       const std::vector<PlanRow>& rows) {
  std::string out = planSentence(plan, numbers).utf8_string() + "\n";
  for (const PlanRow& row : rows) {
    out += formatDate(row.date).utf8_string() + "\t";
    if (row.dayOff)
      out += "my day\t off";
    else
      out += std::to_string(row.fromPage) + "\t" + std::to_string(row.toPage);
    if (!row.chapters.empty()) {
      out += '\t';
      out += row.chapters.utf8_string();
    }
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
      // "day off" takes the From page column and To page stays empty, so the row has as many
      // fields as the others and Chapters stays in its column.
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

// Hashes title and start date into 16 hex digits, plus the terminator in the buffer.
// iCalendarEvents calls it only while the memory has no id, so a later change of title or start
// leaves the id alone.
std::string firstCalendarId(const PlanInput& plan) {
  char id[17];
  std::snprintf(id, sizeof id, "%016llx",
                static_cast<unsigned long long>(fnv1a(
                    plan.title.utf8_string() + "\n" + isoDate(plan.start))));
  return id;
}

// Writes entries in date order, separated by commas, with colons between the fields:
// YYYYMMDD:2:21-48:stamp:cancelled:t=1200+30. The last two are optional marks. A field must hold
// neither separator, or readDays would split it wrongly.
std::string CalendarMemory::daysText() const {
  std::string text;
  for (const auto& [date, day] : days) {
    if (!text.empty()) text += ',';
    text += date + ':' + std::to_string(day.sequence) + ':' + day.pages + ':' +
            day.modified + (day.cancelled ? ":cancelled" : "") +
            (day.timing.empty() ? "" : ":t=" + day.timing);
  }
  return text;
}

// Replaces what was remembered with the entries of the text. An entry that does not parse is
// skipped alone and the rest still count; of two entries for one date the later wins.
void CalendarMemory::readDays(const std::string& text) {
  days.clear();
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find(',', begin);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> parts;
    // Running while at equals end keeps an empty last field; a colon beyond the entry's end
    // belongs to the next entry and is cut back to end.
    for (size_t at = begin; at <= end;) {
      size_t colon = text.find(':', at);
      if (colon == std::string::npos || colon > end) colon = end;
      parts.push_back(text.substr(at, colon - at));
      at = colon + 1;
    }
    begin = end + 1;
    // After the four fields, marks: "cancelled" and the timing.
    bool cancelled = false, marksRead = parts.size() >= 4;
    std::string timing;
    for (size_t i = 4; i < parts.size(); ++i) {
      if (parts[i] == "cancelled" && !cancelled)
        cancelled = true;
      else if (parts[i].rfind("t=", 0) == 0 && timing.empty())
        timing = parts[i].substr(2);
      else
        marksRead = false;
    }
    // The date must be eight digits because dateOfCompact later cuts it up and converts it
    // unchecked; the limit of six digits on the sequence number keeps std::stoi in range.
    if (!marksRead || parts[0].size() != 8 ||
        parts[0].find_first_not_of("0123456789") != std::string::npos ||
        parts[1].empty() || parts[1].size() > 6 ||
        parts[1].find_first_not_of("0123456789") != std::string::npos)
      continue;
    days[parts[0]] = {std::stoi(parts[1]), parts[2], parts[3], cancelled,
                      timing};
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

// An RFC 5545 duration of whole minutes: "PT1H30M", "-PT15M", "PT0M".
std::string durationText(int minutes) {
  std::string text = minutes < 0 ? "-PT" : "PT";
  minutes = std::abs(minutes);
  if (minutes >= 60) text += std::to_string(minutes / 60) + "H";
  // Whole hours go without minutes, 60 giving "PT1H", but below an hour the minutes are written
  // even when 0, as a duration needs at least one part.
  if (minutes % 60 != 0 || minutes < 60)
    text += std::to_string(minutes % 60) + "M";
  return text;
}

// Takes pages, time and reminder from the event's kept state, not from the current options, so a
// past day is printed with the timing it was exported with.
std::string eventLines(const CalendarEvent& event, const std::string& id,
                       const std::string& title, const std::string& stamp) {
  CalendarOptions timing;
  timing.readTiming(event.kept.timing);
  const std::string summary =
      (event.chapters.empty() ? "Read pages " + event.kept.pages
                              : event.chapters) +
      " of " + title;
  std::string ics;
  ics += foldedLine("BEGIN:VEVENT");
  // Id and date together stay the same from export to export, which lets a calendar program update
  // its event instead of adding a second one.
  ics += foldedLine("UID:" + id + "-" + event.date + "@velisto.quorrin.net");
  ics += foldedLine("DTSTAMP:" + stamp);
  if (timing.at == CalendarOptions::kAllDay) {
    ics += foldedLine("DTSTART;VALUE=DATE:" + event.date);
    // DATE values have four-digit years: the day after 31 December 9999
    // has none. An all-day event with no end lasts its one day anyway.
    const wxDateTime end = next(event.day);
    if (year(end) <= 9999)
      ics += foldedLine("DTEND;VALUE=DATE:" + compactDate(end));
  } else {
    // Floating time: the reader's evening wherever the calendar is.
    std::string start = clockText(timing.at);
    // Takes out the colon: 1200 becomes "20:00", then "2000", and with the seconds T200000.
    start.erase(2, 1);
    ics += foldedLine("DTSTART:" + event.date + "T" + start + "00");
    ics += foldedLine("DURATION:" + durationText(timing.minutes));
  }
  ics += foldedLine("SUMMARY:" + iCalendarText(summary));
  ics += foldedLine("DESCRIPTION:" + iCalendarText(event.description));
  ics += foldedLine("SEQUENCE:" + std::to_string(event.kept.sequence));
  ics += foldedLine("LAST-MODIFIED:" + event.kept.modified);
  ics += foldedLine(event.kept.cancelled ? "STATUS:CANCELLED"
                                         : "STATUS:CONFIRMED");
  // Transparent events do not mark the reader as busy.
  ics += foldedLine("TRANSP:TRANSPARENT");
  if (timing.remind != CalendarOptions::Remind::kNone &&
      !event.kept.cancelled) {
    // Relative to the start: an all-day event starts at the day's midnight.
    const int start = timing.at == CalendarOptions::kAllDay ? 0 : timing.at;
    // Minutes from the start, negative for earlier. A reminder at 1170 for a start at 1200 gives
    // -30, "-PT30M"; one at 450 on an all-day event gives "PT7H30M".
    const int offset = timing.remind == CalendarOptions::Remind::kBefore
                           ? -timing.before
                           : timing.remindAt - start;
    ics += foldedLine("BEGIN:VALARM");
    ics += foldedLine("ACTION:DISPLAY");
    ics += foldedLine("DESCRIPTION:" + iCalendarText(summary));
    ics += foldedLine("TRIGGER:" + durationText(offset));
    ics += foldedLine("END:VALARM");
  }
  ics += foldedLine("END:VEVENT");
  return ics;
}

// The date of "YYYYMMDD".
wxDateTime dateOfCompact(const std::string& date) {
  // Needs eight digits, which both sources of the keys, compactDate and readDays, provide.
  return makeDate(std::stoi(date.substr(0, 4)), std::stoi(date.substr(4, 2)),
                  std::stoi(date.substr(6, 2)));
}

}  // namespace

std::string iCalendarHead() {
  std::string ics;
  ics += foldedLine("BEGIN:VCALENDAR");
  ics += foldedLine("VERSION:2.0");
  ics += foldedLine("PRODID:-//Quorrin//Velisto " VELISTO_VERSION "//EN");
  ics += foldedLine("CALSCALE:GREGORIAN");
  ics += foldedLine("METHOD:PUBLISH");
  return ics;
}

std::string iCalendarTail() { return foldedLine("END:VCALENDAR"); }

// Works in two passes: first the reading days of the rows, then the remembered dates that are no
// longer among them. Both fill events and now, which afterwards replaces the remembered days.
// Without a valid today no day counts as past, so any remembered day may be updated or cancelled.
std::string iCalendarEvents(const PlanInput& plan,
                            const std::vector<PlanRow>& rows,
                            const std::string& stamp, const wxDateTime& today,
                            CalendarMemory& memory,
                            const CalendarOptions& options,
                            bool listCancelled) {
  const std::string timing = options.timing();
  const std::string title = plan.title.utf8_string();
  if (memory.id.empty()) memory.id = firstCalendarId(plan);
  const int readingDays = static_cast<int>(
      std::count_if(rows.begin(), rows.end(),
                    [](const PlanRow& row) { return !row.dayOff; }));
  // At least 1, so that the division below is never by zero; a double, so that it keeps its
  // fraction.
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
    // For a book of pages 1 to 200, a day ending on page 48 gives 48 / 200, or 24 percent. The
    // clamp holds the result between 0 and 100.
    const int percent = static_cast<int>(std::lround(
        std::clamp((row.toPage - plan.firstPage + 1) / bookPages, 0.0, 1.0) *
        100));
    event.description = "Day " + std::to_string(number) + " of " +
                        std::to_string(readingDays) + ": pages " + pages +
                        " of " + title + ", " + std::to_string(percent) +
                        "% of the book by tonight.";
    auto before = memory.days.find(event.date);
    // Only a remembered day can be past here: a date gone by that was never exported still gets a
    // new event. The qualified ::before is needed because the local iterator hides the function's
    // name.
    const bool past = before != memory.days.end() && today.IsValid() &&
                      ::before(row.date, today);
    if (past) {
      // Read or not, a day gone by is left as the calendar has it.
      event.kept = before->second;
    } else if (before == memory.days.end()) {
      event.kept = {0, pages, stamp, false, timing};
    } else {
      event.kept = before->second;
      // A change of pages or timing, or the return of a cancelled day, raises the sequence number
      // by one and renews the stamp. An unchanged day keeps both, so exporting again does not make
      // it look modified.
      if (event.kept.pages != pages || event.kept.cancelled ||
          event.kept.timing != timing)
        event.kept = {event.kept.sequence + 1, pages, stamp, false, timing};
    }
    // Only a past day can differ here, as the other branches leave the row's own pages in kept.
    // Its text then speaks of the pages the calendar shows, without the day count and percentage
    // of the new plan.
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
    // A day already cancelled is left alone, or its sequence number would rise at each export. A
    // newly cancelled one keeps its pages and timing, so its event still matches the one it
    // withdraws.
    if (!past && !day.cancelled)
      event.kept = {day.sequence + 1, day.pages, stamp, true, day.timing};
    event.description =
        event.kept.cancelled
            ? "No reading of " + title + " on this day."
            : "Pages " + event.kept.pages + " of " + title + ".";
    now[date] = event.kept;
    events.push_back(event);
  }
  // The second pass appended its dates after all the rows, so the two groups are merged into date
  // order here.
  std::sort(events.begin(), events.end(),
            [](const CalendarEvent& a, const CalendarEvent& b) {
              return a.date < b.date;
            });
  // Cancelled days are remembered too: if reading returns to such a date, its sequence number goes
  // on from there instead of starting again at 0.
  memory.days = now;

  std::string ics;
  for (const CalendarEvent& event : events)
    if (listCancelled || !event.kept.cancelled)
      ics += eventLines(event, memory.id, title, stamp);
  return ics;
}

std::string planToICalendar(const PlanInput& plan,
                            const std::vector<PlanRow>& rows,
                            const std::string& stamp, const wxDateTime& today,
                            CalendarMemory& memory,
                            const CalendarOptions& options,
                            bool listCancelled) {
  return iCalendarHead() +
         iCalendarEvents(plan, rows, stamp, today, memory, options,
                         listCancelled) +
         iCalendarTail();
}

// For an export that nothing is remembered of: with an empty memory and no today, each reading day
// gets sequence 0 and the id comes from title and start.
std::string planToICalendar(const PlanInput& plan,
                            const std::vector<PlanRow>& rows,
                            const std::string& stamp) {
  CalendarMemory none;
  return planToICalendar(plan, rows, stamp, wxDateTime(), none);
}

std::string iCalendarNow() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  // Uses UTC, as the Z at the end of the stamp says. The text is 16 characters and a terminator,
  // within the 20 of the buffer.
  gmtime_r(&now, &utc);
  char text[20];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}
