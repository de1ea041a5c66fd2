// Start-up, the main window and its menus, as the user meets them.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <regex>
#include <string>

#include "gui_harness.h"
#include "test_support.h"

namespace {}  // namespace

// Compares the running program with literal expectations: the window and its tabs, the trace
// written at start-up, each menu item, the title field and the page commands. The fixture tests
// use the window that the harness already started, so they read its state instead of launching
// anything. The last test belongs to a separate run without the data folder and skips itself in an
// ordinary one. Ids are partly written as numbers here, so renumbering a constant makes these
// checks fail.
TEST_F(AppTest, MainWindowIsTitledMaximisedWithStatusBarAndPictureTabs) {
  wxFrame* frame = ui().pFrame;
  EXPECT_EQ(frame->GetTitle(), "Quorrin    Velisto");
  EXPECT_TRUE(frame->IsShown());
  EXPECT_TRUE(frame->IsMaximized());
  EXPECT_EQ(wxTheApp->GetTopWindow(), frame);
  EXPECT_EQ(wxTheApp->GetVendorName(), "Quorrin");
  ASSERT_NE(frame->GetStatusBar(), nullptr);
  EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 2);

  wxNotebook* book = ui().pNotebook;
  EXPECT_EQ(book->GetId(), 6014);
  EXPECT_TRUE(book->HasFlag(wxNB_RIGHT));
  ASSERT_NE(book->GetImageList(), nullptr);
  EXPECT_EQ(book->GetImageList()->GetImageCount(), 5);
  EXPECT_EQ(book->GetImageList()->GetSize(), wxSize(107, 65));
  EXPECT_EQ(book->GetPageCount(), 5u);
  for (size_t page = 0; page < book->GetPageCount(); ++page) {
    // Page n shows picture n, and the empty text checked next leaves the picture as the tab's only
    // label. A page inserted in the middle must therefore have its picture inserted at the same
    // place.
    EXPECT_EQ(book->GetPageImage(page), static_cast<int>(page));
    EXPECT_EQ(book->GetPageText(page), "");
  }
  EXPECT_EQ(book->GetSelection(), 0);
}

TEST_F(AppTest, DebugLogHoldsTheStartUpRecordsInOrder) {
  // This run's start-up trace, written before any test fixture ran.
  std::string log = harness::debugLog();
  // An assertion, because the next line reads the first character.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], ' ');
  EXPECT_TRUE(std::regex_search(
      log,
      std::regex(R"(^ \d{1,2}:\d{1,2}:\d{1,2}\.\d{1,3} QRNS0101 -{44}\n)")))
      << log.substr(0, 80);

  // Each entry is only the beginning of a record. "QRNS0101 OnInit " ends in a space and so
  // accepts whatever numbers follow, while entries ending in a newline must match the whole
  // record.
  const std::vector<std::string> expected = {
      "QRNS0101 --------------------------------------------\n",
      "QRNS0101 menu & status\n",
      "QRNS0101 title\n",
      "QRNS0101 OnInit ",
      "QRNS0101 bmp ../Data/icons/Book.bmp\n",
      "QRNS0101 bmp ../Data/icons/Start.bmp\n",
      "QRNS0101 bmp ../Data/icons/Finish.bmp\n",
      "QRNS0101 bmp ../Data/icons/Off.bmp\n",
      "QRNS0101 bmp ../Data/icons/Plan.bmp\n",
      "QRNS0101 OnInit ",
      "QRNS0101 pPanBook\n",
      "QRNS0101 pPanPlan\n",
      "QRNS0101 C01_OnNew\n",
      "QRNS0101 OnInit 99\n",
  };
  std::vector<std::string> got = traceRecords(log);
  // The position only moves forward, which is what checks the order; records not listed may stand
  // in between. Stepping past each match keeps one record from serving twice, which matters for
  // "OnInit ", listed once before the pictures and once after them. A record that is missing or
  // too early drives the position to the end, and the assertion names it.
  size_t at = 0;
  for (const std::string& want : expected) {
    while (at < got.size() && got[at].rfind(want, 0) != 0) ++at;
    ASSERT_LT(at, got.size()) << "missing, or out of order: " << want;
    ++at;
  }
  // The list above leaves the numbers after OnInit open, so their form, two numbers on one line,
  // is checked here.
  EXPECT_TRUE(
      std::regex_search(log, std::regex(R"(QRNS0101 OnInit \d+ \d+\n)")));
}

