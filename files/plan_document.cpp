#include "plan_document.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <utility>

#include "chapters.h"
#include "dates.h"
#include "days_off.h"
#include "export.h"
#include "log.h"
#include "plan_file.h"
#include "plan_limits.h"
#include "progress_file.h"

namespace {

constexpr std::string_view kPlanEnding = ".qrp";

// The plan file's name, split into its folder (with its slash) and stem.
std::pair<std::string, std::string> folderAndStem(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  std::string stem = path.substr(nameAt);
  if (stem.ends_with(kPlanEnding))
    stem.resize(stem.size() - kPlanEnding.size());
  return {path.substr(0, nameAt), stem};
}

bool breaksLine(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) !=
         std::string_view::npos;
}

// The earliest finish, from the plan's start on and within maxDays calendar
// days, whose reading days take the chapters with no day past pace pages:
// the weekly days off carried past the plan's finish as finishAtPace carries
// them. A later finish never has fewer reading days, so the fewest that keep
// the pace are found first, then the first date that many end on.
PaceFinish finishAtChapterPace(const PlanInput& plan, const Chapters& chapters,
                               int32_t pace, WeekdaySet weekly,
                               int32_t maxDays) {
  PaceFinish result;
  result.finish = wxInvalidDateTime;
  if (pace < 1 || maxDays < 1) return result;
  LogSilence quiet;  // trying finishes is no command of the user's
  const int64_t pages = std::max<int64_t>(
      static_cast<int64_t>(plan.lastPage) - plan.firstPage + 1, 1);
  int32_t fewest = static_cast<int32_t>(std::min<int64_t>(
      std::max<int64_t>((pages + pace - 1) / pace, 1), int64_t{maxDays} + 1));
  while (fewest <= maxDays && !chaptersKeepPace(chapters, plan.firstPage,
                                                plan.lastPage, fewest, pace))
    ++fewest;
  if (fewest > maxDays) return result;

  std::vector<int32_t> off;
  for (size_t p = 1; p < plan.daysOff.size(); ++p)
    if (plan.daysOff[p] != plan.daysOff.front()) off.push_back(plan.daysOff[p]);
  std::sort(off.begin(), off.end());
  const DayNumber start = dayNumberOf(plan.start);
  const DayNumber oldFinish = dayNumberOf(plan.finish);
  int32_t reading = 0;
  for (DayNumber d = start; (d - start).count() + 1 <= maxDays; ++d) {
    const bool weeklyOff =
        d > oldFinish && (weekly & weekdayBit(weekDayOf(d))) != kNoWeekdays;
    if (weeklyOff || std::binary_search(off.begin(), off.end(), dayIndexOf(d)))
      continue;
    if (++reading < fewest) continue;
    // Counted again as the rows will count them: dates that share a day
    // index at some year ends are off together.
    PlanInput trial = plan;
    trial.finish = dateOfDayNumber(d);
    if (d > oldFinish)
      trial.daysOff = withWeeklyDaysOff(
          plan.daysOff, dateOfDayNumber(oldFinish + std::chrono::days{1}),
          trial.finish, weekly, kNoWeekdays);
    const auto days = static_cast<int32_t>(readingDates(trial).size());
    if (days >= fewest &&
        chaptersKeepPace(chapters, plan.firstPage, plan.lastPage, days, pace)) {
      result.finish = trial.finish;
      result.daysOff = trial.daysOff;
      return result;
    }
  }
  return result;
}

// Refused when list would mark more days off than a plan can have.
DocumentResult tooManyDaysOff(const DaysOff& list) {
  if (markedDaysOff(list) <= static_cast<size_t>(kMaxDaysOff)) return {};
  return {Refusal::kTooManyDaysOff,
          wxString::Format("That would make %zu days off; a plan can have "
                           "at most %d.",
                           markedDaysOff(list), kMaxDaysOff)};
}

}  // namespace

std::string extrasPathOf(const std::string& planPath) {
  const auto [folder, stem] = folderAndStem(planPath);
  return folder + fittedStem(stem) + kExtrasSuffix;
}

