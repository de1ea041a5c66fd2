// The help book, shown at the topic of the page the user is on, and the
// About box.
#include "help.h"

#include <wx/button.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/sysopt.h>

#include "C01App.h"
#include "accessibility.h"
#include "log.h"
#include "maker.h"

void endOnF1(wxDialog& dialog) {
  dialog.Bind(wxEVT_CHAR_HOOK, [&dialog](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_F1 && event.GetModifiers() == wxMOD_NONE)
      dialog.EndModal(wxID_HELP);
    else
      event.Skip();
  });
}

void C01App::C01_setUpHelp() {
  // Debian's MIME database maps .htm to XHTML, which the help window would
  // show as source; going by extension shows it as HTML.
  wxSystemOptions::SetOption("filesys.no-mimetypesmanager", 1);

  pHelp = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE);
  pHelp->UseConfig(wxConfigBase::Get(), wxEmptyString);
  pHelp->SetTempDir("../Data/Help/");
  bool added;
  {
    // The failure is reported below in our own words, once.
    wxLogNull quiet;
    added = pHelp->AddBook(wxFileName("../Data/Help/QRNS0101.hhp"), false);
  }
  if (!added) {
    wxMessageBox("QRNS0101 ERR02 Failed adding book ../data/help/QRNS0101.hhp",
                 "", wxICON_ERROR | wxOK);
  }
  mstrHelpTopic = "QRNS0101.htm";
}

void C01App::C01_OnHelp(wxCommandEvent&) {
  pHelp->Display(mstrHelpTopic);
  // The page as text for a screen reader, whichever page is shown.
  if (wxHtmlHelpWindow* help = pHelp->GetHelpWindow())
    if (wxHtmlWindow* page = help->GetHtmlWindow())
      a11y::exposeText(page, "Help", [page] { return page->ToText(); });
}

void C01App::C01_OnAbout(wxCommandEvent&) {
  wxDialog dialog(pFrame, wxID_ANY, "About", wxDefaultPosition, wxDefaultSize,
                  wxDEFAULT_DIALOG_STYLE, "dialog");
  auto* sizer = new wxBoxSizer(wxVERTICAL);

  auto* html =
      new wxHtmlWindow(&dialog, wxID_ANY, wxDefaultPosition, wxSize(560, 160),
                       wxHW_SCROLLBAR_NEVER, "htmlWindow");
  html->SetBorders(0);
  html->LoadPage("../data/help/QRNS01_about.htm");
  // The layout takes the initial size as the window's minimum.
  html->SetInitialSize(wxSize(html->GetInternalRepresentation()->GetWidth(),
                              html->GetInternalRepresentation()->GetHeight()));
  sizer->Add(html, 1, wxALL, 5);
  a11y::exposeText(html, "About", [html] { return html->ToText(); });

  sizer->Add(new wxStaticLine(&dialog, wxID_ANY), 0,
             wxEXPAND | wxLEFT | wxRIGHT, 10);

  const wxString notice =
      wxString::Format("%s %s   %s\n%s", kProductName, kProductVersion,
                       kMakerWebAddress, kCopyrightLine);
  auto* copyright = new wxStaticText(&dialog, wxID_ANY, notice,
                                     wxPoint(150, 380), wxSize(400, 30));
  copyright->SetFont(
      wxFont(10, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
  // 30 pixels cut the second line of 10-point bold; keep the width, fit the
  // height to the text.
  copyright->SetInitialSize(wxSize(400, copyright->GetBestSize().GetHeight()));
  sizer->Add(copyright, 0, wxALL, 5);

  auto* okay = new wxButton(&dialog, wxID_OK, "Okay");
  okay->SetDefault();
  sizer->Add(okay, 0, wxALL | wxALIGN_RIGHT, 5);

  dialog.SetAutoLayout(true);
  dialog.SetSizer(sizer);
  sizer->Fit(&dialog);
  // Centre() would centre it on the main window.
  dialog.CentreOnScreen(wxBOTH);
  dialog.ShowModal();
}
