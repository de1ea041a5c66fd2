#include "command_line.h"

#include <unistd.h>
#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "agenda.h"
#include "chapters.h"
#include "chart_model.h"
#include "command_table.h"
#include "dates.h"
#include "export.h"
#include "export_kinds.h"
#include "export_writer.h"
#include "log.h"
#include "on_track.h"
#include "plan_core.h"
#include "plan_document.h"
#include "plan_file.h"
#include "plan_limits.h"
#include "progress.h"
#include "progress_file.h"
#include "window_table.h"

namespace {

// Exit statuses, as sysexits.h names them.
constexpr int kOk = 0;
constexpr int kUsage = 64;
constexpr int kBadPlan = 2;
constexpr int kCannotCreate = 73;
constexpr int kOutputError = 74;

// What a command prints, written whole or said on standard error: a full
// disk or a closed standard output must not pass for success.
int writeStandardOutput(const std::string& text) {
  const char* at = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, at, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = written < 0 ? errno : EIO;
      std::fprintf(stderr, "velisto: can not write to standard output: %s\n",
                   std::strerror(error));
      return kOutputError;
    }
    at += written;
    left -= static_cast<size_t>(written);
  }
  return kOk;
}

// A command or option as the usage and the manual spell it, then what it
// does from column 47, or on the lines below when it is longer.
std::string usageEntry(const std::string& spelled, std::string_view does) {
  const std::string below(46, ' ');
  std::string text = spelled;
  if (text.size() + 2 <= below.size())
    text.append(below.size() - text.size(), ' ');
  else
    text += "\n" + below;
  for (size_t begin = 0;;) {
    const size_t end = std::min(does.find('\n', begin), does.size());
    text.append(does.substr(begin, end - begin));
    text += "\n";
    if (end == does.size()) return text;
    text += below;
    begin = end + 1;
  }
}

// "A, B and C", of the commands whose options are all of options.
std::string commandsTaking(unsigned options, const char* last) {
  std::vector<const char*> names;
  for (const Command& command : kCommands)
    if (command.options == options) names.push_back(command.name);
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? last : ", ";
    text += names[i];
  }
  return text;
}

std::string optionEntries(unsigned bits) {
  std::string text;
  for (const Option& option : kOptions) {
    if ((option.bit & bits) == 0) continue;
    std::string does = option.usage;
    const size_t max = does.find("{max}");
    if (max != std::string::npos)
      does.replace(max, 5, std::to_string(kPageMax));
    const size_t days = does.find("{days}");
    if (days != std::string::npos)
      does.replace(days, 6, std::to_string(kMostAgendaDays));
    text += usageEntry(
        "       " + std::string(option.name) +
            (option.value ? " " + std::string(option.value) : std::string()),
        does);
  }
  return text;
}

// The usage text, from the tables of commands and options; an export says
// what it writes as the table the File menu reads does.
std::string usageText() {
  std::string text = usageEntry("usage: velisto", "start the planner");
  for (const Command& command : kCommands) {
    const ExportKind* kind =
        command.usage == nullptr ? exportKindOfFlag(command.name) : nullptr;
    text += usageEntry("       velisto " + spelled(command),
                       kind != nullptr ? kind->usage : command.usage);
  }
  text += "with --plan, --replan or an export, before or after it:\n";
  text += optionEntries(kPlanOptions);
  text += commandsTaking(kTodayOption, " and ") +
          " take\n"
          "--today alone; the log is FILE.progress.csv beside FILE.qrp\n";
  text +=
      "with " +
      commandsTaking(kPlanOptions | kPaperOption | kLandscapeOption, " or ") +
      ":\n";
  text += optionEntries(kPaperOption | kLandscapeOption);
  text += "with " + commandsTaking(kPlanOptions | kCalendarOptions, " or ") +
          ", remembered for the plan:\n";
  text += optionEntries(kCalendarOptions);
  text +=
      "--export-ics of several plans writes every plan's days into one\n"
      "OUT.ics, each as its own export would; --chapters and\n"
      "--keep-calendar take a single FILE.qrp\n";
  text += "with --agenda:\n";
  text += optionEntries(kTodayOption | kDaysOption);
  text +=
      "--agenda prints a line for each plan and day, its fields apart by\n"
      "tabs: the date (YYYY-MM-DD), the title, the first and last page,\n"
      "the pages (\"day off\", with no first and last page, on a day off)\n"
      "and where its log stands (\"2 pages behind\", empty when nothing\n"
      "is logged); after each day's plans, its total: the date, three\n"
      "empty fields, the pages and \"N books\"\n";
  return text;
}

const Command* commandOf(std::string_view arg) {
  for (const Command& command : kCommands)
    if (arg == command.name ||
        (command.alias != nullptr && arg == command.alias))
      return &command;
  return nullptr;
}

const Option* optionOf(std::string_view arg) {
  for (const Option& option : kOptions)
    if (arg == option.name) return &option;
  return nullptr;
}

