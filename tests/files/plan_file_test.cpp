// The plan file on bytes: writing, reading, refusing what is not a plan, and
// replacing a file without ever losing the old one.
#include "plan_file.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sample_plans.h"
#include "test_support.h"
#include "write_in_child.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The Moby Dick plan: pages 1 to 250, 1 to 28 February 2003, 14 February off.
PlanFile mobyDick() {
  PlanFile plan;
  plan.title = "Moby Dick";
  plan.firstPage = 1;
  plan.lastPage = 250;
  plan.startSerial = 37642.5;
  plan.finishSerial = 37669.5;
  plan.daysOff = {0, 0, 410};
  return plan;
}

std::string serialised(const PlanFile& plan) {
  std::string bytes, error;
  EXPECT_TRUE(serialisePlan(plan, bytes, error)) << error;
  return bytes;
}

ParsedPlan parsed(const std::string& bytes) {
  ParsedPlan out;
  std::string error;
  EXPECT_TRUE(parsePlan(bytes, out, error)) << error;
  return out;
}

// Sets LC_ALL for the scope of the test, back to "C" afterwards.
struct LocaleScope {
  explicit LocaleScope(const char* name) {
    ok = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~LocaleScope() { std::setlocale(LC_ALL, "C"); }
  bool ok = false;
};

class PlanFolder : public WithTempFolder {
 protected:
  std::set<std::string> entries() const { return folderEntries(dir_); }
};

}  // namespace

TEST(PlanFile, WritesTheMobyDickExampleByteForByteWhateverTheLocale) {
  const std::string expected =
      "Moby Dick\r\n1\r\n250\r\n37642.5\r\n37669.5\r\n410\r\n";
  ASSERT_EQ(planFixture("moby_dick.qrp"), expected);
  EXPECT_EQ(serialised(mobyDick()), expected);
  {
    // A German decimal comma must not reach the file.
    LocaleScope german("de_DE.UTF-8");
    if (german.ok) {
      EXPECT_EQ(serialised(mobyDick()), expected);
    }
  }

  ParsedPlan back = parsed(expected);
  EXPECT_EQ(back.plan.title, "Moby Dick");
  EXPECT_EQ(back.plan.firstPage, 1);
  EXPECT_EQ(back.plan.lastPage, 250);
  EXPECT_EQ(back.plan.startSerial, 37642);
  EXPECT_EQ(back.plan.finishSerial, 37669);
  EXPECT_EQ(back.plan.daysOff, (DaysOff{0, 0, 410}));
  EXPECT_EQ(back.lines[1], "1");
  EXPECT_EQ(back.lines[3], "37642.5");
  EXPECT_EQ(back.lines[4], "37669.5");

  // Read back and written again, the file is the same.
  PlanFile again = back.plan;
  again.startSerial += 0.5;
  again.finishSerial += 0.5;
  EXPECT_EQ(serialised(again), expected);
}

TEST(PlanFile, SerialsAreWrittenSoThatTheyReadBackAsTheSameDate) {
  // serial + 0.5 as the date panels give it; the reader keeps what strtol
  // reads, which must be the serial again. "%g" stays wherever it reads back
  // right, so files of such dates keep their bytes; elsewhere the number is
  // written in full.
  constexpr int32_t kFirstDay = -693604;  // 1 January of year 1
  constexpr int32_t kLastDay = 2958454;   // 31 December 9999
  const struct {
    int32_t serial;
    const char* text;
  } cases[] = {
      {0, "0.5"},
      {37642, "37642.5"},
      {40000, "40000.5"},
      {99999, "99999.5"},
      // Six significant digits: even serials still read back right...
      {100000, "100000"},
      {999998, "999998"},
      // ...odd ones would round up to the next day.
      {100001, "100001.5"},
      {999999, "999999.5"},
      // An exponent would read back as 1900.
      {1000000, "1000000.5"},
      {1132390, "1132390.5"},
      {kLastDay, "2958454.5"},
      // Before 10 January 1900: strtol cuts -0.5 to 0, so the whole serial.
      {-1, "-1"},
      {-2, "-2"},
      {kFirstDay, "-693604"},
  };
  LocaleScope german("de_DE.UTF-8");
  for (const auto& c : cases) {
    PlanFile plan = mobyDick();
    plan.startSerial = c.serial + 0.5;
    plan.finishSerial = c.serial + 0.5;
    const ParsedPlan back = parsed(serialised(plan));
    EXPECT_EQ(back.lines[3], c.text) << c.serial;
    EXPECT_EQ(back.lines[4], c.text) << c.serial;
    EXPECT_EQ(back.plan.startSerial, c.serial) << c.serial;
    EXPECT_EQ(back.plan.finishSerial, c.serial) << c.serial;
    EXPECT_EQ(lineToInt(c.text), c.serial) << c.text;
  }
}

