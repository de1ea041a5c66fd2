// Feeds arbitrary bytes to the command line, in-process, through the entry
// main uses. The input is
//
//   ARGUMENTS [NUL PLAN-FILE [NUL READING-LOG]]
//
// ARGUMENTS holds one argument a line. A line of one byte from 0x01 to 0x1f
// stands for one of the program's own options, so that the search reaches
// the commands without having to spell them; the words PLAN and LOG stand
// for the plan file and for its reading log (the file named after the plan's
// title beside it). Everything runs in a private folder: the working folder
// (while the command runs) and the caller's folder are set to it, and a / in
// an argument is turned into _, so no file named by the input lies outside
// it; give libFuzzer an absolute -artifact_prefix. Standard output
// goes to /dev/null; the window library is never loaded, so the PDF and the
// PNG chart end at their "can not load" message.
//
// Besides crashes, sanitizer reports and toolkit assertions, a finding is:
// an exit status the program does not give, the window asked for with more
// than a lone file, the plan file changed by anything but --replan, the log
// changed by anything but --log, or a refused command that left a file.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "command_line.h"
#include "fail_on_assert.h"
#include "log.h"
#include "plan_file.h"
#include "progress_file.h"
#include "window_table.h"

namespace fs = std::filesystem;

// The fuzz target has no window library: what would be drawn by it is
// refused as an installation without it refuses it.
const WindowTable* windowTable(std::string& error) {
  error = "no window library in the fuzz target";
  return nullptr;
}

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "command_line_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

void check(bool ok, const char* what, const std::string& detail = {}) {
  if (!ok) fail(what, detail);
}

// Every word the command line knows, and the two files.
const char* const kWords[] = {
    "--plan",       "--replan",     "--log",        "--progress",
    "--export-csv", "--export-ics", "--export-pdf", "--export-chart",
    "--today",      "--weekly-off", "--pace",       "--paper",
    "--landscape",  "--help",       "-h",           "PLAN",
    "LOG",          "out.csv",      "out.ics",      "out.pdf",
    "out.svg",      "out.png",      "out.qrp",      "2003-02-10",
    "sat,sun",      "a4",           "100",          "0"};
constexpr size_t kWordCount = std::size(kWords);

// Enough for every command with all its options; a longer argument still
// reaches the file system's own limit on a name (255 bytes).
constexpr size_t kMaxArguments = 16;
constexpr size_t kMaxArgumentLength = 300;

std::string folder;
// Where the fuzzer was started: its own paths are relative to it.
std::string started;

void removeFolder() {
  std::error_code ignored;
  if (!folder.empty()) fs::remove_all(folder, ignored);
}

void emptyFolder() {
  for (const auto& entry : fs::directory_iterator(folder))
    fs::remove_all(entry.path());
}

std::string readAll(const std::string& path, bool& exists) {
  std::ifstream in(path, std::ios::binary);
  exists = static_cast<bool>(in);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each file's bytes by name; folders by name alone.
std::map<std::string, std::string> snapshot() {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    bool exists = false;
    const std::string name = entry.path().filename().string();
    files[name] = entry.is_regular_file()
                      ? readAll(entry.path().string(), exists)
                      : std::string("<not a file>");
  }
  return files;
}

