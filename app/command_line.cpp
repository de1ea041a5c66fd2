#include "command_line.h"

#include <sys/stat.h>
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
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart_model.h"
#include "dates.h"
#include "export.h"
#include "export_kinds.h"
#include "export_writer.h"
#include "log.h"
#include "on_track.h"
#include "plan_core.h"
#include "plan_file.h"
#include "plan_limits.h"
#include "progress.h"
#include "progress_file.h"
#include "window_module.h"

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

// The usage text; one line per export kind, from the table the File menu
// reads too. Descriptions start in column 47; a longer command has its
// description on the lines below.
std::string usageText() {
  const std::string below(46, ' ');
  std::string text =
      "usage: velisto                                start the planner\n"
      "       velisto --plan FILE.qrp                print the plan of a plan "
      "file\n";
  text += "       velisto --replan FILE.qrp PAGE [OUT.qrp]\n" + below +
          "re-plan from today at PAGE and\n" + below +
          "save it as OUT.qrp, or print it\n";
  for (const ExportKind& kind : kExportKinds) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "       velisto %-12s FILE.qrp OUT.%s  %s\n", kind.flag,
                  kind.extension, kind.usage);
    text += line;
  }
  text +=
      "       velisto --log FILE.qrp PAGE            note PAGE as read up to "
      "today\n" +
      below + "in the plan's reading log\n";
  text +=
      "       velisto --progress FILE.qrp            print the log against the "
      "plan\n";
  text += "       velisto --export-chart FILE.qrp OUT.svg|OUT.png\n" + below +
          "draw the chart of plan and log\n";
  text += "       velisto --help                         show this text\n";
  text += "with --plan, --replan or an export, before or after it:\n";
  text +=
      "       --today YYYY-MM-DD                     take this date as "
      "today\n";
  text +=
      "       --weekly-off LIST                      make these weekdays "
      "days off\n" +
      below + "(LIST: mon,tue,wed,thu,fri,sat,sun)\n";
  text +=
      "       --pace N                               finish on the first "
      "day by which\n" +
      below + "N pages a day (1 to " + std::to_string(kPageMax) + ") read it\n";
  text +=
      "--log, --progress and --export-chart take --today alone; the log is\n"
      "FILE.progress.csv beside FILE.qrp\n";
  text += "with --export-pdf:\n";
  text +=
      "       --paper a4|letter|legal                print on this paper "
      "(letter)\n";
  text +=
      "       --landscape                            turn the paper on its "
      "side\n";
  return text;
}

bool isCommand(const char* arg) {
  for (const char* option : {"--help", "-h", "--plan", "--replan", "--log",
                             "--progress", "--export-chart"})
    if (std::strcmp(arg, option) == 0) return true;
  return exportKindOfFlag(arg) != nullptr;
}

// Options that change the plan a command works on; each takes one value.
bool isModifier(const char* arg) {
  for (const char* option : {"--today", "--weekly-off", "--pace"})
    if (std::strcmp(arg, option) == 0) return true;
  return false;
}

bool isLogCommand(const std::string& command) {
  return command == "--log" || command == "--progress" ||
         command == "--export-chart";
}

// What the arguments ask for, before any value is checked.
struct Request {
  std::string command;
  std::vector<const char*> operands;
  const char* today = nullptr;
  const char* weeklyOff = nullptr;
  const char* pace = nullptr;
  const char* paper = nullptr;
  bool landscape = false;
};

