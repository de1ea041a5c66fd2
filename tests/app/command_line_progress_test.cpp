// The command line's reading log: --log, --progress and --export-chart run
// on a copy of the example plan with no display, and bad values refused with
// nothing written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "run_program.h"
#include "test_support.h"

namespace {

// Moby Dick: pages 1 to 250, 1 to 28 February 2003, 14 February off.
const std::string kMobyDick = planFixturePath("moby_dick.qrp");
// Named after the plan's file, whatever its title.
const std::string kLog = "plan.progress.csv";

// Gives each test a folder holding plan.qrp, a copy of the Moby Dick plan, and runs the program
// there, so commands can name files without a path. The file's name differs from the plan's title
// on purpose of these tests: a log named plan.progress.csv can only come from the file's name, one
// named Moby Dick.progress.csv only from the title.
class CommandLineProgress : public InTempFolder {
 protected:
  // The base's SetUp comes first, since the copy is written into the folder the base provides.
  void SetUp() override {
    InTempFolder::SetUp();
    writeFile(path("plan.qrp"), readFile(kMobyDick));
  }
  Outcome velisto(std::vector<std::string> args) {
    return runVelisto(std::move(args), dir_);
  }
};

}  // namespace

TEST_F(CommandLineProgress, LogKeepsOneLinePerDateAndProgressComparesThePlan) {
  struct Step {
    const char* today;
    const char* page;
  };
  // The dates come out of order and the 5th comes twice. The file expected below is sorted by
  // date, and the later entry for the 5th, page 50, has replaced page 30.
  for (const Step& step :
       {Step{"2003-02-07", "70"}, Step{"2003-02-04", "40"},
        Step{"2003-02-05", "30"}, Step{"2003-02-05", "50"}}) {
    const Outcome run =
        velisto({"--log", "plan.qrp", step.page, "--today", step.today});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(readFile(path(kLog)),
            "date,page\r\n2003-02-04,40\r\n2003-02-05,50\r\n2003-02-07,70\r\n");
  // No --today is given, and the closing sentence agrees with the last logged day: page 70 against
  // the planned 65 is 5 pages ahead.
  const Outcome progress = velisto({"--progress", "plan.qrp"});
  EXPECT_EQ(progress.status, 0) << progress.err;
  // The plan's to-pages on those dates are 38, 47 and 65 (--plan says so).
  EXPECT_EQ(progress.out,
            "2003-02-04\t38\t40\n2003-02-05\t47\t50\n2003-02-07\t65\t70\n"
            "You are 5 pages ahead of your plan.\n");
  const Outcome plan = velisto({"--plan", "plan.qrp"});
  EXPECT_NE(plan.out.find("38"), std::string::npos);
}

TEST_F(CommandLineProgress, ASpreadsheetsLogWithAMarkOrCrEndsIsRead) {
  // The first log starts with a UTF-8 byte order mark, the second ends its lines with a bare CR.
  // The mark's literal is closed before "date" because d and a are hex digits and would be read as
  // part of the \xBF escape.
  for (const std::string bytes : {"\xEF\xBB\xBF"
                                  "date,page\r\n2003-02-04,40\r\n",
                                  "date,page\r2003-02-04,40\r"}) {
    SCOPED_TRACE(bytes);
    writeFile(path(kLog), bytes);
    const Outcome progress = velisto({"--progress", "plan.qrp"});
    EXPECT_EQ(progress.status, 0) << progress.err;
    EXPECT_EQ(progress.out,
              "2003-02-04\t38\t40\nYou are 2 pages ahead of your plan.\n");
    const Outcome log =
        velisto({"--log", "plan.qrp", "50", "--today", "2003-02-05"});
    EXPECT_EQ(log.status, 0) << log.err;
    // Logging rewrites the whole file in the usual form: the mark is gone and the bare CRs have
    // become CRLF, in the old line as well as the new one.
    EXPECT_EQ(readFile(path(kLog)),
              "date,page\r\n2003-02-04,40\r\n2003-02-05,50\r\n");
  }
}

TEST_F(CommandLineProgress, TwentyWritersAtOnceKeepEveryEntry) {
  // Each writes its own date; started together, none may lose another's.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // Each round starts with no log, so the writers also compete to create it. In the first round
    // there is nothing to remove, and that failure does not matter.
    std::remove(path(kLog).c_str());
    std::vector<pid_t> writers;
    for (int day = 1; day <= 20; ++day) {
      char today[16];
      std::snprintf(today, sizeof today, "2003-02-%02d", day);
      // Forked by hand because velisto() gives back a finished run's outcome, which would make the
      // writers take turns.
      const pid_t pid = fork();
      if (pid == 0) {
        // The child enters the folder so that plan.qrp is found. It leaves by _exit, as a plain
        // exit would run the test program's own cleanup and flush its buffered output a second
        // time.
        if (chdir(dir_.c_str()) != 0) _exit(127);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        // execl returns only when it fails, so the line after it is reached only then, and its 127
        // fails the parent's status check. The temporary string holding the page lives until the
        // call is over.
        execl(VELISTO_BINARY, VELISTO_BINARY, "--log", "plan.qrp",
              std::to_string(day * 10).c_str(), "--today", today, nullptr);
        _exit(127);
      }
      writers.push_back(pid);
    }
    // Waiting begins only after all twenty are started; waiting inside the loop above would run
    // them one by one and test nothing about sharing the log.
    for (const pid_t pid : writers) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // One line for each day in date order, whatever order the writers finished in, with the page
    // ten times the day: the 7th gives "2003-02-07,70".
    std::string want = "date,page\r\n";
    for (int day = 1; day <= 20; ++day)
      want += "2003-02-" + std::string(day < 10 ? "0" : "") +
              std::to_string(day) + "," + std::to_string(day * 10) + "\r\n";
    EXPECT_EQ(readFile(path(kLog)), want);
  }
}

