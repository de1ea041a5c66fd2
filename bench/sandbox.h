// A working folder beside a Data folder of its own, as the program expects
// to be started: pictures and help from the source tree, an empty Books
// folder, and a home folder so nothing is written to the user's settings.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace bench {

struct Sandbox {
  std::string root;
  std::string work;
  std::string home;
};

inline Sandbox makeSandbox() {
  char pattern[] = "/tmp/velisto-bench-XXXXXX";
  Sandbox box;
  box.root = mkdtemp(pattern);
  box.work = box.root + "/work";
  box.home = box.root + "/home";
  const std::string data = box.root + "/Data";
  mkdir(box.work.c_str(), 0755);
  mkdir(box.home.c_str(), 0755);
  mkdir(data.c_str(), 0755);
  mkdir((data + "/Books").c_str(), 0755);
  symlink(VELISTO_DATA "/icons", (data + "/icons").c_str());
  symlink(VELISTO_DATA "/Help", (data + "/Help").c_str());
  symlink("Help", (data + "/help").c_str());
  symlink("Data", (box.root + "/data").c_str());
  return box;
}

inline void removeSandbox(const Sandbox& box) {
  const std::string command = "rm -rf '" + box.root + "'";
  if (std::system(command.c_str()) != 0) {
    // Left behind in /tmp; nothing depends on it.
  }
}

inline double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace bench
