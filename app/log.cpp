#include "log.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio_ext.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr const char* kLogFile = "DEBUG.txt";
bool gEnabled = true;

// The running command: how deep its handlers are nested, the records it
// wrote and the ones past the bound.
int gCommandDepth = 0;
long gCommandWritten = 0;
long long gCommandLeftOut = 0;
// Whether the running command's plan is a large one: asked once it reaches
// kLargePlanRecordBound; -1 until then.
int gCommandLarge = -1;
bool (*gIsLargePlan)() = nullptr;

long commandBound() {
  if (gCommandWritten < kLargePlanRecordBound) return kCommandRecordBound;
  if (gCommandLarge < 0) gCommandLarge = gIsLargePlan && gIsLargePlan();
  return gCommandLarge ? kLargePlanRecordBound : kCommandRecordBound;
}

// The end of a record that a stream socket took only in part: it goes out
// before any later record, so the reader never sees a torn line followed by
// another record.
char gPending[512];
size_t gPendingSize = 0;

// Appends value in plain decimal, no leading zeros, no sign.
char* putNumber(char* out, long value) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (n > 0) *out++ = digits[--n];
  return out;
}

char* putText(char* out, const char* end, const char* text) {
  while (*text != '\0' && out < end) *out++ = *text++;
  return out;
}

// DEBUG.txt opened for writing, or -1. A symbolic link is not followed (it
// would write wherever it points, a device included), a folder cannot be
// opened for writing and a FIFO nobody reads is refused (ENXIO) rather than
// waited on. A terminal found there never becomes the program's own.
int openLogFile(int flags) {
  return ::open(kLogFile,
                O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY |
                    O_CLOEXEC | flags,
                0666);
}

bool isRegularFile(int file) {
  struct stat st;
  return ::fstat(file, &st) == 0 && S_ISREG(st.st_mode);
}

// Whether DEBUG.txt was a regular file when it was last looked at: when
// logReset emptied it, or at a record since. Only a record that finds it
// otherwise (not opened, or not written whole) has the next one look again.
bool gLogFileChecked = false;

// One record at the end of DEBUG.txt: one open, one write and one close, so
// the trace survives a crash. A positional write appends on Linux when the
// file is open for appending (pwrite(2)), and only a file that can seek
// takes it: a FIFO with a reader, a socket or a terminal put in the file's
// place since it was looked at refuses it (ESPIPE) and stays unwritten. A
// record that cannot be written is lost for the file only.
void appendToLogFile(const char* record, size_t size) {
  const int file = openLogFile(O_APPEND);
  if (file < 0) {
    gLogFileChecked = false;
    return;
  }
  if (gLogFileChecked || isRegularFile(file)) {
    const ssize_t written = ::pwrite(file, record, size, 0);
    gLogFileChecked = written >= 0 && static_cast<size_t>(written) == size;
  }
  ::close(file);
}

// How records reach standard output, learned at the first record after
// logging is set up: it stays where it is while the program runs, so no
// record asks again.
enum class Stdout {
  kUnknown,  // not learned yet
  kNone,     // closed: nothing is written
  kPlain,    // terminal, file or device: every record, waiting if need be
  kPipe,     // whole records while the reader keeps up
  kSocket,   // asked without waiting, a torn record finished first
};
Stdout gStdout = Stdout::kUnknown;

// The pipe had no reader left when it was learned: an anonymous pipe never
// gets one again, so records stop going there.
constexpr int kNoReader = -2;
// It could not be opened again: each record looks for room first.
constexpr int kNoOpening = -1;
// Standard output's pipe opened a second time, without waiting, or one of
// the two above. O_NONBLOCK is set on this private opening, not on standard
// output itself, whose open file is shared with whoever else writes to it
// (stdio, stderr after 2>&1, child processes), none of which expect writes
// to fail.
int gPipe = kNoOpening;

void closePipe() {
  if (gPipe >= 0) ::close(gPipe);
  gPipe = kNoOpening;
}

