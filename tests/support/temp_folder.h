// A fresh folder under /tmp that is removed, with all it holds, when the
// object goes: for tests and benchmarks that write files.
#pragma once

#include <string>

class TempFolder {
 public:
  /// Makes /tmp/velisto-TAG-XXXXXX; throws std::system_error if it cannot.
  explicit TempFolder(const std::string& tag = "test");
  /// Removes the folder even where a test took away the write or search
  /// permission of a folder in it.
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return mPath; }
  /// The path of name inside the folder.
  std::string at(const std::string& name) const { return mPath + "/" + name; }

 private:
  std::string mPath;
};
