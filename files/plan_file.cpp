#include "plan_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/strconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string_view>
#include <utility>

#include "dates.h"
#include "plan_limits.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

std::string systemError(int code) { return std::strerror(code); }

// Shortest text of value in the given notation, with a full stop whatever
// LC_NUMERIC says.
std::string toText(double value, std::chars_format format, int precision) {
  char buffer[512];
  auto result = precision < 0 ? std::to_chars(buffer, buffer + sizeof buffer,
                                              value, format)
                              : std::to_chars(buffer, buffer + sizeof buffer,
                                              value, format, precision);
  return std::string(buffer, result.ptr);
}

int32_t toInt(std::string_view line);

// A date line is "%g" of serial + 0.5, read back by strtol. Six significant
// digits fail three ways: from 100 000 on an odd serial's ".5" rounds up to
// the next day, from 1 000 000 on an exponent appears where strtol stops,
// and below zero strtol cuts -0.5 to 0. Wherever "%g" reads back as the same
// day its text stays, so the files of all such dates keep their bytes;
// elsewhere the number is written in full (the whole day when negative).
std::string formatSerial(double value) {
  const std::string g = toText(value, std::chars_format::general, 6);
  if (!std::isfinite(value)) return g;
  const double day = std::floor(value);
  const double readBack =
      std::clamp<double>(day, std::numeric_limits<int32_t>::min(),
                         std::numeric_limits<int32_t>::max());
  if (toInt(g) == readBack) return g;
  return toText(value >= 0 ? value : day, std::chars_format::fixed, -1);
}

// Calls take(line) for each line; a line ends at CR LF, LF or CR, and the text
// after the last line end, if any, is a line of its own.
template <typename Take>
void forEachLine(std::string_view bytes, Take take) {
  size_t begin = 0;
  while (begin < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) {
      take(bytes.substr(begin));
      return;
    }
    take(bytes.substr(begin, end - begin));
    begin = end + 1;
    if (bytes[end] == '\r' && begin < bytes.size() && bytes[begin] == '\n')
      ++begin;
  }
}

bool isCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