// The private opening of the pipe on standard output.
int openPipeAgain(const struct stat& out) {
  const int pipe = ::open("/proc/self/fd/1", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (pipe < 0) return errno == ENXIO ? kNoReader : kNoOpening;
  struct stat opened;
  if (::fstat(pipe, &opened) != 0 || opened.st_dev != out.st_dev ||
      opened.st_ino != out.st_ino) {
    ::close(pipe);
    return kNoOpening;
  }
  return pipe;
}

void learnStdout() {
  closePipe();
  gPendingSize = 0;
  struct stat st;
  if (::fstat(STDOUT_FILENO, &st) != 0) {
    gStdout = Stdout::kNone;
  } else if (S_ISSOCK(st.st_mode)) {
    gStdout = Stdout::kSocket;
  } else if (S_ISFIFO(st.st_mode)) {
    gStdout = Stdout::kPipe;
    gPipe = openPipeAgain(st);
  } else {
    gStdout = Stdout::kPlain;
  }
}

// write(2) that keeps a broken pipe from ending the program: the signal is
// held while writing and taken back when this write raised it.
ssize_t writeQuietly(int fd, const void* bytes, size_t size) {
  sigset_t pipeSignal;
  sigset_t old;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
  sigset_t pending;
  sigpending(&pending);
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  const ssize_t written = ::write(fd, bytes, size);
  const int error = errno;
  if (written < 0 && error == EPIPE && !wasPending &&
      sigismember(&old, SIGPIPE) != 1) {
    const timespec now{};
    sigtimedwait(&pipeSignal, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = error;
  return written;
}

void sendToSocket(const char* record, size_t size) {
  const int flags = MSG_DONTWAIT | MSG_NOSIGNAL;
  while (gPendingSize > 0) {
    const ssize_t sent = ::send(STDOUT_FILENO, gPending, gPendingSize, flags);
    if (sent <= 0) {
      if (sent < 0 && errno == EINTR) continue;
      // Still full, or gone: this record is dropped.
      if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) gPendingSize = 0;
      return;
    }
    std::memmove(gPending, gPending + sent, gPendingSize - sent);
    gPendingSize -= static_cast<size_t>(sent);
  }
  ssize_t sent;
  do {
    sent = ::send(STDOUT_FILENO, record, size, flags);
  } while (sent < 0 && errno == EINTR);
  if (sent > 0 && static_cast<size_t>(sent) < size) {
    gPendingSize = size - static_cast<size_t>(sent);
    std::memcpy(gPending, record + sent, gPendingSize);
  }
}

void writeToPipe(const char* record, size_t size) {
  if (gPipe == kNoReader) return;
  if (gPipe == kNoOpening) {
    // No way around waiting: only a pipe with room for the whole record
    // takes it. A pipe has room when it has a free buffer, which holds any
    // record of at most PIPE_BUF bytes.
    pollfd room{STDOUT_FILENO, POLLOUT, 0};
    if (::poll(&room, 1, 0) != 1 || room.revents != POLLOUT) return;
  }
  ssize_t written;
  do {
    written = writeQuietly(gPipe >= 0 ? gPipe : STDOUT_FILENO, record, size);
  } while (written < 0 && errno == EINTR);
}

// A terminal or a file takes every record, as before. A pipe or socket
// whose reader does not keep up loses whole records instead of stopping
// the window: a pipe takes a record of at most PIPE_BUF bytes whole or not
// at all, a socket is asked without waiting (per call, so standard output
// itself is left as it is) and any tail it left is sent before the next
// record.
void writeStdout(const char* record, size_t size) {
  // Anything others left in stdio's buffer goes first, to keep the order.
  if (__fpending(stdout) > 0) std::fflush(stdout);
  if (gStdout == Stdout::kUnknown) learnStdout();
  switch (gStdout) {
    case Stdout::kUnknown:
    case Stdout::kNone:
      return;
    case Stdout::kSocket:
      sendToSocket(record, size);
      return;
    case Stdout::kPipe:
      writeToPipe(record, size);
      return;
    case Stdout::kPlain:
      break;
  }
  while (size > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, record, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    record += written;
    size -= static_cast<size_t>(written);
  }
}

// The record's time stamp "h:m:s." up to the milliseconds, kept for the
// second it was made in: most records of one command share it.
time_t gStampSecond = -1;
char gStamp[16];
size_t gStampSize = 0;

char* putStamp(char* out) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  if (now.tv_sec != gStampSecond) {
    tm utc{};
    gmtime_r(&now.tv_sec, &utc);
    char* stamp = gStamp;
    stamp = putNumber(stamp, utc.tm_hour);
    *stamp++ = ':';
    stamp = putNumber(stamp, utc.tm_min);
    *stamp++ = ':';
    stamp = putNumber(stamp, utc.tm_sec);
    *stamp++ = '.';
    gStampSize = static_cast<size_t>(stamp - gStamp);
    gStampSecond = now.tv_sec;
  }
  std::memcpy(out, gStamp, gStampSize);
  return putNumber(out + gStampSize, now.tv_nsec / 1000000L);
}

void writeRecord(const char* tag, int dest, const char* format, va_list args) {
  if (!gEnabled || dest < 1 || dest > 3) return;
  // Counted before anything is formatted, so a record past the bound costs
  // next to nothing.
  if (gCommandWritten >= commandBound()) {
    ++gCommandLeftOut;
    return;
  }
  ++gCommandWritten;

  // The whole record is made once, in place, and written with one call
  // per destination. Tag and message are copied as data, so a '%' in them
  // stays a '%'. The record holds kRecordRoom characters, the message at
  // most 199 of them.
  constexpr size_t kRecordRoom = 512;
  constexpr size_t kMessageRoom = 199;
  char record[kRecordRoom + 1];
  const char* end = record + kRecordRoom;
  char* out = putStamp(record);
  *out++ = ' ';
  out = putText(out, end - 1, tag);
  *out++ = ' ';
  const size_t room = std::min(kMessageRoom, static_cast<size_t>(end - out));
  std::vsnprintf(out, room + 1, format, args);
  // Up to the first NUL, should the message hold one.
  out += ::strnlen(out, room);
  const size_t size = static_cast<size_t>(out - record);

  if (dest == 1 || dest == 3) writeStdout(record, size);
  if (dest == 2 || dest == 3) appendToLogFile(record, size);
}

void recordUnbounded(const char* tag, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

void recordUnbounded(const char* tag, const char* format, ...) {
  gCommandWritten = 0;
  va_list args;
  va_start(args, format);
  writeRecord(tag, 3, format, args);
  va_end(args);
}

// Ends the records of one command: the summary of what it left out, if it
// passed the bound, and a fresh count for the next.
void closeCommand() {
  if (gCommandLeftOut > 0)
    recordUnbounded("QRNS0101", "%lld records left out\n", gCommandLeftOut);
  gCommandWritten = 0;
  gCommandLeftOut = 0;
  gCommandLarge = -1;
}

}  // namespace

void logCommandBegin() {
  if (gCommandDepth++ == 0) closeCommand();
}

void logCommandEnd() {
  if (gCommandDepth > 0 && --gCommandDepth == 0) closeCommand();
}

long logRecordsLeft() {
  return gEnabled ? commandBound() - gCommandWritten : 0;
}

void logSetLargePlanTest(bool (*isLarge)()) { gIsLargePlan = isLarge; }

void logLeaveOut(long records) {
  if (gEnabled && records > 0) gCommandLeftOut += records;
}

void logReset() {
  // Logging starts here: standard output is learned again at the next
  // record.
  logStandardOutputMoved();
  // Emptied only once it is known to be a regular file: O_TRUNC on
  // anything else is not ours to do.
  const int file = openLogFile(0);
  if (file < 0) return;
  gLogFileChecked = isRegularFile(file);
  if (gLogFileChecked && ::ftruncate(file, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::write(file, " ", 1);
  }
  ::close(file);
}

void logStandardOutputMoved() {
  closePipe();
  gPendingSize = 0;
  gStdout = Stdout::kUnknown;
}

void logWrite(const char* tag, int dest, const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeRecord(tag, dest, format, args);
  va_end(args);
}

void logMessage(const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeRecord(tag, 3, format, args);
  va_end(args);
}

void logEnable(bool enabled) { gEnabled = enabled; }

bool logEnabled() { return gEnabled; }
