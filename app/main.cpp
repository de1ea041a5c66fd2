#include <cstdio>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "assert_report.h"
#include "command_line.h"
#include "window_module.h"

int main(int argc, char** argv) {
  // Before anything can reach the toolkit's checks, in every build: the
  // window library shares the toolkit and so this handler.
  installAssertReport();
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
  const int ended = window(argc, argv);
#if defined(__SANITIZE_ADDRESS__)
  // The toolkit came with the window library and tears its lists down
  // before the check that exit runs; check while they still hold theirs.
  __lsan_do_leak_check();
#endif
  return ended;
}
