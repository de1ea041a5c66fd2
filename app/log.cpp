#include "log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace {

constexpr const char* kLogFile = "DEBUG.txt";
bool gEnabled = true;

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

void writeRecord(const char* tag, int dest, const char* format, va_list args) {
  if (!gEnabled || dest < 1 || dest > 3) return;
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

  if (dest == 1 || dest == 3) {
    std::fwrite(record, 1, size, stdout);
    std::fflush(stdout);
  }
  if (dest == 2 || dest == 3) {
    // Opened and closed per record so the trace survives a crash.
    const int file =
        ::open(kLogFile, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (file >= 0) {
      // A record that cannot be written is lost for the file only.
      [[maybe_unused]] const ssize_t written = ::write(file, record, size);
      ::close(file);
    }
  }
}

}  // namespace

void logReset() {
  if (std::FILE* file = std::fopen(kLogFile, "wb")) {
    std::fputc(' ', file);
    std::fclose(file);
  }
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