// The command, its operands (taken as they come, as before the modifiers
// were added) and the modifiers in any order around it; false for anything
// else.
bool parseRequest(int argc, char** argv, Request& request) {
  for (int i = 1; i < argc;) {
    const char* arg = argv[i++];
    if (std::strcmp(arg, "--landscape") == 0) {
      if (request.landscape) return false;
      request.landscape = true;
      continue;
    }
    if (std::strcmp(arg, "--paper") == 0) {
      if (request.paper != nullptr || i == argc) return false;
      request.paper = argv[i++];
      continue;
    }
    if (isModifier(arg)) {
      const char** value = std::strcmp(arg, "--today") == 0 ? &request.today
                           : std::strcmp(arg, "--pace") == 0
                               ? &request.pace
                               : &request.weeklyOff;
      if (*value != nullptr || i == argc) return false;
      *value = argv[i++];
      continue;
    }
    if (!isCommand(arg) || !request.command.empty()) return false;
    request.command = arg;
    int wanted = 2;
    if (request.command == "--help" || request.command == "-h")
      wanted = 0;
    else if (request.command == "--plan" || request.command == "--progress")
      wanted = 1;
    if (argc - i < wanted) return false;
    request.operands.assign(argv + i, argv + i + wanted);
    i += wanted;
    // --replan's output is optional: the next argument unless an option.
    if (request.command == "--replan" && i < argc &&
        std::strncmp(argv[i], "--", 2) != 0)
      request.operands.push_back(argv[i++]);
  }
  if (request.command.empty()) return false;
  if ((request.paper || request.landscape) && request.command != "--export-pdf")
    return false;
  const bool modified = request.today || request.weeklyOff || request.pace;
  // The log's commands work on the plan as saved: today alone may be given.
  if (isLogCommand(request.command) && (request.weeklyOff || request.pace))
    return false;
  return !(modified &&
           (request.command == "--help" || request.command == "-h"));
}

