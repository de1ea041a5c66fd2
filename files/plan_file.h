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

/// strtol in base 10 on a line, clamped to the signed 32-bit range,
/// independent of the locale.
int32_t lineToInt(const std::string& line);

/// The title's text from its bytes: UTF-8 when valid, otherwise Latin-1.
wxString titleFromBytes(const std::string& bytes);

/// Messages of the file commands, kept together so the wording stays uniform.
namespace plan_messages {
inline constexpr const char* kNoTitle =
    "can not save till we have a book title";
inline constexpr const char* kSaved = "saved ";
inline constexpr const char* kAskName = "please enter a file name";
inline constexpr const char* kAskNameCaption = "Save as";
inline constexpr const char* kOpenTitle = "Open book plan";
inline constexpr const char* kBooksFolder = "../Data/Books/";
inline constexpr const char* kExtension = ".qrp";
inline constexpr const char* kFilter = "*.qrp";
/// In a writer's error when the new file is in place but its folder could
/// not be synced, so a power cut could still undo the save.
inline constexpr const char* kNotSynced =
    "was written, but its folder could "
    "not be synced to disk";
/// A file that could not be read as a plan, and why.
wxString cannotOpen(const wxString& path, const wxString& reason);
/// A save that failed, and why; the old file is left as it was.
wxString cannotSave(const wxString& path, const wxString& reason);
/// A name refused for a plan file, and why.
wxString badName(const wxString& name, const wxString& reason);
}  // namespace plan_messages