int32_t toInt(std::string_view line) {
  size_t at = 0;
  while (at < line.size() && isCSpace(line[at])) ++at;
  bool negative = false;
  if (at < line.size() && (line[at] == '+' || line[at] == '-')) {
    negative = line[at] == '-';
    ++at;
  }
  // Past this the value is clamped anyway; stopping here keeps it from
  // overflowing however many digits follow.
  constexpr int64_t kCap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t value = 0;
  for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at)
    if (value < kCap) value = value * 10 + (line[at] - '0');
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max())
    return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min())
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Well-formed UTF-8 only. The toolkit's decoder also takes overlong forms,
// surrogates and code points past U+10FFFF, which turn into a different title
// on saving, or into a line break or NUL that cannot be saved at all.
bool isStrictUtf8(std::string_view bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const unsigned char lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
      ++at;
      continue;
    }
    size_t length;
    char32_t code, least;
    if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (bytes.size() - at < length) return false;
    for (size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(bytes[at + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    at += length;
  }
  return true;
}

// The folder part of path, "." when it has none.
std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The permissions a new file gets: what the umask leaves of 0666.
mode_t newFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// name inside folder, as a link's relative text is read.
std::string joinPath(const std::string& folder, const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// As many as the kernel follows in one path.
constexpr int kMaxLinkHops = 40;

// The file the symbolic links at path lead to in the end (path itself when it
// is none), so that a save replaces that file and leaves the links as they
// are. The last name need not exist: a dangling link names the file to make.
bool followLinks(const std::string& path, std::string& target,
                 std::string& error) {
  target = path;
  for (int hops = 0;; ++hops) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
      return true;
    if (hops == kMaxLinkHops) {
      error = path + ": " + systemError(ELOOP);
      return false;
    }
    std::string text(4096, '\0');
    for (;;) {
      const ssize_t n = ::readlink(target.c_str(), text.data(), text.size());
      if (n < 0) {
        error = target + ": " + systemError(errno);
        return false;
      }
      if (static_cast<size_t>(n) < text.size()) {
        text.resize(static_cast<size_t>(n));
        break;
      }
      text.resize(text.size() * 2);
    }
    target = joinPath(folderOf(target), text);
  }
}

// How a reason starts: the callers name the path they gave, so only a file
// that links led to is named again.
std::string subject(const std::string& path, const std::string& target) {
  return path == target ? "it" : "it leads to " + target + ", which";
}

// Why the file at target (as lstat saw it) must not be replaced, or empty.
std::string whyNotReplaced(const std::string& path, const std::string& target,
                           const struct stat& info) {
  const std::string it = subject(path, target);
  if (S_ISDIR(info.st_mode)) return it + " is a folder, not a file";
  if (!S_ISREG(info.st_mode)) {
    // A device, pipe or socket replaced by a plain file would break whatever
    // uses it; writing into one could block or go anywhere.
    const char* kind = S_ISFIFO(info.st_mode)   ? "a named pipe"
                       : S_ISSOCK(info.st_mode) ? "a socket"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)
                           ? "a device"
                           : "something else";
    return it + " is " + kind + ", not a regular file";
  }
  // Root passes every access() check, so for root the mode bits decide: a
  // file nobody may write was made read-only on purpose.
  const bool readOnly =
      ::geteuid() == 0
          ? (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0
          : ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 &&
                errno == EACCES;
  if (readOnly) return it + " is read-only";
  // Replaced, the file would lose its other names, which would keep the old
  // plan; written in place, a crash could leave it half written. Saving
  // under another name, or removing the other links, is the user's choice.
  if (info.st_nlink > 1) {
    const auto others = info.st_nlink - 1;
    return it + " has " + std::to_string(others) +
           (others == 1 ? " other name (a hard link)"
                        : " other names (hard links)") +
           " that would keep the old content; it is left as it is";
  }
  return std::string();
}

// Our temporary files are kTempPrefix and the six letters or digits mkstemp
// puts for XXXXXX.
constexpr std::string_view kTempPrefix = ".velisto-save-";
constexpr size_t kTempRandom = 6;
// A temporary file older than this belongs to no save going on now (a save
// writes a few kilobytes): it was left by a crash or a power cut.
constexpr time_t kStaleSeconds = 60;

bool isOurTemporaryName(std::string_view name) {
  if (name.size() != kTempPrefix.size() + kTempRandom ||
      name.substr(0, kTempPrefix.size()) != kTempPrefix)
    return false;
  for (char c : name.substr(kTempPrefix.size()))
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
          (c >= '0' && c <= '9')))
      return false;
  return true;
}

// Removes what crashed saves left in folder: only plain files of ours, named
// exactly as we name them and not touched for a minute. Best effort.
void removeStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int fd = ::dirfd(dir);
  const time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    if (!isOurTemporaryName(entry->d_name)) continue;
    struct stat info {};
    if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        info.st_nlink != 1 || now - info.st_mtime < kStaleSeconds)
      continue;
    ::unlinkat(fd, entry->d_name, 0);
  }
  ::closedir(dir);
}

plan_file_testing::FolderSync folderSync = nullptr;

}  // namespace

void plan_file_testing::setFolderSync(FolderSync sync) { folderSync = sync; }

int32_t lineToInt(const std::string& line) { return toInt(line); }

wxString titleFromBytes(const std::string& bytes) {
  if (bytes.empty()) return wxString();
  if (isStrictUtf8(bytes))
    return wxString::FromUTF8(bytes.data(), bytes.size());
  return wxString(bytes.data(), wxConvISO8859_1, bytes.size());
}