TEST_F(CommandLineProgress, ProgressWithNothingLoggedSaysSo) {
  const Outcome run = velisto({"--progress", "plan.qrp"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "Nothing is logged yet.\n");
  // Asking for progress only reads, so it must not leave an empty log behind.
  EXPECT_EQ(folderEntries(dir_).count(kLog), 0u);
}

TEST_F(CommandLineProgress, TheChartIsWrittenAsSvgOrPng) {
  ASSERT_EQ(
      velisto({"--log", "plan.qrp", "40", "--today", "2003-02-04"}).status, 0);
  const Outcome svg = velisto(
      {"--export-chart", "plan.qrp", "chart.svg", "--today", "2003-02-04"});
  EXPECT_EQ(svg.status, 0) << svg.err;
  const std::string text = readFile(path("chart.svg"));
  EXPECT_EQ(text.rfind("<?xml", 0), 0u);
  EXPECT_NE(text.find("width=\"800\" height=\"500\""), std::string::npos);
  EXPECT_NE(text.find(">Feb 1<"), std::string::npos);
  EXPECT_NE(text.find("<circle"), std::string::npos);
  EXPECT_NE(text.find("stroke-dasharray"), std::string::npos);

  const Outcome png = velisto({"--export-chart", "plan.qrp", "chart.png"});
  EXPECT_EQ(png.status, 0) << png.err;
  const std::string picture = readFile(path("chart.png"));
  // Guards the reads below, which reach up to byte 23. A PNG's first byte is not a letter, so its
  // name is looked for from byte 1. The size bytes 0x0320 and 0x01f4 are 800 and 500, the same as
  // the SVG's; the explicit length 8 keeps the literal's zero bytes from ending the string.
  ASSERT_GT(picture.size(), 24u);
  EXPECT_EQ(picture.substr(1, 3), "PNG");
  // Width and height in the header, big-endian.
  EXPECT_EQ(picture.substr(16, 8), std::string("\0\0\x03\x20\0\0\x01\xf4", 8));
}

TEST_F(CommandLineProgress, BadValuesAreRefusedAndNothingIsWritten) {
  writeFile(path("unsafe.qrp"),
            "../outside\r\n1\r\n250\r\n37652.5\r\n"
            "37679.5\r\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  // The plan ends at page 250, so 251 and -1 lie just outside what may be logged. Wrong arguments
  // give 64, while a plan file that is not there gives 2.
  const Case cases[] = {
      {{"--log", "plan.qrp", "251"}, 64, "not a page from 0 to 250"},
      {{"--log", "plan.qrp", "-1"}, 64, "not a page from 0 to 250"},
      {{"--log", "plan.qrp", "ten"}, 64, "not a page number"},
      {{"--log", "plan.qrp"}, 64, "usage:"},
      {{"--log", "plan.qrp", "5", "--today", "2003-02-30"}, 64, "--today"},
      {{"--log", "plan.qrp", "5", "--pace", "3"}, 64, "usage:"},
      {{"--progress", "plan.qrp", "--weekly-off", "sun"}, 64, "usage:"},
      {{"--export-chart", "plan.qrp", "chart.jpg"}, 64, ".svg or .png"},
      {{"--log", "missing.qrp", "5"}, 2, "missing.qrp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const Outcome run = velisto(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    // The listing is compared whole, so a log or chart left by any refused command would show, in
    // this case or in a later one.
    EXPECT_EQ(folderEntries(dir_),
              (std::set<std::string>{"plan.qrp", "unsafe.qrp"}));
  }
}

TEST_F(CommandLineProgress, ADamagedLogIsNamedAndLeftAsItIs) {
  // Dates that do not exist are refused like any other damage, never
  // handed to the toolkit's checks.
  for (const std::string damaged :
       {"date,page\r\n2003-02-04,forty\r\n", "date,page\r\n2003-02-30,40\r\n",
        "date,page\r\n2003-02-29,40\r\n", "date,page\r\n2003-04-31,40\r\n",
        "date,page\r\n0000-01-01,40\r\n", "date,page\r\n2003-00-10,40\r\n",
        "date,page\r\n2003-01-00,40\r\n"}) {
    writeFile(path(kLog), damaged);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--log", "plan.qrp", "40"},
          std::vector<std::string>{"--progress", "plan.qrp"},
          std::vector<std::string>{"--export-chart", "plan.qrp", "c.svg"}}) {
      SCOPED_TRACE(args[0] + " " + damaged);
      const Outcome run = velisto(args);
      EXPECT_NE(run.status, 0);
      EXPECT_NE(run.err.find(kLog), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("line 2"), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("assert"), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("internal check"), std::string::npos) << run.err;
      EXPECT_EQ(readFile(path(kLog)), damaged);
      EXPECT_EQ(folderEntries(dir_).count("c.svg"), 0u);
    }
  }
}

TEST_F(CommandLineProgress, TheLogIsFoundBesideThePlanFileUnderItsName) {
  // As the window writes it: after Save As "notes", the plan notes.qrp
  // (still titled Moby Dick) has notes.progress.csv. A name without .qrp
  // gets the ending added; a title that names no file does no harm.
  writeFile(path("notes.qrp"), readFile(kMobyDick));
  writeFile(path("plan.txt"), readFile(kMobyDick));
  writeFile(path("unsafe.qrp"),
            "../outside\r\n1\r\n250\r\n37652.5\r\n37679.5\r\n");
  for (const char* plan : {"notes.qrp", "plan.txt", "unsafe.qrp"}) {
    SCOPED_TRACE(plan);
    // Cuts the four characters of ".qrp": notes.qrp gives notes and so notes.progress.csv, while
    // plan.txt keeps its whole name and gives plan.txt.progress.csv.
    const std::string stem = std::string(plan).ends_with(".qrp")
                                 ? std::string(plan, std::strlen(plan) - 4)
                                 : std::string(plan);
    writeFile(path(stem + ".progress.csv"), "date,page\r\n2003-02-04,40\r\n");
    const Outcome progress = velisto({"--progress", plan});
    EXPECT_EQ(progress.status, 0) << progress.err;
    EXPECT_EQ(progress.out.rfind("2003-02-04\t", 0), 0u) << progress.out;
    const Outcome log = velisto({"--log", plan, "50", "--today", "2003-02-05"});
    EXPECT_EQ(log.status, 0) << log.err;
    EXPECT_EQ(readFile(path(stem + ".progress.csv")),
              "date,page\r\n2003-02-04,40\r\n2003-02-05,50\r\n");
  }
  // The title "../outside" would lead out of the folder if the log were named after it.
  EXPECT_FALSE(exists(dir_ + "/../outside.progress.csv"));
  EXPECT_EQ(folderEntries(dir_).count("Moby Dick.progress.csv"), 0u);
}

TEST_F(CommandLineProgress, ALogNamedAfterTheTitleIsTakenOverOnce) {
  // The old name, title + .progress.csv: moved when no Moby Dick.qrp owns
  // it, copied when one does, and said on standard error the once.
  const std::string old = "date,page\r\n2003-02-04,40\r\n";
  for (const bool owned : {false, true}) {
    SCOPED_TRACE(owned ? "owned" : "not owned");
    // The second round needs plan.qrp to be without a log again, because the first round's
    // takeover left one. The old log is written anew too, having been moved away.
    std::remove(path(kLog).c_str());
    writeFile(path("Moby Dick.progress.csv"), old);
    if (owned) writeFile(path("Moby Dick.qrp"), readFile(kMobyDick));
    const Outcome first = velisto({"--progress", "plan.qrp"});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out.rfind("2003-02-04\t38\t40\n", 0), 0u) << first.out;
    EXPECT_EQ(first.err, std::string("velisto: reading log ") +
                             (owned ? "copied" : "moved") +
                             " from Moby Dick.progress.csv to " + kLog + "\n");
    EXPECT_EQ(readFile(path(kLog)), old);
    EXPECT_EQ(exists(path("Moby Dick.progress.csv")), owned);
    // The second command must say nothing and add to the new log. In the owned round the old file
    // is still there, yet it is not copied over the new one again, and the entry for the 5th does
    // not reach it.
    const Outcome again =
        velisto({"--log", "plan.qrp", "50", "--today", "2003-02-05"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(readFile(path(kLog)), old + "2003-02-05,50\r\n");
  }
  // The owner's own log stays its own.
  EXPECT_EQ(readFile(path("Moby Dick.progress.csv")), old);
}

TEST_F(CommandLineProgress, ALongPlanFileNameGetsAShortLogName) {
  // A plan file's name may be near the limit; its log's and its lock's
  // names may not pass it.
  const std::string stem(250, 'p');
  // With its ending the name has 254 characters, within the usual limit of 255. Adding
  // ".progress.csv" to the full stem would make 263.
  writeFile(path(stem + ".qrp"), readFile(kMobyDick));
  const Outcome run =
      velisto({"--log", stem + ".qrp", "40", "--today", "2003-02-04"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::string log;
  // The log is found by listing the folder, so the test does not depend on which digits the
  // program chose.
  for (const std::string& name : folderEntries(dir_))
    if (name.ends_with(".progress.csv") && name[0] != '.') log = name;
  // The name's beginning, "~" and eight hex digits.
  EXPECT_EQ(log.rfind(std::string(200, 'p'), 0), 0u) << log;
  EXPECT_NE(log.find('~'), std::string::npos) << log;
  // The lock's name is six characters longer than the log's, so it is the one that must fit.
  EXPECT_LE(("." + log + ".lock").size(), 255u);
  EXPECT_TRUE(exists(path("." + log + ".lock")));
  EXPECT_EQ(readFile(path(log)), "date,page\r\n2003-02-04,40\r\n");
  // A separate run must arrive at the same short name from the plan's name, or it would find
  // nothing logged.
  const Outcome progress = velisto({"--progress", stem + ".qrp"});
  EXPECT_EQ(progress.out.rfind("2003-02-04\t38\t40\n", 0), 0u)
      << progress.out << progress.err;
}

TEST_F(CommandLineProgress, AnOldLogThatCannotBeTakenOverIsSaidAndLeft) {
  // Its lock cannot be made: the command goes on with no log, says why,
  // and the old log stays where it is.
  const std::string old = "date,page\r\n2003-02-04,40\r\n";
  writeFile(path("Moby Dick.progress.csv"), old);
  // A folder under the lock's name makes opening it as a file fail, whatever the user's rights.
  ASSERT_EQ(mkdir(path("." + kLog + ".lock").c_str(), 0700), 0);
  const std::string said = "velisto: " + kLog +
                           ": can not make its lock file ." + kLog +
                           ".lock: Is a directory; it was left as it is\n";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--progress", "plan.qrp"},
        std::vector<std::string>{"--replan", "plan.qrp", "40", "--today",
                                 "2003-02-04"}}) {
    SCOPED_TRACE(args[0]);
    const Outcome run = velisto(args);
    // Failing to take over the old log is only a warning: both commands still succeed and print
    // their result. As neither changes the old log or makes a new one, the second meets the same
    // state and says the same words.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, said);
    EXPECT_FALSE(run.out.empty());
    EXPECT_EQ(readFile(path("Moby Dick.progress.csv")), old);
    EXPECT_FALSE(exists(path(kLog)));
  }
}
