// Action > Chapters... through the real editor: typed rows, a paste, a CSV
// file and a bad row, and the plan page's fourth column that follows.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dialog.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include <fstream>
#include <string>
#include <vector>

#include "C01App.h"
#include "DatePanel.h"
#include "dates.h"
#include "gui_harness.h"
#include "test_support.h"

namespace {

// Fixture for the three tests. A test queues its answers with answerNext() before it sends
// ID_CHAPTERS; the callback then works on the open dialog, and the plan page and the saved file
// are read after flushUi().
class ChaptersEditor : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Pages 1 to 100 over ten days from tomorrow, saved so that the
    // chapters are kept beside the plan.
    ui().pTextTitle->SetValue("Emma");
    harness::typePage(ui().pSpinFirst, 1);
    harness::typePage(ui().pSpinLast, 100);
    // Ten days counting both ends, so 100 pages come to 10 a day; the expected page numbers in the
    // tests rest on this.
    harness::putDate(ui().pDateStart, addDays(today(), 1));
    harness::putDate(ui().pDateFinish, addDays(today(), 10));
    harness::sendMenu(ID_SAVE);
    harness::sendMenu(ID_PAGE_PLAN);
    harness::flushUi();
    // Drops what the setup itself may have shown, since the tests count shown() and index it from
    // 0.
    harness::clearShown();
  }

  static wxGrid* rowsOf(wxDialog* dialog) {
    return dynamic_cast<wxGrid*>(dialog->FindWindowByName("chapters", dialog));
  }
  // ASSERT_NE leaves click() alone, not the callback that called it, so a missing button is
  // reported and the callback carries on.
  static void click(wxDialog* dialog, const char* name) {
    wxWindow* button = dialog->FindWindowByName(name, dialog);
    ASSERT_NE(button, nullptr) << name;
    harness::clickButton(button);
  }
  // OK as the user presses it: the rows are checked first.
  static void pressOk(wxDialog* dialog) {
    // ProcessWindowEvent runs the handlers before it returns, so the caller can read the grid
    // straight afterwards and see what OK did to it.
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(dialog->FindWindow(wxID_OK));
    dialog->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
  }
  static void type(wxGrid* grid, int row, const wxString& name, int page) {
    while (grid->GetNumberRows() <= row) grid->AppendRows(1);
    grid->SetCellValue(row, 0, name);
    grid->SetCellValue(row, 1, wxString::Format("%d", page));
  }

  // The plan page's chapters column, one entry a row; empty when none.
  std::vector<wxString> chaptersColumn() {
    std::vector<wxString> column;
    wxGrid* grid = ui().pGridPlan;
    // An empty result means the column is absent; a column that is there with blank cells would
    // still give ten entries.
    if (grid->GetNumberCols() < 4) return column;
    EXPECT_EQ(grid->GetColLabelValue(3), "Chapters");
    for (int row = 0; row < 10; ++row)
      column.push_back(grid->GetCellValue(row, 3));
    return column;
  }
  std::string extras() {
    return readFile(std::string(harness::booksDir().fn_str()) +
                    "/Emma.velisto");
  }
};

}  // namespace

TEST_F(ChaptersEditor, TypedRowsEndEachDayAtAChapterEnd) {
  EXPECT_TRUE(chaptersColumn().empty());
  harness::answerNext({wxID_OK, "", [](wxDialog* dialog) {
                         wxGrid* grid = rowsOf(dialog);
                         // Ends the callback alone; the test body still goes on to its own checks.
                         ASSERT_NE(grid, nullptr);
                         // Typed out of order: kept sorted by page.
                         for (int i = 0; i < 10; ++i)
                           type(grid, i, wxString::Format("Chapter %d", 10 - i),
                                1 + (9 - i) * 10);
                       }});
  harness::sendMenu(ID_CHAPTERS);
  harness::flushUi();
  ASSERT_EQ(harness::shown().size(), 1u);
  EXPECT_EQ(harness::shown()[0].caption, "Chapters");
  const std::vector<wxString> column = chaptersColumn();
  ASSERT_EQ(column.size(), 10u);
  EXPECT_EQ(column[0], "1 Chapter 1");
  EXPECT_EQ(column[9], "10 Chapter 10");
  // Row 3 is the fourth day. Chapter 4 was typed with i = 6, on page 1 + 3 * 10 = 31, and chapter
  // 5 starts on 41, so the day reads 31 to 40.
  EXPECT_EQ(ui().pGridPlan->GetCellValue(3, 1), "31");
  EXPECT_EQ(ui().pGridPlan->GetCellValue(3, 2), "40");
  // Kept beside the plan at once; the plan file is unchanged, so nothing
  // asks to be saved.
  EXPECT_NE(extras().find("chapters="), std::string::npos) << extras();
  EXPECT_FALSE(app().C01_document().dirty());

  // Cleared: planned by pages again, the column gone.
  harness::answerNext({wxID_OK, "", [](wxDialog* dialog) {
                         click(dialog, "clear");
                         EXPECT_EQ(rowsOf(dialog)->GetCellValue(0, 0), "");
                       }});
  harness::sendMenu(ID_CHAPTERS);
  harness::flushUi();
  EXPECT_TRUE(chaptersColumn().empty());
  EXPECT_EQ(extras().find("chapters="), std::string::npos) << extras();
}

