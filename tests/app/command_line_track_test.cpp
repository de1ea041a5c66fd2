// The command line's re-planning, weekly days off, pace and fixed today:
// runs the built program with no display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run_program.h"
#include "test_support.h"

namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part);) parts.push_back(part);
  return parts;
}

// A plan file's date serial: days since 10 January 1900.
long serial(std::chrono::year_month_day date) {
  using namespace std::chrono;
  return (sys_days{date} - sys_days{year{1900} / 1 / 10}).count();
}

std::chrono::year_month_day localToday() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return std::chrono::year{tm.tm_year + 1900} /
         static_cast<unsigned>(tm.tm_mon + 1) /
         static_cast<unsigned>(tm.tm_mday);
}

const std::string kMobyDick = planFixturePath("moby_dick.qrp");
// Moby Dick as its file holds it: pages 1 to 250, 1 to 28 February 2003,
// 14 February (day index 410) off.
const std::string kMobyHead = "Moby Dick\r\n";

class CommandLineTrack : public InTempFolder {
 protected:
  // The program in the test's folder, with no display.
  Outcome velisto(std::vector<std::string> args) {
    return runVelisto(std::move(args), dir_);
  }
};

}  // namespace

TEST_F(CommandLineTrack, ReplanWritesThePlanFileSaveWould) {
  struct Case {
    const char* what;
    std::vector<std::string> args;  // OUT is appended after the command
    std::string bytes;
  };
  const Case cases[] = {
      {"from page 100 on Monday 10 February",
       {"--today", "2003-02-10", "--replan", kMobyDick, "100"},
       kMobyHead + "100\r\n250\r\n37651.5\r\n37669.5\r\n410\r\n"},
      {"the last page on the finish, today after the command",
       {"--replan", kMobyDick, "250", "OUT", "--today", "2003-02-28"},
       kMobyHead + "250\r\n250\r\n37669.5\r\n37669.5\r\n410\r\n"},
      {"the first page before the start",
       {"--today", "2003-01-25", "--replan", kMobyDick, "1"},
       kMobyHead + "1\r\n250\r\n37635.5\r\n37669.5\r\n410\r\n"},
      // Sundays 16 and 23 February: day indices 412 and 419.
      {"with Sundays off from today",
       {"--weekly-off", "Sun", "--today", "2003-02-10", "--replan", kMobyDick,
        "100"},
       kMobyHead + "100\r\n250\r\n37651.5\r\n37669.5\r\n410\r\n412\r\n419\r\n"},
      // 151 pages at 30: five reading days would put 31 on the first, so
      // six, over 14 February: Sunday 16 February.
      {"at 30 pages a day",
       {"--today", "2003-02-10", "--pace", "30", "--replan", kMobyDick, "100"},
       kMobyHead + "100\r\n250\r\n37651.5\r\n37657.5\r\n410\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    const std::string out = path("next.qrp");
    bool placed = false;
    for (std::string& a : args)
      if (a == "OUT") a = out, placed = true;
    if (!placed) args.push_back(out);
    const Outcome r = velisto(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readFile(out), c.bytes);
    // The file reads back as a plan of its own.
    const Outcome back = velisto({"--plan", out});
    EXPECT_EQ(back.status, 0) << back.err;
    unlink(out.c_str());
  }
}

TEST_F(CommandLineTrack, ReplanWithoutAnOutputPrintsWhatItWouldWrite) {
  const Outcome printed =
      velisto({"--today", "2003-02-10", "--replan", kMobyDick, "100"});
  ASSERT_EQ(printed.status, 0) << printed.err;
  EXPECT_EQ(folderEntries(dir_), std::set<std::string>{});
  const std::vector<std::string> rows = lines(printed.out);
  ASSERT_EQ(rows.size(), 22u);
  EXPECT_EQ(rows[0].rfind("I plan to start reading Moby Dick on Monday "
                          "February 10, 2003 and to finish reading on Friday "
                          "February 28, 2003.",
                          0),
            0u)
      << rows[0];
  EXPECT_EQ(rows[2],
            "My plan then is to read 151 pages in 18 days at about 8 pages "
            "per day.");
  EXPECT_EQ(rows[3], "Monday February 10, 2003\t100\t108");
  EXPECT_EQ(rows[7], "Friday February 14, 2003\tmy day\t off");
  EXPECT_EQ(rows[21], "Friday February 28, 2003\t243\t250");

  ASSERT_EQ(velisto({"--today", "2003-02-10", "--replan", kMobyDick, "100",
                     path("next.qrp")})
                .status,
            0);
  EXPECT_EQ(velisto({"--plan", path("next.qrp")}).out, printed.out);
}

TEST_F(CommandLineTrack, TodayIsTheRealOneUnlessGiven) {
  // A plan around today, so that today is neither after the finish nor too
  // long before it.
  const long before = serial(localToday());
  writeFile(path("now.qrp"), "Now\r\n1\r\n300\r\n" +
                                 std::to_string(before - 10) + ".5\r\n" +
                                 std::to_string(before + 300) + ".5\r\n");
  const Outcome r =
      velisto({"--replan", path("now.qrp"), "40", path("next.qrp")});
  const long after = serial(localToday());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> written = lines(readFile(path("next.qrp")));
  ASSERT_EQ(written.size(), 5u);
  // Midnight may pass while the program runs.
  EXPECT_TRUE(written[3] == std::to_string(before) + ".5\r" ||
              written[3] == std::to_string(after) + ".5\r")
      << written[3];
  EXPECT_EQ(written[1], "40\r");
}

TEST_F(CommandLineTrack, WeeklyDaysOffAndPaceChangeThePlanPrintedOrExported) {
  struct Row {
    size_t at;  // among the lines after the sentence
    const char* text;
  };
  struct Case {
    std::vector<std::string> args;
    const char* finish;  // as the sentence names it
    const char* second;  // the sentence's second paragraph
    std::vector<Row> rows;
  };
  const Case cases[] = {
      {{"--today", "2003-02-10", "--plan", kMobyDick},
       "Friday February 28, 2003",
       "My plan then is to read 250 pages in 27 days at about 9 pages per "
       "day.",
       {{0, "Saturday February 01, 2003\t1\t10"}}},
      {{"--weekly-off", "sun", "--plan", kMobyDick},
       "Friday February 28, 2003",
       "My plan then is to read 250 pages in 23 days at about 11 pages per "
       "day.",
       {{1, "Sunday February 02, 2003\tmy day\t off"},
        {13, "Friday February 14, 2003\tmy day\t off"},
        {22, "Sunday February 23, 2003\tmy day\t off"},
        {27, "Friday February 28, 2003\t241\t250"}}},
      {{"--plan", kMobyDick, "--weekly-off", "Sat,SUN,sat"},
       "Friday February 28, 2003",
       "My plan then is to read 250 pages in 19 days at about 13 pages per "
       "day.",
       {{0, "Saturday February 01, 2003\tmy day\t off"},
        {2, "Monday February 03, 2003\t1\t14"}}},
      {{"--pace", "20", "--plan", kMobyDick},
       "Thursday February 13, 2003",
       "My plan then is to read 250 pages in 13 days at about 19 pages per "
       "day.",
       {{0, "Saturday February 01, 2003\t1\t20"},
        {12, "Thursday February 13, 2003\t232\t250"}}},
      // Past the old finish the Sundays of March are off too.
      {{"--weekly-off", "sun", "--pace", "5", "--plan", kMobyDick},
       "Wednesday April 02, 2003",
       "My plan then is to read 250 pages in 51 days at about 5 pages per "
       "day.",
       {{29, "Sunday March 02, 2003\tmy day\t off"},
        {30, "Monday March 03, 2003\t119\t123"},
        {36, "Sunday March 09, 2003\tmy day\t off"},
        {60, "Wednesday April 02, 2003\t247\t250"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const Outcome r = velisto(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> out = lines(r.out);
    ASSERT_GE(out.size(), 3u);
    EXPECT_NE(out[0].find(std::string("to finish reading on ") + c.finish),
              std::string::npos)
        << out[0];
    EXPECT_EQ(out[2], c.second);
    const std::vector<std::string> rows(out.begin() + 3, out.end());
    for (const Row& row : c.rows) {
      ASSERT_LT(row.at, rows.size());
      EXPECT_EQ(rows[row.at], row.text);
    }
    EXPECT_NE(rows.back().find(c.finish), std::string::npos) << rows.back();
  }

  // The exports take the changed plan too.
  const Outcome csv = velisto({"--weekly-off", "sun", "--export-csv", kMobyDick,
                               path("moby.csv"), "--pace", "20"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  const std::vector<std::string> table = lines(readFile(path("moby.csv")));
  // Sundays 2, 9 and 16 February and the 14th off: 13 reading days.
  ASSERT_EQ(table.size(), 18u);
  EXPECT_EQ(table[2], "2003-02-02,Sunday,day off,\r");
  EXPECT_EQ(table[16], "2003-02-16,Sunday,day off,\r");
  EXPECT_EQ(table[17], "2003-02-17,Monday,232,250\r");
}

TEST_F(CommandLineTrack, BadValuesExitWith64AndWriteNothing) {
  // 1 January 2030 to 8 January 2040, the longest plan there may be.
  writeFile(path("long.qrp"), "Long\r\n1\r\n4000\r\n47473.5\r\n51132.5\r\n");
  const std::string longPlan = path("long.qrp");
  // A short plan whose list is nearly full, with days before it.
  std::string nearlyFull = "Full\r\n1\r\n900\r\n47473.5\r\n47503.5\r\n";
  for (int i = 1; i <= 9995; ++i) nearlyFull += std::to_string(i) + "\r\n";
  writeFile(path("full.qrp"), nearlyFull);
  const std::string fullPlan = path("full.qrp");
  const std::string out = path("out.qrp"), csv = path("out.csv");
  const std::string usage = "usage: velisto";
  struct Case {
    std::vector<std::string> args;
    std::string message;  // in standard error
  };
  const Case cases[] = {
      {{"--today", "2003-02-30", "--plan", kMobyDick},
       "--today: \"2003-02-30\" is not a date given as YYYY-MM-DD"},
      {{"--today", "2003-2-3", "--replan", kMobyDick, "5", out},
       "\"2003-2-3\" is not a date"},
      {{"--today", "0000-01-01", "--replan", kMobyDick, "5", out},
       "\"0000-01-01\" is not a date"},
      {{"--today", "today", "--export-csv", kMobyDick, csv},
       "\"today\" is not a date"},
      {{"--weekly-off", "funday", "--replan", kMobyDick, "5", out},
       "--weekly-off: \"funday\" is not a comma list of mon, tue, wed, thu, "
       "fri, sat and sun"},
      {{"--weekly-off", "sun,,mon", "--export-csv", kMobyDick, csv},
       "\"sun,,mon\" is not a comma list"},
      {{"--weekly-off", "", "--plan", kMobyDick}, "\"\" is not a comma list"},
      {{"--weekly-off", "sunday", "--plan", kMobyDick},
       "\"sunday\" is not a comma list"},
      {{"--pace", "0", "--replan", kMobyDick, "5", out},
       "--pace: \"0\" is not a number of pages a day from 1 to 5000"},
      {{"--pace", "5001", "--plan", kMobyDick}, "\"5001\" is not a number"},
      {{"--pace", "2.5", "--plan", kMobyDick}, "\"2.5\" is not a number"},
      {{"--pace", "-3", "--export-csv", kMobyDick, csv},
       "\"-3\" is not a number"},
      {{"--pace", "ten", "--plan", kMobyDick}, "\"ten\" is not a number"},
      {{"--replan", kMobyDick, "ten", out},
       "--replan: \"ten\" is not a page number"},
      {{"--replan", kMobyDick, "99999999999", out},
       "\"99999999999\" is not a page number"},
      {{"--today", "2003-02-10", "--replan", kMobyDick, "0", out},
       kMobyDick +
           ": Page 0 is not a page of the plan: it runs from page 1 to page "
           "250.\n"},
      {{"--today", "2003-02-10", "--replan", kMobyDick, "251", out},
       "Page 251 is not a page of the plan"},
      {{"--today", "2003-03-01", "--replan", kMobyDick, "100", out},
       kMobyDick + ": Today, Saturday March 01, 2003, is after the finish date "
                   "Friday February 28, 2003.\n"},
      // A page a day from 1 January 2030 would take 4000 days.
      {{"--pace", "1", "--export-csv", longPlan, csv},
       "--pace 1: pages 1 to 4000 cannot be read at that pace within the "
       "3660 days a plan can run"},
      // 9995 days off and the 8 Saturdays and Sundays of January 2030.
      {{"--weekly-off", "sat,sun", "--export-csv", fullPlan, csv},
       fullPlan +
           ": as changed, the plan lists 10003 days off; a plan can list at "
           "most 10000\n"},
      {{"--today", "2029-12-31", "--replan", longPlan, "5", out},
       "as changed, the plan runs for 3661 days"},
      // Wrong usage: the usage text.
      {{"--today", "2003-02-10"}, usage},
      {{"--weekly-off", "sun", "--pace", "3"}, usage},
      {{"--plan", kMobyDick, "--pace"}, usage},
      {{"--pace", "3", "--pace", "4", "--plan", kMobyDick}, usage},
      {{"--plan", kMobyDick, "--replan", kMobyDick, "5", out}, usage},
      {{"--help", "--today", "2003-02-10"}, usage},
      {{"--replan", kMobyDick}, usage},
      {{"--replan", kMobyDick, "5", out, "extra"}, usage},
      {{"--replan", kMobyDick, "5", "--frobnicate"}, usage},
      {{"--today", "2003-02-10", "--frobnicate", "--plan", kMobyDick}, usage},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const Outcome r = velisto(c.args);
    EXPECT_EQ(r.status, 64);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(exists(out));
    EXPECT_FALSE(exists(csv));
  }
}

TEST_F(CommandLineTrack, ReplanKeepsTheStatusesOfFilesAndOutputs) {
  // Not a plan: 2, as for --plan.
  const Outcome notPlan =
      velisto({"--today", "2003-02-10", "--replan",
               // The fixtures' folder and the name are one path.
               // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
               VELISTO_FIXTURES "/plans/four_lines.qrp", "5", path("out.qrp")});
  EXPECT_EQ(notPlan.status, 2);
  EXPECT_NE(notPlan.err.find("four_lines.qrp"), std::string::npos);
  EXPECT_FALSE(exists(path("out.qrp")));
  // An output that cannot be written: 73, as for the exports.
  const Outcome cannot =
      velisto({"--today", "2003-02-10", "--replan", kMobyDick, "5",
               path("no-such-folder/out.qrp")});
  EXPECT_EQ(cannot.status, 73);
  EXPECT_NE(cannot.err.find("no-such-folder"), std::string::npos) << cannot.err;
  // An old plan at the output is replaced whole.
  writeFile(path("old.qrp"), "Old\r\n1\r\n2\r\n1.5\r\n2.5\r\n3\r\n4\r\n");
  ASSERT_EQ(velisto({"--today", "2003-02-28", "--replan", kMobyDick, "250",
                     path("old.qrp")})
                .status,
            0);
  EXPECT_EQ(readFile(path("old.qrp")),
            kMobyHead + "250\r\n250\r\n37669.5\r\n37669.5\r\n410\r\n");
}

TEST_F(CommandLineTrack, HelpAddsTheNewOptionsAfterTheOldLines) {
  const Outcome help = velisto({"--help"});
  ASSERT_EQ(help.status, 0);
  const std::vector<std::string> out = lines(help.out);
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out[0],
            "usage: velisto                                start the planner");
  EXPECT_EQ(out[1],
            "       velisto --plan FILE.qrp                print the plan of a "
            "plan file");
  for (const char* option :
       {"--replan FILE.qrp PAGE [OUT.qrp]", "--today YYYY-MM-DD",
        "--weekly-off LIST", "--pace N", "--help"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// Sundays off and a finish on a Sunday: the formula's last to-page is one
// past the book; the last reading day ends on the last page.
TEST_F(CommandLineTrack, NoRowOfThePlanReadsPastTheLastPage) {
  // 796 pages from Friday 7 February to Sunday 27 April 2003.
  writeFile(path("long.qrp"),
            "Long Book\r\n1\r\n796\r\n37648.5\r\n37727.5\r\n");
  const Outcome r =
      velisto({"--weekly-off", "sun", "--plan", path("long.qrp")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> rows = lines(r.out);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[rows.size() - 2], "Saturday April 26, 2003\t786\t796");
  EXPECT_EQ(rows.back(), "Sunday April 27, 2003\tmy day\t off");
}

// Page 99 logged today and a re-plan from 100: the plan goes on tomorrow,
// and the log stands on track against it at once.
TEST_F(CommandLineTrack, ReplanAfterTodaysLogStartsTomorrow) {
  writeFile(path("Moby Dick.qrp"), readFile(kMobyDick));
  const std::string plan = path("Moby Dick.qrp"), next = path("next.qrp");
  ASSERT_EQ(velisto({"--today", "2003-02-10", "--log", plan, "99"}).status, 0);
  const Outcome r =
      velisto({"--today", "2003-02-10", "--replan", plan, "100", next});
  ASSERT_EQ(r.status, 0) << r.err;
  // Tuesday 11 February.
  EXPECT_EQ(readFile(next),
            kMobyHead + "100\r\n250\r\n37652.5\r\n37669.5\r\n410\r\n");
  const Outcome standing =
      velisto({"--today", "2003-02-10", "--progress", next});
  ASSERT_EQ(standing.status, 0) << standing.err;
  EXPECT_EQ(lines(standing.out).back(), "You are on track.");

  // On the finish date there is no tomorrow left in the plan.
  ASSERT_EQ(velisto({"--today", "2003-02-28", "--log", plan, "240"}).status, 0);
  const Outcome late =
      velisto({"--today", "2003-02-28", "--replan", plan, "241", next});
  EXPECT_EQ(late.status, 64);
  EXPECT_NE(late.err.find("Today's reading is logged"), std::string::npos)
      << late.err;
}

TEST_F(CommandLineTrack, ReplanSavedUnderAnotherNameWritesThePlanFileAlone) {
  // The reading log and the extras stay with the plan they were read from:
  // the new file starts with none.
  writeFile(path("Moby Dick.qrp"), readFile(kMobyDick));
  writeFile(path("Moby Dick.velisto"), "# velisto plan extras 1\nnote=kept\n");
  const std::string plan = path("Moby Dick.qrp");
  ASSERT_EQ(velisto({"--today", "2003-02-10", "--log", plan, "99"}).status, 0);
  const std::string log = readFile(path("Moby Dick.progress.csv"));
  const Outcome r = velisto(
      {"--today", "2003-02-11", "--replan", plan, "120", path("next.qrp")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::set<std::string> entries = folderEntries(dir_);
  EXPECT_EQ(entries.count("next.progress.csv"), 0u);
  EXPECT_EQ(entries.count("next.velisto"), 0u);
  EXPECT_EQ(readFile(path("Moby Dick.progress.csv")), log);
  EXPECT_EQ(readFile(path("Moby Dick.velisto")),
            "# velisto plan extras 1\nnote=kept\n");
}

TEST_F(CommandLineTrack, DaysOffPastTheLimitAreSaidOnceAllChangesAreMade) {
  // 9995 days off before the plan's start, 1 to 31 January 2030; Saturdays
  // and Sundays off add 8 in January, and at one page a day the pace
  // carries them on for years.
  std::string nearlyFull = "Full\r\n1\r\n900\r\n47473.5\r\n47503.5\r\n";
  for (int i = 1; i <= 9995; ++i) nearlyFull += std::to_string(i) + "\r\n";
  writeFile(path("full.qrp"), nearlyFull);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--weekly-off", "sat,sun", "--pace", "1", "--plan", path("full.qrp")},
       ": as changed, the plan lists 10355 days off; a plan can list at most "
       "10000\n"},
      {{"--weekly-off", "sat,sun", "--pace", "900", "--export-csv",
        path("full.qrp"), path("out.csv")},
       ": as changed, the plan lists 10003 days off; a plan can list at most "
       "10000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[3]);
    const Outcome run = velisto(c.args);
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "velisto: " + path("full.qrp") + c.message);
    EXPECT_FALSE(exists(path("out.csv")));
  }
}
