/*
 * Gives the help set-up and two event handlers empty bodies.
 */
#include "C01App.h"

#include <wx/html/helpctrl.h>

// PLACEHOLDER
void C01App::C01_setUpHelp() {}
void C01App::C01_OnHelp(wxCommandEvent&) {}
void C01App::C01_OnAbout(wxCommandEvent&) {}
