// A plan past the limits on its span, its days off or its title never gets
// into the window: Open refuses the file whole, and a pick on a calendar
// that would make the plan too long is refused and moved back within it.
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "../calendar/day_clicks.h"
#include "../plan/date_picks.h"
#include "DatePanel.h"
#include "dates.h"
#include "gui_harness.h"
#include "plan_file.h"
#include "plan_limits.h"
#include "test_support.h"

namespace {

wxString book(const wxString& name) { return harness::booksDir() + "/" + name; }

// A date as a plan file's start or finish line.
std::string serialLine(const wxDateTime& d) {
  return std::to_string(static_cast<long>(serialOf(d))) + ".5\r\n";
}

class PlanLimits : public DatePickTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    harness::resetDebugLog();
  }

  void holdEmma() {
    app().pTextTitle->SetValue("Emma");
    app().pSpinFirst->SetValue(5);
    app().pSpinLast->SetValue(400);
    app().pDateStart->SetSerial(serialOf(emmaStart_));
    app().pDateFinish->SetSerial(serialOf(emmaFinish_));
    app().mvecDaysOff = emmaDaysOff_;
  }

  void expectEmma() {
    EXPECT_EQ(app().pTextTitle->GetValue(), "Emma");
    EXPECT_EQ(app().pSpinFirst->GetValue(), 5);
    EXPECT_EQ(app().pSpinLast->GetValue(), 400);
    EXPECT_TRUE(same(app().pDateStart->GetDate(), emmaStart_));
    EXPECT_TRUE(same(app().pDateFinish->GetDate(), emmaFinish_));
    EXPECT_EQ(app().mvecDaysOff, emmaDaysOff_);
  }

  const wxDateTime emmaStart_ = addDays(today(), 1);
  const wxDateTime emmaFinish_ = addDays(today(), 30);
  const DaysOff emmaDaysOff_{0, 0, dayIndexOf(addDays(today(), 3)), 0};
};

