// main() of every window test binary. The app starts in a sandbox: a working
// folder beside a Data folder of its own (none if VELISTO_TEST_NODATA is
// set), removed when the tests end. The tests all run in this one app, put
// back as it started before each.
#include <unistd.h>
#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/init.h>

#include <cstdlib>
#include <string>

#include "C01App.h"
#include "gui_harness.h"
#include "sandbox.h"

namespace harness {
extern wxString gWorkDir;
void install();
}  // namespace harness

namespace {

// Each test starts from the app as it was at start, whatever ran before it.
class ResetBetweenTests : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    harness::resetToStart();
  }
};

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

  const Sandbox box("test", !std::getenv("VELISTO_TEST_NODATA"));
  if (chdir(box.work().c_str()) != 0) return 1;
  harness::gWorkDir = box.work();
  // The toolkit's settings go with the sandbox, never to the user's.
  setenv("HOME", box.root().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (box.root() + "/config").c_str(), 1);

  wxSetAssertHandler(failOnAssert);
  wxApp::SetInstance(new C01App);
  if (!wxEntryStart(argc, argv)) return 1;
  harness::install();
  if (!wxTheApp->CallOnInit()) return 1;
  testing::UnitTest::GetInstance()->listeners().Append(new ResetBetweenTests);
  int result = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
