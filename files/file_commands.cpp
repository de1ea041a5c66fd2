// New, Open, Save and Save As. The file format itself is in plan_file.cpp,
// the plan's reading and writing in plan_document.cpp; this is where they
// meet the dialogs.
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "C01App.h"
#include "DatePanel.h"
#include "dates.h"
#include "log.h"
#include "plan_file.h"
#include "plan_messages.h"
#include "progress_file.h"

namespace {

std::string fileName(const wxString& path) {
  return std::string(static_cast<const char*>(path.fn_str()));
}

// Save's file for a title: in the books folder, the title shortened when
// it is too long to name the file and its reading log.
wxString savePath(const wxString& title) {
  return plan_messages::kBooksFolder +
         wxString::FromUTF8(fittedStem(title.utf8_string())) +
         plan_messages::kExtension;
}

}  // namespace

std::string C01App::C01_planBytes() { return C01_document().planBytes(); }

bool C01App::C01_askToSave() {
  if (!C01_document().dirty()) return true;
  logMessage(kAppTag, "C01_askToSave\n");
  const wxString question =
      mstrTitle.empty() ? wxString("Save changes to this plan?")
                        : wxString::Format("Save changes to %s?", mstrTitle);
  wxMessageDialog ask(pFrame, question, wxString(),
                      wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_QUESTION);
  ask.SetYesNoCancelLabels("&Save", "Do&n't save", "Cancel");
  const int answer = ask.ShowModal();
  if (answer == wxID_NO) {
    logMessage(kAppTag, "C01_askToSave discard\n");
    return true;
  }
  if (answer != wxID_YES) {
    logMessage(kAppTag, "C01_askToSave cancel\n");
    return false;
  }
  logMessage(kAppTag, "C01_askToSave save\n");
  // A Save refused or failed has said why; the plan stays to be kept.
  const bool saved = C01_saveBook();
  logMessage(kAppTag, "C01_askToSave 99 %s\n", saved ? "saved" : "kept");
  return saved;
}

void C01App::C01_OnNew(wxCommandEvent&) {
  logMessage(kAppTag, "C01_OnNew\n");
  if (!C01_askToSave()) return;
  mDoc.reset(today());
  C01_showDocument();
  mstrToldPath.clear();
  C01_selectPage(PAGE_BOOK);
  // Already on the book page, selecting it gave no one the keyboard.
  C01_focusPage(pNotebook->GetSelection());
}

void C01App::C01_OnOpen(wxCommandEvent&) {
  using namespace plan_messages;
  logMessage(kAppTag, "C01_OnOpen\n");
  const wxString path = wxFileSelector(kOpenTitle, kBooksFolder, wxString(),
                                       wxString(), kFilter, 0, nullptr);
  logMessage(kAppTag, "C01_OnOpen a\n");
  if (path.empty()) return;
  wxSetWorkingDirectory(mstrStartFolder);
  logMessage(kAppTag, "C01_OnOpen b\n");
  C01_openFile(path);
}

void C01App::C01_openFile(const wxString& path) {
  using namespace plan_messages;
  // The whole file is read and checked before any control changes, so a file
  // that is not a plan leaves the plan as it was.
  logMessage(kAppTag, "C01_OnOpen c\n");
  std::string error;
  ParsedPlan read;
  if (!loadPlanFile(fileName(path), read, error)) {
    logMessage(kAppTag, "C01_OnOpen not read %s\n", error.c_str());
    wxMessageBox(cannotOpen(path, wxString(error.c_str())), wxString(),
                 wxOK | wxICON_EXCLAMATION);
    logMessage(kAppTag, "C01_OnOpen 99\n");
    return;
  }
  logMessage(kAppTag, "C01_OnOpen opened\n");
  if (!C01_askToSave()) {
    logMessage(kAppTag, "C01_OnOpen 99\n");
    return;
  }

  // Page numbers kept to the fields' ranges, a file's own line ends and
  // number spellings left behind.
  mDoc.open(read.plan, fileName(path));
  C01_showDocument();
  logMessage(kAppTag, "C01_OnOpen 1\n");
  logMessage(kAppTag, "C01_OnOpen 2 %s\n", read.lines[1].c_str());
  logMessage(kAppTag, "C01_OnOpen 3 %s\n", read.lines[2].c_str());
  logMessage(kAppTag, "C01_OnOpen 4 %s\n", read.lines[3].c_str());
  logMessage(kAppTag, "C01_OnOpen 5 %s\n", read.lines[4].c_str());
  mstrToldPath.clear();

  C01_selectPage(PAGE_BOOK);
  C01_focusPage(pNotebook->GetSelection());
  logMessage(kAppTag, "C01_OnOpen 99\n");
}

