// A window test's way to pick days on the date pages: show a page, put a
// date on a panel, find a day the panel draws, click it, and read what the
// user was told.
#pragma once

#include <wx/notebook.h>

#include <string>
#include <vector>

#include "../calendar/day_clicks.h"
#include "C01App.h"
#include "DatePanel.h"
#include "QRCalendarCtrl.h"
#include "dates.h"
#include "gui_harness.h"

class DatePickTest : public AppTest {
 protected:
  void show(int page) {
    ui().pNotebook->ChangeSelection(page);
    clicks::settle();
  }

  /// Shows date on the panel (as New or Open would) without a pick.
  void put(DatePanel* panel, const wxDateTime& date) {
    harness::putDate(panel, date);
  }

  /// The first day from `from` on, one step at a time, that the panel draws
  /// when it shows that day's month; the panel is left showing it.
  wxDateTime drawnDay(DatePanel* panel, wxDateTime from, int step) {
    for (int tries = 0; tries < 90; ++tries, from = addDays(from, step)) {
      put(panel, from);
      clicks::settle();
      if (clicks::onScreen(
              panel->GetCalendar(),
              clicks::dayPoint(panel->GetCalendar(), dayOfMonth(from))))
        return from;
    }
    ADD_FAILURE() << "no day drawn";
    return from;
  }

  /// Shows the days-off page for the 1st to the 20th of next month and
  /// returns two days of the span its calendar draws, far enough apart not to
  /// make a double click (fewer if it draws fewer).
  std::vector<wxDateTime> showDaysOffOfNextMonth() {
    const wxDateTime first = firstOfNextMonth(today());
    put(ui().pDateStart, first);
    put(ui().pDateFinish, makeDate(year(first), month(first), 20));
    show(3);
    app().C01_setDaysOffPanel();
    clicks::settle();
    QRCalendarCtrl* calendar = ui().pDateOff[0]->GetCalendar();
    std::vector<wxDateTime> drawn;
    for (int day = 2; day <= 20 && drawn.size() < 2; day += 3)
      if (clicks::onScreen(calendar, clicks::dayPoint(calendar, day)))
        drawn.push_back(makeDate(year(first), month(first), day));
    return drawn;
  }

  void pick(DatePanel* panel, const wxDateTime& day) {
    QRCalendarCtrl* calendar = panel->GetCalendar();
    ASSERT_EQ(calendar->GetDate().GetMonth(), day.GetMonth());
    const wxPoint where = clicks::dayPoint(calendar, dayOfMonth(day));
    ASSERT_TRUE(clicks::onScreen(calendar, where)) << formatDate(day);
    clicks::click(where);
  }

  /// The messages of the log boxes shown since the last clearShown().
  std::vector<wxString> logBoxes() {
    std::vector<wxString> out;
    for (const ShownDialog& d : harness::shown())
      if (d.kind == "log") out.push_back(d.message);
    return out;
  }

  int recordCount(const std::string& message) {
    int n = 0;
    for (const std::string& r : clicks::records(kAppTag)) n += r == message;
    return n;
  }

  void begin() {
    harness::flushUi();
    harness::clearShown();
    harness::resetDebugLog();
  }
};
