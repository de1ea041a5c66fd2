// Several plans side by side: for a run of dates, each plan's reading on
// each of them (its own day table, chapters and all), where its reader
// stands by its reading log, and the pages and books of every date put
// together. Plans with nothing left (the log reached the last page) or
// whose span misses the dates are left out; a plan file that cannot be
// read keeps its place with its problem, so one bad file never hides the
// rest. Each plan is read once; the work grows with plans times dates.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plan_document.h"
#include "progress.h"

/// The plan files an operand names: itself, or the *.qrp files directly in
/// it when it is a folder, in name order (a folder named so is no plan).
/// False, with the reason in error, for a folder that cannot be read.
bool planFilesNamedBy(const std::string& operand,
                      std::vector<std::string>& plans, std::string& error);

/// "1 page", "9 pages".
std::string pagesWord(int32_t count);

/// Where the reader stands, as the lists word it: "on track",
/// "2 pages ahead", "13 pages behind"; empty when nothing is logged.
std::string standingWords(const Standing& standing);

/// One plan's reading on one date of the agenda.
struct AgendaReading {
  int day = 0;  ///< the date, as days after the agenda's first
  int32_t fromPage = 0;
  int32_t toPage = 0;
  bool dayOff = false;
  /// The pages read that day: none on a day off, nor on a day whose share
  /// rounds to no page.
  int32_t pages() const {
    return dayOff || toPage < fromPage ? 0 : toPage - fromPage + 1;
  }
};

struct AgendaPlan {
  std::string path;
  /// Why the plan file cannot be read; then nothing below but the title is
  /// known.
  std::string problem;
  /// The plan's, or the file's name when it has none or cannot be read.
  wxString title;
  std::string logPath;  ///< its reading log's file
  /// Why its reading log cannot be read: the standing is then unknown, the
  /// pages still are.
  std::string logProblem;
  /// What reading the log did with one named after the title (the old rule).
  LogTakeOver takeOver;
  Standing standing;
  /// Each date of the agenda that the plan's span holds, in date order.
  std::vector<AgendaReading> readings;
};

/// All the plans' reading of one date.
struct AgendaTotal {
  int32_t pages = 0;
  int books = 0;  ///< plans with at least a page that day
};

struct Agenda {
  wxDateTime first;
  int days = 0;
  /// In the order given, those left out dropped.
  std::vector<AgendaPlan> plans;
  /// One per date, from first on.
  std::vector<AgendaTotal> totals;
};

/// What the agenda does with a reading log the old rule named after the
/// title: takes it over as any command on the plan would, or, for a view
/// that only looks (the window's), leaves every file as it is.
enum class OldLogs { kTakeOver, kLeave };

/// The agenda of the plan files at paths for days dates from first on
/// (first taken as today: the plans' documents and logs are read as of it).
Agenda makeAgenda(const std::vector<std::string>& paths,
                  const wxDateTime& first, int days,
                  OldLogs oldLogs = OldLogs::kTakeOver);

/// "Today: 17 pages in 2 books", with the date's name given (e.g. "Today").
wxString agendaTotalSentence(const wxString& dayName, const AgendaTotal& total);