TEST(PlanFile, WritesPositiveDaysOffFromPositionOneInListOrder) {
  const struct {
    const char* what;
    DaysOff list;
    std::vector<std::string> written;
  } cases[] = {
      {"New's list", {0, 0}, {}},
      {"empty list", {}, {}},
      {"a day marked and un-marked after New", {0, 0, 0}, {}},
      {"marking order, not sorted",
       {0, 0, 410, 0, 405, 407},
       {"410", "405", "407"}},
      {"re-marked: once, at its last marking",
       {0, 0, 0, 405, 410},
       {"405", "410"}},
      {"position 0 and non-positive entries skipped",
       {7, 0, -3, 0, 12},
       {"12"}},
  };
  for (const auto& c : cases) {
    PlanFile plan = mobyDick();
    plan.daysOff = c.list;
    const std::string bytes = serialised(plan);
    std::string expected = "Moby Dick\r\n1\r\n250\r\n37642.5\r\n37669.5\r\n";
    for (const std::string& day : c.written) expected += day + "\r\n";
    EXPECT_EQ(bytes, expected) << c.what;

    // Read back: two zeros, then the written days in file order.
    DaysOff back{0, 0};
    for (const std::string& day : c.written) back.push_back(std::stoi(day));
    EXPECT_EQ(parsed(bytes).plan.daysOff, back) << c.what;
  }
}

TEST(PlanFile, ReadsAnyLineEndAndALastLineWithoutOne) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"CR LF", planFixture("moby_dick.qrp")},
      {"LF", planFixture("moby_dick_lf.qrp")},
      {"CR, no final end", planFixture("moby_dick_cr_no_final_end.qrp")},
      {"mixed", "Moby Dick\n1\r250\r\n37642.5\n37669.5\r410"},
  };
  for (const auto& c : cases) {
    ParsedPlan back = parsed(c.bytes);
    EXPECT_EQ(back.plan.title, "Moby Dick") << c.what;
    EXPECT_EQ(back.plan.lastPage, 250) << c.what;
    EXPECT_EQ(back.plan.startSerial, 37642) << c.what;
    EXPECT_EQ(back.plan.finishSerial, 37669) << c.what;
    EXPECT_EQ(back.plan.daysOff, (DaysOff{0, 0, 410})) << c.what;
  }
  // A CR LF pair is one line end, a CR CR pair is an empty line between.
  EXPECT_EQ(parsed("T\r\r1\r\n2\r\n3\r\n").plan.firstPage, 0);
  EXPECT_EQ(parsed("T\r\r1\r\n2\r\n3\r\n").plan.lastPage, 1);
}