// ---------------------------------------------------------------- extras

void PlanExtras::clear() {
  mLines.clear();
  mProblem.clear();
  mChanged = false;
}

bool PlanExtras::load(const std::string& path, std::string& error) {
  clear();
  // Not there yet is no extras; anything else unreadable is kept from
  // being overwritten.
  struct stat there {};
  if (::lstat(path.c_str(), &there) != 0 && errno == ENOENT) return true;
  std::string bytes;
  if (!readPlanBytes(path, bytes, error)) {
    mProblem = error;
    return false;
  }
  auto damaged = [&](size_t line, const std::string& what) {
    error = "line " + std::to_string(line) + " " + what;
    mProblem = error;
    mLines.clear();
    return false;
  };
  if (bytes.size() > kMaxExtrasBytes)
    return damaged(1, "starts a file too large for a plan's extras");
  if (bytes.find('\0') != std::string::npos)
    return damaged(1, "starts a file of binary data");
  std::vector<Line> lines;
  size_t number = 0;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    at = end + 1;
    if (line.ends_with('\r')) line.pop_back();
    ++number;
    if (number == 1) {
      if (line != kExtrasHeader)
        return damaged(1, "is not \"" + std::string(kExtrasHeader) + "\"");
      continue;
    }
    if (line.empty() || line.front() == '#') {
      lines.push_back({std::string(), line});
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == 0 || equals == std::string::npos)
      return damaged(number, "is not key=value");
    Line entry{line.substr(0, equals), line.substr(equals + 1)};
    for (const Line& seen : lines)
      if (seen.key == entry.key)
        return damaged(number, "gives " + entry.key + " again");
    lines.push_back(std::move(entry));
  }
  if (number == 0) return damaged(1, "is missing: the file is empty");
  mLines = std::move(lines);
  return true;
}

std::optional<wxString> PlanExtras::get(const std::string& key) const {
  for (const Line& line : mLines)
    if (!line.key.empty() && line.key == key)
      return wxString::FromUTF8(line.text);
  return std::nullopt;
}

bool PlanExtras::set(const std::string& key, const wxString& value) {
  const std::string text = value.utf8_string();
  if (key.empty() || key.front() == '#' || key.find('=') != std::string::npos ||
      breaksLine(key) || breaksLine(text))
    return false;
  mChanged = true;
  for (Line& line : mLines)
    if (line.key == key) {
      line.text = text;
      return true;
    }
  mLines.push_back({key, text});
  return true;
}

bool PlanExtras::remove(const std::string& key) {
  for (auto it = mLines.begin(); it != mLines.end(); ++it)
    if (!it->key.empty() && it->key == key) {
      mLines.erase(it);
      mChanged = true;
      return true;
    }
  return false;
}

bool PlanExtras::empty() const {
  for (const Line& line : mLines)
    if (!line.key.empty()) return false;
  return true;
}

std::string PlanExtras::bytes() const {
  std::string out = std::string(kExtrasHeader) + "\n";
  for (const Line& line : mLines)
    out +=
        line.key.empty() ? line.text + "\n" : line.key + "=" + line.text + "\n";
  return out;
}

bool PlanExtras::save(const std::string& path, std::string& error) {
  if (!mProblem.empty()) {
    error = "it was not read whole (" + mProblem + "), so it is left as it is";
    return false;
  }
  if (!writeFileAtomically(path, bytes(), error)) return false;
  mChanged = false;
  return true;
}

// ---------------------------------------------------------------- document

PlanDocument::PlanDocument(const wxDateTime& today) { reset(today); }

void PlanDocument::reset(const wxDateTime& today) {
  mPlan = PlanInput();
  mPlan.firstPage = kFirstPageMin;
  mPlan.lastPage = kLastPageMin;
  mPlan.start = today;
  mPlan.finish = today;
  mPlan.daysOff = freshDaysOff();
  mPath.clear();
  mWeekly = kNoWeekdays;
  mLogRead = false;
  mLog.clear();
  mLogProblem.clear();
  mExtrasRead = true;  // a new plan has none
  mExtras.clear();
  mUsedChapters.reset();
  mKeptBytes = planBytes();
}

