// The command line's today's reading: a line for each plan with pages to read
// on the given day, from plan files and folders of them, with the standing of
// each plan's reading log; plans with nothing today print nothing, and a plan
// that cannot be read is said while the others are still listed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "run_program.h"
#include "test_support.h"

namespace {

// Wednesday 5 February 2003, day 4 of the plans below (serial 37646).
constexpr const char* kToday = "2003-02-05";

// Pages 1 to 100 from Saturday 1 to Monday 10 February 2003: 42-51 today,
// 41 planned by the end of the 4th (--plan says so).
std::string tenDays(const std::string& title, const std::string& more = "") {
  return title + "\r\n1\r\n100\r\n37642.5\r\n37651.5\r\n" + more;
}

std::string logOf(const std::string& lines) { return "date,page\r\n" + lines; }

struct PlanCase {
  const char* file;
  std::string plan;
  std::string log;   ///< the reading log's bytes; empty for none
  std::string line;  ///< what is printed for it; empty for nothing
};

// In name order, as a folder lists them.
const std::vector<PlanCase>& planCases() {
  static const std::vector<PlanCase> cases = {
      {"ahead.qrp", tenDays("Ahead"), logOf("2003-02-04,42\r\n"),
       "Ahead: pages 42-51 (10 pages), 1 page ahead\n"},
      {"behind.qrp", tenDays("Behind"),
       logOf("2003-02-03,25\r\n2003-02-04,28\r\n"),
       "Behind: pages 42-51 (10 pages), 13 pages behind\n"},
      // The log's standing is left out, the pages are not.
      {"damaged_log.qrp", tenDays("Damaged log"), "not a reading log\r\n",
       "Damaged log: pages 42-51 (10 pages)\n"},
      // Today, 5 February 2003, is day 401 of the plan file's count.
      {"day_off.qrp", tenDays("Day off", "401\r\n"), "", ""},
      {"ended.qrp", "Ended\r\n1\r\n100\r\n37642.5\r\n37645.5\r\n", "", ""},
      {"finished.qrp", tenDays("Finished"), logOf("2003-02-04,100\r\n"), ""},
      {"not_started.qrp", "Not started\r\n1\r\n100\r\n37647.5\r\n37656.5\r\n",
       "", ""},
      {"on_track.qrp", tenDays("On track"), logOf("2003-02-04,41\r\n"),
       "On track: pages 42-51 (10 pages), on track\n"},
      {"one_page.qrp", "One page\r\n1\r\n10\r\n37642.5\r\n37651.5\r\n",
       logOf("2003-02-04,3\r\n"),
       "One page: page 6 (1 page), 2 pages behind\n"},
      // Nothing logged: no standing; no title: the file's name.
      {"untitled.qrp", tenDays(""), "", "untitled: pages 42-51 (10 pages)\n"},
  };
  return cases;
}

class CommandLineToday : public WithTempFolder {
 protected:
  // The cases' plans and logs in folder (made when missing), with a plan
  // that cannot be read and files and folders that are not plans.
  void writePlans(const std::string& folder) {
    mkdir(folder.c_str(), 0755);
    for (const PlanCase& c : planCases()) {
      writeFile(folder + "/" + c.file, c.plan);
      if (!c.log.empty()) {
        const std::string stem(c.file, std::string(c.file).size() - 4);
        writeFile(folder + "/" + stem + ".progress.csv", c.log);
      }
    }
    writeFile(folder + "/broken.qrp", "Broken\r\n1\r\n100\r\n");
    writeFile(folder + "/notes.txt", tenDays("Not a plan's name"));
    mkdir((folder + "/inner.qrp").c_str(), 0755);
    writeFile(folder + "/inner.qrp/deeper.qrp", tenDays("Deeper"));
  }

  Outcome velisto(std::vector<std::string> args) {
    args.push_back("--today");
    args.push_back(kToday);
    return runVelisto(std::move(args), dir_);
  }

  // All the cases' lines, in their order.
  static std::string allLines() {
    std::string lines;
    for (const PlanCase& c : planCases()) lines += c.line;
    return lines;
  }
};

}  // namespace

TEST_F(CommandLineToday, EachPlanFileGivesItsLineOrNothing) {
  writePlans(path("books"));
  for (const PlanCase& c : planCases()) {
    SCOPED_TRACE(c.file);
    const Outcome run = velisto({"--today-reading", path("books/") + c.file});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.line);
    // Only the damaged log is said.
    EXPECT_EQ(run.err.empty(), std::string(c.file) != "damaged_log.qrp")
        << run.err;
  }
}

