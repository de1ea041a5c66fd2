// In-process harness for window tests: the real C01App runs under Xvfb, every
// modal dialog is answered by a hook that records what the user was told, and
// the toolkit's collected log messages are recorded batch by batch, one batch
// for each message box the user would see.
#pragma once

#include <gtest/gtest.h>
#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <deque>
#include <functional>
#include <vector>

#include "C01Widgets.h"
#include "command_ids.h"

class C01App;
class wxWindow;

/// What one modal dialog or one box of collected log messages showed.
struct ShownDialog {
  wxString kind;     ///< "message", "file", "text", "log", or the class name
  wxString message;  ///< message text; for "log", the messages joined by "\n"
  wxString caption;
  long style = 0;       ///< wxICON_* and button flags for message boxes
  int logLevel = 0;     ///< for "log": the most severe wxLogLevel in the batch
  wxSize size;          ///< other dialogs: the dialog's size when shown
  wxPoint position;     ///< ...and its position on the screen
  wxSize htmlSize;      ///< ...its "htmlWindow" child's size, if any
  wxSize htmlPage;      ///< ...and the laid-out size of the page in it
  wxString htmlOpened;  ///< ...and the page it opened
  wxString folder;      ///< file dialogs: the folder, file name and wildcard
  wxString file;        ///< the program asked for, before the answer
  wxString wildcard;
  wxString value;  ///< number dialogs: the number proposed
  /// Message boxes asking yes, no or cancel: the three buttons' labels, as
  /// "yes|no|cancel".
  wxString buttons;
};

/// How the next dialog is to be answered.
struct DialogAnswer {
  int id = wxID_OK;  ///< wxID_OK, wxID_CANCEL, wxID_YES...
  /// A path for file dialogs, the text for text entry, the number for
  /// number dialogs.
  wxString value;
  /// Run on the dialog before it is answered, as the user's clicks would
  /// be (dialogs of our own: tick boxes, type into fields).
  std::function<void(wxDialog*)> fill = nullptr;
};

namespace harness {

C01App& app();
/// The window's controls and state, as the tests drive and read them.
C01Widgets& ui();
/// The working folder the app started in (beside a Data folder of its own).
wxString workDir();
/// The sandbox's Data/Books folder.
wxString booksDir();

/// Dialogs and log boxes shown since the last clearShown().
const std::vector<ShownDialog>& shown();
void clearShown();
/// Queues an answer for the next modal dialog (default: OK, cancel for
/// file and text dialogs, No for a Yes, No and Cancel question).
void answerNext(const DialogAnswer& answer);

/// The control of dialog named name, of type T; a failure when there is
/// none.
template <typename T>
T* inDialog(wxDialog* dialog, const char* name) {
  auto* control = dynamic_cast<T*>(dialog->FindWindowByName(name, dialog));
  EXPECT_NE(control, nullptr) << name;
  return control;
}

/// Lets the event loop run until nothing is pending: queued events, idle
/// handlers and the toolkit's collected log messages.
void flushUi();

/// Lets the event loop run until done() holds, or timeoutMs have gone;
/// whether it held. For what comes at its own pace: the X server's input and
/// drawing, the window's focus.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);

/// A round trip to the X server: what was asked of it before (a raise,
/// drawing) is done and what it sent back has been handled.
void syncWithX();

/// Sends a menu command to the main window as if chosen from the menu.
void sendMenu(int id);
/// Clicks a button as the user would (the button's click event).
void clickButton(wxWindow* button);

/// Types page into a page field as the user would and commits it as Enter
/// does; the field sends the number to the plan.
void typePage(wxSpinCtrl* field, int page);
/// Puts date in the plan on its start or finish panel, as Open would, with
/// none of a pick's checks; any other panel only shows it.
void putDate(DatePanel* panel, const wxDateTime& date);

/// The X server's own picture of window, as the user sees it, saved as name
/// in the folder VELISTO_SCREENSHOTS names; without it nothing is taken.
void screenshot(wxWindow* window, const wxString& name);

/// Contents of DEBUG.txt in the working folder.
std::string debugLog();
/// Empties DEBUG.txt, so a test can read only its own records.
void resetDebugLog();

/// Puts everything a test may leave behind back as it was when the app had
/// started, so the tests of a binary pass in one process in any order: the
/// sandbox's files (an empty Books folder), DEBUG.txt holding only the
/// start-up trace, no other frames, dialogs, shown boxes or queued answers,
/// no settings, New's plan on the book page, the window's place and size and
/// the working folder. Run before every test (gui_main.cpp); the first call
/// only takes note of the start.
void resetToStart();

}  // namespace harness

/// Base fixture: puts the app back in New's state on the book page.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  C01App& app() { return harness::app(); }
  C01Widgets& ui() { return harness::ui(); }
};
