// Small helpers shared by the tests: whole files as bytes, a fresh folder
// per test (or working folder, where DEBUG.txt is written), and the trace's
// records.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/string.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "trace_records.h"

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

/// The path of a plan file in tests/fixtures/plans, e.g. "moby_dick.qrp"
/// (Moby Dick, pages 1 to 250, 1 to 28 February 2003, 14 February off).
inline std::string planFixturePath(const std::string& name) {
  return VELISTO_FIXTURES "/plans/" + name;
}

/// The bytes of that file.
inline std::string planFixture(const std::string& name) {
  return readFile(planFixturePath(name));
}

/// A fresh temporary folder per test, removed afterwards with all it holds.
class WithTempFolder : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return folder_.at(name); }

  TempFolder folder_;
  const std::string dir_ = folder_.path();
};

/// Runs each test in a fresh temporary folder of its own, made the working
/// folder, so the trace and any files land there.
class InTempFolder : public WithTempFolder {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(old_, sizeof old_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(old_), 0); }
  std::string trace() const { return readFile(path("DEBUG.txt")); }

  char old_[4096] = {};
};