TEST_F(ChaptersEditor, ABadRowIsSaidAndTheEditorKeepsEverything) {
  int rowsAfter = 0;
  // OK is pressed inside the callback and refused, so the editor is still open when the callback
  // ends and needs wxID_CANCEL to close it.
  harness::answerNext({wxID_CANCEL, "", [&](wxDialog* dialog) {
                         wxGrid* grid = rowsOf(dialog);
                         type(grid, 0, "Loomings", 1);
                         type(grid, 1, "The Carpet-Bag", 500);
                         pressOk(dialog);
                         rowsAfter = grid->GetNumberRows();
                         EXPECT_EQ(grid->GetCellValue(1, 1), "500");
                       }});
  harness::answerNext({wxID_OK, ""});  // the message
  harness::sendMenu(ID_CHAPTERS);
  harness::flushUi();
  ASSERT_EQ(harness::shown().size(), 2u);
  // The message is entry 0 although the editor opened before it: it is raised and answered while
  // the editor's callback is still running.
  EXPECT_EQ(harness::shown()[0].kind, "message");
  EXPECT_NE(harness::shown()[0].message.Find("line 2"), wxNOT_FOUND)
      << harness::shown()[0].message;
  EXPECT_GE(rowsAfter, 2);
  EXPECT_TRUE(chaptersColumn().empty());
}

TEST_F(ChaptersEditor, APasteAndACsvFileAddTheirRows) {
  const wxString csv = harness::workDir() + "/chapters.csv";
  {
    // Binary, so that the CR LF pairs reach the file as written on a platform whose text mode
    // would change line ends.
    std::ofstream out(std::string(csv.fn_str()), std::ios::binary);
    out << "\xEF\xBB\xBFname,page\r\n\"Chapter 3, the third\",41\r\n"
           "Chapter 4,71\r\nChapter 5,x\r\n";
  }
  if (wxTheClipboard->Open()) {
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    wxTheClipboard->SetData(
        new wxTextDataObject("Chapter 1\t1\nChapter 2\t21\n"));
    wxTheClipboard->Close();
  }
  std::vector<wxString> names;
  harness::answerNext({wxID_OK, "", [&](wxDialog* dialog) {
                         click(dialog, "paste");
                         click(dialog, "openCsv");
                         wxGrid* grid = rowsOf(dialog);
                         for (int row = 0; row < grid->GetNumberRows(); ++row)
                           if (!grid->GetCellValue(row, 0).empty())
                             names.push_back(grid->GetCellValue(row, 0));
                       }});
  // Answers are used in the order they are queued: the editor's first, then these two for the
  // dialogs that "openCsv" brings up from inside its callback.
  harness::answerNext({wxID_OK, csv});  // the file selector
  harness::answerNext({wxID_OK, ""});   // the bad row said
  harness::sendMenu(ID_CHAPTERS);
  harness::flushUi();
  const std::vector<wxString> expected = {"Chapter 1", "Chapter 2",
                                          "Chapter 3, the third", "Chapter 4"};
  EXPECT_EQ(names, expected);
  bool said = false;
  for (const ShownDialog& shown : harness::shown())
    said = said || shown.message.Find("line 4") != wxNOT_FOUND;
  EXPECT_TRUE(said);
  const std::vector<wxString> column = chaptersColumn();
  ASSERT_FALSE(column.empty());
  // Chapter 1 has 20 pages against a share of 10 a day, so it is split and the first day's label
  // has more after the number; only the number is compared.
  EXPECT_EQ(column[0].BeforeFirst(' '), "1");
}
