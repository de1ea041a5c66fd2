// Several plans' reading side by side: every plan's day on every date is
// the one its own day table gives for that date (chapters included), the
// standing is its log's, plans with nothing left or no date in the run are
// left out, a file that cannot be read keeps its place with its problem,
// and each date's total adds up the plans listed.
#include "agenda.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "chapters.h"
#include "dates.h"
#include "log.h"
#include "plan_core.h"
#include "plan_document.h"
#include "progress_file.h"
#include "test_support.h"

namespace {

// The agenda's first date: Wednesday 5 February 2003.
wxDateTime firstDate() { return makeDate(2003, 2, 5); }
constexpr int kDays = 7;

std::string logOf(const std::string& lines) { return "date,page\r\n" + lines; }

struct PlanCase {
  const char* file;
  std::string plan;  ///< the plan file's bytes
  std::string log;   ///< the reading log's; empty for none
  bool listed;       ///< false for a plan left out
  std::string standing;
  int firstDay = 0;       ///< the first of the run's dates it is listed on
  int lastDay = 0;        ///< and the last
  bool chapters = false;  ///< read by chapters kept beside it
};

// Serial 37642.5 is Saturday 1 February 2003; 401 in a days-off list is
// 5 February 2003, 403 the 7th.
const std::vector<PlanCase>& planCases() {
  static const std::vector<PlanCase> cases = {
      {"ahead.qrp", "Ahead\r\n1\r\n100\r\n37642.5\r\n37651.5\r\n",
       logOf("2003-02-04,42\r\n"), true, "1 page ahead", 0, 5},
      {"behind.qrp", "Behind\r\n1\r\n100\r\n37642.5\r\n37651.5\r\n",
       logOf("2003-02-03,25\r\n2003-02-04,28\r\n"), true, "13 pages behind", 0,
       5},
      // Days off on the run's first and third dates.
      {"days_off.qrp",
       "Days off\r\n1\r\n300\r\n37640.5\r\n37670.5\r\n401\r\n403\r\n", "", true,
       "", 0, 6},
      // Starts on the run's third date.
      {"later.qrp", "Later\r\n10\r\n59\r\n37648.5\r\n37660.5\r\n",
       logOf("2003-02-04,9\r\n"), true, "on track", 2, 6},
      {"chapters.qrp", "By chapters\r\n1\r\n200\r\n37645.5\r\n37660.5\r\n", "",
       true, "", 0, 6, true},
      {"finished.qrp", "Finished\r\n1\r\n100\r\n37642.5\r\n37651.5\r\n",
       logOf("2003-02-04,100\r\n"), false, ""},
      // Ended the day before the run.
      {"past.qrp", "Past\r\n1\r\n100\r\n37642.5\r\n37645.5\r\n", "", false, ""},
      // Starts the day after the run's last date.
      {"too_late.qrp", "Too late\r\n1\r\n100\r\n37659.5\r\n37670.5\r\n", "",
       false, ""},
      {"unreadable.qrp", "Unreadable\r\n1\r\n100\r\n", "", true, ""},
  };
  return cases;
}

const Chapters& bookChapters() {
  static const Chapters chapters = {
      {"Loomings", 1},         {"The Carpet-Bag", 9}, {"The Spouter-Inn", 30},
      {"The Counterpane", 61}, {"Breakfast", 70},     {"The Street", 95},
      {"The Chapel", 120},     {"The Pulpit", 151},   {"The Sermon", 170}};
  return chapters;
}

class Agendas : public WithTempFolder {
 protected:
  void SetUp() override {
    for (const PlanCase& c : planCases()) {
      const std::string file = path(c.file);
      writeFile(file, c.plan);
      const std::string stem = file.substr(0, file.size() - 4);
      if (!c.log.empty()) writeFile(stem + ".progress.csv", c.log);
      if (c.chapters) {
        PlanDocument document(firstDate());
        std::string error;
        ASSERT_TRUE(document.load(file, error)) << error;
        document.setChapters(bookChapters(), true);
        ASSERT_TRUE(document.saveExtras(error)) << error;
      }
      paths_.push_back(file);
    }
  }

  // The plan's own day table, as a single plan's views show it.
  static std::vector<PlanRow> ownRows(const std::string& file) {
    PlanDocument document(firstDate());
    std::string error;
    EXPECT_TRUE(document.load(file, error)) << error;
    return document.rows();
  }

