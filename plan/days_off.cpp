#include "days_off.h"

#include <algorithm>

#include "dates.h"
#include "log.h"

namespace {

constexpr const char* kDayOffTag = "C01_dayOff";
constexpr const char* kCountTag = "C01_countDaysOff";
constexpr const char* kToggleTag = "QRNS0101";

int32_t lengthOf(const DaysOff& list) {
  return static_cast<int32_t>(list.size());
}

// The test as the trace tells it: the day, each entry looked at up to the
// first match, and the end of the list when none matches.
int32_t writtenPosition(const DaysOff& list, int32_t index) {
  logMessage(kDayOffTag, "day of year %i %i\n", index, lengthOf(list));
  for (int32_t p = 0; p < lengthOf(list); ++p) {
    logMessage(kDayOffTag, "test entry %i which is %i for %i\n", p, list[p],
               index);
    // Position 0 is the placeholder, so a match there still reads "not off".
    if (list[p] == index) return p;
  }
  logMessage(kDayOffTag, "not one of %i\n", lengthOf(list));
  return 0;
}

// Nothing is written, so no record is made for each entry either: the
// searches that try many days run with the trace off, and a command past
// its bound only counts the records it leaves out: the first line, one per
// entry looked at up to the match, or the last line. Either way that is two
// more than the entries before the match.
bool recordsWritten() { return logEnabled() && logRecordsLeft() != 0; }

int32_t unwrittenPosition(long looked, bool found) {
  logLeaveOut(looked + 2);
  return found ? static_cast<int32_t>(looked) : 0;
}

}  // namespace

int32_t dayOffPosition(const DaysOff& list, const wxDateTime& d) {
  return dayOffPosition(list, dayNumberOf(d));
}

int32_t dayOffPosition(const DaysOff& list, DayNumber n) {
  const int32_t index = dayIndexOf(n);
  if (recordsWritten()) return writtenPosition(list, index);
  const auto at = std::find(list.begin(), list.end(), index);
  return unwrittenPosition(at - list.begin(), at != list.end());
}

DayOffTest::DayOffTest(const DaysOff& list) : mList(list) {
  mFirst.reserve(list.size());
  for (int32_t p = 0; p < lengthOf(list); ++p) mFirst.try_emplace(list[p], p);
}

int32_t DayOffTest::position(DayNumber n) const {
  const int32_t index = dayIndexOf(n);
  if (recordsWritten()) return writtenPosition(mList, index);
  const auto at = mFirst.find(index);
  if (at == mFirst.end()) return unwrittenPosition(lengthOf(mList), false);
  return unwrittenPosition(at->second, true);
}

int32_t countDaysOff(const DaysOff& list, const wxDateTime& start,
                     const wxDateTime& finish) {
  const int32_t first = dayIndexOf(start);
  const int32_t last = dayIndexOf(finish);
  logMessage(kCountTag, "%i\n", lengthOf(list));
  int32_t count = 0;
  for (int32_t entry : list) {
    if (first <= entry && entry <= last) ++count;
  }
  logMessage(kCountTag, "%i\n", count);
  return count;
}

void toggleDayOff(DaysOff& list, const wxDateTime& d) {
  const int32_t p = dayOffPosition(list, d);
  logMessage(kToggleTag, "C01_getDate %i\n", p);
  if (p != 0) {
    list[p] = 0;
    logMessage(kToggleTag, "C01_getDate changed %i to 0\n", p);
    return;
  }
  if (list.empty()) list.push_back(0);
  list.push_back(dayIndexOf(d));
  logMessage(kToggleTag, "C01_getDate pushed  %i to %i\n", list.back(),
             lengthOf(list) - 1);
}
