#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "window_module.h"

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

void* windowFunction(const char* name, std::string& error) {
  static void* library = nullptr;
  static std::string loadError;
  if (library == nullptr && loadError.empty()) {
    const std::string path = programFolder() + "/" + kWindowModule;
    library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) loadError = dlerror();
  }
  if (library == nullptr) {
    error = loadError;
    return nullptr;
  }
  void* function = dlsym(library, name);
  if (function == nullptr) error = dlerror();
  return function;
}