  // The day tables' trace records are the views' business, not this list's.
  LogSilence silence_;
  std::vector<std::string> paths_;
};

TEST_F(Agendas, EachPlansDaysAreItsOwnTablesAndItsLogsStanding) {
  const Agenda agenda = makeAgenda(paths_, firstDate(), kDays);
  std::map<std::string, const AgendaPlan*> byPath;
  for (const AgendaPlan& plan : agenda.plans) byPath[plan.path] = &plan;
  size_t listed = 0;
  for (const PlanCase& c : planCases()) {
    SCOPED_TRACE(c.file);
    const auto found = byPath.find(path(c.file));
    ASSERT_EQ(found != byPath.end(), c.listed);
    if (!c.listed) continue;
    // In the order given.
    EXPECT_EQ(&agenda.plans[listed++], found->second);
    const AgendaPlan& plan = *found->second;
    if (std::string(c.file) == "unreadable.qrp") {
      EXPECT_FALSE(plan.problem.empty());
      EXPECT_TRUE(plan.readings.empty());
      continue;
    }
    EXPECT_EQ(plan.problem, "");
    EXPECT_EQ(standingWords(plan.standing), c.standing);
    ASSERT_EQ(plan.readings.size(), size_t(c.lastDay - c.firstDay + 1));
    const std::vector<PlanRow> rows = ownRows(plan.path);
    for (size_t i = 0; i < plan.readings.size(); ++i) {
      const AgendaReading& reading = plan.readings[i];
      ASSERT_EQ(reading.day, c.firstDay + static_cast<int>(i));
      const wxDateTime date = addDays(firstDate(), reading.day);
      SCOPED_TRACE(progressDate(date));
      const PlanRow* own = nullptr;
      for (const PlanRow& row : rows)
        if (same(row.date, date)) own = &row;
      ASSERT_NE(own, nullptr);
      EXPECT_EQ(reading.dayOff, own->dayOff);
      if (own->dayOff) {
        EXPECT_EQ(reading.pages(), 0);
        continue;
      }
      EXPECT_EQ(reading.fromPage, own->fromPage);
      EXPECT_EQ(reading.toPage, own->toPage);
      EXPECT_EQ(reading.pages(), own->toPage - own->fromPage + 1);
    }
  }
  EXPECT_EQ(listed, agenda.plans.size());
}

TEST_F(Agendas, DaysOffAndChaptersShowAsTheirPlansHaveThem) {
  const Agenda agenda = makeAgenda(paths_, firstDate(), kDays);
  for (const AgendaPlan& plan : agenda.plans) {
    if (plan.title == "Days off") {
      for (const AgendaReading& reading : plan.readings)
        EXPECT_EQ(reading.dayOff, reading.day == 0 || reading.day == 2)
            << reading.day;
    }
    if (plan.title == "By chapters") {
      // Chapters move the days' ends off the plain spread's.
      PlanDocument document(firstDate());
      std::string error;
      ASSERT_TRUE(document.load(plan.path, error)) << error;
      const PlanInput& input = document.plan();
      const std::vector<PlanRow> plain =
          planRows(input, computePlanNumbers(input));
      const int offset = daysBetween(input.start, firstDate());
      bool differs = false;
      for (const AgendaReading& reading : plan.readings) {
        const PlanRow& row = plain[static_cast<size_t>(offset + reading.day)];
        differs |= row.toPage != reading.toPage;
        EXPECT_GE(reading.toPage, reading.fromPage);
      }
      EXPECT_TRUE(differs);
    }
  }
}

TEST_F(Agendas, EachDaysTotalAddsUpThePlansWithPages) {
  const Agenda agenda = makeAgenda(paths_, firstDate(), kDays);
  ASSERT_EQ(agenda.totals.size(), size_t(kDays));
  std::vector<AgendaTotal> sums(kDays);
  for (const AgendaPlan& plan : agenda.plans)
    for (const AgendaReading& reading : plan.readings) {
      sums[static_cast<size_t>(reading.day)].pages += reading.pages();
      sums[static_cast<size_t>(reading.day)].books += reading.pages() > 0;
    }
  for (int day = 0; day < kDays; ++day) {
    SCOPED_TRACE(day);
    EXPECT_EQ(agenda.totals[static_cast<size_t>(day)].pages,
              sums[static_cast<size_t>(day)].pages);
    EXPECT_EQ(agenda.totals[static_cast<size_t>(day)].books,
              sums[static_cast<size_t>(day)].books);
  }
  // The first date: Ahead and Behind read 42-51 each, Days off rests, By
  // chapters reads, Later has not started.
  EXPECT_EQ(agenda.totals[0].books, 3);
}

TEST(AgendaWords, SayPagesBooksAndStanding) {
  struct Case {
    AgendaTotal total;
    const char* sentence;
  };
  for (const Case& c : std::vector<Case>{
           {{17, 2}, "Today: 17 pages in 2 books"},
           {{1, 1}, "Today: 1 page in 1 book"},
           {{0, 0}, "Today: 0 pages in 0 books"},
       })
    EXPECT_EQ(agendaTotalSentence("Today", c.total), c.sentence);
  Standing standing;
  EXPECT_EQ(standingWords(standing), "") << "nothing logged";
  standing.known = true;
  for (const auto& [logged, words] : std::vector<std::pair<int, std::string>>{
           {10, "on track"}, {11, "1 page ahead"}, {7, "3 pages behind"}}) {
    standing.logged = logged;
    standing.planned = 10;
    EXPECT_EQ(standingWords(standing), words);
  }
}

TEST(AgendaFiles, AFolderStandsForItsPlanFilesInNameOrder) {
  TempFolder folder;
  const std::string dir = folder.path();
  for (const char* name : {"b.qrp", "a.qrp", "notes.txt", ".qrp"})
    writeFile(dir + "/" + name, "x");
  ASSERT_EQ(mkdir((dir + "/c.qrp").c_str(), 0755), 0);
  std::vector<std::string> plans;
  std::string error;
  ASSERT_TRUE(planFilesNamedBy(dir + "/a.qrp", plans, error));
  ASSERT_TRUE(planFilesNamedBy(dir, plans, error));
  EXPECT_EQ(plans, (std::vector<std::string>{dir + "/a.qrp", dir + "/a.qrp",
                                             dir + "/b.qrp"}));
}

}  // namespace
