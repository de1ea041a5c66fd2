// The program and the window library it loads: one table, checked by
// version, and one core between them.
#include "window_table.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dates.h"
#include "log.h"
#include "run_program.h"
#include "sample_plans.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A library of another build beside the program is refused wherever the
// library is needed, as a library that can not be loaded is, and nothing of
// its table is used: it holds no functions.
TEST(WindowTable, ALibraryOfAnotherVersionIsRefused) {
  TempFolder folder("window-table");
  const fs::path program = VELISTO_BINARY;
  fs::copy_file(program, folder.at("velisto"));
  fs::copy_file(program.parent_path() / "libvelisto_core.so",
                folder.at("libvelisto_core.so"));
  fs::copy_file(VELISTO_STALE_WINDOW_LIBRARY, folder.at(kWindowModule));
  const std::string plan =
      std::string(VELISTO_FIXTURES) + "/plans/moby_dick.qrp";
  const std::string refused =
      folder.at(kWindowModule) + ": window table version " +
      std::to_string(kWindowTableVersion + 1) + ", this program needs " +
      std::to_string(kWindowTableVersion) + "\n";
  struct Case {
    std::vector<std::string> args;
    const char* what;
    int status;
    const char* output;
  };
  for (const Case& c :
       {Case{{}, "window", 69, nullptr},
        Case{{"--export-pdf", plan, "out.pdf"}, "PDF drawing", 73, "out.pdf"},
        Case{{"--export-chart", plan, "out.png"},
             "chart drawing",
             73,
             "out.png"}}) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), folder.at("velisto"));
    const Outcome r = runProgram(args, folder.path());
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.err, std::string("velisto: can not load the ") + c.what + ": " +
                         refused);
    if (c.output != nullptr) {
      EXPECT_FALSE(exists(folder.at(c.output)));
    }
  }
}

// The trace's switch exists once: what the library sets is what the
// program sees. The chart's drawing switches the trace off, as the command
// line has it.
TEST(WindowTable, TheLibraryAndTheProgramShareOneTraceSwitch) {
  void* library = dlopen(VELISTO_WINDOW_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto entry =
      reinterpret_cast<WindowTableEntry>(dlsym(library, kWindowTableEntry));
  ASSERT_NE(entry, nullptr) << dlerror();
  const WindowTable* table = entry();
  ASSERT_EQ(table->version, kWindowTableVersion);

  wxApp::SetInstance(new wxAppConsole);
  wxInitializer toolkit;
  ASSERT_TRUE(toolkit.IsOk());
  logEnable(true);
  TempFolder folder("window-table");
  const PlanInput plan = samplePlan(1, 100, makeDate(2026, 12, 1), 10);
  std::string error;
  EXPECT_TRUE(table->exportChartPng(plan, {}, makeDate(2026, 12, 5),
                                    folder.at("chart.png"), error))
      << error;
  EXPECT_FALSE(logEnabled());
}

}  // namespace