// The values, checked before anything is read.
struct Changes {
  bool hasToday = false;
  std::chrono::year_month_day today;
  WeekdaySet weeklyOff = kNoWeekdays;
  int32_t pace = 0;  ///< 0 for none
  int32_t page = 0;  ///< --replan's
  int paper = wxPAPER_LETTER;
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

enum class ChartKind { kNone, kSvg, kPng };

ChartKind chartKind(std::string_view path) {
  auto endsWith = [path](std::string_view end) {
    return path.size() > end.size() &&
           path.substr(path.size() - end.size()) == end;
  };
  if (endsWith(".svg")) return ChartKind::kSvg;
  if (endsWith(".png")) return ChartKind::kPng;
  return ChartKind::kNone;
}

int checkChanges(const Request& request, Changes& changes) {
  if (request.paper != nullptr) {
    std::string name = request.paper;
    for (char& c : name) c = static_cast<char>(std::tolower(c));
    if (name == "a4")
      changes.paper = wxPAPER_A4;
    else if (name == "legal")
      changes.paper = wxPAPER_LEGAL;
    else if (name != "letter")
      return badValue("--paper", request.paper, "a4, letter or legal");
  }
  if (request.today != nullptr) {
    if (!isoDate(request.today, changes.today))
      return badValue("--today", request.today, "a date given as YYYY-MM-DD");
    changes.hasToday = true;
  }
  if (request.weeklyOff != nullptr &&
      !weekdayList(request.weeklyOff, changes.weeklyOff))
    return badValue("--weekly-off", request.weeklyOff,
                    "a comma list of mon, tue, wed, thu, fri, sat and sun");
  if (request.pace != nullptr && (!wholeNumber(request.pace, changes.pace) ||
                                  changes.pace < 1 || changes.pace > kPageMax))
    return badValue(
        "--pace", request.pace,
        "a number of pages a day from 1 to " + std::to_string(kPageMax));
  if ((request.command == "--replan" || request.command == "--log") &&
      !wholeNumber(request.operands[1], changes.page))
    return badValue(request.command.c_str(), request.operands[1],
                    "a page number");
  if (request.command == "--export-chart" &&
      chartKind(request.operands[1]) == ChartKind::kNone)
    return badValue("--export-chart", request.operands[1],
                    "a file name ending in .svg or .png");
  return kOk;
}

int usageError() {
  std::fputs(usageText().c_str(), stderr);
  return kUsage;
}

// The installed launcher starts the program in a working folder of its own
// and says in VELISTO_CALLER_DIR where the user started it: a relative file
// operand is meant from there. The command's other operands (pages) and the
// options' values stay as given.
void resolveFileOperands(Request& request) {
  const char* caller = std::getenv("VELISTO_CALLER_DIR");
  if (caller == nullptr || caller[0] != '/') return;
  static std::string resolved[3];
  for (size_t i = 0; i < request.operands.size() && i < 3; ++i) {
    const bool isFile = i == 0 ||
                        (i == 1 && request.command != "--log" &&
                         request.command != "--replan") ||
                        i == 2;
    const char* operand = request.operands[i];
    if (!isFile || operand[0] == '\0' || operand[0] == '/') continue;
    resolved[i] = std::string(caller) + "/" + operand;
    request.operands[i] = resolved[i].c_str();
  }
}

bool readPlan(const char* path, PlanInput& plan) {
  ParsedPlan read;
  std::string error;
  if (!loadPlanFile(path, read, error)) {
    std::fprintf(stderr, "velisto: %s: %s\n", path, error.c_str());
    return false;
  }
  plan = planFromFile(read.plan);
  return true;
}

// The reading log of the plan file at planPath. A log the old rule named
// after the plan's title, beside it, is taken over first and said once on
// standard error; one that cannot be is said and left where it is.
std::string readingLogOf(const char* planPath, const wxString& title) {
  const std::string logPath = progressPathOf(planPath);
  std::string unnamed, from, error;
  TakeOver done = TakeOver::None;
  if (!takeOverProgress(logPath, {progressPathBeside(planPath, title, unnamed)},
                        done, from, error))
    std::fprintf(stderr, "velisto: %s: %s\n", logPath.c_str(), error.c_str());
  else if (done != TakeOver::None)
    std::fprintf(stderr, "velisto: reading log %s from %s to %s\n",
                 done == TakeOver::Moved ? "moved" : "copied", from.c_str(),
                 logPath.c_str());
  return logPath;
}

// The plan from today at the page, then the weekly days off, then the pace,
// in that order, and the result held to the limits every plan keeps to.
int changePlan(const Request& request, const Changes& changes, const char* path,
               PlanInput& plan) {
  if (request.command == "--replan") {
    const wxDateTime now =
        changes.hasToday
            ? makeDate(static_cast<int>(changes.today.year()),
                       static_cast<int>(unsigned(changes.today.month())),
                       static_cast<int>(unsigned(changes.today.day())))
            : today();
    // As in the window: once today's reading is logged, the plan goes on
    // from tomorrow. A log that cannot be read is no log here.
    ProgressLog log;
    std::string error;
    const std::string logPath = readingLogOf(path, plan.title);
    if (!readProgressFile(logPath, log, error)) log.clear();
    const wxDateTime from = replanStart(log, now);
    const wxString problem = replanProblem(plan, changes.page, now, from);
    if (!problem.empty()) {
      // The first paragraph: the rest is advice for the window.
      std::fprintf(
          stderr, "velisto: %s: %s\n", path,
          static_cast<const char*>(problem.BeforeFirst('\n').utf8_str()));
      return kUsage;
    }
    plan = replanned(plan, changes.page, from);
  }
  if (changes.weeklyOff != kNoWeekdays)
    plan.daysOff = withWeeklyDaysOff(plan.daysOff, plan.start, plan.finish,
                                     changes.weeklyOff, kNoWeekdays);
  if (changes.pace != 0) {
    const PaceFinish found =
        finishAtPace(plan, changes.pace, changes.weeklyOff, kMaxPlanDays);
    if (!found.finish.IsValid()) {
      std::fprintf(stderr,
                   "velisto: --pace %d: pages %d to %d cannot be read at that "
                   "pace within the %d days a plan can run\n",
                   changes.pace, plan.firstPage, plan.lastPage, kMaxPlanDays);
      return kUsage;
    }
    plan.finish = found.finish;
    plan.daysOff = found.daysOff;
  }
  const wxString problem = planLimitProblem(plan.title, plan.start, plan.finish,
                                            markedDaysOff(plan.daysOff));
  if (!problem.empty()) {
    std::fprintf(stderr, "velisto: %s: as changed, %s\n", path,
                 static_cast<const char*>(problem.utf8_str()));
    return kUsage;
  }
  return kOk;
}

int printPlan(const PlanInput& plan) {
  const PlanNumbers numbers = computePlanNumbers(plan);
  const std::string out = planToText(plan, numbers, planRows(plan, numbers));
  return writeStandardOutput(out);
}

wxDateTime todayOf(const Changes& changes);

// The PDF gets the reading log beside the plan file for its chart page; a
// log that can not be read is said and left out.
int exportPlan(const ExportKind& kind, const PlanInput& plan, PdfExport pdf,
               const char* planPath, const Changes& changes, bool landscape,
               const char* out) {
  std::string error;
  PdfOptions options;
  if (kind.text == nullptr && pdf != nullptr) {
    options.today = todayOf(changes);
    options.paper = changes.paper;
    options.landscape = landscape;
    const std::string logPath = readingLogOf(planPath, plan.title);
    if (!readProgressFile(logPath, options.log, error)) {
      std::fprintf(stderr, "velisto: %s: %s; the report has no chart\n",
                   logPath.c_str(), error.c_str());
      options.log.clear();
    }
    error.clear();
  }
  const PdfWriter drawn = [pdf, &options](const PlanInput& p,
                                          const std::string& path,
                                          std::string& e) {
    return pdf != nullptr && pdf(p, options, path, e);
  };
  if (writeExport(kind, plan, out, drawn, error)) return kOk;
  std::fprintf(stderr, "velisto: %s: %s\n", out, error.c_str());
  return kCannotCreate;
}

// Written as Save writes a plan, so the window opens it as it would its own.
int savePlan(const PlanInput& plan, const char* out) {
  std::string bytes, error;
  if (serialisePlan(fileFromPlan(plan), bytes, error) &&
      writeFileAtomically(out, bytes, error))
    return kOk;
  std::fprintf(stderr, "velisto: %s: %s\n", out, error.c_str());
  return kCannotCreate;
}

wxDateTime todayOf(const Changes& changes) {
  if (!changes.hasToday) return today();
  return makeDate(static_cast<int>(changes.today.year()),
                  static_cast<int>(unsigned(changes.today.month())),
                  static_cast<int>(unsigned(changes.today.day())));
}

// The file a command writes, or nullptr: --log's own writing of the log is
// its purpose, not an output.
const char* outputOf(const Request& request) {
  if (request.command == "--replan")
    return request.operands.size() == 3 ? request.operands[2] : nullptr;
  if (request.command == "--export-chart" ||
      exportKindOfFlag(request.command) != nullptr)
    return request.operands[1];
  return nullptr;
}

// Whether a and b name one file: by device and inode, so that links, "./"
// and other spellings of the same file count. Two names of files not made
// yet are one when they are the same name in the same folder: a reading log
// not yet begun still has its place.
bool sameFile(const char* a, const std::string& b) {
  struct stat first {
  }, second{};
  const bool aIs = stat(a, &first) == 0;
  const int aError = errno;
  const bool bIs = stat(b.c_str(), &second) == 0;
  const int bError = errno;
  if (aIs && bIs)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  if (aIs || bIs || aError != ENOENT || bError != ENOENT) return false;
  auto split = [](const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos
               ? std::pair<std::string, std::string>(".", path)
               : std::pair<std::string, std::string>(
                     slash == 0 ? "/" : path.substr(0, slash),
                     path.substr(slash + 1));
  };
  const auto [aFolder, aName] = split(a);
  const auto [bFolder, bName] = split(b);
  return aName == bName && !aName.empty() && sameFile(aFolder.c_str(), bFolder);
}

// An output that is the plan file or its reading log would replace what the
// command reads: refused with nothing written. --replan saving over the plan
// it re-plans is Save's own kind of write, and is let be.
int checkOutput(const Request& request, const char* planPath,
                const PlanInput& plan) {
  const char* out = outputOf(request);
  if (out == nullptr) return kOk;
  if (request.command != "--replan" && sameFile(out, planPath)) {
    std::fprintf(stderr,
                 "velisto: %s: is the plan file %s itself; nothing was "
                 "written\n",
                 out, planPath);
    return kUsage;
  }
  // The log an old rule named after the title too: it is about to be
  // taken over.
  std::string error;
  for (const std::string& logPath :
       {progressPathOf(planPath),
        progressPathBeside(planPath, plan.title, error)}) {
    if (!logPath.empty() && sameFile(out, logPath)) {
      std::fprintf(stderr,
                   "velisto: %s: is the reading log %s of the plan; nothing "
                   "was written\n",
                   out, logPath.c_str());
      return kUsage;
    }
  }
  return kOk;
}

// --log, --progress and --export-chart: the reading log beside the plan
// file, named after it.
int runLogCommand(const Request& request, const Changes& changes,
                  const char* planPath, const PlanInput& plan, ChartPng png) {
  std::string error;
  const std::string logPath = readingLogOf(planPath, plan.title);
  const wxDateTime now = todayOf(changes);
  if (request.command == "--log") {
    if (changes.page < plan.firstPage - 1 || changes.page > plan.lastPage) {
      std::fprintf(stderr,
                   "velisto: --log: \"%s\" is not a page from %d to %d\n",
                   request.operands[1], plan.firstPage - 1, plan.lastPage);
      return kUsage;
    }
    if (!logProgress(logPath, now, changes.page, error)) {
      std::fprintf(stderr, "velisto: %s: %s\n", logPath.c_str(), error.c_str());
      return kCannotCreate;
    }
    return kOk;
  }
  ProgressLog log;
  if (!readProgressFile(logPath, log, error)) {
    std::fprintf(stderr, "velisto: %s: %s\n", logPath.c_str(), error.c_str());
    return kBadPlan;
  }
  if (request.command == "--progress") {
    // One look-up of each date's fields serves both its text and its day
    // in the plan: a log of years is printed in time linear in its lines.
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
             std::to_string(planned.at(
                 static_cast<int>((dayNumber(tm) - start).count()))) +
             "\t" + std::to_string(entry.page) + "\n";
    }
    const wxString sentence = standingSentence(standingOf(plan, log));
    out += sentence.empty() ? std::string("Nothing is logged yet.")
                            : sentence.utf8_string();
    out += "\n";
    return writeStandardOutput(out);
  }
  const char* out = request.operands[1];
  const ChartBox area{0, 0, kChartWidth, kChartHeight};
  const bool written =
      png != nullptr
          ? png(plan, log, now, out, error)
          : writeFileAtomically(
                out, chartSvg(chartGeometry(plan, log, now, area)), error);
  if (written) return kOk;
  std::fprintf(stderr, "velisto: %s: %s\n", out, error.c_str());
  return kCannotCreate;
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
  const std::string& option = request.command;
  if (option == "--help" || option == "-h") {
    return writeStandardOutput(usageText());
  }
  Changes changes;
  if (const int status = checkChanges(request, changes); status != kOk)
    return status;