bool serialisePlan(const PlanFile& plan, std::string& bytes,
                   std::string& error) {
  std::string title = plan.title.utf8_string();
  if (title.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    error = "the book title holds a line break";
    return false;
  }
  bytes = title + kLineEnd;
  bytes += std::to_string(plan.firstPage) + kLineEnd;
  bytes += std::to_string(plan.lastPage) + kLineEnd;
  bytes += formatSerial(plan.startSerial) + kLineEnd;
  bytes += formatSerial(plan.finishSerial) + kLineEnd;
  // Position 0 is the placeholder; zeros are un-marked days.
  for (size_t i = 1; i < plan.daysOff.size(); ++i)
    if (plan.daysOff[i] > 0)
      bytes += std::to_string(plan.daysOff[i]) + kLineEnd;
  return true;
}

bool parsePlan(const std::string& bytes, ParsedPlan& out, std::string& error) {
  if (bytes.size() > kMaxPlanFileBytes) {
    error = "the file is larger than a plan can be";
    return false;
  }
  if (bytes.find('\0') != std::string::npos) {
    error = "the file holds binary data, not a plan";
    return false;
  }
  ParsedPlan parsed;
  parsed.plan.daysOff = freshDaysOff();
  size_t count = 0;
  forEachLine(bytes, [&](std::string_view line) {
    if (count < 5)
      parsed.lines[count] = std::string(line);
    else
      parsed.plan.daysOff.push_back(toInt(line));
    ++count;
  });
  if (count < 5) {
    error = "the file has " + std::to_string(count) +
            (count == 1 ? " line" : " lines") + "; a plan has at least five";
    return false;
  }
  parsed.plan.title = titleFromBytes(parsed.lines[0]);
  parsed.plan.firstPage = toInt(parsed.lines[1]);
  parsed.plan.lastPage = toInt(parsed.lines[2]);
  parsed.plan.startSerial = toInt(parsed.lines[3]);
  parsed.plan.finishSerial = toInt(parsed.lines[4]);
  out = std::move(parsed);
  return true;
}

bool readPlanBytes(const std::string& path, std::string& bytes,
                   std::string& error) {
  // Non-blocking, so a named pipe chosen by mistake cannot hang the program.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = systemError(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error = systemError(errno);
    ::close(fd);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? "it is a folder, not a file"
                                  : "it is not a plain file";
    ::close(fd);
    return false;
  }
  std::string data;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = systemError(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    data.append(buffer, static_cast<size_t>(n));
    if (data.size() > kMaxPlanFileBytes) {
      error = "the file is larger than a plan can be";
      ::close(fd);
      return false;
    }
  }
  ::close(fd);
  bytes = std::move(data);
  return true;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes,
                         std::string& error) {
  std::string target;
  if (!followLinks(path, target, error)) return false;
  struct stat old {};
  const bool replacing = ::lstat(target.c_str(), &old) == 0;
  if (!replacing && errno != ENOENT) {
    error = target + ": " + systemError(errno);
    return false;
  }
  if (replacing) {
    const std::string refused = whyNotReplaced(path, target, old);
    if (!refused.empty()) {
      error = refused;
      return false;
    }
  }

  // Beside the file it replaces: a rename works within one file system.
  const std::string folder = folderOf(target);
  removeStaleTemporaries(folder);
  std::string temp = joinPath(folder, std::string(kTempPrefix) + "XXXXXX");
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = systemError(errno);
    return false;
  }
  auto fail = [&](int code) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    error = systemError(code);
    return false;
  };
  // Only root can give a file away; anyone else keeps what they may. Best
  // effort: an owner the system cannot set (EPERM, or EINVAL for an id
  // unknown in this user namespace) does not stop the save.
  if (replacing && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
    (void)!::fchown(fd, old.st_uid, old.st_gid);
  // After fchown, which clears set-user and set-group bits.
  if (::fchmod(fd, replacing ? old.st_mode & 07777 : newFileMode()) != 0)
    return fail(errno);
  if (!writeAll(fd, bytes)) return fail(errno);
  if (::fsync(fd) != 0) return fail(errno);
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail(errno);
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);

  // Until the folder is synced, a power cut can undo the rename. A folder we
  // may not open for reading, or a file system that cannot sync folders,
  // leaves that to the system.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return true;
  const int synced = folderSync ? folderSync(dir) : ::fsync(dir);
  const int code = errno;
  ::close(dir);
  if (synced != 0 && code != EINVAL) {
    error = subject(path, target) + " " + plan_messages::kNotSynced + " (" +
            systemError(code) + ")";
    return false;
  }
  return true;
}

