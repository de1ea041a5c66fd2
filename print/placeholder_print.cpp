#include "C01App.h"

// PLACEHOLDER: replaced by the print folder's real sources.
void C01App::C01_OnPrint(wxCommandEvent&) {}