bool PlanDocument::load(const std::string& path, std::string& error) {
  ParsedPlan read;
  if (!loadPlanFile(path, read, error)) return false;
  open(read.plan, path);
  return true;
}

void PlanDocument::open(const PlanFile& file, const std::string& path) {
  mPlan = planFromFile(file);
  mPath = path;
  mWeekly = kNoWeekdays;
  mLogRead = false;
  mLog.clear();
  mLogProblem.clear();
  mExtrasRead = false;
  mExtras.clear();
  mUsedChapters.reset();
  // As held: a file's own line ends and number spellings are left behind.
  mKeptBytes = planBytes();
}

void PlanDocument::setDefaultPath(const std::string& path) {
  if (path == mDefaultPath) return;
  // A plan with no file reads its log from beside this path.
  if (mPath.empty()) mLogRead = false;
  mDefaultPath = path;
}

std::string PlanDocument::fromFolder(const std::string& path) const {
  if (path.empty() || path.front() == '/' || mFolder.empty()) return path;
  return mFolder + "/" + path;
}

std::string PlanDocument::planFile() const {
  return fromFolder(mPath.empty() ? mDefaultPath : mPath);
}

std::string PlanDocument::planBytes() const {
  PlanFile file = fileFromPlan(mPlan);
  std::string bytes, error;
  if (serialisePlan(file, bytes, error)) return bytes;
  // The title alone breaks the lines: it goes in front of the rest, so two
  // such plans still compare as Save would see them if it could.
  const std::string title(file.title.utf8_str());
  file.title.clear();
  serialisePlan(file, bytes, error);
  return std::string(1, '\0') + title + std::string(1, '\0') + bytes;
}

bool PlanDocument::save(const std::string& path, std::string& error,
                        std::string& note, bool bringAlong) {
  LogCarried carried;
  return save(path, error, note, carried, bringAlong);
}

bool PlanDocument::save(const std::string& path, std::string& error,
                        std::string& note, LogCarried& carried,
                        bool bringAlong) {
  note.clear();
  carried = LogCarried();
  std::string bytes;
  if (!serialisePlan(fileFromPlan(mPlan), bytes, error) ||
      !writeFileAtomically(path, bytes, error))
    return false;
  const std::string oldPath = mPath;
  const std::string oldLog = logPath();
  if (bringAlong && !mExtrasRead) extras();  // read before the path moves on
  // The book's chapters follow a plan file written alone: the new file plans
  // by them too.
  const Chapters chapters = bringAlong ? Chapters() : this->chapters();
  const bool byEnd = bringAlong || chaptersByEnd();
  mPath = path;
  mKeptBytes = bytes;
  if (!bringAlong) {
    // What belonged beside the old file stays the old file's, except the
    // chapters.
    mLogRead = false;
    mExtrasRead = false;
    mExtras.clear();
    mUsedChapters.reset();
    if (!chapters.empty()) {
      setChapters(chapters, byEnd);
      std::string failed;
      if (!saveExtras(failed))
        note = "the plan's extras were not written: " + failed;
    }
    return true;
  }
  if (!oldLog.empty()) {
    // Saved under another name, the plan keeps its log (a new plan's is
    // beside the default path); the new file's own log, if it has one, is
    // left as it is.
    carried.from = oldLog;
    carried.to = logPath();
    if (!copyProgress(carried.from, carried.to, carried.copied, carried.failed))
      note = "the reading log was not copied: " + carried.failed;
    else
      carried.failed.clear();
  }
  if (oldLog != logPath()) mLogRead = false;
  if (mExtras.changed() || (oldPath != path && !mExtras.empty())) {
    std::string failed;
    if (!mExtras.save(extrasPathOf(path), failed))
      note += (note.empty() ? "" : "; ") +
              std::string("the plan's extras were not written: ") + failed;
  }
  return true;
}

