// One plan as a document, with no window: the plan (title, pages, dates and
// the days-off list as held, placeholders and zeros included), the file it
// came from, whether it has changes Save would write, its reading log and
// the per-plan extras the plan file cannot hold. Loading, saving,
// re-planning, weekly days off, pace, logging and exporting are operations
// on it, each handing over to the same core functions the window's commands
// and the command line call today, so a plan comes out the same whichever
// way it was changed. Results and problems come back as values and text:
// no message boxes, no trace records beyond the core functions' own.
//
// It lives with the files (not the plan arithmetic) because it reads and
// writes them: the plan file, the reading log and the extras file.
//
// The window holds one as its only copy of the plan; its controls show it
// and write the user's edits into it. The command line holds one for the
// plan file it works on and runs each command through it.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chapters.h"
#include "export.h"
#include "export_writer.h"
#include "on_track.h"
#include "plan_core.h"
#include "progress.h"
#include "progress_file.h"

struct PlanFile;

/// Ends the extras file's name, in place of the plan file's ".qrp".
inline constexpr const char* kExtrasSuffix = ".velisto";
/// The extras file's first line; a file without it is not ours.
inline constexpr const char* kExtrasHeader = "# velisto plan extras 1";
/// The extras' keys of the calendar export's memory (CalendarMemory).
inline constexpr const char* kExtrasCalendarId = "calendar-id";
inline constexpr const char* kExtrasCalendarDays = "calendar-days";
/// The extras' keys of the plan's chapters: the list in chaptersToExtras'
/// form, and whether each day ends at a chapter end ("yes" or "no").
inline constexpr const char* kExtrasChapters = "chapters";
inline constexpr const char* kExtrasChaptersEnd = "chapters-end";
/// The extras' keys of the calendar export's options (CalendarOptions).
inline constexpr const char* kExtrasCalendarAt = "calendar-at";
inline constexpr const char* kExtrasCalendarMinutes = "calendar-minutes";
inline constexpr const char* kExtrasCalendarRemind = "calendar-remind";
inline constexpr const char* kExtrasCalendarKeep = "calendar-keep";
/// Extras files larger than this are damaged. The largest value is the
/// calendar export's memory, about 60 bytes a day of a plan of at most ten
/// years.
inline constexpr size_t kMaxExtrasBytes = 1024 * 1024;

/// The extras file of the plan file at planPath: beside it and named after
/// it, its ".qrp" ending replaced by kExtrasSuffix; a stem too long is
/// shortened by fittedStem, as the reading log's is.
std::string extrasPathOf(const std::string& planPath);

/// Per-plan values the plan file cannot hold: every extra line of a plan
/// file is a day off to older readers, so they live in a small file beside
/// it, one "key=value" line each after kExtrasHeader, LF or CR LF ends.
/// Keys and lines this version does not know (a later one wrote them) are
/// kept with their order; a file that is not of this form is damaged, said
/// in problem(), and never overwritten.
class PlanExtras {
 public:
  /// Reads the extras at path: a file not there is no extras. False, with
  /// the reason in problem() and in error, for a file that cannot be read or
  /// is damaged; then save() refuses.
  bool load(const std::string& path, std::string& error);
  /// Empties them, for a new plan.
  void clear();

  std::optional<wxString> get(const std::string& key) const;
  /// Sets key's value, in its place when it is there, at the end when not.
  /// False for a key or value that would break the line layout: an empty
  /// key, a key with "=", a line end or a NUL, a value with a line end or a
  /// NUL.
  bool set(const std::string& key, const wxString& value);
  /// True when key was there.
  bool remove(const std::string& key);

  /// The file's bytes.
  std::string bytes() const;
  /// Writes them to path as writeFileAtomically does. Refused when the
  /// file read was damaged: it is left as it is.
  bool save(const std::string& path, std::string& error);

  bool changed() const { return mChanged; }
  bool empty() const;
  const std::string& problem() const { return mProblem; }

 private:
  struct Line {
    std::string key;   ///< empty for a line kept as it is (comment, blank)
    std::string text;  ///< the value, or the whole line when key is empty
  };
  std::vector<Line> mLines;
  std::string mProblem;
  bool mChanged = false;
};

