// The reading log's file: exact bytes, a date logged again replacing its
// line, damaged files read as errors and never overwritten, names after the
// title with the plan names' checks, and the safe write.
#include "progress_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "dates.h"
#include "plan_file.h"
#include "test_support.h"

namespace {

wxDateTime date(int y, int m, int d) { return makeDate(y, m, d); }

class ProgressFile : public WithTempFolder {
 protected:
  std::string log_ = path("Moby Dick.progress.csv");
  std::string error_;
};

}  // namespace

TEST_F(ProgressFile, EntriesRoundTripByteForByteInDateOrder) {
  ASSERT_TRUE(logProgress(log_, date(2003, 2, 3), 31, error_));
  ASSERT_TRUE(logProgress(log_, date(2003, 2, 1), 9, error_));
  ASSERT_TRUE(logProgress(log_, date(2003, 12, 25), 250, error_));
  const std::string want =
      "date,page\r\n2003-02-01,9\r\n2003-02-03,31\r\n2003-12-25,250\r\n";
  EXPECT_EQ(readFile(log_), want);

  // The same date again replaces its line and nothing else.
  ASSERT_TRUE(logProgress(log_, date(2003, 2, 3), 40, error_)) << error_;
  EXPECT_EQ(readFile(log_),
            "date,page\r\n2003-02-01,9\r\n2003-02-03,40\r\n2003-12-25,250\r\n");

  ProgressLog read;
  ASSERT_TRUE(readProgressFile(log_, read, error_)) << error_;
  ASSERT_EQ(read.size(), 3u);
  EXPECT_TRUE(same(read[1].date, date(2003, 2, 3)));
  EXPECT_EQ(read[1].page, 40);
  EXPECT_EQ(serialiseProgress(read), readFile(log_));
  // No temporary file is left beside it; the writers' lock file stays.
  EXPECT_EQ(folderEntries(dir_),
            (std::set<std::string>{"Moby Dick.progress.csv",
                                   ".Moby Dick.progress.csv.lock"}));
}

TEST_F(ProgressFile, AFileNotThereIsAnEmptyLogAndSpreadsheetEditsStillRead) {
  ProgressLog read = {{date(2003, 1, 1), 1}};
  ASSERT_TRUE(readProgressFile(log_, read, error_)) << error_;
  EXPECT_TRUE(read.empty());
  EXPECT_EQ(serialiseProgress(read), "date,page\r\n");
  // Saved again by a spreadsheet: LF ends, out of order, a blank line at the
  // end. Read, and written back in the program's own form.
  writeFile(log_, "date,page\n2003-03-02,20\n2003-03-01,10\n\n");
  ASSERT_TRUE(readProgressFile(log_, read, error_)) << error_;
  ASSERT_EQ(read.size(), 2u);
  EXPECT_TRUE(same(read[0].date, date(2003, 3, 1)));
  ASSERT_TRUE(logProgress(log_, date(2003, 3, 3), 0, error_));
  EXPECT_EQ(readFile(log_),
            "date,page\r\n2003-03-01,10\r\n2003-03-02,20\r\n2003-03-03,0\r\n");
}

TEST_F(ProgressFile, AByteOrderMarkAndEveryLineEndAreRead) {
  // A spreadsheet's "CSV UTF-8" (a byte-order mark), old Mac CR-only ends,
  // and the two mixed with the other ends.
  for (const std::string bytes :
       {"\xEF\xBB\xBF"
        "date,page\r\n2003-03-01,10\r\n2003-03-02,20\r\n",
        "date,page\r2003-03-01,10\r2003-03-02,20\r",
        "\xEF\xBB\xBF"
        "date,page\r2003-03-01,10\r2003-03-02,20",
        "\xEF\xBB\xBF"
        "date,page\n2003-03-01,10\r\n2003-03-02,20\r\r"}) {
    SCOPED_TRACE(bytes);
    writeFile(log_, bytes);
    ProgressLog read;
    ASSERT_TRUE(readProgressFile(log_, read, error_)) << error_;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(same(read[0].date, date(2003, 3, 1)));
    EXPECT_EQ(read[1].page, 20);
    // Written back in the program's own form.
    ASSERT_TRUE(logProgress(log_, date(2003, 3, 3), 30, error_)) << error_;
    EXPECT_EQ(readFile(log_),
              "date,page\r\n2003-03-01,10\r\n2003-03-02,20\r\n"
              "2003-03-03,30\r\n");
  }
}

