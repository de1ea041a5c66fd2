// Diagnostic trace: one record per call, to DEBUG.txt and standard output,
// at the cost of one open, one write and one close of the file and one write
// to standard output. DEBUG.txt is written only when it is a regular file (a
// symbolic link, folder, FIFO or a device reached through a link in its place
// is left alone), and a pipe or socket on standard output that is not read
// loses whole records rather than stopping the caller.
#pragma once

/// Empties DEBUG.txt in the working folder and writes a single blank.
void logReset();

/// Standard output's kind (terminal, file, pipe, socket) is learned at the
/// first record after logReset and kept: nothing in the program moves it.
/// Whoever does move it (a test capturing it, a child given another) says
/// so here, and the next record learns it again.
void logStandardOutputMoved();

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

/// The most records one command writes. A command is one user action as the
/// toolkit dispatches it, with everything it calls (start-up is one, the
/// command line's whole run is one). Past the bound its records are only
/// counted, and one record saying how many were left out follows when it
/// ends: a ten-year plan would otherwise write millions of records, a file
/// open and close each, for one visit to the plan page. Every command of a
/// plan of two years with 120 days off stays below it, so such plans keep
/// their whole trace: the PDF export of one writes about 184 000 records,
/// the plan page about 91 000.
inline constexpr long kCommandRecordBound = 250000;
/// The bound of a command whose plan is larger than that: the records alone
/// would take it past a second. Asked (see logSetLargePlanTest) only once a
/// command reaches it.
inline constexpr long kLargePlanRecordBound = 40000;

/// Says whether the plan the commands work on is larger than a plan whose
/// trace is kept whole; nothing set means it never is.
void logSetLargePlanTest(bool (*isLarge)());

/// A command starts and ends. Commands nest (a dialog's events within the
/// click that opened it): the outermost one is counted, and its summary is
/// written when it ends. Records outside any command count as one of their
/// own, closed when the next command starts.
void logCommandBegin();
void logCommandEnd();
/// Records the running command can still write, 0 when it has used them all
/// or records are off.
long logRecordsLeft();
/// Counts records a caller did not make because none were left: it skips
/// formatting them, and the summary still says how many there were.
void logLeaveOut(long records);

/// One command for as long as it lives.
class LogCommand {
 public:
  LogCommand() { logCommandBegin(); }
  ~LogCommand() { logCommandEnd(); }
  LogCommand(const LogCommand&) = delete;
  LogCommand& operator=(const LogCommand&) = delete;
};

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
