// Micro-benchmarks of the plan's core: day index, the days-off scan, the plan
// rows, grouping chapters into reading days, reading and writing a plan
// file, and several plans' week read from their files. The trace is off unless
// a benchmark's name says it is on ("Traced"): it appends to DEBUG.txt in the
// working folder once per record, and that cost is the plan page
// benchmark's subject.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "agenda.h"
#include "chapters.h"
#include "dates.h"
#include "days_off.h"
#include "log.h"
#include "on_track.h"
#include "plan_core.h"
#include "plan_file.h"
#include "sandbox.h"

namespace {

// A span of days days from 1 March 2024 with every third day off, 40 at most.
PlanInput makePlan(int days) {
  PlanInput plan;
  plan.title = "Moby Dick";
  plan.firstPage = 1;
  plan.lastPage = 720;
  plan.start = makeDate(2024, 3, 1);
  plan.finish = addDays(plan.start, days - 1);
  plan.daysOff = freshDaysOff();
  for (int i = 0; i < 40 && 1 + 3 * i < days; ++i)
    plan.daysOff.push_back(dayIndexOf(addDays(plan.start, 1 + 3 * i)));
  return plan;
}

// The trace's copy on standard output would mix with the results.
class TraceOn {
 public:
  TraceOn() : mSaved(dup(1)) {
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
    logReset();
    logEnable(true);
  }
  ~TraceOn() {
    logEnable(false);
    std::fflush(stdout);
    dup2(mSaved, 1);
    close(mSaved);
  }
  TraceOn(const TraceOn&) = delete;
  TraceOn& operator=(const TraceOn&) = delete;

 private:
  int mSaved;
};

void BM_DayIndex(benchmark::State& state) {
  const wxDateTime d = makeDate(2024, 7, 14);
  for (auto _ : state) benchmark::DoNotOptimize(dayIndexOf(d));
}
BENCHMARK(BM_DayIndex);

void BM_DayOffPosition(benchmark::State& state) {
  const PlanInput plan = makePlan(123);
  // Not a day off: the whole list is scanned.
  const wxDateTime d = addDays(plan.start, 2);
  for (auto _ : state)
    benchmark::DoNotOptimize(dayOffPosition(plan.daysOff, d));
}
BENCHMARK(BM_DayOffPosition);

void BM_DayOffPositionTraced(benchmark::State& state) {
  const PlanInput plan = makePlan(123);
  const wxDateTime d = addDays(plan.start, 2);
  TraceOn trace;
  for (auto _ : state)
    benchmark::DoNotOptimize(dayOffPosition(plan.daysOff, d));
}
BENCHMARK(BM_DayOffPositionTraced);

void BM_CountDaysOff(benchmark::State& state) {
  const PlanInput plan = makePlan(123);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        countDaysOff(plan.daysOff, plan.start, plan.finish));
}
BENCHMARK(BM_CountDaysOff);

void BM_PlanRows(benchmark::State& state) {
  const PlanInput plan = makePlan(static_cast<int>(state.range(0)));
  const PlanNumbers numbers = computePlanNumbers(plan);
  for (auto _ : state) benchmark::DoNotOptimize(planRows(plan, numbers));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlanRows)->Arg(123)->Arg(366)->Arg(1096);

// A year of days stepped one at a time, each with its index and weekday:
// the day-by-day work of the plan page, the calendars and the searches.
void BM_StepAYear(benchmark::State& state) {
  const wxDateTime first = makeDate(2024, 1, 1);
  for (auto _ : state) {
    int32_t sum = 0;
    wxDateTime d = first;
    for (int i = 0; i < 366; ++i, d = next(d))
      sum += dayIndexOf(d) + dayOfMonth(d);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 366);
}
BENCHMARK(BM_StepAYear)->Unit(benchmark::kMicrosecond);

void BM_FormatDate(benchmark::State& state) {
  const wxDateTime d = makeDate(2024, 7, 14);
  for (auto _ : state) benchmark::DoNotOptimize(formatDate(d));
}
BENCHMARK(BM_FormatDate);

// --pace 2 on a 2,000-page plan with Sundays off: the first finish that
// keeps to it is about 1,170 days out, each day before it tried.
void BM_FinishAtPace(benchmark::State& state) {
  PlanInput plan = makePlan(7);
  plan.start = makeDate(2021, 1, 4);
  plan.finish = addDays(plan.start, 6);
  plan.lastPage = 2000;
  plan.daysOff = freshDaysOff();
  const WeekdaySet sundays = weekdayBit(wxDateTime::Sun);
  for (auto _ : state)
    benchmark::DoNotOptimize(finishAtPace(plan, 2, sundays, 4 * 366));
}
BENCHMARK(BM_FinishAtPace)->Unit(benchmark::kMillisecond);

void BM_PlanSentence(benchmark::State& state) {
  const PlanInput plan = makePlan(123);
  const PlanNumbers numbers = computePlanNumbers(plan);
  for (auto _ : state) benchmark::DoNotOptimize(planSentence(plan, numbers));
}
BENCHMARK(BM_PlanSentence);

