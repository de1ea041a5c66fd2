// The records of a trace as tests compare them.
#pragma once

#include <string>
#include <vector>

/// The records of a trace, without their time stamps and without the blank
/// the trace starts with.
std::vector<std::string> traceRecords(const std::string& trace);
