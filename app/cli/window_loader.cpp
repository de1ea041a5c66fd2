#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "window_table.h"

namespace {

// The folder the program was started from, found through the kernel so that
// a program reached by a link or from any working folder finds its library.
std::string programFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  const std::string program(path, static_cast<size_t>(length));
  return program.substr(0, program.rfind('/'));
}

}  // namespace

const WindowTable* windowTable(std::string& error) {
  static const WindowTable* table = nullptr;
  static std::string loadError;
  if (table == nullptr && loadError.empty()) {
    const std::string path = programFolder() + "/" + kWindowModule;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry = library == nullptr ? nullptr
                                    : reinterpret_cast<WindowTableEntry>(
                                          dlsym(library, kWindowTableEntry));
    if (entry == nullptr) {
      loadError = dlerror();
    } else if (const WindowTable* found = entry();
               found->version != kWindowTableVersion) {
      // The version is read alone: the rest of another version's table may
      // be laid out otherwise.
      loadError = path + ": window table version " +
                  std::to_string(found->version) + ", this program needs " +
                  std::to_string(kWindowTableVersion);
    } else {
      table = found;
    }
  }
  if (table == nullptr) error = loadError;
  return table;
}
