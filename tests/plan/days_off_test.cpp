// The days-off list: the test, the count and the toggle, with the trace lines
// they leave in DEBUG.txt.
#include "days_off.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dates.h"
#include "log.h"
#include "test_support.h"

namespace {

// Each test runs in a fresh folder of its own, where DEBUG.txt is written.
class DaysOffTest : public InTempFolder {
 protected:
  void SetUp() override {
    InTempFolder::SetUp();
    logReset();
  }

  // The records written since the last call, as "tag message" without the
  // time stamp or the line end.
  std::vector<std::string> records() {
    std::string text = readFile("DEBUG.txt");
    logReset();
    std::vector<std::string> lines;
    std::istringstream split(text.substr(text.empty() ? 0 : 1));
    for (std::string line; std::getline(split, line);) {
      lines.push_back(line.substr(line.find(' ') + 1));
    }
    return lines;
  }
};

wxDateTime day(int y, int m, int d) { return makeDate(y, m, d); }

}  // namespace

TEST_F(DaysOffTest, ToggleMarksThenUnmarksWithItsTrace) {
  DaysOff list = freshDaysOff();
  toggleDayOff(list, day(2003, 5, 5));
  EXPECT_EQ(list, (DaysOff{0, 0, 490}));
  EXPECT_EQ(records(), (std::vector<std::string>{
                           "C01_dayOff day of year 490 2",
                           "C01_dayOff test entry 0 which is 0 for 490",
                           "C01_dayOff test entry 1 which is 0 for 490",
                           "C01_dayOff not one of 2",
                           "QRNS0101 C01_getDate 0",
                           "QRNS0101 C01_getDate pushed  490 to 2",
                       }));

  toggleDayOff(list, day(2003, 5, 5));
  EXPECT_EQ(list, (DaysOff{0, 0, 0}));
  EXPECT_EQ(records(), (std::vector<std::string>{
                           "C01_dayOff day of year 490 3",
                           "C01_dayOff test entry 0 which is 0 for 490",
                           "C01_dayOff test entry 1 which is 0 for 490",
                           "C01_dayOff test entry 2 which is 490 for 490",
                           "QRNS0101 C01_getDate 2",
                           "QRNS0101 C01_getDate changed 2 to 0",
                       }));
}

TEST_F(DaysOffTest, EmptyListGetsItsPlaceholderFirst) {
  DaysOff list;
  EXPECT_EQ(dayOffPosition(list, day(2003, 5, 5)), 0);
  EXPECT_EQ(records(), (std::vector<std::string>{
                           "C01_dayOff day of year 490 0",
                           "C01_dayOff not one of 0",
                       }));
  toggleDayOff(list, day(2003, 5, 5));
  EXPECT_EQ(list, (DaysOff{0, 490}));
  const std::vector<std::string> trace = records();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back(), "QRNS0101 C01_getDate pushed  490 to 1");
}

TEST_F(DaysOffTest, PositionIsTheFirstMatchAndZeroMeansNotOff) {
  // 31 Dec 2004 and 1 Jan 2005 share index 1096; 490 is listed twice.
  const DaysOff list{0, 0, 490, 0, 1096, 490};
  struct Case {
    wxDateTime date;
    int32_t position;
  };
  const Case cases[] = {
      {day(2003, 5, 5), 2},
      {day(2004, 12, 31), 4},
      {day(2005, 1, 1), 4},
      {day(2003, 5, 6), 0},
      {day(2003, 5, 4), 0},
      {day(2001, 12, 31), 0},  // index 0 matches only the placeholder
  };
  const DayOffTest test(list);
  for (const Case& c : cases) {
    EXPECT_EQ(dayOffPosition(list, c.date), c.position)
        << c.date.FormatISODate();
    const std::vector<std::string> searched = records();
    // The test made once for many days: the same answer and trace.
    EXPECT_EQ(test.position(dayNumberOf(c.date)), c.position)
        << c.date.FormatISODate();
    EXPECT_EQ(records(), searched) << c.date.FormatISODate();
    const LogSilence quiet;
    EXPECT_EQ(test.position(dayNumberOf(c.date)), c.position)
        << c.date.FormatISODate();
  }
}

