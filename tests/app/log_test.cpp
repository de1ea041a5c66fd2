#include "log.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// Each test runs in a fresh folder of its own, where DEBUG.txt is written.
class LogTest : public InTempFolder {};

constexpr uid_t kNobody = 65534;

struct ChildRun {
  bool exited = false;  // returned, not ended by a signal or the alarm
  int status = -1;
  std::string out;  // its standard output, when the test gave it none
};

// Runs body in a child process whose standard output is stdoutFd, or a pipe
// read here. An alarm ends a child that blocks, so a fault that would hang
// shows as a failure.
ChildRun inChild(const std::function<int()>& body, int stdoutFd = -1) {
  int ends[2] = {-1, -1};
  if (stdoutFd < 0) {
    if (pipe(ends) != 0) return {};
    stdoutFd = ends[1];
  }
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child == 0) {
    alarm(10);
    dup2(stdoutFd, STDOUT_FILENO);
    if (ends[0] >= 0) close(ends[0]);
    _exit(body());
  }
  ChildRun run;
  if (ends[0] >= 0) {
    close(ends[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(ends[0], buffer, sizeof buffer)) > 0)
      run.out.append(buffer, n);
    close(ends[0]);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return run;
  run.exited = WIFEXITED(status);
  if (run.exited) run.status = WEXITSTATUS(status);
  return run;
}

const std::regex kStamp(
    R"(([0-9]|1[0-9]|2[0-3]):([0-9]|[1-5][0-9]):([0-9]|[1-5][0-9])\.([0-9]|[1-9][0-9]{1,2}) )");

}  // namespace

TEST_F(LogTest, ResetLeavesOneBlankAndRecordsFollowOnTheSameLine) {
  logMessage("QRNS0101", "old run\n");
  logReset();
  EXPECT_EQ(readFile("DEBUG.txt"), " ");
  logMessage("QRNS0101", "--------------------------------------------\n");
  std::string text = readFile("DEBUG.txt");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, kStamp));
  EXPECT_EQ(m.position(0), 1);
  EXPECT_EQ(text.substr(1 + m.length(0)),
            "QRNS0101 --------------------------------------------\n");
}

TEST_F(LogTest, RecordIsStampTagAndMessageWithoutLeadingZeros) {
  logReset();
  logMessage("QRNS0101", "OnInit %i %i\n", 800, 600);
  std::string text = readFile("DEBUG.txt").substr(1);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      text, m,
      std::regex(
          R"(([0-9]+):([0-9]+):([0-9]+)\.([0-9]+) QRNS0101 OnInit 800 600\n)")));
  for (int i = 1; i <= 4; ++i) {
    std::string number = m[i];
    EXPECT_TRUE(number == "0" || number[0] != '0') << number;
  }
  // The hours are UTC's, whatever the local zone.
  time_t now = time(nullptr);
  tm utc{};
  gmtime_r(&now, &utc);
  int hour = std::stoi(m[1]);
  EXPECT_TRUE(hour == utc.tm_hour || hour == (utc.tm_hour + 23) % 24);
}

TEST_F(LogTest, PercentInTagOrMessageIsWrittenUnchanged) {
  logReset();
  logMessage("QR%sNS", "title %s\n", "100% %d of %s");
  std::string text = readFile("DEBUG.txt");
  EXPECT_NE(text.find(" QR%sNS title 100% %d of %s\n"), std::string::npos)
      << text;
}

TEST_F(LogTest, MessageWithoutLineBreakRunsIntoTheNext) {
  logReset();
  logMessage("A", "one");
  logMessage("B", "two\n");
  std::string text = readFile("DEBUG.txt");
  EXPECT_TRUE(
      std::regex_match(text, std::regex(R"( [0-9:.]+ A one[0-9:.]+ B two\n)")))
      << text;
}

TEST_F(LogTest, ACommandWritesItsBoundThenOneRecordOfWhatItLeftOut) {
  logReset();
  testing::internal::CaptureStdout();
  {
    const LogCommand command;
    for (long i = 0; i < kCommandRecordBound + 1000; ++i) {
      // A handler run within the command belongs to it.
      const LogCommand nested;
      logMessage("T", "record %ld\n", i);
    }
    EXPECT_EQ(logRecordsLeft(), 0);
    // Records a caller counted without making them.
    logLeaveOut(234);
  }
  {
    // The next command starts afresh, and one within the bound says nothing
    // more.
    const LogCommand next;
    EXPECT_EQ(logRecordsLeft(), kCommandRecordBound);
    logMessage("T", "next\n");
  }
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string text = readFile("DEBUG.txt");
  EXPECT_EQ(text.substr(1), out);
  std::vector<std::string> lines;
  std::istringstream split(text.substr(1));
  for (std::string line; std::getline(split, line);)
    lines.push_back(line.substr(line.find(' ') + 1));
  ASSERT_EQ(lines.size(), size_t(kCommandRecordBound) + 2);
  EXPECT_EQ(lines[kCommandRecordBound - 1],
            "T record " + std::to_string(kCommandRecordBound - 1));
  EXPECT_EQ(lines[kCommandRecordBound], "QRNS0101 1234 records left out");
  EXPECT_EQ(lines.back(), "T next");
}

