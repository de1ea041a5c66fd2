// Log my reading through the real menu and dialog: the log beside the plan,
// the ahead-or-behind line under the sentence, the chart beside the table,
// a damaged log refused, an old log taken over or let be, and Re-plan's
// proposal after a log.
#include <sys/stat.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "C01App.h"
#include "DatePanel.h"
#include "dates.h"
#include "gui_harness.h"
#include "plan_file.h"
#include "progress_chart.h"
#include "progress_file.h"
#include "run_program.h"
#include "test_support.h"

namespace {

// A title no other window test uses: the log it leaves must not reach them.
constexpr const char* kTitle = "Middlemarch";

std::string logIso(const wxDateTime& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year(d), month(d),
                dayOfMonth(d));
  return text;
}

class LogReading : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    std::remove(logPath().c_str());
  }
  void TearDown() override { std::remove(logPath().c_str()); }

  std::string logPath() const {
    return (harness::booksDir() + "/" + kTitle + kProgressSuffix).utf8_string();
  }

  // 300 pages over 10 days, started four days ago, day 2 off.
  void enter() {
    const wxDateTime now = today();
    ui().pTextTitle->SetValue(kTitle);
    harness::typePage(ui().pSpinFirst, 1);
    harness::typePage(ui().pSpinLast, 300);
    harness::putDate(ui().pDateStart, addDays(now, -4));
    harness::putDate(ui().pDateFinish, addDays(now, 5));
    ui().mvecDaysOff = {0, 0, dayIndexOf(addDays(now, -2))};
    harness::sendMenu(ID_PAGE_PLAN);
    harness::flushUi();
    ASSERT_EQ(ui().pNotebook->GetSelection(), PAGE_PLAN);
  }

  // Logs page through Action > Log my reading; the dialog as it was shown.
  ShownDialog logPage(const wxString& page, int id = wxID_OK) {
    harness::clearShown();
    DialogAnswer answer;
    answer.id = id;
    answer.value = page;
    harness::answerNext(answer);
    harness::sendMenu(ID_LOG_READING);
    harness::flushUi();
    EXPECT_EQ(harness::shown().size(), 1u);
    return harness::shown().empty() ? ShownDialog() : harness::shown()[0];
  }

  // The plan enter() makes, as a file at path, opened with File > Open.
  void openCopyAt(const std::string& path, const wxString& title = kTitle) {
    enter();
    PlanFile plan = fileFromPlan(app().C01_document().plan());
    plan.title = title;
    std::string bytes, error;
    ASSERT_TRUE(serialisePlan(plan, bytes, error)) << error;
    writeFile(path, bytes);
    DialogAnswer chosen;
    chosen.value = wxString::FromUTF8(path);
    harness::answerNext(chosen);
    harness::sendMenu(ID_OPEN);
    harness::flushUi();
    ASSERT_EQ(ui().mstrTitle, title);
    harness::sendMenu(ID_PAGE_PLAN);
    harness::flushUi();
    ASSERT_EQ(ui().pNotebook->GetSelection(), PAGE_PLAN);
  }

  std::string inBooks(const std::string& name) const {
    return harness::booksDir().utf8_string() + "/" + name;
  }

  int32_t plannedToday() {
    return PlannedPages(app().C01_planInput()).by(today());
  }
};

}  // namespace

