#include "C01App.h"

#include <wx/bookctrl.h>

// PLACEHOLDER
void C01App::C01_OnPageChanging(wxBookCtrlEvent&) {}
void C01App::C01_OnPageChanged(wxBookCtrlEvent&) {}
