// The plan page: sentence, day table, instructions and the print commands,
// computed from the real controls.
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "C01App.h"
#include "DatePanel.h"
#include "dates.h"
#include "days_off.h"
#include "gui_harness.h"
#include "plan_core.h"

namespace {

class PlanPage : public AppTest {
 protected:
  // Puts a plan into the controls where the user would have entered it.
  void enter(const wxString& title, int first, int last,
             const wxDateTime& start, const wxDateTime& finish,
             const DaysOff& daysOff) {
    ui().pTextTitle->SetValue(title);
    harness::typePage(ui().pSpinFirst, first);
    harness::typePage(ui().pSpinLast, last);
    harness::putDate(ui().pDateStart, start);
    harness::putDate(ui().pDateFinish, finish);
    ui().mvecDaysOff = daysOff;
    ASSERT_TRUE(same(ui().pDateStart->GetDate(), start));
    ASSERT_TRUE(same(ui().pDateFinish->GetDate(), finish));
    ASSERT_EQ(ui().pSpinFirst->GetValue(), first);
    ASSERT_EQ(ui().pSpinLast->GetValue(), last);
  }

  // Each row as "date|from|to".
  std::vector<wxString> table() {
    std::vector<wxString> rows;
    wxGrid* grid = ui().pGridPlan;
    for (int r = 0; r < grid->GetNumberRows(); ++r) {
      rows.push_back(grid->GetCellValue(r, 0) + "|" + grid->GetCellValue(r, 1) +
                     "|" + grid->GetCellValue(r, 2));
    }
    return rows;
  }

  void expectPrintingEnabled(bool enabled) {
    for (wxMenu* menu : {ui().pMenuFile, ui().pMenuPrint}) {
      EXPECT_EQ(menu->IsEnabled(ID_PRINT), enabled);
      EXPECT_EQ(menu->IsEnabled(ID_PREVIEW), enabled);
    }
  }

  // Everything placed by the row count: table, instructions, print commands.
  // Only the rows that hold a date are made 30 pixels high; the rest of their
  // group of five keep the table's default, though the sizes count them as 30.
  // The sentence is 480 wide and at least 150 high; what it needs beyond that
  // moves the table and the instructions down. The table is at least 480
  // wide, the instructions at least 450 x 70. Positions are on the page,
  // wherever it is scrolled to. Over the size limit only as the test macros
  // expand.
  // NOLINTNEXTLINE(readability-function-size)
  void expectLaidOutFor(int rows, int dated) {
    wxScrolledWindow* page = ui().pPanPlan;
    auto onPage = [page](wxWindow* w) {
      return page->CalcUnscrolledPosition(w->GetPosition());
    };
    const wxSize label = ui().pTextPlan->GetSize();
    EXPECT_EQ(onPage(ui().pTextPlan), wxPoint(15, 15));
    EXPECT_EQ(label.x, 480);
    EXPECT_GE(label.y, 150);
    const int drop = label.y - 150;

    EXPECT_EQ(ui().pGridPlan->GetNumberRows(), rows);
    EXPECT_EQ(onPage(ui().pGridPlan), wxPoint(15, 175 + drop));
    EXPECT_GE(ui().pGridPlan->GetSize().x, 480);
    EXPECT_EQ(ui().pGridPlan->GetSize().y, rows * 30 + 90);
    for (int r = 0; r < dated; ++r) {
      EXPECT_EQ(ui().pGridPlan->GetRowSize(r), 30) << "row " << r;
    }
    EXPECT_EQ(onPage(ui().pTextInstr), wxPoint(20, rows * 30 + 281 + drop));
    EXPECT_GE(ui().pTextInstr->GetSize().x, 450);
    EXPECT_GE(ui().pTextInstr->GetSize().y, 70);
    expectPrintingEnabled(true);
  }
};

wxDateTime day(int y, int m, int d) { return makeDate(y, m, d); }

}  // namespace