TEST_F(LogReading, TheMenuAsksThePageAndThePlanPageSaysWhereTheReaderStands) {
  enter();
  const int tableTop = ui().pGridPlan->GetPosition().y;
  EXPECT_FALSE(ui().pTextStanding->IsShown());
  const int32_t planned = plannedToday();

  const ShownDialog asked = logPage("0");
  EXPECT_EQ(asked.kind, "number");
  EXPECT_EQ(asked.caption, "Log my reading");
  EXPECT_EQ(asked.value, wxString::Format("%d", planned));
  EXPECT_TRUE(asked.message.Contains(formatDate(today()))) << asked.message;

  struct Case {
    int32_t page;
    wxString sentence;
  };
  const Case cases[] = {
      {planned, "You are on track."},
      {planned + 1, "You are 1 page ahead of your plan."},
      {planned - 12, "You are 12 pages behind your plan."},
      {planned + 30, "You are 30 pages ahead of your plan."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    logPage(wxString::Format("%d", c.page));
    // One line for today, replaced each time.
    EXPECT_EQ(readFile(logPath()), "date,page\r\n" + logIso(today()) + "," +
                                       std::to_string(c.page) + "\r\n");
    ASSERT_TRUE(ui().pTextStanding->IsShown());
    EXPECT_EQ(ui().pTextStanding->GetLabelText(), c.sentence);
    // Under the sentence, above the table, which went down to make room.
    EXPECT_GE(ui().pTextStanding->GetPosition().y,
              ui().pTextPlan->GetRect().GetBottom());
    EXPECT_LE(ui().pTextStanding->GetRect().GetBottom(),
              ui().pGridPlan->GetPosition().y);
    EXPECT_GT(ui().pGridPlan->GetPosition().y, tableTop);
  }
  // At the window's least size there is no room beside the table: the
  // chart stays out of the way rather than cover the table.
  if (ui().pChart->IsShown()) {
    EXPECT_FALSE(ui().pChart->GetRect().Intersects(ui().pGridPlan->GetRect()));
    EXPECT_EQ(ui().pChart->drawn().logged.size(), 1u);
  }

  // Cancel writes nothing.
  const std::string before = readFile(logPath());
  logPage("5", wxID_CANCEL);
  EXPECT_EQ(readFile(logPath()), before);
}

TEST_F(LogReading, ADamagedLogIsNamedAndNeverOverwritten) {
  enter();
  // A date that does not exist is damage like any other: the harness fails
  // the test on any toolkit check it would reach.
  for (const std::string damaged :
       {"date,page\r\nyesterday,40\r\n", "date,page\r\n2003-02-30,40\r\n"}) {
    SCOPED_TRACE(damaged);
    writeFile(logPath(), damaged);
    harness::sendMenu(ID_PAGE_BOOK);
    harness::sendMenu(ID_PAGE_PLAN);
    harness::flushUi();
    // The plan page says so in the line of its own.
    EXPECT_TRUE(ui().pTextStanding->GetLabelText().Contains(logPath()));
    EXPECT_TRUE(ui().pTextStanding->GetLabelText().Contains("line 2"));

    harness::clearShown();
    harness::sendMenu(ID_LOG_READING);
    harness::flushUi();
    ASSERT_EQ(harness::shown().size(), 1u);
    EXPECT_EQ(harness::shown()[0].kind, "message");
    EXPECT_TRUE(harness::shown()[0].message.Contains(logPath()))
        << harness::shown()[0].message;
    EXPECT_TRUE(harness::shown()[0].message.Contains("line 2"));
    EXPECT_TRUE(harness::shown()[0].message.Contains("Nothing was written"));
    EXPECT_EQ(readFile(logPath()), damaged);
  }
}

TEST_F(LogReading, ReplanProposesThePageAfterTheLastOneLogged) {
  enter();
  logPage("77");
  harness::clearShown();
  DialogAnswer cancel;
  cancel.id = wxID_CANCEL;
  harness::answerNext(cancel);
  harness::sendMenu(ID_REPLAN);
  harness::flushUi();
  ASSERT_EQ(harness::shown().size(), 1u);
  EXPECT_EQ(harness::shown()[0].caption, "Re-plan from today");
  EXPECT_EQ(harness::shown()[0].value, "78");
}

// Today's reading logged, then Re-plan from the page after it: the day is
// done, the new plan starts tomorrow and the reader is on track at once.
TEST_F(LogReading, ReplanAfterTodaysLogStartsTomorrowOnTrack) {
  enter();
  logPage("100");
  ASSERT_NE(ui().pTextStanding->GetLabelText(), "You are on track.");
  harness::clearShown();
  DialogAnswer replan;
  replan.value = "101";
  harness::answerNext(replan);
  harness::sendMenu(ID_REPLAN);
  harness::flushUi();
  ASSERT_EQ(harness::shown().size(), 1u);
  const ShownDialog& asked = harness::shown()[0];
  EXPECT_EQ(asked.value, "101");
  const wxDateTime tomorrow = next(today());
  EXPECT_TRUE(asked.message.Contains("first tomorrow, " + formatDate(tomorrow)))
      << asked.message;

  EXPECT_TRUE(same(ui().pDateStart->GetDate(), tomorrow));
  EXPECT_EQ(ui().pSpinFirst->GetValue(), 101);
  ASSERT_EQ(ui().pNotebook->GetSelection(), PAGE_PLAN);
  EXPECT_EQ(ui().pGridPlan->GetCellValue(0, 0), formatDate(tomorrow));
  EXPECT_EQ(ui().pGridPlan->GetCellValue(0, 1), "101");
  EXPECT_EQ(ui().pTextStanding->GetLabelText(), "You are on track.");
  // Logging again today proposes the same page: nothing is due today.
  EXPECT_EQ(logPage("100", wxID_CANCEL).value, "100");
}

TEST_F(LogReading, AnUnsafeTitleGetsNoLog) {
  enter();
  ui().pTextTitle->SetValue("../../outside");
  harness::clearShown();
  harness::sendMenu(ID_LOG_READING);
  harness::flushUi();
  ASSERT_EQ(harness::shown().size(), 1u);
  EXPECT_EQ(harness::shown()[0].kind, "message");
  EXPECT_TRUE(harness::shown()[0].message.Contains("no reading log"));
  EXPECT_EQ(folderEntries((harness::workDir() + "/..").utf8_string())
                .count("outside.progress.csv"),
            0u);
}

// The README's picture of the chart, looked at as an image too.
TEST_F(LogReading, TheChartBesideTheTable) {
  ui().pFrame->SetSize(1100, 720);
  enter();
  // A few days of reading: behind at first, then catching up.
  const wxDateTime now = today();
  const PlannedPages planned(app().C01_planInput());
  const int late[] = {-14, -20, -9, -2};
  for (int i = 0; i < 4; ++i) {
    std::string error;
    const wxDateTime d = addDays(now, i - 4);
    ASSERT_TRUE(logProgress(logPath(), d, planned.by(d) + late[i], error))
        << error;
  }
  logPage(wxString::Format("%d", planned.by(now) + 6));
  ASSERT_TRUE(ui().pChart->IsShown());
  EXPECT_EQ(ui().pChart->drawn().logged.size(), 5u);
  EXPECT_GE(ui().pChart->GetSize().x, 300);
  EXPECT_EQ(ui().pTextStanding->GetLabelText(),
            "You are 6 pages ahead of your plan.");
  EXPECT_TRUE(ui().pChart->drawn().hasToday);
  // Nothing else on the page lies under it.
  for (wxWindow* other : ui().pPanPlan->GetChildren()) {
    if (other != ui().pChart && other->IsShown()) {
      EXPECT_FALSE(ui().pChart->GetRect().Intersects(other->GetRect()))
          << other->GetName();
    }
  }
  // Drawn before the picture is taken.
  ui().pChart->Update();
  harness::flushUi();
  harness::screenshot(ui().pFrame, "progress-chart.png");
  ui().pFrame->SetSize(800, 600);
  harness::flushUi();
}

TEST_F(LogReading, APlanOpenedFromElsewhereLogsBesideItsOwnFile) {
  TempFolder elsewhere("elsewhere");
  const std::string plan = elsewhere.at("reading.qrp");
  openCopyAt(plan);
  logPage("40");
  const std::string logged = "date,page\r\n" + logIso(today()) + ",40\r\n";
  // Named after the file, not the title, and nothing in the books folder.
  EXPECT_EQ(readFile(elsewhere.at("reading.progress.csv")), logged);
  EXPECT_FALSE(exists(logPath()));

  // The command line finds the same log.
  const Outcome progress = runVelisto({"--progress", plan}, elsewhere.path());
  EXPECT_EQ(progress.status, 0) << progress.err;
  EXPECT_NE(progress.out.find(logIso(today()) + "\t"), std::string::npos)
      << progress.out;
  EXPECT_EQ(progress.out.find("Nothing is logged"), std::string::npos);

  // Saved into the books folder under its title, the plan takes its log
  // along; the log beside the opened file stays.
  harness::clearShown();
  harness::sendMenu(ID_SAVE);
  harness::flushUi();
  EXPECT_EQ(readFile(logPath()), logged);
  EXPECT_EQ(readFile(elsewhere.at("reading.progress.csv")), logged);
  logPage("60");
  EXPECT_EQ(readFile(logPath()), "date,page\r\n" + logIso(today()) + ",60\r\n");
  EXPECT_EQ(readFile(elsewhere.at("reading.progress.csv")), logged);
  std::remove(inBooks(std::string(kTitle) + ".qrp").c_str());
}

TEST_F(LogReading, ALogNamedAfterTheTitleIsTakenOver) {
  // Logs were named after the plan's title: beside the plan (the command
  // line) or in the books folder (the window). Moved when no plan file of
  // that name owns it, copied when one does.
  struct Case {
    const char* name;
    bool inBooks;
    bool owned;
  };
  const Case cases[] = {{"beside the plan", false, false},
                        {"beside the plan, owned", false, true},
                        {"in the books folder", true, false},
                        {"in the books folder, owned", true, true}};
  const std::string old = "date,page\r\n2003-02-04,40\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder elsewhere("elsewhere");
    const std::string oldLog =
        c.inBooks ? logPath()
                  : elsewhere.at(std::string(kTitle) + kProgressSuffix);
    const std::string owner =
        oldLog.substr(0, oldLog.size() - std::strlen(kProgressSuffix)) + ".qrp";
    writeFile(oldLog, old);
    if (c.owned) writeFile(owner, "someone else's plan");
    harness::resetDebugLog();
    openCopyAt(elsewhere.at("reading.qrp"));
    EXPECT_EQ(readFile(elsewhere.at("reading.progress.csv")), old);
    EXPECT_EQ(exists(oldLog), c.owned);
    const std::string said =
        std::string("reading log ") + (c.owned ? "copied" : "moved") +
        " from " + oldLog + " to " + elsewhere.at("reading.progress.csv");
    EXPECT_NE(harness::debugLog().find(said), std::string::npos)
        << harness::debugLog();
    // Once: the log is now where the plan's file says.
    harness::resetDebugLog();
    harness::sendMenu(ID_PAGE_BOOK);
    harness::sendMenu(ID_PAGE_PLAN);
    harness::flushUi();
    EXPECT_EQ(harness::debugLog().find("reading log "), std::string::npos);
    std::remove(oldLog.c_str());
    std::remove(owner.c_str());
  }
}

