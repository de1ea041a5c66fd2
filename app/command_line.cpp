#include "command_line.h"

#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/imagjpeg.h>
#include <wx/init.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "dates.h"
#include "export.h"
#include "log.h"
#include "pdf_export.h"
#include "plan_core.h"
#include "plan_file.h"

namespace {

// Exit statuses, as sysexits.h names them.
constexpr int kOk = 0;
constexpr int kUsage = 64;
constexpr int kBadPlan = 2;
constexpr int kCannotCreate = 73;

const char* const kUsageText =
    "usage: velisto                                start the planner\n"
    "       velisto --plan FILE.qrp                print the plan of a plan "
    "file\n"
    "       velisto --export-pdf FILE.qrp OUT.pdf  write the printed plan as "
    "PDF\n"
    "       velisto --export-ics FILE.qrp OUT.ics  write the reading days as "
    "iCalendar\n"
    "       velisto --export-csv FILE.qrp OUT.csv  write the day table as CSV\n"
    "       velisto --help                         show this text\n";

bool isCommandLineOption(const char* arg) {
  for (const char* option : {"--help", "-h", "--plan", "--export-pdf",
                             "--export-ics", "--export-csv"})
    if (std::strcmp(arg, option) == 0) return true;
  return false;
}

int usageError() {
  std::fputs(kUsageText, stderr);
  return kUsage;
}

bool readPlan(const char* path, PlanInput& plan) {
  std::string bytes, error;
  if (!readPlanBytes(path, bytes, error) ||
      !planForExport(bytes, plan, error)) {
    std::fprintf(stderr, "velisto: %s: %s\n", path, error.c_str());
    return false;
  }
  return true;
}

int printPlan(const PlanInput& plan) {
  const PlanNumbers numbers = computePlanNumbers(plan);
  const std::string out = planToText(plan, numbers, planRows(plan, numbers));
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? kOk : kCannotCreate;
}

int exportPlan(const std::string& option, const PlanInput& plan,
               const char* out) {
  std::string error;
  bool written;
  if (option == "--export-pdf") {
    // The report's header pictures are JPEG files; without the handler the
    // pages would be drawn without them.
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr)
      wxImage::AddHandler(new wxJPEGHandler);
    written = exportPlanPdf(plan, out, error);
  } else {
    const PlanNumbers numbers = computePlanNumbers(plan);
    const std::vector<PlanRow> rows = planRows(plan, numbers);
    written = writeFileAtomically(
        out,
        option == "--export-ics" ? planToICalendar(plan, rows, iCalendarNow())
                                 : planToCsv(rows),
        error);
  }
  if (written) return kOk;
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
    std::fputs(kUsageText, stdout);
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
  return exportPlan(option, plan, argv[3]);
}
