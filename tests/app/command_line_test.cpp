// The program without a window: the plan of a file on standard output, and
// the three exports. Runs the built program with no display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run_program.h"
#include "test_support.h"

namespace {

// Each test puts its input files into a folder of its own, runs the program there as a separate
// process, and judges it only by exit status, the two output streams and the files left behind.
// Relative names in the tests, such as "m.qrp", rely on that folder being the program's working
// directory.
class CommandLine : public WithTempFolder {
 protected:
  // Runs the program in the test's folder with no display.
  Outcome velisto(std::vector<std::string> args) {
    return runVelisto(std::move(args), dir_);
  }

  Outcome run(const std::vector<std::string>& args) {
    return runProgram(args, dir_);
  }

  // Binary mode keeps the "\r\n" line ends exactly as given. The stream is a temporary, so it is
  // flushed and closed at the end of its statement, before the program can be started on the file.
  // Tests also use this for reading logs; the returned path is the full one.
  std::string writePlan(const std::string& name, const std::string& bytes) {
    std::ofstream(path(name), std::ios::binary) << bytes;
    return path(name);
  }
};

// Tests that let the program change a plan first copy these bytes into their own folder, so the
// fixture stays the same for the tests that follow.
const std::string kMobyDick = planFixturePath("moby_dick.qrp");

// The built program with standard output closed (">&-") or on a full
// device; its status and standard error.
Outcome runWithBrokenStdout(const std::vector<std::string>& args, bool closed,
                            const std::string& folder) {
  // Standard error goes to a file rather than a pipe, so nothing has to be drained while the child
  // runs. The child opens this name after its chdir and the parent reads it without one, so the
  // folder must be an absolute path.
  const std::string err = folder + "/.stderr";
  const pid_t pid = fork();
  if (pid == 0) {
    // Setup failures leave with 127, which differs from the 0 and 74 the tests expect. _exit skips
    // the exit handlers and stdio buffers copied from the test process, which would otherwise run
    // or be flushed a second time.
    if (chdir(folder.c_str()) != 0) _exit(127);
    unsetenv("DISPLAY");
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(e, 2);
    close(e);
    // Descriptor 1 is freed only after the error file has taken its place at 2. open returns the
    // lowest free descriptor, so with 0 still in use /dev/full lands on 1 and becomes standard
    // output; landing anywhere else ends the child.
    close(1);
    if (!closed && open("/dev/full", O_WRONLY) != 1) _exit(127);
    std::vector<char*> argv{const_cast<char*>(VELISTO_BINARY)};
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer. The casts are there because it
    // takes non-const char pointers, though it does not write through them.
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails, because a successful one does not return.
    _exit(127);
  }
  Outcome result;
  int status = 0;
  // Waiting comes before the read, so the error file holds everything the child wrote.
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code; -1 keeps a crash from passing as a status, since
  // real ones lie between 0 and 255.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.err = readFile(err);
  unlink(err.c_str());
  return result;
}

// A separator at the very end adds no empty part, while empty parts in the middle are kept:
// "a\n\nb\n" gives "a", "" and "b", and an empty text gives none. The row counts in the tests
// depend on this.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);)
    parts.push_back(part);
  return parts;
}

}  // namespace

TEST_F(CommandLine, PlanPrintsTheSentenceThenOneTabbedLinePerDate) {
  Outcome r = velisto({"--plan", kMobyDick});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::string sentence =
      "I plan to start reading Moby Dick on Saturday February 01, 2003 and to "
      "finish reading on Friday February 28, 2003.  During this time I will "
      "take one day off from reading this book.\n\nMy plan then is to read 250 "
      "pages in 27 days at about 9 pages per day.\n";
  // rfind limited to position 0 is a starts-with test. It has to be an ASSERT, because the substr
  // below would throw if the output were shorter than the sentence.
  ASSERT_EQ(r.out.rfind(sentence, 0), 0u) << r.out;
  const std::vector<std::string> rows =
      split(r.out.substr(sentence.size()), '\n');
  // One row for each day from 1 to 28 February: 27 reading days and the day off. The index is the
  // day of the month less one, so rows[13] is the 14th. Stopping here on a wrong count keeps the
  // indexing below in range.
  ASSERT_EQ(rows.size(), 28u);
  EXPECT_EQ(rows[0], "Saturday February 01, 2003\t1\t10");
  EXPECT_EQ(rows[13], "Friday February 14, 2003\tmy day\t off");
  EXPECT_EQ(rows[27], "Friday February 28, 2003\t242\t250");
  EXPECT_FALSE(exists(path("DEBUG.txt"))) << "no trace from the command line";
}

