// A plan past the limits on its span, its days off or its title never gets
// into the window: Open refuses the file whole, and a pick on a calendar
// that would make the plan too long is refused and moved back within it.
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../calendar/day_clicks.h"
#include "../plan/date_picks.h"
#include "DatePanel.h"
#include "dates.h"
#include "gui_harness.h"
#include "log.h"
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
    ui().pTextTitle->SetValue("Emma");
    harness::typePage(ui().pSpinFirst, 5);
    harness::typePage(ui().pSpinLast, 400);
    harness::putDate(ui().pDateStart, emmaStart_);
    harness::putDate(ui().pDateFinish, emmaFinish_);
    ui().mvecDaysOff = emmaDaysOff_;
  }

  void expectEmma() {
    EXPECT_EQ(ui().pTextTitle->GetValue(), "Emma");
    EXPECT_EQ(ui().pSpinFirst->GetValue(), 5);
    EXPECT_EQ(ui().pSpinLast->GetValue(), 400);
    EXPECT_TRUE(same(ui().pDateStart->GetDate(), emmaStart_));
    EXPECT_TRUE(same(ui().pDateFinish->GetDate(), emmaFinish_));
    EXPECT_EQ(ui().mvecDaysOff, emmaDaysOff_);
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
  // Multi-year read-throughs: three years with every weekend off, and a
  // list of un-marked days as an older save could leave.
  const wxDateTime threeYears = addDays(start, 3 * 365);
  std::string weekends;
  for (wxDateTime d = start; !before(threeYears, d); d = next(d))
    if (d.GetWeekDay() == wxDateTime::Sat || d.GetWeekDay() == wxDateTime::Sun)
      weekends += std::to_string(dayIndexOf(d)) + "\r\n";
  std::string zeros;
  for (int i = 0; i < 121; ++i) zeros += "0\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    const char* limit;  // nullptr: the plan is within every limit
    const char* title;  // for a plan within them: what Open shows
    wxDateTime finish;
  };
  const Case cases[] = {
      {"span.qrp",
       "Long\r\n1\r\n900\r\n" + serialLine(start) +
           serialLine(addDays(start, kMaxPlanDays)),
       "a plan can run for at most 3660 days (ten years)",
       nullptr,
       {}},
      {"last_day.qrp",
       "Far\r\n1\r\n900\r\n" + serialLine(start) + "99999999\r\n",
       "a plan can run for at most 3660 days (ten years)",
       nullptr,
       {}},
      {"days_off.qrp",
       "Many\r\n1\r\n900\r\n" + dates + allowed + "10001\r\n",
       "the plan lists 10001 days off; a plan can list at most 10000",
       nullptr,
       {}},
      {"title.qrp",
       std::string(501, 'T') + "\r\n1\r\n900\r\n" + dates,
       "a title can be at most 500",
       nullptr,
       {}},
      {"inside.qrp", "Inside\r\n1\r\n900\r\n" + dates + allowed, nullptr,
       "Inside", addDays(start, kMaxPlanDays - 1)},
      {"three_years.qrp",
       "Three\r\n1\r\n900\r\n" + serialLine(start) + serialLine(threeYears) +
           weekends,
       nullptr, "Three", threeYears},
      {"zeros.qrp",
       "Zeros\r\n1\r\n900\r\n" + serialLine(start) +
           serialLine(addDays(start, 30)) + zeros,
       nullptr, "Zeros", addDays(start, 30)},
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
      EXPECT_EQ(ui().pTextTitle->GetValue(), c.title);
      // Every line after the fifth is a days-off entry.
      const size_t lines = std::count(c.bytes.begin(), c.bytes.end(), '\n');
      EXPECT_EQ(ui().mvecDaysOff.size(), lines - 5 + 2);
      EXPECT_TRUE(same(ui().pDateFinish->GetDate(), c.finish));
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
  put(ui().pDateStart, start);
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
    const wxDateTime finish = drawnDay(ui().pDateFinish, c.from, c.step);
    begin();
    pick(ui().pDateFinish, finish);
    if (!c.refused) {
      EXPECT_TRUE(logBoxes().empty());
      EXPECT_TRUE(same(ui().pDateFinish->GetDate(), finish));
      EXPECT_EQ(recordCount("C01_setFinishPanel"), 1);
      continue;
    }
    EXPECT_EQ(logBoxes(),
              std::vector<wxString>{finishTooLate(start, finish, lastAllowed)});
    EXPECT_TRUE(same(ui().pDateFinish->GetDate(), lastAllowed));
    EXPECT_TRUE(same(ui().pDateStart->GetDate(), start));
    EXPECT_EQ(recordCount("C01_setFinishPanel"), 0);
  }
}