bool oneFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat first {
  }, second{};
  const bool aIs = ::stat(a.c_str(), &first) == 0;
  const int aError = errno;
  const bool bIs = ::stat(b.c_str(), &second) == 0;
  const int bError = errno;
  if (aIs && bIs)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  if (aIs || bIs || aError != ENOENT || bError != ENOENT) return false;
  auto split = [](const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos
               ? std::pair<std::string, std::string>(".", path)
               : std::pair<std::string, std::string>(
                     slash == 0 ? "/" : path.substr(0, slash),
                     path.substr(slash + 1));
  };
  const auto [aFolder, aName] = split(a);
  const auto [bFolder, bName] = split(b);
  return aName == bName && !aName.empty() && oneFile(aFolder, bFolder);
}

wxString checkPlanName(const wxString& name) {
  if (name.find_first_of("/\\") != wxString::npos)
    return "a file name can not hold / or \\";
  if (name == "." || name == "..")
    return "\".\" and \"..\" name folders, not files";
  for (wxUniChar c : name) {
    const wxUint32 code = c.GetValue();
    if (code < 0x20 || (code >= 0x7F && code < 0xA0))
      return "a file name can not hold control characters";
  }
  return wxString();
}

std::string fittedStem(const std::string& stem) {
  if (stem.size() <= kMaxStemBytes) return stem;
  // FNV-1a: stable from one run, build and machine to the next.
  uint32_t hash = 2166136261u;
  for (unsigned char c : stem) hash = (hash ^ c) * 16777619u;
  char mark[16];
  std::snprintf(mark, sizeof mark, "~%08x", hash);
  size_t keep = kMaxStemBytes - std::strlen(mark);
  // Back to the first byte of a character: never half a letter.
  while (keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80)
    --keep;
  return stem.substr(0, keep) + mark;
}

bool acceptPlan(const std::string& bytes, ParsedPlan& out, std::string& error) {
  ParsedPlan read;
  if (!parsePlan(bytes, read, error)) return false;
  error = planLimitProblem(read.plan.title, dateOfSerial(read.plan.startSerial),
                           dateOfSerial(read.plan.finishSerial),
                           listedDaysOff(read.plan.daysOff))
              .utf8_string();
  if (!error.empty()) return false;
  out = std::move(read);
  return true;
}

bool loadPlanFile(const std::string& path, ParsedPlan& out,
                  std::string& error) {
  std::string bytes;
  return readPlanBytes(path, bytes, error) && acceptPlan(bytes, out, error);
}

PlanInput planFromFile(const PlanFile& file) {
  PlanInput plan;
  plan.title = file.title;
  plan.firstPage = std::clamp(file.firstPage, kFirstPageMin, kPageMax);
  plan.lastPage = std::clamp(file.lastPage, kLastPageMin, kPageMax);
  plan.start = dateOfSerial(file.startSerial);
  plan.finish = dateOfSerial(file.finishSerial);
  plan.daysOff = file.daysOff;
  return plan;
}

PlanFile fileFromPlan(const PlanInput& plan) {
  PlanFile file;
  file.title = plan.title;
  file.firstPage = plan.firstPage;
  file.lastPage = plan.lastPage;
  file.startSerial = serialOf(plan.start);
  file.finishSerial = serialOf(plan.finish);
  file.daysOff = plan.daysOff;
  return file;
}
