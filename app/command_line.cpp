#include "command_line.h"

#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/init.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "export.h"
#include "export_kinds.h"
#include "export_writer.h"
#include "log.h"
#include "plan_core.h"
#include "plan_file.h"

namespace {

// Exit statuses, as sysexits.h names them.
constexpr int kOk = 0;
constexpr int kUsage = 64;
constexpr int kBadPlan = 2;
constexpr int kCannotCreate = 73;

// The usage text; one line per export kind, from the table the File menu
// reads too.
std::string usageText() {
  std::string text =
      "usage: velisto                                start the planner\n"
      "       velisto --plan FILE.qrp                print the plan of a plan "
      "file\n";
  for (const ExportKind& kind : kExportKinds) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "       velisto %-12s FILE.qrp OUT.%s  %s\n", kind.flag,
                  kind.extension, kind.usage);
    text += line;
  }
  return text +
         "       velisto --help                         show this text\n";
}

bool isCommandLineOption(const char* arg) {
  for (const char* option : {"--help", "-h", "--plan"})
    if (std::strcmp(arg, option) == 0) return true;
  return exportKindOfFlag(arg) != nullptr;
}

int usageError() {
  std::fputs(usageText().c_str(), stderr);
  return kUsage;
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

int printPlan(const PlanInput& plan) {
  const PlanNumbers numbers = computePlanNumbers(plan);
  const std::string out = planToText(plan, numbers, planRows(plan, numbers));
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? kOk : kCannotCreate;
}

int exportPlan(const ExportKind& kind, const PlanInput& plan, const char* out) {
  std::string error;
  if (writeExport(kind, plan, out, error)) return kOk;
  std::fprintf(stderr, "velisto: %s: %s\n", out, error.c_str());
  return kCannotCreate;
}

}  // namespace

int runCommandLine(int argc, char** argv) {
  if (argc < 2) return -1;
  // Anything else (a toolkit option such as --display) is the window's.
  if (!isCommandLineOption(argv[1])) {
    if (std::strncmp(argv[1], "--", 2) == 0 &&
        std::strchr(argv[1], '=') == nullptr &&
        std::strcmp(argv[1], "--sync") != 0 &&
        std::strncmp(argv[1], "--gtk", 5) != 0 &&
        std::strncmp(argv[1], "--g-", 4) != 0)
      return usageError();
    return -1;
  }
  const std::string option = argv[1];
  if (option == "--help" || option == "-h") {
    if (argc != 2) return usageError();
    std::fputs(usageText().c_str(), stdout);
    return kOk;
  }
  const int wanted = option == "--plan" ? 3 : 4;
  if (argc != wanted) return usageError();

  // No window, no trace: standard output carries the plan only.
  logEnable(false);
  // A console application object: the window toolkit is never started, so
  // no display is needed. Drawing a PDF needs only the font and pen lists.
  wxApp::SetInstance(new wxAppConsole);
  wxInitializer toolkit;
  wxInitializeStockLists();
  if (!toolkit.IsOk()) {
    std::fputs("velisto: could not initialise the toolkit\n", stderr);
    return kCannotCreate;
  }
  PlanInput plan;
  if (!readPlan(argv[2], plan)) return kBadPlan;
  if (option == "--plan") return printPlan(plan);
  return exportPlan(*exportKindOfFlag(option), plan, argv[3]);
}
