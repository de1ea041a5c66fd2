// The command line reading a plan by chapters: --chapters FILE.csv for the
// printed plan and the exports, bad rows said by line with nothing written,
// --save-chapters keeping them beside the plan, --replan taking them along,
// and a plan without chapters printing and exporting as it always did.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "run_program.h"
#include "test_support.h"

namespace {

// Ten days from Monday 3 March 2025, Wednesday the 5th (index 8464) off:
// nine reading days of pages 1 to 100.
constexpr const char* kTenDays =
    "Moby Dick\r\n1\r\n100\r\n45708.5\r\n45717.5\r\n8464\r\n";

// Seventeen chapters of five pages, the first named with a comma and quotes,
// then one of fifteen: the days take two or three of the short ones, and the
// long one alone.
std::string eighteenChapters() {
  std::string csv = "name,page\n\"Loomings, or \"\"Call Me\"\"\",1\n";
  for (int i = 2; i <= 17; ++i)
    csv +=
        "Chapter " + std::to_string(i) + "," + std::to_string(i * 5 - 4) + "\n";
  return csv + "The Long One,86\n";
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t begin = 0;
  for (size_t end; (end = text.find(separator, begin)) != std::string::npos;
       begin = end + 1)
    parts.push_back(text.substr(begin, end - begin));
  if (begin < text.size()) parts.push_back(text.substr(begin));
  return parts;
}

// The plan's lines after its sentence, the blank line in it counted.
std::vector<std::string> dayLines(const std::string& out) {
  std::vector<std::string> lines = split(out, '\n');
  lines.erase(lines.begin(), lines.begin() + 3);
  return lines;
}

class CommandLineChapters : public WithTempFolder {
 protected:
  void SetUp() override {
    writeFile(plan_, kTenDays);
    writeFile(chapters_, eighteenChapters());
  }

  Outcome velisto(std::vector<std::string> args) {
    return runVelisto(std::move(args), dir_);
  }

  Outcome python(const std::string& script, const std::string& file) {
    return runProgram({"/usr/bin/python3", "-c", script, file}, dir_);
  }

  const std::string plan_ = path("ten.qrp");
  const std::string chapters_ = path("chapters.csv");
  const std::string extras_ = path("ten.velisto");
};

const std::vector<std::string> kExpectedDays = {
    "Monday March 03, 2025\t1\t10\t1-2 Loomings, or \"Call Me\" ... Chapter 2",
    "Tuesday March 04, 2025\t11\t20\t3-4 Chapter 3 ... Chapter 4",
    "Wednesday March 05, 2025\tmy day\t off",
    "Thursday March 06, 2025\t21\t30\t5-6 Chapter 5 ... Chapter 6",
    "Friday March 07, 2025\t31\t40\t7-8 Chapter 7 ... Chapter 8",
    "Saturday March 08, 2025\t41\t50\t9-10 Chapter 9 ... Chapter 10",
    "Sunday March 09, 2025\t51\t60\t11-12 Chapter 11 ... Chapter 12",
    "Monday March 10, 2025\t61\t70\t13-14 Chapter 13 ... Chapter 14",
    "Tuesday March 11, 2025\t71\t85\t15-17 Chapter 15 ... Chapter 17",
    "Wednesday March 12, 2025\t86\t100\t18 The Long One",
};

}  // namespace

TEST_F(CommandLineChapters, PlanPrintsTheChaptersAsAFourthField) {
  const Outcome pages = velisto({"--plan", plan_});
  const Outcome r = velisto({"--plan", plan_, "--chapters", chapters_});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The sentence keeps its words and its average per day.
  EXPECT_EQ(r.out.substr(0, r.out.find("\n\n") + 2),
            pages.out.substr(0, pages.out.find("\n\n") + 2));
  EXPECT_EQ(dayLines(r.out), kExpectedDays);
  EXPECT_EQ(folderEntries(dir_),
            (std::set<std::string>{"ten.qrp", "chapters.csv"}))
      << "nothing kept without --save-chapters";
}

TEST_F(CommandLineChapters, CsvHasAChaptersColumn) {
  const Outcome r = velisto(
      {"--export-csv", plan_, path("ten.csv"), "--chapters", chapters_});
  ASSERT_EQ(r.status, 0) << r.err;
  const Outcome parsed = python(
      "import csv, sys\n"
      "rows = list(csv.reader(open(sys.argv[1], newline=''), strict=True))\n"
      "print('\\n'.join('|'.join(r) for r in rows))\n",
      path("ten.csv"));
  ASSERT_EQ(parsed.status, 0) << parsed.err;
  const std::vector<std::string> rows = split(parsed.out, '\n');
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[0], "Date|Weekday|From page|To page|Chapters");
  EXPECT_EQ(
      rows[1],
      "2025-03-03|Monday|1|10|1-2 Loomings, or \"Call Me\" ... Chapter 2");
  EXPECT_EQ(rows[3], "2025-03-05|Wednesday|day off||");
  EXPECT_EQ(rows[10], "2025-03-12|Wednesday|86|100|18 The Long One");
}

