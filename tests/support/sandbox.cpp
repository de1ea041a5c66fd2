/*
 * Lays out the sandbox's folders, linking icons and help from the source tree, so removal deletes
 * only the links.
 */
#include "sandbox.h"

#include <filesystem>

namespace fs = std::filesystem;

Sandbox::Sandbox(const std::string& tag, bool withData) : mRoot(tag) {
  fs::create_directory(work());
  fs::create_directory(home());
  if (!withData) return;
  const fs::path data = mRoot.at("Data");
  // Also makes Data itself, which the links below need.
  fs::create_directories(books());
  fs::create_directory_symlink(VELISTO_DATA "/icons", data / "icons");
  fs::create_directory_symlink(VELISTO_DATA "/Help", data / "Help");
  // The about page is read through the lower-case names.
  fs::create_directory_symlink("Help", data / "help");
  // Relative targets resolve from the link's own folder.
  fs::create_directory_symlink("Data", mRoot.at("data"));
}