// The command's operand at i of the given ones: one that repeats stands for
// all those the operands after it leave.
const Operand& operandAt(const Command& command, size_t i, size_t given) {
  const size_t count = static_cast<size_t>(command.operandCount);
  size_t repeating = 0;
  while (repeating < count && !command.operands[repeating].repeats) ++repeating;
  if (repeating == count || i <= repeating)
    return command.operands[std::min(i, count - 1)];
  const size_t after = count - 1 - repeating;
  return i + after >= given ? command.operands[count - (given - i)]
                            : command.operands[repeating];
}

// What the arguments ask for, before any value is checked.
struct Request {
  const Command* command = nullptr;
  std::vector<const char*> operands;
  unsigned given = 0;  ///< OptionBit
  const char* values[std::size(kOptions)] = {};

  /// The option's value, or nullptr when it is not given.
  const char* value(OptionBit bit) const {
    for (size_t i = 0; i < std::size(kOptions); ++i)
      if (kOptions[i].bit == bit) return values[i];
    return nullptr;
  }
  /// The first operand given of the role, or nullptr.
  const char* operand(Role role) const {
    for (size_t i = 0; i < operands.size(); ++i)
      if (operandAt(*command, i, operands.size()).role == role)
        return operands[i];
    return nullptr;
  }
};

// The command, its operands (taken as they come, as before the options were
// added) and the options in any order around it, each once and each one the
// command takes; false for anything else.
bool parseRequest(int argc, char** argv, Request& request) {
  for (int i = 1; i < argc;) {
    const char* arg = argv[i++];
    if (const Option* option = optionOf(arg)) {
      if ((request.given & option->bit) != 0) return false;
      request.given |= option->bit;
      if (option->value != nullptr) {
        if (i == argc) return false;
        request.values[option - kOptions] = argv[i++];
      }
      continue;
    }
    const Command* command = commandOf(arg);
    if (command == nullptr || request.command != nullptr) return false;
    request.command = command;
    int wanted = 0;
    while (wanted < command->operandCount &&
           !command->operands[wanted].optional)
      ++wanted;
    if (argc - i < wanted) return false;
    request.operands.assign(argv + i, argv + i + wanted);
    i += wanted;
    // An optional operand: the next argument unless an option.
    if (wanted < command->operandCount && i < argc &&
        std::strncmp(argv[i], "--", 2) != 0)
      request.operands.push_back(argv[i++]);
    // One that repeats: every argument up to an option, those after the
    // operands it is followed by its own.
    if (std::any_of(command->operands, command->operands + wanted,
                    [](const Operand& operand) { return operand.repeats; }))
      while (i < argc && std::strncmp(argv[i], "--", 2) != 0)
        request.operands.push_back(argv[i++]);
  }
  return request.command != nullptr &&
         (request.given & ~request.command->options) == 0;
}

// The values, checked before anything is read.
struct Changes {
  bool hasToday = false;
  std::chrono::year_month_day today;
  WeekdaySet weeklyOff = kNoWeekdays;
  int32_t pace = 0;  ///< 0 for none
  int32_t page = 0;  ///< --replan's
  int32_t days = 1;  ///< --agenda's
  int paper = wxPAPER_LETTER;
  /// The calendar's options given, over those the plan remembers.
  CalendarOptions calendar;
  unsigned calendarGiven = 0;  ///< OptionBit
};

int badValue(const char* option, const char* value, const std::string& wanted) {
  std::fprintf(stderr, "velisto: %s: \"%s\" is not %s\n", option, value,
               wanted.c_str());
  return kUsage;
}

// A whole decimal number, without sign or blanks; false when it is not one
// or does not fit.
bool wholeNumber(std::string_view text, int32_t& number) {
  const char* end = text.data() + text.size();
  if (text.empty()) return false;
  const auto [at, error] = std::from_chars(text.data(), end, number);
  return error == std::errc() && at == end;
}

// YYYY-MM-DD, a date of the years the date panels hold.
bool isoDate(std::string_view text, std::chrono::year_month_day& date) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  int32_t y = 0, m = 0, d = 0;
  wholeNumber(text.substr(0, 4), y);
  wholeNumber(text.substr(5, 2), m);
  wholeNumber(text.substr(8, 2), d);
  date = std::chrono::year{y} / m / d;
  return y >= 1 && date.ok();
}

// mon,tue,...,sun in any case; a day named twice counts once.
bool weekdayList(std::string_view text, WeekdaySet& set) {
  static const char* const kNames[] = {"sun", "mon", "tue", "wed",
                                       "thu", "fri", "sat"};
  set = kNoWeekdays;
  for (size_t begin = 0;;) {
    const size_t comma = std::min(text.find(',', begin), text.size());
    std::string name(text.substr(begin, comma - begin));
    for (char& c : name) c = static_cast<char>(std::tolower(c));
    int weekday = 0;
    while (weekday < 7 && name != kNames[weekday]) ++weekday;
    if (weekday == 7) return false;
    set |= weekdayBit(weekday);
    if (comma == text.size()) return true;
    begin = comma + 1;
  }
}

// Whether path ends in the extension after a full stop, with a name before.
bool endsIn(std::string_view path, std::string_view extension) {
  return path.size() > extension.size() + 1 &&
         path.substr(path.size() - extension.size() - 1, 1) == "." &&
         path.substr(path.size() - extension.size()) == extension;
}

// The export kind a command writes, or nullptr.
const ExportKind* exportKindOf(const Command& command) {
  return command.handler == Handler::kExport ? exportKindOfFlag(command.name)
                                             : nullptr;
}