TEST(PlanFile, NumbersAreReadAsStrtolReadsThemClampedTo32Bits) {
  const struct {
    const char* line;
    int32_t value;
  } cases[] = {
      {"37642", 37642},
      {" 37642.5xyz", 37642},
      {"12abc", 12},
      {"\t\v\f 42", 42},
      {"+7", 7},
      {"-5", -5},
      {"", 0},
      {"abc", 0},
      {"- 5", 0},
      {"0x1A", 0},
      {"2147483647", kMax},
      {"2147483648", kMax},
      {"-2147483648", kMin},
      {"-2147483649", kMin},
      {"99999999999999999999999999999", kMax},
      {"-000000000000000000000000000012", -12},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lineToInt(c.line), c.value) << '"' << c.line << '"';
    // The C library agrees, once clamped.
    long expected = std::strtol(c.line, nullptr, 10);
    if (expected > kMax) expected = kMax;
    if (expected < kMin) expected = kMin;
    EXPECT_EQ(lineToInt(c.line), expected) << '"' << c.line << '"';
  }

  // Whole files: the fixture of hand-edited numbers.
  ParsedPlan lenient = parsed(planFixture("lenient_numbers.qrp"));
  EXPECT_EQ(lenient.plan.firstPage, 12);
  EXPECT_EQ(lenient.plan.lastPage, kMax);
  EXPECT_EQ(lenient.plan.startSerial, 37642);
  EXPECT_EQ(lenient.plan.finishSerial, 37669);
  EXPECT_EQ(lenient.lines[3], " 37642.5xyz");
  // Days off as they come: zero, negative and duplicates kept.
  EXPECT_EQ(lenient.plan.daysOff, (DaysOff{0, 0, 410, 0, -3, 410}));
}

TEST(PlanFile, TitlesRoundTrip) {
  const char* titles[] = {
      "Moby Dick",
      "War & Peace: 100% (vol. 2)!",
      "%s%d%n",
      "  blanks around  ",
      "tab\there",
      "",
      "Caf\xC3\xA9 \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC",
  };
  for (const char* title : titles) {
    PlanFile plan = mobyDick();
    plan.title = wxString::FromUTF8(title);
    const std::string bytes = serialised(plan);
    // Line 1 holds the title's UTF-8 bytes unchanged.
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), title);
    EXPECT_EQ(parsed(bytes).plan.title, plan.title) << title;
  }
}

TEST(PlanFile, TitleThatIsNotUtf8IsReadAsLatin1) {
  const wxString cafe = wxString::FromUTF8(
      "Caf\xC3\xA9 au lait \xC3\xA0 la fran\xC3\xA7"
      "aise");
  EXPECT_EQ(parsed(planFixture("latin1_title.qrp")).plan.title, cafe);
  EXPECT_EQ(parsed(planFixture("utf8_title.qrp")).plan.title, cafe);
  // Saved again, an old Latin-1 file becomes UTF-8.
  PlanFile plan = parsed(planFixture("latin1_title.qrp")).plan;
  plan.startSerial += 0.5;
  plan.finishSerial += 0.5;
  EXPECT_EQ(serialised(plan), planFixture("utf8_title.qrp"));
}

TEST(PlanFile, MalformedUtf8TitleIsReadAsLatin1AndCanBeSavedAgain) {
  // Forms a lax decoder accepts: read as UTF-8 they would change on saving,
  // or hide a line break or NUL that makes the plan unsavable.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"overlong line feed",
       "Moby \xE0\x80\x8A"
       "Dick"},
      {"overlong NUL",
       "Moby \xE0\x80\x80"
       "Dick"},
      {"overlong three bytes", "N\xE0\x9C\x9C"},
      {"overlong four bytes", "N\xF0\x8F\xBF\xBF"},
      {"surrogate", "Moby \xED\xA0\x80 Dick"},
      {"past U+10FFFF", "Moby \xF4\x90\x80\x80 Dick"},
      {"cut short", "Moby \xE2\x80"},
  };
  for (const auto& c : cases) {
    const std::string file = c.bytes + "\r\n1\r\n250\r\n37642.5\r\n37669.5\r\n";
    const PlanFile read = parsed(file).plan;
    ASSERT_EQ(read.title.length(), c.bytes.size()) << c.what;
    for (size_t i = 0; i < c.bytes.size(); ++i)
      EXPECT_EQ(read.title[i].GetValue(),
                static_cast<unsigned char>(c.bytes[i]))
          << c.what << " at " << i;
    PlanFile again = read;
    again.startSerial += 0.5;
    again.finishSerial += 0.5;
    EXPECT_EQ(parsed(serialised(again)).plan.title, read.title) << c.what;
  }
  // Well-formed, up to the last code point, stays UTF-8.
  const char* valid =
      "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF"
      "\xBF";
  EXPECT_EQ(titleFromBytes(valid).utf8_string(), valid);
  EXPECT_EQ(titleFromBytes(valid).length(), 6u);
}