void C01App::C01_OnSaveBook(wxCommandEvent&) { C01_saveBook(); }

bool C01App::C01_saveBook() {
  using namespace plan_messages;
  const wxString title = C01_document().plan().title;
  if (title.empty()) {
    wxMessageBox(kNoTitle, wxString(), wxOK | wxICON_INFORMATION);
    return false;
  }
  // The title names the file: it must not lead out of the books folder.
  const wxString refused = checkPlanName(title);
  if (!refused.empty()) {
    wxMessageBox(badName(title, refused), wxString(),
                 wxOK | wxICON_EXCLAMATION);
    return false;
  }
  const wxString path = savePath(title);
  if (!C01_OnSave(path)) return false;
  // A title too long for a file name: said the first time only.
  if (fittedStem(title.utf8_string()) != title.utf8_string() &&
      path != mstrToldPath) {
    mstrToldPath = path;
    wxMessageBox(shortName(path), wxString(), wxOK | wxICON_INFORMATION);
  }
  return true;
}

wxString C01App::C01_planPath(const wxString& title) const {
  return mDoc.path().empty() ? savePath(title)
                             : wxString(mDoc.path().c_str(), *wxConvFileName);
}

std::string C01App::C01_defaultPath(const wxString& title) const {
  if (title.empty() || !checkPlanName(title).empty()) return std::string();
  return fileName(savePath(title));
}

void C01App::C01_OnSaveAs(wxCommandEvent&) {
  using namespace plan_messages;
  const wxString name =
      wxGetTextFromUser(kAskName, kAskNameCaption, wxString(), pFrame,
                        wxDefaultCoord, wxDefaultCoord, true);
  if (name.empty()) return;
  const wxString refused = checkPlanName(name);
  if (!refused.empty()) {
    wxMessageBox(badName(name, refused), wxString(), wxOK | wxICON_EXCLAMATION);
    return;
  }
  const wxString path = kBooksFolder + name + kExtension;
  // The name is typed, so it can be another book's plan: whatever is there
  // (a file, a link, even a link to nothing) is replaced only on a yes.
  wxStructStat there;
  if (wxLstat(mstrStartFolder + "/" + path, &there) == 0 &&
      wxMessageBox(replaceQuestion(path), wxString(),
                   wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, pFrame) != wxYES)
    return;
  C01_OnSave(path);
}

PlanFile C01App::C01_planFile() { return fileFromPlan(C01_document().plan()); }

bool C01App::C01_OnSave(const wxString& path) {
  using namespace plan_messages;
  wxSetWorkingDirectory(mstrStartFolder);

  // The log the plan has now, a log kept by the old rules taken over first.
  PlanDocument& plan = C01_document();
  std::string error;
  C01_progressPath(plan.plan().title, error);

  // Written beside the old file and renamed over it, so a failure at any
  // point leaves the old plan whole. Saved under another name, the plan
  // keeps its log: the new file's own log, if it has one, is left as it is.
  std::string note;
  PlanDocument::LogCarried log;
  const bool written = plan.save(fileName(path), error, note, log);
  if (written && !log.failed.empty())
    logMessage(kAppTag, "C01_OnSave log not copied: %s\n", log.failed.c_str());
  else if (written && log.copied)
    logMessage(kAppTag, "C01_OnSave reading log copied from %s to %s\n",
               log.from.c_str(), log.to.c_str());
  logMessage(kAppTag, "C01_OnSave 99\n");
  if (written) {
    wxMessageBox(kSaved + path, wxString(), wxOK | wxICON_INFORMATION);
  } else {
    wxMessageBox(cannotSave(path, wxString(error.c_str())), wxString(),
                 wxOK | wxICON_EXCLAMATION);
  }
  return written;
}