int checkChanges(const Request& request, Changes& changes) {
  if (const char* paper = request.value(kPaperOption)) {
    std::string name = paper;
    for (char& c : name) c = static_cast<char>(std::tolower(c));
    if (name == "a4")
      changes.paper = wxPAPER_A4;
    else if (name == "legal")
      changes.paper = wxPAPER_LEGAL;
    else if (name != "letter")
      return badValue("--paper", paper, "a4, letter or legal");
  }
  if (const char* today = request.value(kTodayOption)) {
    if (!isoDate(today, changes.today))
      return badValue("--today", today, "a date given as YYYY-MM-DD");
    changes.hasToday = true;
  }
  const char* days = request.value(kDaysOption);
  if (days != nullptr && (!wholeNumber(days, changes.days) ||
                          changes.days < 1 || changes.days > kMostAgendaDays))
    return badValue(
        "--days", days,
        "a number of days from 1 to " + std::to_string(kMostAgendaDays));
  const char* weeklyOff = request.value(kWeeklyOffOption);
  if (weeklyOff != nullptr && !weekdayList(weeklyOff, changes.weeklyOff))
    return badValue("--weekly-off", weeklyOff,
                    "a comma list of mon, tue, wed, thu, fri, sat and sun");
  const char* pace = request.value(kPaceOption);
  if (pace != nullptr && (!wholeNumber(pace, changes.pace) ||
                          changes.pace < 1 || changes.pace > kPageMax))
    return badValue(
        "--pace", pace,
        "a number of pages a day from 1 to " + std::to_string(kPageMax));
  if (const char* at = request.value(kAtOption);
      at != nullptr && !changes.calendar.readAt(at))
    return badValue("--at", at, "a time of day as HH:MM, or all-day");
  if (const char* minutes = request.value(kMinutesOption);
      minutes != nullptr && !changes.calendar.readMinutes(minutes))
    return badValue("--minutes", minutes,
                    "a number of minutes from 1 to " +
                        std::to_string(CalendarOptions::kMostMinutes));
  if (const char* remind = request.value(kRemindOption);
      remind != nullptr && !changes.calendar.readRemind(remind))
    return badValue("--remind", remind,
                    "a number of minutes before (up to " +
                        std::to_string(CalendarOptions::kMostBefore) +
                        "), a time of day as HH:MM, or none");
  if (const char* keep = request.value(kKeepCalendarOption)) {
    // Kept by its whole path: the window and later commands run elsewhere.
    std::string path = keep;
    if (!path.empty() && path[0] != '/') {
      const char* caller = std::getenv("VELISTO_CALLER_DIR");
      std::string from;
      if (caller != nullptr && caller[0] == '/') {
        from = caller;
      } else if (char* here = getcwd(nullptr, 0)) {
        from = here;
        std::free(here);
      }
      path = from + "/" + path;
    }
    changes.calendar.keep = path;
  }
  changes.calendarGiven = request.given & kCalendarOptions;
  const char* page = request.operand(Role::kNumber);
  if (page != nullptr && !wholeNumber(page, changes.page))
    return badValue(request.command->name, page, "a page number");
  // A kind of two file types tells them by the output's name.
  const ExportKind* kind = exportKindOf(*request.command);
  const char* out = request.operand(Role::kOutput);
  if (kind != nullptr && kind->otherExtension != nullptr &&
      !endsIn(out, kind->extension) && !endsIn(out, kind->otherExtension))
    return badValue(request.command->name, out,
                    "a file name ending in ." + std::string(kind->extension) +
                        " or ." + kind->otherExtension);
  return kOk;
}

int usageError() {
  std::fputs(usageText().c_str(), stderr);
  return kUsage;
}

// The installed launcher starts the program in a working folder of its own
// and says in VELISTO_CALLER_DIR where the user started it: a relative file
// operand, read or written, is meant from there. The command's other
// operands (pages) and the options' values stay as given.
void resolveFileOperands(Request& request) {
  const char* caller = std::getenv("VELISTO_CALLER_DIR");
  if (caller == nullptr || caller[0] != '/') return;
  // Kept for the run: the request points into them.
  static std::vector<std::string> resolved;
  resolved.assign(request.operands.size(), std::string());
  for (size_t i = 0; i < request.operands.size(); ++i) {
    const Role role =
        operandAt(*request.command, i, request.operands.size()).role;
    const bool isFile = role == Role::kFile || role == Role::kOutput;
    const char* operand = request.operands[i];
    if (!isFile || operand[0] == '\0' || operand[0] == '/') continue;
    resolved[i] = std::string(caller) + "/" + operand;
    request.operands[i] = resolved[i].c_str();
  }
}

// The chapters file is read from where the user started the program too.
std::string chaptersFileOf(const Request& request) {
  const char* file = request.value(kChaptersOption);
  if (file == nullptr) return std::string();
  const char* caller = std::getenv("VELISTO_CALLER_DIR");
  if (caller == nullptr || caller[0] != '/' || file[0] == '/' ||
      file[0] == '\0')
    return file;
  return std::string(caller) + "/" + file;
}

