// A failed toolkit check in the program is a line on standard error and in
// the trace, and the program carries on: never the dialog whose Stop button
// ends it with the plan unsaved.
#include "assert_report.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/datetime.h>

#include <string>

#include "log.h"
#include "test_support.h"

namespace {

class AssertReport : public InTempFolder {};

}  // namespace

TEST_F(AssertReport, AFailedToolkitCheckIsReportedAndTheProgramCarriesOn) {
  const std::string err = path("stderr");
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child == 0) {
    alarm(10);
    const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDERR_FILENO);
    dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
    installAssertReport();
    logReset();
    // A day past the month's end: one of the toolkit's own checks.
    const wxDateTime bad(30, wxDateTime::Feb, 2003);
    _exit(bad.IsValid() ? 3 : 7);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the check ended the program";
  EXPECT_NE(WEXITSTATUS(status), 0);
  const std::string said = readFile(err);
  EXPECT_EQ(said.rfind("velisto: internal check failed at ", 0), 0u) << said;
  EXPECT_NE(said.find("datetime.cpp"), std::string::npos) << said;
  EXPECT_EQ(said.back(), '\n');
  const std::vector<std::string> records =
      traceRecords(readFile(path("DEBUG.txt")));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].rfind("QRNS0101 internal check failed at ", 0), 0u)
      << records[0];
}
