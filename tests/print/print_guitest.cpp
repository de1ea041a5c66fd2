// The Print and Preview commands on the running program: the preview window,
// the printing message when no printer answers, and the report's release.
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "C01App.h"
#include "DatePanel.h"
#include "QRNS_PRINT.h"
#include "dates.h"
#include "days_off.h"
#include "gui_harness.h"

namespace {

// Runs Print and Preview through the menu, then judges the outcome from outside: the toolkit's
// list of top-level windows, the dialogs the harness recorded, the debug log, and the report
// class's counts of live and released objects. The live count is checked against exact numbers, so
// a report left over from one test would upset the next.
class PrintCommands : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Whatever this machine has, no print server answers here.
    setenv("CUPS_SERVER", "/nonexistent/velisto/cups.sock", 1);
  }
  void TearDown() override {
    // previews() returns a list of its own, so closing frames does not disturb the loop. A closed
    // frame is only marked for deletion; the flush that follows lets it go, and its report with
    // it.
    for (wxPreviewFrame* frame : previews()) frame->Close(true);
    harness::flushUi();
    unsetenv("CUPS_SERVER");
  }

  void enter(const wxString& title, int first, int last, int days) {
    ui().pTextTitle->SetValue(title);
    harness::typePage(ui().pSpinFirst, first);
    harness::typePage(ui().pSpinLast, last);
    const wxDateTime start = makeDate(2024, 1, 1);
    harness::putDate(ui().pDateStart, start);
    // Both ends count, hence the minus one: 10 days from January 1 finish on January 10.
    harness::putDate(ui().pDateFinish, addDays(start, days - 1));
    ui().mvecDaysOff = freshDaysOff();
    harness::flushUi();
  }

  // A closed frame stays among the top-level windows until the toolkit deletes it, so frames
  // waiting in wxPendingDelete are left out.
  static std::vector<wxPreviewFrame*> previews() {
    std::vector<wxPreviewFrame*> found;
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* frame = dynamic_cast<wxPreviewFrame*>(w))
        if (!wxPendingDelete.Member(frame)) found.push_back(frame);
    return found;
  }

  // Reaches the report through the frame's control bar, which knows the preview. The pointer is
  // borrowed: the preview owns the report, so it is not to be used once the frame is closed. Null
  // when there is no control bar or the printout is of another class.
  static QRNS_PRINT* reportOf(wxPreviewFrame* frame) {
    for (wxWindow* child : frame->GetChildren())
      if (auto* bar = dynamic_cast<wxPreviewControlBar*>(child))
        return dynamic_cast<QRNS_PRINT*>(bar->GetPrintPreview()->GetPrintout());
    return nullptr;
  }

  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    // Moves on by one character after a match, so overlapping matches count too: "aa" is found
    // twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + 1))
      ++n;
    return n;
  }
};

TEST_F(PrintCommands, PreviewShowsTheReportAndClosingReleasesItOnce) {
  enter("Moby Dick", 1, 100, 10);
  // The count runs on across the tests of one process, so only its growth from here says anything.
  const int released = QRNS_PRINT::QRNSP_releasedCount();
  harness::resetDebugLog();
  harness::sendMenu(ID_PREVIEW);
  harness::flushUi();

  const std::vector<wxPreviewFrame*> frames = previews();
  ASSERT_EQ(frames.size(), 1u);
  wxPreviewFrame* frame = frames[0];
  EXPECT_EQ(frame->GetTitle(), "Moby Dick");
  EXPECT_EQ(frame->GetSize(), wxSize(750, 650));
  EXPECT_EQ(frame->GetName(), "frame");
  EXPECT_EQ(frame->GetParent(), ui().pFrame);
  EXPECT_TRUE(frame->IsShown());
  // Half of the 750 by 650 size checked above.
  const wxPoint centre =
      frame->GetScreenRect().GetPosition() + wxSize(375, 325);
  const wxRect parent = ui().pFrame->GetScreenRect();
  const wxPoint parentCentre(parent.x + parent.width / 2,
                             parent.y + parent.height / 2);
  // Halving odd sizes loses a pixel, so the centres may differ by up to two.
  EXPECT_NEAR(centre.x, parentCentre.x, 2);
  EXPECT_NEAR(centre.y, parentCentre.y, 2);

  QRNS_PRINT* report = reportOf(frame);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->QRNSP_pageCount(), 1);
  EXPECT_EQ(report->mvecLines[1],
            "  My plan is to read 100 pages in 10 days at about 10 pages per "
            "day.");
  EXPECT_EQ(ui().pPrint, nullptr);  // the preview owns it now
  EXPECT_EQ(QRNS_PRINT::QRNSP_liveCount(), 1);
  EXPECT_TRUE(harness::shown().empty());

  frame->Close(true);
  harness::flushUi();
  EXPECT_TRUE(previews().empty());
  EXPECT_EQ(QRNS_PRINT::QRNSP_liveCount(), 0);
  // The growth of one, with the single destructor record in the log below, shows that the report
  // was neither leaked nor deleted twice.
  EXPECT_EQ(QRNS_PRINT::QRNSP_releasedCount(), released + 1);
  const std::string log = harness::debugLog();
  EXPECT_EQ(count(log, "QRNS_PRINT ~QRNS_PRINT 99\n"), 1);
  // Composed once: the page the preview measures is the one composed for.
  EXPECT_EQ(count(log, "C01_OnPrint start loop\n"), 1);
  EXPECT_EQ(count(log, "QRNSP_repaginate"), 0);

  // The command's own trace, in order.
  size_t at = 0;
  for (const char* record :
       {"C01_OnPrint 1\n", "C01_OnPrint new\n", "C01_OnPrint init\n",
        "QRNS_PRINT QRNSP_init Moby Dick\n", "C01_OnPrint start loop\n",
        "C01_OnPrint start header\n", "C01_OnPrint start body\n",
        "C01_OnPrint finish grid\n", "C01_OnPrint preview\n",
        "QRNS_PRINT QRNSP_previewReport Moby Dick\n", "C01_OnPrint 99\n"}) {
    // Each search starts where the last record was found, so the records must come in this order,
    // though others may stand between them.
    at = log.find(record, at);
    ASSERT_NE(at, std::string::npos) << record;
  }
}

