// Re-plan from today, Days off every week, Finish from a pace and today's
// row, through the real menus and dialogs, read back from the plan page.
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DatePanel.h"
#include "dates.h"
#include "days_off.h"
#include "gui_harness.h"
#include "on_track.h"
#include "plan_limits.h"
#include "test_support.h"

namespace {

void reply(int id, const wxString& value) {
  DialogAnswer answer;
  answer.id = id;
  answer.value = value;
  harness::answerNext(answer);
}

class OnTrack : public AppTest {
 protected:
  void enter(int first, int last, const wxDateTime& start,
             const wxDateTime& finish,
             const DaysOff& daysOff = freshDaysOff()) {
    ui().pTextTitle->SetValue("Emma");
    harness::typePage(ui().pSpinFirst, first);
    harness::typePage(ui().pSpinLast, last);
    harness::putDate(ui().pDateStart, start);
    harness::putDate(ui().pDateFinish, finish);
    ui().mvecDaysOff = daysOff;
  }

  void showPlan() {
    harness::sendMenu(ID_PAGE_PLAN);
    harness::flushUi();
    ASSERT_EQ(ui().pNotebook->GetSelection(), PAGE_PLAN);
  }

  // The table's rows that hold a date.
  struct Row {
    wxString date, from, to;
  };
  std::vector<Row> rows() {
    std::vector<Row> out;
    wxGrid* grid = ui().pGridPlan;
    for (int r = 0; r < grid->GetNumberRows(); ++r)
      if (!grid->GetCellValue(r, 0).empty())
        out.push_back({grid->GetCellValue(r, 0), grid->GetCellValue(r, 1),
                       grid->GetCellValue(r, 2)});
    return out;
  }

  // Answers the next weekday dialog by ticking exactly these weekdays, and
  // notes which were ticked when it opened.
  void answerWeekdays(WeekdaySet tick, int id = wxID_OK) {
    DialogAnswer answer;
    answer.id = id;
    answer.fill = [this, tick](wxDialog* dialog) {
      mOpenedTicked = kNoWeekdays;
      mOrder.clear();
      for (wxWindow* child : dialog->GetChildren()) {
        auto* box = dynamic_cast<wxCheckBox*>(child);
        if (!box) continue;
        int weekday = -1;
        for (int w = 0; w < 7; ++w)
          if (box->GetLabel() == englishWeekDayName(w)) weekday = w;
        ASSERT_GE(weekday, 0) << box->GetLabel();
        mOrder.push_back(box->GetLabel());
        if (box->GetValue()) mOpenedTicked |= weekdayBit(weekday);
        box->SetValue((tick & weekdayBit(weekday)) != 0);
      }
    };
    harness::answerNext(answer);
  }