TEST_F(PlanPage, WorkedExampleFillsSentenceTableAndCommands) {
  enter("Moby Dick", 1, 100, day(2003, 2, 3), day(2003, 2, 12), freshDaysOff());
  app().C01_enablePrinting(false);
  harness::resetDebugLog();

  app().C01_setPlan();

  EXPECT_EQ(ui().pTextPlan->GetLabelText(),
            "I plan to start reading Moby Dick on Monday February 03, 2003 "
            "and to finish reading on Wednesday February 12, 2003.  During "
            "this time I will take no days off from reading this book.\n\nMy "
            "plan then is to read 100 pages in 10 days at about 10 pages per "
            "day.");
  EXPECT_EQ(table(), (std::vector<wxString>{
                         "Monday February 03, 2003|1|11",
                         "Tuesday February 04, 2003|12|21",
                         "Wednesday February 05, 2003|22|31",
                         "Thursday February 06, 2003|32|41",
                         "Friday February 07, 2003|42|51",
                         "Saturday February 08, 2003|52|61",
                         "Sunday February 09, 2003|62|71",
                         "Monday February 10, 2003|72|81",
                         "Tuesday February 11, 2003|82|91",
                         "Wednesday February 12, 2003|92|100",
                     }));
  expectLaidOutFor(10, 10);

  const std::string log = harness::debugLog();
  const size_t first = log.find(" QRNS0101 C01_setPlan\n");
  const size_t last = log.find(" QRNS0101 C01_setPlan 99\n");
  ASSERT_NE(first, std::string::npos) << log;
  ASSERT_NE(last, std::string::npos) << log;
  EXPECT_LT(first, log.find(" C01_countDaysOff "));
  EXPECT_LT(log.rfind(" C01_dayOff "), last);
  EXPECT_EQ(log.substr(last + 25), "");
}

TEST_F(PlanPage, DaysOffAndEmptyRowsOfTheLastGroup) {
  // 11 dates from Saturday 1 Feb 2003; 4 Feb (index 400) off.
  enter("Dune", 1, 100, day(2003, 2, 1), day(2003, 2, 11), DaysOff{0, 0, 400});
  app().C01_setPlan();

  expectLaidOutFor(15, 11);
  const std::vector<wxString> rows = table();
  EXPECT_EQ(rows[0], "Saturday February 01, 2003|1|11");
  EXPECT_EQ(rows[3], "Tuesday February 04, 2003|my day| off");
  EXPECT_EQ(rows[4], "Wednesday February 05, 2003|32|41");
  EXPECT_EQ(rows[10], "Tuesday February 11, 2003|92|100");
  for (int r = 11; r < 15; ++r) EXPECT_EQ(rows[r], "||") << "row " << r;

  int horizontal = 0, vertical = 0;
  ui().pGridPlan->GetCellAlignment(3, 1, &horizontal, &vertical);
  EXPECT_EQ(horizontal, wxALIGN_RIGHT);
  EXPECT_EQ(vertical, wxALIGN_CENTRE);
  ui().pGridPlan->GetCellAlignment(3, 2, &horizontal, &vertical);
  EXPECT_EQ(horizontal, wxALIGN_LEFT);
  EXPECT_EQ(vertical, wxALIGN_CENTRE);
  EXPECT_NE(ui().pTextPlan->GetLabelText().Find("take one day off"),
            wxNOT_FOUND);
}

TEST_F(PlanPage, EveryArrivalRebuildsTheTableFromScratch) {
  enter("Dune", 1, 100, day(2003, 2, 1), day(2003, 2, 11), DaysOff{0, 0, 398});
  app().C01_setPlan();
  ASSERT_EQ(table()[1], "Sunday February 02, 2003|my day| off");

  // A shorter plan without the day off: no row, text or alignment is left
  // over from the one before.
  enter("Dune", 1, 30, day(2003, 2, 1), day(2003, 2, 3), freshDaysOff());
  app().C01_setPlan();
  expectLaidOutFor(5, 3);
  EXPECT_EQ(table(), (std::vector<wxString>{
                         "Saturday February 01, 2003|1|11",
                         "Sunday February 02, 2003|12|21",
                         "Monday February 03, 2003|22|30",
                         "||",
                         "||",
                     }));
  int defaultHorizontal = 0, defaultVertical = 0;
  ui().pGridPlan->GetDefaultCellAlignment(&defaultHorizontal, &defaultVertical);
  for (int column : {1, 2}) {
    int horizontal = 0, vertical = 0;
    ui().pGridPlan->GetCellAlignment(1, column, &horizontal, &vertical);
    EXPECT_EQ(horizontal, defaultHorizontal) << "column " << column;
    EXPECT_EQ(vertical, defaultVertical) << "column " << column;
  }
}

