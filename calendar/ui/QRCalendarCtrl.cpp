#include "QRCalendarCtrl.h"

#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/gdicmn.h>
#include <wx/settings.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <algorithm>
#include <map>
#include <vector>

#include "DatePanel.h"
#include "accessibility.h"
#include "dates.h"
#include "log.h"
#include "text_fit.h"

namespace {

constexpr const char* kTag = "QRCalendarCtrl";

// Fixed English names: the header must not follow a locale someone creates.
const char* const kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed",
                                  "Thu", "Fri", "Sat"};

// The month row above the grid is this far from it.
constexpr int kGridGap = 5;
// The toolkit puts the year box this far right of the month list.
constexpr int kYearGap = 5;
// The frame around the highlighted day while the calendar has the keyboard:
// black shows on the white cells and beside every colour a day is drawn in.
constexpr int kFocusFrame = 2;

}  // namespace

wxBEGIN_EVENT_TABLE(QRCalendarCtrl, wxGenericCalendarCtrl)
  EVT_PAINT(QRCalendarCtrl::OnPaint)
  EVT_CHAR(QRCalendarCtrl::OnChar)
  EVT_SET_FOCUS(QRCalendarCtrl::OnFocusChanged)
  EVT_KILL_FOCUS(QRCalendarCtrl::OnFocusChanged)
  EVT_LEFT_DOWN(QRCalendarCtrl::OnClick)
  EVT_LEFT_DCLICK(QRCalendarCtrl::OnIgnoredMouse)
  EVT_MOUSEWHEEL(QRCalendarCtrl::OnIgnoredMouse)
wxEND_EVENT_TABLE()

QRCalendarCtrl::QRCalendarCtrl(wxWindow* parent, wxWindowID id,
                               const wxDateTime& date, const wxPoint& position,
                               const wxSize& size, long style,
                               const wxString& name) {
  for (int i = 0; i < 7; ++i) mstrWeekdays[i] = kWeekdays[i];

  // The base makes its month list and year box as siblings; they are told
  // apart from the parent's other children by being new.
  const wxWindowList before = parent->GetChildren();
  mblnCreating = true;
  Create(parent, id, date.IsValid() ? date : today(), position, size,
         style | wxWANTS_CHARS, name);
  mblnCreating = false;
  for (wxWindow* child : parent->GetChildren()) {
    if (child == this || before.Find(child)) continue;
    // Bound after the base's own handlers, so these run instead of them and
    // the base never gets to send its calendar events.
    if (auto* months = dynamic_cast<wxChoice*>(child)) {
      months->Bind(wxEVT_CHOICE, &QRCalendarCtrl::OnMonthChosen, this);
      a11y::setName(months, "Month");
    } else if (auto* label = dynamic_cast<wxStaticText*>(child)) {
      // The base's month and year lines, hidden, would name the list and
      // box made after them.
      a11y::setLabelFor(label, nullptr);
    } else if (auto* years = dynamic_cast<wxSpinCtrl*>(child)) {
      a11y::setName(years, "Year");
      years->SetRange(month_grid::kFirstYear, month_grid::kLastYear);
      years->Bind(wxEVT_SPINCTRL, &QRCalendarCtrl::OnYearStepped, this);
      years->Bind(wxEVT_TEXT, &QRCalendarCtrl::OnYearTyped, this);
      years->Bind(wxEVT_KEY_DOWN, &QRCalendarCtrl::OnYearKey, this);
      years->Bind(wxEVT_LEFT_DOWN, &QRCalendarCtrl::OnYearPressed, this);
    }
  }

  // Keys and the month list stop where the year box does: no day is offered
  // that a plan file would read back as another.
  SetDateRange(makeDate(month_grid::kFirstYear, 1, 1),
               makeDate(month_grid::kLastYear, 12, 31));

  resetAttrs();
  a11y::setCalendarRole(this);
  SetHolidayColours(*wxRED, wxNullColour);
  SetHeaderColours(*wxBLUE, *wxLIGHT_GREY);
  SetBackgroundColour(*wxWHITE);
  SetFont(*wxSWISS_FONT);
  // Measured again in the font just set.
  mintColWidth = mintRowHeight = 0;
  InvalidateBestSize();
  SetInitialSize(size);
}

bool QRCalendarCtrl::SetDate(const wxDateTime& date) {
  const bool moved = wxGenericCalendarCtrl::SetDate(date);
  SayDay();
  return moved;
}