// --chapters: the plan read by the file's chapters, checked against the
// plan's pages, each bad row said and nothing done when there is one.
int takeChapters(const Request& request, PlanDocument& document) {
  const std::string file = chaptersFileOf(request);
  if (!file.empty()) {
    std::string bytes, error;
    if (!readPlanBytes(file, bytes, error)) {
      std::fprintf(stderr, "velisto: %s: %s\n", file.c_str(), error.c_str());
      return kUsage;
    }
    const PlanInput& plan = document.plan();
    const ChapterReading read =
        readChapterCsv(chapterFileText(bytes), plan.firstPage, plan.lastPage);
    for (const wxString& problem : read.problems)
      std::fprintf(stderr, "velisto: %s: %s\n", file.c_str(),
                   static_cast<const char*>(problem.utf8_str()));
    if (!read.problems.empty()) return kUsage;
    if (read.chapters.empty()) {
      std::fprintf(stderr, "velisto: %s: has no chapters\n", file.c_str());
      return kUsage;
    }
    document.useChapters(read.chapters, /*byEnd=*/true);
  }
  return kOk;
}

// --save-chapters, once the plan is changed as asked: the chapters the plan
// reads by kept in its extras; alone, those it keeps already.
int keepChapters(const Request& request, PlanDocument& document) {
  if ((request.given & kSaveChaptersOption) == 0 || document.chapters().empty())
    return kOk;
  const Chapters chapters = document.chapters();
  document.setChapters(chapters, document.chaptersByEnd());
  if (std::string error; !document.saveExtras(error)) {
    std::fprintf(stderr, "velisto: %s: %s\n",
                 extrasPathOf(document.path()).c_str(), error.c_str());
    return kCannotCreate;
  }
  return kOk;
}

wxDateTime todayOf(const Changes& changes) {
  if (!changes.hasToday) return today();
  return makeDate(static_cast<int>(changes.today.year()),
                  static_cast<int>(unsigned(changes.today.month())),
                  static_cast<int>(unsigned(changes.today.day())));
}

// What reading a log did with one the old rule named after the plan's
// title: taken over, or not and left where it is, said on standard error.
void sayTakeOver(const LogTakeOver& takeOver, const std::string& logPath) {
  if (takeOver.failed)
    std::fprintf(stderr, "velisto: %s: %s\n", logPath.c_str(),
                 takeOver.error.c_str());
  else if (takeOver.done != TakeOver::None)
    std::fprintf(stderr, "velisto: reading log %s from %s to %s\n",
                 takeOver.done == TakeOver::Moved ? "moved" : "copied",
                 takeOver.from.c_str(), logPath.c_str());
}

// The plan's reading log, read once. A log the old rule named after the
// plan's title, beside it, is taken over first and said once on standard
// error; one that cannot be is said and left where it is.
bool readReadingLog(PlanDocument& document, ProgressLog& log,
                    std::string& error) {
  LogTakeOver takeOver;
  const bool read = document.readLog(log, error, &takeOver);
  sayTakeOver(takeOver, document.logPath());
  return read;
}

// The plan from today at the page, then the weekly days off, then the pace,
// in that order, and the result held to the limits every plan keeps to once
// all are made (so a pace may bring back within them what the days off took
// past).
int changePlan(const Request& request, const Changes& changes, const char* path,
               PlanDocument& document) {
  if (request.command->handler == Handler::kReplan) {
    // As in the window: once today's reading is logged, the plan goes on
    // from tomorrow. A log that cannot be read is no log here.
    ProgressLog log;
    std::string error;
    readReadingLog(document, log, error);
    const DocumentResult replanned =
        document.replan(todayOf(changes), changes.page);
    if (!replanned.ok()) {
      // The first paragraph: the rest is advice for the window.
      std::fprintf(stderr, "velisto: %s: %s\n", path,
                   static_cast<const char*>(
                       replanned.problem.BeforeFirst('\n').utf8_str()));
      return kUsage;
    }
  }
  if (changes.weeklyOff != kNoWeekdays)
    document.weeklyDaysOff(changes.weeklyOff, /*unmarkOthers=*/false,
                           /*keepLimit=*/false);
  if (changes.pace != 0 &&
      !document.pace(changes.pace, changes.weeklyOff, /*keepLimit=*/false)
           .ok()) {
    std::fprintf(stderr,
                 "velisto: --pace %d: pages %d to %d cannot be read at that "
                 "pace within the %d days a plan can run\n",
                 changes.pace, document.plan().firstPage,
                 document.plan().lastPage, kMaxPlanDays);
    return kUsage;
  }
  const wxString problem = document.limitProblem();
  if (!problem.empty()) {
    std::fprintf(stderr, "velisto: %s: as changed, %s\n", path,
                 static_cast<const char*>(problem.utf8_str()));
    return kUsage;
  }
  return kOk;
}

int printPlan(PlanDocument& document) {
  const PlanInput& plan = document.plan();
  const PlanNumbers numbers = computePlanNumbers(plan);
  const std::string out = planToText(plan, numbers, document.rows(numbers));
  return writeStandardOutput(out);
}

// What the window library draws for an export, loaded before the toolkit
// starts so that its parts start with it.
struct Drawings {
  PdfExport pdf = nullptr;
  ChartPng png = nullptr;
};

