// Chapters: a book's chapters as (name, first page), read from a paste, a CSV
// file or the plan's extras, and grouped into the plan's reading days so that
// each day ends at a chapter end and the largest day is as small as it can
// be. No window code, no trace records.
//
// A chapter runs from its first page to the page before the next chapter's
// first page; the last one to the plan's last page. Pages before the first
// chapter (front matter) are read with the first chapter: its first unit
// starts at the plan's first page.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plan_core.h"

struct Chapter {
  wxString name;
  int32_t firstPage = 0;
};

/// In order of first page, no first page twice. A chapter's number is its
/// 1-based position here.
using Chapters = std::vector<Chapter>;

// --- Reading rows --------------------------------------------------------

/// One row as typed, pasted or read from a file, before it is checked.
struct ChapterRow {
  int line = 0;  ///< 1-based, for the messages
  wxString name;
  wxString page;
};

/// What checking rows gave: every good row, sorted by page, and one message
/// per bad row ("line 4: \"x\" is not a page number").
struct ChapterReading {
  Chapters chapters;
  std::vector<wxString> problems;
};

/// Checks rows in line order: the page a whole number from firstPage to
/// lastPage, not the first page of an earlier row. Names are trimmed; a bad
/// row takes nothing from the good ones.
ChapterReading checkChapterRows(const std::vector<ChapterRow>& rows,
                                int32_t firstPage, int32_t lastPage);

/// "name<TAB>page" lines, as a spreadsheet's two columns paste (the page
/// after the line's last tab). LF, CR LF or CR ends; blank lines skipped; a
/// first line "name<TAB>page" is a header.
ChapterReading readChapterPaste(const wxString& text, int32_t firstPage,
                                int32_t lastPage);

/// CSV records "name,page": quoted fields as RFC 4180 has them (commas,
/// doubled quotes and line ends inside quotes; a quote inside an unquoted
/// field is kept as it is), LF, CR LF or CR ends, a
/// leading byte-order mark, and a first record "name,page" as a header.
/// More than two fields: the last is the page, the others with their commas
/// the name. A record's line is the one it starts on.
ChapterReading readChapterCsv(const wxString& text, int32_t firstPage,
                              int32_t lastPage);

/// A file's bytes as text: UTF-8 (its byte-order mark dropped), or Latin-1
/// when they are not UTF-8.
wxString chapterFileText(const std::string& bytes);

// --- The plan's extras ---------------------------------------------------

/// The list as one line: "page:name" entries joined by ";", with "\\",
/// "\;", "\n", "\r", "\t" and "\0" standing for those characters in a name.
wxString chaptersToExtras(const Chapters& chapters);

/// Reads chaptersToExtras' form back. Damage is passed over: an entry
/// without a page number, a page not above 0 or a first page already read is
/// dropped, an unknown escape is the character itself. Sorted by page.
Chapters chaptersFromExtras(const wxString& text);

// --- Units and days ------------------------------------------------------

/// A piece of the book that is never cut: a chapter or a part of one.
struct ChapterUnit {
  int32_t chapter = 0;  ///< 0-based position in the list
  int32_t fromPage = 0;
  int32_t toPage = 0;
  int32_t part = 1;  ///< "part 2 of 3"; 1 of 1 for a whole chapter
  int32_t parts = 1;

  int32_t pages() const { return toPage - fromPage + 1; }
};

/// The units pages fromPage..lastPage are read in over days reading days.
/// Chapters before the one holding fromPage are read already; that one
/// starts at fromPage (front matter, or the rest of a chapter when a plan is
/// made again from a page inside it). With share = pages / days:
/// - a chapter longer than 1.5 x share is split into round(length / share)
///   parts, at least 2 and at most one a page;
/// - while there are fewer units than days, the chapter whose parts are the
///   largest (the earlier one of equals) gets one part more, until there are
///   as many units as days or every unit is one page.
/// A chapter's parts differ by one page at most, the longer ones first.
/// Chapters whose first page is not above the one before are passed over.
std::vector<ChapterUnit> chapterUnits(const Chapters& chapters,
                                      int32_t fromPage, int32_t lastPage,
                                      int32_t days);

/// How many units each of days days reads, for units of these page counts
/// (each at least 1), in order: the largest day, in pages, is as small as
/// any grouping can make it. Each day reads at least one unit when there
/// are at least as many units as days; with fewer, the first days read none.
///
/// Of the groupings with that smallest largest day, the one chosen makes the
/// last day read as much as it can; the days before it are then grouped the
/// same way on their own: their largest day as small as it can be, the last
/// of them reading as much as it can, and so on back to the first day. So
/// the days grow heavier towards the end only where the chapters force it,
/// and the first days are never heavier than they have to be.
std::vector<int32_t> groupUnits(const std::vector<int32_t>& pages,
                                int32_t days);

/// The smallest largest day (in pages) over days days, 0 for no units.
int32_t smallestLargestDay(const std::vector<int32_t>& pages, int32_t days);

/// One reading day of a plan by chapters.
struct ChapterDay {
  int32_t fromPage = 0;      ///< 0 on a day with nothing to read
  int32_t toPage = 0;        ///< 0 on a day with nothing to read
  int32_t firstChapter = 0;  ///< 1-based number, 0 on a day with nothing
  int32_t lastChapter = 0;
  /// "3-5 The Spouter-Inn ... Breakfast", "3 The Carpet-Bag",
  /// "7 Chapel (part 2 of 3)", "7 Chapel (parts 2-3 of 3)"; empty on a day
  /// with nothing to read.
  wxString label;
};

/// The days' labels and pages for units grouped by groupUnits.
std::vector<ChapterDay> chapterDays(const Chapters& chapters,
                                    const std::vector<ChapterUnit>& units,
                                    const std::vector<int32_t>& unitsPerDay);

/// Pages fromPage..lastPage by chapters over days reading days: units,
/// grouped, labelled. None for days below 1; days with nothing to read when
/// there are fewer pages than days (or none).
std::vector<ChapterDay> planChapterDays(const Chapters& chapters,
                                        int32_t fromPage, int32_t lastPage,
                                        int32_t days);

/// The largest day, in pages, of pages fromPage..lastPage by chapters over
/// days reading days; 0 when there is nothing to read or no day.
int32_t largestChapterDay(const Chapters& chapters, int32_t fromPage,
                          int32_t lastPage, int32_t days);

/// days reading days keep every day within pace pages: for a caller that
/// looks for the earliest finish at a pace.
bool chaptersKeepPace(const Chapters& chapters, int32_t fromPage,
                      int32_t lastPage, int32_t days, int32_t pace);

/// The plan's reading dates: each calendar day from start to finish that is
/// not a day off, in order. None when the finish is before the start or
/// every day is off. Writes no trace record.
std::vector<wxDateTime> readingDates(const PlanInput& plan);

/// The chapter (0-based) page belongs to: the last whose first page is not
/// after it; the first chapter for front matter; -1 for an empty list.
int32_t chapterOfPage(const Chapters& chapters, int32_t page);
