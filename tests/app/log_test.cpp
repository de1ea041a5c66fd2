#include "log.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
    logStandardOutputMoved();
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
    logStandardOutputMoved();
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

// A terminal whose other end tells whether anything was written to it.
struct Terminal {
  int master = -1;
  std::string device;

  Terminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
      device = ptsname(master);
  }
  ~Terminal() {
    if (master >= 0) close(master);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // What reached the terminal so far; the read takes whatever the terminal
  // still had on its way, without waiting.
  std::string written() const {
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(master, buffer, sizeof buffer)) > 0)
      text.append(buffer, n);
    return text;
  }
};

// Whatever stands at DEBUG.txt's place that is not a regular file is left as
// it is, without waiting on it, and only the file copy of the trace is lost:
// whether it was there when logging started, or put there later, between
// records.
TEST_F(LogTest, DebugTxtThatIsNotARegularFileIsLeftAlone) {
  enum Kind {
    kFifo,
    kFifoWithReader,
    kLinkToFile,
    kDanglingLink,
    kLinkToDevice,
    kFolder
  };
  struct Case {
    Kind kind;
    const char* what;
  };
  for (const bool later : {false, true}) {
    for (const Case& c :
         {Case{kFifo, "FIFO nobody reads"},
          Case{kFifoWithReader, "FIFO with a reader"},
          Case{kLinkToFile, "link to a file"},
          Case{kDanglingLink, "link to nothing"},
          Case{kLinkToDevice, "link to a terminal"}, Case{kFolder, "folder"}}) {
      SCOPED_TRACE(std::string(c.what) + (later ? ", put there later" : ""));
      std::system(("rm -rf '" + path("DEBUG.txt") + "' '" + path("target") +
                   "' '" + path("thing") + "'")
                      .c_str());
      // Made beside the file and moved into its place by the child, when
      // it is put there later.
      const char* place = later ? "thing" : "DEBUG.txt";
      int reader = -1;
      const Terminal terminal;
      ASSERT_FALSE(terminal.device.empty());
      switch (c.kind) {
        case kFifo:
        case kFifoWithReader:
          ASSERT_EQ(mkfifo(place, 0666), 0);
          if (c.kind == kFifoWithReader)
            reader = open(place, O_RDONLY | O_NONBLOCK);
          break;
        case kLinkToFile:
          writeFile(path("target"), "not the trace");
          [[fallthrough]];
        case kDanglingLink:
          ASSERT_EQ(symlink("target", place), 0);
          break;
        case kLinkToDevice:
          ASSERT_EQ(symlink(terminal.device.c_str(), place), 0);
          break;
        case kFolder:
          ASSERT_EQ(mkdir(place, 0755), 0);
          break;
      }
      const ChildRun run = inChild([later] {
        logReset();
        if (later) {
          logMessage("T", "zero\n");
          if (unlink("DEBUG.txt") != 0 || rename("thing", "DEBUG.txt") != 0)
            return 6;
        }
        logMessage("T", "one\n");
        logWrite("T", 2, "two\n");
        logMessage("T", "three\n");
        return 0;
      });
      EXPECT_TRUE(run.exited) << "blocked on DEBUG.txt";
      EXPECT_EQ(run.status, 0) << "6: not put in place";
      EXPECT_TRUE(std::regex_match(
          run.out, std::regex(std::string(later ? R"([0-9:.]+ T zero\n)" : "") +
                              R"([0-9:.]+ T one\n[0-9:.]+ T three\n)")))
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
        case kLinkToDevice:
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
      EXPECT_EQ(terminal.written(), "") << "a record went to the terminal";
      if (c.kind == kLinkToFile) {
        EXPECT_EQ(readFile("target"), "not the trace");
      }
      if (c.kind == kDanglingLink) {
        EXPECT_NE(lstat("target", &st), 0) << "the link's target was made";
      }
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

#if defined(__x86_64__) || defined(__aarch64__)
namespace {

void sayWhichCall(int, siginfo_t* info, void*) {
  char text[48];
  const int size =
      std::snprintf(text, sizeof text, "system call %d\n", info->si_syscall);
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text, size);
  _exit(7);
}

// From here on the process may make only the given system calls; any other
// ends it with exit status 7, after naming it on standard error.
bool allowOnly(const std::vector<int>& calls) {
  struct sigaction action {};
  action.sa_sigaction = sayWhichCall;
  action.sa_flags = SA_SIGINFO;
  if (sigaction(SIGSYS, &action, nullptr) != 0) return false;
#if defined(__x86_64__)
  constexpr uint32_t kArch = AUDIT_ARCH_X86_64;
#else
  constexpr uint32_t kArch = AUDIT_ARCH_AARCH64;
#endif
  std::vector<sock_filter> filter{
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
  for (const int call : calls) {
    filter.push_back(
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(call), 0, 1));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP));
  const sock_fprog program{static_cast<unsigned short>(filter.size()),
                           filter.data()};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace

// Once logging is set up and has written its first record, a record costs
// the open, the write and the close of DEBUG.txt and one write to standard
// output, whatever standard output is: nothing asks again what either is.
// A pipe's write also holds back the signal of a reader gone.
TEST_F(LogTest, ARecordMakesOnlyTheCallsThatWriteIt) {
#if defined(__SANITIZE_ADDRESS__)
  // Its runtime makes system calls of its own (an alternate signal stack
  // for each new thread of work), which the filter would take for ours.
  GTEST_SKIP() << "not under AddressSanitizer";
#endif
  enum Out { kFile, kTerminal, kSocket, kPipe };
  struct Case {
    Out out;
    const char* what;
    std::vector<int> calls;  // standard output's own
  };
  const Terminal terminal;
  ASSERT_FALSE(terminal.device.empty());
  for (const Case& c :
       {Case{kFile, "file", {SYS_write}},
        Case{kTerminal, "terminal", {SYS_write}},
        Case{kSocket, "socket", {SYS_sendto}},
        Case{kPipe,
             "pipe",
             {SYS_write, SYS_rt_sigprocmask, SYS_rt_sigpending}}}) {
    SCOPED_TRACE(c.what);
    logReset();
    int ends[2] = {-1, -1};
    int out = -1;
    switch (c.out) {
      case kFile:
        out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0666);
        break;
      case kTerminal:
        out = open(terminal.device.c_str(), O_WRONLY | O_NOCTTY);
        break;
      case kSocket:
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        out = ends[1];
        break;
      case kPipe:
        ASSERT_EQ(pipe(ends), 0);
        out = ends[1];
        break;
    }
    ASSERT_GE(out, 0);
    constexpr int kRecords = 100;
    std::vector<int> calls = c.calls;
    calls.insert(calls.end(), {SYS_openat, SYS_pwrite64, SYS_close,
                               SYS_clock_gettime, SYS_exit_group});
    const ChildRun run = inChild(
        [&calls] {
          // The first record learns where standard output goes.
          logMessage("T", "first\n");
          if (!allowOnly(calls)) return 8;
          for (int i = 0; i < kRecords; ++i) logMessage("T", "record %d\n", i);
          return 0;
        },
        out);
    close(out);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0) << "7: another system call; 8: no filter";
    // Every record reached both.
    const auto records = [](const std::string& text) {
      long n = 0;
      for (const char ch : text) n += ch == '\n';
      return n;
    };
    EXPECT_EQ(records(readFile("DEBUG.txt")), kRecords + 1);
    std::string copy;
    if (c.out == kFile) {
      copy = readFile("out.txt");
    } else if (c.out == kTerminal) {
      copy = terminal.written();
    } else {
      char buffer[4096];
      ssize_t n;
      while ((n = read(ends[0], buffer, sizeof buffer)) > 0)
        copy.append(buffer, n);
      close(ends[0]);
    }
    EXPECT_EQ(records(copy), kRecords + 1);
  }
}
#endif