void BM_SerialisePlan(benchmark::State& state) {
  const PlanFile file = fileFromPlan(makePlan(123));
  std::string bytes, error;
  for (auto _ : state) {
    serialisePlan(file, bytes, error);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_SerialisePlan);

void BM_ParsePlan(benchmark::State& state) {
  std::string bytes, error;
  serialisePlan(fileFromPlan(makePlan(123)), bytes, error);
  for (auto _ : state) {
    ParsedPlan parsed;
    benchmark::DoNotOptimize(parsePlan(bytes, parsed, error));
  }
}
BENCHMARK(BM_ParsePlan);

void BM_ReadPlanFile(benchmark::State& state) {
  std::string bytes, error;
  serialisePlan(fileFromPlan(makePlan(123)), bytes, error);
  const std::string path = "read.qrp";
  writeFileAtomically(path, bytes, error);
  for (auto _ : state) {
    std::string read;
    ParsedPlan parsed;
    const bool ok =
        readPlanBytes(path, read, error) && parsePlan(read, parsed, error);
    if (!ok) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_ReadPlanFile);

// Each write is flushed to the disk before the rename, so this is the disk's
// speed as much as ours.
void BM_WritePlanFile(benchmark::State& state) {
  std::string bytes, error;
  serialisePlan(fileFromPlan(makePlan(123)), bytes, error);
  for (auto _ : state) {
    if (!writeFileAtomically("write.qrp", bytes, error))
      state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_WritePlanFile)->Unit(benchmark::kMicrosecond);

// chapters chapters, nine in ten of 1 to 4 pages and one in ten of 10 to
// 25, so that some are split; the same book every run.
Chapters variedChapters(int chapters, int32_t& lastPage) {
  std::mt19937 random(1000);
  std::uniform_int_distribution<int> percent(1, 100), shortOne(1, 4),
      longOne(10, 25);
  Chapters list;
  int32_t page = 1;
  for (int i = 0; i < chapters; ++i) {
    list.push_back({wxString::Format("Chapter %d", i + 1), page});
    page += percent(random) <= 90 ? shortOne(random) : longOne(random);
  }
  lastPage = page - 1;
  return list;
}

// A book's chapters over reading days: split, grouped (the largest day as
// small as it can be, with the tie rule) and labelled. Two years is about
// 730 reading days.
void BM_ChapterDays(benchmark::State& state) {
  int32_t lastPage = 0;
  const Chapters chapters =
      variedChapters(static_cast<int>(state.range(0)), lastPage);
  const auto days = static_cast<int32_t>(state.range(1));
  for (auto _ : state)
    benchmark::DoNotOptimize(planChapterDays(chapters, 1, lastPage, days));
  state.counters["pages"] = lastPage;
}
BENCHMARK(BM_ChapterDays)
    ->Args({1000, 730})
    ->Args({100, 730})
    ->Args({1000, 3650})
    ->Unit(benchmark::kMillisecond);

// The earliest finish at a pace, one day count after another, as a caller
// looking for it would.
void BM_ChaptersEarliestAtPace(benchmark::State& state) {
  int32_t lastPage = 0;
  const Chapters chapters = variedChapters(1000, lastPage);
  for (auto _ : state) {
    int32_t days = 1;
    while (!chaptersKeepPace(chapters, 1, lastPage, days, 8)) ++days;
    benchmark::DoNotOptimize(days);
  }
}
BENCHMARK(BM_ChaptersEarliestAtPace)->Unit(benchmark::kMillisecond);

// Several plans' reading over a week, from plan files and their logs: each
// plan read once, its day table made once.
void BM_Agenda(benchmark::State& state) {
  const auto plans = static_cast<int>(state.range(0));
  std::vector<std::string> paths;
  std::string error;
  mkdir("agenda", 0755);
  for (int i = 0; i < plans; ++i) {
    PlanInput plan = makePlan(60 + i % 300);
    plan.start = addDays(makeDate(2024, 3, 1), -(i % 50));
    plan.finish = addDays(plan.start, 60 + i % 300);
    std::string bytes;
    serialisePlan(fileFromPlan(plan), bytes, error);
    const std::string path = "agenda/plan-" + std::to_string(i) + ".qrp";
    if (!writeFileAtomically(path, bytes, error) ||
        !writeFileAtomically(
            "agenda/plan-" + std::to_string(i) + ".progress.csv",
            "date,page\r\n2024-02-28,40\r\n", error))
      state.SkipWithError(error.c_str());
    paths.push_back(path);
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(makeAgenda(paths, makeDate(2024, 3, 1), 7));
}
BENCHMARK(BM_Agenda)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Files go to a folder of their own.
  const Sandbox box("bench");
  if (chdir(box.work().c_str()) != 0) return 1;
  logEnable(false);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
