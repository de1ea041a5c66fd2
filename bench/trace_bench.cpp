// Trace records: logMessage against the least a record can cost, the same
// bytes appended to DEBUG.txt with one open, one write and one close, and
// written once to standard output (here /dev/null, as in the other
// benchmarks). Rounds of each alternate, so both see the same machine.
// Usage: trace_bench [ROUNDS]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "figures.h"
#include "log.h"
#include "sandbox.h"

namespace {

using Clock = std::chrono::steady_clock;

// About a plan page's worth: the days-off test's records, the most
// frequent of a visit.
constexpr int kRecords = 5000;

}  // namespace

int main(int argc, char** argv) {
  const int rounds = bench::roundsArgument(argc, argv, 5, 15);
  std::FILE* out = bench::figuresOutput();

  const Sandbox box("trace", false);
  if (chdir(box.work().c_str()) != 0) return 1;

  // The floor writes records as long as logMessage's, with a stamp of the
  // same form.
  std::vector<std::string> records;
  for (int i = 0; i < kRecords; ++i) {
    char record[200];
    std::snprintf(record, sizeof record,
                  "8:41:5.312 C01_dayOff test entry %d which is %d for %d\n",
                  i % 120, 20000 + i, 20500 + i % 700);
    records.push_back(record);
  }

  std::vector<double> logTimes, floorTimes;
  for (int round = 0; round < rounds; ++round) {
    logReset();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kRecords; ++i)
      logMessage("C01_dayOff", "test entry %d which is %d for %d\n", i % 120,
                 20000 + i, 20500 + i % 700);
    logTimes.push_back(bench::secondsSince(start) / kRecords);

    logReset();
    floorTimes.push_back(bench::writeRecordsAtFloor(records) / kRecords);
  }

  const double log = bench::median(logTimes), floor = bench::median(floorTimes);
  std::fprintf(out, "trace records, median of %d rounds of %d records:\n",
               rounds, kRecords);
  std::fprintf(out, "  logMessage           %8.3f us a record\n", log * 1e6);
  std::fprintf(out, "  open-write-close + stdout write %8.3f us a record\n",
               floor * 1e6);
  std::fprintf(out, "ratio trace-record %.3f target 1.10\n", log / floor);
  return 0;
}
