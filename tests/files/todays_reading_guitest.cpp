// Today's reading through the real window: the books folder's plans and one
// opened from elsewhere, each with its own table's pages for today, the
// week's table and totals, Log... for another plan and for the window's own,
// Open, and the book page's button that opens it.
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include <filesystem>
#include <string>
#include <vector>

#include "C01App.h"
#include "accessibility.h"
#include "agenda.h"
#include "dates.h"
#include "gui_harness.h"
#include "plan_file.h"
#include "progress_file.h"
#include "sample_plans.h"
#include "temp_folder.h"
#include "test_support.h"

namespace {

// Takes the plan by value so that the title can be set on a copy. If serialising fails, the ASSERT
// leaves this helper before anything is written, but the calling SetUp goes on.
void writePlan(const std::string& path, PlanInput plan, const char* title) {
  plan.title = title;
  std::string bytes, error;
  ASSERT_TRUE(serialisePlan(fileFromPlan(plan), bytes, error)) << error;
  writeFile(path, bytes);
}

// Entries pair a day counted from today with the page reached: {-1, 40} becomes a line with
// yesterday's date, a comma and 40. Lines end in CRLF, and the file goes where progressPathOf puts
// the log of that plan.
void writeLog(const std::string& planPath,
              const std::vector<std::pair<int, int32_t>>& entries) {
  std::string bytes = std::string(kProgressHeader) + "\r\n";
  for (const auto& [day, page] : entries)
    bytes += progressDate(addDays(today(), day)) + "," + std::to_string(page) +
             "\r\n";
  writeFile(progressPathOf(planPath), bytes);
}

// The plan's own day table's words for today: "pages 52-61, 10 pages".
wxString ownWordsForToday(const std::string& path) {
  // Loads the saved file into a separate document, so the expected words come from the plan's own
  // table and not from the dialog being tested.
  PlanDocument document(today());
  std::string error;
  EXPECT_TRUE(document.load(path, error)) << error;
  // Rows are indexed by days since the start, days off included: a plan that started five days ago
  // has today at index 5. The at() below throws for a plan not running today, so call this for
  // running plans only.
  const long day = static_cast<long>(
      (dayNumberOf(today()) - dayNumberOf(document.plan().start)).count());
  const PlanRow row = document.rows().at(static_cast<size_t>(day));
  if (row.dayOff) return "day off";
  return wxString::Format("pages %d-%d, %d pages", row.fromPage, row.toPage,
                          row.toPage - row.fromPage + 1);
}

// Gives three kinds of result for the day offset days from today: -1 when the plan's table does
// not reach that day, 0 for a day off, otherwise the page count with both ends included. The
// week's check needs -1 and 0 kept apart, since one is a blank cell and the other a "0".
int32_t ownPagesOn(const std::string& path, int offset) {
  PlanDocument document(today());
  std::string error;
  EXPECT_TRUE(document.load(path, error)) << error;
  const long day = static_cast<long>((dayNumberOf(addDays(today(), offset)) -
                                      dayNumberOf(document.plan().start))
                                         .count());
  const std::vector<PlanRow> rows = document.rows();
  if (day < 0 || day >= static_cast<long>(rows.size())) return -1;
  const PlanRow& row = rows[static_cast<size_t>(day)];
  return row.dayOff ? 0 : row.toPage - row.fromPage + 1;
}

// Finds the first row whose first column equals the title, or -1. Callers cast the result straight
// to unsigned, so the title they pass has to be in the list.
int rowOf(wxDataViewListCtrl* list, const wxString& title) {
  for (int row = 0; row < list->GetItemCount(); ++row)
    if (list->GetTextValue(static_cast<unsigned>(row), 0) == title) return row;
  return -1;
}

// Gives each test a set of plans that differ in how they stand today: running, on a day off, not
// yet started, finished, past and unreadable, plus one outside the books folder. The dates are
// counted from today, so the expectations do not depend on the day the tests run.
class TodaysReading : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    const wxDateTime now = today();
    writePlan(book("Moby Dick"), samplePlan(1, 300, addDays(now, -5), 30),
              "Moby Dick");
    writeLog(book("Moby Dick"), {{-1, 40}});
    // The day off at index 10 falls on today because the plan started ten days ago, which makes
    // Dune a plan that is listed but has no pages today.
    writePlan(book("Dune"), samplePlan(1, 412, addDays(now, -10), 41, {10}),
              "Dune");
    // Starts in two days: absent from today's list, but in the week's table with its first day
    // blank.
    writePlan(book("Emma"), samplePlan(1, 200, addDays(now, 2), 20), "Emma");
    writePlan(book("Done"), samplePlan(1, 100, addDays(now, -20), 26), "Done");
    // The log reaches page 100, the plan's last, so the plan counts as finished.
    writeLog(book("Done"), {{-2, 100}});
    writePlan(book("Old"), samplePlan(1, 100, addDays(now, -60), 30), "Old");
    writeFile(book("Broken"), std::string("not a plan\n"));
    // A plan from elsewhere, opened in the window this session.
    writePlan(elsewhere.at("Walden.qrp"), samplePlan(1, 100, now, 10),
              "Walden");
    app().C01_openFile(wxString(elsewhere.at("Walden.qrp")));
    harness::flushUi();
    // Forgets dialogs shown so far, so that a test counting them sees only its own.
    harness::clearShown();
  }

  std::string book(const std::string& name) {
    return (std::filesystem::path(harness::booksDir().fn_str().data()) /
            (name + ".qrp"))
        .lexically_normal()
        .string();
  }

  TempFolder elsewhere{"elsewhere"};
};

}  // namespace

