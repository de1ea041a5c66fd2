// The heavy controls of the pages behind the front one wait, hidden, until
// their page first comes to the front. GTK sizes and styles every control of
// every notebook page when the window is first shown, although only the
// front page can be seen; the date panels and the plan table are most of
// that work.
#pragma once

class wxNotebook;
class wxWindow;

/// Hides the date panels and tables of every page but the selected one, and
/// shows them again when their page is chosen, drawn or refreshed.
void holdBackHiddenPages(wxNotebook* notebook);

/// Shows what page holds back; nothing when it holds nothing back.
void showHeldBack(wxWindow* page);
