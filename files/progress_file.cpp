#include "progress_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include "dates.h"
#include "plan_file.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Ten times the largest page is far more than any log a reader keeps.
constexpr size_t kMaxProgressBytes = 1024 * 1024;

std::string isoDate(const wxDateTime& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year(date) % 10000,
                month(date), dayOfMonth(date));
  return text;
}

bool digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool number(std::string_view text, int32_t& value) {
  if (!digits(text) || text.size() > 9) return false;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return true;
}

bool readDate(std::string_view text, wxDateTime& date) {
  int32_t y = 0, m = 0, d = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      !number(text.substr(0, 4), y) || !number(text.substr(5, 2), m) ||
      !number(text.substr(8, 2), d) || y < 1)
    return false;
  // Checked before the toolkit sees it: a day past the month's end (30
  // February) is an assertion there, not a refusal.
  const std::chrono::year_month_day fields{
      std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
      std::chrono::day{static_cast<unsigned>(d)}};
  if (!fields.ok()) return false;
  date = makeDate(y, m, d);
  return date.IsValid();
}

}  // namespace

std::string serialiseProgress(const ProgressLog& log) {
  std::string bytes = std::string(kProgressHeader) + "\r\n";
  for (const ProgressEntry& entry : log)
    bytes += isoDate(entry.date) + "," + std::to_string(entry.page) + "\r\n";
  return bytes;
}

bool parseProgress(const std::string& bytes, ProgressLog& log,
                   std::string& error) {
  log.clear();
  std::vector<std::string_view> lines;
  std::string_view rest(bytes);
  // A spreadsheet's "CSV UTF-8" starts with a byte-order mark.
  if (rest.starts_with(kByteOrderMark)) rest.remove_prefix(3);
  // Lines end at CR LF, LF or a lone CR (old Mac files), as in plan files.
  while (!rest.empty()) {
    const size_t end = rest.find_first_of("\r\n");
    lines.push_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    const size_t next =
        rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n'
            ? end + 2
            : end + 1;
    rest.remove_prefix(next);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.empty() || lines[0] != kProgressHeader) {
    error = std::string("line 1 is not \"") + kProgressHeader + "\"";
    return false;
  }
  ProgressLog read;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const size_t comma = line.find(',');
    ProgressEntry entry;
    const bool dated = comma != std::string_view::npos &&
                       readDate(line.substr(0, comma), entry.date);
    if (!dated || !number(line.substr(comma + 1), entry.page) ||
        entry.page > kPageMax) {
      error = "line " + std::to_string(i + 1) + " is not a date (YYYY-MM-DD)" +
              " and a page from 0 to " + std::to_string(kPageMax) + ": \"" +
              std::string(line.substr(0, 40)) + "\"";
      return false;
    }
    for (const ProgressEntry& earlier : read)
      if (same(earlier.date, entry.date)) {
        error = "line " + std::to_string(i + 1) + " gives the date " +
                isoDate(entry.date) + " a second time";
        return false;
      }
    read = withEntry(read, entry.date, entry.page);
  }
  log = std::move(read);
  return true;
}

wxString progressFileName(const wxString& title, std::string& error) {
  if (title.empty()) {
    error = "the plan has no title to name its reading log after";
    return wxString();
  }
  const wxString name = title + kProgressSuffix;
  const wxString problem = checkPlanName(name);
  if (!problem.empty()) {
    error = "the title can not name the reading log: " + problem.utf8_string();
    return wxString();
  }
  return name;
}

std::string progressPathBeside(const std::string& planPath,
                               const wxString& title, std::string& error) {
  const wxString name = progressFileName(title, error);
  if (name.empty()) return std::string();
  const size_t slash = planPath.rfind('/');
  const std::string folder = slash == std::string::npos
                                 ? std::string()
                                 : planPath.substr(0, slash + 1);
  return folder + name.utf8_string();
}

bool readProgressFile(const std::string& path, ProgressLog& log,
                      std::string& error) {
  log.clear();
  // Never blocks on a pipe or a device put where the log should be.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    error = std::strerror(errno);
    return false;
  }
  struct stat info {};
  std::string bytes;
  bool ok = fstat(fd, &info) == 0;
  if (ok && !S_ISREG(info.st_mode)) {
    error = "it is not a regular file";
    ok = false;
  } else if (ok && static_cast<size_t>(info.st_size) > kMaxProgressBytes) {
    error = "it is too large to be a reading log";
    ok = false;
  } else if (ok) {
    char buffer[65536];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) != 0;) {
      if (got < 0) {
        if (errno == EINTR) continue;
        error = std::strerror(errno);
        ok = false;
        break;
      }
      bytes.append(buffer, static_cast<size_t>(got));
      if (bytes.size() > kMaxProgressBytes) {
        error = "it is too large to be a reading log";
        ok = false;
        break;
      }
    }
  }
  close(fd);
  return ok && parseProgress(bytes, log, error);
}

std::string progressLockPath(const std::string& logPath) {
  const size_t slash = logPath.rfind('/');
  const size_t name = slash == std::string::npos ? 0 : slash + 1;
  return logPath.substr(0, name) + "." + logPath.substr(name) + ".lock";
}

namespace {

// The lock file beside the log, locked, for as long as it lives. The log
// itself cannot be locked: it is replaced by a rename on every write. The
// lock file stays: removing it would let a third writer lock a new file
// while a second still waits on the old one.
class ProgressLock {
 public:
  ProgressLock(const std::string& logPath, std::string& error) {
    const std::string path = progressLockPath(logPath);
    mFd =
        ::open(path.c_str(),
               O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (mFd < 0) {
      error = "can not make its lock file " + path + ": " +
              std::strerror(errno) + "; it was left as it is";
      return;
    }
    const auto deadline = std::chrono::steady_clock::now() + kProgressLockWait;
    for (;;) {
      if (::flock(mFd, LOCK_EX | LOCK_NB) == 0) return;
      const int failure = errno;
      const bool busy = failure == EWOULDBLOCK || failure == EINTR;
      if (!busy || std::chrono::steady_clock::now() >= deadline) {
        error = busy ? "another program is writing it and holds " + path +
                           "; it was left as it is: log again in a moment"
                     : "can not lock " + path + ": " + std::strerror(failure) +
                           "; it was left as it is";
        ::close(mFd);
        mFd = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~ProgressLock() {
    if (mFd >= 0) ::close(mFd);
  }
  ProgressLock(const ProgressLock&) = delete;
  ProgressLock& operator=(const ProgressLock&) = delete;

  bool held() const { return mFd >= 0; }

 private:
  int mFd = -1;
};

}  // namespace

bool logProgress(const std::string& path, const wxDateTime& date, int32_t page,
                 std::string& error) {
  // Read, changed and written back under the lock: two writers at once
  // (the window and a script) each keep their entry.
  const ProgressLock lock(path, error);
  if (!lock.held()) return false;
  ProgressLog log;
  if (!readProgressFile(path, log, error)) {
    error += "; it was left as it is: fix it or move it away, then log again";
    return false;
  }
  return writeFileAtomically(
      path, serialiseProgress(withEntry(log, date, page)), error);
}
