// A panel holding one date of the plan, shown as a text line and as the
// selected day of a month calendar. A click on a day of the calendar, or
// Space on its highlighted day, is the only way the user changes it.
#pragma once

#include <wx/colour.h>
#include <wx/datetime.h>
#include <wx/panel.h>

class C01App;
class QRCalendarCtrl;
class wxStaticText;

/// Which of the plan's dates a panel holds.
enum DatePanelRole : int {
  ROLE_START = 1,
  ROLE_FINISH = 2,
  ROLE_DAYS_OFF = 3,
};

class DatePanel : public wxPanel {
 public:
  /// The size a panel is made with; it grows to show its whole calendar.
  static constexpr int kWidth = 200, kHeight = 170;

  DatePanel(wxWindow* parent, const wxPoint& position, DatePanelRole role);

  wxDateTime GetDate() const { return mdtDate; }
  DatePanelRole GetRole() const { return mintRole; }
  void SetOwner(C01App* owner) { pOwner = owner; }
  /// Colours of the calendar's weekday header row.
  void SetHeaderColours(const wxColour& text, const wxColour& background);
  /// The date's serial plus one half.
  double GetSerial() const;
  /// Moves date, calendar and text line to the date of serial floor(x).
  void SetSerial(double x);
  /// Shows or hides the text line and the calendar; the panel stays.
  void ShowContents(bool show);
  /// Called by the calendar after a click on a day of its month, or Space.
  void OnDatePicked();

  QRCalendarCtrl* GetCalendar() const { return pCalendar; }
  wxStaticText* GetTextLine() const { return pText; }

 private:
  void showDate();

  wxDateTime mdtDate;
  DatePanelRole mintRole;
  C01App* pOwner = nullptr;
  wxStaticText* pText = nullptr;
  QRCalendarCtrl* pCalendar = nullptr;
};