wxString PlanDocument::name() const {
  if (mPath.empty()) return wxString();
  const auto [folder, stem] = folderAndStem(mPath);
  return wxString::FromUTF8(stem);
}

wxDateTime PlanDocument::replanStartOn(const wxDateTime& today) {
  // A log that cannot be read is no log here, as in the window.
  ProgressLog entries;
  std::string error;
  readLog(entries, error);
  return replanStart(entries, today);
}

DocumentResult PlanDocument::replan(const wxDateTime& today, int32_t page) {
  return replan(today, page, replanStartOn(today));
}

DocumentResult PlanDocument::replan(const wxDateTime& today, int32_t page,
                                    const wxDateTime& from) {
  const wxString problem = replanProblem(mPlan, page, today, from);
  if (!problem.empty()) return {Refusal::kReplan, problem};
  mPlan = replanned(mPlan, page, from);
  return {};
}

WeekdaySet PlanDocument::weeklyOff() const {
  return mWeekly | ::weeklyDaysOff(mPlan.daysOff, mPlan.start, mPlan.finish);
}

DocumentResult PlanDocument::weeklyDaysOff(WeekdaySet days, bool unmarkOthers,
                                           bool keepLimit) {
  return weeklyDaysOffFrom(days, weeklyOff(), unmarkOthers, keepLimit);
}

DocumentResult PlanDocument::weeklyDaysOffFrom(WeekdaySet days,
                                               WeekdaySet wasOff,
                                               bool unmarkOthers,
                                               bool keepLimit) {
  const DaysOff list =
      withWeeklyDaysOff(mPlan.daysOff, mPlan.start, mPlan.finish, days,
                        unmarkOthers ? wasOff & ~days : kNoWeekdays);
  if (keepLimit) {
    const DocumentResult full = tooManyDaysOff(list);
    if (!full.ok()) return full;
  }
  mPlan.daysOff = list;
  mWeekly = unmarkOthers ? days : mWeekly | days;
  return {};
}

DocumentResult PlanDocument::pace(int32_t pagesPerDay) {
  return pace(pagesPerDay, weeklyOff());
}

DocumentResult PlanDocument::pace(int32_t pagesPerDay, WeekdaySet carried,
                                  bool keepLimit) {
  const PaceFinish found =
      chaptersInUse() ? finishAtChapterPace(mPlan, chapters(), pagesPerDay,
                                            carried, kMaxPlanDays)
                      : finishAtPace(mPlan, pagesPerDay, carried, kMaxPlanDays);
  if (!found.finish.IsValid() ||
      (keepLimit &&
       markedDaysOff(found.daysOff) > static_cast<size_t>(kMaxDaysOff)))
    return {found.finish.IsValid() ? Refusal::kTooManyDaysOff
                                   : Refusal::kNoFinishDate,
            wxString::Format("At %d pages a day the book takes longer than a "
                             "plan can run: %d days from the start date, with "
                             "at most %d days off.",
                             pagesPerDay, kMaxPlanDays, kMaxDaysOff)};
  mPlan.finish = found.finish;
  mPlan.daysOff = found.daysOff;
  return {};
}

DocumentResult PlanDocument::startAfter(const PlanInput& other,
                                        const std::string& otherPath,
                                        const wxDateTime& today,
                                        int32_t& dropped) {
  dropped = 0;
  if (!mPath.empty() && oneFile(fromFolder(mPath), otherPath))
    return {Refusal::kOwnFile,
            "That is this plan's own file: a plan cannot start after itself."};
  const WeekdaySet weekly = weeklyOff();
  const MovedPlan moved =
      movedTo(mPlan, readingDayAfter(other.finish, weekly), weekly);
  const wxString otherTitle =
      other.title.empty() ? wxString("The other plan") : other.title;
  if (before(moved.plan.start, today))
    return {Refusal::kDateOutOfRange,
            wxString::Format("%s finishes on %s, so this plan would start on "
                             "%s, before today.",
                             otherTitle, formatDate(other.finish),
                             formatDate(moved.plan.start))};
  // The plan file keeps no day past this one.
  const wxDateTime lastDay = makeDate(9999, 12, 31);
  if (before(lastDay, moved.plan.finish))
    return {Refusal::kDateOutOfRange,
            wxString::Format("%s finishes on %s, so this plan would finish "
                             "after %s, the last day a plan can have.",
                             otherTitle, formatDate(other.finish),
                             formatDate(lastDay))};
  if (const DocumentResult full = tooManyDaysOff(moved.plan.daysOff);
      !full.ok())
    return full;
  mPlan = moved.plan;
  dropped = moved.dropped;
  return {};
}

