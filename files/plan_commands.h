// The commands that change a plan by asking the user: Re-plan from today,
// Days off every week, Finish from a pace, Log my reading, Chapters and
// Start after another plan (the file commands are in plan_file_commands.h,
// the exports in export_commands.h).
// They ask through UserQuestions (the window's dialogs, or answers a test
// scripts) and change the plan only through the document's operations, so they
// run without a display. The window's handlers write the trace records around
// them and show the plan again after a change.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <optional>
#include <string>

#include "on_track.h"
#include "plan_document.h"
#include "progress.h"

/// The questions a command asks, and what it says.
class UserQuestions {
 public:
  enum class Tone { kInformation, kWarning, kError };

  virtual ~UserQuestions() = default;
  /// A whole number from least to most, proposed first; nothing when the
  /// user cancels, asks for help instead, or gives a number out of range.
  virtual std::optional<long> askNumber(const wxString& message,
                                        const wxString& prompt,
                                        const wxString& caption, long proposed,
                                        long least, long most) = 0;
  /// The weekdays the user ticks, those given ticked first; nothing when
  /// the user cancels or asks for help instead.
  virtual std::optional<WeekdaySet> askWeekdays(WeekdaySet ticked) = 0;
  /// Says message, with OK only.
  virtual void tell(const wxString& message, const wxString& caption,
                    Tone tone) = 0;

  enum class SaveAnswer { kSave, kDiscard, kCancel };
  /// Save, Don't save or Cancel, Save first.
  virtual SaveAnswer askSave(const wxString& question) = 0;
  /// A plan file to open, from folder on; empty when the user cancels.
  virtual wxString chooseFile(const wxString& title, const wxString& folder,
                              const wxString& filter) = 0;
  /// A file to write, from folder on with name proposed; extension is the
  /// one a name typed without any gets, filter the choice of types. Empty
  /// when the user cancels. The working folder is as it was before.
  virtual wxString chooseSaveFile(const wxString& title, const wxString& folder,
                                  const wxString& name,
                                  const wxString& extension,
                                  const wxString& filter) = 0;
  /// A line of text; empty when the user cancels.
  virtual wxString enterText(const wxString& message,
                             const wxString& caption) = 0;
  /// Yes or no, no first.
  virtual bool confirm(const wxString& question, const wxString& caption) = 0;

  /// The calendar export's options, and whether the file chosen next is to
  /// be kept up to date after every change.
  struct CalendarChoice {
    CalendarOptions options;
    bool keep = false;
  };
  /// Those of now shown first (ticked to keep when now keeps a file);
  /// nothing when the user cancels or asks for help instead.
  virtual std::optional<CalendarChoice> askCalendarOptions(
      const CalendarOptions& now) = 0;

  /// The book's chapters and whether each day ends at a chapter end.
  struct ChapterChoice {
    Chapters chapters;
    bool byEnd = true;
  };
  /// Those of now shown first, rows checked against the plan's pages;
  /// nothing when the user cancels or asks for help instead.
  virtual std::optional<ChapterChoice> askChapters(const ChapterChoice& now,
                                                   int32_t firstPage,
                                                   int32_t lastPage) = 0;
};

/// After a change of the plan or its log: the calendar file the plan keeps
/// up to date is written again; a failure is said, the change stays.
void keepCalendarUpToDate(PlanDocument& document, UserQuestions& ask);

/// Re-plan, weekly days off, pace and the reading log over one document.
/// Each is true when the plan (or its log) changed; refused or cancelled,
/// the user has been told why where there is a why, and nothing changed.
class PlanCommands {
 public:
  PlanCommands(PlanDocument& document, UserQuestions& ask)
      : mDoc(document), mAsk(ask) {}

  /// Re-plan from today: asks for the page read first today (tomorrow once
  /// today's reading is in logged, the plan's reading log) and spreads the
  /// rest of the book from then to the finish date.
  bool replan(const wxDateTime& today, const ProgressLog& logged);
  /// Days off every week: asks for the weekdays, those off every week now
  /// ticked; ticked ones become days off over the span, others un-marked.
  bool weeklyDaysOff();
  /// Finish from a pace: asks for pages a day, proposing the plan's own;
  /// the finish moves to the first day that pace reads the book by.
  /// pagesPerDay gets the answer.
  bool pace(long& pagesPerDay);
  /// Log my reading: asks up to which page the user has read today and
  /// adds it to the log beside the plan's file. unreadable is why the log
  /// cannot be read (then nothing is asked), empty when it can. page gets
  /// the answer.
  bool logReading(const wxDateTime& today, const wxString& unreadable,
                  long& page);
  /// Chapters: asks for the book's chapters, those the plan has shown
  /// first, and keeps the answer with the plan (beside its file at once
  /// when it has one). True when they changed.
  bool chapters();
  /// Start after another plan: asks for the other plan's file, from the
  /// books folder, and starts this plan on the reading day after that
  /// plan's finish, its span moved whole; says the new start, and the days
  /// off marked by hand that were dropped. A file that cannot be read is
  /// said as Open says it.
  bool startAfter(const wxDateTime& today);

 private:
  PlanDocument& mDoc;
  UserQuestions& mAsk;
};