bool loadDrawings(const ExportKind& kind, const char* out, Drawings& drawings) {
  // Only what is drawn loads the library.
  auto table = [](const char* what) {
    std::string error;
    const WindowTable* window = windowTable(error);
    if (window == nullptr)
      std::fprintf(stderr, "velisto: can not load the %s: %s\n", what,
                   error.c_str());
    return window;
  };
  if (kind.made == ExportMade::kReport) {
    const WindowTable* window = table("PDF drawing");
    if (window != nullptr) drawings.pdf = window->exportPdf;
    return drawings.pdf != nullptr;
  }
  if (kind.made == ExportMade::kChart && endsIn(out, "png")) {
    const WindowTable* window = table("chart drawing");
    if (window != nullptr) drawings.png = window->exportChartPng;
    return drawings.png != nullptr;
  }
  return true;
}

// The calendar file the plan keeps up to date, written again after a
// change; a failure is said, the change itself stays made.
int updateKeptCalendar(PlanDocument& document) {
  std::string error;
  if (document.updateKeptCalendar(error)) return kOk;
  std::fprintf(stderr,
               "velisto: %s: %s; the calendar was not brought up to date\n",
               document.calendarOptions().keep.c_str(), error.c_str());
  return kCannotCreate;
}

// The calendar options given, over those the plan remembers, remembered
// in their turn: the window's export and later commands go on with them.
int rememberCalendarOptions(const Changes& changes, PlanDocument& document) {
  if (changes.calendarGiven == 0) return kOk;
  CalendarOptions options = document.calendarOptions();
  const CalendarOptions& given = changes.calendar;
  if ((changes.calendarGiven & kAtOption) != 0) options.at = given.at;
  if ((changes.calendarGiven & kMinutesOption) != 0)
    options.minutes = given.minutes;
  if ((changes.calendarGiven & kRemindOption) != 0) {
    options.remind = given.remind;
    options.before = given.before;
    options.remindAt = given.remindAt;
  }
  if ((changes.calendarGiven & kKeepCalendarOption) != 0)
    options.keep = given.keep;
  std::string error;
  if (document.setCalendarOptions(options, error)) return kOk;
  std::fprintf(stderr, "velisto: --keep-calendar: %s: %s\n", given.keep.c_str(),
               error.c_str());
  return kUsage;
}

// What is drawn gets the reading log beside the plan file: the report for
// its chart page, left out with a log that can not be read, which is said;
// the chart needs it.
int exportPlan(const ExportKind& kind, const Drawings& drawings,
               PlanDocument& document, const Changes& changes, bool landscape,
               const char* out) {
  std::string error;
  ProgressLog log;
  const wxDateTime now = todayOf(changes);
  if (kind.made != ExportMade::kText) {
    if (!readReadingLog(document, log, error)) {
      const std::string logPath = document.logPath();
      if (kind.made == ExportMade::kChart) {
        std::fprintf(stderr, "velisto: %s: %s\n", logPath.c_str(),
                     error.c_str());
        return kBadPlan;
      }
      std::fprintf(stderr, "velisto: %s: %s; the report has no chart\n",
                   logPath.c_str(), error.c_str());
      log.clear();
    }
    error.clear();
  }
  const ExportDrawing drawn = [&](const PlanInput& p, const std::string& path,
                                  std::string& e) {
    if (kind.made == ExportMade::kReport) {
      PdfOptions options;
      options.log = log;
      options.today = now;
      options.paper = changes.paper;
      options.landscape = landscape;
      // By chapters, the report's days are the ones --plan prints.
      if (document.chaptersInUse()) options.chapterRows = document.rows();
      return drawings.pdf(p, options, path, e);
    }
    if (drawings.png != nullptr) return drawings.png(p, log, now, path, e);
    const ChartBox area{0, 0, kChartWidth, kChartHeight};
    return writeFileAtomically(path, chartSvg(chartGeometry(p, log, now, area)),
                               e);
  };
  if (!document.exportTo(kind, out, drawn, error)) {
    std::fprintf(stderr, "velisto: %s: %s\n", out, error.c_str());
    return kCannotCreate;
  }
  if (!kind.remembered) return kOk;
  const std::string keep = document.calendarOptions().keep;
  if (keep.empty() || oneFile(out, keep)) return kOk;
  return updateKeptCalendar(document);
}

// Written as Save writes a plan, so the window opens it as it would its own;
// the plan file alone: its reading log stays with the plan it was read from.
// The chapters it was planned by go with it, in its extras; a calendar the
// saved plan keeps up to date follows it.
int savePlan(PlanDocument& document, const char* out) {
  std::string error, note;
  if (document.save(out, error, note, /*bringAlong=*/false)) {
    if (!note.empty())
      std::fprintf(stderr, "velisto: %s: %s\n", out, note.c_str());
    return updateKeptCalendar(document);
  }
  std::fprintf(stderr, "velisto: %s: %s\n", out, error.c_str());
  return kCannotCreate;
}