TEST_F(AppTest, MenusCarryEveryItemWithItsLabelHelpAndId) {
  struct Item {
    int menu;
    const char* label;  // nullptr: separator
    const char* help;
    int id;
    bool enabled;
  };
  // Entries of one menu must stand in the order the menu shows them, separators included, since
  // each is matched by position. Print, Preview and the three exports are expected to be disabled,
  // as no plan has been shown yet.
  const Item items[] = {
      {0, "&New\tAlt-N", "Clear all fields", 6003, true},
      {0, "&Open\tAlt-O", "Load a book plan", 6004, true},
      {0, nullptr, nullptr, 0, true},
      {0, "&Save\tAlt-S", "Save this book plan", 6005, true},
      {0, "Save &As\tAlt-A", "Save this book planwith a new name", 6006, true},
      {0, nullptr, nullptr, 0, true},
      {0, "&Print\tAlt-P", "Print My Plan", 6007, false},
      {0, "P&review\tAlt-R", "Print My Plan", 6008, false},
      {0, "Page Set&up...", "Choose the paper and its orientation", 6027, true},
      {0, "Export P&DF...", "Save My Plan as a PDF document", 6020, false},
      {0, "Export &Calendar...", "Save the reading days for a calendar program",
       6021, false},
      {0, "Export CS&V...", "Save the day table for a spreadsheet", 6022,
       false},
      {0, nullptr, nullptr, 0, true},
      {0, "E&xit\tAlt-X", "Quit this program", 6000, true},
      {1, "&Book", "title & page numbers", 6009, true},
      {1, "&Start", "start date", 6010, true},
      {1, "&Finish", "finish date", 6011, true},
      {1, "&Days off", "Days you will not read", 6012, true},
      {1, "&Plan", "Plan", 6013, true},
      {1, nullptr, nullptr, 0, true},
      {1, "&Re-plan from today...",
       "Spread the rest of the book again from the page you read today", 6023,
       true},
      {1, "Days off every &week...", "Take the same weekdays off in every week",
       6024, true},
      {1, "Finish from a pa&ce...",
       "Set the finish date from the pages you read a day", 6025, true},
      {1, "&Log my reading...", "Note the page you have read up to today", 6026,
       true},
      {1, "C&hapters...", "End each day at the end of a chapter", 6028, true},
      {1, "Start &after another plan...",
       "Start this plan on the reading day after another plan's finish", 6029,
       true},
      {1, nullptr, nullptr, 0, true},
      {1, "&Today's reading...\tCtrl+T",
       "What every plan has you read today and in the week to come", 6030,
       true},
      {2, "&Help\tF1", "Help for this program", 6001, true},
      {2, nullptr, nullptr, 0, true},
      {2, "&About", "About this program", 6002, true},
      {3, "&Print\tAlt-P", "Print My Plan", 6007, false},
      {3, "P&review\tAlt-R", "Print My Plan", 6008, false},
      {4, "&New\tAlt-N", "Clear all fields", 6003, true},
  };
  wxMenuBar* bar = ui().pMenuBar;
  ASSERT_EQ(bar->GetMenuCount(), 5u);
  const char* titles[] = {"&File", "&Action", "&Help", "&Print", "&Clear"};
  // Holds, for each menu, the position of the next item to check. "&Save" is the fourth File
  // entry, so it is compared with position 3, after New, Open and a separator.
  std::vector<size_t> position(5, 0);
  for (int m = 0; m < 5; ++m) EXPECT_EQ(bar->GetMenuLabel(m), titles[m]);
  for (const Item& item : items) {
    wxMenu* menu = bar->GetMenu(item.menu);
    // Checked before the lookup, so a menu with too few items stops the test instead of giving a
    // null item to the lines below.
    ASSERT_LT(position[item.menu], menu->GetMenuItemCount());
    wxMenuItem* got = menu->FindItemByPosition(position[item.menu]++);
    if (!item.label) {
      EXPECT_TRUE(got->IsSeparator());
      continue;
    }
    SCOPED_TRACE(item.label);
    // The label carries the "&" and the text after the tab, so a changed shortcut fails here too.
    EXPECT_EQ(got->GetItemLabel(), item.label);
    EXPECT_EQ(got->GetHelp(), item.help);
    EXPECT_EQ(got->GetId(), item.id);
    EXPECT_EQ(got->GetKind(), wxITEM_NORMAL);
    EXPECT_EQ(got->IsEnabled(), item.enabled);
  }
  // Catches items the table does not know: the File menu has 14 entries here, and a fifteenth at
  // its end would pass the loop above.
  for (int m = 0; m < 5; ++m)
    EXPECT_EQ(position[m], bar->GetMenu(m)->GetMenuItemCount()) << titles[m];
  EXPECT_TRUE(bar->HasFlag(wxMB_DOCKABLE));
}

