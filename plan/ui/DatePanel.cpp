#include "DatePanel.h"

#include <wx/stattext.h>

#include <algorithm>

#include "C01App.h"
#include "QRCalendarCtrl.h"
#include "accessibility.h"
#include "dates.h"

namespace {

constexpr wxWindowID kCalendarId = 100;
// Red around the calendar on the sides where the panel grows to fit it.
constexpr int kMargin = 5;

}  // namespace

DatePanel::DatePanel(wxWindow* parent, const wxPoint& position,
                     DatePanelRole role)
    : wxPanel(parent, wxID_ANY, position, wxSize(kWidth, kHeight),
              wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      mdtDate(today()),
      mintRole(role) {
  SetAutoLayout(true);
  SetBackgroundColour(wxColour(255, 0, 0));
  pText = new wxStaticText(this, wxID_ANY, "", wxPoint(13, 5), wxDefaultSize, 0,
                           "message");
  // Black on the panel's red reads at 5.25:1; the page's white would be 4:1.
  pText->SetForegroundColour(*wxBLACK);
  showDate();
  pCalendar =
      new QRCalendarCtrl(this, kCalendarId, wxDefaultDateTime, wxPoint(13, 45),
                         wxDefaultSize, wxRAISED_BORDER, "CalendarCtrl");
  pCalendar->SetDatePanel(this);
  // The calendar says its own day; the line above it would be read as its
  // name, a day behind the keys.
  a11y::setLabelFor(pText, nullptr);
  pCalendar->Refresh();
  // With this toolkit's month list and year box the calendar is larger than
  // 200 x 170; cut off, it would hide the month's last weeks, whose days
  // could then never be picked, or the year box's buttons. The panel grows to
  // show all of it, and the text line too.
  const wxRect calendar = pCalendar->GetRect().Union(pText->GetRect());
  SetSize(wxSize(std::max(kWidth, calendar.GetRight() + 1 + kMargin),
                 std::max(kHeight, calendar.GetBottom() + 1 + kMargin)));
}

void DatePanel::SetHeaderColours(const wxColour& text,
                                 const wxColour& background) {
  pCalendar->SetHeaderColours(text, background);
}

double DatePanel::GetSerial() const { return serialOf(mdtDate); }

void DatePanel::SetSerial(double x) {
  mdtDate = dateOfSerial(x);
  pCalendar->SetDate(mdtDate);
  showDate();
}

void DatePanel::ShowContents(bool show) {
  pText->Show(show);
  pCalendar->Show(show);
}

void DatePanel::OnDatePicked() {
  mdtDate = pCalendar->GetDate();
  showDate();
  if (pOwner) pOwner->C01_getDate(this);
}

void DatePanel::showDate() {
  pText->SetLabel(
      wxString::Format(" %s", formatDate(mdtDate, kPanelDateFormat)));
}
