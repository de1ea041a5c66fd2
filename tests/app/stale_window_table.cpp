// A window library of another build: its table's version is not the
// program's, and it holds no function, so any use of it would crash.
#include "window_table.h"

namespace {

constexpr WindowTable kStale{kWindowTableVersion + 1, nullptr, nullptr,
                             nullptr};

}  // namespace

const WindowTable* velistoWindowTable() { return &kStale; }
