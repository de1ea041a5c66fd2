// Small helpers shared by the tests: whole files as bytes, a fresh working
// folder per test (where DEBUG.txt is written), and the trace's records.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/string.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

/// The names in a folder, without "." and "..".
inline std::set<std::string> folderEntries(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, ".."))
        names.insert(entry->d_name);
    closedir(dir);
  }
  return names;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const char* path) {
  return readFile(std::string(path));
}

inline std::string readFile(const wxString& path) {
  return readFile(std::string(path.fn_str()));
}

inline void writeFile(const wxString& path, const std::string& bytes) {
  writeFile(std::string(path.fn_str()), bytes);
}

/// The records of a trace, without their time stamps and without the blank
/// the trace starts with.
inline std::vector<std::string> traceRecords(const std::string& trace) {
  static const std::regex stamp(R"(\d+:\d+:\d+\.\d+ )");
  std::vector<std::string> out;
  std::sregex_token_iterator it(trace.begin(), trace.end(), stamp, -1), end;
  for (; it != end; ++it) {
    if (it->length() && *it != " ") out.push_back(*it);
  }
  return out;
}

/// Runs each test in a fresh temporary folder of its own, made the working
/// folder, so the trace and any files land there; removed afterwards.
class InTempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velisto-test-XXXXXX";
    dir_ = mkdtemp(pattern);
    ASSERT_NE(getcwd(old_, sizeof old_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(old_), 0);
    std::system(("chmod -R u+w " + dir_ + " && rm -rf " + dir_).c_str());
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  std::string trace() const { return readFile(path("DEBUG.txt")); }

  std::string dir_;
  char old_[4096] = {};
};