TEST_F(PlanLimits, ARefusedStartPickNeverLeavesThePlanTooLong) {
  // A start before today is refused and stays picked, unless that would put
  // it more than the limit before the finish.
  show(1);
  const wxDateTime finish = addDays(today(), kMaxPlanDays - 1);
  put(ui().pDateFinish, finish);
  const wxDateTime past = drawnDay(ui().pDateStart, previous(today()), -1);
  begin();
  pick(ui().pDateStart, past);
  const wxDateTime first = addDays(finish, 1 - kMaxPlanDays);
  EXPECT_EQ(logBoxes(),
            std::vector<wxString>{
                "You can not start reading before today.\n\nIf you have "
                "already read some of the book, change your start page on "
                "the book tab.\n" +
                startTooEarly(past, finish, first)});
  EXPECT_TRUE(same(ui().pDateStart->GetDate(), first));
  EXPECT_TRUE(same(ui().pDateFinish->GetDate(), finish));
  EXPECT_EQ(recordCount("C01_setStartPanel"), 0);
}

TEST_F(PlanLimits, ANewDayOffPastTheLimitIsRefusedButUnmarkingWorks) {
  const std::vector<wxDateTime> drawn = showDaysOffOfNextMonth();
  ASSERT_EQ(drawn.size(), 2u);
  const wxDateTime marked = drawn[0], other = drawn[1];
  // A full list: one of the shown days and days from 2056 on, far from the
  // shown ones.
  DaysOff full{0, 0, dayIndexOf(marked)};
  for (int32_t i = 1; i < kMaxDaysOff; ++i) full.push_back(20000 + i);
  ui().mvecDaysOff = full;
  begin();

  pick(ui().pDateOff[0], other);
  EXPECT_EQ(logBoxes(), std::vector<wxString>{daysOffFull()});
  EXPECT_EQ(ui().mvecDaysOff, full);

  harness::clearShown();
  pick(ui().pDateOff[0], marked);
  EXPECT_TRUE(logBoxes().empty());
  EXPECT_EQ(ui().mvecDaysOff[2], 0) << "un-marked";
}

// The records of DEBUG.txt without their time stamps.
std::vector<std::string> traceRecords() {
  const std::string text = harness::debugLog();
  std::vector<std::string> lines;
  size_t begin = text.empty() || text[0] != ' ' ? 0 : 1;
  for (size_t end; (end = text.find('\n', begin)) != std::string::npos;
       begin = end + 1) {
    const std::string line = text.substr(begin, end - begin);
    lines.push_back(line.substr(line.find(' ') + 1));
  }
  return lines;
}

bool isSummary(const std::string& record) {
  return record.rfind("QRNS0101 ", 0) == 0 && record.size() > 17 &&
         record.compare(record.size() - 17, 17, " records left out") == 0;
}

