#include "temp_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// remove_all cannot list a folder without read and search permission, nor
// delete from one without write permission.
void openUp(const fs::path& folder) {
  std::error_code ignored;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (fs::directory_iterator it(folder, ignored), end; it != end;
       it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      openUp(it->path());
  }
}

}  // namespace

TempFolder::TempFolder(const std::string& tag) {
  std::string pattern = "/tmp/velisto-" + tag + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), pattern);
  mPath = pattern;
}

TempFolder::~TempFolder() {
  openUp(mPath);
  std::error_code ignored;
  fs::remove_all(mPath, ignored);
}
