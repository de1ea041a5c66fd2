// What the benchmarks share besides the sandbox: timing, medians, and an
// output for their figures apart from what the program under test prints.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

inline double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

/// Sends standard output (the trace's copy) to /dev/null and returns a
/// stream on the original standard output, for the figures.
inline std::FILE* figuresOutput() {
  std::FILE* figures = fdopen(dup(1), "w");
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  close(null);
  return figures;
}

/// The rounds the first argument asks for, no fewer than least; fallback
/// without one.
inline int roundsArgument(int argc, char** argv, int least, int fallback) {
  return argc > 1 ? std::max(least, std::atoi(argv[1])) : fallback;
}

}  // namespace bench
