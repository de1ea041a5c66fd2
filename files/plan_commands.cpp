/*
 * Runs the commands that re-plan, mark weekly days off, set a pace, log reading, set chapters and
 * start one plan after another. Answers come through mAsk and changes are made by mDoc; a
 * DocumentResult that is not ok becomes a message and a false return. False also stands for a
 * cancelled question, about which nothing is said. A command that changed something ends with
 * keepCalendarUpToDate, which has to follow the change because it works from the document alone.
 */
#include "plan_commands.h"

#include <algorithm>

#include "dates.h"
#include "plan_core.h"
#include "plan_file.h"
#include "plan_messages.h"

namespace {

using Tone = UserQuestions::Tone;

constexpr const char* kLogCaption = "Log my reading";

}  // namespace

// A calendar file that could not be written gives a warning and no more: nothing is returned, so
// the command before it still returns true and its change to the document stands.
void keepCalendarUpToDate(PlanDocument& document, UserQuestions& ask) {
  std::string error;
  if (document.updateKeptCalendar(error)) return;
  ask.tell(wxString::Format("The calendar file %s was not brought up to "
                            "date:\n\n%s",
                            wxString(document.calendarOptions().keep.c_str(),
                                     *wxConvFileName),
                            wxString::FromUTF8(error)),
           "Export", UserQuestions::Tone::kWarning);
}

// A refusal can come at two points: before the question, tested with the plan's first page because
// the answer is not known yet, and from mDoc.replan with the page given. Both use the same now and
// from, so the question and the new plan agree on the day.
bool PlanCommands::replan(const wxDateTime& now, const ProgressLog& logged) {
  const wxString caption = "Re-plan from today";
  const PlanInput plan = mDoc.plan();
  // After a log, the page after the last one logged: where the reader is.
  // Once today's reading is logged the day is done, and the new plan starts
  // tomorrow: today's log then stands on track against it.
  const wxDateTime from = replanStart(logged, now);
  // Said before asking: no page read today can help a plan already over.
  const wxString problem = replanProblem(plan, plan.firstPage, now, from);
  if (!problem.empty()) {
    mAsk.tell(problem, caption, Tone::kInformation);
    return false;
  }
  wxString question = wxString::Format(
      "Which page do you read first today, %s?\nThe rest of the book is "
      "spread again from today to %s.",
      formatDate(now), formatDate(plan.finish));
  if (!same(from, now))
    question = wxString::Format(
        "Today's reading is logged. Which page do you read first tomorrow, "
        "%s?\nThe rest of the book is spread again from tomorrow to %s.",
        formatDate(from), formatDate(plan.finish));
  // An empty log gives no place to go on from, so the page proposed is then the one the plan has
  // due today.
  const std::optional<long> page = mAsk.askNumber(
      question, "Page:", caption,
      logged.empty() ? pageDueToday(plan, now) : pageAfterLog(plan, logged),
      plan.firstPage, plan.lastPage);
  if (!page) return false;
  const DocumentResult done =
      mDoc.replan(now, static_cast<int32_t>(*page), from);
  if (!done.ok()) {
    mAsk.tell(done.problem, caption, Tone::kInformation);
    return false;
  }
  keepCalendarUpToDate(mDoc, mAsk);
  return true;
}

// Only a cancelled question stops here. The same weekdays chosen again still go to the document,
// and the command then counts as done.
bool PlanCommands::weeklyDaysOff() {
  const WeekdaySet wasOff = mDoc.weeklyOff();
  const std::optional<WeekdaySet> nowOff = mAsk.askWeekdays(wasOff);
  if (!nowOff) return false;
  const DocumentResult done = mDoc.weeklyDaysOffFrom(*nowOff, wasOff, true);
  if (!done.ok()) {
    mAsk.tell(done.problem + "\n\nNothing was changed.", "Days off every week",
              Tone::kInformation);
    return false;
  }
  keepCalendarUpToDate(mDoc, mAsk);
  return true;
}

// pagesPerDay is set as soon as there is an answer, before the document accepts it: after a
// refusal it holds the refused pace, after a cancel it is unchanged.
bool PlanCommands::pace(long& pagesPerDay) {
  const wxString caption = "Finish from a pace";
  const PlanInput plan = mDoc.plan();
  // Raised to 1, the lowest answer the question takes, so a plan showing 0 pages a day does not
  // propose a number out of range.
  const int32_t proposed =
      std::max<int32_t>(computePlanNumbers(plan).shownPagesPerDay, 1);
  const std::optional<long> pace = mAsk.askNumber(
      wxString::Format("How many pages do you read a day?\nThe finish date "
                       "becomes the first day by which pages %d to %d are "
                       "read at that pace.",
                       plan.firstPage, plan.lastPage),
      "Pages a day:", caption, proposed, 1, kPageMax);
  if (!pace) return false;
  pagesPerDay = *pace;
  const DocumentResult done = mDoc.pace(static_cast<int32_t>(*pace));
  if (!done.ok()) {
    mAsk.tell(done.problem + "\n\nNothing was changed.", caption,
              Tone::kInformation);
    return false;
  }
  keepCalendarUpToDate(mDoc, mAsk);
  return true;
}

