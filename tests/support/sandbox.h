// A working folder beside a Data folder of its own, as the program expects
// to be started: pictures and help from the source tree and an empty Books
// folder; and a home folder, so nothing need be written to the user's
// settings. Removed with all it holds when the object goes.
#pragma once

#include <string>

#include "temp_folder.h"

class Sandbox {
 public:
  /// withData false leaves out the Data folder, for a start without one.
  explicit Sandbox(const std::string& tag, bool withData = true);

  const std::string& root() const { return mRoot.path(); }
  std::string work() const { return mRoot.at("work"); }
  std::string home() const { return mRoot.at("home"); }
  std::string books() const { return mRoot.at("Data/Books"); }

 private:
  TempFolder mRoot;
};
