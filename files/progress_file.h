// The reading log beside a plan: a small CSV file any spreadsheet reads,
// "date,page" then one "YYYY-MM-DD,PAGE" line per date in date order, CR LF
// after every line. A file that is not exactly that is never overwritten:
// the reader's own entries would be lost. No window code.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "progress.h"

/// Ends the log's file name, in place of the plan file's ".qrp".
inline constexpr const char* kProgressSuffix = ".progress.csv";
/// The file's first line.
inline constexpr const char* kProgressHeader = "date,page";

/// A date as the file writes it: YYYY-MM-DD.
std::string progressDate(const wxDateTime& date);
/// The same from the date's fields.
std::string progressDate(const wxDateTime::Tm& fields);

/// The file's bytes.
std::string serialiseProgress(const ProgressLog& log);

/// Reads the bytes: the header, then dates as YYYY-MM-DD and pages from 0 to
/// kPageMax; a UTF-8 byte-order mark before the header is let be, lines may
/// end with CR LF, LF or CR, blank lines at the end are let be. Fails, with the
/// line and what is wrong with it, for anything else, a date given twice
/// included.
bool parseProgress(const std::string& bytes, ProgressLog& log,
                   std::string& error);

/// The log of the plan file at planPath: beside it and named after the
/// file, its ".qrp" ending replaced by kProgressSuffix (which a name without
/// that ending gets appended); a stem too long for the log's name and its
/// lock file's is shortened by fittedStem.
std::string progressPathOf(const std::string& planPath);

/// Logs were once named after the plan's title instead: the old name for a
/// title, or empty with the reason in error when the title cannot name a
/// file (checkPlanName's rules, and no title).
wxString progressFileName(const wxString& title, std::string& error);

/// The old rule's log beside a plan file at planPath, named after title.
std::string progressPathBeside(const std::string& planPath,
                               const wxString& title, std::string& error);

/// What takeOverProgress did.
enum class TakeOver { None, Moved, Copied };

/// When nothing is at logPath but a log is at one of oldPaths (logs named
/// by the old rules), the first one found becomes logPath's: moved when no
/// plan file owns it under today's rule (no STEM.qrp beside STEM.progress.csv),
/// copied otherwise; under both logs' locks. from gets its path. False, with
/// the reason, when it could not be done; then nothing changed.
bool takeOverProgress(const std::string& logPath,
                      const std::vector<std::string>& oldPaths, TakeOver& done,
                      std::string& from, std::string& error);

/// Copies the log at from to to, as it is, when a log is at from and none
/// at to, under both logs' locks (a plan saved under another name keeps its
/// log); copied says whether it was. True when there was nothing to do.
bool copyProgress(const std::string& from, const std::string& to, bool& copied,
                  std::string& error);

/// Reads the log at path; a file that is not there is an empty log. Fails
/// with the reason for a file that cannot be read or is damaged.
bool readProgressFile(const std::string& path, ProgressLog& log,
                      std::string& error);

/// How long a writer waits for another to finish with the log.
inline constexpr std::chrono::seconds kProgressLockWait{5};

/// The lock file that writers of the log at logPath hold: ".NAME.lock"
/// beside it.
std::string progressLockPath(const std::string& logPath);

/// Sets date's page in the log at path and writes it back as
/// writeFileAtomically does, holding the lock file all the while; gives up
/// with nothing written when another writer holds it past kProgressLockWait.
/// A damaged file is refused and left untouched.
bool logProgress(const std::string& path, const wxDateTime& date, int32_t page,
                 std::string& error);