TEST_F(ProgressFile, ALongLogIsReadInDateOrderWhateverOrderItsLinesAreIn) {
  // Every day of ten years, written last day first, across clock changes.
  const int days = 3652;
  std::string reversed = "date,page\r\n";
  for (int d = days - 1; d >= 0; --d)
    reversed += progressDate(addDays(date(1998, 1, 1), d)) + "," +
                std::to_string(d % 5001) + "\r\n";
  ProgressLog read;
  ASSERT_TRUE(parseProgress(reversed, read, error_)) << error_;
  ASSERT_EQ(read.size(), static_cast<size_t>(days));
  for (int d = 0; d < days; ++d) {
    ASSERT_TRUE(same(read[d].date, addDays(date(1998, 1, 1), d))) << d;
    ASSERT_EQ(read[d].page, d % 5001) << d;
  }
  EXPECT_TRUE(same(read.back().date, date(2007, 12, 31)));
  // Each date at the start of its day, as the date panels make them.
  for (int d : {0, 88, 89, 90, 300, 301, 3651})
    EXPECT_EQ(read[d].date, addDays(date(1998, 1, 1), d)) << d;
  // Written back in date order.
  const std::string bytes = serialiseProgress(read);
  EXPECT_EQ(bytes.substr(0, 25), "date,page\r\n1998-01-01,0\r\n");

  // A date given twice far apart: the later line is named, as reading from
  // the top meets it; before a damaged line further down.
  std::string twice = reversed;
  twice.insert(twice.find("\r\n") + 2, "1998-01-01,5\r\n");
  twice += "nonsense\r\n";
  EXPECT_FALSE(parseProgress(twice, read, error_));
  EXPECT_NE(error_.find("line " + std::to_string(days + 2) +
                        " gives the date 1998-01-01 a second time"),
            std::string::npos)
      << error_;
  // A damaged line before any repeat is the one named.
  std::string damaged =
      "date,page\r\n2003-01-01,1\r\nnonsense\r\n"
      "2003-01-01,2\r\n";
  EXPECT_FALSE(parseProgress(damaged, read, error_));
  EXPECT_NE(error_.find("line 3 is not a date"), std::string::npos) << error_;
}

TEST_F(ProgressFile, ADamagedFileIsRefusedAndLeftAsItIs) {
  struct Case {
    const char* bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"", "line 1"},
      {"Date;Page\r\n", "line 1"},
      {"2003-02-01,9\r\n", "line 1"},
      {"date,page\r\n2003-02-01;9\r\n", "line 2"},
      {"date,page\r\n2003-2-01,9\r\n", "line 2"},
      {"date,page\r\n2003-02-30,9\r\n", "line 2"},
      {"date,page\r\n2003-13-01,9\r\n", "line 2"},
      {"date,page\r\n2003-02-01,-9\r\n", "line 2"},
      {"date,page\r\n2003-02-01,9 \r\n", "line 2"},
      {"date,page\r\n2003-02-01,5001\r\n", "line 2"},
      {"date,page\r\n2003-02-01,\r\n", "line 2"},
      {"date,page\r\n2003-02-01,9\r\n\r\n2003-02-02,10\r\n", "line 3"},
      {"date,page\r\n2003-02-01,9\r\n2003-02-01,10\r\n", "second time"},
      {"date,page\r\n2003-02-01,9\r\n\x01\x02\xff", "line 3"},
      // A blank line between entries, with CR-only ends too.
      {"date,page\r2003-02-01,9\r\r2003-02-02,10\r", "line 3"},
      // The mark only before the header, and only once.
      {"date,page\r\n\xEF\xBB\xBF"
       "2003-02-01,9\r\n",
       "line 2"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF"
       "date,page\r\n",
       "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    writeFile(log_, c.bytes);
    ProgressLog read;
    error_.clear();
    EXPECT_FALSE(readProgressFile(log_, read, error_));
    EXPECT_NE(error_.find(c.reason), std::string::npos) << error_;
    error_.clear();
    EXPECT_FALSE(logProgress(log_, date(2003, 2, 5), 50, error_));
    EXPECT_NE(error_.find("left as it is"), std::string::npos) << error_;
    EXPECT_EQ(readFile(log_), c.bytes);
  }
}

