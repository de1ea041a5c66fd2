/*
 * Constructs a panel of fixed size, 200 by 170, that keeps its role; the setters do nothing and
 * GetSerial answers 0.
 */
#include "DatePanel.h"

// PLACEHOLDER, to be written.
DatePanel::DatePanel(wxWindow* parent, const wxPoint& position, int role)
    : wxPanel(parent, wxID_ANY, position, wxSize(200, 170)), mintRole(role) {}
void DatePanel::SetHeaderColours(const wxColour&, const wxColour&) {}
double DatePanel::GetSerial() const { return 0; }
void DatePanel::SetSerial(double) {}
void DatePanel::ShowContents(bool) {}
void DatePanel::OnDatePicked() {}
void DatePanel::showDate() {}