TEST_F(TodaysReading, ListsEachPlansOwnPagesTheTotalsAndTheWeek) {
  // The book page says how many plans have pages today: Dune is off.
  harness::sendMenu(ID_PAGE_PLAN);
  // The plan files were written after the window's own SetUp, so the book page is left and entered
  // again before its button is read.
  harness::sendMenu(ID_PAGE_BOOK);
  harness::flushUi();
  ASSERT_TRUE(ui().pButtonToday->IsShown());
  // The two are Moby Dick and Walden; Dune has a day off and Broken cannot be read.
  EXPECT_EQ(ui().pButtonToday->GetLabel(), "2 plans have reading today");

  std::vector<std::vector<wxString>> listed, week;
  wxString total, heaviest;
  std::vector<wxString> unnamed;
  // Starts as true so that the check below fails if the dialog's callback never runs.
  bool logEnabledOnBroken = true;
  // The answer is set up before the click that opens the dialog. The callback mostly copies what
  // the dialog shows into locals, and the checks follow once it has closed; an ASSERT inside the
  // callback would leave only the callback, not the test.
  harness::answerNext(
      {wxID_CLOSE, "", [&](wxDialog* dialog) {
         auto* list = harness::inDialog<wxDataViewListCtrl>(dialog, "today");
         for (int row = 0; row < list->GetItemCount(); ++row)
           listed.push_back(
               {list->GetTextValue(static_cast<unsigned>(row), 0),
                list->GetTextValue(static_cast<unsigned>(row), 1),
                list->GetTextValue(static_cast<unsigned>(row), 2)});
         auto* days = harness::inDialog<wxDataViewListCtrl>(dialog, "week");
         for (int row = 0; row < days->GetItemCount(); ++row) {
           week.emplace_back();
           for (unsigned column = 0; column < days->GetColumnCount(); ++column)
             week.back().push_back(
                 days->GetTextValue(static_cast<unsigned>(row), column));
         }
         total = harness::inDialog<wxStaticText>(dialog, "total")->GetLabel();
         heaviest =
             harness::inDialog<wxStaticText>(dialog, "heaviest")->GetLabel();
         list->SelectRow(0);  // the broken file
         // The selection event is sent by hand, so the dialog's handler runs whether or not
         // SelectRow sends one itself.
         wxDataViewEvent changed(wxEVT_DATAVIEW_SELECTION_CHANGED, list,
                                 wxDataViewItem());
         list->ProcessWindowEvent(changed);
         logEnabledOnBroken =
             harness::inDialog<wxButton>(dialog, "log")->IsEnabled() ||
             harness::inDialog<wxButton>(dialog, "open")->IsEnabled();
         // Collects every focusable direct child without an accessible name; the test wants none.
         for (wxWindow* child : dialog->GetChildren())
           if (child->IsFocusable() && a11y::name(child).empty())
             unnamed.push_back(child->GetName());
       }});
  harness::clickButton(ui().pButtonToday);
  harness::flushUi();
  ASSERT_EQ(harness::shown().size(), 1u);
  EXPECT_EQ(harness::shown()[0].caption, "Today's reading");
  EXPECT_TRUE(unnamed.empty()) << unnamed.front();
  EXPECT_FALSE(logEnabledOnBroken);

  // The books folder's plans in name order, then the one opened elsewhere;
  // finished and past plans and those starting later are not today's.
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[0][0], "Broken");
  EXPECT_TRUE(listed[0][1].StartsWith("cannot be read: ")) << listed[0][1];
  EXPECT_EQ(listed[1][0], "Dune");
  EXPECT_EQ(listed[1][1], "day off");
  EXPECT_EQ(listed[1][2], "nothing logged yet");
  EXPECT_EQ(listed[2][0], "Moby Dick");
  EXPECT_EQ(listed[2][1], ownWordsForToday(book("Moby Dick")));
  EXPECT_TRUE(listed[2][2].EndsWith("pages behind")) << listed[2][2];
  EXPECT_EQ(listed[3][0], "Walden");
  EXPECT_EQ(listed[3][1], ownWordsForToday(elsewhere.at("Walden.qrp")));
  // Both plans run today, so neither call gives the -1 that would spoil the sum. Dune's day off
  // would add 0.
  const int32_t pagesToday = ownPagesOn(book("Moby Dick"), 0) +
                             ownPagesOn(elsewhere.at("Walden.qrp"), 0);
  EXPECT_EQ(total, wxString::Format("Today: %d pages in 2 books", pagesToday));

  // The week: a row a book with each day's pages from its own table, then
  // the totals; Emma starts on the second day.
  ASSERT_EQ(week.size(), 5u);
  const std::vector<std::pair<wxString, std::string>> books = {
      {"Dune", book("Dune")},
      {"Emma", book("Emma")},
      {"Moby Dick", book("Moby Dick")},
      {"Walden", elsewhere.at("Walden.qrp")}};
  // Eight entries so that days 1 to 7 index it directly, matching the table, whose column 0 holds
  // the title. Entry 0 stays unused.
  std::vector<int32_t> totals(8, 0);
  for (size_t row = 0; row < books.size(); ++row) {
    SCOPED_TRACE(books[row].first);
    ASSERT_EQ(week[row].size(), 8u);
    EXPECT_EQ(week[row][0], books[row].first);
    for (int day = 1; day <= 7; ++day) {
      // Day 1 is tomorrow, so today is not part of the week's table.
      const int32_t pages = ownPagesOn(books[row].second, day);
      EXPECT_EQ(week[row][static_cast<size_t>(day)],
                pages < 0 ? wxString() : wxString::Format("%d", pages));
      // Turns the -1 of a day outside the plan into 0, so it does not lower the total.
      totals[static_cast<size_t>(day)] += std::max(pages, 0);
    }
  }
  EXPECT_EQ(week[1][1], "");  // Emma not started
  EXPECT_EQ(week[4][0], "Total");
  int heaviestDay = 1;
  for (int day = 1; day <= 7; ++day) {
    wxString cell = week[4][static_cast<size_t>(day)];
    // The heaviest day's total is in bold markup, which is taken off the copy before comparing
    // numbers; the markup itself is checked after the loop.
    cell.Replace("<b>", "");
    cell.Replace("</b>", "");
    EXPECT_EQ(cell, wxString::Format("%d", totals[static_cast<size_t>(day)]));
    // The strict comparison keeps the earliest day on a tie: with totals 20, 25, 25 the heaviest
    // is day 2.
    if (totals[static_cast<size_t>(day)] >
        totals[static_cast<size_t>(heaviestDay)])
      heaviestDay = day;
  }
  EXPECT_TRUE(week[4][static_cast<size_t>(heaviestDay)].StartsWith("<b>"));
  EXPECT_TRUE(heaviest.StartsWith("The most: " +
                                  formatDate(addDays(today(), heaviestDay))))
      << heaviest;
}

