#include "C01App.h"

// PLACEHOLDER: replaced by the files folder's real sources.
void C01App::C01_OnNew(wxCommandEvent&) {}
void C01App::C01_OnOpen(wxCommandEvent&) {}
void C01App::C01_OnSaveBook(wxCommandEvent&) {}
void C01App::C01_OnSaveAs(wxCommandEvent&) {}
void C01App::C01_OnSave(const wxString&) {}
