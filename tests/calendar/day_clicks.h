// Real mouse and keyboard input on a QRCalendarCtrl, found through the
// control's own geometry, and the trace records that show what it did.
#pragma once

#include <wx/uiaction.h>
#include <wx/utils.h>

#include <regex>
#include <string>
#include <vector>

#include "QRCalendarCtrl.h"
#include "gui_harness.h"

namespace clicks {

/// Lets the X server deliver what the simulator sent, then runs the loop dry.
inline void settle() {
  for (int round = 0; round < 4; ++round) {
    wxMilliSleep(20);
    harness::flushUi();
  }
}

/// Screen position of the middle of a day's cell.
inline wxPoint dayPoint(QRCalendarCtrl* calendar, int day) {
  const wxRect cell = calendar->GetDayRect(day);
  return calendar->ClientToScreen(cell.GetPosition() +
                                  wxSize(cell.width / 2, cell.height / 2));
}

/// Screen position of the middle of a weekday's header cell.
inline wxPoint headerPoint(QRCalendarCtrl* calendar, int column) {
  const wxRect cell = calendar->GetDayRect(1);
  return calendar->ClientToScreen(
      wxPoint(column * cell.width + cell.width / 2, cell.height / 2));
}

/// The point is drawn: inside the calendar and every window holding it.
inline bool onScreen(wxWindow* window, const wxPoint& screen) {
  for (wxWindow* w = window; w && !w->IsTopLevel(); w = w->GetParent()) {
    if (!w->IsShownOnScreen() || !w->GetScreenRect().Contains(screen))
      return false;
  }
  return true;
}

inline void click(const wxPoint& screen) {
  wxUIActionSimulator sim;
  sim.MouseMove(screen);
  settle();
  sim.MouseClick();
  settle();
}

inline void doubleClick(const wxPoint& screen) {
  wxUIActionSimulator sim;
  sim.MouseMove(screen);
  settle();
  sim.MouseDblClick();
  settle();
}

/// Keys go to the window under the pointer on a bare X server, so the pointer
/// rests on the window first.
inline void keys(wxWindow* target, const std::vector<int>& codes,
                 int modifiers = wxMOD_NONE) {
  wxUIActionSimulator sim;
  sim.MouseMove(target->GetScreenRect().GetTopLeft() + wxSize(3, 3));
  settle();
  target->SetFocus();
  settle();
  for (int code : codes) {
    sim.Char(code, modifiers);
    settle();
  }
}

/// Messages of the trace records under tag, in order.
inline std::vector<std::string> records(const std::string& tag) {
  std::vector<std::string> out;
  const std::string log = harness::debugLog();
  static const std::regex record(R"(\d+:\d+:\d+\.\d+ (\S+) ([^\n]*)\n)");
  for (std::sregex_iterator it(log.begin(), log.end(), record), end; it != end;
       ++it) {
    if ((*it)[1] == tag) out.push_back((*it)[2]);
  }
  return out;
}

/// How many times a click reached the owning panel.
inline int picks() {
  int count = 0;
  for (const std::string& message : records("QRCalendarCtrl"))
    count += message == "OnClick c";
  return count;
}

}  // namespace clicks