TEST_F(LogReading, AnOldLogThatCannotBeTakenOverIsSaidOnceAndLeftAlone) {
  // A folder where the old rule's log would be, owned by a plan file of
  // that name: there is nothing to copy from it.
  TempFolder elsewhere("elsewhere");
  const std::string old = elsewhere.at(std::string(kTitle) + kProgressSuffix);
  ASSERT_EQ(::mkdir(old.c_str(), 0700), 0);
  writeFile(elsewhere.at(std::string(kTitle) + ".qrp"), "someone else's plan");
  openCopyAt(elsewhere.at("reading.qrp"));

  harness::resetDebugLog();
  logPage("40");
  const std::string trace = harness::debugLog();
  const std::string kept = "C01_progressPath old log kept: ";
  const size_t said = trace.find(kept);
  ASSERT_NE(said, std::string::npos) << trace;
  EXPECT_EQ(trace.find(kept, said + 1), std::string::npos) << trace;
  // Before the question is asked.
  EXPECT_LT(trace.find("C01_OnLogReading\n"), said);
  EXPECT_GT(trace.find("C01_OnLogReading page 40"), said);
  // The entry goes into the plan's own log; the old one is let be.
  EXPECT_EQ(readFile(elsewhere.at("reading.progress.csv")),
            "date,page\r\n" + logIso(today()) + ",40\r\n");
  struct stat info {};
  EXPECT_EQ(::stat(old.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST_F(LogReading, ATitleTooLongForAFileNameSavesAndLogsUnderAShortName) {
  // 300 bytes: two-byte letters, then plain ones, as another program may
  // write; the file format holds it.
  const wxString title = wxString(wxUniChar(0x0416), 100) + wxString('a', 100);
  ASSERT_EQ(title.utf8_string().size(), 300u);
  TempFolder elsewhere("elsewhere");
  openCopyAt(elsewhere.at("long.qrp"), title);
  // The field holds the file's title whole.
  EXPECT_EQ(ui().pTextTitle->GetValue(), title);

  const std::set<std::string> before =
      folderEntries(harness::booksDir().utf8_string());
  harness::clearShown();
  harness::sendMenu(ID_SAVE);
  harness::flushUi();
  std::set<std::string> added;
  for (const std::string& name :
       folderEntries(harness::booksDir().utf8_string()))
    if (!before.count(name)) added.insert(name);
  ASSERT_EQ(added.size(), 1u);
  const std::string name = *added.begin();
  EXPECT_LE(name.size(), kMaxNameBytes);
  EXPECT_TRUE(name.ends_with(".qrp"));
  // Its beginning is the title's, cut between letters.
  EXPECT_EQ(name.rfind(wxString(wxUniChar(0x0416), 50).utf8_string(), 0), 0u);
  EXPECT_TRUE(wxString::FromUTF8(name).utf8_string() == name);
  ParsedPlan read;
  std::string error;
  ASSERT_TRUE(loadPlanFile(inBooks(name), read, error)) << error;
  EXPECT_EQ(read.plan.title, title);
  // "saved", then once the name it was saved under.
  ASSERT_EQ(harness::shown().size(), 2u);
  EXPECT_EQ(harness::shown()[0].message,
            "saved ../Data/Books/" + wxString::FromUTF8(name));
  EXPECT_TRUE(harness::shown()[1].message.Contains(wxString::FromUTF8(name)))
      << harness::shown()[1].message;
  harness::clearShown();
  harness::sendMenu(ID_SAVE);
  harness::flushUi();
  EXPECT_EQ(harness::shown().size(), 1u);

  // The log follows the file's short name; so does its lock file.
  logPage("40");
  const std::string stem = name.substr(0, name.size() - 4);
  const std::string log = stem + kProgressSuffix;
  EXPECT_EQ(readFile(inBooks(log)),
            "date,page\r\n" + logIso(today()) + ",40\r\n");
  EXPECT_LE(("." + log + ".lock").size(), kMaxNameBytes);
  EXPECT_TRUE(exists(inBooks("." + log + ".lock")));
  for (const std::string& gone : {name, log, "." + log + ".lock"})
    std::remove(inBooks(gone).c_str());
}

TEST_F(LogReading, TheMessageAboutADamagedLogIsShownWhole) {
  ui().pFrame->SetSize(1100, 720);
  enter();
  writeFile(logPath(), "date,page\r\nyesterday,40\r\n");
  harness::sendMenu(ID_PAGE_BOOK);
  harness::sendMenu(ID_PAGE_PLAN);
  harness::flushUi();
  wxStaticText* line = ui().pTextStanding;
  ASSERT_TRUE(line->IsShown());
  ASSERT_TRUE(line->GetLabelText().Contains("can not be read"));
  // The fewest lines the text can take within the line's width, broken
  // between any two letters: a path has no spaces to break at.
  wxClientDC dc(line);
  dc.SetFont(line->GetFont());
  int lines = 1;
  wxString current;
  for (const wxUniChar c : line->GetLabelText()) {
    if (dc.GetTextExtent(current + c).x > line->GetSize().x) {
      ++lines;
      current = c;
    } else {
      current += c;
    }
  }
  EXPECT_GE(line->GetSize().y, lines * dc.GetCharHeight()) << lines << " lines";
  // Above the table, which went down to make room.
  EXPECT_LE(line->GetRect().GetBottom(), ui().pGridPlan->GetPosition().y);
  EXPECT_GE(line->GetPosition().y, ui().pTextPlan->GetRect().GetBottom());
  harness::screenshot(ui().pFrame, "damaged-log.png");
  ui().pFrame->SetSize(800, 600);
  harness::flushUi();
}
