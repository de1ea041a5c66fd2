#include "gui_harness.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/numdlg.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "C01App.h"
#include "DatePanel.h"
#include "dates.h"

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
RecordingDialogHook gHook;

void install() {
  gHook.Register();
  delete wxLog::SetActiveTarget(new RecordingLog);
}

C01App& app() { return wxGetApp(); }
C01Widgets& ui() { return app().testWidgets(); }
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

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
  const wxLongLong end = wxGetLocalTimeMillis() + timeoutMs;
  for (;;) {
    flushUi();
    if (done()) return true;
    if (wxGetLocalTimeMillis() >= end) return false;
    wxMilliSleep(2);
  }
}

void syncWithX() {
  flushUi();
  gdk_display_sync(gdk_display_get_default());
  flushUi();
}

void sendMenu(int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(ui().pFrame);
  ui().pFrame->GetEventHandler()->ProcessEvent(event);
}

void clickButton(wxWindow* button) {
  wxCommandEvent event(wxEVT_BUTTON, button->GetId());
  event.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(event);
}

void typePage(wxSpinCtrl* field, int page) {
  // The field's own entry, as keys would change it, then committed as Enter
  // commits it.
  GtkWidget* entry = field->GetHandle();
  gtk_entry_set_text(GTK_ENTRY(entry), std::to_string(page).c_str());
  gtk_spin_button_update(GTK_SPIN_BUTTON(entry));
}

void putDate(DatePanel* panel, const wxDateTime& date) {
  PlanInput& plan = app().C01_document().planToEdit();
  if (panel == ui().pDateStart) {
    plan.start = date;
  } else if (panel == ui().pDateFinish) {
    plan.finish = date;
  } else {
    panel->SetSerial(serialOf(date));
    return;
  }
  app().C01_showDocument();
}

void screenshot(wxWindow* window, const wxString& name) {
  const char* folder = getenv("VELISTO_SCREENSHOTS");
  if (!folder || !*folder) return;
  window->Raise();
  window->Refresh();
  for (int i = 0; i < 20; ++i) {
    wxMilliSleep(25);
    flushUi();
  }
  const wxRect r = window->GetScreenRect();
  const wxString command =
      wxString::Format("import -window root -crop %dx%d+%d+%d +repage '%s/%s'",
                       r.width, r.height, r.x, r.y, wxString(folder), name);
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

namespace {

namespace fs = std::filesystem;

// What the app had at start, for resetToStart().
struct StartEntry {
  fs::file_type type;
  fs::perms perms;
  fs::path target;  // symbolic links
};
struct Start {
  bool taken = false;
  std::string trace;  // DEBUG.txt
  fs::path root;      // the sandbox
  std::map<fs::path, StartEntry> files;
  std::vector<wxWindow*> windows;         // top-level, shown or not
  std::map<wxMenuItem*, bool> menuItems;  // enabled
  std::map<wxSpinCtrl*, std::pair<int, int>> spinRanges;
  wxRect frame;
  bool maximised = false;
  wxWindow* focus = nullptr;
};
Start gStart;

void noteFiles() {
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(gStart.root, error);
       !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    const fs::file_status status = it->symlink_status(error);
    gStart.files[it->path()] = {status.type(), status.permissions(),
                                fs::is_symlink(status)
                                    ? fs::read_symlink(it->path(), error)
                                    : fs::path()};
  }
}

void noteControls(wxWindow* window) {
  if (auto* spin = dynamic_cast<wxSpinCtrl*>(window))
    gStart.spinRanges[spin] = {spin->GetMin(), spin->GetMax()};
  for (wxWindow* child : window->GetChildren()) noteControls(child);
}

void noteMenu(wxMenu* menu) {
  for (wxMenuItem* item : menu->GetMenuItems()) {
    gStart.menuItems[item] = item->IsEnabled();
    if (item->GetSubMenu()) noteMenu(item->GetSubMenu());
  }
}

// Removes path whatever a test did to the permissions in it.
void removeAll(const fs::path& path) {
  std::error_code error;
  if (fs::is_directory(fs::symlink_status(path, error))) {
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, error);
    for (auto it = fs::recursive_directory_iterator(path, error);
         !error && it != fs::recursive_directory_iterator();
         it.increment(error))
      if (it->is_directory(error) && !it->is_symlink(error))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add,
                        error);
  }
  fs::remove_all(path, error);
}

