// Diagnostic trace: one record per call, to DEBUG.txt and standard output.
// DEBUG.txt is written only when it is a regular file (a symbolic link, FIFO
// or device in its place is left alone), and a pipe or socket on standard
// output that is not read loses whole records rather than stopping the caller.
#pragma once

/// Empties DEBUG.txt in the working folder and writes a single blank.
void logReset();

/// Writes one record "h:m:s.ms tag message". dest: 1 stdout, 2 file, 3 both,
/// anything else nowhere. The message is cut at 199 characters.
void logWrite(const char* tag, int dest, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

/// logWrite with destination 3; every record of the program goes through here.
void logMessage(const char* tag, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

/// Turns all records off or on again. The command line turns them off: its
/// standard output is the plan, and it must not leave a DEBUG.txt behind.
void logEnable(bool enabled);
/// Whether records are being written.
bool logEnabled();

/// Keeps records off while it lives, then puts back what was set before:
/// for work that tries many cases whose records would bury the ones that
/// matter.
class LogSilence {
 public:
  LogSilence() : mblnWas(logEnabled()) { logEnable(false); }
  ~LogSilence() { logEnable(mblnWas); }
  LogSilence(const LogSilence&) = delete;
  LogSilence& operator=(const LogSilence&) = delete;

 private:
  bool mblnWas;
};