TEST_F(CommandLineToday, AFolderListsItsPlansInNameOrderAndSaysTheUnreadable) {
  writePlans(path("books"));
  const std::string logBefore = readFile(path("books/behind.progress.csv"));
  // Before or after the option, the folder with a trailing slash or not.
  for (const std::string folder : {"books", "books/"}) {
    SCOPED_TRACE(folder);
    const Outcome run =
        folder == "books"
            ? runVelisto({"--today-reading", folder, "--today", kToday}, dir_)
            : runVelisto({"--today", kToday, "--today-reading", folder}, dir_);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, allLines());
    EXPECT_NE(run.err.find("velisto: books/broken.qrp: "), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("velisto: books/damaged_log.progress.csv: "),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("notes.txt"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("inner.qrp"), std::string::npos) << run.err;
  }
  // Only read.
  EXPECT_EQ(readFile(path("books/behind.progress.csv")), logBefore);
}

TEST_F(CommandLineToday, SeveralFilesAndFoldersAreListedInTheOrderGiven) {
  mkdir(path("empty").c_str(), 0755);
  writePlans(path("books"));
  writeFile(path("books/broken.qrp"), tenDays("Mended"));
  writeFile(path("single.qrp"), tenDays("Single"));
  const std::string single = "Single: pages 42-51 (10 pages)\n";
  const std::string ahead = "Ahead: pages 42-51 (10 pages), 1 page ahead\n";
  // The folder's lines, the mended plan's in its name's place.
  std::string folder;
  for (const PlanCase& c : planCases()) {
    folder += c.line;
    if (std::string(c.file) == "behind.qrp")
      folder += "Mended: pages 42-51 (10 pages)\n";
  }
  struct Case {
    std::vector<std::string> operands;
    int status;
    std::string out;
    std::string err;  ///< what standard error holds; empty for nothing
  };
  const Case cases[] = {
      {{"single.qrp", "books/behind.qrp", "single.qrp"},
       0,
       single + "Behind: pages 42-51 (10 pages), 13 pages behind\n" + single,
       ""},
      {{"empty"}, 0, "", ""},
      {{"books/day_off.qrp", "books/finished.qrp", "empty"}, 0, "", ""},
      // One that cannot be read is said; the others are still listed.
      {{"missing.qrp", "single.qrp", "books/ahead.qrp"},
       2,
       single + ahead,
       "velisto: missing.qrp: "},
      // A whole folder as one of several; this one has no plan that cannot
      // be read, only a log.
      {{"single.qrp", "books", "books/ahead.qrp"},
       0,
       single + folder + ahead,
       "velisto: books/damaged_log.progress.csv: "},
      {{"single.qrp", "no-such-folder/"},
       2,
       single,
       "velisto: no-such-folder/: "},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--today-reading"};
    args.insert(args.end(), c.operands.begin(), c.operands.end());
    SCOPED_TRACE(testing::PrintToString(c.operands));
    const Outcome run = velisto(args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    if (c.err.empty())
      EXPECT_EQ(run.err, "");
    else
      EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
  }
}

// The installed launcher runs the program in a folder of its own and says
// where the user was: every relative operand is meant from there.
TEST_F(CommandLineToday, RelativeOperandsAreTakenFromTheCallersFolder) {
  mkdir(path("caller").c_str(), 0755);
  mkdir(path("elsewhere").c_str(), 0755);
  writeFile(path("caller/single.qrp"), tenDays("Single"));
  writePlans(path("caller/books"));
  const Outcome run = runProgram(
      {"env", "VELISTO_CALLER_DIR=" + path("caller"), VELISTO_BINARY,
       "--today-reading", "single.qrp", "books", path("caller/single.qrp"),
       "books/ahead.qrp", "--today", kToday},
      path("elsewhere"));
  EXPECT_EQ(run.status, 2);
  const std::string single = "Single: pages 42-51 (10 pages)\n";
  EXPECT_EQ(run.out, single + allLines() + single + planCases()[0].line);
  EXPECT_NE(run.err.find("velisto: " + path("caller/books/broken.qrp") + ": "),
            std::string::npos)
      << run.err;
}

TEST_F(CommandLineToday, WrongUsageIsRefused) {
  writeFile(path("single.qrp"), tenDays("Single"));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--today-reading"},
        std::vector<std::string>{"--today-reading", "single.qrp",
                                 "--weekly-off", "sat"},
        std::vector<std::string>{"--today-reading", "single.qrp", "--today",
                                 "2003-02-30"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const Outcome run = runVelisto(args, dir_);
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.out, "");
  }
}
