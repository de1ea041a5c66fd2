// Help shared by the program's own dialogs.
#pragma once

class wxDialog;

/// F1 in dialog closes it with wxID_HELP, for the caller to show the help
/// page: while a dialog is modal no other window of the program takes input.
void endOnF1(wxDialog& dialog);