TEST_F(ProgressFile, WhatIsNotAFileOfOursToReplaceIsRefusedUntouched) {
  // A folder where the log would go.
  ASSERT_EQ(mkdir(log_.c_str(), 0755), 0);
  ProgressLog read;
  EXPECT_FALSE(readProgressFile(log_, read, error_));
  EXPECT_FALSE(logProgress(log_, date(2003, 2, 5), 50, error_));
  ASSERT_EQ(rmdir(log_.c_str()), 0);
  // A read-only log keeps its entries; the write is refused as Save's is.
  const std::string kept = "date,page\r\n2003-02-01,9\r\n";
  writeFile(log_, kept);
  ASSERT_EQ(chmod(log_.c_str(), 0444), 0);
  error_.clear();
  EXPECT_FALSE(logProgress(log_, date(2003, 2, 5), 50, error_));
  EXPECT_FALSE(error_.empty());
  EXPECT_EQ(readFile(log_), kept);
  EXPECT_EQ(folderEntries(dir_),
            (std::set<std::string>{"Moby Dick.progress.csv",
                                   ".Moby Dick.progress.csv.lock"}));
}

TEST_F(ProgressFile, AWriterThatCannotGetTheLockSaysSoAndWritesNothing) {
  EXPECT_EQ(progressLockPath(log_), dir_ + "/.Moby Dick.progress.csv.lock");
  EXPECT_EQ(progressLockPath("a.csv"), ".a.csv.lock");
  const std::string kept = "date,page\r\n2003-02-01,9\r\n";
  writeFile(log_, kept);
  // Another writer holding the lock past the wait.
  const int other =
      open(progressLockPath(log_).c_str(), O_RDONLY | O_CREAT, 0644);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(logProgress(log_, date(2003, 2, 5), 50, error_));
  EXPECT_GE(std::chrono::steady_clock::now() - started, kProgressLockWait);
  EXPECT_NE(error_.find("another program is writing it"), std::string::npos)
      << error_;
  EXPECT_EQ(readFile(log_), kept);
  // Once it lets go, the next writer goes ahead.
  close(other);
  error_.clear();
  EXPECT_TRUE(logProgress(log_, date(2003, 2, 5), 50, error_)) << error_;
  EXPECT_EQ(readFile(log_), kept + "2003-02-05,50\r\n");
}

