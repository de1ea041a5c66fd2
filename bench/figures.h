// What the benchmarks share besides the sandbox: timing, medians, and an
// output for their figures apart from what the program under test prints.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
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

/// The records DEBUG.txt holds now, each with its line end.
inline std::vector<std::string> traceRecords() {
  std::ifstream in("DEBUG.txt", std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::string text = all.str();
  // The file starts with the blank the reset writes.
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  std::vector<std::string> records;
  size_t begin = 0;
  for (size_t end; (end = text.find('\n', begin)) != std::string::npos;
       begin = end + 1)
    records.push_back(text.substr(begin, end + 1 - begin));
  return records;
}

/// The least the records cost the program that wrote them: each one written
/// to standard output, then appended to DEBUG.txt with one open, one write
/// and one close. Returns the seconds it took.
inline double writeRecordsAtFloor(const std::vector<std::string>& records) {
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& record : records) {
    [[maybe_unused]] ssize_t written =
        write(STDOUT_FILENO, record.data(), record.size());
    const int file = open("DEBUG.txt", O_WRONLY | O_APPEND | O_CREAT, 0666);
    if (file >= 0) {
      written = write(file, record.data(), record.size());
      close(file);
    }
  }
  return secondsSince(start);
}

}  // namespace bench