/// Why an operation was refused, so that each caller can word it its own way.
enum class Refusal {
  kNone,
  kReplan,          ///< replanProblem's reasons
  kTooManyDaysOff,  ///< the days off would pass kMaxDaysOff
  kNoFinishDate,    ///< no finish within kMaxPlanDays at that pace
  kLogPage,         ///< not a page from first page - 1 to last page
  kNoLogFile,       ///< a plan with no file has no log beside it
  kLogUnreadable,   ///< the log cannot be read or is damaged
  kLogNotWritten,   ///< logProgress failed
  kOwnFile,         ///< the other plan is this plan's own file
  kDateOutOfRange,  ///< a date before today or past the last a plan can have
};

/// What reading the reading log did with a log the old rule named after the
/// title.
struct LogTakeOver {
  TakeOver done = TakeOver::None;
  std::string from;  ///< the old log, when done
  bool failed = false;
  std::string error;  ///< why it could not be taken over
};

/// What an operation that may be refused gives back.
struct DocumentResult {
  Refusal refusal = Refusal::kNone;
  /// Why it was refused or failed. The caller adds advice of its own
  /// ("Nothing was changed."), except replanProblem's, which comes whole.
  wxString problem;
  /// For the log's refusals, the file functions' reason as they gave it,
  /// without the log's name: that name need not be UTF-8, which problem
  /// then cannot show.
  std::string fileProblem = {};
  bool ok() const { return refusal == Refusal::kNone; }
};

class PlanDocument {
 public:
  /// A new plan, as New makes it: no title, pages 1 to 2 (the final-page
  /// control's least), start and finish today, no days off.
  explicit PlanDocument(const wxDateTime& today);

  /// New: the plan above, no file.
  void reset(const wxDateTime& today);

  /// Reads the plan file at path as Open does (loadPlanFile, then the page
  /// numbers kept within the controls' ranges). A file refused leaves the
  /// document as it was; error gives the reason.
  bool load(const std::string& path, std::string& error);

  /// Writes the plan to path as Save does, atomically, with the bytes
  /// serialisePlan(fileFromPlan(plan)) gives. Saved under another name, the
  /// plan's reading log is copied beside the new file when none is there
  /// yet, and extras that were changed are written beside it; a log or
  /// extras that could not follow is said in note without failing the save.
  /// With bringAlong false the plan file is written alone, as the command
  /// line's --replan writes its output.
  bool save(const std::string& path, std::string& error, std::string& note,
            bool bringAlong = true);
  /// What save did with the reading log, for a caller that keeps a trace.
  struct LogCarried {
    std::string from, to;  ///< the logs save copied between, when it tried
    bool copied = false;
    std::string failed;  ///< why the copy failed, else empty
  };
  bool save(const std::string& path, std::string& error, std::string& note,
            LogCarried& carried, bool bringAlong = true);

  const PlanInput& plan() const { return mPlan; }
  /// The plan as edited elsewhere (the window's controls).
  void setPlan(const PlanInput& plan) { mPlan = plan; }
  /// The plan for a view to write the user's edits into, field by field;
  /// dirty() sees them at once.
  PlanInput& planToEdit() { return mPlan; }
  /// The file the plan came from or was last saved to; empty for a new one.
  const std::string& path() const { return mPath; }
  /// Where Save would write a plan with no file yet (the window's books
  /// folder and title), so that its reading log has a place before the
  /// first Save; empty for none, the default. Opened or saved, the plan's
  /// own file counts instead.
  void setDefaultPath(const std::string& path);
  /// The folder relative paths are from when the reading log is named (the
  /// window's start folder: its file dialogs may move the working folder);
  /// empty for the working folder, the default.
  void setFolder(const std::string& folder) { mFolder = folder; }
  /// Folders besides the plan's own where a log the old rule named after the
  /// title may be (the window kept its logs in its books folder), looked in
  /// after the plan's folder; relative ones are from setFolder's folder.
  /// None by default.
  void setOldLogFolders(std::vector<std::string> folders) {
    mOldLogFolders = std::move(folders);
  }
  /// The file's name without its folder and ".qrp"; empty for a new plan.
  wxString name() const;

  /// Open's second half, for a caller that reads the file first (to ask
  /// about the plan it replaces before any of it changes): the plan file
  /// read whole from path, taken in as load takes it.
  void open(const PlanFile& file, const std::string& path);

  /// What Save would write differs from the plan as loaded, saved or made
  /// new. A title that breaks the line layout cannot be saved, yet still
  /// compares.
  bool dirty() const { return planBytes() != mKeptBytes; }
  /// The bytes dirty() compares.
  std::string planBytes() const;

