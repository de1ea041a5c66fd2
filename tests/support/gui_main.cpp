// main() of every window test binary. The app starts in a sandbox made of a
// working folder beside a Data folder (pictures and help from the source
// tree, an empty Books folder), unless VELISTO_TEST_NODATA is set.
#include <unistd.h>
#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/init.h>

#include <cstdlib>
#include <string>

#include "gui_harness.h"

namespace harness {
extern wxString gWorkDir;
void install();
}  // namespace harness

namespace {

std::string makeSandbox() {
  char pattern[] = "/tmp/velisto-test-XXXXXX";
  std::string root = mkdtemp(pattern);
  std::string work = root + "/work";
  mkdir(work.c_str(), 0755);
  if (!std::getenv("VELISTO_TEST_NODATA")) {
    std::string data = root + "/Data";
    mkdir(data.c_str(), 0755);
    mkdir((data + "/Books").c_str(), 0755);
    symlink(VELISTO_DATA "/icons", (data + "/icons").c_str());
    symlink(VELISTO_DATA "/Help", (data + "/Help").c_str());
    symlink("Help", (data + "/help").c_str());
    symlink("Data", (root + "/data").c_str());
  }
  return work;
}

void failOnAssert(const wxString& file, int line, const wxString& func,
                  const wxString& cond, const wxString& msg) {
  ADD_FAILURE_AT(file.utf8_str(), line)
      << "wx assert in " << func << ": " << cond << " " << msg;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Test discovery needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  std::string work = makeSandbox();
  if (chdir(work.c_str()) != 0) return 1;
  harness::gWorkDir = work;

  wxSetAssertHandler(failOnAssert);
  wxApp::SetInstance(new C01App);
  if (!wxEntryStart(argc, argv)) return 1;
  harness::install();
  if (!wxTheApp->CallOnInit()) return 1;
  int result = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
