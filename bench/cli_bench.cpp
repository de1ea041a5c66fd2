// The command line against its floor: each command run as a whole process,
// alternating with a wxBase program that prints the same plan file, for wall
// time and peak resident memory. Then --progress over a ten-year daily log
// against --plan of the same plan: reading the log, the standing and the
// chart cost no more than their lines. Usage: cli_bench VELISTO FLOOR PLAN
// [RUNS] (PLAN's title must be Moby Dick: its log is named after it)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "figures.h"
#include "sandbox.h"

namespace {

struct Run {
  bool ok = false;
  double seconds = 0;
  double peakKiB = 0;
};

// One run in folder, with no display and its output thrown away.
Run runOnce(const std::vector<std::string>& args, const std::string& folder) {
  Run run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv;
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.seconds = bench::secondsSince(start);
  run.peakKiB = static_cast<double>(usage.ru_maxrss);
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s VELISTO FLOOR PLAN [RUNS]\n", argv[0]);
    return 2;
  }
  const std::string velisto = argv[1], floor = argv[2], given = argv[3];
  const int runs = argc > 4 ? std::max(7, std::atoi(argv[4])) : 15;
  const Sandbox box("cli");
  const std::string out = box.work() + "/out";
  // A copy in the sandbox: --export-ics keeps the calendar's memory beside
  // the plan, which must not land beside the one given (a test fixture).
  const std::string plan = box.work() + "/plan.qrp";
  {
    std::ifstream in(given, std::ios::binary);
    std::ofstream(plan, std::ios::binary) << in.rdbuf();
  }

  struct Command {
    const char* name;
    std::vector<std::string> args;
    bool target;  // held to the floor; the PDF may load what drawing needs
  };
  const Command commands[] = {
      {"plan", {velisto, "--plan", plan}, true},
      {"export-csv", {velisto, "--export-csv", plan, out + ".csv"}, true},
      {"export-ics", {velisto, "--export-ics", plan, out + ".ics"}, true},
      {"help", {velisto, "--help"}, true},
      {"export-pdf", {velisto, "--export-pdf", plan, out + ".pdf"}, false},
  };
  const std::vector<std::string> floorArgs = {floor, plan};

  std::printf("command line, medians of %d alternating runs:\n", runs);
  std::printf("  %-12s %9s %9s %9s %9s\n", "command", "ms", "KiB", "floor ms",
              "floor KiB");
  std::vector<std::string> ratios;
  for (const Command& command : commands) {
    runOnce(command.args, box.work());  // the file cache
    runOnce(floorArgs, box.work());
    std::vector<double> time[2], peak[2];
    for (int i = 0; i < runs; ++i) {
      const Run runs2[2] = {runOnce(command.args, box.work()),
                            runOnce(floorArgs, box.work())};
      for (int p = 0; p < 2; ++p) {
        if (!runs2[p].ok) {
          std::fprintf(stderr, "%s failed\n", p == 0 ? command.name : "floor");
          return 1;
        }
        time[p].push_back(runs2[p].seconds);
        peak[p].push_back(runs2[p].peakKiB);
      }
    }
    const double t = bench::median(time[0]), tf = bench::median(time[1]);
    const double m = bench::median(peak[0]), mf = bench::median(peak[1]);
    std::printf("  %-12s %9.1f %9.0f %9.1f %9.0f\n", command.name, t * 1000, m,
                tf * 1000, mf);
    if (command.target) {
      char line[128];
      std::snprintf(line, sizeof line, "ratio cli-%s-time %.3f target 1.20",
                    command.name, t / tf);
      ratios.push_back(line);
      std::snprintf(line, sizeof line, "ratio cli-%s-rss %.3f target 1.20",
                    command.name, m / mf);
      ratios.push_back(line);
    }
  }

  // A reading log of every day of ten years beside a copy of the plan.
  const std::string copy = box.work() + "/logged.qrp";
  int days = 0;
  {
    std::ifstream in(plan, std::ios::binary);
    std::ofstream(copy, std::ios::binary) << in.rdbuf();
    namespace ch = std::chrono;
    std::ofstream log(box.work() + "/logged.progress.csv", std::ios::binary);
    log << "date,page\r\n";
    const ch::sys_days from{ch::year{1998} / 1 / 1};
    const ch::sys_days to{ch::year{2007} / 12 / 31};
    days = (to - from).count() + 1;
    for (int i = 0; i < days; ++i) {
      const ch::year_month_day d{from + ch::days{i}};
      char line[32];
      std::snprintf(line, sizeof line, "%04d-%02u-%02u,%d\r\n",
                    static_cast<int>(d.year()), unsigned(d.month()),
                    unsigned(d.day()), i * 250 / days);
      log << line;
    }
  }
  const std::vector<std::string> progress = {velisto, "--progress", copy};
  const std::vector<std::string> planOnly = {velisto, "--plan", copy};
  runOnce(progress, box.work());
  runOnce(planOnly, box.work());
  std::vector<double> time[2];
  for (int i = 0; i < runs; ++i) {
    const Run pair[2] = {runOnce(progress, box.work()),
                         runOnce(planOnly, box.work())};
    for (int p = 0; p < 2; ++p) {
      if (!pair[p].ok) {
        std::fprintf(stderr, "%s failed\n", p == 0 ? "--progress" : "--plan");
        return 1;
      }
      time[p].push_back(pair[p].seconds);
    }
  }
  const double tp = bench::median(time[0]), tl = bench::median(time[1]);
  std::printf("  %-12s %9.1f ms, --plan %.1f ms (%d daily entries)\n",
              "progress", tp * 1000, tl * 1000, days);
  char ratio[128];
  std::snprintf(ratio, sizeof ratio,
                "ratio cli-progress-10y-vs-plan %.3f target 1.50", tp / tl);
  ratios.push_back(ratio);

  for (const std::string& line : ratios) std::printf("%s\n", line.c_str());
  return 0;
}