// An output that is the plan file, its extras or its reading log would
// replace what the command reads: refused with nothing written. --replan saving
// over the plan it re-plans is Save's own kind of write, and is let be.
int checkOutput(const Request& request, const char* planPath,
                const PlanDocument& document) {
  // --log's own writing of the log is its purpose, not an output.
  const char* out = request.operand(Role::kOutput);
  if (out == nullptr) return kOk;
  if (!request.command->mayReplacePlan && oneFile(out, planPath)) {
    std::fprintf(stderr,
                 "velisto: %s: is the plan file %s itself; nothing was "
                 "written\n",
                 out, planPath);
    return kUsage;
  }
  // The extras hold the plan's chapters and calendar memory; an export
  // written over them would be lost when they are written after it.
  if (const std::string extras = extrasPathOf(planPath); oneFile(out, extras)) {
    std::fprintf(stderr,
                 "velisto: %s: is the extras file %s of the plan; nothing was "
                 "written\n",
                 out, extras.c_str());
    return kUsage;
  }
  // The log an old rule named after the title too: it is about to be
  // taken over.
  std::string error;
  for (const std::string& logPath :
       {document.logPath(),
        progressPathBeside(planPath, document.plan().title, error)}) {
    if (!logPath.empty() && oneFile(out, logPath)) {
      std::fprintf(stderr,
                   "velisto: %s: is the reading log %s of the plan; nothing "
                   "was written\n",
                   out, logPath.c_str());
      return kUsage;
    }
  }
  return kOk;
}

// --export-ics of several plans: one calendar holding each plan's events as
// its own export writes them, each plan's options and memory kept beside it.
// Nothing is written unless every plan can be read and changed as asked.
int exportCalendarOfPlans(const Request& request, const Changes& changes) {
  // A chapters file and a kept calendar file are one book's.
  for (const OptionBit bit : {kChaptersOption, kKeepCalendarOption}) {
    if ((request.given & bit) == 0) continue;
    const Option* option = nullptr;
    for (const Option& each : kOptions)
      if (each.bit == bit) option = &each;
    std::fprintf(stderr,
                 "velisto: %s: %s one plan; give a single FILE.qrp with it\n",
                 option->name,
                 bit == kChaptersOption ? "chapters are those of"
                                        : "a kept calendar file belongs to");
    return kUsage;
  }
  const char* out = request.operand(Role::kOutput);
  const std::vector<const char*> paths(request.operands.begin(),
                                       request.operands.end() - 1);
  const wxDateTime now = todayOf(changes);
  std::vector<PlanDocument> documents;
  documents.reserve(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    const char* path = paths[i];
    for (size_t j = 0; j < i; ++j) {
      if (!oneFile(path, paths[j])) continue;
      std::fprintf(stderr,
                   "velisto: %s: is the plan file %s again; nothing was "
                   "written\n",
                   path, paths[j]);
      return kUsage;
    }
    PlanDocument& document = documents.emplace_back(now);
    if (std::string error; !document.load(path, error)) {
      std::fprintf(stderr, "velisto: %s: %s\n", path, error.c_str());
      return kBadPlan;
    }
    if (const int status = checkOutput(request, path, document); status != kOk)
      return status;
    // A calendar file a plan keeps up to date is that plan's alone: its
    // next change would write it again without the others.
    if (const std::string keep = document.calendarOptions().keep;
        !keep.empty() && oneFile(out, keep)) {
      std::fprintf(stderr,
                   "velisto: %s: is the calendar file the plan %s keeps up to "
                   "date; nothing was written\n",
                   out, path);
      return kUsage;
    }
    document.setCalendarToday(now);
    if (const int status = changePlan(request, changes, path, document);
        status != kOk)
      return status;
  }
  const std::string stamp = iCalendarNow();
  std::string ics = iCalendarHead();
  std::vector<CalendarMemory> memories;
  for (PlanDocument& document : documents) {
    if (const int status = keepChapters(request, document); status != kOk)
      return status;
    if (const int status = rememberCalendarOptions(changes, document);
        status != kOk)
      return status;
    PlanDocument::CalendarPart part = document.calendarPart(out, stamp);
    ics += part.events;
    memories.push_back(std::move(part.memory));
  }
  ics += iCalendarTail();
  if (std::string error; !writeFileAtomically(out, ics, error)) {
    std::fprintf(stderr, "velisto: %s: %s\n", out, error.c_str());
    return kCannotCreate;
  }
  // Each plan remembers its events, and its kept calendar follows, as after
  // its own export.
  int status = kOk;
  for (size_t i = 0; i < documents.size(); ++i) {
    documents[i].rememberCalendar(memories[i]);
    if (const int kept = updateKeptCalendar(documents[i]); kept != kOk)
      status = kept;
  }
  return status;
}

// --log: the page noted in the reading log beside the plan file, named
// after it.
int logPage(const Request& request, const Changes& changes,
            PlanDocument& document) {
  ProgressLog log;
  std::string error;
  // An old log is taken over, and said, before the page is looked at; the
  // writing reads the log again under its lock and says a damaged one in
  // its own words.
  readReadingLog(document, log, error);
  const DocumentResult logged =
      document.log(todayOf(changes), changes.page, /*readFirst=*/false);
  if (logged.refusal == Refusal::kLogPage) {
    const PlanInput& plan = document.plan();
    std::fprintf(stderr, "velisto: %s: \"%s\" is not a page from %d to %d\n",
                 request.command->name, request.operand(Role::kNumber),
                 plan.firstPage - 1, plan.lastPage);
    return kUsage;
  }
  if (!logged.ok()) {
    std::fprintf(stderr, "velisto: %s: %s\n", document.logPath().c_str(),
                 logged.fileProblem.c_str());
    return kCannotCreate;
  }
  return updateKeptCalendar(document);
}

