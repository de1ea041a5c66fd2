// Every command at the limits of a plan: ten years from start to finish with
// ten thousand days-off entries (every weekend of the span, the rest days
// before it, which every day-off test looks through), given through the real
// window as the user gives them, and the command line on the same file.
// Prints each command's time, the trace records it wrote and the peak
// resident size so far, and a ratio line per command against its 1 s target.
// Usage (under an X server): big_plan_bench [PROGRAM]
// PROGRAM is the velisto program for the command line's figures.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../tests/plan/date_picks.h"
#include "C01App.h"
#include "figures.h"
#include "log.h"
#include "on_track.h"
#include "plan_limits.h"
#include "progress_file.h"
#include "sandbox.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string gProgram;
// Standard output carries the trace's copy; the figures go here.
std::FILE* gOut = stdout;

double peakMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

size_t traceRecords() {
  const std::string text = harness::debugLog();
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

void figure(const std::string& name, double seconds, size_t records,
            double mb) {
  std::fprintf(gOut, "  %-22s %8.3f s %8zu records  peak %6.1f MB\n",
               name.c_str(), seconds, records, mb);
  std::fprintf(gOut, "ratio big-%s %.3f target 1.00\n", name.c_str(), seconds);
  std::fflush(gOut);
}

class BigPlan : public DatePickTest {
 protected:
  std::string mPrefix;

  // Runs a command as the user gives it, until the window is quiet again.
  void command(const std::string& name, const std::function<void()>& give) {
    harness::resetDebugLog();
    const std::string shown = mPrefix + name;
    const Clock::time_point start = Clock::now();
    give();
    harness::flushUi();
    figure(shown, bench::secondsSince(start), traceRecords(), peakMb());
  }

  // The command line on the plan file: wall time and the child's peak.
  void commandLine(const std::string& name,
                   const std::vector<std::string>& args) {
    if (gProgram.empty()) return;
    std::vector<char*> argv{gProgram.data()};
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
      freopen("/dev/null", "w", stdout);
      execv(gProgram.c_str(), argv.data());
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double seconds = bench::secondsSince(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      std::fprintf(gOut, "  %s FAILED with %d\n", name.c_str(), status);
    figure(name, seconds, 0, usage.ru_maxrss / 1024.0);
  }

  void runCommands(const std::string& plan) {
    harness::sendMenu(ID_NEW);
    harness::flushUi();
    command("open", [&] {
      harness::answerNext({wxID_OK, wxString::FromUTF8(plan)});
      harness::sendMenu(ID_OPEN);
    });
    ASSERT_EQ(ui().mvecDaysOff.size(), size_t{kMaxDaysOff} + 2);
    const char* pages[] = {"page-book", "page-start", "page-finish",
                           "page-days-off", "page-plan"};
    for (int page = 0; page < 5; ++page)
      command(pages[page], [&] { harness::sendMenu(ID_PAGE_BOOK + page); });

    // A click on a weekend day of the first days-off calendar: un-marks it
    // (the list is full, so a new mark would be refused).
    harness::sendMenu(ID_PAGE_OFF);
    clicks::settle();
    QRCalendarCtrl* calendar = ui().pDateOff[0]->GetCalendar();
    const wxDateTime shown = calendar->GetDate();
    const wxDateTime first = ui().pDateStart->GetDate();
    wxUIActionSimulator sim;
    bool clicked = false;
    for (int day = 1; day <= 28 && !clicked; ++day) {
      const wxDateTime d = makeDate(year(shown), month(shown), day);
      const wxPoint where = clicks::dayPoint(calendar, day);
      if (before(d, first) || !clicks::onScreen(calendar, where) ||
          (d.GetWeekDay() != wxDateTime::Sat &&
           d.GetWeekDay() != wxDateTime::Sun))
        continue;
      sim.MouseMove(where);
      clicks::settle();
      const DaysOff was = ui().mvecDaysOff;
      command("calendar-click", [&] {
        sim.MouseClick();
        for (int turn = 0; turn < 2000 && ui().mvecDaysOff == was; ++turn) {
          wxMilliSleep(1);
          harness::flushUi();
        }
      });
      clicked = ui().mvecDaysOff != was;
      if (!clicked) std::fprintf(gOut, "  the click changed nothing\n");
      break;
    }
    harness::flushUi();

    command("plan-page", [&] { harness::sendMenu(ID_PAGE_PLAN); });
    command("preview", [&] { harness::sendMenu(ID_PREVIEW); });
    for (wxWindow* top : wxTopLevelWindows)
      // Closed as its close box would, which gives the main window back.
      if (top != ui().pFrame) top->Close(true);
    harness::flushUi();

    const struct {
      int id;
      const char* name;
      const char* file;
    } exports[] = {{ID_EXPORT_CSV, "export-csv", "/out.csv"},
                   {ID_EXPORT_ICS, "export-ics", "/out.ics"},
                   {ID_EXPORT_PDF, "export-pdf", "/out.pdf"}};
    for (const auto& e : exports)
      command(e.name, [&] {
        harness::answerNext(
            {wxID_OK, harness::workDir() + "/" + mPrefix + (e.file + 1)});
        harness::sendMenu(e.id);
      });

    // Saturdays given back: every weekend day of ten years looked at.
    command("weekly-days-off", [&] {
      tickWeekdays(weekdayBit(0));
      harness::sendMenu(ID_WEEKLY_OFF);
    });
    command("pace", [&] {
      harness::answerNext({wxID_OK, "5"});
      harness::sendMenu(ID_PACE);
    });
  }

  void tickWeekdays(WeekdaySet tick) {
    DialogAnswer answer;
    answer.fill = [tick](wxDialog* dialog) {
      for (wxWindow* child : dialog->GetChildren()) {
        auto* box = dynamic_cast<wxCheckBox*>(child);
        if (!box) continue;
        for (int w = 0; w < 7; ++w)
          if (box->GetLabel() == englishWeekDayName(w))
            box->SetValue((tick & weekdayBit(w)) != 0);
      }
    };
    harness::answerNext(answer);
  }
};

TEST_F(BigPlan, CommandsAtTheLimits) {
  const wxDateTime start = addDays(today(), 7);
  const wxDateTime finish = addDays(start, kMaxPlanDays - 1);
  std::string bytes =
      "Ten Years\r\n1\r\n9000\r\n" +
      std::to_string(static_cast<long>(serialOf(start))) + ".5\r\n" +
      std::to_string(static_cast<long>(serialOf(finish))) + ".5\r\n";
  int entries = 0;
  for (wxDateTime d = start; notAfter(d, finish); d = next(d))
    if (d.GetWeekDay() == wxDateTime::Sat ||
        d.GetWeekDay() == wxDateTime::Sun) {
      bytes += std::to_string(dayIndexOf(d)) + "\r\n";
      ++entries;
    }
  for (int i = 1; entries < kMaxDaysOff; ++i, ++entries)
    bytes += std::to_string(i) + "\r\n";
  const std::string plan =
      (harness::booksDir() + "/Ten Years.qrp").utf8_string();
  std::ofstream(plan, std::ios::binary) << bytes;
  std::fprintf(gOut,
               "%d days, %d days-off entries, bound %ld records a command\n",
               kMaxPlanDays, kMaxDaysOff, kLargePlanRecordBound);

  // Once as the program runs, once with the trace off: what the commands
  // cost beyond the records they write.
  for (const bool traced : {true, false}) {
    logEnable(traced);
    mPrefix = traced ? "" : "untraced-";
    std::fprintf(gOut, traced ? "with the trace:\n" : "without the trace:\n");
    runCommands(plan);
  }
  logEnable(true);
  std::fprintf(gOut, "window peak %.1f MB\n", peakMb());

  mPrefix = "";
  commandLine("cli-plan", {"--plan", plan});
  commandLine("cli-pace", {"--pace", "5", "--plan", plan});
  commandLine("cli-weekly-off", {"--weekly-off", "sun", "--plan", plan});
  const std::string out = harness::workDir().utf8_string();
  commandLine("cli-export-csv", {"--export-csv", plan, out + "/c.csv"});
  commandLine("cli-export-ics", {"--export-ics", plan, out + "/c.ics"});
  commandLine("cli-export-pdf", {"--export-pdf", plan, out + "/c.pdf"});
}

// One interaction a reader waits for, given rounds times: prepare (not
// timed) puts the window where the interaction starts, give is what the
// user does, timed until the window is quiet again. Against it, in the same
// run, the floor of the very records it wrote: each one written to standard
// output, then appended to DEBUG.txt with one open, one write and one close.
// Prints the median and spread of both, and the ratio of the medians: a
// ratio line with the target where there is one, else a floor line.
// extraFloor, when given, is the least the interaction's other work costs,
// timed with the records.
void interaction(const std::string& name, int rounds, double target,
                 const std::function<void()>& prepare,
                 const std::function<void()>& give,
                 const std::function<void()>& extraFloor = {}) {
  std::vector<double> times, floors;
  size_t records = 0;
  for (int round = 0; round < rounds; ++round) {
    prepare();
    harness::flushUi();
    harness::resetDebugLog();
    const Clock::time_point start = Clock::now();
    give();
    harness::flushUi();
    times.push_back(bench::secondsSince(start));
    const std::vector<std::string> written = bench::traceRecords();
    records = written.size();
    harness::resetDebugLog();
    const Clock::time_point floorStart = Clock::now();
    bench::writeRecordsAtFloor(written);
    if (extraFloor) extraFloor();
    floors.push_back(bench::secondsSince(floorStart));
  }
  const double time = bench::median(times), floor = bench::median(floors);
  const auto [least, most] = std::minmax_element(times.begin(), times.end());
  const auto [leastFloor, mostFloor] =
      std::minmax_element(floors.begin(), floors.end());
  std::fprintf(gOut,
               "  %-24s %8.2f ms (%.2f-%.2f), %6zu records, floor %7.2f ms "
               "(%.2f-%.2f)\n",
               name.c_str(), time * 1000, *least * 1000, *most * 1000, records,
               floor * 1000, *leastFloor * 1000, *mostFloor * 1000);
  if (target > 0)
    std::fprintf(gOut, "ratio %s %.3f target %.2f\n", name.c_str(),
                 time / floor, target);
  else
    std::fprintf(gOut, "floor %s %.3f\n", name.c_str(), time / floor);
  std::fflush(gOut);
}

// The least a safe save of bytes to path costs: a temporary file beside it
// written and synced, renamed over it, and the folder synced.
void writeSafely(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t written =
      write(fd, bytes.data(), bytes.size());
  fsync(fd);
  close(fd);
  rename(temp.c_str(), path.c_str());
  const std::string folder = path.substr(0, path.rfind('/'));
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir < 0) return;
  fsync(dir);
  close(dir);
}

// The plan page, a days-off click, the preview, Export PDF and Save of a
// typical plan (90 days, 12 off) and of one at the limits of its span
// (732 days, 120 off), each against its records' floor.
TEST_F(BigPlan, InteractionsAgainstTheirRecords) {
  const struct {
    const char* name;
    int days;
    int off;
    int lastPage;
    int rounds;
  } cases[] = {{"typical", 90, 12, 720, 9}, {"limits", 732, 120, 5000, 5}};
  for (const auto& c : cases) {
    const wxDateTime start = addDays(today(), 7);
    const wxDateTime finish = addDays(start, c.days - 1);
    std::string bytes =
        std::string("Interactions\r\n1\r\n") + std::to_string(c.lastPage) +
        "\r\n" + std::to_string(static_cast<long>(serialOf(start))) + ".5\r\n" +
        std::to_string(static_cast<long>(serialOf(finish))) + ".5\r\n";
    // Every third day from the second, as far as they go.
    for (int i = 0; i < c.off; ++i)
      bytes += std::to_string(dayIndexOf(addDays(start, 1 + 3 * i))) + "\r\n";
    const std::string plan =
        (harness::booksDir() + "/Interactions.qrp").utf8_string();
    std::ofstream(plan, std::ios::binary) << bytes;
    harness::sendMenu(ID_NEW);
    harness::flushUi();
    harness::answerNext({wxID_OK, wxString::FromUTF8(plan)});
    harness::sendMenu(ID_OPEN);
    harness::flushUi();
    ASSERT_EQ(ui().mvecDaysOff.size(), size_t(c.off) + 2);
    std::fprintf(gOut, "%s plan, %d days with %d off, %d rounds:\n", c.name,
                 c.days, c.off, c.rounds);
    const std::string suffix = std::string("-") + c.name;
    const auto noPreview = [&] {
      for (wxWindow* top : wxTopLevelWindows)
        if (top != ui().pFrame) top->Close(true);
    };

    interaction(
        "plan-page" + suffix, c.rounds, 1.20,
        [] { harness::sendMenu(ID_PAGE_BOOK); },
        [] { harness::sendMenu(ID_PAGE_PLAN); });

    // A click on the first days-off calendar's first reading day in view:
    // marks it, the next round's click takes the mark off again.
    harness::sendMenu(ID_PAGE_OFF);
    clicks::settle();
    QRCalendarCtrl* calendar = ui().pDateOff[0]->GetCalendar();
    const wxDateTime shown = calendar->GetDate();
    wxPoint where;
    for (int day = 1; day <= 28 && where == wxPoint(); ++day) {
      const wxDateTime d = makeDate(year(shown), month(shown), day);
      const wxPoint point = clicks::dayPoint(calendar, day);
      if (!before(d, start) && notAfter(d, finish) &&
          clicks::onScreen(calendar, point))
        where = point;
    }
    ASSERT_NE(where, wxPoint());
    wxUIActionSimulator sim;
    sim.MouseMove(where);
    clicks::settle();
    DaysOff was;
    const auto click = [&] {
      sim.MouseClick();
      for (int turn = 0; turn < 2000 && ui().mvecDaysOff == was; ++turn) {
        wxMilliSleep(1);
        harness::flushUi();
      }
    };
    // Each click apart from the one before by more than a double click's
    // time, untimed: a double click does not toggle the day.
    const auto apart = [&] {
      wxMilliSleep(600);
      harness::flushUi();
      was = ui().mvecDaysOff;
    };
    // Two clicks first, untimed: the first one may only focus the calendar.
    for (int warm = 0; warm < 2; ++warm) {
      apart();
      click();
    }
    interaction("days-off-click" + suffix, c.rounds, 0, apart, click);

    interaction("preview" + suffix, c.rounds, 0, noPreview,
                [] { harness::sendMenu(ID_PREVIEW); });
    noPreview();
    int round = 0;
    interaction(
        "export-pdf" + suffix, c.rounds, 0,
        [&] {
          harness::answerNext({wxID_OK, harness::workDir() + "/out-" + c.name +
                                            "-" + std::to_string(round++) +
                                            ".pdf"});
        },
        [] { harness::sendMenu(ID_EXPORT_PDF); });
    // Against the records and a safe write of the same bytes.
    interaction(
        "save" + suffix, c.rounds, 0, [] {}, [] { harness::sendMenu(ID_SAVE); },
        [&] {
          writeSafely(harness::workDir().utf8_string() + "/saved.qrp", bytes);
        });
  }
}

// Today's reading over two hundred plans with their logs: the window's list
// from the click to the filled dialog, then the book page's count.
TEST_F(BigPlan, TodaysReadingOfTwoHundredPlans) {
  const std::string books = harness::booksDir().utf8_string();
  for (int i = 0; i < 200; ++i) {
    const wxDateTime start = addDays(today(), -(i % 50));
    const wxDateTime finish = addDays(start, 60 + i % 300);
    const std::string name = books + "/plan-" + std::to_string(i);
    std::ofstream(name + ".qrp", std::ios::binary)
        << "Book " << i << "\r\n1\r\n"
        << 300 + i << "\r\n"
        << static_cast<long>(serialOf(start)) << ".5\r\n"
        << static_cast<long>(serialOf(finish)) << ".5\r\n"
        << dayIndexOf(addDays(today(), 1 + i % 5)) << "\r\n";
    std::ofstream(name + ".progress.csv", std::ios::binary)
        << "date,page\r\n"
        << progressDate(addDays(today(), -1)) << "," << i % 40 << "\r\n";
  }
  std::vector<double> listed, counted;
  for (int round = 0; round < 5; ++round) {
    harness::answerNext({wxID_CLOSE, ""});
    auto start = std::chrono::steady_clock::now();
    harness::sendMenu(ID_TODAYS_READING);
    listed.push_back(bench::secondsSince(start));
    harness::flushUi();
    start = std::chrono::steady_clock::now();
    harness::app().C01_showTodaysLine();
    counted.push_back(bench::secondsSince(start));
  }
  std::fprintf(gOut,
               "Today's reading of 200 plans: %.3f s (book page %.3f s)\n",
               bench::median(listed), bench::median(counted));
  std::fprintf(gOut, "ratio todays-reading-200 %.3f target 0.50\n",
               bench::median(listed));
}

}  // namespace

// The harness's main, with the program for the command line taken first.
namespace harness {
extern wxString gWorkDir;
void install();
}  // namespace harness

int main(int argc, char** argv) {
  if (argc > 1 && argv[1][0] != '-') {
    gProgram = argv[1];
    for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
    --argc;
  }
  testing::InitGoogleTest(&argc, argv);
  const Sandbox box("bench", true);
  if (chdir(box.work().c_str()) != 0) return 1;
  harness::gWorkDir = box.work();
  setenv("HOME", box.root().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (box.root() + "/config").c_str(), 1);
  gOut = bench::figuresOutput();
  wxApp::SetInstance(new C01App);
  if (!wxEntryStart(argc, argv)) return 1;
  harness::install();
  if (!wxTheApp->CallOnInit()) return 1;
  const int result = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