TEST_F(PlanPage, FinishBeforeStartLeavesAnEmptyTable) {
  enter("Dune", 1, 100, day(2003, 2, 1), day(2003, 1, 29), freshDaysOff());
  app().C01_setPlan();
  expectLaidOutFor(0, 0);
  EXPECT_NE(ui().pTextPlan->GetLabelText().Find(
                "read 100 pages in -2 days at about -49 pages per day."),
            wxNOT_FOUND)
      << ui().pTextPlan->GetLabelText();
}

TEST_F(PlanPage, LongPlanKeepsTheInstructionsWithinTheScrollArea) {
  // 150 dates: the instructions go far below the page's first scroll area.
  enter("War and Peace", 1, 1500, day(2003, 2, 1),
        addDays(day(2003, 2, 1), 149), freshDaysOff());
  app().C01_setPlan();
  expectLaidOutFor(150, 150);
  EXPECT_GE(
      ui().pPanPlan->GetVirtualSize().y,
      ui().pPanPlan
          ->CalcUnscrolledPosition(ui().pTextInstr->GetRect().GetBottomLeft())
          .y);
  EXPECT_EQ(table()[149].AfterFirst('|'), "1492|1500");
}

TEST_F(PlanPage, TitleIsShownAsTyped) {
  enter("Tom & Jerry", 1, 10, day(2003, 2, 1), day(2003, 2, 1), freshDaysOff());
  app().C01_setPlan();
  EXPECT_NE(ui().pTextPlan->GetLabelText().Find("reading Tom & Jerry on"),
            wxNOT_FOUND)
      << ui().pTextPlan->GetLabelText();
}

TEST_F(PlanPage, ArrivingFromTheMenuComputesThePlan) {
  const wxDateTime start = next(today());
  enter("Emma", 1, 50, start, addDays(start, 4), freshDaysOff());
  app().C01_enablePrinting(false);

  harness::sendMenu(ID_PAGE_PLAN);
  harness::flushUi();

  EXPECT_EQ(ui().pNotebook->GetSelection(), 4);
  EXPECT_TRUE(harness::shown().empty());
  EXPECT_EQ(ui().pTextPlan->GetLabelText(),
            "I plan to start reading Emma on " + formatDate(start) +
                " and to finish reading on " + formatDate(addDays(start, 4)) +
                ".  During this time I will take no days off from reading "
                "this book.\n\nMy plan then is to read 50 pages in 5 days at "
                "about 10 pages per day.");
  const std::vector<wxString> rows = table();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], formatDate(start) + "|1|11");
  EXPECT_EQ(rows[4], formatDate(addDays(start, 4)) + "|42|50");
  expectLaidOutFor(5, 5);
}

