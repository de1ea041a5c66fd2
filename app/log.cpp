#include "log.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio_ext.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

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

// DEBUG.txt as it is, if it is a regular file. A symbolic link is not
// followed (it would write wherever it points) and a FIFO or device is
// never waited on: the trace then loses its file copy, as for a folder
// that cannot be written.
int openLogFile(int flags) {
  const int file = ::open(
      kLogFile,
      O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | flags, 0666);
  if (file < 0) return -1;
  struct stat st;
  if (::fstat(file, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(file);
    return -1;
  }
  return file;
}

// Standard output's pipe opened a second time, without waiting. O_NONBLOCK
// is set on this private opening, not on standard output itself, whose
// open file is shared with whoever else writes to it (stdio, stderr after
// 2>&1, child processes), none of which expect writes to fail.
int gPipe = -1;
dev_t gPipeDevice = 0;
ino_t gPipeInode = 0;
constexpr int kNoReader = -2;

void closePipe() {
  if (gPipe >= 0) ::close(gPipe);
  gPipe = -1;
}

// The private opening of the pipe on standard output, kNoReader when the
// pipe has no reader left, or -1 when it cannot be opened again.
int pipeWithoutWaiting(const struct stat& out) {
  if (gPipe >= 0 && gPipeDevice == out.st_dev && gPipeInode == out.st_ino)
    return gPipe;
  closePipe();
  gPipe = ::open("/proc/self/fd/1", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (gPipe < 0) return errno == ENXIO ? kNoReader : -1;
  struct stat opened;
  if (::fstat(gPipe, &opened) != 0 || opened.st_dev != out.st_dev ||
      opened.st_ino != out.st_ino) {
    closePipe();
    return -1;
  }
  gPipeDevice = out.st_dev;
  gPipeInode = out.st_ino;
  return gPipe;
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

// A terminal or a file takes every record, as before. A pipe or socket
// whose reader does not keep up loses whole records instead of stopping
// the window: a pipe takes a record of at most PIPE_BUF bytes whole or not
// at all, a socket is asked without waiting (per call, so standard output
// itself is left as it is) and any tail it left is sent before the next
// record.
void writeStdout(const char* record, size_t size) {
  // Anything others left in stdio's buffer goes first, to keep the order.
  if (__fpending(stdout) > 0) std::fflush(stdout);
  struct stat st;
  if (::fstat(STDOUT_FILENO, &st) != 0) return;
  // Standard output can be moved elsewhere while the program runs.
  if (!S_ISFIFO(st.st_mode)) closePipe();
  if (!S_ISSOCK(st.st_mode)) gPendingSize = 0;

  if (S_ISSOCK(st.st_mode)) {
    const int flags = MSG_DONTWAIT | MSG_NOSIGNAL;
    while (gPendingSize > 0) {
      const ssize_t sent = ::send(STDOUT_FILENO, gPending, gPendingSize, flags);
      if (sent <= 0) {
        if (sent < 0 && errno == EINTR) continue;
        // Still full, or gone: this record is dropped.
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
          gPendingSize = 0;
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
    return;
  }

  if (S_ISFIFO(st.st_mode)) {
    const int own = pipeWithoutWaiting(st);
    if (own < 0) {
      // No reader left, or no way around waiting: only a pipe with room
      // for the whole record takes it. A pipe has room when it has a free
      // buffer, which holds any record of at most PIPE_BUF bytes.
      pollfd room{STDOUT_FILENO, POLLOUT, 0};
      if (own == kNoReader || ::poll(&room, 1, 0) != 1 ||
          room.revents != POLLOUT)
        return;
    }
    ssize_t written;
    do {
      written = writeQuietly(own >= 0 ? own : STDOUT_FILENO, record, size);
    } while (written < 0 && errno == EINTR);
    return;
  }

  while (size > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, record, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    record += written;
    size -= static_cast<size_t>(written);
  }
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
  char message[200];
  std::vsnprintf(message, sizeof message, format, args);

  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm utc{};
  gmtime_r(&now.tv_sec, &utc);

  // The whole record is made once and written with one call per
  // destination: formatting the stamp with printf and writing through a
  // stdio stream per piece cost more than the open, write and close.
  // Tag and message are copied as data, so a '%' in them stays a '%'.
  char record[512];
  const char* end = record + sizeof record;
  char* out = record;
  out = putNumber(out, utc.tm_hour);
  *out++ = ':';
  out = putNumber(out, utc.tm_min);
  *out++ = ':';
  out = putNumber(out, utc.tm_sec);
  *out++ = '.';
  out = putNumber(out, now.tv_nsec / 1000000L);
  *out++ = ' ';
  out = putText(out, end - 1, tag);
  *out++ = ' ';
  out = putText(out, end, message);
  const size_t size = static_cast<size_t>(out - record);

  if (dest == 1 || dest == 3) writeStdout(record, size);
  if (dest == 2 || dest == 3) {
    // Opened and closed per record so the trace survives a crash.
    const int file = openLogFile(O_APPEND);
    if (file >= 0) {
      // A record that cannot be written is lost for the file only.
      [[maybe_unused]] const ssize_t written = ::write(file, record, size);
      ::close(file);
    }
  }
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
  // Emptied only once it is known to be a regular file: O_TRUNC on
  // anything else is not ours to do.
  const int file = openLogFile(0);
  if (file < 0) return;
  if (::ftruncate(file, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::write(file, " ", 1);
  }
  ::close(file);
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
