#include "plan_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/strconv.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

constexpr const char* kLineEnd = "\r\n";

std::string systemError(int code) { return std::strerror(code); }

// "%g" with six significant digits and a full stop, whatever LC_NUMERIC says.
std::string formatSerial(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                              std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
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

// The permissions a new file would get, or those of the file being replaced.
mode_t modeFor(const std::string& path) {
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    return old.st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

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
  const std::string folder = folderOf(path);
  std::string temp = folder + "/.velisto-save-XXXXXX";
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
  if (::fchmod(fd, modeFor(path)) != 0) return fail(errno);
  if (!writeAll(fd, bytes)) return fail(errno);
  if (::fsync(fd) != 0) return fail(errno);
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail(errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
  // Makes the rename itself durable; the new file is in place either way.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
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

namespace plan_messages {

wxString cannotOpen(const wxString& path, const wxString& reason) {
  return "can not open " + path + "\n\n" + reason;
}

wxString cannotSave(const wxString& path, const wxString& reason) {
  return "can not save " + path + "\n\n" + reason +
         "\n\nNothing was written; an older file of that name is unchanged.";
}

wxString badName(const wxString& name, const wxString& reason) {
  return "can not save under the name \"" + name + "\"\n\n" + reason;
}

}  // namespace plan_messages
