// The plan as a calendar (iCalendar) and as a table (CSV), for the programs
// readers keep their days and tables in. No window code.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "plan_core.h"
#include "plan_file.h"

/// The plan as text: the sentence, then one line per date with the date, a
/// tab and the pages as "from\tto", or "my day\t off" on a day off. A row
/// with chapters has them after another tab.
std::string planToText(const PlanInput& plan, const PlanNumbers& numbers,
                       const std::vector<PlanRow>& rows);

/// RFC 4180 CSV, CR LF line ends: a header row, then one row per date:
/// ISO date, weekday, from page, to page; a day off says "day off". Rows
/// with chapters have a fifth column of them, "Chapters".
std::string planToCsv(const std::vector<PlanRow>& rows);

/// RFC 5545 iCalendar: one all-day event per reading day, none for days off.
/// A day read by chapters is summed up as "Read chapters 3-5 (pages 21-48)
/// of TITLE" ("Read chapter 3 ..." for one), its description naming them.
/// stamp is the DTSTAMP value, a UTC time as "YYYYMMDDTHHMMSSZ". With no
/// memory of an earlier export: the UIDs are firstCalendarId's.
std::string planToICalendar(const PlanInput& plan,
                            const std::vector<PlanRow>& rows,
                            const std::string& stamp);

/// How the calendar export places each reading day, chosen per plan.
struct CalendarOptions {
  /// The reading's start, in minutes after midnight, in the calendar's own
  /// (floating) local time; kAllDay for all-day events.
  static constexpr int kAllDay = -1;
  int at = kAllDay;
  int minutes = 30;  ///< a timed event's length
  enum class Remind { kNone, kBefore, kAt };
  Remind remind = Remind::kNone;
  int before = 15;        ///< Remind::kBefore: minutes before the start
  int remindAt = 9 * 60;  ///< Remind::kAt: minutes after the day's midnight
  /// A calendar file written again after every change of the plan; empty
  /// for none.
  std::string keep;

  /// The longest event and the earliest reminder, in minutes.
  static constexpr int kMostMinutes = 24 * 60;
  static constexpr int kMostBefore = 7 * 24 * 60;

  /// The event's timing and reminder as one short word with no ':', ',' or
  /// blank, for the memory of each day; empty for all-day events with no
  /// reminder, what exports before these options wrote.
  std::string timing() const;
  /// The options timing() gave; fields it cannot read stay as they are.
  void readTiming(const std::string& text);
  /// Kept in the plan's extras as they are read: "HH:MM" or "all-day",
  /// minutes, "none", minutes before or "HH:MM".
  std::string atText() const;
  std::string remindText() const;
  /// Read from the same texts, for the extras and the command line; false,
  /// and the options unchanged, for a text that is not one.
  bool readAt(const std::string& text);
  bool readMinutes(const std::string& text);
  bool readRemind(const std::string& text);
};

/// "HH:MM", a time of day from 00:00 to 23:59, in minutes after midnight;
/// -1 for anything else.
int clockMinutes(const std::string& text);
/// Minutes after midnight as "HH:MM".
std::string clockText(int minutes);

/// What a plan's calendar export keeps between exports, in the plan's extras:
/// its events' id and, for each date it exported, that event's sequence,
/// pages, the time they last changed and whether it was cancelled. A
/// calendar that imports the exports one after the other then updates its
/// events rather than adding new ones.
struct CalendarMemory {
  struct Day {
    int sequence = 0;
    std::string pages;     ///< "from-to"
    std::string modified;  ///< a UTC time as DTSTAMP has it
    bool cancelled = false;
    std::string timing;  ///< CalendarOptions::timing() of the event
  };
  std::string id;                   ///< empty before the first export
  std::map<std::string, Day> days;  ///< by date as "YYYYMMDD"

  /// As the extras keep it: one line, "YYYYMMDD:sequence:pages:modified"
  /// entries (":cancelled" after the cancelled ones, ":t=" and the timing
  /// after those not all-day with no reminder) between commas.
  std::string daysText() const;
  /// Reads daysText's form; entries it cannot read are left out.
  void readDays(const std::string& text);
};

/// The events' id of a plan exported for the first time: what exports
/// before the memory used, from the title and the start date, so that
/// events already imported are updated.
std::string firstCalendarId(const PlanInput& plan);

/// The export with memory: every reading day an event with a DESCRIPTION
/// (day N of M, its pages, how far into the book), a SEQUENCE that grows
/// whenever that day's pages change and the LAST-MODIFIED time they did; a
/// date of the last export that is no longer a reading day is cancelled
/// (STATUS:CANCELLED). Dates before today stay as they were exported.
/// Events are placed and reminded of as options say; a change of those
/// changes every day to come. memory is brought up to date. With
/// listCancelled false the cancelled days are left out (remembered all the
/// same): for a file a calendar program reads whole, where a day not there
/// is a day gone.
std::string planToICalendar(const PlanInput& plan,
                            const std::vector<PlanRow>& rows,
                            const std::string& stamp, const wxDateTime& today,
                            CalendarMemory& memory,
                            const CalendarOptions& options = {},
                            bool listCancelled = true);

/// A calendar file is its head, the events of one plan or of several, each
/// plan's as iCalendarEvents writes them, and its tail: planToICalendar's
/// file is the head, its events and the tail.
std::string iCalendarHead();
std::string iCalendarTail();
/// The events planToICalendar writes between the head and the tail, memory
/// brought up to date as it does.
std::string iCalendarEvents(const PlanInput& plan,
                            const std::vector<PlanRow>& rows,
                            const std::string& stamp, const wxDateTime& today,
                            CalendarMemory& memory,
                            const CalendarOptions& options = {},
                            bool listCancelled = true);

/// The current UTC time as an iCalendar DTSTAMP value.
std::string iCalendarNow();