TEST_F(LogTest, ALargePlansCommandIsCutAtItsLowerBound) {
  // The plan is asked about only once a command reaches the lower bound,
  // and once a command.
  static int asked = 0;
  static bool large = false;
  logSetLargePlanTest([] {
    ++asked;
    return large;
  });
  const long written = kLargePlanRecordBound + 100;
  for (const bool isLarge : {false, true}) {
    SCOPED_TRACE(isLarge ? "large" : "small");
    large = isLarge;
    asked = 0;
    logReset();
    testing::internal::CaptureStdout();
    {
      const LogCommand command;
      for (long i = 0; i < written; ++i) logMessage("T", "record %ld\n", i);
      EXPECT_EQ(logRecordsLeft(), isLarge ? 0 : kCommandRecordBound - written);
    }
    testing::internal::GetCapturedStdout();
    std::vector<std::string> lines;
    std::istringstream split(readFile("DEBUG.txt").substr(1));
    for (std::string line; std::getline(split, line);)
      lines.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(asked, 1);
    if (isLarge) {
      ASSERT_EQ(lines.size(), size_t(kLargePlanRecordBound) + 1);
      EXPECT_EQ(lines.back(), "QRNS0101 100 records left out");
    } else {
      ASSERT_EQ(lines.size(), size_t(written));
      EXPECT_EQ(lines.back(), "T record " + std::to_string(written - 1));
    }
  }
  logSetLargePlanTest(nullptr);
}

TEST_F(LogTest, DestinationsChooseFileStdoutBothOrNothing) {
  struct Case {
    int dest;
    bool toFile;
    bool toStdout;
  };
  for (Case c :
       {Case{0, false, false}, Case{1, false, true}, Case{2, true, false},
        Case{3, true, true}, Case{4, false, false}}) {
    std::remove("DEBUG.txt");
    testing::internal::CaptureStdout();
    logWrite("T", c.dest, "dest %d\n", c.dest);
    std::string out = testing::internal::GetCapturedStdout();
    struct stat st;
    bool exists = stat("DEBUG.txt", &st) == 0;
    EXPECT_EQ(exists, c.toFile) << "dest " << c.dest;
    if (exists) {
      EXPECT_NE(readFile("DEBUG.txt").find(" T dest "), std::string::npos);
    }
    EXPECT_EQ(out.find(" T dest ") != std::string::npos, c.toStdout)
        << "dest " << c.dest;
  }
}

TEST_F(LogTest, MessageIsCutAt199Characters) {
  logReset();
  std::string longText(300, 'x');
  logMessage("T", "%s", longText.c_str());
  std::string text = readFile("DEBUG.txt");
  size_t start = text.find(" T ") + 3;
  EXPECT_EQ(text.substr(start), std::string(199, 'x'));
}

TEST_F(LogTest, UnwritableFolderLosesOnlyTheFileCopy) {
  // Root writes into any folder whatever its mode, and the suite runs as
  // root in CI: the record is written by a child that has given root up.
  ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
  const ChildRun run = inChild([] {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 ||
                           setuid(kNobody) != 0 || geteuid() == 0))
      return 3;
    // The folder must really refuse this process, or nothing is tested.
    if (access(".", W_OK) == 0) return 4;
    logMessage("T", "still here\n");
    return 0;
  });
  ASSERT_TRUE(run.exited) << "the record did not return";
  ASSERT_NE(run.status, 3) << "could not leave root";
  ASSERT_NE(run.status, 4) << "the folder stayed writable";
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(
      std::regex_match(run.out, std::regex(R"([0-9:.]+ T still here\n)")))
      << run.out;
  struct stat st;
  EXPECT_NE(lstat("DEBUG.txt", &st), 0);
}