// --progress: the reading log against the plan.
int printProgress(PlanDocument& document) {
  std::string error;
  ProgressLog log;
  if (!readReadingLog(document, log, error)) {
    std::fprintf(stderr, "velisto: %s: %s\n", document.logPath().c_str(),
                 error.c_str());
    return kBadPlan;
  }
  const PlanInput& plan = document.plan();
  // One look-up of each date's fields serves both its text and its day in
  // the plan: a log of years is printed in time linear in its lines.
  namespace ch = std::chrono;
  auto dayNumber = [](const wxDateTime::Tm& tm) {
    return ch::sys_days{ch::year{tm.year} /
                        ch::month{static_cast<unsigned>(tm.mon) + 1} /
                        ch::day{tm.mday}};
  };
  const ch::sys_days start = dayNumber(plan.start.GetTm());
  const PlannedPages planned(plan);
  std::string out;
  for (const ProgressEntry& entry : log) {
    const wxDateTime::Tm tm = entry.date.GetTm();
    out += progressDate(tm) + "\t" +
           std::to_string(
               planned.at(static_cast<int>((dayNumber(tm) - start).count()))) +
           "\t" + std::to_string(entry.page) + "\n";
  }
  const wxString sentence = standingSentence(standingOf(plan, log));
  out += sentence.empty() ? std::string("Nothing is logged yet.")
                          : sentence.utf8_string();
  out += "\n";
  return writeStandardOutput(out);
}

// The plan files an operand names; false, said, for a folder that can not
// be read.
bool plansNamedBy(const char* operand, std::vector<std::string>& plans) {
  std::string error;
  if (planFilesNamedBy(operand, plans, error)) return true;
  std::fprintf(stderr, "velisto: %s: %s\n", operand, error.c_str());
  return false;
}

// "Title: pages 85-93 (9 pages), 2 pages behind", or empty when the plan has
// nothing to read today: a day off, a day outside it, a day whose share
// rounds to no page, or a book whose log has reached its last page.
std::string todayReadingLine(PlanDocument& document, const wxDateTime& today) {
  const PlanInput& plan = document.plan();
  const PlanNumbers numbers = computePlanNumbers(plan);
  const std::vector<PlanRow> rows = planRows(plan, numbers);
  const auto day = (dayNumberOf(today) - dayNumberOf(plan.start)).count();
  if (day < 0 || day >= static_cast<long>(rows.size())) return {};
  const PlanRow& row = rows[static_cast<size_t>(day)];
  const int32_t count = row.toPage - row.fromPage + 1;
  if (row.dayOff || count < 1) return {};
  // A log that cannot be read leaves the standing out, not the pages.
  ProgressLog log;
  std::string error;
  if (!readReadingLog(document, log, error)) {
    std::fprintf(stderr, "velisto: %s: %s\n", document.logPath().c_str(),
                 error.c_str());
    log.clear();
  }
  if (!log.empty() && log.back().page >= plan.lastPage) return {};
  const wxString title = plan.title.empty() ? document.name() : plan.title;
  std::string line = title.utf8_string() + ": ";
  line += count == 1 ? "page " + std::to_string(row.fromPage)
                     : "pages " + std::to_string(row.fromPage) + "-" +
                           std::to_string(row.toPage);
  line += " (" + pagesWord(count) + ")";
  const Standing standing = standingOf(plan, log);
  if (standing.known) line += ", " + standingWords(standing);
  return line + "\n";
}

// --today-reading: a line for each plan with reading today. A plan or folder
// that can not be read is said and the others still listed.
int printTodayReading(const Request& request, const Changes& changes) {
  const wxDateTime now = todayOf(changes);
  int status = kOk;
  std::vector<std::string> plans;
  for (const char* operand : request.operands)
    if (!plansNamedBy(operand, plans)) status = kBadPlan;
  std::string out;
  for (const std::string& path : plans) {
    PlanDocument document(now);
    if (std::string error; !document.load(path, error)) {
      std::fprintf(stderr, "velisto: %s: %s\n", path.c_str(), error.c_str());
      status = kBadPlan;
      continue;
    }
    out += todayReadingLine(document, now);
  }
  if (const int written = writeStandardOutput(out); written != kOk)
    return written;
  return status;
}

// A title on one field of one line.
std::string fieldOf(const wxString& text) {
  std::string field = text.utf8_string();
  for (char& c : field)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return field;
}