  /// Weekdays made days off every week by weeklyDaysOff, beyond those the
  /// list shows (a weekday with no date in the span yet); New and Open
  /// forget them.
  WeekdaySet weeklyTicked() const { return mWeekly; }

  /// The day a re-plan from today starts on: tomorrow once today's reading
  /// is logged. The log is read if it is not yet.
  wxDateTime replanStartOn(const wxDateTime& today);
  /// Re-plan from today: the rest of the book from page, spread from
  /// replanStartOn(today) to the finish date. Refused with replanProblem's
  /// text as it is (the command line says its first paragraph only) and
  /// nothing changed.
  DocumentResult replan(const wxDateTime& today, int32_t page);
  /// The same from a day found by the caller, from a log it read itself.
  DocumentResult replan(const wxDateTime& today, int32_t page,
                        const wxDateTime& from);

  /// Days off every week: exactly the weekdays in days become days off
  /// over the span, those ticked before and not now are un-marked (as the
  /// Days off every week dialog does). With unmarkOthers false the days are
  /// only added, as the command line's --weekly-off does. Refused past
  /// kMaxDaysOff, nothing changed, unless keepLimit is false: the command
  /// line checks limitProblem() once all its changes are made.
  DocumentResult weeklyDaysOff(WeekdaySet days, bool unmarkOthers = true,
                               bool keepLimit = true);
  /// The same with the weekdays off before given, as weeklyOff() told the
  /// caller when it asked the user: the list is not walked again.
  DocumentResult weeklyDaysOffFrom(WeekdaySet days, WeekdaySet wasOff,
                                   bool unmarkOthers, bool keepLimit = true);
  /// The weekdays off every week now: those ticked, and those the list
  /// shows as off on every such day of the span.
  WeekdaySet weeklyOff() const;

  /// Finish from a pace: the finish date becomes the first day by which
  /// pagesPerDay a day read the book, the weekly days off (ticked, or shown
  /// by the list) carried on to it. Refused, nothing changed, when no date
  /// within kMaxPlanDays will do or the days off would pass kMaxDaysOff.
  DocumentResult pace(int32_t pagesPerDay);
  /// The same with the weekdays carried on given, as the command line does;
  /// with keepLimit false too many days off are left to limitProblem().
  DocumentResult pace(int32_t pagesPerDay, WeekdaySet carried,
                      bool keepLimit = true);

  /// Start after another plan: this plan starts on the first day after
  /// other's finish that is not one of its weekdays off every week
  /// (weeklyOff()), its span moved whole and its days off with it
  /// (movedTo). dropped gets how many days off marked by hand the new span
  /// does not hold. Refused, nothing changed: otherPath is this plan's own
  /// file, the new start is before today, the new finish is past the last
  /// day a plan file keeps, or the moved plan is past a limit.
  DocumentResult startAfter(const PlanInput& other,
                            const std::string& otherPath,
                            const wxDateTime& today, int32_t& dropped);

  /// Why the plan is past the limits every plan keeps to, or empty.
  wxString limitProblem() const;

  /// The reading log's file: beside the plan file and named after it;
  /// beside the default path for a plan with no file; empty with neither.
  std::string logPath() const;
  /// The reading log, read on first use (a log named by the old rule, after
  /// the title, beside the plan or in an old log folder, is taken over
  /// first). False, with the reason, for a log that cannot be read; entries
  /// then is empty. takeOver, when given, gets what this read did with the
  /// old log (nothing when the log was read before).
  bool readLog(ProgressLog& entries, std::string& error,
               LogTakeOver* takeOver = nullptr);
  /// The same read from the file as it is now, an old log looked for again:
  /// for a caller that shows the log while the plan stays open, as another
  /// program may write it meanwhile.
  bool readLogAfresh(ProgressLog& entries, std::string& error,
                     LogTakeOver* takeOver = nullptr);
  /// Log my reading: page read up to by the end of date. Refused for a page
  /// outside first page - 1 to last page, a plan with no file, a damaged
  /// log (left untouched). The log is read again first, as it may have been
  /// mended or written to since; an old log is taken over only when it was
  /// not read before. With readFirst false the log is not read (nor taken
  /// over) beforehand: logProgress alone refuses a damaged log, in its own
  /// words, as the command line says it.
  DocumentResult log(const wxDateTime& date, int32_t page,
                     bool readFirst = true);