// Whatever would keep the entry from being written is told before the question, the missing log
// name first and then the damaged log. page is set only once the document has taken the entry; on
// every false return the caller's value is unchanged.
bool PlanCommands::logReading(const wxDateTime& now, const wxString& unreadable,
                              long& page) {
  const PlanInput plan = mDoc.plan();
  const std::string path = mDoc.logPath();
  if (path.empty()) {
    // Only a title Save would take names the plan's file, and the log
    // beside it.
    const wxString why =
        plan.title.empty()
            ? wxString("the plan has no title to name its reading log after")
            : "the title can not name the reading log: " +
                  checkPlanName(plan.title);
    mAsk.tell(wxString::Format("There is no reading log for this plan: "
                               "%s.\n\nGive the book a title first.",
                               why),
              kLogCaption, Tone::kInformation);
    return false;
  }
  // A damaged log is said before asking: the entry could not be kept.
  if (!unreadable.empty()) {
    mAsk.tell(unreadable +
                  "\n\nNothing was written: fix the file or move it "
                  "away, then log your reading again.",
              kLogCaption, Tone::kWarning);
    return false;
  }
  // The lowest answer is one less than the first page, for a reader who has read nothing yet: a
  // plan of pages 21 to 300 takes 20 to 300.
  const std::optional<long> answer = mAsk.askNumber(
      wxString::Format("Up to which page have you read today, %s?",
                       formatDate(now)),
      "Page:", kLogCaption, PlannedPages(plan).by(now), plan.firstPage - 1,
      plan.lastPage);
  if (!answer) return false;
  const DocumentResult done = mDoc.log(now, static_cast<int32_t>(*answer));
  if (!done.ok()) {
    // The problem names the log first; the reason follows.
    wxString reason = done.problem;
    // Cuts the path off the front, as cannotSave is given it separately: "a.log: disk full"
    // becomes "disk full" for the log a.log. A problem that does not begin with the path is kept
    // whole.
    reason.StartsWith(wxString::FromUTF8(path + ": "), &reason);
    mAsk.tell(plan_messages::cannotSave(wxString::FromUTF8(path), reason),
              kLogCaption, Tone::kWarning);
    return false;
  }
  page = *answer;
  keepCalendarUpToDate(mDoc, mAsk);
  return true;
}

bool PlanCommands::chapters() {
  const PlanInput& plan = mDoc.plan();
  const UserQuestions::ChapterChoice now{mDoc.chapters(), mDoc.chaptersByEnd()};
  const std::optional<UserQuestions::ChapterChoice> chosen =
      mAsk.askChapters(now, plan.firstPage, plan.lastPage);
  if (!chosen) return false;
  // The lists are compared in the text form the extras keep. byEnd matters only while there are
  // chapters: with an empty list before and after, a changed byEnd is no change, and false is
  // returned with nothing stored.
  if (chaptersToExtras(chosen->chapters) == chaptersToExtras(now.chapters) &&
      (chosen->byEnd == now.byEnd || chosen->chapters.empty()))
    return false;
  mDoc.setChapters(chosen->chapters, chosen->byEnd);
  // Kept at once: the plan file itself does not change, so Save would not
  // be asked for.
  std::string error;
  // A plan without a path has no file to keep the chapters beside, so they stay in the document
  // for now. A failed write is only a warning: the new chapters stand and the command returns
  // true.
  if (!mDoc.path().empty() && !mDoc.saveExtras(error))
    mAsk.tell(wxString::Format("The chapters could not be kept beside the "
                               "plan:\n\n%s",
                               wxString::FromUTF8(error)),
              "Chapters", Tone::kWarning);
  keepCalendarUpToDate(mDoc, mAsk);
  return true;
}

bool PlanCommands::startAfter(const wxDateTime& now) {
  const wxString caption = "Start after another plan";
  const wxString path = mAsk.chooseFile(caption, plan_messages::kBooksFolder,
                                        plan_messages::kFilter);
  if (path.empty()) return false;
  std::string error;
  ParsedPlan read;
  if (!loadPlanFile(std::string(path.fn_str()), read, error)) {
    mAsk.tell(plan_messages::cannotOpen(path, wxString(error.c_str())), caption,
              Tone::kWarning);
    return false;
  }
  const PlanInput other = planFromFile(read.plan);
  int32_t dropped = 0;
  const DocumentResult done =
      mDoc.startAfter(other, std::string(path.fn_str()), now, dropped);
  if (!done.ok()) {
    mAsk.tell(done.problem + "\n\nNothing was changed.", caption,
              Tone::kInformation);
    return false;
  }
  // Taken after the change, so the start date told is the new one.
  const PlanInput& plan = mDoc.plan();
  wxString said = wxString::Format(
      "%s now starts on %s, the reading day after %s's finish.",
      plan.title.empty() ? wxString("This plan") : plan.title,
      formatDate(plan.start),
      other.title.empty() ? wxString("the other plan") : other.title);
  if (dropped == 1)
    said +=
        "\n\n1 day off marked by hand was not within the new dates and "
        "was dropped.";
  else if (dropped > 1)
    said += wxString::Format(
        "\n\n%d days off marked by hand were not within the new dates and "
        "were dropped.",
        dropped);
  mAsk.tell(said, caption, Tone::kInformation);
  keepCalendarUpToDate(mDoc, mAsk);
  return true;
}
