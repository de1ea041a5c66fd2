// The File menu's Alt shortcuts pressed as real keys, where the menu bar's
// own Alt+letter titles compete for them.
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>

#include "gui_harness.h"

namespace {

class Shortcuts : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Whatever this machine has, no print server answers here.
    setenv("CUPS_SERVER", "/nonexistent/velisto/cups.sock", 1);
    menusOpened = 0;
    app().pFrame->Bind(wxEVT_MENU_OPEN, &Shortcuts::onMenuOpen, this);
  }
  void TearDown() override {
    app().pFrame->Unbind(wxEVT_MENU_OPEN, &Shortcuts::onMenuOpen, this);
    unsetenv("CUPS_SERVER");
  }

  void onMenuOpen(wxMenuEvent& event) {
    ++menusOpened;
    event.Skip();
  }

  // Alt+letter as the keyboard sends it, with the title field focused.
  void pressAlt(char letter) {
    wxUIActionSimulator sim;
    wxWindow* target = app().pTextTitle;
    target->SetFocus();
    sim.MouseMove(target->GetScreenRect().GetPosition() + wxPoint(5, 5));
    harness::flushUi();
    harness::clearShown();
    sim.Char(letter, wxMOD_ALT);
    harness::flushUi();
  }

  void closeMenus() {
    wxUIActionSimulator sim;
    for (int i = 0; i < 3 && menusOpened > 0; ++i) sim.Char(WXK_ESCAPE);
    harness::flushUi();
  }

  int menusOpened = 0;
};

}  // namespace

TEST_F(Shortcuts, AltLetterOfAMenuTitleWithoutAnItemShortcutOpensTheMenu) {
  // Alt+F belongs to no item, so the File menu opens: what the Alt+A and
  // Alt+P checks below would see if a menu took their keys.
  pressAlt('f');
  EXPECT_GE(menusOpened, 1);
  closeMenus();
}

TEST_F(Shortcuts, AltARunsSaveAsInsteadOfOpeningTheActionMenu) {
  app().pTextTitle->SetValue("Emma");
  pressAlt('a');
  ASSERT_EQ(harness::shown().size(), 1u);
  EXPECT_EQ(harness::shown()[0].kind, "text");  // Save As asks for a name
  EXPECT_EQ(menusOpened, 0);
  closeMenus();
}

TEST_F(Shortcuts, AltPRunsPrintOnlyWhenPrintIsEnabled) {
  // Before any plan was shown, Print is disabled: nothing at all happens.
  app().C01_enablePrinting(false);
  pressAlt('p');
  EXPECT_TRUE(harness::shown().empty());
  EXPECT_EQ(menusOpened, 0);
  closeMenus();

  app().pTextTitle->SetValue("Emma");
  app().pSpinLast->SetValue(100);
  harness::sendMenu(ID_PAGE_PLAN);
  harness::flushUi();
  ASSERT_TRUE(app().pMenuFile->IsEnabled(ID_PRINT));
  harness::resetDebugLog();
  pressAlt('p');
  // Print ran: with no printer it says so at once.
  ASSERT_EQ(harness::shown().size(), 1u);
  EXPECT_EQ(harness::shown()[0].caption, "Printing");
  EXPECT_NE(harness::debugLog().find("C01_OnPrint 99"), std::string::npos);
  EXPECT_EQ(menusOpened, 0);
  closeMenus();
}

TEST_F(Shortcuts, OtherAltShortcutsStillRunTheirItems) {
  pressAlt('n');  // New: puts the plan back, no dialog
  EXPECT_TRUE(harness::shown().empty());
  pressAlt('o');  // Open asks for a file
  ASSERT_EQ(harness::shown().size(), 1u);
  EXPECT_EQ(harness::shown()[0].kind, "file");
  EXPECT_EQ(menusOpened, 0);
}
