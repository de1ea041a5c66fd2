// The command line's commands and options, one entry each: what the parser
// takes, which operands are files, the usage text, and what the tests hold
// the manual page and the README to.
#pragma once

#include <string>

/// What an operand is: a plan file read (resolved against the caller's
/// folder), a file written (likewise, and never one the command reads), a
/// number, or a word taken as given.
enum class Role { kFile, kOutput, kNumber, kWord };

struct Operand {
  const char* name;  ///< as the usage and the manual spell it
  Role role;
  /// Only the last may be: taken when an argument follows that does not
  /// start with "--".
  bool optional = false;
  /// One of a command with no optional operand may: given once or more, it
  /// takes every argument up to one that starts with "--" but those the
  /// operands after it take.
  bool repeats = false;
};

/// The most days --agenda lists.
inline constexpr int kMostAgendaDays = 366;

/// The options, as bits of Command::options.
enum OptionBit : unsigned {
  kTodayOption = 1u << 0,
  kWeeklyOffOption = 1u << 1,
  kPaceOption = 1u << 2,
  kPaperOption = 1u << 3,
  kLandscapeOption = 1u << 4,
  kAtOption = 1u << 5,
  kMinutesOption = 1u << 6,
  kRemindOption = 1u << 7,
  kKeepCalendarOption = 1u << 8,
  kChaptersOption = 1u << 9,
  kSaveChaptersOption = 1u << 10,
  kDaysOption = 1u << 11,
};

/// The calendar export's own options.
inline constexpr unsigned kCalendarOptions =
    kAtOption | kMinutesOption | kRemindOption | kKeepCalendarOption;

/// Options that change the plan before the command works on it; a command
/// that takes none of them works on the plan as saved.
inline constexpr unsigned kPlanChanges = kWeeklyOffOption | kPaceOption;

struct Option {
  const char* name;
  const char* value;  ///< its value as the usage names it; nullptr for none
  OptionBit bit;
  /// What the usage says it does, a line each; "{max}" is the most pages a
  /// plan can have, "{days}" the most days --agenda lists.
  const char* usage;
};

inline constexpr Option kOptions[] = {
    {"--today", "YYYY-MM-DD", kTodayOption, "take this date as today"},
    {"--weekly-off", "LIST", kWeeklyOffOption,
     "make these weekdays days off\n(LIST: mon,tue,wed,thu,fri,sat,sun)"},
    {"--pace", "N", kPaceOption,
     "finish on the first day by which\nN pages a day (1 to {max}) read it"},
    {"--paper", "a4|letter|legal", kPaperOption,
     "print on this paper (letter)"},
    {"--landscape", nullptr, kLandscapeOption, "turn the paper on its side"},
    {"--chapters", "FILE.csv", kChaptersOption,
     "end each day at a chapter end, the\nchapters read from FILE.csv\n"
     "(name,page lines)"},
    {"--save-chapters", nullptr, kSaveChaptersOption,
     "keep the chapters beside FILE.qrp"},
    {"--at", "HH:MM|all-day", kAtOption,
     "place each reading day at this time\nof day, or all day (the default)"},
    {"--minutes", "N", kMinutesOption, "each reading lasts N minutes (30)"},
    {"--remind", "N|HH:MM|none", kRemindOption,
     "remind N minutes before, or at HH:MM\non the day, or not (the default)"},
    {"--keep-calendar", "FILE.ics", kKeepCalendarOption,
     "write FILE.ics again after every\nchange of the plan (\"\" to stop)"},
    {"--days", "N", kDaysOption,
     "list N days from today (1 to {days};\n1 when not given)"},
};

/// What carries a command out.
enum class Handler {
  kHelp,
  kPrint,
  kReplan,
  kExport,
  kLog,
  kProgress,
  kTodayReading,
  kAgenda
};

inline constexpr int kMostOperands = 3;

struct Command {
  const char* name;
  const char* alias;  ///< another spelling, or nullptr
  Operand operands[kMostOperands];
  int operandCount;
  unsigned options;  ///< OptionBit
  Handler handler;
  /// What the usage says it does, a line each; nullptr for an export, whose
  /// kind says it.
  const char* usage;
  /// Whether its output may be the plan file it reads: saving a plan over
  /// itself is what Save does.
  bool mayReplacePlan = false;
};

inline constexpr unsigned kPlanOptions = kTodayOption | kWeeklyOffOption |
                                         kPaceOption | kChaptersOption |
                                         kSaveChaptersOption;

/// In the order of the usage and the manual.
inline constexpr Command kCommands[] = {
    {"--plan",
     nullptr,
     {{"FILE.qrp", Role::kFile}},
     1,
     kPlanOptions,
     Handler::kPrint,
     "print the plan of a plan file"},
    {"--replan",
     nullptr,
     {{"FILE.qrp", Role::kFile},
      {"PAGE", Role::kNumber},
      {"OUT.qrp", Role::kOutput, true}},
     3,
     kPlanOptions,
     Handler::kReplan,
     "re-plan from today at PAGE and\nsave it as OUT.qrp, or print it",
     true},
    {"--export-pdf",
     nullptr,
     {{"FILE.qrp", Role::kFile}, {"OUT.pdf", Role::kOutput}},
     2,
     kPlanOptions | kPaperOption | kLandscapeOption,
     Handler::kExport,
     nullptr},
    {"--export-ics",
     nullptr,
     {{"FILE.qrp", Role::kFile, false, true}, {"OUT.ics", Role::kOutput}},
     2,
     kPlanOptions | kCalendarOptions,
     Handler::kExport,
     nullptr},
    {"--export-csv",
     nullptr,
     {{"FILE.qrp", Role::kFile}, {"OUT.csv", Role::kOutput}},
     2,
     kPlanOptions,
     Handler::kExport,
     nullptr},
    {"--log",
     nullptr,
     {{"FILE.qrp", Role::kFile}, {"PAGE", Role::kNumber}},
     2,
     kTodayOption,
     Handler::kLog,
     "note PAGE as read up to today\nin the plan's reading log"},
    {"--progress",
     nullptr,
     {{"FILE.qrp", Role::kFile}},
     1,
     kTodayOption,
     Handler::kProgress,
     "print the log against the plan"},
    {"--export-chart",
     nullptr,
     {{"FILE.qrp", Role::kFile}, {"OUT.svg|OUT.png", Role::kOutput}},
     2,
     kTodayOption,
     Handler::kExport,
     nullptr},
    {"--today-reading",
     nullptr,
     {{"FILE.qrp|FOLDER", Role::kFile, false, true}},
     1,
     kTodayOption,
     Handler::kTodayReading,
     "print today's pages of each plan,\nor of the plans in FOLDER"},
    {"--agenda",
     nullptr,
     {{"FILE.qrp|FOLDER", Role::kFile, false, true}},
     1,
     kTodayOption | kDaysOption,
     Handler::kAgenda,
     "print each plan's pages of today, or\nof N days, and each day's total"},
    {"--help", "-h", {}, 0, 0, Handler::kHelp, "show this text"},
};

/// The command and its operands as the usage and the manual spell them, an
/// optional one in brackets, one that repeats followed by "...":
/// "--replan FILE.qrp PAGE [OUT.qrp]".
inline std::string spelled(const Command& command) {
  std::string text = command.name;
  for (int i = 0; i < command.operandCount; ++i) {
    const Operand& operand = command.operands[i];
    text += operand.optional ? " [" : " ";
    text += operand.name;
    if (operand.optional) text += "]";
    if (operand.repeats) text += "...";
  }
  return text;
}
