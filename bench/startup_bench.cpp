// Start-up: a program from exec to its shown, idle main window, closed, with
// its peak resident memory; velisto against a bare frame, alternating, under
// one X server. Usage: startup_bench VELISTO BARE_FRAME [RUNS]
//
// The window counts as idle once it has been mapped and nothing has been
// drawn into it for kQuietSeconds. That quiet wait is not counted: a run's
// time is exec to the last drawing, plus the close request to the exit.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "figures.h"
#include "sandbox.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kQuietSeconds = 0.3;
constexpr double kGiveUpSeconds = 30;

struct Run {
  bool ok = false;
  double mapped = 0;   ///< exec until the main window is mapped
  double idle = 0;     ///< exec until its last drawing before the quiet
  double closing = 0;  ///< the close request until the process has ended
  long peakKiB = 0;
};

Display* gDisplay = nullptr;
int gDamageEvent = 0;

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

double since(Clock::time_point t) { return bench::secondsSince(t); }

// The pid a toolkit window says it belongs to, or 0.
long windowPid(Window window) {
  static const Atom pidAtom = XInternAtom(gDisplay, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  if (XGetWindowProperty(gDisplay, window, pidAtom, 0, 1, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    if (type == XA_CARDINAL && format == 32 && count == 1)
      pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  return pid;
}

// Waits up to timeout seconds for an X event; false when none came.
bool nextEvent(XEvent* event, double timeout) {
  if (XPending(gDisplay) == 0) {
    pollfd fd{ConnectionNumber(gDisplay), POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(timeout * 1000)) <= 0) return false;
    if (XPending(gDisplay) == 0) return false;
  }
  XNextEvent(gDisplay, event);
  return true;
}

void closeWindow(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(gDisplay, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] =
      static_cast<long>(XInternAtom(gDisplay, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(gDisplay, window, False, NoEventMask, &event);
  XFlush(gDisplay);
}

Run runOnce(const std::string& program, const Sandbox& box) {
  Run run;
  // Drop what earlier runs left in the queue.
  while (XPending(gDisplay) > 0) {
    XEvent stale;
    XNextEvent(gDisplay, &stale);
  }
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(box.work().c_str()) != 0) _exit(127);
    setenv("HOME", box.home().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }

  Window window = None;
  Damage damage = None;
  double lastDrawn = 0;
  bool idle = false;
  int status = 0;
  rusage usage{};
  while (!idle && since(start) < kGiveUpSeconds) {
    if (window != None && since(start) - lastDrawn >= kQuietSeconds) {
      idle = true;
      break;
    }
    XEvent event;
    const double wait =
        window == None ? 0.05 : kQuietSeconds - (since(start) - lastDrawn);
    if (!nextEvent(&event, std::max(wait, 0.001))) {
      if (window == None && wait4(pid, &status, WNOHANG, &usage) > 0) {
        std::fprintf(stderr, "%s ended before showing a window\n",
                     program.c_str());
        return run;
      }
      continue;
    }
    if (event.type == MapNotify && window == None &&
        !event.xmap.override_redirect && windowPid(event.xmap.window) == pid) {
      window = event.xmap.window;
      damage = XDamageCreate(gDisplay, window, XDamageReportRawRectangles);
      lastDrawn = since(start);
      run.mapped = lastDrawn;
    } else if (window != None && event.type == gDamageEvent) {
      lastDrawn = since(start);
    }
  }
  if (!idle) {
    std::fprintf(stderr, "%s did not settle\n", program.c_str());
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
    return run;
  }
  XDamageDestroy(gDisplay, damage);
  const Clock::time_point closing = Clock::now();
  closeWindow(window);
  wait4(pid, &status, 0, &usage);
  run.idle = lastDrawn;
  run.closing = since(closing);
  run.peakKiB = usage.ru_maxrss;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!run.ok) std::fprintf(stderr, "%s exited abnormally\n", program.c_str());
  return run;
}

bool traceReachedEndOfStart(const Sandbox& box) {
  std::ifstream in(box.work() + "/DEBUG.txt");
  std::stringstream all;
  all << in.rdbuf();
  return all.str().find("QRNS0101 OnInit 99") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s VELISTO BARE_FRAME [RUNS]\n", argv[0]);
    return 2;
  }
  // The programs run in the sandbox's working folder.
  char* velistoPath = realpath(argv[1], nullptr);
  char* barePath = realpath(argv[2], nullptr);
  if (velistoPath == nullptr || barePath == nullptr) {
    std::fprintf(stderr, "%s or %s not found\n", argv[1], argv[2]);
    return 2;
  }
  const std::string velisto = velistoPath;
  const std::string bare = barePath;
  std::free(velistoPath);
  std::free(barePath);
  const int runs = argc > 3 ? std::max(7, std::atoi(argv[3])) : 9;

  gDisplay = XOpenDisplay(nullptr);
  if (gDisplay == nullptr) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  int damageError = 0;
  if (!XDamageQueryExtension(gDisplay, &gDamageEvent, &damageError)) {
    std::fprintf(stderr, "the X server has no DAMAGE extension\n");
    return 1;
  }
  gDamageEvent += XDamageNotify;
  XSetErrorHandler(ignoreErrors);
  XSelectInput(gDisplay, DefaultRootWindow(gDisplay), SubstructureNotifyMask);

  const Sandbox box("bench");
  // The theme's animations (a focused field's border fades in over 200 ms)
  // would count as drawing; both programs run without them.
  const std::string gtk = box.home() + "/.config/gtk-3.0";
  std::filesystem::create_directories(gtk);
  std::ofstream(gtk + "/settings.ini")
      << "[Settings]\ngtk-enable-animations=false\n";
  // One unrecorded run of each fills the file cache and the X server's.
  runOnce(bare, box);
  runOnce(velisto, box);

  std::vector<double> mapped[2], idle[2], closing[2], peaks[2];
  const std::string programs[2] = {velisto, bare};
  bool failed = false;
  for (int i = 0; i < runs && !failed; ++i) {
    for (int p : {1, 0}) {
      const Run run = runOnce(programs[p], box);
      if (!run.ok) {
        failed = true;
        break;
      }
      if (p == 0 && !traceReachedEndOfStart(box)) {
        std::fprintf(stderr, "velisto's trace has no \"OnInit 99\"\n");
        failed = true;
        break;
      }
      mapped[p].push_back(run.mapped);
      idle[p].push_back(run.idle);
      closing[p].push_back(run.closing);
      peaks[p].push_back(static_cast<double>(run.peakKiB));
      std::printf(
          "  run %d %-7s mapped %7.1f idle %7.1f exit %6.1f ms %8ld KiB\n",
          i + 1, p == 0 ? "velisto" : "bare", run.mapped * 1000,
          run.idle * 1000, run.closing * 1000, run.peakKiB);
    }
  }
  XCloseDisplay(gDisplay);
  if (failed) return 1;

  double m[2], i[2], c[2], r[2];
  for (int p = 0; p < 2; ++p) {
    m[p] = bench::median(mapped[p]);
    i[p] = bench::median(idle[p]);
    c[p] = bench::median(closing[p]);
    r[p] = bench::median(peaks[p]);
  }
  std::printf("start-up, medians of %d alternating runs (ms, KiB):\n", runs);
  std::printf("  %-11s %8s %8s %8s %9s\n", "", "mapped", "idle", "exit",
              "peak");
  for (int p = 0; p < 2; ++p)
    std::printf("  %-11s %8.1f %8.1f %8.1f %9.0f\n",
                p == 0 ? "velisto" : "bare frame", m[p] * 1000, i[p] * 1000,
                c[p] * 1000, r[p]);
  std::printf("ratio startup-mapped %.3f target 1.40\n", m[0] / m[1]);
  std::printf("ratio startup-idle %.3f target 1.40\n", i[0] / i[1]);
  std::printf("ratio startup-rss %.3f target 1.20\n", r[0] / r[1]);
  std::printf("ratio exit-time %.3f target 1.20\n", c[0] / c[1]);
  return 0;
}
