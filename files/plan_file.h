// The plan file: one value per line, CR LF after every line. Line 1 the
// title, 2 and 3 the first and last page, 4 and 5 the start and finish date
// serials, then one day index per line for each day off. Everything here works
// on bytes and plain paths; no window code.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

#include "days_off.h"
#include "plan_core.h"

/// A plan as it goes into or comes out of a file.
struct PlanFile {
  wxString title;
  int32_t firstPage = 1;
  int32_t lastPage = 1;
  /// Date serials: serial + 0.5 as the date panels give them when writing,
  /// the integer part when read back.
  double startSerial = 0;
  double finishSerial = 0;
  /// The days-off list as held in memory: position 0 is a placeholder and
  /// only positive entries are written.
  DaysOff daysOff;
};

/// What a successful read gives: the plan and the text of lines 2 to 5, which
/// the caller traces as read.
struct ParsedPlan {
  PlanFile plan;
  std::string lines[5];
};

/// Files larger than this cannot be a plan (a plan of every day of a century
/// is well under half of it).
inline constexpr size_t kMaxPlanFileBytes = 1024 * 1024;

/// The file's bytes: title as UTF-8, "%d" pages, "%g" serials with a full stop
/// whatever the locale (written in full where "%g" would not read back as
/// the same day: odd serials from 100 000, all from 1 000 000, most below 0),
/// positive days off from position 1 on, CR LF after every line. Fails (and
/// gives the reason in error) only for a title that would break the line
/// layout.
bool serialisePlan(const PlanFile& plan, std::string& bytes,
                   std::string& error);

/// Reads a plan from bytes: lines end with CR LF, LF or CR, the last one maybe
/// with none; numbers as strtol reads them in base 10, clamped to 32 bits;
/// days off appended after two zeros unfiltered. A title that is not valid
/// UTF-8 is taken as Latin-1. Fails with a reason for bytes that are not a
/// plan: too large, binary, fewer than five lines.
bool parsePlan(const std::string& bytes, ParsedPlan& out, std::string& error);

/// Reads a whole regular file of at most kMaxPlanFileBytes. Never blocks on a
/// pipe or device.
bool readPlanBytes(const std::string& path, std::string& bytes,
                   std::string& error);

/// Bytes as a plan the program will work on: parsePlan, then refused, with
/// the reason, when the plan is past the limits of plan_limits.h (past them a
/// plan takes minutes and gigabytes to show, print or export).
bool acceptPlan(const std::string& bytes, ParsedPlan& out, std::string& error);

/// A plan file as Open and the command line read it: the file's bytes
/// (readPlanBytes), then acceptPlan. Nothing is kept from a file refused.
bool loadPlanFile(const std::string& path, ParsedPlan& out, std::string& error);

/// The plan a file holds, as the window would hold it after opening it: the
/// page numbers kept within the ranges of the book page's spin controls.
PlanInput planFromFile(const PlanFile& file);

/// The file a plan is saved as, as Save writes the window's plan: the dates
/// as serialOf gives them (with the date panels' 0.5), the days off as held.
PlanFile fileFromPlan(const PlanInput& plan);

/// Replaces the file at path by bytes without ever losing the old content: a
/// temporary file in the same folder is written, flushed and synced, then
/// renamed over path, keeping the old file's owner (where allowed), group and
/// mode. Symbolic links are followed to the file they lead to, which is
/// replaced (or made, for a dangling link) while the links stay. Refused, with
/// the reason in error: a folder, device, pipe or socket, a read-only file
/// (for root too), a file with other hard links. Reasons speak of path as
/// "it" (callers name it) and name the file that links led to. Stale temporary
/// files of crashed saves in that folder are removed. On failure the old file
/// is untouched, the temporary file is gone, and error gives the reason; the
/// one exception is a failed sync of the folder after the rename, which is
/// reported (with kNotSynced in error) with the new file in place.
bool writeFileAtomically(const std::string& path, const std::string& bytes,
                         std::string& error);

/// Whether a and b name one file: the same name, or the same file by device
/// and inode, so that links, "./" and other spellings count. Two names of
/// files not made yet are one when they name the same name in the same
/// folder: a reading log not yet begun still has its place.
bool oneFile(const std::string& a, const std::string& b);

namespace plan_file_testing {
/// Stands in for fsync on the folder after the rename, so that tests can make
/// it fail; nullptr puts fsync back. Tests only.
using FolderSync = int (*)(int fd);
void setFolderSync(FolderSync sync);
}  // namespace plan_file_testing

/// Why a name typed for a plan file cannot be used, or empty when it can:
/// the name must stay inside the books folder and be a plain file name.
/// An empty name is left to the caller.
wxString checkPlanName(const wxString& name);

/// The longest file name the system takes, in bytes of UTF-8.
inline constexpr size_t kMaxNameBytes = 255;
/// The longest stem a plan file's name may have for the plan file
/// (STEM.qrp), its reading log (STEM.progress.csv) and the log's lock file
/// (.STEM.progress.csv.lock) all to fit within kMaxNameBytes.
inline constexpr size_t kMaxStemBytes = kMaxNameBytes - 19;

/// stem itself when it has at most kMaxStemBytes bytes; otherwise its
/// beginning, cut at a character boundary, then "~" and eight hex digits of
/// a hash of the whole stem, kMaxStemBytes bytes or a few less in all. Two
/// long stems that share their beginning get different names.
std::string fittedStem(const std::string& stem);

/// strtol in base 10 on a line, clamped to the signed 32-bit range,
/// independent of the locale.
int32_t lineToInt(const std::string& line);

/// The title's text from its bytes: UTF-8 when valid, otherwise Latin-1.
wxString titleFromBytes(const std::string& bytes);

namespace plan_messages {
/// In writeFileAtomically's error when the new file is in place but its
/// folder could not be synced, so a power cut could still undo the save.
inline constexpr const char* kNotSynced =
    "was written, but its folder could "
    "not be synced to disk";
}  // namespace plan_messages
