#include "log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "test_support.h"

namespace {

// Each test runs in a fresh folder of its own, where DEBUG.txt is written.
class LogTest : public InTempFolder {};

const std::regex kStamp(
    R"(([0-9]|1[0-9]|2[0-3]):([0-9]|[1-5][0-9]):([0-9]|[1-5][0-9])\.([0-9]|[1-9][0-9]{1,2}) )");

}  // namespace

TEST_F(LogTest, ResetLeavesOneBlankAndRecordsFollowOnTheSameLine) {
  logMessage("QRNS0101", "old run\n");
  logReset();
  EXPECT_EQ(readFile("DEBUG.txt"), " ");
  logMessage("QRNS0101", "--------------------------------------------\n");
  std::string text = readFile("DEBUG.txt");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, kStamp));
  EXPECT_EQ(m.position(0), 1);
  EXPECT_EQ(text.substr(1 + m.length(0)),
            "QRNS0101 --------------------------------------------\n");
}

TEST_F(LogTest, RecordIsStampTagAndMessageWithoutLeadingZeros) {
  logReset();
  logMessage("QRNS0101", "OnInit %i %i\n", 800, 600);
  std::string text = readFile("DEBUG.txt").substr(1);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      text, m,
      std::regex(
          R"(([0-9]+):([0-9]+):([0-9]+)\.([0-9]+) QRNS0101 OnInit 800 600\n)")));
  for (int i = 1; i <= 4; ++i) {
    std::string number = m[i];
    EXPECT_TRUE(number == "0" || number[0] != '0') << number;
  }
  // The hours are UTC's, whatever the local zone.
  time_t now = time(nullptr);
  tm utc{};
  gmtime_r(&now, &utc);
  int hour = std::stoi(m[1]);
  EXPECT_TRUE(hour == utc.tm_hour || hour == (utc.tm_hour + 23) % 24);
}

TEST_F(LogTest, PercentInTagOrMessageIsWrittenUnchanged) {
  logReset();
  logMessage("QR%sNS", "title %s\n", "100% %d of %s");
  std::string text = readFile("DEBUG.txt");
  EXPECT_NE(text.find(" QR%sNS title 100% %d of %s\n"), std::string::npos)
      << text;
}

TEST_F(LogTest, MessageWithoutLineBreakRunsIntoTheNext) {
  logReset();
  logMessage("A", "one");
  logMessage("B", "two\n");
  std::string text = readFile("DEBUG.txt");
  EXPECT_TRUE(
      std::regex_match(text, std::regex(R"( [0-9:.]+ A one[0-9:.]+ B two\n)")))
      << text;
}

TEST_F(LogTest, DestinationsChooseFileStdoutBothOrNothing) {
  struct Case {
    int dest;
    bool toFile;
    bool toStdout;
  };
  for (Case c :
       {Case{0, false, false}, Case{1, false, true}, Case{2, true, false},
        Case{3, true, true}, Case{4, false, false}}) {
    std::remove("DEBUG.txt");
    testing::internal::CaptureStdout();
    logWrite("T", c.dest, "dest %d\n", c.dest);
    std::string out = testing::internal::GetCapturedStdout();
    struct stat st;
    bool exists = stat("DEBUG.txt", &st) == 0;
    EXPECT_EQ(exists, c.toFile) << "dest " << c.dest;
    if (exists) {
      EXPECT_NE(readFile("DEBUG.txt").find(" T dest "), std::string::npos);
    }
    EXPECT_EQ(out.find(" T dest ") != std::string::npos, c.toStdout)
        << "dest " << c.dest;
  }
}

TEST_F(LogTest, MessageIsCutAt199Characters) {
  logReset();
  std::string longText(300, 'x');
  logMessage("T", "%s", longText.c_str());
  std::string text = readFile("DEBUG.txt");
  size_t start = text.find(" T ") + 3;
  EXPECT_EQ(text.substr(start), std::string(199, 'x'));
}

TEST_F(LogTest, UnwritableFolderLosesOnlyTheFileCopy) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  logReset();
  chmod(dir_.c_str(), 0555);
  std::remove("DEBUG.txt");
  testing::internal::CaptureStdout();
  logMessage("T", "still here\n");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" T still here\n"), std::string::npos);
}
