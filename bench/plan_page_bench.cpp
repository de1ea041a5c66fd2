// Plan page: C01_setPlan for a 123-day span with 40 days off, a typical
// plan (90 days, 12 off) and a plan at the limits (732 days, 120 off), on
// the real window, against the floor its trace imposes: the very records it
// wrote, each written to standard output and appended with one open, write
// and close to the same file. Usage
// (under an X server): plan_page_bench [ROUNDS]
#include <fcntl.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "C01App.h"
#include "DatePanel.h"
#include "dates.h"
#include "days_off.h"
#include "figures.h"
#include "log.h"
#include "sandbox.h"

// The program's own wxIMPLEMENT_APP is in the window library's main, which
// this benchmark does not link.
C01App& wxGetApp() { return *static_cast<C01App*>(wxApp::GetInstance()); }

namespace {

using Clock = std::chrono::steady_clock;

struct PlanCase {
  const char* name;
  const char* ratioName;
  int spanDays;
  int daysOff;
  int lastPage;
  int callsPerRound;
};
constexpr PlanCase kCases[] = {
    {"plan page", "plan-page", 123, 40, 720, 20},
    {"plan page, typical", "plan-page-typical", 90, 12, 720, 20},
    {"plan page, limits", "plan-page-limits", 732, 120, 5000, 2},
};
constexpr int kPlanPage = 4;

std::FILE* gOut = stdout;

void failOnAssert(const wxString& file, int line, const wxString& func,
                  const wxString& cond, const wxString& msg) {
  std::fprintf(stderr, "wx assert %s:%d in %s: %s %s\n",
               static_cast<const char*>(file.utf8_str()), line,
               static_cast<const char*>(func.utf8_str()),
               static_cast<const char*>(cond.utf8_str()),
               static_cast<const char*>(msg.utf8_str()));
  std::abort();
}

void flushUi() {
  for (int round = 0; round < 5; ++round) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
  }
}

// A plan whose span starts a week from today, its days off spread evenly
// (every third day for the first plan).
void enterPlan(C01Widgets& ui, const PlanCase& c) {
  const wxDateTime start = addDays(today(), 7);
  const wxDateTime finish = addDays(start, c.spanDays - 1);
  ui.pTextTitle->SetValue("Moby Dick");
  // The pages and dates as Open puts them in: the plan, then its fields.
  PlanInput& plan = wxGetApp().C01_document().planToEdit();
  plan.firstPage = 1;
  plan.lastPage = c.lastPage;
  plan.start = start;
  plan.finish = finish;
  wxGetApp().C01_showDocument();
  DaysOff list = freshDaysOff();
  const int step = std::min(3, c.spanDays / c.daysOff);
  for (int i = 0; i < c.daysOff; ++i)
    list.push_back(dayIndexOf(addDays(start, 1 + step * i)));
  ui.mvecDaysOff = list;
}

// One arrival as the window makes it: a command of its own, so the records
// of many arrivals never add up to a command's bound.
void arrive(C01App* app) {
  const LogCommand command;
  app->C01_setPlan();
}

// C01_setPlan of one plan against its records' floor.
void measure(C01App* app, const PlanCase& c, int rounds) {
  enterPlan(app->testWidgets(), c);
  app->testWidgets().pNotebook->ChangeSelection(kPlanPage);
  arrive(app);
  flushUi();

  logReset();
  arrive(app);
  const std::vector<std::string> records = bench::traceRecords();
  size_t bytes = 0;
  for (const std::string& r : records) bytes += r.size();

  std::vector<double> planTimes, floorTimes, rawTimes, stdioTimes;
  for (int round = 0; round < rounds; ++round) {
    logReset();
    double spent = 0;
    for (int call = 0; call < c.callsPerRound; ++call) {
      const Clock::time_point start = Clock::now();
      arrive(app);
      spent += bench::secondsSince(start);
      // Repainting belongs to the event loop, not to the arrival.
      flushUi();
    }
    planTimes.push_back(spent / c.callsPerRound);

    // The floor: each record to standard output, then one open, write and
    // close of DEBUG.txt.
    logReset();
    double floorSpent = 0;
    for (int call = 0; call < c.callsPerRound; ++call)
      floorSpent += bench::writeRecordsAtFloor(records);
    floorTimes.push_back(floorSpent / c.callsPerRound);

    // The same appended through stdio, without standard output.
    logReset();
    const Clock::time_point start = Clock::now();
    for (int call = 0; call < c.callsPerRound; ++call) {
      for (const std::string& record : records) {
        if (std::FILE* file = std::fopen("DEBUG.txt", "ab")) {
          std::fputs(record.c_str(), file);
          std::fclose(file);
        }
      }
    }
    stdioTimes.push_back(bench::secondsSince(start) / c.callsPerRound);

    // The same with system calls and no stream: the least a record costs.
    logReset();
    const Clock::time_point rawStart = Clock::now();
    for (int call = 0; call < c.callsPerRound; ++call) {
      for (const std::string& record : records) {
        const int file = open("DEBUG.txt", O_WRONLY | O_APPEND | O_CREAT, 0666);
        if (file >= 0) {
          [[maybe_unused]] const ssize_t written =
              write(file, record.data(), record.size());
          close(file);
        }
      }
    }
    rawTimes.push_back(bench::secondsSince(rawStart) / c.callsPerRound);
  }

  const double plan = bench::median(planTimes),
               floor = bench::median(floorTimes);
  const auto [least, most] =
      std::minmax_element(planTimes.begin(), planTimes.end());
  std::fprintf(gOut,
               "%s, %d days with %d off, median of %d rounds of %d "
               "calls:\n",
               c.name, c.spanDays, c.daysOff, rounds, c.callsPerRound);
  std::fprintf(gOut,
               "  C01_setPlan          %8.3f ms (%zu records, %zu bytes)\n",
               plan * 1000, records.size(), bytes);
  std::fprintf(gOut, "  C01_setPlan spread   %8.3f to %.3f ms\n", *least * 1000,
               *most * 1000);
  std::fprintf(gOut, "  records' floor       %8.3f ms (standard output too)\n",
               floor * 1000);
  std::fprintf(gOut, "  stdio append         %8.3f ms (ratio %.3f)\n",
               bench::median(stdioTimes) * 1000,
               plan / bench::median(stdioTimes));
  std::fprintf(gOut,
               "  open-write-close     %8.3f ms (no standard output; ratio "
               "%.3f)\n",
               bench::median(rawTimes) * 1000, plan / bench::median(rawTimes));
  std::fprintf(gOut, "ratio %s %.3f target 1.20\n", c.ratioName, plan / floor);
  std::fflush(gOut);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = bench::roundsArgument(argc, argv, 5, 15);
  gOut = bench::figuresOutput();

  const Sandbox box("bench");
  if (chdir(box.work().c_str()) != 0) return 1;
  setenv("HOME", box.home().c_str(), 1);
  wxSetAssertHandler(failOnAssert);
  auto* app = new C01App;
  wxApp::SetInstance(app);
  // The window takes a lone argument for a plan file to open; the rounds
  // are the benchmark's own.
  int toolkitArgc = 1;
  if (!wxEntryStart(toolkitArgc, argv)) return 1;
  if (!wxTheApp->CallOnInit()) return 1;
  flushUi();

  for (const PlanCase& c : kCases) measure(app, c, rounds);

  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
