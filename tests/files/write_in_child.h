// The plan writer run in a child process, as nobody when the tests run as
// root: for the tests of where a save may write.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "plan_file.h"

inline constexpr uid_t kNobody = 65534;
inline bool isRoot() { return geteuid() == 0; }

struct WriteOutcome {
  bool ended = false;  ///< the writer returned (it did not hang or crash)
  bool written = false;
  std::string error;
};

// The writer in a child process: a writer that waited on a pipe or a device
// is ended by the alarm instead of hanging the suite, and as root the child
// can become nobody, so that permissions mean what they mean to an ordinary
// user.
inline WriteOutcome writeInChild(const std::string& path,
                                 const std::string& bytes,
                                 bool asNobody = false) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    alarm(30);
    std::string error = "could not become nobody";
    const bool dropped = !asNobody || !isRoot() ||
                         (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 &&
                          setuid(kNobody) == 0);
    const bool written = dropped && writeFileAtomically(path, bytes, error);
    const std::string report = (written ? "1" : "0") + error;
    ssize_t ignored = write(channel[1], report.data(), report.size());
    (void)ignored;
    _exit(0);
  }
  close(channel[1]);
  std::string report;
  char buffer[512];
  ssize_t n;
  while ((n = read(channel[0], buffer, sizeof buffer)) > 0)
    report.append(buffer, static_cast<size_t>(n));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  WriteOutcome out;
  out.ended = WIFEXITED(status) && !report.empty();
  if (out.ended) {
    out.written = report[0] == '1';
    out.error = report.substr(1);
  }
  return out;
}