TEST_F(PlanLimits, OpenRefusesAPlanPastALimitWholeAndChangesNothing) {
  const wxDateTime start = addDays(today(), 7);
  std::string allowed;
  for (int i = 1; i <= kMaxDaysOff; ++i) allowed += std::to_string(i) + "\r\n";
  const std::string dates =
      serialLine(start) + serialLine(addDays(start, kMaxPlanDays - 1));
  struct Case {
    const char* name;
    std::string bytes;
    const char* limit;  // nullptr: the plan is within every limit
  };
  const Case cases[] = {
      {"span.qrp",
       "Long\r\n1\r\n900\r\n" + serialLine(start) +
           serialLine(addDays(start, kMaxPlanDays)),
       "a plan can run for at most 732 days (two years)"},
      {"last_day.qrp",
       "Far\r\n1\r\n900\r\n" + serialLine(start) + "99999999\r\n",
       "a plan can run for at most 732 days (two years)"},
      {"days_off.qrp", "Many\r\n1\r\n900\r\n" + dates + allowed + "121\r\n",
       "the plan lists 121 days off; a plan can list at most 120"},
      {"title.qrp", std::string(501, 'T') + "\r\n1\r\n900\r\n" + dates,
       "a title can be at most 500"},
      {"inside.qrp", "Inside\r\n1\r\n900\r\n" + dates + allowed, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    holdEmma();
    show(0);
    writeFile(book(c.name), c.bytes);
    begin();
    harness::answerNext({wxID_OK, book(c.name)});
    harness::sendMenu(ID_OPEN);
    harness::flushUi();

    const auto& shown = harness::shown();
    if (c.limit == nullptr) {
      // The file selector, then the question about Emma, let go.
      ASSERT_EQ(shown.size(), 2u);
      EXPECT_EQ(shown[1].message, "Save changes to Emma?");
      EXPECT_EQ(app().pTextTitle->GetValue(), "Inside");
      EXPECT_EQ(app().mvecDaysOff.size(), size_t{kMaxDaysOff} + 2);
      EXPECT_TRUE(
          same(app().pDateFinish->GetDate(), addDays(start, kMaxPlanDays - 1)));
      continue;
    }
    expectEmma();
    ASSERT_EQ(shown.size(), 2u);
    const ShownDialog& box = shown[1];
    EXPECT_EQ(box.kind, "message");
    // The harness's file dialog answers with the path made absolute.
    EXPECT_TRUE(box.message.StartsWith("can not open ")) << box.message;
    EXPECT_TRUE(box.message.BeforeFirst('\n').EndsWith(c.name)) << box.message;
    EXPECT_NE(box.message.Find(c.limit), wxNOT_FOUND) << box.message;
    EXPECT_TRUE(box.style & wxICON_EXCLAMATION);
    EXPECT_EQ(recordCount("C01_OnOpen opened"), 0);
  }
}

TEST_F(PlanLimits, APickThatMakesThePlanTooLongIsRefusedAndMovedBack) {
  show(2);
  const wxDateTime start = today();
  put(app().pDateStart, start);
  const wxDateTime lastAllowed = addDays(start, kMaxPlanDays - 1);
  struct Case {
    const char* what;
    wxDateTime from;  // the day looked for, a step at a time
    int step;
    bool refused;
  };
  const Case cases[] = {
      {"the last day the limit allows, or earlier", lastAllowed, -1, false},
      {"a day after it", addDays(lastAllowed, 1), 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const wxDateTime finish = drawnDay(app().pDateFinish, c.from, c.step);
    begin();
    pick(app().pDateFinish, finish);
    if (!c.refused) {
      EXPECT_TRUE(logBoxes().empty());
      EXPECT_TRUE(same(app().pDateFinish->GetDate(), finish));
      EXPECT_EQ(recordCount("C01_setFinishPanel"), 1);
      continue;
    }
    EXPECT_EQ(logBoxes(),
              std::vector<wxString>{finishTooLate(start, finish, lastAllowed)});
    EXPECT_TRUE(same(app().pDateFinish->GetDate(), lastAllowed));
    EXPECT_TRUE(same(app().pDateStart->GetDate(), start));
    EXPECT_EQ(recordCount("C01_setFinishPanel"), 0);
  }
}

TEST_F(PlanLimits, ARefusedStartPickNeverLeavesThePlanTooLong) {
  // A start before today is refused and stays picked, unless that would put
  // it more than the limit before the finish.
  show(1);
  const wxDateTime finish = addDays(today(), kMaxPlanDays - 1);
  put(app().pDateFinish, finish);
  const wxDateTime past = drawnDay(app().pDateStart, previous(today()), -1);
  begin();
  pick(app().pDateStart, past);
  const wxDateTime first = addDays(finish, 1 - kMaxPlanDays);
  EXPECT_EQ(logBoxes(),
            std::vector<wxString>{
                "You can not start reading before today.\n\nIf you have "
                "already read some of the book, change your start page on "
                "the book tab.\n" +
                startTooEarly(past, finish, first)});
  EXPECT_TRUE(same(app().pDateStart->GetDate(), first));
  EXPECT_TRUE(same(app().pDateFinish->GetDate(), finish));
  EXPECT_EQ(recordCount("C01_setStartPanel"), 0);
}

TEST_F(PlanLimits, ANewDayOffPastTheLimitIsRefusedButUnmarkingWorks) {
  const std::vector<wxDateTime> drawn = showDaysOffOfNextMonth();
  ASSERT_EQ(drawn.size(), 2u);
  const wxDateTime marked = drawn[0], other = drawn[1];
  // A full list: one of the shown days and 999 days of 2002.
  DaysOff full{0, 0, dayIndexOf(marked)};
  for (int32_t i = 1; i < kMaxDaysOff; ++i) full.push_back(i);
  app().mvecDaysOff = full;
  begin();

  pick(app().pDateOff[0], other);
  EXPECT_EQ(logBoxes(), std::vector<wxString>{daysOffFull()});
  EXPECT_EQ(app().mvecDaysOff, full);

  harness::clearShown();
  pick(app().pDateOff[0], marked);
  EXPECT_TRUE(logBoxes().empty());
  EXPECT_EQ(app().mvecDaysOff[2], 0) << "un-marked";
}

}  // namespace

TEST_F(PlanLimits, TheTitleFieldTakesNoMoreThanATitleMayHold) {
  // What cannot be typed cannot be saved into a plan that Open would then
  // refuse: typing stops at the limit.
  wxTextCtrl* title = app().pTextTitle;
  // Shorter than the file format allows: what Save can name a file after.
  const size_t most = kMaxStemBytes;
  title->SetValue(wxString('T', most - 5));
  title->SetFocus();
  title->SetInsertionPointEnd();
  wxUIActionSimulator sim;
  sim.MouseMove(title->GetScreenRect().GetPosition() + wxPoint(5, 5));
  harness::flushUi();
  sim.Text("abcdefghij");
  harness::flushUi();
  EXPECT_EQ(title->GetValue(), wxString('T', most - 5) + "abcde");
  EXPECT_EQ(app().mstrTitle, title->GetValue());
}