wxString PlanDocument::limitProblem() const {
  return planLimitProblem(mPlan.title, mPlan.start, mPlan.finish,
                          markedDaysOff(mPlan.daysOff));
}

std::string PlanDocument::logPath() const {
  return planFile().empty() ? std::string() : progressPathOf(planFile());
}

bool PlanDocument::readLog(ProgressLog& entries, std::string& error,
                           LogTakeOver* takeOver) {
  if (takeOver != nullptr) *takeOver = LogTakeOver();
  if (!mLogRead) {
    mLogRead = true;
    const std::string path = logPath();
    if (!path.empty()) {
      // A log the old rule named after the title, beside the plan or in an
      // old log folder, becomes this one's first; one that cannot be is
      // left where it is.
      std::string unnamed, from, failed;
      std::vector<std::string> old = {
          progressPathBeside(planFile(), mPlan.title, unnamed)};
      for (const std::string& folder : mOldLogFolders) {
        std::string place = fromFolder(folder);
        if (!place.empty() && !place.ends_with('/')) place += '/';
        old.push_back(progressPathBeside(place, mPlan.title, unnamed));
      }
      TakeOver done = TakeOver::None;
      const bool taken = takeOverProgress(path, old, done, from, failed);
      if (takeOver != nullptr) *takeOver = {done, from, !taken, failed};
    }
    readLogFile(path);
  }
  entries = mLog;
  error = mLogProblem;
  return mLogProblem.empty();
}

bool PlanDocument::readLogAfresh(ProgressLog& entries, std::string& error,
                                 LogTakeOver* takeOver) {
  mLogRead = false;
  return readLog(entries, error, takeOver);
}

void PlanDocument::readLogFile(const std::string& path) {
  mLog.clear();
  mLogProblem.clear();
  if (!path.empty() && !readProgressFile(path, mLog, mLogProblem)) mLog.clear();
}

DocumentResult PlanDocument::log(const wxDateTime& date, int32_t page,
                                 bool readFirst) {
  if (page < mPlan.firstPage - 1 || page > mPlan.lastPage)
    return {Refusal::kLogPage,
            wxString::Format("%d is not a page from %d to %d", page,
                             mPlan.firstPage - 1, mPlan.lastPage)};
  const std::string path = logPath();
  if (path.empty())
    return {Refusal::kNoLogFile,
            "the plan has no file yet to keep its reading log beside"};
  // Read afresh, as it may have been mended or written to since. An old log
  // is looked for at the first read only: a caller that read the log before
  // took it over then, or said why not.
  ProgressLog entries;
  std::string error;
  if (readFirst) {
    if (mLogRead) readLogFile(path);
    if (!readLog(entries, error))
      return {Refusal::kLogUnreadable, wxString::FromUTF8(path + ": " + error),
              error};
  } else {
    mLogRead = false;
  }
  if (!logProgress(path, date, page, error)) {
    mLogRead = false;  // another writer may have changed it
    return {Refusal::kLogNotWritten, wxString::FromUTF8(path + ": " + error),
            error};
  }
  if (readFirst) mLog = withEntry(mLog, date, page);
  return {};
}