void write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  logEnable(false);
  failOnToolkitAssertions();
  char name[] = "/tmp/velisto-cli-fuzz-XXXXXX";
  if (mkdtemp(name) == nullptr) fail("no temporary folder", "");
  folder = name;
  std::atexit(removeFolder);
  started = fs::current_path().string();
  // Relative file operands are taken from here, as the launcher has it.
  setenv("VELISTO_CALLER_DIR", folder.c_str(), 1);
  const int null = open("/dev/null", O_WRONLY);
  if (null < 0 || dup2(null, STDOUT_FILENO) < 0) fail("no /dev/null", "");
  close(null);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t argsEnd = std::min(bytes.find('\0'), bytes.size());
  const size_t planEnd =
      argsEnd == bytes.size()
          ? bytes.size()
          : std::min(bytes.find('\0', argsEnd + 1), bytes.size());
  const bool hasPlan = argsEnd < bytes.size();
  const bool hasLog = planEnd < bytes.size();
  const std::string planBytes =
      hasPlan ? bytes.substr(argsEnd + 1, planEnd - argsEnd - 1) : "";
  const std::string logBytes = hasLog ? bytes.substr(planEnd + 1) : "";

  emptyFolder();
  const std::string planName = "plan.qrp";
  // The log is where the program looks for it: beside the plan, named
  // after the plan's file.
  const std::string logPath = progressPathOf(folder + "/" + planName);
  check(logPath.rfind(folder + "/", 0) == 0 &&
            logPath.find('/', folder.size() + 1) == std::string::npos,
        "a reading log outside the plan's folder", logPath);
  const std::string logName = logPath.substr(folder.size() + 1);
  const std::string lock = progressLockPath(logName);
  if (hasPlan) write(folder + "/" + planName, planBytes);
  if (hasLog) write(folder + "/" + logName, logBytes);

  std::vector<std::string> args{"velisto"};
  const std::string text = bytes.substr(0, argsEnd);
  for (size_t begin = 0; !text.empty() && args.size() <= kMaxArguments;) {
    const size_t end = std::min(text.find('\n', begin), text.size());
    std::string arg = text.substr(begin, end - begin);
    if (arg.size() == 1 && arg[0] >= 0x01 && arg[0] <= 0x1f)
      arg = kWords[static_cast<size_t>(arg[0] - 1) % kWordCount];
    if (arg == "PLAN") arg = planName;
    if (arg == "LOG") arg = logName;
    if (arg.size() > kMaxArgumentLength) arg.resize(kMaxArgumentLength);
    for (char& c : arg)
      if (c == '/') c = '_';
    args.push_back(arg);
    if (end == text.size()) break;
    begin = end + 1;
  }
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size());

  const auto before = snapshot();
  // In the private folder while the command runs, so that a relative name
  // the command makes up lands there too.
  if (chdir(folder.c_str()) != 0) fail("can not enter", folder);
  const int status = runCommandLine(argc, argv.data());
  if (chdir(started.c_str()) != 0) fail("can not go back to", started);
  const auto after = snapshot();

  auto named = [&args](const char* word) {
    for (size_t i = 1; i < args.size(); ++i)
      if (args[i] == word) return true;
    return false;
  };
  std::string line;
  for (size_t i = 1; i < args.size(); ++i) line += " \"" + args[i] + "\"";
  check(status == -1 || status == 0 || status == 2 || status == 64 ||
            status == 73 || status == 74,
        "an exit status the program does not give",
        std::to_string(status) + " for" + line);
  check(status != -1 || argc < 2 ||
            (argc == 2 && args[1][0] != '-' && !args[1].empty()),
        "the window asked for with options", line);
  auto changed = [&before, &after](const std::string& name) {
    const auto was = before.find(name), is = after.find(name);
    if ((was == before.end()) != (is == after.end())) return true;
    return was != before.end() && was->second != is->second;
  };
  if (status != 0) {
    // --log takes its lock file before it reads the log, and leaves it for
    // the next writer to lock.
    auto kept = after;
    if (named("--log") && before.count(lock) == 0) kept.erase(lock);
    std::string differing;
    for (const auto& file : before)
      if (changed(file.first)) differing += " " + file.first;
    for (const auto& file : kept)
      if (before.count(file.first) == 0) differing += " " + file.first;
    check(differing.empty(), "a refused command changed the folder",
          differing + " by" + line);
  }
  if (!named("--replan"))
    check(!changed(planName), "the plan file changed", line);
  if (!named("--log"))
    check(!changed(logName), "the reading log changed", line);
  return 0;
}