TEST_F(TodaysReading, LogAndOpenActOnTheSelectedPlan) {
  // Empties the trace so that the lines looked for below come from this test.
  harness::resetDebugLog();
  wxString standingAfter;
  bool openEnabled = false;
  harness::answerNext(
      {wxID_OPEN, "", [&](wxDialog* dialog) {
         auto* list = harness::inDialog<wxDataViewListCtrl>(dialog, "today");
         auto* log = harness::inDialog<wxButton>(dialog, "log");
         // Another plan's log, written beside it.
         list->SelectRow(static_cast<unsigned>(rowOf(list, "Moby Dick")));
         // Answers the dialog that the Log button opens while this one is still open, so it has to
         // be set just before the click.
         harness::answerNext({wxID_OK, "150"});
         harness::clickButton(log);
         // The row is looked up again by title, so the check does not rely on the list keeping its
         // order after the log is written.
         standingAfter = list->GetTextValue(
             static_cast<unsigned>(rowOf(list, "Moby Dick")), 2);
         // The window's own plan: its own Log my reading.
         list->SelectRow(static_cast<unsigned>(rowOf(list, "Walden")));
         harness::answerNext({wxID_OK, "4"});
         harness::clickButton(log);
         // Walden is still selected from the step before, and Open acts on the selection.
         list->SelectRow(static_cast<unsigned>(rowOf(list, "Moby Dick")));
         openEnabled = harness::inDialog<wxButton>(dialog, "open")->IsEnabled();
         harness::clickButton(harness::inDialog<wxButton>(dialog, "open"));
       }});
  harness::sendMenu(ID_TODAYS_READING);
  harness::flushUi();

  // Matching from the date to the line end makes sure that 150 is the whole page number and that
  // it was logged for today.
  EXPECT_NE(readFile(progressPathOf(book("Moby Dick")))
                .find(progressDate(today()) + ",150\r\n"),
            std::string::npos);
  EXPECT_TRUE(standingAfter.EndsWith("pages ahead")) << standingAfter;
  EXPECT_NE(readFile(progressPathOf(elsewhere.at("Walden.qrp")))
                .find(progressDate(today()) + ",4\r\n"),
            std::string::npos);
  const std::string trace = harness::debugLog();
  EXPECT_NE(trace.find("C01_OnTodaysReading\n"), std::string::npos);
  // Shows that Walden, the plan in the window, was logged through the window's own handler and not
  // just written to its file.
  EXPECT_NE(trace.find("C01_OnLogReading page 4\n"), std::string::npos);
  // Open: the chosen plan in the window.
  EXPECT_TRUE(openEnabled);
  EXPECT_EQ(app().C01_document().plan().title, "Moby Dick");
  // Compares the files themselves, so two spellings of the same path still match.
  EXPECT_TRUE(std::filesystem::equivalent(app().C01_document().path(),
                                          book("Moby Dick")));
  EXPECT_EQ(ui().pTextTitle->GetValue(), "Moby Dick");
}

TEST_F(TodaysReading, CtrlTOpensItAndNoPlansHideTheBookPagesButton) {
  // Ctrl+T is the menu item's key.
  wxMenuItem* item = ui().pMenuAction->FindItem(ID_TODAYS_READING);
  ASSERT_NE(item, nullptr);
  // In a wxWidgets menu label the shortcut follows the tab.
  EXPECT_EQ(item->GetItemLabel().AfterFirst('\t'), "Ctrl+T");
  // With nothing to read today, the book page says nothing.
  for (const char* name :
       {"Moby Dick", "Dune", "Emma", "Done", "Old", "Broken"})
    std::filesystem::remove(book(name));
  // Walden lies outside the books folder but has pages today, so its file has to go too.
  std::filesystem::remove(elsewhere.at("Walden.qrp"));
  harness::sendMenu(ID_PAGE_PLAN);
  harness::sendMenu(ID_PAGE_BOOK);
  harness::flushUi();
  EXPECT_FALSE(ui().pButtonToday->IsShown());
}