// Sundays off through Days off every week, the finish on a Sunday: the
// table's last reading row ends on the book's last page, not one past it.
TEST_F(PlanPage, TheLastReadingRowEndsOnTheLastPage) {
  // A Friday at least a week away, and a Sunday 79 days after it.
  wxDateTime start = addDays(today(), 7);
  while (start.GetWeekDay() != wxDateTime::Fri) start = next(start);
  const wxDateTime finish = addDays(start, 79);
  ASSERT_EQ(finish.GetWeekDay(), wxDateTime::Sun);
  enter("Long Book", 1, 796, start, finish, freshDaysOff());
  DialogAnswer sundays;
  sundays.fill = [](wxDialog* dialog) {
    for (wxWindow* child : dialog->GetChildren())
      if (auto* box = dynamic_cast<wxCheckBox*>(child))
        box->SetValue(box->GetLabel() == "Sunday");
  };
  harness::answerNext(sundays);
  harness::sendMenu(ID_WEEKLY_OFF);
  harness::sendMenu(ID_PAGE_PLAN);
  harness::flushUi();
  ASSERT_EQ(ui().pNotebook->GetSelection(), PAGE_PLAN);

  const std::vector<wxString> rows = table();
  ASSERT_GE(rows.size(), 80u);
  EXPECT_EQ(rows[78], formatDate(previous(finish)) + "|786|796");
  EXPECT_EQ(rows[79], formatDate(finish) + "|my day| off");
  for (int r = 0; r < 80; ++r) {
    long to = 0;
    if (ui().pGridPlan->GetCellValue(r, 2).ToLong(&to)) {
      EXPECT_LE(to, 796) << rows[r];
    }
  }
}

// Every date and page number of a 40-day plan shows whole in its cell: the
// rows grow with the text (run again with the desktop's text scaled up, see
// tests/CMakeLists.txt), the columns with their widest text.
TEST_F(PlanPage, EveryCellTextFitsItsCell) {
  const wxDateTime start = day(2027, 9, 1);
  DaysOff daysOff = freshDaysOff();
  for (int d = 5; d < 40; d += 7)
    daysOff.push_back(dayIndexOf(addDays(start, d)));
  enter("Middlemarch", 1, 880, start, addDays(start, 39), daysOff);
  harness::sendMenu(ID_PAGE_PLAN);
  harness::flushUi();
  ASSERT_EQ(ui().pNotebook->GetSelection(), PAGE_PLAN);

  wxGrid* grid = ui().pGridPlan;
  wxClientDC dc(grid);
  int dated = 0;
  for (int r = 0; r < grid->GetNumberRows(); ++r) {
    if (grid->GetCellValue(r, 0).empty()) continue;
    ++dated;
    EXPECT_GE(grid->GetRowSize(r), 30) << "row " << r;
    for (int c = 0; c < grid->GetNumberCols(); ++c) {
      dc.SetFont(grid->GetCellFont(r, c));
      wxCoord width = 0, height = 0;
      dc.GetTextExtent(grid->GetCellValue(r, c), &width, &height);
      EXPECT_LE(height, grid->GetRowSize(r)) << r << "," << c;
      EXPECT_LE(width, grid->GetColSize(c))
          << r << "," << c << " " << grid->GetCellValue(r, c);
    }
  }
  EXPECT_EQ(dated, 40);
  harness::screenshot(ui().pFrame, "plan-page-text-scale.png");
}

// The columns are as wide as the grid's own auto-sizing makes them, which
// measures every cell: on a typical plan and at the limits, each with
// today's bold row in it.
TEST_F(PlanPage, ColumnsAsWideAsMeasuringEveryCell) {
  struct Case {
    const char* name;
    int lastPage;
    int days;
    int daysOff;
  };
  const Case cases[] = {
      {"typical", 720, 90, 12},
      {"limits", kPageMax, 732, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const wxDateTime start = addDays(today(), -5);
    DaysOff daysOff = freshDaysOff();
    for (int d = 0; d < c.daysOff; ++d)
      daysOff.push_back(dayIndexOf(addDays(start, 1 + d * c.days / c.daysOff)));
    enter("Moby Dick", 1, c.lastPage, start, addDays(start, c.days - 1),
          daysOff);
    harness::sendMenu(ID_PAGE_PLAN);
    harness::flushUi();
    ASSERT_EQ(ui().pNotebook->GetSelection(), PAGE_PLAN);

    wxGrid* grid = ui().pGridPlan;
    for (int col = 0; col < grid->GetNumberCols(); ++col) {
      const int shown = grid->GetColSize(col);
      grid->AutoSizeColumn(col, false);
      EXPECT_EQ(shown, std::max(kPlanColumnWidths[col], grid->GetColSize(col)))
          << "column " << col;
    }
    harness::sendMenu(ID_PAGE_BOOK);
    harness::flushUi();
  }
}