  // No window, no trace: standard output carries the plan only.
  logEnable(false);
  // The PDF is drawn by the window library, which must be loaded before the
  // toolkit starts so that its parts start with it.
  auto drawing = [](const char* name, const char* what) {
    std::string error;
    void* function = windowFunction(name, error);
    if (function == nullptr)
      std::fprintf(stderr, "velisto: can not load the %s: %s\n", what,
                   error.c_str());
    return function;
  };
  const ExportKind* kind = exportKindOfFlag(option);
  PdfExport pdf = nullptr;
  if (kind != nullptr && kind->text == nullptr) {
    pdf = reinterpret_cast<PdfExport>(drawing(kPdfExport, "PDF drawing"));
    if (pdf == nullptr) return kCannotCreate;
  }
  ChartPng png = nullptr;
  if (option == "--export-chart" &&
      chartKind(request.operands[1]) == ChartKind::kPng) {
    png = reinterpret_cast<ChartPng>(drawing(kChartPng, "chart drawing"));
    if (png == nullptr) return kCannotCreate;
  }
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
  const char* path = request.operands[0];
  PlanInput plan;
  if (!readPlan(path, plan)) return kBadPlan;
  if (const int status = checkOutput(request, path, plan); status != kOk)
    return status;
  if (isLogCommand(option))
    return runLogCommand(request, changes, path, plan, png);
  if (const int status = changePlan(request, changes, path, plan);
      status != kOk)
    return status;
  if (option == "--plan") return printPlan(plan);
  if (option == "--replan")
    return request.operands.size() == 3 ? savePlan(plan, request.operands[2])
                                        : printPlan(plan);
  return exportPlan(*kind, plan, pdf, path, changes, request.landscape,
                    request.operands[1]);
}