TEST_F(CommandLine, PdfHasTheReportsPagesAsRealText) {
  // 45 days: the last days go to page 2 under a repeated heading row.
  const std::string plan =
      writePlan("p45.qrp", "Emma\r\n1\r\n450\r\n45000.5\r\n45044.5\r\n");
  Outcome r = velisto({"--export-pdf", plan, path("emma.pdf")});
  ASSERT_EQ(r.status, 0) << r.err;
  // A PDF file begins with this signature, so an empty or foreign file fails before the external
  // tools are asked about it.
  EXPECT_EQ(readFile(path("emma.pdf")).rfind("%PDF-", 0), 0u);

  Outcome info = run({"pdfinfo", path("emma.pdf")});
  EXPECT_TRUE(std::regex_search(info.out, std::regex(R"(Pages:\s+2\n)")))
      << info.out;
  EXPECT_TRUE(std::regex_search(info.out, std::regex(R"(612 x 792 pts)")))
      << info.out;
  for (const char* page : {"1", "2"}) {
    // -f and -l limit the output to a single page, so a heading found for page 2 must be repeated
    // there and cannot be the one from page 1. Finding the words at all shows that they are stored
    // as text and not as a drawing.
    Outcome text = run({"pdftotext", "-layout", "-f", page, "-l", page,
                        path("emma.pdf"), "-"});
    EXPECT_NE(text.out.find("Day of the week"), std::string::npos) << page;
    EXPECT_NE(text.out.find("I'll read from page"), std::string::npos) << page;
    EXPECT_NE(text.out.find("Emma"), std::string::npos) << page;
  }
  // "page 2  of  2": with a fixed-pitch font the gaps are two characters wide.
  Outcome boxes =
      run({"pdftotext", "-bbox", "-f", "2", "-l", "2", path("emma.pdf"), "-"});
  // The pattern contains a parenthesis followed by a quote, which would end a plain raw string
  // early, hence the "re" delimiter. The four groups are left edge, top, right edge and the word,
  // the order in which the tuples hold them.
  std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
  std::vector<std::tuple<double, double, double, std::string>> words;
  for (auto it = std::sregex_iterator(boxes.out.begin(), boxes.out.end(), word);
       it != std::sregex_iterator(); ++it)
    words.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]),
                       std::stod((*it)[3]), (*it)[4]);
  bool footer = false;
  // Written as i + 3 < size because size is unsigned: with fewer than four words, size - 3 would
  // wrap to a huge number and the loop would read past the end.
  for (size_t i = 0; i + 3 < words.size(); ++i) {
    if (std::get<3>(words[i]) != "page" || std::get<3>(words[i + 1]) != "2" ||
        std::get<3>(words[i + 2]) != "of" || std::get<3>(words[i + 3]) != "2")
      continue;
    // The box of the one-character word "2" gives the width of a character cell. Each gap is the
    // left edge of a word less the right edge of the word before it, allowed to differ by half a
    // point: one cell after "page", two on either side of "of".
    const double charWidth =
        std::get<2>(words[i + 1]) - std::get<0>(words[i + 1]);
    EXPECT_NEAR(std::get<0>(words[i + 1]) - std::get<2>(words[i]), charWidth,
                0.5);
    EXPECT_NEAR(std::get<0>(words[i + 2]) - std::get<2>(words[i + 1]),
                2 * charWidth, 0.5);
    EXPECT_NEAR(std::get<0>(words[i + 3]) - std::get<2>(words[i + 2]),
                2 * charWidth, 0.5);
    // Without this flag a page lacking the footer would pass, since the gap checks run only on a
    // match.
    footer = true;
  }
  EXPECT_TRUE(footer) << boxes.out;
}