bool PlanDocument::exportTo(const ExportKind& kind, const std::string& path,
                            const ExportDrawing& drawing, std::string& error) {
  // A table by chapters: the rows the plan shows.
  if (kind.tableOfRows != nullptr && chaptersInUse())
    return writeFileAtomically(path, kind.tableOfRows(mPlan, rows()), error);
  if (!kind.remembered) return writeExport(kind, mPlan, path, drawing, error);
  // The calendar, with what the last export of this plan wrote.
  const CalendarPart part = calendarPart(path, iCalendarNow());
  if (!writeFileAtomically(
          path, iCalendarHead() + part.events + iCalendarTail(), error))
    return false;
  rememberCalendar(part.memory);
  return true;
}

PlanDocument::CalendarPart PlanDocument::calendarPart(
    const std::string& path, const std::string& stamp) {
  const CalendarOptions options = calendarOptions();
  const PlanExtras& kept = extras();
  CalendarPart part;
  if (const auto id = kept.get(kExtrasCalendarId))
    part.memory.id = id->utf8_string();
  if (const auto days = kept.get(kExtrasCalendarDays))
    part.memory.readDays(days->utf8_string());
  // The file kept up to date is read whole by the programs that show it:
  // a day no longer read is left out, which they take as gone.
  const bool keptFile = !options.keep.empty() && oneFile(options.keep, path);
  part.events = iCalendarEvents(
      mPlan, rows(), stamp, mCalendarToday.IsValid() ? mCalendarToday : today(),
      part.memory, options, !keptFile);
  return part;
}

void PlanDocument::rememberCalendar(const CalendarMemory& memory) {
  // Remembered beside a plan with a file; a plan not saved yet has its
  // events named by its title and start, as every first export.
  PlanExtras& kept = extras();
  if (mPath.empty() || !kept.problem().empty()) return;
  kept.set(kExtrasCalendarId, wxString::FromUTF8(memory.id));
  kept.set(kExtrasCalendarDays, wxString::FromUTF8(memory.daysText()));
  std::string unsaved;
  saveExtras(unsaved);
}

CalendarOptions PlanDocument::calendarOptions() {
  CalendarOptions options;
  const PlanExtras& kept = extras();
  if (const auto at = kept.get(kExtrasCalendarAt))
    options.readAt(at->utf8_string());
  if (const auto minutes = kept.get(kExtrasCalendarMinutes))
    options.readMinutes(minutes->utf8_string());
  if (const auto remind = kept.get(kExtrasCalendarRemind))
    options.readRemind(remind->utf8_string());
  // A file named in the extras by hand is written only when it could have
  // been chosen.
  if (const auto keep = kept.get(kExtrasCalendarKeep);
      keep && keptCalendarProblem(std::string(keep->fn_str())).empty())
    options.keep = keep->fn_str();
  return options;
}

bool PlanDocument::setCalendarOptions(const CalendarOptions& options,
                                      std::string& error) {
  if (!options.keep.empty()) {
    error = keptCalendarProblem(options.keep);
    if (!error.empty()) return false;
  }
  PlanExtras& kept = extras();
  // Options never chosen stay out of the file; once chosen, all are kept.
  const CalendarOptions was = calendarOptions();
  const bool same =
      was.atText() == options.atText() && was.minutes == options.minutes &&
      was.remindText() == options.remindText() && was.keep == options.keep;
  if (same) return true;
  kept.set(kExtrasCalendarAt, options.atText());
  kept.set(kExtrasCalendarMinutes, std::to_string(options.minutes));
  kept.set(kExtrasCalendarRemind, options.remindText());
  if (options.keep.empty())
    kept.remove(kExtrasCalendarKeep);
  else
    kept.set(kExtrasCalendarKeep,
             wxString(options.keep.c_str(), *wxConvFileName));
  return true;
}

