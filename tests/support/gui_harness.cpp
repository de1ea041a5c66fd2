#include "gui_harness.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/numdlg.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::vector<ShownDialog> gShown;
std::deque<DialogAnswer> gAnswers;

// The labels of a dialog's static texts, for dialogs without a message getter.
wxString staticTexts(wxWindow* window) {
  wxString all;
  for (wxWindow* child : window->GetChildren()) {
    if (auto* label = dynamic_cast<wxStaticText*>(child)) {
      if (!all.empty()) all += "\n";
      all += label->GetLabel();
    }
    wxString inner = staticTexts(child);
    if (!inner.empty()) all += (all.empty() ? "" : "\n") + inner;
  }
  return all;
}

}  // namespace

// GTK's file chooser takes a path it is given only once it has listed the
// folder, after a few turns of the event loop; until then the dialog reports
// no path and the answer would read as a cancel.
void choose(wxFileDialog* dialog, const wxString& path) {
  dialog->SetPath(path);
  for (int turn = 0; turn < 500 && dialog->GetPath().empty(); ++turn) {
    wxTheApp->Yield(true);
    wxMilliSleep(2);
  }
}

// Records each modal dialog and answers it without showing it.
// Types value into a number dialog's spin box and keeps it as the dialog's
// answer, which its OK button would do; the dialog is never shown.
struct NumberAnswer : wxNumberEntryDialog {
  static void set(wxNumberEntryDialog* dialog, long value) {
    // A member pointer reaches the protected answer of any such dialog.
    long wxNumberEntryDialog::*answer = &NumberAnswer::m_value;
    dialog->*answer = value;
  }
};

void answerNumber(wxNumberEntryDialog* dialog, const wxString& typed) {
  long value = 0;
  if (!typed.ToLong(&value)) return;
  for (wxWindow* child : dialog->GetChildren())
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(child))
      spin->SetValue(static_cast<int>(value));
  NumberAnswer::set(dialog, value);
}

class RecordingDialogHook : public wxModalDialogHook {
 protected:
  int Enter(wxDialog* dialog) override {
    ShownDialog shown;
    DialogAnswer answer;
    bool queued = !gAnswers.empty();
    if (queued) {
      answer = gAnswers.front();
      gAnswers.pop_front();
    }
    if (answer.fill) answer.fill(dialog);
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
      shown.kind = "message";
      shown.message = box->GetMessage();
      shown.caption = box->GetTitle();
      shown.style = box->GetMessageDialogStyle();
      // Save, Don't save, Cancel: unanswered, the plan is let go, so a test
      // that edits the plan and starts anew is not held up by the question.
      if ((shown.style & wxCANCEL) && (shown.style & wxYES_NO)) {
        shown.buttons = box->GetYesLabel() + "|" + box->GetNoLabel() + "|" +
                        box->GetCancelLabel();
        if (!queued) answer.id = wxID_NO;
      }
    } else if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
      shown.kind = "file";
      shown.message = files->GetMessage();
      shown.caption = files->GetTitle();
      shown.folder = files->GetDirectory();
      shown.file = files->GetFilename();
      shown.wildcard = files->GetWildcard();
      shown.style = files->GetWindowStyle();
      if (!queued) answer.id = wxID_CANCEL;
      if (answer.id == wxID_OK) choose(files, answer.value);
    } else if (auto* number = dynamic_cast<wxNumberEntryDialog*>(dialog)) {
      shown.kind = "number";
      shown.message = staticTexts(dialog);
      shown.caption = number->GetTitle();
      shown.value = wxString::Format("%ld", number->GetValue());
      if (!queued) answer.id = wxID_CANCEL;
      if (answer.id == wxID_OK) answerNumber(number, answer.value);
    } else if (auto* text = dynamic_cast<wxTextEntryDialog*>(dialog)) {
      shown.kind = "text";
      shown.message = staticTexts(dialog);
      shown.caption = text->GetTitle();
      if (!queued) answer.id = wxID_CANCEL;
      if (answer.id == wxID_OK) text->SetValue(answer.value);
    } else {
      shown.kind = dialog->GetClassInfo()->GetClassName();
      shown.caption = dialog->GetTitle();
      shown.message = staticTexts(dialog);
      shown.size = dialog->GetSize();
      shown.position = dialog->GetPosition();
      if (auto* html = dynamic_cast<wxHtmlWindow*>(
              dialog->FindWindowByName("htmlWindow", dialog))) {
        shown.htmlSize = html->GetSize();
        shown.htmlOpened = html->GetOpenedPage();
        if (html->GetInternalRepresentation())
          shown.htmlPage =
              wxSize(html->GetInternalRepresentation()->GetWidth(),
                     html->GetInternalRepresentation()->GetHeight());
      }
    }
    gShown.push_back(shown);
    return answer.id;
  }
  void Exit(wxDialog*) override {}
};