TEST_F(DaysOffTest, CountIsAClosedSignedRangeOverEveryEntry) {
  struct Case {
    const char* what;
    DaysOff list;
    wxDateTime start, finish;
    int32_t count;
  };
  const Case cases[] = {
      {"on the start", {0, 0, 490}, day(2003, 5, 5), day(2003, 5, 9), 1},
      {"on the finish", {0, 0, 490}, day(2003, 5, 1), day(2003, 5, 5), 1},
      {"start = finish = day off",
       {0, 0, 490},
       day(2003, 5, 5),
       day(2003, 5, 5),
       1},
      {"day before the start",
       {0, 0, 489},
       day(2003, 5, 5),
       day(2003, 5, 9),
       0},
      {"day after the finish",
       {0, 0, 495},
       day(2003, 5, 5),
       day(2003, 5, 9),
       0},
      {"un-marked slots", {0, 0, 0, 0}, day(2003, 5, 1), day(2003, 5, 9), 0},
      {"same index twice",
       {0, 0, 490, 491, 490},
       day(2003, 5, 1),
       day(2003, 5, 9),
       3},
      {"collision counted once",
       {0, 0, 1096},
       day(2004, 12, 30),
       day(2005, 1, 2),
       1},
      {"finish before start", {0, 0, 490}, day(2003, 5, 9), day(2003, 5, 1), 0},
      // Before 2002 the indices are negative and the range reaches the
      // zeros, which then count like any entry.
      {"negative indices",
       {0, 0, -100, -800},
       day(2000, 1, 1),
       day(2002, 1, 1),
       3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(countDaysOff(c.list, c.start, c.finish), c.count) << c.what;
    const std::vector<std::string> trace = records();
    ASSERT_EQ(trace.size(), 2u) << c.what;
    EXPECT_EQ(trace[0], "C01_countDaysOff " + std::to_string(c.list.size()))
        << c.what;
    EXPECT_EQ(trace[1], "C01_countDaysOff " + std::to_string(c.count))
        << c.what;
  }
}

TEST_F(DaysOffTest, ToggleUnmarksOnlyTheFirstCopyOfARepeatedIndex) {
  // As read from a file holding 490 twice.
  DaysOff list{0, 0, 490, 490};
  EXPECT_EQ(countDaysOff(list, day(2003, 5, 5), day(2003, 5, 5)), 2);
  toggleDayOff(list, day(2003, 5, 5));
  EXPECT_EQ(list, (DaysOff{0, 0, 0, 490}));
  EXPECT_EQ(dayOffPosition(list, day(2003, 5, 5)), 3);
  toggleDayOff(list, day(2003, 5, 5));
  EXPECT_EQ(list, (DaysOff{0, 0, 0, 0}));
  EXPECT_EQ(dayOffPosition(list, day(2003, 5, 5)), 0);
}

TEST_F(DaysOffTest, DaysSharingAnIndexAreMarkedAndUnmarkedTogether) {
  DaysOff list = freshDaysOff();
  toggleDayOff(list, day(2004, 12, 31));
  EXPECT_NE(dayOffPosition(list, day(2005, 1, 1)), 0);
  toggleDayOff(list, day(2005, 1, 1));
  EXPECT_EQ(list, (DaysOff{0, 0, 0}));
  EXPECT_EQ(dayOffPosition(list, day(2004, 12, 31)), 0);
}

TEST_F(DaysOffTest, PastTheCommandsBoundTheTestStillCountsEveryRecord) {
  // Ten entries, none of them the day's: twelve records a test. The command
  // has room for five of them, so the first test crosses the bound, the
  // second finds nothing left and only counts, and a match at position 3
  // counts its five. The same for the test made once for many days.
  const wxDateTime day = makeDate(2030, 5, 5);
  for (const bool once : {false, true}) {
    SCOPED_TRACE(once ? "made once" : "searched");
    DaysOff list{0, 0};
    for (int32_t i = 1; i <= 8; ++i) list.push_back(i);
    auto position = [&] {
      return once ? DayOffTest(list).position(dayNumberOf(day))
                  : dayOffPosition(list, day);
    };
    testing::internal::CaptureStdout();
    {
      const LogCommand command;
      for (long i = 0; i < kCommandRecordBound - 5; ++i) logMessage("T", "x\n");
      EXPECT_EQ(position(), 0);
      EXPECT_EQ(logRecordsLeft(), 0);
      EXPECT_EQ(position(), 0);
      list[3] = dayIndexOf(day);
      EXPECT_EQ(position(), 3);
    }
    testing::internal::GetCapturedStdout();
    const std::vector<std::string> lines = records();
    ASSERT_EQ(lines.size(), size_t(kCommandRecordBound) + 1);
    const std::string index = std::to_string(dayIndexOf(day));
    EXPECT_EQ(lines[kCommandRecordBound - 5],
              "C01_dayOff day of year " + index + " 10");
    EXPECT_EQ(lines[kCommandRecordBound - 1],
              "C01_dayOff test entry 3 which is 2 for " + index);
    EXPECT_EQ(lines.back(), "QRNS0101 24 records left out");
  }
}