  WeekdaySet mOpenedTicked = kNoWeekdays;
  std::vector<wxString> mOrder;
};

constexpr WeekdaySet kWeekend = weekdayBit(0) | weekdayBit(6);

TEST_F(OnTrack, ReplanProposesTodaysPageAndSpreadsTheRestFromToday) {
  // Started five days ago; today's row begins at page 151.
  const wxDateTime now = today();
  enter(1, 300, addDays(now, -5), addDays(now, 4));
  showPlan();
  const std::vector<Row> before = rows();
  ASSERT_EQ(before.size(), 10u);
  EXPECT_EQ(before[5].date, formatDate(now));

  harness::clearShown();
  reply(wxID_OK, "120");
  harness::sendMenu(ID_REPLAN);
  harness::flushUi();
  ASSERT_EQ(harness::shown().size(), 1u);
  const ShownDialog& asked = harness::shown()[0];
  EXPECT_EQ(asked.kind, "number");
  EXPECT_EQ(asked.caption, "Re-plan from today");
  EXPECT_EQ(asked.value, before[5].from);
  EXPECT_TRUE(asked.message.Contains("Which page do you read first today"))
      << asked.message;

  // Start today at page 120; finish, last page and title stay.
  EXPECT_TRUE(same(ui().pDateStart->GetDate(), now));
  EXPECT_TRUE(same(ui().pDateFinish->GetDate(), addDays(now, 4)));
  EXPECT_EQ(ui().pSpinFirst->GetValue(), 120);
  EXPECT_EQ(ui().pSpinLast->GetValue(), 300);
  const std::vector<Row> after = rows();
  ASSERT_EQ(after.size(), 5u);
  EXPECT_EQ(after[0].date, formatDate(now));
  EXPECT_EQ(after[0].from, "120");
  EXPECT_EQ(after[4].to, "300");

  // Saved, it is an ordinary plan file of the new plan.
  harness::sendMenu(ID_SAVE);
  harness::flushUi();
  const std::string saved = readFile(harness::booksDir() + "/Emma.qrp");
  char start[32], finish[32];
  std::snprintf(start, sizeof start, "%g", serialOf(now));
  std::snprintf(finish, sizeof finish, "%g", serialOf(addDays(now, 4)));
  EXPECT_EQ(saved, std::string("Emma\r\n120\r\n300\r\n") + start + "\r\n" +
                       finish + "\r\n");
}

TEST_F(OnTrack, ReplanRefusesAPlanThatIsOverAndCancelChangesNothing) {
  const wxDateTime now = today();
  enter(1, 300, addDays(now, -9), addDays(now, -1));
  harness::clearShown();
  harness::sendMenu(ID_REPLAN);
  harness::flushUi();
  ASSERT_EQ(harness::shown().size(), 1u);
  EXPECT_EQ(harness::shown()[0].kind, "message");
  EXPECT_TRUE(harness::shown()[0].message.Contains("is after the finish date"))
      << harness::shown()[0].message;
  EXPECT_TRUE(same(ui().pDateStart->GetDate(), addDays(now, -9)));

  // Not started yet: the first page is proposed; Cancel keeps the plan.
  enter(40, 300, addDays(now, 3), addDays(now, 9));
  harness::clearShown();
  reply(wxID_CANCEL, "200");
  harness::sendMenu(ID_REPLAN);
  harness::flushUi();
  ASSERT_EQ(harness::shown().size(), 1u);
  EXPECT_EQ(harness::shown()[0].value, "40");
  EXPECT_EQ(ui().pSpinFirst->GetValue(), 40);
  EXPECT_TRUE(same(ui().pDateStart->GetDate(), addDays(now, 3)));
}

TEST_F(OnTrack, WeeklyDaysOffMarkTheSpanAndUntickingTakesOnlyThoseAway) {
  const wxDateTime now = today();
  const wxDateTime finish = addDays(now, 27);
  // One Wednesday marked by hand, which the weekly marks leave alone.
  wxDateTime wednesday = now;
  while (wednesday.GetWeekDay() != wxDateTime::Wed) wednesday = next(wednesday);
  DaysOff list = freshDaysOff();
  toggleDayOff(list, wednesday);
  enter(1, 280, now, finish, list);
  showPlan();

  answerWeekdays(kWeekend);
  harness::sendMenu(ID_WEEKLY_OFF);
  harness::flushUi();
  // Sunday first, as the calendars show the week; nothing ticked yet.
  ASSERT_EQ(mOrder.size(), 7u);
  EXPECT_EQ(mOrder.front(), "Sunday");
  EXPECT_EQ(mOrder.back(), "Saturday");
  EXPECT_EQ(mOpenedTicked, kNoWeekdays);

  // The hand-made mark first, then every weekend date in date order.
  DaysOff expected = {0, 0, dayIndexOf(wednesday)};
  for (wxDateTime d = now; notAfter(d, finish); d = next(d))
    if (d.GetWeekDay() == wxDateTime::Sat || d.GetWeekDay() == wxDateTime::Sun)
      expected.push_back(dayIndexOf(d));
  EXPECT_EQ(ui().mvecDaysOff, expected);
  // The plan page followed: every weekend row and the Wednesday are off.
  for (const Row& row : rows()) {
    const bool weekend =
        row.date.StartsWith("Saturday") || row.date.StartsWith("Sunday");
    EXPECT_EQ(row.from == "my day",
              weekend || row.date == formatDate(wednesday))
        << row.date;
  }

  // Opened again, the weekend is ticked; unticking Saturday frees exactly
  // the Saturdays.
  answerWeekdays(weekdayBit(0));
  harness::sendMenu(ID_WEEKLY_OFF);
  harness::flushUi();
  EXPECT_EQ(mOpenedTicked, kWeekend);
  for (wxDateTime d = now; notAfter(d, finish); d = next(d)) {
    const bool off = d.GetWeekDay() == wxDateTime::Sun || same(d, wednesday);
    EXPECT_EQ(dayOffPosition(ui().mvecDaysOff, d) != 0, off) << formatDate(d);
  }
}

TEST_F(OnTrack, WeeklyDaysOffPastTheLimitChangeNothing) {
  const wxDateTime now = today();
  enter(1, 2000, now, addDays(now, kMaxPlanDays - 1));
  // Days of 2002 and on, before the plan: with the weekends of ten years
  // the list would pass its limit.
  DaysOff nearlyFull = freshDaysOff();
  for (int32_t i = 1; i <= kMaxDaysOff - 500; ++i) nearlyFull.push_back(i);
  ui().mvecDaysOff = nearlyFull;
  harness::clearShown();
  answerWeekdays(kWeekend);
  harness::sendMenu(ID_WEEKLY_OFF);
  harness::flushUi();
  ASSERT_EQ(harness::shown().size(), 2u);
  EXPECT_EQ(harness::shown()[1].kind, "message");
  EXPECT_TRUE(harness::shown()[1].message.Contains("at most 10000"))
      << harness::shown()[1].message;
  EXPECT_EQ(ui().mvecDaysOff, nearlyFull);
}

TEST_F(OnTrack, PaceSetsTheEarliestFinishThatKeepsEveryDayWithinIt) {
  const wxDateTime now = today();
  enter(1, 100, now, now);
  // Sundays off every week, carried on past the old finish.
  answerWeekdays(weekdayBit(0));
  harness::sendMenu(ID_WEEKLY_OFF);
  harness::flushUi();
  reply(wxID_OK, "10");
  harness::sendMenu(ID_PACE);
  harness::flushUi();
  ASSERT_EQ(ui().pNotebook->GetSelection(), PAGE_PLAN);

  const std::vector<Row> table = rows();
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(table.back().date, formatDate(ui().pDateFinish->GetDate()));
  EXPECT_EQ(table.back().to, "100");
  int readingDays = 0;
  for (const Row& row : table) {
    const bool sunday = row.date.StartsWith("Sunday");
    EXPECT_EQ(row.from == "my day", sunday) << row.date;
    if (sunday) continue;
    ++readingDays;
    EXPECT_LE(std::atoi(row.to) - std::atoi(row.from) + 1, 10) << row.date;
  }
  // 100 pages at 10 a day need 11 reading days: the first day reads one
  // page more than the share.
  EXPECT_EQ(readingDays, 11);
}

TEST_F(OnTrack, TodaysRowIsBoldItsPagesInViewAndF1InADialogOpensTheHelpPage) {
  const wxDateTime now = today();
  enter(1, 600, addDays(now, -40), addDays(now, 19));
  showPlan();
  wxGrid* grid = ui().pGridPlan;
  const int todayRow = 40;
  ASSERT_EQ(grid->GetCellValue(todayRow, 0), formatDate(now));
  EXPECT_EQ(grid->GetCellFont(todayRow, 1).GetWeight(), wxFONTWEIGHT_BOLD);
  EXPECT_NE(grid->GetCellFont(todayRow + 1, 1).GetWeight(), wxFONTWEIGHT_BOLD);
  EXPECT_NE(grid->GetCellBackgroundColour(todayRow, 0),
            grid->GetCellBackgroundColour(todayRow + 1, 0));
  // The row lies below the page's first screen, which stays at the
  // sentence: a line under the sentence says today's pages instead.
  EXPECT_EQ(ui().pPanPlan->GetViewStart(), wxPoint(0, 0));
  ASSERT_NE(ui().pTextToday, nullptr);
  EXPECT_TRUE(ui().pTextToday->IsShown());
  EXPECT_EQ(ui().pTextToday->GetLabelText(),
            "Today, " + formatDate(now, "%A %B %d") + ": pages " +
                grid->GetCellValue(todayRow, 1) + " to " +
                grid->GetCellValue(todayRow, 2) + ".");
  harness::screenshot(ui().pFrame, "on-track-today.png");

  // F1 in the pace dialog: the help opens at Staying on track and the plan
  // stays as it was.
  reply(wxID_HELP, "");
  harness::sendMenu(ID_PACE);
  harness::flushUi();
  EXPECT_TRUE(same(ui().pDateFinish->GetDate(), addDays(now, 19)));
  ASSERT_NE(ui().pHelp->GetFrame(), nullptr);
  EXPECT_TRUE(
      ui().pHelp->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().EndsWith(
          "QRNSTrack.htm"));
  // F1 on the window still shows the page in front.
  EXPECT_EQ(ui().mstrHelpTopic, "QRNSPlan.htm");
  ui().pHelp->GetFrame()->Close(true);
  harness::flushUi();
}

TEST_F(OnTrack, APlanReplannedOnTheCommandLineOpensInTheWindow) {
  const std::string folder = std::string(harness::booksDir().fn_str());
  char old[128];
  std::snprintf(old, sizeof old, "Old\r\n1\r\n300\r\n%g\r\n%g\r\n",
                serialOf(addDays(today(), -10)),
                serialOf(addDays(today(), 30)));
  writeFile(folder + "/Old.qrp", old);
  const std::string command = std::string("'") + VELISTO_BINARY +
                              "' --replan '" + folder + "/Old.qrp' 75 '" +
                              folder + "/New.qrp' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  reply(wxID_OK, harness::booksDir() + "/New.qrp");
  harness::sendMenu(ID_OPEN);
  harness::flushUi();
  EXPECT_EQ(ui().pTextTitle->GetValue(), "Old");
  EXPECT_EQ(ui().pSpinFirst->GetValue(), 75);
  EXPECT_EQ(ui().pSpinLast->GetValue(), 300);
  EXPECT_TRUE(same(ui().pDateStart->GetDate(), today()));
}

// Start after another plan: the plan files in the books folder to choose
// from, the plan moved to the reading day after the other's finish with its
// weekly days off, said, shown on the plan page and written by Save.
TEST_F(OnTrack, StartAfterAnotherPlanMovesThePlanAndSaveWritesIt) {
  const wxDateTime now = today();
  // Dune finishes on a Saturday three weeks on or more; Emma reads no
  // Sundays, so she starts on the Monday.
  wxDateTime duneFinish = addDays(now, 21);
  while (duneFinish.GetWeekDay() != wxDateTime::Sat)
    duneFinish = next(duneFinish);
  char dune[128];
  std::snprintf(dune, sizeof dune, "Dune\r\n1\r\n400\r\n%g\r\n%g\r\n",
                serialOf(now), serialOf(duneFinish));
  writeFile(std::string(harness::booksDir().fn_str()) + "/Dune.qrp", dune);
  enter(1, 300, now, addDays(now, 9));
  answerWeekdays(weekdayBit(0));
  harness::sendMenu(ID_WEEKLY_OFF);
  harness::flushUi();

  harness::resetDebugLog();
  harness::clearShown();
  reply(wxID_OK, harness::booksDir() + "/Dune.qrp");
  harness::sendMenu(ID_START_AFTER);
  harness::flushUi();
  const wxDateTime start = addDays(duneFinish, 2);
  const wxDateTime finish = addDays(start, 9);
  ASSERT_EQ(harness::shown().size(), 2u);
  const ShownDialog& selector = harness::shown()[0];
  EXPECT_EQ(selector.kind, "file");
  EXPECT_EQ(selector.message, "Start after another plan");
  EXPECT_EQ(selector.folder, "../Data/Books/");
  EXPECT_EQ(selector.wildcard, "*.qrp");
  EXPECT_EQ(harness::shown()[1].kind, "message");
  EXPECT_EQ(harness::shown()[1].caption, "Start after another plan");
  EXPECT_EQ(harness::shown()[1].message,
            "Emma now starts on " + formatDate(start) +
                ", the reading day after Dune's finish.");

  ASSERT_EQ(ui().pNotebook->GetSelection(), PAGE_PLAN);
  EXPECT_TRUE(same(ui().pDateStart->GetDate(), start));
  EXPECT_TRUE(same(ui().pDateFinish->GetDate(), finish));
  const std::vector<Row> table = rows();
  ASSERT_EQ(table.size(), 10u);
  EXPECT_EQ(table.front().date, formatDate(start));
  EXPECT_EQ(table.front().from, "1");
  EXPECT_EQ(table.back().date, formatDate(finish));
  EXPECT_EQ(table.back().to, "300");
  for (const Row& row : table)
    EXPECT_EQ(row.from == "my day", row.date.StartsWith("Sunday")) << row.date;
  harness::screenshot(ui().pFrame, "start-after.png");
  const std::string trace = harness::debugLog();
  const size_t asked = trace.find(" C01_OnStartAfter\n");
  ASSERT_NE(asked, std::string::npos) << trace;
  EXPECT_NE(
      trace.find(" C01_OnStartAfter " + formatDate(start).utf8_string() + "\n",
                 asked),
      std::string::npos)
      << trace;

  // Save writes the new dates and the one Sunday of the new span.
  harness::sendMenu(ID_SAVE);
  harness::flushUi();
  char dates[96];
  std::snprintf(dates, sizeof dates, "%g\r\n%g\r\n%d\r\n", serialOf(start),
                serialOf(finish), dayIndexOf(addDays(start, 6)));
  EXPECT_EQ(readFile(harness::booksDir() + "/Emma.qrp"),
            std::string("Emma\r\n1\r\n300\r\n") + dates);
}

}  // namespace