// The toolkit's GUI log, recording each box it would show instead of showing.
class RecordingLog : public wxLogGui {
 public:
  void Flush() override {
    if (m_aMessages.empty()) return;
    ShownDialog shown;
    shown.kind = "log";
    shown.logLevel = wxLOG_Info;
    for (size_t i = 0; i < m_aMessages.size(); ++i) {
      if (i) shown.message += "\n";
      shown.message += m_aMessages[i];
      if (static_cast<int>(m_aSeverity[i]) < shown.logLevel)
        shown.logLevel = m_aSeverity[i];
    }
    gShown.push_back(shown);
    Clear();
  }
};

// main.cpp, which defines this for the program, is not part of a test binary.
C01App& wxGetApp() { return *static_cast<C01App*>(wxApp::GetInstance()); }

namespace harness {

wxString gWorkDir;
wxString gStartDir;
RecordingDialogHook gHook;

void install() {
  gHook.Register();
  delete wxLog::SetActiveTarget(new RecordingLog);
}

C01App& app() { return wxGetApp(); }
wxString workDir() { return gWorkDir; }
wxString booksDir() { return gWorkDir + "/../Data/Books"; }

const std::vector<ShownDialog>& shown() { return gShown; }
void clearShown() { gShown.clear(); }
void answerNext(const DialogAnswer& answer) { gAnswers.push_back(answer); }

void flushUi() {
  for (int round = 0; round < 5; ++round) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
  }
  wxLog::FlushActive();
}

void sendMenu(int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(app().pFrame);
  app().pFrame->GetEventHandler()->ProcessEvent(event);
}

void clickButton(wxWindow* button) {
  wxCommandEvent event(wxEVT_BUTTON, button->GetId());
  event.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(event);
}

void screenshot(wxWindow* window, const wxString& name) {
  window->Raise();
  window->Refresh();
  for (int i = 0; i < 20; ++i) {
    wxMilliSleep(25);
    flushUi();
  }
  const char* folder = getenv("VELISTO_SCREENSHOTS");
  const wxRect r = window->GetScreenRect();
  const wxString command = wxString::Format(
      "import -window root -crop %dx%d+%d+%d +repage '%s/%s'", r.width,
      r.height, r.x, r.y, folder ? wxString(folder) : gStartDir, name);
  ASSERT_EQ(system(command.utf8_str()), 0) << command;
}

std::string debugLog() {
  std::ifstream in((gWorkDir + "/DEBUG.txt").fn_str(), std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

void resetDebugLog() {
  std::ofstream((gWorkDir + "/DEBUG.txt").fn_str(), std::ios::trunc);
}

}  // namespace harness

void AppTest::SetUp() {
  harness::flushUi();
  harness::clearShown();
  harness::sendMenu(ID_NEW);
  // New only selects the book page when the checks let it; force it here.
  if (app().pNotebook && app().pNotebook->GetSelection() != 0)
    app().pNotebook->ChangeSelection(0);
  harness::flushUi();
  harness::clearShown();
}
