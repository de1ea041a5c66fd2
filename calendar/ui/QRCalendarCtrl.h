// The month calendar on which the plan's dates are picked and its days off
// marked. It is the toolkit's generic calendar with its own painting and
// handlers: a click on a day, or Space on the highlighted day, goes straight
// to the owning DatePanel, no calendar event is ever sent, the selected day
// looks like any other day (framed only once the keys move it),
// and every day of the month always has an attribute of its own.
#pragma once

#include "month_grid.h"

// The generic calendar's header needs the common one first.
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>

#include <functional>
#include <utility>

class DatePanel;
class wxSpinEvent;

class QRCalendarCtrl : public wxGenericCalendarCtrl {
 public:
  /// An invalid date means today. Month list and year box are made as
  /// siblings at position; the grid lies below them.
  QRCalendarCtrl(wxWindow* parent, wxWindowID id,
                 const wxDateTime& date = wxDefaultDateTime,
                 const wxPoint& position = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0,
                 const wxString& name = "CalendarCtrl");
  QRCalendarCtrl(const QRCalendarCtrl&) = delete;
  QRCalendarCtrl& operator=(const QRCalendarCtrl&) = delete;

  /// The panel told of every pick of a day; not owned.
  void SetDatePanel(DatePanel* panel) { pDatePanel = panel; }
  DatePanel* GetDatePanel() const { return pDatePanel; }

  /// What a screen reader hears after a day's date: its place in the plan
  /// (", day off"), empty for none.
  using DayWords = std::function<wxString(const wxDateTime&)>;
  void SetDayWords(DayWords words) {
    mDayWords = std::move(words);
    SayDay();
  }
  /// Names the calendar by the day the keys are on and its place in the
  /// plan, which a screen reader announces; after the plan changed too.
  void SayDay();
  /// Moves the highlighted day, and says it.
  bool SetDate(const wxDateTime& date) override;

  /// The attribute of day 1 to 31, never null for those; null otherwise.
  wxCalendarDateAttr* GetAttr(size_t day) const override;

  /// Hit test on this window's client coordinates.
  wxCalendarHitTestResult HitTest(
      const wxPoint& position, wxDateTime* date = nullptr,
      wxDateTime::WeekDay* weekday = nullptr) override;

  /// The cell of a day of the shown month, in client coordinates; empty for
  /// a day the month does not have.
  wxRect GetDayRect(int day) const;

  /// The look every day gets at construction and after a month or year
  /// change in the month list or year box.
  static wxCalendarDateAttr* NewDefaultAttr();

  /// The class's colours and font, found once: on GTK each asking builds and
  /// throws away a tree view, and a calendar asks about ten times.
  wxVisualAttributes GetDefaultAttributes() const override;

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnClick(wxMouseEvent& event);
  void OnIgnoredMouse(wxMouseEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnFocusChanged(wxFocusEvent& event);
  void OnMonthChosen(wxCommandEvent& event);
  void OnYearStepped(wxSpinEvent& event);
  void OnYearTyped(wxCommandEvent& event);
  void OnYearKey(wxKeyEvent& event);
  void OnYearPressed(wxMouseEvent& event);
  /// Puts the calendar's year back into the year box over typed text.
  void dropTypedYear();

  /// Measures columns and rows from the weekday names, once.
  void recalcGeometry() const;
  /// What a raised or sunken border adds to each of width and height.
  int borderWidth() const;
  /// Hands the calendar's date to the panel, as a click or Space does.
  void pickDate(bool byKeyboard);
  /// Moves to target from the month list or year box and wipes the marks.
  void jumpAndReset(const wxDateTime& target);
  void resetAttrs();
  bool mondayFirst() const { return HasFlag(wxCAL_MONDAY_FIRST); }

  DatePanel* pDatePanel = nullptr;
  DayWords mDayWords;
  wxString mstrWeekdays[7];  ///< abbreviated, Sunday first
  mutable wxCoord mintColWidth = 0;
  mutable wxCoord mintRowHeight = 0;
  bool mblnCreating = false;   ///< inside the base's Create
  bool mblnYearTyped = false;  ///< the year box holds typed, uncommitted text
  /// The keys have moved the date since the calendar took the keyboard: the
  /// highlighted day is framed.
  bool mblnKeyMoved = false;

  wxDECLARE_EVENT_TABLE();
};