TEST_F(PrintCommands, APreviewByChaptersShowsTheDocumentsDaysAndLabelsWhole) {
  enter("Moby Dick", 1, 100, 5);
  // January 1 to 5 with the 3rd off leaves four reading days.
  toggleDayOff(ui().mvecDaysOff, makeDate(2024, 1, 3));
  const wxString tail =
      " and the Long Voyage Out of Nantucket Round the Cape of Good Hope";
  app().C01_document().setChapters({{"Loomings" + tail, 1},
                                    {"The Carpet-Bag" + tail, 12},
                                    {"The Spouter-Inn" + tail, 40},
                                    {"The Counterpane" + tail, 47},
                                    {"Breakfast" + tail, 80}},
                                   true);
  // Taken from the document itself, so the preview is compared with the plan and not with page
  // numbers worked out here.
  const std::vector<PlanRow> rows = app().C01_document().rows();
  harness::sendMenu(ID_PREVIEW);
  harness::flushUi();
  ASSERT_EQ(previews().size(), 1u);
  const QRNS_PRINT* report = reportOf(previews()[0]);
  ASSERT_NE(report, nullptr);

  // Each day as the plan page has it: its row, then its label on lines of
  // their own, the lines making the label again.
  std::vector<std::string> printed, expected;
  size_t labelLines = 0;
  for (const wxString& line : report->mvecLines) {
    ReportGrid grid;
    // Keeps only the grids of days and labels. The order of the tests matters: QRNSP_gridAt fills
    // grid, and only then can its first column be used to look up the font that marks a heading
    // row.
    if (reportLineKind(line) != ReportLineKind::kGrid ||
        !report->QRNSP_gridAt(reportGridNumber(line), &grid) ||
        report->mvecColFonts[grid.firstColumn] ==
            QRNS_PRINT::QRNSP_headingFont())
      continue;
    for (int row = 0; row < grid.rows(); ++row) {
      // Cells lie in one flat list, row after row: with 4 columns, row 2 starts 8 cells after
      // firstCell.
      const int cell = grid.firstCell + row * grid.columns();
      // A grid of one column holds label lines, which belong to the day printed last; without such
      // a day, back() would have nothing to refer to.
      if (grid.columns() == 1) {
        ASSERT_FALSE(printed.empty());
        // Each line is trimmed and followed by one space, so the joined label is the same wherever
        // it was broken.
        printed.back() +=
            report->mvecCells[cell].Strip(wxString::both).utf8_string() + " ";
        ++labelLines;
      } else {
        // The third and fourth cells are the first and last page. On a day off they read "my day
        // off" and nothing, which gives the "my day off- " expected below.
        printed.push_back(
            (report->mvecCells[cell + 2].Strip(wxString::both) + "-" +
             report->mvecCells[cell + 3].Strip(wxString::both) + " ")
                .utf8_string());
      }
    }
  }
  for (const PlanRow& row : rows)
    expected.push_back(row.dayOff ? std::string("my day off- ")
                                  : wxString::Format("%d-%d %s ", row.fromPage,
                                                     row.toPage, row.chapters)
                                        .utf8_string());
  EXPECT_EQ(printed, expected);
  // The labels are longer than a line: every reading day's wraps.
  EXPECT_GE(labelLines, 2 * (rows.size() - 1));
}

