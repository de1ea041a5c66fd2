// The command line's paper options: only with --export-pdf, and only the
// papers it knows; runs the built program with no display.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "run_program.h"
#include "test_support.h"

namespace {

// Runs the built program with good and bad paper options and checks its exit status, its output
// and what it leaves on disk. Each command goes through the fixture's velisto(), which starts the
// program in the test's own temporary folder. The plan is read from the fixtures by its path and
// not copied in, so the folder must still list as empty after a refused command.
const std::string kMobyDick = planFixturePath("moby_dick.qrp");

class CommandLinePaper : public InTempFolder {
 protected:
  Outcome velisto(std::vector<std::string> args) {
    return runVelisto(std::move(args), dir_);
  }
};

}  // namespace

TEST_F(CommandLinePaper, APaperOptionOutOfPlaceOrABadPaperExitsWith64) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // in the error output
  };
  const Case cases[] = {
      {{"--export-pdf", kMobyDick, "OUT", "--paper", "b5"},
       "velisto: --paper: \"b5\" is not a4, letter or legal\n"},
      {{"--paper", "", "--export-pdf", kMobyDick, "OUT"},
       "velisto: --paper: \"\" is not a4, letter or legal\n"},
      {{"--export-pdf", kMobyDick, "OUT", "--paper"}, "usage: velisto"},
      {{"--export-pdf", kMobyDick, "OUT", "--paper", "a4", "--paper", "a4"},
       "usage: velisto"},
      {{"--export-pdf", kMobyDick, "OUT", "--landscape", "--landscape"},
       "usage: velisto"},
      {{"--plan", kMobyDick, "--paper", "a4"}, "usage: velisto"},
      {{"--landscape", "--plan", kMobyDick}, "usage: velisto"},
      {{"--export-csv", kMobyDick, "OUT", "--landscape"}, "usage: velisto"},
      {{"--help", "--paper", "letter"}, "usage: velisto"},
      {{"--paper", "a4"}, "usage: velisto"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    std::string shown;
    for (std::string& a : args) {
      // OUT becomes out.pdf in the test's folder, for the CSV case too, as no file may appear
      // under it. The change is made in a copy, since the table is const.
      if (a == "OUT") a = path("out.pdf");
      shown += a + " ";
    }
    SCOPED_TRACE(shown);
    const Outcome r = velisto(args);
    EXPECT_EQ(r.status, 64);
    // A search, not a comparison, because the usage text goes on after its first words.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(folderEntries(dir_), std::set<std::string>{});
  }
}

TEST_F(CommandLinePaper, TheUsageNamesThePaperOptions) {
  const Outcome r = velisto({"--help"});
  ASSERT_EQ(r.status, 0);
  // The column spacing is part of each string, so realigning the help means changing these too.
  for (const char* line :
       {"with --export-pdf:\n",
        "       --paper a4|letter|legal                print on this paper "
        "(letter)\n",
        "       --landscape                            turn the paper on its "
        "side\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
}