TEST_F(CommandLine, CalendarHoldsOneEventPerReadingDayForAStrictParser) {
  // Ten days from 3 March 2025, the 5th (index 8464) off.
  const std::string plan = writePlan(
      "ten.qrp", "Moby Dick\r\n1\r\n100\r\n45708.5\r\n45717.5\r\n8464\r\n");
  Outcome r = velisto({"--export-ics", plan, path("ten.ics")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string ics = readFile(path("ten.ics"));
  // Splitting at "\n" leaves the "\r" on each line, which shows that lines end in both. The
  // iCalendar limit is 75 bytes without the line end, so 76 allows for that one "\r". The empty
  // check comes first because back() on an empty string is undefined.
  for (const std::string& line : split(ics, '\n')) {
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\r');
    EXPECT_LE(line.size(), 76u);
  }
  // The icalendar library's parser, in strict mode where it has one.
  Outcome parsed = run(
      {"/usr/bin/python3", "-c",
       "import sys, icalendar\n"
       "data = open(sys.argv[1], 'rb').read()\n"
       "cal = icalendar.Calendar.from_ical(data)\n"
       "events = cal.walk('VEVENT')\n"
       "assert cal.errors == [] and all(e.errors == [] for e in events)\n"
       "for e in events:\n"
       "    assert e.decoded('dtstart').__class__.__name__ == 'date'\n"
       "    print(e.decoded('dtstart').isoformat(), e['summary'], e['uid'])\n",
       path("ten.ics")});
  // A failed assert in the script ends Python with a non-zero status and puts the traceback in
  // err. The script compares the class name because Python's datetime derives from date: an
  // isinstance check for date would let timed events through as all-day ones.
  ASSERT_EQ(parsed.status, 0) << parsed.err;
  const std::vector<std::string> events = split(parsed.out, '\n');
  // Ten days less the one off.
  ASSERT_EQ(events.size(), 9u);
  // The 40 characters end with the space after "Dick", so the summary must stop at the title; the
  // uid printed behind it is not pinned to a value.
  EXPECT_EQ(events[0].substr(0, 40),
            "2025-03-03 Read pages 1-12 of Moby Dick ");
  // The events run 3, 4, 6 March: the third one skips the 5th, so a day off produces no event at
  // all.
  EXPECT_EQ(events[2].substr(0, 10), "2025-03-06");
}

TEST_F(CommandLine, CsvReadsBackAsTheTable) {
  Outcome r = velisto({"--export-csv", kMobyDick, path("moby.csv")});
  ASSERT_EQ(r.status, 0) << r.err;
  Outcome parsed = run(
      {"/usr/bin/python3", "-c",
       "import csv, sys\n"
       "rows = list(csv.reader(open(sys.argv[1], newline=''), strict=True))\n"
       "print('\\n'.join('|'.join(r) for r in rows))\n",
       path("moby.csv")});
  // In strict mode the reader raises an error on malformed input, and newline='' hands it the line
  // ends untranslated, so damage in the file shows up as a non-zero status here.
  ASSERT_EQ(parsed.status, 0) << parsed.err;
  const std::vector<std::string> rows = split(parsed.out, '\n');
  // The heading row and 28 days. With the heading at 0, the index is the day of the month. A day
  // off still has all four columns, the last one empty, which is why its joined row ends in "|".
  ASSERT_EQ(rows.size(), 29u);
  EXPECT_EQ(rows[0], "Date|Weekday|From page|To page");
  EXPECT_EQ(rows[1], "2003-02-01|Saturday|1|10");
  EXPECT_EQ(rows[14], "2003-02-14|Friday|day off|");
  EXPECT_EQ(rows[28], "2003-02-28|Friday|242|250");
}

TEST_F(CommandLine, FilesThatAreNotPlansExitWithTwoAndLeaveNoFile) {
  const std::string missing = path("missing.qrp");
  const std::string fourLines = planFixturePath("four_lines.qrp");
  const std::string binary = planFixturePath("binary.qrp");
  for (const std::string& plan : {missing, fourLines, binary}) {
    for (const char* option :
         {"--export-pdf", "--export-ics", "--export-csv"}) {
      // The same output name serves every combination, so a file left by one failing run would
      // also show up in the runs after it.
      Outcome r = velisto({option, plan, path("out")});
      EXPECT_EQ(r.status, 2) << option << " " << plan;
      EXPECT_NE(r.err.find(plan), std::string::npos) << r.err;
      EXPECT_FALSE(exists(path("out")));
    }
    // Printing must fail as cleanly as exporting: the plan is judged before the first byte goes to
    // standard output.
    Outcome r = velisto({"--plan", plan});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(CommandLine, WrongUsageShowsTheUsageAndExitsWith64) {
  const std::vector<std::vector<std::string>> wrong = {
      {"--plan"},
      {"--plan", kMobyDick, "extra"},
      {"--export-pdf", kMobyDick},
      {"--export-ics", kMobyDick},
      {"--export-csv"},
      {"--frobnicate"},
      {"--help", "me"},
      // Mistyped options: never a window started with the mistake ignored.
      {"--plan=" + kMobyDick},
      {"-plan", kMobyDick},
      {"-x"},
      {"-"},
      {""},
      {"--display=:0"},
      {"--sync"},
      {"--gtk-debug", "all"},
      {kMobyDick, "--plan"},
      {kMobyDick, kMobyDick},
      {"--plan", kMobyDick, "--bogus"},
  };
  for (const auto& args : wrong) {
    Outcome r = velisto(args);
    EXPECT_EQ(r.status, 64) << args[0];
    // No display is available, so an attempt to open the window would leave this message. Its
    // absence shows that the arguments were refused before that point.
    EXPECT_EQ(r.err.find("can not load the window"), std::string::npos);
    EXPECT_NE(r.err.find("usage: velisto"), std::string::npos);
    EXPECT_EQ(r.out, "");
  }
  // Help that was asked for is a success and goes to standard output, whereas the usage shown for
  // a mistake goes to standard error and leaves standard output empty.
  Outcome help = velisto({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option :
       {"--plan", "--export-pdf", "--export-ics", "--export-csv"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST_F(CommandLine, UnwritableOutputFailsWithoutAPartialFile) {
  const std::string target = path("no-such-folder/out.csv");
  // The plan itself is good here, so the status is 73 and not the 2 given for an unreadable plan.
  Outcome r = velisto({"--export-csv", kMobyDick, target});
  EXPECT_EQ(r.status, 73);
  EXPECT_NE(r.err.find("no-such-folder"), std::string::npos) << r.err;
  for (const char* option : {"--export-pdf", "--export-ics"}) {
    Outcome again = velisto({option, kMobyDick, target});
    EXPECT_EQ(again.status, 73);
  }
  // The missing folder is not created on the way to writing the file.
  EXPECT_FALSE(exists(path("no-such-folder")));
}

TEST_F(CommandLine, AnOutputThatIsThePlanOrItsLogIsRefusedUntouched) {
  const std::string plan = readFile(kMobyDick);
  const std::string log = "date,page\r\n2003-02-04,40\r\n";
  writePlan("m.qrp", plan);
  writePlan("m.progress.csv", log);
  // A hard link is a second name for the same file, and the symbolic links lead to the plan or the
  // log under harmless-looking names. Comparing the spelling of paths would miss them all. The
  // link targets are relative and resolve from the folder that holds the links.
  ASSERT_EQ(link(path("m.qrp").c_str(), path("hard.qrp").c_str()), 0);
  ASSERT_EQ(symlink("m.qrp", path("soft.csv").c_str()), 0);
  ASSERT_EQ(symlink("m.progress.csv", path("log.svg").c_str()), 0);
  ASSERT_EQ(symlink("m.qrp", path("plan.svg").c_str()), 0);
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // The cases cover the same name, other spellings of it, and links, for the plan as well as for
  // its log. m.velisto does not exist at this point, so it has to be refused by name alone.
  const Case cases[] = {
      {{"--export-csv", "m.qrp", "m.qrp"}, "plan file"},
      {{"--export-ics", "m.qrp", "./m.qrp"}, "plan file"},
      {{"--export-ics", "m.qrp", "m.velisto"}, "extras file"},
      {{"--export-pdf", "m.qrp", path("m.qrp")}, "plan file"},
      {{"--export-csv", "m.qrp", "hard.qrp"}, "plan file"},
      {{"--export-csv", "hard.qrp", "soft.csv"}, "plan file"},
      {{"--export-csv", "m.qrp", "m.progress.csv"}, "reading log"},
      {{"--export-pdf", "m.qrp", "./m.progress.csv"}, "reading log"},
      {{"--export-chart", "m.qrp", "log.svg"}, "reading log"},
      {{"--export-chart", "m.qrp", "plan.svg"}, "plan file"},
      {{"--replan", "m.qrp", "50", "m.progress.csv", "--today", "2003-02-05"},
       "reading log"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const Outcome r = velisto(c.args);
    EXPECT_EQ(r.status, 64);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
    // Both files are compared after every case and not once at the end, so the trace names the
    // command that changed them.
    EXPECT_EQ(readFile(path("m.qrp")), plan);
    EXPECT_EQ(readFile(path("m.progress.csv")), log);
  }
  // Re-planning a plan in place is a save of it, as the window's Re-plan then
  // Save is (of a file with one name: the safe writer keeps hard links).
  ASSERT_EQ(unlink(path("hard.qrp").c_str()), 0);
  const Outcome replan =
      velisto({"--replan", "m.qrp", "50", "./m.qrp", "--today", "2003-02-05"});
  EXPECT_EQ(replan.status, 0) << replan.err;
  // The bytes must differ, otherwise a run that reported success but saved nothing would pass.
  EXPECT_NE(readFile(path("m.qrp")), plan);
  EXPECT_EQ(readFile(path("m.progress.csv")), log);
}

// Before anything is logged the log's name is still the log's: an export
// written there would be read as a damaged log by the next --log.
TEST_F(CommandLine, AnOutputAtTheLogsPlaceIsRefusedBeforeTheLogIsBegun) {
  writePlan("m.qrp", readFile(kMobyDick));
  // The folder must exist for "other/../m.progress.csv" to lead back to the log's place. It also
  // holds the export further down that is allowed.
  ASSERT_EQ(mkdir(path("other").c_str(), 0755), 0);
  const std::vector<std::string> refused[] = {
      {"--export-csv", "m.qrp", "m.progress.csv"},
      {"--export-ics", "m.qrp", path("m.progress.csv")},
      {"--export-csv", "m.qrp", "other/../m.progress.csv"},
      {"--replan", "m.qrp", "50", "./m.progress.csv", "--today", "2003-02-05"},
  };
  for (const auto& args : refused) {
    SCOPED_TRACE(args[2]);
    const Outcome r = velisto(args);
    EXPECT_EQ(r.status, 64);
    EXPECT_NE(r.err.find("reading log"), std::string::npos) << r.err;
    EXPECT_FALSE(exists(path("m.progress.csv")));
  }
  // The same name in another folder is no log of this plan.
  const Outcome elsewhere =
      velisto({"--export-csv", "m.qrp", "other/m.progress.csv"});
  EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
  EXPECT_TRUE(exists(path("other/m.progress.csv")));
  // The first real log entry succeeds, so neither the refusals nor the export next door left
  // anything in the log's place.
  const Outcome logged =
      velisto({"--log", "m.qrp", "40", "--today", "2003-02-04"});
  EXPECT_EQ(logged.status, 0) << logged.err;
}

TEST_F(CommandLine, StandardOutputThatCannotBeWrittenExitsWith74AndSaysSo) {
  const std::string plan = writePlan("m.qrp", readFile(kMobyDick));
  writePlan("m.progress.csv", "date,page\r\n2003-02-04,40\r\n");
  // All four send their result to standard output; --replan does so because no output file is
  // named, which is why the plan must be unchanged after each run.
  const std::vector<std::vector<std::string>> printing = {
      {"--help"},
      {"--plan", "m.qrp"},
      {"--replan", "m.qrp", "50", "--today", "2003-02-05"},
      {"--progress", "m.qrp"},
  };
  // The two failures differ: a closed descriptor refuses every write, while /dev/full opens
  // normally and fails when data reaches it, which for buffered output may be as late as the final
  // flush.
  for (const bool closed : {true, false}) {
    for (const auto& args : printing) {
      SCOPED_TRACE(args[0] + (closed ? " >&-" : " >/dev/full"));
      const Outcome r = runWithBrokenStdout(args, closed, dir_);
      EXPECT_EQ(r.status, 74);
      EXPECT_NE(r.err.find("velisto: can not write to standard output: "),
                std::string::npos)
          << r.err;
      EXPECT_EQ(readFile(path("m.qrp")), readFile(kMobyDick));
    }
  }
  // With standard output closed, what is written to files is only theirs:
  // nothing printed lands in a file opened in its place.
  const Outcome csv =
      runWithBrokenStdout({"--export-csv", "m.qrp", "t.csv"}, true, dir_);
  EXPECT_EQ(csv.status, 0) << csv.err;
  // The reference comes from an ordinary run on the same plan bytes, so any stray printed text in
  // t.csv shows as a difference. The search for the last day then rules out two files that match
  // only because both are cut short.
  ASSERT_EQ(velisto({"--export-csv", kMobyDick, "ref.csv"}).status, 0);
  EXPECT_EQ(readFile(path("t.csv")), readFile(path("ref.csv")));
  EXPECT_NE(readFile(path("t.csv")).find("2003-02-28"), std::string::npos);
  const Outcome log = runWithBrokenStdout(
      {"--log", "m.qrp", "50", "--today", "2003-02-05"}, true, dir_);
  EXPECT_EQ(log.status, 0) << log.err;
  EXPECT_EQ(readFile(path("m.progress.csv")),
            "date,page\r\n2003-02-04,40\r\n2003-02-05,50\r\n");
}

TEST_F(CommandLine, PlansPastTheLimitsExitWithTwoNamingFileAndLimit) {
  // 1 January 2030 is serial 47473; its 3660th day is 8 January 2040.
  std::string allowed, oneTooMany;
  // Exactly 10000 entries, 10228 to 20227, which is the most a plan may list. The extra "0" below
  // makes 10001, so the limit counts lines, even those that are only zeros.
  for (int i = 0; i < 10000; ++i) allowed += std::to_string(10228 + i) + "\r\n";
  oneTooMany = allowed + "0\r\n";
  // Read-throughs of several years, and the zeros of un-marked days.
  std::string weekends, zeros;
  // Two days in every seven over 1095 days give 312 entries, far more than a short plan needs and
  // well within the limit.
  for (int i = 0; i < 3 * 365; ++i)
    if (i % 7 == 4 || i % 7 == 5)
      weekends += std::to_string(10228 + i) + "\r\n";
  // There are more zeros than the 31 days of the plan that uses them, so the number of entries may
  // exceed the number of days.
  for (int i = 0; i < 121; ++i) zeros += "0\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    const char* limit;  // in the message; nullptr when the plan is accepted
  };
  // Both ends count as days: 47473 to 51132 is 3660 days and is accepted, 51133 makes 3661 and is
  // refused. Each refused plan breaks one limit only, so the message can be matched to it.
  const Case cases[] = {
      {"inside.qrp", "Long\r\n1\r\n900\r\n47473.5\r\n51132.5\r\n" + allowed,
       nullptr},
      {"three_years.qrp",
       "Three\r\n1\r\n900\r\n47473.5\r\n48568.5\r\n" + weekends, nullptr},
      {"zeros.qrp", "Zeros\r\n1\r\n900\r\n47473.5\r\n47503.5\r\n" + zeros,
       nullptr},
      {"span.qrp", "Long\r\n1\r\n900\r\n47473.5\r\n51133.5\r\n",
       "a plan can run for at most 3660 days"},
      {"last_day.qrp", "Far\r\n1\r\n900\r\n47473\r\n99999999\r\n",
       "a plan can run for at most 3660 days"},
      {"days_off.qrp",
       "Many\r\n1\r\n900\r\n47473.5\r\n47482.5\r\n" + oneTooMany,
       "a plan can list at most 10000"},
      // Every calendar event would repeat a megabyte of title.
      {"title.qrp",
       std::string(1000000, 'T') + "\r\n1\r\n900\r\n47473.5\r\n48204.5\r\n",
       "a title can be at most 500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string plan = writePlan(c.name, c.bytes);
    for (const char* option :
         {"--export-pdf", "--export-ics", "--export-csv"}) {
      Outcome r = velisto({option, plan, path("out")});
      if (c.limit == nullptr) {
        EXPECT_EQ(r.status, 0) << option << r.err;
        EXPECT_TRUE(exists(path("out"))) << option;
        // Removed so that the next option has to create the file itself; a leftover would satisfy
        // its exists check.
        unlink(path("out").c_str());
        continue;
      }
      EXPECT_EQ(r.status, 2) << option;
      // The message must start with the program's name and the path as it was given, then say
      // which limit was passed.
      EXPECT_EQ(r.err.rfind("velisto: " + plan + ": ", 0), 0u) << r.err;
      EXPECT_NE(r.err.find(c.limit), std::string::npos) << r.err;
      EXPECT_FALSE(exists(path("out"))) << option;
    }
    Outcome r = velisto({"--plan", plan});
    EXPECT_EQ(r.status, c.limit == nullptr ? 0 : 2);
    if (c.limit != nullptr) {
      EXPECT_EQ(r.out, "");
      EXPECT_NE(r.err.find(c.limit), std::string::npos) << r.err;
    }
  }
}

// Timed events and their reminders, read by a strict parser: floating
// times, the length, a DISPLAY alarm with its text, before the start or at
// a time of the day; the choices remembered for the next export.
TEST_F(CommandLine, TimedEventsAndRemindersAreWellFormedAndRemembered) {
  const std::string plan = writePlan(
      "ten.qrp", "Moby Dick\r\n1\r\n100\r\n45708.5\r\n45717.5\r\n8464\r\n");
  // Prints one line per event: the start, the duration if the event has a time of day, then each
  // alarm's trigger. A start without tzinfo is a floating time, meaning the same clock time in
  // whatever zone the calendar is read.
  const std::string check =
      "import sys, icalendar, datetime\n"
      "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
      "assert cal.errors == []\n"
      "for e in cal.walk('VEVENT'):\n"
      "    assert e.errors == [] and e['description']\n"
      "    start = e.decoded('dtstart')\n"
      "    alarms = e.walk('VALARM')\n"
      "    what = [start.isoformat()]\n"
      "    if isinstance(start, datetime.datetime):\n"
      "        assert start.tzinfo is None\n"
      "        what.append(str(e.decoded('duration')))\n"
      "    for a in alarms:\n"
      "        assert a['action'] == 'DISPLAY' and a['description']\n"
      "        what.append('alarm ' + str(a.decoded('trigger')))\n"
      "    print(' '.join(what))\n";
  struct Case {
    std::vector<std::string> options;
    const char* first;  ///< the first event as the check prints it
  };
  // Order matters, as each run builds on the choices remembered from the one before. Python prints
  // minus 15 minutes as "-1 day, 23:45:00". An all-day event counts from midnight, so 09:00 is
  // 9:00:00 after it. At 07:30 the same remembered 09:00 becomes 1:30:00 after the start, and the
  // 45 minutes are still kept. The last run drops the alarm but keeps 07:30.
  const Case cases[] = {
      {{"--at", "21:00", "--minutes", "45", "--remind", "15"},
       "2025-03-03T21:00:00 0:45:00 alarm -1 day, 23:45:00"},
      {{"--remind", "09:00", "--at", "all-day"}, "2025-03-03 alarm 9:00:00"},
      // The length and the reminder remembered; the time of day given.
      {{"--at", "07:30"}, "2025-03-03T07:30:00 0:45:00 alarm 1:30:00"},
      {{"--remind", "none", "--minutes", "90"}, "2025-03-03T07:30:00 1:30:00"},
  };
  for (const Case& c : cases) {
    // Before the plan: every day is to come, and follows the choices.
    std::vector<std::string> args = {"--today", "2025-03-01", "--export-ics",
                                     plan, path("ten.ics")};
    // The options go after the file names here, while --today stands before the command, so both
    // positions are exercised.
    args.insert(args.end(), c.options.begin(), c.options.end());
    Outcome r = velisto(args);
    ASSERT_EQ(r.status, 0) << r.err;
    Outcome parsed = run({"/usr/bin/python3", "-c", check, path("ten.ics")});
    ASSERT_EQ(parsed.status, 0) << parsed.err;
    const std::vector<std::string> events = split(parsed.out, '\n');
    ASSERT_EQ(events.size(), 9u);
    EXPECT_EQ(events[0], c.first) << c.options[0];
  }
  // Values that are not one: usage, nothing written.
  for (const std::vector<std::string>& wrong :
       std::vector<std::vector<std::string>>{{"--at", "24:00"},
                                             {"--at", "9:00"},
                                             {"--minutes", "0"},
                                             {"--minutes", "1441"},
                                             {"--remind", "-5"},
                                             {"--remind", "soon"},
                                             {"--keep-calendar", "kept.txt"},
                                             {"--keep-calendar", plan}}) {
    // 24:00 is past the last minute of the day, 9:00 lacks its leading zero, and 1441 is one more
    // than the 24 * 60 = 1440 minutes of a day. The calendar to keep may be neither a .txt file
    // nor the plan itself.
    std::vector<std::string> args = {"--export-ics", plan, path("no.ics")};
    args.insert(args.end(), wrong.begin(), wrong.end());
    Outcome r = velisto(args);
    EXPECT_EQ(r.status, 64) << wrong[0] << " " << wrong[1];
    EXPECT_NE(r.err.find(wrong[0]), std::string::npos) << r.err;
    EXPECT_FALSE(exists(path("no.ics")));
  }
  // Only the calendar export takes them.
  EXPECT_EQ(velisto({"--plan", plan, "--at", "21:00"}).status, 64);
  EXPECT_EQ(
      velisto({"--export-csv", plan, path("t.csv"), "--remind", "5"}).status,
      64);
}

// --keep-calendar names a file written now and after every change the
// command line makes: --log, --replan saving the plan; "" stops it.
TEST_F(CommandLine, AKeptCalendarFollowsTheCommandLinesChanges) {
  const std::string plan = writePlan(
      "ten.qrp", "Moby Dick\r\n1\r\n100\r\n45708.5\r\n45717.5\r\n8464\r\n");
  const std::string kept = path("kept.ics");
  // The kept file is named relative to the working directory, but the check below expects its full
  // path in ten.velisto, so a later command started from another folder still finds it.
  Outcome r = velisto({"--today", "2025-03-03", "--export-ics", plan,
                       path("once.ics"), "--keep-calendar", "kept.ics"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(exists(kept));
  EXPECT_NE(readFile(path("ten.velisto")).find("calendar-keep=" + kept),
            std::string::npos);

  // Deleting the file first makes its mere existence afterwards proof that the command wrote it
  // again.
  std::remove(kept.c_str());
  r = velisto({"--today", "2025-03-04", "--log", plan, "20"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(exists(kept));

  std::remove(kept.c_str());
  // Naming the plan as the output saves the new plan in place, and that is the change the kept
  // calendar must follow.
  r = velisto({"--today", "2025-03-04", "--replan", plan, "21", plan});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(exists(kept));
  const std::string ics = readFile(kept);
  EXPECT_NE(ics.find("SUMMARY:Read pages 21-"), std::string::npos) << ics;
  // The days before the command's today stay as they were.
  EXPECT_NE(ics.find("SUMMARY:Read pages 1-12 of"), std::string::npos);

  // A kept file that cannot be written is said; the log is written.
  ASSERT_EQ(::mkdir(path("locked").c_str(), 0500), 0);
  r = velisto({"--export-ics", plan, path("again.ics"), "--keep-calendar",
               path("locked/kept.ics")});
  // Root is not held back by permission bits, so the write succeeds there and the failure can be
  // checked only for other users.
  if (::geteuid() != 0) {
    EXPECT_EQ(r.status, 73);
    EXPECT_NE(r.err.find("was not brought up to date"), std::string::npos)
        << r.err;
  }
  r = velisto({"--export-ics", plan, path("again.ics"), "--keep-calendar", ""});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(path("ten.velisto")).find("calendar-keep"),
            std::string::npos);
  // The last file written is still there, so it has to go before the next --log can show that
  // nothing writes it any more.
  std::remove(kept.c_str());
  r = velisto({"--today", "2025-03-05", "--log", plan, "30"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(exists(kept));
}