TEST_F(CommandLineChapters, CalendarSummariesNameTheChapters) {
  const Outcome r = velisto(
      {"--export-ics", plan_, path("ten.ics"), "--chapters", chapters_});
  ASSERT_EQ(r.status, 0) << r.err;
  const Outcome parsed = python(
      "import sys, icalendar\n"
      "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
      "events = cal.walk('VEVENT')\n"
      "assert cal.errors == [] and all(e.errors == [] for e in events)\n"
      "for e in events:\n"
      "    print(e.decoded('dtstart').isoformat(), e['summary'], '|',\n"
      "          e['description'])\n",
      path("ten.ics"));
  ASSERT_EQ(parsed.status, 0) << parsed.err;
  const std::vector<std::string> events = split(parsed.out, '\n');
  ASSERT_EQ(events.size(), 9u);
  EXPECT_EQ(events[0],
            "2025-03-03 Read chapters 1-2 (pages 1-10) of Moby Dick | Day 1 of "
            "9: chapters 1-2 Loomings, or \"Call Me\" ... Chapter 2, pages "
            "1-10 of Moby Dick, 10% of the book by tonight.");
  EXPECT_EQ(events[7].rfind("2025-03-11 Read chapters 15-17 (pages 71-85) of "
                            "Moby Dick |",
                            0),
            0u)
      << events[7];
  EXPECT_EQ(events[8].rfind("2025-03-12 Read chapter 18 (pages 86-100) of "
                            "Moby Dick | Day 9 of 9: chapter 18 The Long One,",
                            0),
            0u)
      << events[8];
}