TEST_F(PlanLimits, ABigPlansPlanPageWritesTheBoundThenOneSummary) {
  // Ten years with a thousand days off before them: every day of the table
  // looks through the whole list, a few million records unbounded.
  const wxDateTime start = addDays(today(), 1);
  const wxDateTime finish = addDays(start, kMaxPlanDays - 1);
  ui().pTextTitle->SetValue("Ten Years");
  harness::typePage(ui().pSpinLast, 9000);
  harness::putDate(ui().pDateStart, start);
  harness::putDate(ui().pDateFinish, finish);
  DaysOff list = freshDaysOff();
  for (int32_t i = 1; i <= 1000; ++i) list.push_back(i);
  ui().mvecDaysOff = list;
  harness::resetDebugLog();

  harness::sendMenu(ID_PAGE_PLAN);
  harness::flushUi();
  const std::vector<std::string> records = traceRecords();

  EXPECT_EQ(ui().pNotebook->GetSelection(), PAGE_PLAN);
  EXPECT_EQ(ui().pGridPlan->GetCellValue(kMaxPlanDays - 1, 0),
            formatDate(finish));
  // The command's records up to the bound, its summary, then whatever the
  // commands after it (painting) wrote.
  ASSERT_GT(records.size(), size_t(kLargePlanRecordBound));
  EXPECT_EQ(std::count_if(records.begin(), records.end(), isSummary), 1);
  EXPECT_NE(std::find(records.begin(), records.end(), "QRNS0101 C01_setPlan"),
            records.end());
  EXPECT_EQ(records[kLargePlanRecordBound - 1].rfind("C01_dayOff ", 0), 0u);
  // Each day looks through 1002 entries: 1004 records.
  const long unbounded = long{kMaxPlanDays} * 1004;
  const std::string& summary = records[kLargePlanRecordBound];
  ASSERT_TRUE(isSummary(summary)) << summary;
  const long leftOut = std::stol(summary.substr(9));
  EXPECT_GT(leftOut + kLargePlanRecordBound, unbounded);
  EXPECT_LT(leftOut + kLargePlanRecordBound, unbounded + 50000);

  // The next command has its records again.
  harness::resetDebugLog();
  harness::sendMenu(ID_PAGE_START);
  harness::flushUi();
  const std::vector<std::string> after = traceRecords();
  EXPECT_FALSE(after.empty());
  EXPECT_EQ(std::count_if(after.begin(), after.end(), isSummary), 0);
}

TEST_F(PlanLimits, APlanAtTheOldLimitsIsTracedWholeByEveryCommand) {
  // Two years with 120 days off, none of them matching a day: the most
  // records any plan within the old limits made.
  const wxDateTime start = addDays(today(), 1);
  ui().pTextTitle->SetValue("Two Years");
  harness::typePage(ui().pSpinLast, 900);
  harness::putDate(ui().pDateStart, start);
  harness::putDate(ui().pDateFinish, addDays(start, 731));
  DaysOff list = freshDaysOff();
  for (int32_t i = 1; i <= 120; ++i) list.push_back(i);
  ui().mvecDaysOff = list;
  struct Command {
    const char* what;
    int id;
    const char* file;  // answered to the file dialog, if any
  };
  const Command commands[] = {
      {"plan page", ID_PAGE_PLAN, nullptr},
      {"CSV", ID_EXPORT_CSV, "two.csv"},
      {"calendar", ID_EXPORT_ICS, "two.ics"},
      {"PDF", ID_EXPORT_PDF, "two.pdf"},
      {"preview", ID_PREVIEW, nullptr},
      {"days-off page", ID_PAGE_OFF, nullptr},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.what);
    if (c.file)
      harness::answerNext({wxID_OK, harness::workDir() + "/" + c.file});
    harness::resetDebugLog();
    harness::sendMenu(c.id);
    harness::flushUi();
    const std::vector<std::string> records = traceRecords();
    EXPECT_LT(records.size(), size_t(kCommandRecordBound));
    EXPECT_EQ(std::count_if(records.begin(), records.end(), isSummary), 0);
    for (const std::string& r : records)
      if (isSummary(r)) std::printf("%s: %s\n", c.what, r.c_str());
    std::printf("%s: %zu records\n", c.what, records.size());
  }
  for (wxWindow* top : wxTopLevelWindows)
    // Closed as its close box would, which gives the main window back.
    if (top != ui().pFrame) top->Close(true);
  harness::flushUi();
  // The plan page's table: 732 days, each test looking through all 122
  // entries.
  harness::resetDebugLog();
  harness::sendMenu(ID_PAGE_PLAN);
  harness::flushUi();
  const std::vector<std::string> records = traceRecords();
  EXPECT_EQ(std::count_if(records.begin(), records.end(),
                          [](const std::string& r) {
                            return r.rfind("C01_dayOff not one of 122", 0) == 0;
                          }),
            732);
}

}  // namespace

TEST_F(PlanLimits, TheTitleFieldTakesNoMoreThanATitleMayHold) {
  // What cannot be typed cannot be saved into a plan that Open would then
  // refuse: typing stops at the limit.
  wxTextCtrl* title = ui().pTextTitle;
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
  EXPECT_EQ(ui().mstrTitle, title->GetValue());
}
