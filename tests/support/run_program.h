// Runs a program to its end with no display, as a script would: in a given
// folder, standard output and error caught whole, the exit status kept.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "test_support.h"

struct Outcome {
  int status = -1;  ///< the exit status, or -1 for a program killed
  std::string out;
  std::string err;
};

/// args[0] is the program, looked up on PATH when it has no slash.
inline Outcome runProgram(const std::vector<std::string>& args,
                          const std::string& folder) {
  const std::string out = folder + "/.stdout", err = folder + "/.stderr";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(o, 1);
    dup2(e, 2);
    std::vector<char*> argv;
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  Outcome result;
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = readFile(out);
  result.err = readFile(err);
  unlink(out.c_str());
  unlink(err.c_str());
  return result;
}

#ifdef VELISTO_BINARY
/// The built program with args, run as runProgram runs one.
inline Outcome runVelisto(std::vector<std::string> args,
                          const std::string& folder) {
  args.insert(args.begin(), VELISTO_BINARY);
  return runProgram(args, folder);
}
#endif

/// The path names something.
inline bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

/// Standard output of a shell command line.
inline std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}