// --agenda: each plan's reading on each day, then the day's total, a line
// each. A plan or folder that can not be read is said and the others still
// listed.
int printAgenda(const Request& request, const Changes& changes) {
  const wxDateTime first = todayOf(changes);
  int status = kOk;
  std::vector<std::string> plans;
  for (const char* operand : request.operands)
    if (!plansNamedBy(operand, plans)) status = kBadPlan;
  const Agenda agenda = makeAgenda(plans, first, changes.days);
  std::vector<std::string> dates;
  dates.reserve(static_cast<size_t>(agenda.days));
  for (int day = 0; day < agenda.days; ++day)
    dates.push_back(progressDate(addDays(first, day)));
  // The plans' lines gathered by day, each plan's days being in order.
  std::vector<std::string> lines(static_cast<size_t>(agenda.days));
  for (const AgendaPlan& plan : agenda.plans) {
    if (!plan.problem.empty()) {
      std::fprintf(stderr, "velisto: %s: %s\n", plan.path.c_str(),
                   plan.problem.c_str());
      status = kBadPlan;
      continue;
    }
    sayTakeOver(plan.takeOver, plan.logPath);
    if (!plan.logProblem.empty())
      std::fprintf(stderr, "velisto: %s: %s\n", plan.logPath.c_str(),
                   plan.logProblem.c_str());
    const std::string title = fieldOf(plan.title);
    const std::string standing = standingWords(plan.standing);
    for (const AgendaReading& reading : plan.readings) {
      const size_t day = static_cast<size_t>(reading.day);
      std::string& out = lines[day];
      out += dates[day] + "\t" + title + "\t";
      if (reading.dayOff)
        out += "\t\tday off";
      else if (reading.pages() == 0)
        out += "\t\t0";
      else
        out += std::to_string(reading.fromPage) + "\t" +
               std::to_string(reading.toPage) + "\t" +
               std::to_string(reading.pages());
      out += "\t" + standing + "\n";
    }
  }
  std::string out;
  for (size_t day = 0; day < lines.size(); ++day) {
    const AgendaTotal& total = agenda.totals[day];
    out += lines[day] + dates[day] + "\t\t\t\t" + std::to_string(total.pages) +
           "\t" + std::to_string(total.books) +
           (total.books == 1 ? " book\n" : " books\n");
  }
  if (const int written = writeStandardOutput(out); written != kOk)
    return written;
  return status;
}

}  // namespace

int runCommandLine(int argc, char** argv) {
  if (argc < 2) return -1;
  // A lone file is the window's to open. Anything else is ours, so that a
  // mistyped option (--plan=FILE, -plan) is a usage error rather than a
  // window started with the mistake ignored.
  if (argc == 2 && argv[1][0] != '-' && argv[1][0] != '\0') return -1;
  Request request;
  if (!parseRequest(argc, argv, request)) return usageError();
  resolveFileOperands(request);
  const Command& command = *request.command;
  if (command.handler == Handler::kHelp)
    return writeStandardOutput(usageText());
  Changes changes;
  if (const int status = checkChanges(request, changes); status != kOk)
    return status;

  // No window, no trace: standard output carries the plan only.
  logEnable(false);
  const ExportKind* kind = exportKindOf(command);
  Drawings drawings;
  if (kind != nullptr &&
      !loadDrawings(*kind, request.operand(Role::kOutput), drawings))
    return kCannotCreate;
  // A console application object: the window toolkit is never started, so
  // no display is needed. Drawing a PDF needs only the font and pen lists.
  // Made here, where the initializer takes it and deletes it when done, so
  // that the command line can be run again in one process.
  wxApp::SetInstance(new wxAppConsole);
  wxInitializer toolkit;
  if (!toolkit.IsOk()) {
    std::fputs("velisto: could not initialise the toolkit\n", stderr);
    return kCannotCreate;
  }
  if (command.handler == Handler::kTodayReading)
    return printTodayReading(request, changes);
  if (command.handler == Handler::kAgenda) return printAgenda(request, changes);
  if (command.handler == Handler::kExport && request.operands.size() > 2)
    return exportCalendarOfPlans(request, changes);
  const char* path = request.operand(Role::kFile);
  PlanDocument document(todayOf(changes));
  if (std::string error; !document.load(path, error)) {
    std::fprintf(stderr, "velisto: %s: %s\n", path, error.c_str());
    return kBadPlan;
  }
  if (const int status = checkOutput(request, path, document); status != kOk)
    return status;
  document.setCalendarToday(todayOf(changes));
  if ((command.options & kChaptersOption) != 0) {
    // Read before the plan changes: they are checked against its pages.
    if (const int status = takeChapters(request, document); status != kOk)
      return status;
  }
  if ((command.options & kPlanChanges) != 0) {
    if (const int status = changePlan(request, changes, path, document);
        status != kOk)
      return status;
  }
  if (const int status = keepChapters(request, document); status != kOk)
    return status;
  const char* out = request.operand(Role::kOutput);
  switch (command.handler) {
    case Handler::kPrint:
      return printPlan(document);
    case Handler::kReplan:
      return out != nullptr ? savePlan(document, out) : printPlan(document);
    case Handler::kExport:
      if (const int status = rememberCalendarOptions(changes, document);
          status != kOk)
        return status;
      return exportPlan(*kind, drawings, document, changes,
                        (request.given & kLandscapeOption) != 0, out);
    case Handler::kLog:
      return logPage(request, changes, document);
    case Handler::kProgress:
      return printProgress(document);
    case Handler::kHelp:          // answered before anything was read
    case Handler::kTodayReading:  // reads plans of its own
    case Handler::kAgenda:
      break;
  }
  return kUsage;
}
