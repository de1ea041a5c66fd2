#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "assert_report.h"
#include "command_line.h"
#include "window_table.h"

namespace {

// A standard stream started closed (">&-") would be the number of the next
// file opened, and whatever is printed would land in a plan, a log or an
// export. Each is held by /dev/null instead: read-only for standard output,
// so that printing to it still fails and is said.
void holdClosedStandardStreams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held =
        open("/dev/null", fd == STDERR_FILENO ? O_WRONLY : O_RDONLY);
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  holdClosedStandardStreams();
  // Before anything can reach the toolkit's checks, in every build: the
  // window library shares the toolkit and so this handler.
  installAssertReport();
  const int status = runCommandLine(argc, argv);
  if (status >= 0) return status;
  std::string error;
  const WindowTable* window = windowTable(error);
  if (window == nullptr) {
    std::fprintf(stderr, "velisto: can not load the window: %s\n",
                 error.c_str());
    // EX_UNAVAILABLE: the program is installed incompletely.
    return 69;
  }
  const int ended = window->windowMain(argc, argv);
#if defined(__SANITIZE_ADDRESS__)
  // The toolkit came with the window library and tears its lists down
  // before the check that exit runs; check while they still hold theirs.
  __lsan_do_leak_check();
#endif
  return ended;
}