// Gives back the sandbox the app started with: what a test added goes,
// what it removed, replaced or locked comes back. Files other than folders
// and links at start (DEBUG.txt) are the caller's.
void restoreFiles() {
  std::error_code error;
  // Folders first, so that what is in them can be seen and removed.
  for (const auto& [path, was] : gStart.files) {
    const fs::file_status now = fs::symlink_status(path, error);
    if (was.type == fs::file_type::directory &&
        now.type() == fs::file_type::directory)
      fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, error);
    else if ((now.type() != was.type && fs::exists(now)) ||
             (was.type == fs::file_type::symlink &&
              fs::read_symlink(path, error) != was.target))
      removeAll(path);
  }
  std::vector<fs::path> added;
  for (auto it = fs::recursive_directory_iterator(gStart.root, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error))
    if (it.depth() == 0 && it->path().filename().native()[0] == '.') {
      // The toolkit's own files in the home folder, in use while it runs.
      it.disable_recursion_pending();
    } else if (!gStart.files.count(it->path())) {
      added.push_back(it->path());
      it.disable_recursion_pending();
    }
  for (const fs::path& path : added) removeAll(path);
  // The map is sorted: a folder comes before what is in it.
  for (const auto& [path, was] : gStart.files) {
    if (fs::exists(fs::symlink_status(path, error))) continue;
    if (was.type == fs::file_type::directory)
      fs::create_directory(path, error);
    else if (was.type == fs::file_type::symlink)
      fs::create_symlink(was.target, path, error);
  }
  for (const auto& [path, was] : gStart.files)
    if (was.type == fs::file_type::directory)
      fs::permissions(path, was.perms, error);
}

}  // namespace

// Over the size limit: one list of what the start state holds, which the
// plan document's work changes; split when it lands.
// NOLINTNEXTLINE(readability-function-size)
void resetToStart() {
  wxFrame* frame = ui().pFrame;
  if (!gStart.taken) {
    gStart.taken = true;
    gStart.trace = debugLog();
    gStart.root = fs::path(gWorkDir.utf8_string()).parent_path();
    noteFiles();
    flushUi();
    gStart.frame = frame->GetRect();
    gStart.maximised = frame->IsMaximized();
    gStart.focus = wxWindow::FindFocus();
    for (wxWindow* window : wxTopLevelWindows) gStart.windows.push_back(window);
    noteControls(frame);
    if (ui().pMenuBar)
      for (size_t m = 0; m < ui().pMenuBar->GetMenuCount(); ++m)
        noteMenu(ui().pMenuBar->GetMenu(m));
    return;
  }
  gAnswers.clear();
  // Frames and dialogs a test left open: help, previews, boxes of our own.
  auto leftOpen = [] {
    std::vector<wxWindow*> left;
    for (wxWindow* window : wxTopLevelWindows)
      if (std::find(gStart.windows.begin(), gStart.windows.end(), window) ==
              gStart.windows.end() &&
          !wxTheApp->IsScheduledForDestruction(window))
        left.push_back(window);
    return left;
  };
  if (ui().pHelp && ui().pHelp->GetFrame()) ui().pHelp->GetFrame()->Close(true);
  for (wxWindow* window : leftOpen()) window->Close(true);
  flushUi();
  // A dialog closed is only hidden.
  for (wxWindow* window : leftOpen()) window->Destroy();
  flushUi();

  if (frame->IsMaximized() != gStart.maximised)
    frame->Maximize(gStart.maximised);
  if (frame->GetRect() != gStart.frame) frame->SetSize(gStart.frame);
  // What the plan page and the checks change, as New does not put back.
  for (const auto& [item, enabled] : gStart.menuItems)
    if (item->IsEnabled() != enabled) item->Enable(enabled);
  for (const auto& [spin, range] : gStart.spinRanges)
    if (spin->GetMin() != range.first || spin->GetMax() != range.second)
      spin->SetRange(range.first, range.second);
  // A plan a test edited is let go (the question's default answer).
  sendMenu(ID_NEW);
  if (ui().pNotebook->GetSelection() != 0) ui().pNotebook->ChangeSelection(0);
  if (gStart.focus) gStart.focus->SetFocus();
  flushUi();

  wxSetWorkingDirectory(gWorkDir);
  ui().mstrStartFolder = gWorkDir;
  if (wxConfigBase* config = wxConfigBase::Get(false)) config->DeleteAll();
  restoreFiles();
  // Plans a test opened, and the book page's word on them, forgotten.
  ui().mvecOpenedPlans.clear();
  if (ui().pButtonToday) ui().pButtonToday->Hide();
  {
    const fs::path trace = gStart.root / "work" / "DEBUG.txt";
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(trace, error)))
      removeAll(trace);
    std::ofstream out((gWorkDir + "/DEBUG.txt").fn_str(),
                      std::ios::binary | std::ios::trunc);
    out << gStart.trace;
  }
  gAnswers.clear();
  clearShown();
}

}  // namespace harness

void AppTest::SetUp() {
  harness::flushUi();
  harness::clearShown();
  harness::sendMenu(ID_NEW);
  // New only selects the book page when the checks let it; force it here.
  if (ui().pNotebook && ui().pNotebook->GetSelection() != 0)
    ui().pNotebook->ChangeSelection(0);
  harness::flushUi();
  harness::clearShown();
}