TEST_F(AppTest, TitleCopyFollowsTheTitleFieldOnEveryKeystroke) {
  wxTextCtrl* title = ui().pTextTitle;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(ui().mstrTitle, "");
  title->SetFocus();
  harness::flushUi();
  wxUIActionSimulator sim;
  sim.MouseMove(title->GetScreenRect().GetPosition() + wxPoint(10, 10));
  // Simulated input arrives as events, so a flush is needed after each step before the field and
  // its copy can be compared.
  harness::flushUi();
  sim.Text("Emma");
  harness::flushUi();
  EXPECT_EQ(title->GetValue(), "Emma");
  EXPECT_EQ(ui().mstrTitle, "Emma");
  sim.Char(WXK_BACK);
  harness::flushUi();
  EXPECT_EQ(ui().mstrTitle, "Emm");
  // Clear() raises a text event as typing does, so the copy has to become empty as well.
  title->Clear();
  harness::flushUi();
  EXPECT_EQ(ui().mstrTitle, "");
}

TEST_F(AppTest, PageCommandsSelectTheirPages) {
  // Action menu and buttons raise the page ids; a page that is already shown
  // stays shown.
  ui().pTextTitle->ChangeValue("Emma");
  // ChangeValue raises no text event, unlike SetValue, so the copy has to be set by hand.
  ui().mstrTitle = "Emma";
  harness::sendMenu(ID_PAGE_BOOK);
  EXPECT_EQ(ui().pNotebook->GetSelection(), 0);
  harness::sendMenu(ID_PAGE_OFF);
  harness::flushUi();
  EXPECT_EQ(ui().pNotebook->GetSelection(), 3);
  harness::sendMenu(ID_PAGE_START);
  harness::flushUi();
  EXPECT_EQ(ui().pNotebook->GetSelection(), 1);
}

// Started with no ../Data beside the working folder: registered a second
// time by CMake with VELISTO_TEST_NODATA set.
TEST(NoData, WindowStillOpensAndMissingPicturesAreReportedTogether) {
  if (!getenv("VELISTO_TEST_NODATA"))
    GTEST_SKIP() << "needs VELISTO_TEST_NODATA";
  harness::flushUi();
  C01Widgets& ui = harness::ui();
  EXPECT_TRUE(ui.pFrame->IsShown());
  EXPECT_EQ(ui.pNotebook->GetPageCount(), 5u);
  // This is the last record of a normal start, so finding it shows that start-up ran to its end
  // without the pictures.
  EXPECT_NE(harness::debugLog().find("QRNS0101 OnInit 99\n"),
            std::string::npos);

  const auto& shown = harness::shown();
  int warningBoxes = 0;
  bool err02 = false;
  for (const ShownDialog& d : shown) {
    if (d.kind == "message" &&
        d.message ==
            "QRNS0101 ERR02 Failed adding book ../data/help/QRNS0101.hhp") {
      err02 = true;
      EXPECT_EQ(d.caption, "");
      EXPECT_TRUE(d.style & wxICON_ERROR);
    }
    if (d.kind == "log" && d.message.Contains("Couldn't load the image")) {
      // Counts boxes, not warnings: one box has to name all five pictures, so five separate boxes
      // would fail both the names and the count.
      ++warningBoxes;
      EXPECT_EQ(d.logLevel, wxLOG_Warning);
      for (const char* name : {"Book", "Start", "Finish", "Off", "Plan"}) {
        EXPECT_TRUE(d.message.Contains(
            wxString::Format("Couldn't load the image '../Data/icons/%s.bmp' "
                             "for the notebook page.",
                             name)))
            << d.message;
      }
    }
  }
  EXPECT_TRUE(err02);
  EXPECT_EQ(warningBoxes, 1) << "the five warnings come in one box";
  const std::string log = harness::debugLog();
  int errors = 0;
  // Counts the occurrences by searching again from one character past the last find; the trace
  // must have one error for each of the five pictures.
  for (size_t at = log.find("bmp load error"); at != std::string::npos;
       at = log.find("bmp load error", at + 1))
    ++errors;
  EXPECT_EQ(errors, 5);
}