void QRCalendarCtrl::SayDay() {
  const wxDateTime day = GetDate();
  if (!day.IsValid()) return;
  // English names, as every date of the window.
  wxString said = wxString::Format(
      "%s %s %d, %d", wxDateTime::GetEnglishWeekDayName(day.GetWeekDay()),
      wxDateTime::GetEnglishMonthName(day.GetMonth()), day.GetDay(),
      day.GetYear());
  if (mDayWords) said += mDayWords(day);
  a11y::setName(this, said);
}

wxCalendarDateAttr* QRCalendarCtrl::NewDefaultAttr() {
  return new wxCalendarDateAttr(
      *wxBLACK, *wxWHITE, *wxGREEN,
      wxFont(10, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL),
      wxCAL_BORDER_NONE);
}

void QRCalendarCtrl::resetAttrs() {
  for (size_t day = 1; day <= 31; ++day)
    wxGenericCalendarCtrl::SetAttr(day, NewDefaultAttr());
}

wxCalendarDateAttr* QRCalendarCtrl::GetAttr(size_t day) const {
  if (day < 1 || day > 31) return nullptr;
  return wxGenericCalendarCtrl::GetAttr(day);
}

void QRCalendarCtrl::recalcGeometry() const {
  if (mintColWidth > 0) return;
  // Every calendar in one font has the same columns and rows, and measuring
  // them asks GTK for the month list's and year box's sizes: the six
  // calendars measure once.
  struct Geometry {
    wxCoord widest = 0, tallest = 0, rowAbove = 0;
  };
  static std::map<wxString, Geometry> measured;
  wxControl* months = GetMonthControl();
  wxControl* years = GetYearControl();
  const wxString key = GetFont().GetNativeFontInfoDesc() +
                       (months && years ? "\tmonth and year" : "");
  auto found = measured.find(key);
  if (found == measured.end()) {
    Geometry geometry;
    wxClientDC dc(const_cast<QRCalendarCtrl*>(this));
    dc.SetFont(GetFont());
    for (const wxString& name : mstrWeekdays) {
      wxCoord w = 0, h = 0;
      dc.GetTextExtent(name, &w, &h);
      geometry.widest = std::max(geometry.widest, w);
      geometry.tallest = std::max(geometry.tallest, h);
    }
    // The month list and the year box share the width of the grid below
    // them; with only the weekday names' width, the year box would hide its
    // buttons. The columns widen to give the row above all it needs.
    if (months && years) {
      geometry.rowAbove = text_fit::controlSize(months).x + kYearGap +
                          text_fit::controlSize(years).x;
    }
    found = measured.emplace(key, geometry).first;
  }
  const Geometry& geometry = found->second;
  mintColWidth = geometry.widest + 2;
  mintRowHeight = geometry.tallest + 2;
  if (geometry.rowAbove > 0) {
    mintColWidth =
        std::max(mintColWidth, (geometry.rowAbove - borderWidth() + 6) / 7);
  }
}

int QRCalendarCtrl::borderWidth() const {
  return HasFlag(wxBORDER_RAISED) || HasFlag(wxBORDER_SUNKEN) ? 4 : 0;
}

wxSize QRCalendarCtrl::DoGetBestSize() const {
  // The base sizes the calendar in its own font; it is sized again below in
  // ours, so the base's measuring would be thrown away. Only the row above
  // must fit: the base gives the year box and the grid what the month list
  // leaves of this, and GTK refuses a negative size with a critical warning.
  if (mblnCreating) {
    wxSize rowAbove;
    for (wxControl* control : {GetMonthControl(), GetYearControl()}) {
      if (!control) continue;
      rowAbove.x += control->GetSize().x + kYearGap;
      rowAbove.y = std::max(rowAbove.y, control->GetSize().y);
    }
    return wxSize(rowAbove.x + 1, rowAbove.y + kGridGap + 1);
  }
  recalcGeometry();
  int width = 7 * mintColWidth;
  int height = 7 * mintRowHeight;
  int rowAbove = 0;
  for (wxControl* control : {GetMonthControl(), GetYearControl()}) {
    if (control) rowAbove = std::max(rowAbove, control->GetBestSize().y);
  }
  height += rowAbove + kGridGap;
  return wxSize(width + borderWidth(), height + borderWidth());
}

wxRect QRCalendarCtrl::GetDayRect(int day) const {
  const wxDateTime date = GetDate();
  if (day < 1 ||
      day > wxDateTime::GetNumberOfDays(date.GetMonth(), date.GetYear()))
    return wxRect();
  recalcGeometry();
  const month_grid::Cell cell =
      month_grid::cellOfDay(day, month_grid::firstColumn(date, mondayFirst()));
  return wxRect(cell.column * mintColWidth, (cell.week + 1) * mintRowHeight,
                mintColWidth, mintRowHeight);
}