std::string PlanDocument::keptCalendarProblem(const std::string& path) const {
  if (path.empty() || path[0] != '/')
    return "a calendar file to keep up to date is named by its whole path";
  std::string ending = path.size() > 4 ? path.substr(path.size() - 4) : "";
  for (char& c : ending) c = static_cast<char>(std::tolower(c));
  if (ending != ".ics" || path[path.size() - 5] == '/')
    return "a calendar file to keep up to date ends in .ics";
  const std::string plan = planFile();
  if (!plan.empty()) {
    for (const std::string& own : {plan, extrasPathOf(plan), logPath()})
      if (oneFile(own, path))
        return "the calendar file would be one of the plan's own files";
  }
  return {};
}

bool PlanDocument::updateKeptCalendar(std::string& error) {
  const CalendarOptions options = calendarOptions();
  if (options.keep.empty()) return true;
  for (const ExportKind& kind : kExportKinds)
    if (kind.remembered) return exportTo(kind, options.keep, nullptr, error);
  return true;
}

PlanExtras& PlanDocument::extras() {
  if (!mExtrasRead) {
    mExtrasRead = true;
    std::string error;
    if (!mPath.empty()) mExtras.load(extrasPathOf(mPath), error);
  }
  return mExtras;
}

bool PlanDocument::saveExtras(std::string& error) {
  if (mPath.empty()) {
    error = "the plan has no file yet to keep its extras beside";
    return false;
  }
  if (!extras().save(extrasPathOf(mPath), error)) return false;
  return true;
}

const Chapters& PlanDocument::chapters() {
  if (mUsedChapters) return mUsedChapters->first;
  const wxString text = extras().get(kExtrasChapters).value_or(wxString());
  if (text != mChaptersText) {
    mChaptersText = text;
    mChapters = chaptersFromExtras(text);
  }
  return mChapters;
}

bool PlanDocument::chaptersByEnd() {
  if (mUsedChapters) return mUsedChapters->second;
  return extras().get(kExtrasChaptersEnd).value_or("yes") != "no";
}

void PlanDocument::setChapters(const Chapters& chapters, bool byEnd) {
  mUsedChapters.reset();
  PlanExtras& kept = extras();
  if (chapters.empty()) {
    kept.remove(kExtrasChapters);
    kept.remove(kExtrasChaptersEnd);
    return;
  }
  kept.set(kExtrasChapters, chaptersToExtras(chapters));
  kept.set(kExtrasChaptersEnd, byEnd ? "yes" : "no");
}

void PlanDocument::useChapters(const Chapters& chapters, bool byEnd) {
  mUsedChapters.emplace(chapters, byEnd);
}

bool PlanDocument::chaptersInUse() {
  return !chapters().empty() && chaptersByEnd();
}

std::vector<PlanRow> PlanDocument::rows() {
  return rows(computePlanNumbers(mPlan));
}

std::vector<PlanRow> PlanDocument::rows(const PlanNumbers& numbers) {
  std::vector<PlanRow> rows = planRows(mPlan, numbers);
  if (!chaptersInUse()) return rows;
  // The reading days are the rows' own: readingDates' dates, as the rows
  // test them.
  const auto readingDays = static_cast<int32_t>(
      std::count_if(rows.begin(), rows.end(),
                    [](const PlanRow& row) { return !row.dayOff; }));
  const std::vector<ChapterDay> days =
      planChapterDays(chapters(), mPlan.firstPage, mPlan.lastPage, readingDays);
  // A day with nothing to read (fewer pages than days) shows the page it
  // would start on and the one before, as the page table's empty days do.
  int32_t next = mPlan.firstPage;
  size_t day = 0;
  for (PlanRow& row : rows) {
    if (row.dayOff || day == days.size()) continue;
    const ChapterDay& chapterDay = days[day++];
    if (chapterDay.firstChapter == 0) {
      row.fromPage = next;
      row.toPage = next - 1;
      continue;
    }
    row.fromPage = chapterDay.fromPage;
    row.toPage = chapterDay.toPage;
    row.chapters = chapterDay.label;
    row.firstChapter = chapterDay.firstChapter;
    row.lastChapter = chapterDay.lastChapter;
    next = row.toPage + 1;
  }
  return rows;
}
