// New, Open, Save and Save As. The file format itself is in plan_file.cpp,
// the plan's reading and writing in plan_document.cpp, the commands in
// plan_file_commands.cpp; here the window shows what they did.
#include <wx/filename.h>
#include <wx/notebook.h>

#include <algorithm>

#include "C01App.h"
#include "dates.h"
#include "keyboard_navigation.h"
#include "log.h"
#include "plan_file.h"
#include "plan_file_commands.h"

namespace {

std::string fileName(const wxString& path) {
  return std::string(static_cast<const char*>(path.fn_str()));
}

}  // namespace

bool C01App::C01_askToSave() {
  C01_document();
  return C01_files().askToSave();
}

void C01App::C01_OnNew(wxCommandEvent&) {
  logMessage(kAppTag, "C01_OnNew\n");
  C01_document();
  if (!C01_files().newPlan(today())) return;
  C01_showDocument();
  C01_selectPage(PAGE_BOOK);
  // Already on the book page, selecting it gave no one the keyboard.
  pKeyboard->focusPage(pNotebook->GetSelection());
}

void C01App::C01_OnOpen(wxCommandEvent&) {
  logMessage(kAppTag, "C01_OnOpen\n");
  C01_document();
  if (C01_files().open()) C01_showOpened();
}

void C01App::C01_openFile(const wxString& path) {
  C01_document();
  if (C01_files().openFile(path)) C01_showOpened();
}

void C01App::C01_showOpened() {
  // Today's reading lists it from now on, wherever it lies.
  const wxFileName opened(wxString(mDoc.path().c_str(), wxConvFile));
  wxFileName whole(opened);
  whole.MakeAbsolute(mstrStartFolder);
  const std::string path(
      static_cast<const char*>(whole.GetFullPath().fn_str()));
  if (std::find(mvecOpenedPlans.begin(), mvecOpenedPlans.end(), path) ==
      mvecOpenedPlans.end())
    mvecOpenedPlans.push_back(path);
  C01_showDocument();
  C01_selectPage(PAGE_BOOK);
  pKeyboard->focusPage(pNotebook->GetSelection());
  logMessage(kAppTag, "C01_OnOpen 99\n");
}

void C01App::C01_OnSaveBook(wxCommandEvent&) { C01_saveBook(); }

bool C01App::C01_saveBook() {
  C01_document();
  return C01_files().saveBook();
}

std::string C01App::C01_defaultPath(const wxString& title) const {
  if (title.empty() || !checkPlanName(title).empty()) return std::string();
  return fileName(PlanFileCommands::savePath(title));
}

void C01App::C01_OnSaveAs(wxCommandEvent&) {
  C01_document();
  C01_files().saveAs();
}

bool C01App::C01_OnSave(const wxString& path) {
  C01_document();
  return C01_files().save(path);
}