TEST_F(PrintCommands, ASecondPreviewBuildsANewReport) {
  enter("First", 1, 100, 10);
  harness::sendMenu(ID_PREVIEW);
  harness::flushUi();
  ASSERT_EQ(previews().size(), 1u);
  QRNS_PRINT* first = reportOf(previews()[0]);

  // The first preview stays open, so the second report has to be built while the first is still in
  // use.
  enter("Second", 1, 10, 3);
  harness::sendMenu(ID_PREVIEW);
  harness::flushUi();
  const std::vector<wxPreviewFrame*> frames = previews();
  ASSERT_EQ(frames.size(), 2u);
  // The order of the toolkit's window list is not relied on: the second frame is the one whose
  // report is not the first.
  wxPreviewFrame* second = reportOf(frames[0]) == first ? frames[1] : frames[0];
  EXPECT_EQ(second->GetTitle(), "Second");
  QRNS_PRINT* report = reportOf(second);
  ASSERT_NE(report, first);
  EXPECT_EQ(report->mvecLines[1],
            "  My plan is to read 10 pages in 3 days at about 3 pages per "
            "day.");
  EXPECT_EQ(QRNS_PRINT::QRNSP_liveCount(), 2);

  const int released = QRNS_PRINT::QRNSP_releasedCount();
  for (wxPreviewFrame* frame : frames) frame->Close(true);
  harness::flushUi();
  EXPECT_EQ(QRNS_PRINT::QRNSP_liveCount(), 0);
  EXPECT_EQ(QRNS_PRINT::QRNSP_releasedCount(), released + 2);
}

TEST_F(PrintCommands, PrintWithNoPrinterSaysSoAtOnceAndReleasesTheReport) {
  enter("Moby Dick", 1, 100, 10);
  const int released = QRNS_PRINT::QRNSP_releasedCount();
  harness::resetDebugLog();
  harness::clearShown();
  harness::sendMenu(ID_PRINT);
  harness::flushUi();

  // One dialog in all, and it is the message, so no print dialog came up before it.
  ASSERT_EQ(harness::shown().size(), 1u);
  const ShownDialog& box = harness::shown()[0];
  EXPECT_EQ(box.kind, "message");
  EXPECT_EQ(box.message,
            "There was a problem printing.\nPerhaps your current printer is "
            "not set correctly?");
  EXPECT_EQ(box.caption, "Printing");
  EXPECT_TRUE(box.style & wxOK);
  EXPECT_FALSE(box.style & wxCANCEL);
  EXPECT_TRUE(previews().empty());
  // The window must not keep a pointer to the report, which is gone by now.
  EXPECT_EQ(ui().pPrint, nullptr);
  EXPECT_EQ(QRNS_PRINT::QRNSP_liveCount(), 0);
  EXPECT_EQ(QRNS_PRINT::QRNSP_releasedCount(), released + 1);
  EXPECT_EQ(count(harness::debugLog(), "QRNS_PRINT ~QRNS_PRINT 99\n"), 1);
}

TEST_F(PrintCommands, AReportWithoutPagesIsNeitherPrintedNorPreviewed) {
  for (bool preview : {true, false}) {
    SCOPED_TRACE(preview);
    auto* printout = new QRNS_PRINT;
    // Given a title and a parent but no lines, so there is no page to print or show.
    printout->QRNSP_init("Empty", ui().pFrame);
    harness::clearShown();
    // Starts true, so the false checked below must have been written by the call.
    bool handedOver = true;
    EXPECT_FALSE(preview ? printout->QRNSP_previewReport(&handedOver)
                         : printout->QRNSP_printReport(false));
    if (preview) {
      EXPECT_FALSE(handedOver);  // still the caller's to release
    }
    harness::flushUi();
    EXPECT_TRUE(harness::shown().empty());
    EXPECT_TRUE(previews().empty());
    // The one live report is this printout: a refused call has not deleted it, so the delete below
    // is the only one.
    EXPECT_EQ(QRNS_PRINT::QRNSP_liveCount(), 1);
    delete printout;
  }
}

TEST_F(PrintCommands, NewPrintoutsAreLetterPortrait) {
  QRNS_PRINT printout;
  EXPECT_EQ(printout.mPrintData.GetPaperId(), wxPAPER_LETTER);
  EXPECT_EQ(printout.mPrintData.GetOrientation(), wxPORTRAIT);
  EXPECT_EQ(printout.GetTitle(), "");
  // The budget is what fits on the measured page under the header, fewer
  // than the 55 rows a page of 20-unit rows would have without one.
  const int portrait = printout.mintLinesLeft;
  EXPECT_EQ(portrait, printout.QRNSP_freshBudget());
  EXPECT_GT(portrait, 30);
  EXPECT_LT(portrait, 55);
  printout.mPrintData.SetOrientation(wxLANDSCAPE);
  // The new budget shows once a page is started, which the eject does; turning the paper alone is
  // not what the test measures.
  printout.QRNSP_addLine("<EJECT>");
  EXPECT_GT(printout.mintLinesLeft, 15);
  // With a portrait budget of 45, for example, the landscape one must lie between 16 and 36.
  EXPECT_LT(printout.mintLinesLeft, portrait - 8);  // 2.5 inches less paper
}

}  // namespace