wxCalendarHitTestResult QRCalendarCtrl::HitTest(const wxPoint& position,
                                                wxDateTime* date,
                                                wxDateTime::WeekDay* weekday) {
  recalcGeometry();
  if (position.x < 0 || position.y < 0) return wxCAL_HITTEST_NOWHERE;
  const int column = position.x / mintColWidth;
  if (position.y < mintRowHeight) {
    if (weekday && column <= 6) {
      *weekday = static_cast<wxDateTime::WeekDay>(
          mondayFirst() ? (column + 1) % 7 : column);
    }
    return wxCAL_HITTEST_HEADER;
  }
  const wxDateTime current = GetDate();
  const int day = month_grid::dayAtCell(
      {column, (position.y - mintRowHeight) / mintRowHeight},
      month_grid::firstColumn(current, mondayFirst()),
      wxDateTime::GetNumberOfDays(current.GetMonth(), current.GetYear()));
  if (day == 0) return wxCAL_HITTEST_NOWHERE;
  if (date) *date = makeDate(current.GetYear(), current.GetMonth() + 1, day);
  return wxCAL_HITTEST_DAY;
}

void QRCalendarCtrl::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  recalcGeometry();
  dc.SetFont(GetFont());
  const wxRegion& update = GetUpdateRegion();

  const wxRect header(0, 0, 7 * mintColWidth, mintRowHeight);
  if (update.Contains(header) != wxOutRegion) {
    dc.SetBrush(wxBrush(GetHeaderColourBg()));
    dc.SetPen(wxPen(GetHeaderColourBg()));
    dc.DrawRectangle(header);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(GetHeaderColourFg());
    for (int column = 0; column < 7; ++column) {
      const int weekday = mondayFirst() ? (column + 1) % 7 : column;
      dc.DrawText(mstrWeekdays[weekday], column * mintColWidth + 1, 0);
    }
  }

  dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
  const wxDateTime current = GetDate();
  const int days =
      wxDateTime::GetNumberOfDays(current.GetMonth(), current.GetYear());
  for (int day = 1; day <= days; ++day) {
    const wxRect cell = GetDayRect(day);
    const wxRect row(0, cell.y, 7 * mintColWidth, mintRowHeight);
    if (update.Contains(row) == wxOutRegion) continue;

    const wxCalendarDateAttr* attr = GetAttr(day);
    dc.SetTextForeground(GetForegroundColour());
    dc.SetTextBackground(GetBackgroundColour());
    dc.SetFont(GetFont());
    if (attr->IsHoliday()) {
      dc.SetTextForeground(GetHolidayColourFg());
    } else {
      if (attr->HasTextColour()) dc.SetTextForeground(attr->GetTextColour());
      if (attr->HasBackgroundColour())
        dc.SetTextBackground(attr->GetBackgroundColour());
    }
    if (attr->HasFont()) dc.SetFont(attr->GetFont());

    const wxString text = wxString::Format("%d", day);
    wxCoord width = 0, height = 0;
    dc.GetTextExtent(text, &width, &height);
    const int x = cell.x + (mintColWidth - width) / 2;
    dc.DrawText(text, x, cell.y + 1);

    if (day != current.GetDay() && attr->HasBorder()) {
      const wxColour colour = attr->HasBorderColour() ? attr->GetBorderColour()
                                                      : GetForegroundColour();
      dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
      dc.SetBrush(*wxTRANSPARENT_BRUSH);
      const wxRect box(x - 2, cell.y, width + 4, mintRowHeight);
      if (attr->GetBorder() == wxCAL_BORDER_ROUND)
        dc.DrawEllipse(box);
      else
        dc.DrawRectangle(box);
    }
  }

  // Where Space would pick: shown only to the keyboard's user, once they
  // move with the keys, so a mouse user still sees the selected day like any
  // other.
  if (HasFocus() && mblnKeyMoved) {
    dc.SetPen(wxPen(*wxBLACK, kFocusFrame, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(GetDayRect(current.GetDay()).Deflate(kFocusFrame / 2));
  }
}

void QRCalendarCtrl::OnClick(wxMouseEvent& event) {
  logMessage(kTag, "OnClick\n");
  wxDateTime date;
  switch (HitTest(event.GetPosition(), &date)) {
    case wxCAL_HITTEST_DAY:
      // The keyboard moves the date from here on.
      mblnKeyMoved = false;
      SetFocus();
      logMessage(kTag, "OnClick a\n");
      SetDate(date);
      logMessage(kTag, "OnClick b\n");
      pickDate(false);
      logMessage(kTag, "OnClick c\n");
      break;
    case wxCAL_HITTEST_HEADER:
      break;
    default:
      event.Skip();
      break;
  }
}

void QRCalendarCtrl::OnIgnoredMouse(wxMouseEvent&) {}

void QRCalendarCtrl::pickDate(bool byKeyboard) {
  const wxDateTime picked = GetDate();
  const bool focused = HasFocus();
  if (pDatePanel) pDatePanel->OnDatePicked();
  // A days-off page lays its calendars out again after a pick, each at its
  // first day and hidden meanwhile, which drops the keyboard. A mouse user
  // sees the calendar as laid out; a keyboard user stays on the picked day,
  // for the next arrow or Space.
  if (byKeyboard && !same(GetDate(), picked) && pDatePanel &&
      pDatePanel->GetRole() == ROLE_DAYS_OFF)
    SetDate(picked);
  if (focused && !HasFocus() && IsShownOnScreen()) SetFocus();
  Refresh();
}

void QRCalendarCtrl::OnFocusChanged(wxFocusEvent& event) {
  // The focus frame comes and goes with the keyboard; coming back to the
  // calendar, it waits for the keys again.
  if (event.GetEventType() == wxEVT_KILL_FOCUS) mblnKeyMoved = false;
  Refresh();
  event.Skip();
}

void QRCalendarCtrl::OnChar(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) return;
  if ((key == WXK_SPACE || key == WXK_NUMPAD_SPACE) &&
      event.GetModifiers() == wxMOD_NONE) {
    logMessage(kTag, "OnSpace\n");
    pickDate(true);
    logMessage(kTag, "OnSpace c\n");
    return;
  }
  // Ctrl+Page Up and Down turn the window's pages (its key hook sees them
  // first), never the months; skipped, the toolkit's calendar would.
  if (month_grid::isPageKey(key) && event.ControlDown()) return;
  const wxDateTime target = month_grid::keyTarget(
      GetDate(), key, event.ControlDown(), mondayFirst(), today());
  if (!target.IsValid()) {
    event.Skip();
    return;
  }
  SetDate(target);
  mblnKeyMoved = true;
  // The toolkit redraws cells by its own geometry, not this control's.
  Refresh();
}