// Whatever stands at DEBUG.txt's place that is not a regular file is left as
// it is, without waiting on it, and only the file copy of the trace is lost.
TEST_F(LogTest, DebugTxtThatIsNotARegularFileIsLeftAlone) {
  enum Kind { kFifo, kFifoWithReader, kLinkToFile, kDanglingLink, kFolder };
  struct Case {
    Kind kind;
    const char* what;
  };
  for (const Case& c :
       {Case{kFifo, "FIFO nobody reads"},
        Case{kFifoWithReader, "FIFO with a reader"},
        Case{kLinkToFile, "link to a file"},
        Case{kDanglingLink, "link to nothing"}, Case{kFolder, "folder"}}) {
    SCOPED_TRACE(c.what);
    std::system(("rm -rf '" + path("DEBUG.txt") + "' '" + path("target") + "'")
                    .c_str());
    int reader = -1;
    switch (c.kind) {
      case kFifo:
      case kFifoWithReader:
        ASSERT_EQ(mkfifo("DEBUG.txt", 0666), 0);
        if (c.kind == kFifoWithReader)
          reader = open("DEBUG.txt", O_RDONLY | O_NONBLOCK);
        break;
      case kLinkToFile:
        writeFile(path("target"), "not the trace");
        [[fallthrough]];
      case kDanglingLink:
        ASSERT_EQ(symlink("target", "DEBUG.txt"), 0);
        break;
      case kFolder:
        ASSERT_EQ(mkdir("DEBUG.txt", 0755), 0);
        break;
    }
    const ChildRun run = inChild([] {
      logReset();
      logMessage("T", "one\n");
      logWrite("T", 2, "two\n");
      return 0;
    });
    EXPECT_TRUE(run.exited) << "blocked on DEBUG.txt";
    EXPECT_TRUE(std::regex_match(run.out, std::regex(R"([0-9:.]+ T one\n)")))
        << run.out;
    struct stat st;
    ASSERT_EQ(lstat("DEBUG.txt", &st), 0);
    switch (c.kind) {
      case kFifo:
      case kFifoWithReader:
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        break;
      case kLinkToFile:
      case kDanglingLink:
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        break;
      case kFolder:
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        break;
    }
    if (reader >= 0) {
      char byte;
      EXPECT_LE(read(reader, &byte, 1), 0) << "a record went into the FIFO";
      close(reader);
    }
    if (c.kind == kLinkToFile) {
      EXPECT_EQ(readFile("target"), "not the trace");
    }
    if (c.kind == kDanglingLink) {
      EXPECT_NE(lstat("target", &st), 0) << "the link's target was made";
    }
  }
}

// Standard output on a pipe nobody reads must not stop the program: records
// that do not fit are dropped whole, and what the reader gets is whole
// records in their order. A reader that has gone does not end the program.
TEST_F(LogTest, PipeOnStandardOutputThatIsNotReadDropsWholeRecords) {
  for (const bool readerGone : {false, true}) {
    SCOPED_TRACE(readerGone ? "reader gone" : "reader not reading");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);  // blocking, as a shell makes it
    if (readerGone) close(ends[0]);
    // Far more than a pipe holds; an odd record length, so a record cut at
    // the pipe's end would show.
    constexpr int kRecords = 4000;
    const ChildRun run = inChild(
        [] {
          const std::string filler(61, 'x');
          for (int i = 0; i < kRecords; ++i)
            logWrite("T", 1, "%d %s\n", i, filler.c_str());
          // Standard output's own open file is shared with others that
          // expect it to wait: it must stay as it was.
          return (fcntl(STDOUT_FILENO, F_GETFL) & O_NONBLOCK) ? 5 : 0;
        },
        ends[1]);
    close(ends[1]);
    EXPECT_TRUE(run.exited) << "blocked on standard output";
    EXPECT_EQ(run.status, 0) << "5: standard output left non-blocking";
    if (readerGone) continue;

    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(ends[0], buffer, sizeof buffer)) > 0)
      out.append(buffer, n);
    close(ends[0]);
    // Each record starts where the one before ended, up to the end.
    const std::regex record(R"([0-9:.]+ T ([0-9]+) x{61}\n)");
    int records = 0;
    int last = -1;
    long at = 0;
    for (std::sregex_iterator it(out.begin(), out.end(), record), end;
         it != end; ++it) {
      ASSERT_EQ(it->position(0), at) << "torn record before " << it->str();
      at += it->length(0);
      const int number = std::stoi((*it)[1]);
      EXPECT_GT(number, last);
      last = number;
      ++records;
    }
    EXPECT_EQ(at, static_cast<long>(out.size())) << "torn last record";
    EXPECT_GT(records, 0);
    EXPECT_LT(records, kRecords);
  }
}