TEST(ProgressName, TheOldRuleNamedTheLogAfterTheTitleWithThePlanNamesChecks) {
  struct Case {
    const char* title;
    const char* planPath;
    const char* wanted;  // "" when refused
  };
  const Case cases[] = {
      {"Moby Dick", "/books/Moby Dick.qrp", "/books/Moby Dick.progress.csv"},
      {"Emma", "plans/other name.qrp", "plans/Emma.progress.csv"},
      {"Emma", "emma.qrp", "Emma.progress.csv"},
      {"Caf\xc3\xa9", "/b/x.qrp", "/b/Caf\xc3\xa9.progress.csv"},
      {"", "/b/x.qrp", ""},
      {"../../etc/passwd", "/b/x.qrp", ""},
      {"a/b", "/b/x.qrp", ""},
      {"a\\b", "/b/x.qrp", ""},
      {"tab\there", "/b/x.qrp", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::string error;
    const std::string got =
        progressPathBeside(c.planPath, wxString::FromUTF8(c.title), error);
    EXPECT_EQ(got, c.wanted);
    EXPECT_EQ(error.empty(), std::string(c.wanted) != "") << error;
  }
}

TEST(ProgressName, TheLogIsNamedAfterThePlanFile) {
  const std::string longStem(250, 'p');
  struct Case {
    std::string planPath;
    std::string wanted;
  };
  const Case cases[] = {
      {"/books/Moby Dick.qrp", "/books/Moby Dick.progress.csv"},
      {"plans/notes.qrp", "plans/notes.progress.csv"},
      {"emma.qrp", "emma.progress.csv"},
      {"/b/notes.qrp.qrp", "/b/notes.qrp.progress.csv"},
      {"/b/plan.txt", "/b/plan.txt.progress.csv"},
      {"/b.qrp/plan", "/b.qrp/plan.progress.csv"},
      {"/b/Caf\xc3\xa9.qrp", "/b/Caf\xc3\xa9.progress.csv"},
      {"/b/" + longStem + ".qrp",
       "/b/" + fittedStem(longStem) + ".progress.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.planPath);
    EXPECT_EQ(progressPathOf(c.planPath), c.wanted);
  }
}

TEST(ProgressName, ALongStemIsCutBetweenLettersAndKeptApart) {
  const std::string fits(kMaxStemBytes, 'a');
  EXPECT_EQ(fittedStem(fits), fits);
  // Three bytes a letter: the cut never halves one.
  const std::string euros = [] {
    std::string s;
    for (int i = 0; i < 100; ++i) s += "\xe2\x82\xac";
    return s;
  }();
  for (const std::string& stem :
       {fits + "b", euros, "x" + euros, "xy" + euros}) {
    SCOPED_TRACE(stem.size());
    const std::string got = fittedStem(stem);
    EXPECT_LE(got.size(), kMaxStemBytes);
    EXPECT_GE(got.size(), kMaxStemBytes - 3);
    EXPECT_EQ(wxString::FromUTF8(got).utf8_string(), got) << "valid UTF-8";
    EXPECT_EQ(stem.rfind(got.substr(0, got.size() - 9), 0), 0u);
    EXPECT_EQ(got[got.size() - 9], '~');
    EXPECT_EQ(fittedStem(stem), got) << "the same every time";
  }
  // Two long titles that share their beginning.
  EXPECT_NE(fittedStem(fits + "b"), fittedStem(fits + "c"));
}

TEST_F(ProgressFile, ACopyAlongNeverReplacesALogAndKeepsTheBytesAsTheyAre) {
  // Damaged or not, the reader's file goes along as it is.
  const std::string mine = "date,page\r\n2003-02-04,forty\r\n";
  const std::string theirs = "date,page\r\n2003-02-04,40\r\n";
  writeFile(log_, mine);
  bool copied = false;
  ASSERT_TRUE(copyProgress(log_, path("notes.progress.csv"), copied, error_))
      << error_;
  EXPECT_TRUE(copied);
  EXPECT_EQ(readFile(path("notes.progress.csv")), mine);
  EXPECT_EQ(readFile(log_), mine);
  // A file that has its own log keeps it; a plan without one copies nothing.
  writeFile(path("other.progress.csv"), theirs);
  ASSERT_TRUE(copyProgress(log_, path("other.progress.csv"), copied, error_));
  EXPECT_FALSE(copied);
  EXPECT_EQ(readFile(path("other.progress.csv")), theirs);
  ASSERT_TRUE(copyProgress(path("none.progress.csv"), path("new.progress.csv"),
                           copied, error_));
  EXPECT_FALSE(copied);
  EXPECT_EQ(access(path("new.progress.csv").c_str(), F_OK), -1);
}

TEST_F(ProgressFile, ATakeOverWaitsForTheOldLogsWriterAndGivesUp) {
  // A writer holding the old log's lock past the wait: nothing moves.
  const std::string old = "date,page\r\n2003-02-04,40\r\n";
  writeFile(log_, old);
  const int other =
      open(progressLockPath(log_).c_str(), O_RDONLY | O_CREAT, 0644);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  TakeOver done = TakeOver::None;
  std::string from;
  EXPECT_FALSE(
      takeOverProgress(path("plan.progress.csv"), {log_}, done, from, error_));
  EXPECT_EQ(done, TakeOver::None);
  EXPECT_EQ(readFile(log_), old);
  EXPECT_EQ(access(path("plan.progress.csv").c_str(), F_OK), -1);
  close(other);
  ASSERT_TRUE(
      takeOverProgress(path("plan.progress.csv"), {log_}, done, from, error_))
      << error_;
  EXPECT_EQ(done, TakeOver::Moved);
  EXPECT_EQ(from, log_);
  EXPECT_EQ(readFile(path("plan.progress.csv")), old);
  EXPECT_EQ(access(log_.c_str(), F_OK), -1);
}