TEST_F(CommandLineChapters, BadRowsAreSaidByLineAndNothingIsWritten) {
  struct Case {
    const char* what;
    std::string csv;
    std::vector<std::string> lines;  ///< the line numbers said, in order
  };
  const std::vector<Case> cases = {
      {"a page that is no number",
       "name,page\nOne,1\nTwo,ten\nThree,50\n",
       {"line 3: "}},
      {"pages outside the plan",
       "One,0\nTwo,20\nThree,101\n",
       {"line 1: ", "line 3: "}},
      {"a first page twice", "One,1\nTwo,30\nThree,30\n", {"line 3: "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(path("bad.csv"), c.csv);
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{
             {"--plan", plan_},
             {"--export-csv", plan_, path("out.csv"), "--save-chapters"},
             {"--replan", plan_, "50", path("out.qrp"), "--today",
              "2025-03-06"}}) {
      std::vector<std::string> full = args;
      full.insert(full.end(), {"--chapters", "bad.csv"});
      const Outcome r = velisto(full);
      EXPECT_EQ(r.status, 64) << args[0];
      EXPECT_EQ(r.out, "") << args[0];
      const std::vector<std::string> said = split(r.err, '\n');
      ASSERT_EQ(said.size(), c.lines.size()) << r.err;
      for (size_t i = 0; i < said.size(); ++i)
        EXPECT_EQ(said[i].rfind("velisto: bad.csv: " + c.lines[i], 0), 0u)
            << said[i];
      EXPECT_EQ(folderEntries(dir_),
                (std::set<std::string>{"ten.qrp", "chapters.csv", "bad.csv"}))
          << args[0];
    }
  }
}

TEST_F(CommandLineChapters, SavedChaptersPlanLaterCommandsAndFollowAReplan) {
  const std::string before = readFile(plan_);
  Outcome r = velisto({"--save-chapters", "--plan", plan_});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(exists(extras_)) << "a plan with no chapters keeps none";

  r = velisto({"--plan", plan_, "--chapters", chapters_, "--save-chapters"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(plan_), before) << "the plan file is left as it was";
  ASSERT_TRUE(exists(extras_));
  EXPECT_EQ(velisto({"--plan", plan_}).out, r.out);

  // Kept beside the re-planned plan too: from page 23, inside chapter 5.
  r = velisto(
      {"--replan", plan_, "23", path("later.qrp"), "--today", "2025-03-06"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(path("later.velisto")), readFile(extras_));
  const std::vector<std::string> days =
      dayLines(velisto({"--plan", path("later.qrp")}).out);
  ASSERT_FALSE(days.empty());
  EXPECT_EQ(days.front().rfind("Thursday March 06, 2025\t23\t", 0), 0u)
      << days.front();
  EXPECT_NE(days.front().find("\t5-"), std::string::npos) << days.front();

  // A --chapters given to --replan goes to OUT only, unless saved.
  writeFile(path("fresh.qrp"), kTenDays);
  r = velisto({"--replan", path("fresh.qrp"), "23", path("out.qrp"), "--today",
               "2025-03-06", "--chapters", chapters_});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(exists(path("fresh.velisto")));
  EXPECT_EQ(readFile(path("out.velisto")), readFile(path("later.velisto")));
}

TEST_F(CommandLineChapters, PaceKeepsTheLargestChapterDay) {
  // The long chapter alone is fifteen pages: at fifteen a day the chapters
  // need seven reading days, so the plan ends on Monday the 10th.
  const Outcome r =
      velisto({"--plan", plan_, "--chapters", chapters_, "--pace", "15"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> days = dayLines(r.out);
  ASSERT_EQ(days.size(), 8u) << r.out;
  EXPECT_EQ(days.back(), "Monday March 10, 2025\t86\t100\t18 The Long One");
}

// Text as words: runs of spaces and line ends made one space.
std::string words(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\f';
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : c;
  }
  return out;
}

TEST_F(CommandLineChapters, TheReportPdfNamesEveryDaysChaptersWhole) {
  // Names too long for one line of the report, so every label wraps.
  std::string csv = "name,page\n";
  for (int i = 1; i <= 18; ++i)
    csv += "The Chapter Named " + std::to_string(i) +
           " Which Goes On And On About The Whale And The Sea," +
           std::to_string(i * 5 - 4) + "\n";
  writeFile(chapters_, csv);
  const Outcome plan = velisto({"--plan", plan_, "--chapters", chapters_});
  ASSERT_EQ(plan.status, 0) << plan.err;
  std::vector<std::string> labels;
  for (const std::string& day : dayLines(plan.out)) {
    const std::vector<std::string> fields = split(day, '\t');
    if (fields.size() == 4) labels.push_back(fields[3]);
  }
  ASSERT_EQ(labels.size(), 9u) << plan.out;
  for (const std::vector<std::string>& paper :
       std::vector<std::vector<std::string>>{
           {},
           {"--landscape"},
           {"--paper", "a4"},
           {"--paper", "a4", "--landscape"}}) {
    SCOPED_TRACE(testing::PrintToString(paper));
    std::vector<std::string> args = {"--export-pdf", plan_, path("out.pdf"),
                                     "--chapters", chapters_};
    args.insert(args.end(), paper.begin(), paper.end());
    const Outcome pdf = velisto(args);
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    const Outcome text =
        runProgram({"/usr/bin/pdftotext", "-raw", path("out.pdf"), "-"}, dir_);
    ASSERT_EQ(text.status, 0) << text.err;
    const std::string printed = words(text.out);
    for (const std::string& label : labels)
      EXPECT_NE(printed.find(words(label)), std::string::npos) << label << "\n"
                                                               << text.out;
    // The days' pages are the chapters', as --plan gives them.
    EXPECT_NE(printed.find("Tuesday March 11 71 85 15-17"), std::string::npos)
        << text.out;
  }
}

TEST_F(CommandLineChapters, APlanWithoutChaptersInUsePrintsAndExportsAsBefore) {
  std::vector<std::string> outputs;
  auto outputsNow = [&] {
    std::vector<std::string> now;
    now.push_back(velisto({"--plan", plan_}).out);
    velisto({"--export-csv", plan_, path("out.csv")});
    now.push_back(readFile(path("out.csv")));
    now.push_back(velisto({"--pace", "20", "--plan", plan_}).out);
    now.push_back(
        velisto({"--replan", plan_, "40", "--today", "2025-03-06"}).out);
    return now;
  };
  const std::vector<std::string> without = outputsNow();
  EXPECT_EQ(split(without[0], '\n')[3], "Monday March 03, 2025\t1\t12");
  // Chapters kept with each day not ended at one: the pages as before.
  writeFile(extras_,
            "# velisto plan extras 1\nchapters=1:One;40:Two\n"
            "chapters-end=no\n");
  EXPECT_EQ(outputsNow(), without);
}

TEST_F(CommandLineChapters, ARelativeChaptersFileIsFromWhereTheUserStarted) {
  // The launcher runs the program in a folder of its own and says where the
  // user was.
  const std::string elsewhere = path("elsewhere");
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0755), 0);
  setenv("VELISTO_CALLER_DIR", dir_.c_str(), 1);
  const Outcome r = runVelisto(
      {"--plan", "ten.qrp", "--chapters", "chapters.csv"}, elsewhere);
  unsetenv("VELISTO_CALLER_DIR");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dayLines(r.out), kExpectedDays);
}
