#include <cstdio>
#include <string>

#include "command_line.h"
#include "window_module.h"

int main(int argc, char** argv) {
  const int status = runCommandLine(argc, argv);
  if (status >= 0) return status;
  std::string error;
  auto window =
      reinterpret_cast<WindowMain>(windowFunction(kWindowMain, error));
  if (window == nullptr) {
    std::fprintf(stderr, "velisto: can not load the window: %s\n",
                 error.c_str());
    // EX_UNAVAILABLE: the program is installed incompletely.
    return 69;
  }
  return window(argc, argv);
}