void QRCalendarCtrl::OnMonthChosen(wxCommandEvent& event) {
  const wxDateTime current = GetDate();
  jumpAndReset(month_grid::sameDayIn(
      current, static_cast<wxDateTime::Month>(event.GetSelection()),
      current.GetYear()));
}

// An arrow steps from the calendar's year, never from typed text.
void QRCalendarCtrl::dropTypedYear() {
  mblnYearTyped = false;
  if (auto* years = dynamic_cast<wxSpinCtrl*>(GetYearControl()))
    years->SetValue(GetDate().GetYear());
}

void QRCalendarCtrl::OnYearKey(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_UP:
    case WXK_DOWN:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
      if (mblnYearTyped) dropTypedYear();
      break;
    case WXK_BACK:
    case WXK_DELETE:
      mblnYearTyped = true;
      break;
    default:
      if (event.GetUnicodeKey() != WXK_NONE &&
          event.GetUnicodeKey() >= WXK_SPACE)
        mblnYearTyped = true;
  }
  event.Skip();
}

void QRCalendarCtrl::OnYearPressed(wxMouseEvent& event) {
  if (mblnYearTyped) dropTypedYear();
  event.Skip();
}

void QRCalendarCtrl::OnYearStepped(wxSpinEvent& event) {
  const wxDateTime current = GetDate();
  // The box set back to the calendar's year: no step.
  if (event.GetPosition() == current.GetYear()) return;
  if (mblnYearTyped) {
    // GTK commits typed text as a new value on Enter or when the box loses
    // the focus; only the arrows change the year.
    dropTypedYear();
    return;
  }
  jumpAndReset(
      month_grid::sameDayIn(current, current.GetMonth(), event.GetPosition()));
}

// Typed text is no year until an arrow is used (see OnYearKey).
void QRCalendarCtrl::OnYearTyped(wxCommandEvent&) {}

void QRCalendarCtrl::jumpAndReset(const wxDateTime& target) {
  SetDate(target);
  resetAttrs();
  Refresh();
}

wxVisualAttributes QRCalendarCtrl::GetDefaultAttributes() const {
  static const wxVisualAttributes attributes =
      wxGenericCalendarCtrl::GetClassDefaultAttributes(GetWindowVariant());
  return attributes;
}
