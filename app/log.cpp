#include "log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace {

constexpr const char* kLogFile = "DEBUG.txt";
bool gEnabled = true;

void writeRecord(const char* tag, int dest, const char* format, va_list args) {
  if (!gEnabled || dest < 1 || dest > 3) return;
  char message[200];
  std::vsnprintf(message, sizeof message, format, args);

  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm utc{};
  gmtime_r(&now.tv_sec, &utc);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%d:%d:%d.%ld ", utc.tm_hour, utc.tm_min,
                utc.tm_sec, now.tv_nsec / 1000000L);

  // Tag and message are written as data, so a '%' in them stays a '%'.
  auto put = [&](std::FILE* out) {
    std::fputs(stamp, out);
    std::fputs(tag, out);
    std::fputc(' ', out);
    std::fputs(message, out);
  };
  if (dest == 1 || dest == 3) {
    put(stdout);
    std::fflush(stdout);
  }
  if (dest == 2 || dest == 3) {
    // Opened and closed per record so the trace survives a crash.
    if (std::FILE* file = std::fopen(kLogFile, "ab")) {
      put(file);
      std::fclose(file);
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
