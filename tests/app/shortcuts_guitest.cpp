// The File menu's Alt shortcuts pressed as real keys, where the menu bar's
// own Alt+letter titles compete for them.
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/prntbase.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "C01App.h"
#include "gui_harness.h"

namespace {

// Presses real keys in the running window and checks which command, dialog or menu answers. The
// base fixture counts menu openings, and the one derived from it also catches menu commands before
// the program handles them. After the keys a flush lets the window react before anything is
// checked, and menus left open are closed with Escape. Both fixtures bind handlers that point at
// themselves to a frame they do not own, so each TearDown must unbind what its SetUp bound.
class Shortcuts : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Whatever this machine has, no print server answers here.
    setenv("CUPS_SERVER", "/nonexistent/velisto/cups.sock", 1);
    menusOpened = 0;
    ui().pFrame->Bind(wxEVT_MENU_OPEN, &Shortcuts::onMenuOpen, this);
  }
  void TearDown() override {
    ui().pFrame->Unbind(wxEVT_MENU_OPEN, &Shortcuts::onMenuOpen, this);
    unsetenv("CUPS_SERVER");
  }

  void onMenuOpen(wxMenuEvent& event) {
    ++menusOpened;
    event.Skip();
  }

  // Alt+letter as the keyboard sends it, with the title field focused.
  void pressAlt(char letter) {
    wxUIActionSimulator sim;
    wxWindow* target = ui().pTextTitle;
    target->SetFocus();
    sim.MouseMove(target->GetScreenRect().GetPosition() + wxPoint(5, 5));
    harness::flushUi();
    // Cleared once the focus change has settled, so that shown() holds only what the key itself
    // brings up.
    harness::clearShown();
    sim.Char(letter, wxMOD_ALT);
    harness::flushUi();
  }

  void closeMenus() {
    wxUIActionSimulator sim;
    // Escape does not lower the count, so this sends no key when no menu opened and three when one
    // did.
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
  ui().pTextTitle->SetValue("Emma");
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

  ui().pTextTitle->SetValue("Emma");
  harness::typePage(ui().pSpinLast, 100);
  harness::sendMenu(ID_PAGE_PLAN);
  harness::flushUi();
  ASSERT_TRUE(ui().pMenuFile->IsEnabled(ID_PRINT));
  // With the log emptied first, the record looked for below can only come from this key press.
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

namespace {

// Records the commands that keys raise, without running them: Exit would end
// the test program.
class KeyCommands : public Shortcuts {
 protected:
  void SetUp() override {
    Shortcuts::SetUp();
    ui().pTextTitle->SetValue("Emma");
    app().C01_enablePrinting(true);
    // wxWidgets asks the handler bound last before the earlier ones, so this one meets a command
    // ahead of the program's own and can stop it.
    ui().pFrame->Bind(wxEVT_MENU, &KeyCommands::onCommand, this);
  }
  void TearDown() override {
    ui().pFrame->Unbind(wxEVT_MENU, &KeyCommands::onCommand, this);
    closePreviews();
    Shortcuts::TearDown();
  }
  void onCommand(wxCommandEvent& event) {
    // An event that is not skipped ends here. With recording off it travels on and the program
    // really runs the command, which the preview case below needs.
    if (recording)
      raised.push_back(event.GetId());
    else
      event.Skip();
  }

  static std::vector<wxPreviewFrame*> previews() {
    std::vector<wxPreviewFrame*> found;
    for (wxWindow* window : wxTopLevelWindows)
      if (auto* frame = dynamic_cast<wxPreviewFrame*>(window))
        found.push_back(frame);
    return found;
  }
  void closePreviews() {
    // The loop walks the copy that previews() returns, because closing a frame changes
    // wxTopLevelWindows. Close(true) can not be vetoed, and the flush after it lets the frames be
    // destroyed.
    for (wxPreviewFrame* frame : previews()) frame->Close(true);
    harness::flushUi();
  }

  // A point of the book page where no control is.
  wxPoint background() {
    const wxRect page = ui().pPanBook->GetScreenRect();
    return wxPoint(page.GetRight() - 20, page.GetBottom() - 20);
  }

  // Returns the id of the one command the key raised, -1 when a menu opened instead, and 0 when
  // there was no command or more than one. It leaves the focus alone, unlike pressAlt, so the
  // caller decides what has the keyboard.
  int press(int key, int modifiers) {
    raised.clear();
    menusOpened = 0;
    wxUIActionSimulator sim;
    sim.Char(key, modifiers);
    harness::flushUi();
    const int opened = menusOpened;
    closeMenus();
    if (opened > 0) return -1;  // a menu took the key
    return raised.size() == 1 ? raised[0] : 0;
  }

  std::vector<int> raised;
  bool recording = true;
};

struct FocusState {
  const char* name;
  std::function<void()> set;
};

}  // namespace

// Tries 14 keys in each of 4 focus states, 56 presses in all.
TEST_F(KeyCommands, ShortcutsRunTheirCommandsWhateverHasTheKeyboard) {
  const FocusState states[] = {
      {"the title field",
       [this] {
         ui().pTextTitle->SetFocus();
         wxUIActionSimulator().MouseMove(
             ui().pTextTitle->GetScreenRect().GetPosition() + wxPoint(5, 5));
       }},
      {"nothing, after the window was disabled as a dialog does",
       [this] {
         // The disabler turns the top-level windows off and, at the end of its own braces, on
         // again, so the field loses the focus it was just given.
         ui().pTextTitle->SetFocus();
         harness::flushUi();
         { wxWindowDisabler off; }
         wxUIActionSimulator().MouseMove(background());
       }},
      {"a click on the page's background",
       [this] {
         wxUIActionSimulator click;
         click.MouseMove(background());
         harness::flushUi();
         click.MouseClick();
       }},
      {"nothing, after the preview's Close button",
       [this] {
         // The plan page and the preview must really open here, so commands pass through to the
         // program until recording is switched on again, before the first ASSERT that could leave
         // this lambda early.
         recording = false;
         harness::sendMenu(ID_PAGE_PLAN);
         harness::flushUi();
         recording = false;
         harness::sendMenu(ID_PREVIEW);
         recording = true;
         harness::flushUi();
         const std::vector<wxPreviewFrame*> frames = previews();
         ASSERT_EQ(frames.size(), 1u);
         wxWindow* close = frames[0]->FindWindow(wxID_PREVIEW_CLOSE);
         ASSERT_NE(close, nullptr);
         wxUIActionSimulator click;
         click.MouseMove(close->GetScreenRect().GetPosition() + wxPoint(5, 5));
         harness::flushUi();
         click.MouseClick();
         harness::flushUi();
         EXPECT_TRUE(previews().empty());
         click.MouseMove(ui().pPanPlan->GetScreenRect().GetBottomRight() -
                         wxPoint(20, 20));
       }},
  };
  struct Key {
    int key;
    int modifiers;
    int command;
  };
  // The same letter may stand for different commands: Ctrl+S saves, while Ctrl+Shift+S is Save As,
  // as Alt+A is.
  const Key keys[] = {
      {'a', wxMOD_ALT, ID_SAVE_AS},
      {'p', wxMOD_ALT, ID_PRINT},
      {'n', wxMOD_CONTROL, ID_NEW},
      {'o', wxMOD_CONTROL, ID_OPEN},
      {'s', wxMOD_CONTROL, ID_SAVE},
      {'s', wxMOD_CONTROL | wxMOD_SHIFT, ID_SAVE_AS},
      {'p', wxMOD_CONTROL, ID_PRINT},
      {'q', wxMOD_CONTROL, ID_EXIT},
      {'n', wxMOD_ALT, ID_NEW},
      {'o', wxMOD_ALT, ID_OPEN},
      {'s', wxMOD_ALT, ID_SAVE},
      {'r', wxMOD_ALT, ID_PREVIEW},
      {'x', wxMOD_ALT, ID_EXIT},
      {WXK_F1, wxMOD_NONE, ID_HELP},
  };
  for (const FocusState& state : states) {
    for (const Key& key : keys) {
      SCOPED_TRACE(testing::Message()
                   << "with " << state.name << ": key " << key.key
                   << " modifiers " << key.modifiers);
      // Set again for every key, so that none depends on where the previous key or its Escapes
      // left the focus.
      state.set();
      harness::flushUi();
      EXPECT_EQ(press(key.key, key.modifiers), key.command);
    }
    ui().pTextTitle->SetFocus();
    harness::sendMenu(ID_PAGE_BOOK);
    harness::flushUi();
  }
}

TEST_F(KeyCommands, EveryMenuHasEachLetterOnce) {
  wxMenuBar* bar = ui().pMenuBar;
  // The letter after "&" in a label; 0 for none.
  auto mnemonic = [](const wxString& label) {
    // For "Save &As" the "&" is at 5, so the letter is label[6], lowered to 'a'. Lowering matters
    // because "&S" and "&s" answer to the same key. An "&" at the very end gives 0 as well.
    const int at = label.Find('&');
    if (at == wxNOT_FOUND || size_t(at) + 1 >= label.size()) return wxChar(0);
    return wxChar(wxTolower(label[at + 1]));
  };
  std::set<wxChar> titles;
  for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
    const wxString title = bar->GetMenuLabel(m);
    EXPECT_TRUE(titles.insert(mnemonic(title)).second) << title;
    // A fresh set for each menu: two menus may share a letter, two items of one menu may not.
    std::set<wxChar> letters;
    for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems()) {
      if (item->IsSeparator()) continue;
      const wxChar letter = mnemonic(item->GetItemLabel());
      EXPECT_NE(letter, 0) << item->GetItemLabel();
      EXPECT_TRUE(letters.insert(letter).second)
          << title << ": " << item->GetItemLabel();
    }
  }
}