  /// Writes the plan as kind to path with the one export writer; the kinds
  /// that are drawn (the report, the chart) go to drawing. The calendar
  /// export remembers its events in the extras (kExtrasCalendarId,
  /// kExtrasCalendarDays), written beside a plan that has a file, so that the
  /// next export updates and cancels them (planToICalendar).
  bool exportTo(const ExportKind& kind, const std::string& path,
                const ExportDrawing& drawing, std::string& error);
  /// The plan's share of a calendar file that holds several plans: the
  /// events the calendar export to path would write between iCalendarHead
  /// and iCalendarTail, and its memory brought up to date, for
  /// rememberCalendar to keep once the file is written.
  struct CalendarPart {
    std::string events;
    CalendarMemory memory;
  };
  CalendarPart calendarPart(const std::string& path, const std::string& stamp);
  /// Keeps the calendar export's memory in the extras, written beside a plan
  /// that has a file.
  void rememberCalendar(const CalendarMemory& memory);

  /// The book's chapters, from the extras (none when they hold none).
  const Chapters& chapters();
  /// Whether each day ends at a chapter end: the extras' say, yes when they
  /// do not say.
  bool chaptersByEnd();
  /// Keeps chapters in the extras, written with the next Save or
  /// saveExtras; an empty list removes them and the tick both.
  void setChapters(const Chapters& chapters, bool byEnd);
  /// Plans by chapters without keeping them: the extras are left as they
  /// are, until New, Open or setChapters (the command line's --chapters
  /// without --save-chapters).
  void useChapters(const Chapters& chapters, bool byEnd);
  /// There are chapters and each day ends at a chapter end.
  bool chaptersInUse();
  /// The plan's day table as every view and export shows it: planRows'
  /// rows (with planRows' trace records), each reading day's pages and
  /// chapters those of the chapters grouped into the reading days when
  /// chapters are in use.
  std::vector<PlanRow> rows();
  /// The same from the plan's numbers as the caller computed them (their
  /// computing writes trace records of its own: once a view is enough).
  std::vector<PlanRow> rows(const PlanNumbers& numbers);
  /// How the calendar export places and reminds of the plan's days, and the
  /// calendar file kept up to date, as the plan's extras remember them;
  /// values the extras hold that cannot be read are the defaults.
  CalendarOptions calendarOptions();
  /// Remembers them in the extras, written with the next export or Save.
  /// False, nothing changed, for a kept file keptCalendarProblem refuses.
  bool setCalendarOptions(const CalendarOptions& options, std::string& error);
  /// Why path cannot be a calendar file kept up to date, or empty: it must
  /// be an absolute path ending in ".ics", and not the plan file, its
  /// reading log or its extras.
  std::string keptCalendarProblem(const std::string& path) const;
  /// Writes the calendar file the options keep up to date, when there is
  /// one, as an export to it would: after every change of the plan or its
  /// log. True when there is none.
  bool updateKeptCalendar(std::string& error);
  /// The day the calendar export takes as today (days before it stay as
  /// exported); the computer's date by default.
  void setCalendarToday(const wxDateTime& day) { mCalendarToday = day; }

  /// The per-plan extras, read from beside the plan file on first use.
  PlanExtras& extras();
  /// Writes the extras beside the plan file. Refused for a plan with no
  /// file and for damaged extras.
  bool saveExtras(std::string& error);

 private:
  /// The plan's file, else the default path; from mFolder when relative.
  std::string planFile() const;
  /// A relative path taken from mFolder.
  std::string fromFolder(const std::string& path) const;
  /// Reads the log file into mLog and mLogProblem.
  void readLogFile(const std::string& path);

  PlanInput mPlan;
  std::string mPath;
  std::string mDefaultPath;
  std::string mFolder;
  std::vector<std::string> mOldLogFolders;
  std::string mKeptBytes;
  WeekdaySet mWeekly = kNoWeekdays;
  bool mLogRead = false;
  ProgressLog mLog;
  std::string mLogProblem;
  bool mExtrasRead = false;
  PlanExtras mExtras;
  /// chapters()'s list, and the extras' text it was read from.
  Chapters mChapters;
  wxString mChaptersText;
  /// useChapters' list and tick, when given.
  std::optional<std::pair<Chapters, bool>> mUsedChapters;
  wxDateTime mCalendarToday;
};