TEST(PlanFile, TitleWithALineBreakIsNotWritten) {
  for (const char* title : {"two\nlines", "two\rlines", "end\r\n"}) {
    PlanFile plan = mobyDick();
    plan.title = title;
    std::string bytes = "untouched", error;
    EXPECT_FALSE(serialisePlan(plan, bytes, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(bytes, "untouched");
  }
}

TEST(PlanFile, BytesThatAreNotAPlanAreRefusedWithAReason) {
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "0 lines"},
      {"one line", "Moby Dick", "1 line;"},
      {"four lines", planFixture("four_lines.qrp"), "4 lines"},
      {"four line ends", "\r\n\n\r\r\n", "4 lines"},
      {"binary", planFixture("binary.qrp"), "binary"},
      {"larger than a plan", std::string(kMaxPlanFileBytes + 1, '1'), "larger"},
  };
  for (const auto& c : cases) {
    ParsedPlan out;
    out.plan = mobyDick();
    out.lines[1] = "kept";
    std::string error;
    EXPECT_FALSE(parsePlan(c.bytes, out, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos)
        << c.what << ": " << error;
    EXPECT_EQ(out.plan.title, "Moby Dick") << c.what;
    EXPECT_EQ(out.plan.daysOff, (DaysOff{0, 0, 410})) << c.what;
    EXPECT_EQ(out.lines[1], "kept") << c.what;
  }
  // Exactly five lines, all empty, is a plan: the reader validates nothing.
  ParsedPlan blank = parsed("\n\n\n\n\n");
  EXPECT_EQ(blank.plan.title, "");
  EXPECT_EQ(blank.plan.daysOff, freshDaysOff());
}

TEST(PlanFile, NoByteSequenceBreaksTheReader) {
  // Mutations of real plans, from a fixed seed so a failure can be replayed.
  const std::string seeds[] = {planFixture("moby_dick.qrp"),
                               planFixture("lenient_numbers.qrp"),
                               planFixture("latin1_title.qrp")};
  std::mt19937 random(20030201);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = seeds[round % 3];
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      const size_t at = random() % bytes.size();
      switch (random() % 3) {
        case 0:
          bytes[at] = static_cast<char>(random() % 256);
          break;
        case 1:
          bytes.erase(at, 1 + random() % 4);
          break;
        default:
          bytes.insert(at, 1 + random() % 3, "\r\n-+9 \xFF\xC3"[random() % 8]);
          break;
      }
    }
    ParsedPlan out;
    std::string error;
    if (parsePlan(bytes, out, error)) {
      EXPECT_GE(out.plan.daysOff.size(), 2u);
      EXPECT_EQ(out.plan.daysOff[0], 0);
      EXPECT_EQ(out.plan.daysOff[1], 0);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(PlanFile, NamesThatLeaveTheBooksFolderAreRefused) {
  const struct {
    const char* name;
    bool refused;
  } cases[] = {
      {"Moby Dick", false},
      {"notes.qrp", false},
      {"War & Peace: 100%", false},
      {"...", false},
      {".hidden", false},
      {"Caf\xC3\xA9", false},
      {"../secret", true},
      {"sub/dir", true},
      {"/etc/passwd", true},
      {"back\\slash", true},
      {".", true},
      {"..", true},
      {"tab\there", true},
      {"line\nbreak", true},
      {"escape\x1B", true},
      {"delete\x7F", true},
      {"c1 \xC2\x85", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(!checkPlanName(wxString::FromUTF8(c.name)).empty(), c.refused)
        << c.name;
  }
}

TEST_F(PlanFolder, ReadingRefusesWhatIsNotAPlainFileOfPlanSize) {
  const std::string plan = dir_ + "/plan.qrp";
  writeFile(plan, planFixture("moby_dick.qrp"));
  std::string bytes, error;
  EXPECT_TRUE(readPlanBytes(plan, bytes, error)) << error;
  EXPECT_EQ(bytes, planFixture("moby_dick.qrp"));

  const std::string big = dir_ + "/big.qrp";
  writeFile(big, std::string(kMaxPlanFileBytes + 1, '\n'));
  const std::string fifo = dir_ + "/pipe.qrp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir_ + "/folder.qrp";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);

  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {dir_ + "/missing.qrp", "No such file"},
      {big, "larger"},
      {fifo, "not a plain file"},  // and it does not wait for a writer
      {folder, "folder"},
  };
  for (const auto& c : cases) {
    bytes = "kept";
    error.clear();
    EXPECT_FALSE(readPlanBytes(c.path, bytes, error)) << c.path;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(bytes, "kept");
  }
}

TEST_F(PlanFolder, SavingReplacesTheWholeFileAndKeepsItsPermissions) {
  const std::string path = dir_ + "/Moby Dick.qrp";
  // An older plan with more days off leaves no trace.
  writeFile(path, planFixture("lenient_numbers.qrp") + "1\r\n2\r\n3\r\n4\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);

  std::string error;
  ASSERT_TRUE(writeFileAtomically(path, planFixture("moby_dick.qrp"), error))
      << error;
  EXPECT_EQ(readFile(path), planFixture("moby_dick.qrp"));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(entries(), std::set<std::string>{"Moby Dick.qrp"});

  // A new file gets the usual permissions, not a temporary file's 0600.
  const std::string fresh = dir_ + "/new.qrp";
  const mode_t mask = umask(022);
  ASSERT_TRUE(writeFileAtomically(fresh, "x\r\n", error)) << error;
  umask(mask);
  ASSERT_EQ(stat(fresh.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(PlanFolder, FailedSaveLeavesTheOldFileAsItWasAndNothingElse) {
  const std::string path = dir_ + "/plan.qrp";
  const std::string old = planFixture("lenient_numbers.qrp");
  const std::string plan = planFixture("moby_dick.qrp");
  writeFile(path, old);
  // Writable by anyone, so that only the folder stands in the way.
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  std::string error;

  // The folder is read-only (to nobody, as root).
  ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
  const WriteOutcome refused = writeInChild(path, plan, true);
  EXPECT_TRUE(refused.ended);
  EXPECT_FALSE(refused.written);
  EXPECT_NE(refused.error.find("Permission denied"), std::string::npos)
      << refused.error;
  ASSERT_EQ(chmod(dir_.c_str(), 0700), 0);
  EXPECT_EQ(readFile(path), old);
  EXPECT_EQ(entries(), std::set<std::string>{"plan.qrp"});

  // The disk refuses the bytes half-way (a file size limit stands in for a
  // full disk).
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tight = saved;
  tight.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  error.clear();
  const bool written = writeFileAtomically(path, plan, error);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(readFile(path), old);
  EXPECT_EQ(entries(), std::set<std::string>{"plan.qrp"});

  // The folder does not exist.
  error.clear();
  EXPECT_FALSE(
      writeFileAtomically(dir_ + "/no such folder/plan.qrp", plan, error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;

  // A folder stands where the file would go.
  const std::string folder = dir_ + "/folder.qrp";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(mkdir((folder + "/inside").c_str(), 0700), 0);
  error.clear();
  EXPECT_FALSE(writeFileAtomically(folder, plan, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(entries(), (std::set<std::string>{"folder.qrp", "plan.qrp"}));
  rmdir((folder + "/inside").c_str());
}
