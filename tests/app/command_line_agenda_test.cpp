// The command line's agenda: several plans' reading over today or a run of
// days, a tab-separated line per plan and day, then each day's total; plans
// finished or outside the days left out, a plan that cannot be read said
// while the others are still listed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "run_program.h"
#include "test_support.h"

namespace {

// Wednesday 5 February 2003.
constexpr const char* kToday = "2003-02-05";

// Pages 1 to 100 from Saturday 1 to Monday 10 February 2003, 10 a day.
std::string tenDays(const std::string& title, const std::string& more = "") {
  return title + "\r\n1\r\n100\r\n37642.5\r\n37651.5\r\n" + more;
}

std::string logOf(const std::string& lines) { return "date,page\r\n" + lines; }

struct PlanFiles {
  const char* file;
  std::string plan;
  std::string log;  ///< empty for none
};

const std::vector<PlanFiles>& plans() {
  static const std::vector<PlanFiles> files = {
      {"ahead.qrp", tenDays("Ahead"), logOf("2003-02-04,42\r\n")},
      {"behind.qrp", tenDays("Behind"),
       logOf("2003-02-03,25\r\n2003-02-04,28\r\n")},
      {"broken.qrp", "Broken\r\n1\r\n100\r\n", ""},
      // 6 February 2003 off: 11 pages a day on the others.
      {"day_off.qrp", tenDays("Day off", "402\r\n"), ""},
      {"finished.qrp", tenDays("Finished"), logOf("2003-02-04,100\r\n")},
      // No title; pages 1 to 30 from 6 February on.
      {"later.qrp", "\r\n1\r\n30\r\n37647.5\r\n37656.5\r\n", ""},
      {"past.qrp", "Past\r\n1\r\n100\r\n37642.5\r\n37645.5\r\n", ""},
  };
  return files;
}

// The folder's agenda of the 5th, 6th and 7th, as the plans' own tables
// (--plan) give their days.
const char* const kThreeDays =
    "2003-02-05\tAhead\t42\t51\t10\t1 page ahead\n"
    "2003-02-05\tBehind\t42\t51\t10\t13 pages behind\n"
    "2003-02-05\tDay off\t46\t56\t11\t\n"
    "2003-02-05\t\t\t\t31\t3 books\n"
    "2003-02-06\tAhead\t52\t61\t10\t1 page ahead\n"
    "2003-02-06\tBehind\t52\t61\t10\t13 pages behind\n"
    "2003-02-06\tDay off\t\t\tday off\t\n"
    "2003-02-06\tlater\t1\t4\t4\t\n"
    "2003-02-06\t\t\t\t24\t3 books\n"
    "2003-02-07\tAhead\t62\t71\t10\t1 page ahead\n"
    "2003-02-07\tBehind\t62\t71\t10\t13 pages behind\n"
    "2003-02-07\tDay off\t57\t67\t11\t\n"
    "2003-02-07\tlater\t5\t7\t3\t\n"
    "2003-02-07\t\t\t\t34\t4 books\n";

class CommandLineAgenda : public WithTempFolder {
 protected:
  void SetUp() override {
    mkdir(path("books").c_str(), 0755);
    for (const PlanFiles& p : plans()) {
      const std::string file = path("books/") + p.file;
      writeFile(file, p.plan);
      if (!p.log.empty())
        writeFile(file.substr(0, file.size() - 4) + ".progress.csv", p.log);
    }
    writeFile(path("books/notes.txt"), tenDays("Not a plan's name"));
  }

  Outcome velisto(std::vector<std::string> args) {
    args.insert(args.begin(), {"--today", kToday});
    return runVelisto(std::move(args), dir_);
  }
};

}  // namespace

TEST_F(CommandLineAgenda, AFolderListsEachPlansDaysAndEachDaysTotal) {
  const std::string logBefore = readFile(path("books/behind.progress.csv"));
  const Outcome run = velisto({"--agenda", "books", "--days", "3"});
  EXPECT_EQ(run.status, 2) << "the broken plan";
  EXPECT_EQ(run.out, kThreeDays);
  EXPECT_EQ(run.err.rfind("velisto: books/broken.qrp: ", 0), 0u) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  // Only read.
  EXPECT_EQ(readFile(path("books/behind.progress.csv")), logBefore);
}

TEST_F(CommandLineAgenda, FilesFoldersAndDays) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
  };
  const Case cases[] = {
      // Today alone without --days.
      {{"--agenda", "books/ahead.qrp", "books/later.qrp"},
       0,
       "2003-02-05\tAhead\t42\t51\t10\t1 page ahead\n"
       "2003-02-05\t\t\t\t10\t1 book\n"},
      // In the order given, a plan twice listed twice.
      {{"--days", "1", "--agenda", "books/day_off.qrp", "books/ahead.qrp",
        "books/day_off.qrp"},
       0,
       "2003-02-05\tDay off\t46\t56\t11\t\n"
       "2003-02-05\tAhead\t42\t51\t10\t1 page ahead\n"
       "2003-02-05\tDay off\t46\t56\t11\t\n"
       "2003-02-05\t\t\t\t32\t3 books\n"},
      // Nothing to list still gives each day's total.
      {{"--agenda", "books/finished.qrp", "books/past.qrp", "--days", "2"},
       0,
       "2003-02-05\t\t\t\t0\t0 books\n"
       "2003-02-06\t\t\t\t0\t0 books\n"},
      {{"--agenda", "books/missing.qrp", "books/later.qrp", "--days", "2"},
       2,
       "2003-02-05\t\t\t\t0\t0 books\n"
       "2003-02-06\tlater\t1\t4\t4\t\n"
       "2003-02-06\t\t\t\t4\t1 book\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Outcome run = velisto(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err.empty(), c.status == 0) << run.err;
  }
}

TEST_F(CommandLineAgenda, DaysOutsideOneToAYearAreRefused) {
  for (const char* days : {"0", "367", "-1", "two", ""}) {
    SCOPED_TRACE(days);
    const Outcome run = velisto({"--agenda", "books", "--days", days});
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("--days"), std::string::npos) << run.err;
  }
  // A year is the most.
  const Outcome year =
      velisto({"--agenda", "books/later.qrp", "--days", "366"});
  EXPECT_EQ(year.status, 0) << year.err;
  // 2004 is a leap year, yet its 29 February comes after the 366th day.
  EXPECT_TRUE(year.out.ends_with("\n2004-02-05\t\t\t\t0\t0 books\n"))
      << year.out.substr(year.out.size() - 60);
}
