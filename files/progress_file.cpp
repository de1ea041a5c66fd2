#include "progress_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// A plan file's ending, which its log's name replaces.
constexpr std::string_view kPlanEnding = ".qrp";

// Ten times the largest page is far more than any log a reader keeps.
constexpr size_t kMaxProgressBytes = size_t{1024} * 1024;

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

// A log's dates, made one after another. Making a local date through the C
// library looks at the zone file every time (mktime), a cost per line that
// a log of years of daily entries multiplies: a date is stepped from the
// last one made by whole days instead, and made afresh only when the step
// does not land on the start of the wanted day (a clock change between).
class DateMaker {
 public:
  // The date and its day number (days since 1970) for YYYY-MM-DD, or false
  // for anything that is not a date.
  bool read(std::string_view text, wxDateTime& date, int32_t& dayNumber) {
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
    dayNumber = std::chrono::sys_days{fields}.time_since_epoch().count();
    if (mBase.IsValid()) {
      const wxDateTime stepped(
          mBase.GetValue() +
          wxLongLong(static_cast<int64_t>(dayNumber - mBaseDay) * kDayMs));
      const wxDateTime::Tm tm = stepped.GetTm();
      if (tm.year == y && tm.mon + 1 == m && tm.mday == d && tm.hour == 0 &&
          tm.min == 0 && tm.sec == 0 && tm.msec == 0) {
        date = stepped;
        return true;
      }
    }
    date = makeDate(y, m, d);
    if (!date.IsValid()) return false;
    // Only a midnight is a base: a day whose midnight was skipped starts
    // later, and steps from it would all miss.
    if (date.GetTm().hour == 0) {
      mBase = date;
      mBaseDay = dayNumber;
    }
    return true;
  }

 private:
  static constexpr int64_t kDayMs = int64_t{24} * 60 * 60 * 1000;
  wxDateTime mBase;
  int32_t mBaseDay = 0;
};

}  // namespace

std::string progressDate(const wxDateTime& date) {
  // One look-up of the calendar fields, not one per field.
  return progressDate(date.GetTm());
}

std::string progressDate(const wxDateTime::Tm& tm) {
  return isoDate(tm.year % 10000, tm.mon + 1, tm.mday);
}

std::string serialiseProgress(const ProgressLog& log) {
  std::string bytes = std::string(kProgressHeader) + "\r\n";
  for (const ProgressEntry& entry : log)
    bytes +=
        progressDate(entry.date) + "," + std::to_string(entry.page) + "\r\n";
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
  // Each line read once, then put in date order by one sort: a log of
  // years of daily entries costs no more than its lines.
  struct Read {
    int32_t day;
    size_t line;
    ProgressEntry entry;
  };
  std::vector<Read> read;
  read.reserve(lines.size() - 1);
  std::string damaged;
  DateMaker dates;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const size_t comma = line.find(',');
    Read r{0, i + 1, {}};
    const bool dated = comma != std::string_view::npos &&
                       dates.read(line.substr(0, comma), r.entry.date, r.day);
    if (!dated || !number(line.substr(comma + 1), r.entry.page) ||
        r.entry.page > kPageMax) {
      damaged = "line " + std::to_string(i + 1) +
                " is not a date (YYYY-MM-DD)" + " and a page from 0 to " +
                std::to_string(kPageMax) + ": \"" +
                std::string(line.substr(0, 40)) + "\"";
      break;
    }
    read.push_back(std::move(r));
  }
  if (!std::is_sorted(
          read.begin(), read.end(),
          [](const Read& a, const Read& b) { return a.day < b.day; }))
    std::stable_sort(
        read.begin(), read.end(),
        [](const Read& a, const Read& b) { return a.day < b.day; });
  // The first line, in file order, that repeats an earlier date; before any
  // damaged line, as a reading from the top meets them.
  const Read* again = nullptr;
  for (size_t i = 1; i < read.size(); ++i)
    if (read[i].day == read[i - 1].day &&
        (again == nullptr || read[i].line < again->line))
      again = &read[i];
  if (again != nullptr) {
    error = "line " + std::to_string(again->line) + " gives the date " +
            progressDate(again->entry.date) + " a second time";
    return false;
  }
  if (!damaged.empty()) {
    error = damaged;
    return false;
  }
  ProgressLog out;
  out.reserve(read.size());
  for (Read& r : read) out.push_back(std::move(r.entry));
  log = std::move(out);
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

std::string progressPathOf(const std::string& planPath) {
  const size_t slash = planPath.rfind('/');
  const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  std::string stem = planPath.substr(nameAt);
  if (stem.ends_with(kPlanEnding))
    stem.resize(stem.size() - kPlanEnding.size());
  return planPath.substr(0, nameAt) + fittedStem(stem) + kProgressSuffix;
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

namespace {

bool present(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A log's bytes as they are, damaged or not: what is copied is the reader's
// own file, and a damaged one is reported where it lands.
bool readLogBytes(const std::string& path, std::string& bytes,
                  std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            static_cast<size_t>(info.st_size) <= kMaxProgressBytes;
  if (!ok) error = path + ": it is not a reading log";
  char buffer[65536];
  for (ssize_t got; ok && (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 ||
        bytes.size() + static_cast<size_t>(got) > kMaxProgressBytes) {
      error = path + ": " +
              (got < 0 ? std::strerror(errno) : "it is not a reading log");
      ok = false;
      break;
    }
    bytes.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return ok;
}

// to's lock first, then from's: every taker locks in that order.
bool copyLocked(const std::string& from, const std::string& to, bool move,
                bool& done, std::string& error) {
  done = false;
  const ProgressLock toLock(to, error);
  if (!toLock.held()) return false;
  const ProgressLock fromLock(from, error);
  if (!fromLock.held()) return false;
  // Looked at again under the locks: another program may have been first.
  if (present(to) || !present(from)) return true;
  if (move) {
    done = ::rename(from.c_str(), to.c_str()) == 0;
    if (done) return true;
    error = "can not move " + from + " to " + to + ": " + std::strerror(errno);
    return false;
  }
  std::string bytes;
  done =
      readLogBytes(from, bytes, error) && writeFileAtomically(to, bytes, error);
  return done;
}

}  // namespace

bool takeOverProgress(const std::string& logPath,
                      const std::vector<std::string>& oldPaths, TakeOver& done,
                      std::string& from, std::string& error) {
  done = TakeOver::None;
  if (present(logPath)) return true;
  for (const std::string& old : oldPaths) {
    if (old.empty() || old == logPath || !old.ends_with(kProgressSuffix) ||
        !present(old) || sameFile(old, logPath))
      continue;
    // The plan file whose log it is under today's rule, if there is one.
    std::string owner = old;
    owner.resize(owner.size() - std::strlen(kProgressSuffix));
    owner += kPlanEnding;
    const bool move = !present(owner);
    bool did = false;
    if (!copyLocked(old, logPath, move, did, error)) return false;
    if (!did) return true;
    done = move ? TakeOver::Moved : TakeOver::Copied;
    from = old;
    return true;
  }
  return true;
}

bool copyProgress(const std::string& from, const std::string& to, bool& copied,
                  std::string& error) {
  copied = false;
  if (from == to || !present(from) || present(to) || sameFile(from, to))
    return true;
  return copyLocked(from, to, false, copied, error);
}
