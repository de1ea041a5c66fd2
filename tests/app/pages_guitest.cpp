// The five notebook pages as start-up builds them, read back from the real
// controls, and the trace records of their building.
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <regex>
#include <string>
#include <vector>

#include "C01App.h"
#include "DatePanel.h"
#include "QRCalendarCtrl.h"
#include "gui_harness.h"
#include "plan_file.h"

namespace {

// The kind picks the branch of checkPage's switch: the class the control must cast to and the
// properties checked beyond position, colour and size. Dates stands apart, since a date panel's
// colours and sizes are checked in its own branch.
enum class Kind { Title, Label, Spin, Button, Dates };

// kUnset is a default-made colour, which is not valid and so equals none of the real ones; a table
// row that holds it leaves that colour unchecked, except on a Dates row, where it stands for the
// calendar's default.
const wxColour kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(255, 255, 255),
    kBlack(0, 0, 0), kAccent(250, 150, 75), kUnset;

// One control of a page, in the order it was made. For Dates, id is the role.
struct Want {
  Kind kind;
  // Compared with the control's label for Label and Button only; for the other kinds it is empty
  // and just goes into the failure trace.
  const char* text;
  int id;  // wxID_ANY: any id
  // The least x and y the control may have, not the exact ones.
  wxPoint position;
  wxSize size;  // Dates: not checked
  int points;   // roman bold of this size; 0: not set
  // For Dates these are the colours of the calendar's header; the panel itself is red whatever the
  // row says.
  wxColour back, fore;
};

// clang-format off
const std::vector<Want> kBook = {
  {Kind::Title, "", 6015, {20, 20}, {500, 26}, 14, kWhite, kBlue},
  {Kind::Label, "Please enter the title of the book.", wxID_ANY, {20, 50}, {500, 30}, 14, kUnset, kUnset},
  {Kind::Spin, "", 6019, {20, 110}, {80, 26}, 14, kWhite, kBlue},
  {Kind::Label, "Please enter the starting page number.\n\n", wxID_ANY, {20, 140}, {500, 30}, 14, kUnset, kUnset},
  {Kind::Label, "You might not be starting at page one.  You may have already read some of the book or the book may be a group of stories.", wxID_ANY, {20, 180}, {500, 90}, 12, kUnset, kUnset},
  {Kind::Spin, "", 6019, {20, 340}, {80, 26}, 14, kWhite, kBlue},
  {Kind::Label, "Please enter the final page number.", wxID_ANY, {20, 370}, {500, 30}, 14, kUnset, kUnset},
  {Kind::Button, "Next", 6010, {420, 410}, {70, 26}, 0, kBlue, kWhite},
  // Shown when plans in the books folder have reading today.
  {Kind::Button, "Today's reading", 6030, {20, 410}, {220, 26}, 0, kBlue, kWhite},
};
// Rows follow the order of making, not the place on the page: the date panel is first though it
// lies below the label, and the test that compares the children with the members relies on it
// being child 0.
const std::vector<Want> kStart = {
  {Kind::Dates, "", 1, {150, 120}, {}, 0, kAccent, kBlack},
  {Kind::Label, "Please select the day you intend\nto start reading your book.", wxID_ANY, {100, 20}, {300, 50}, 16, kBlue, kWhite},
  {Kind::Button, "Back", 6009, {20, 382}, {70, 26}, 0, kAccent, kBlack},
  {Kind::Button, "Next", 6011, {420, 382}, {70, 26}, 0, kAccent, kBlack},
};
// The start page's layout with the two colour pairs swapped, and role 2 in place of 1.
const std::vector<Want> kFinish = {
  {Kind::Dates, "", 2, {150, 120}, {}, 0, kBlue, kWhite},
  {Kind::Label, "Please select the day you intend\nto finish your book.", wxID_ANY, {100, 20}, {300, 50}, 16, kAccent, kBlack},
  {Kind::Button, "Back", 6010, {20, 382}, {70, 26}, 0, kBlue, kWhite},
  {Kind::Button, "Next", 6012, {420, 382}, {70, 26}, 0, kBlue, kWhite},
};
// The four date panels come after the label and the two buttons, so they are children 3 to 6 and
// match pDateOff[0] to pDateOff[3]. All four have role 3, and their unset colours mean the default
// header.
const std::vector<Want> kDaysOff = {
  {Kind::Label, "Double click your days off.", wxID_ANY, {150, 1}, {300, 26}, 16, kUnset, kUnset},
  {Kind::Button, "Back", 6011, {20, 382}, {70, 26}, 0, kBlue, kWhite},
  {Kind::Button, "Next", 6013, {420, 382}, {70, 26}, 0, kBlue, kWhite},
  {Kind::Dates, "", 3, {50, 29}, {}, 0, kUnset, kUnset},
  {Kind::Dates, "", 3, {300, 29}, {}, 0, kUnset, kUnset},
  {Kind::Dates, "", 3, {50, 209}, {}, 0, kUnset, kUnset},
  {Kind::Dates, "", 3, {300, 209}, {}, 0, kUnset, kUnset},
};
// clang-format on

::testing::AssertionResult romanBold(wxWindow* w, int points) {
  // The result is an AssertionResult rather than a bool so that a failing EXPECT_TRUE also prints
  // the font the control really has.
  const wxFont font = w->GetFont();
  if (font.GetPointSize() != points || font.GetWeight() != wxFONTWEIGHT_BOLD ||
      font.GetStyle() != wxFONTSTYLE_NORMAL ||
      font.GetFamily() != wxFONTFAMILY_ROMAN)
    return ::testing::AssertionFailure()
           << "font " << font.GetNativeFontInfoUserDesc();
  return ::testing::AssertionSuccess();
}

// Controls grow to show their whole text (date panels, their whole
// calendar) and push what lies below them down and what lies beside them to
// the right: each is at least its tabled size, at its tabled place or further
// down or right.
// Over the size limit only as the test macros expand: 75 lines.
// NOLINTNEXTLINE(readability-function-size)
void checkPage(wxWindow* page, const std::vector<Want>& wants) {
  // wxWidgets lists children in the order they were made, hidden ones too, so a button that is not
  // shown still needs its row.
  const wxWindowList& children = page->GetChildren();
  // The counts must agree before the loop, which pairs by index: one child too many would read
  // past the end of the table. A failed ASSERT leaves checkPage only; the calling test goes on.
  ASSERT_EQ(children.size(), wants.size());
  size_t i = 0;
  for (wxWindow* w : children) {
    // The index moves on here, which is why the trace below prints i - 1.
    const Want& want = wants[i++];
    SCOPED_TRACE(testing::Message() << "control " << i - 1 << " " << want.text);
    EXPECT_GE(w->GetPosition().x, want.position.x);
    EXPECT_GE(w->GetPosition().y, want.position.y);
    if (want.back != kUnset && want.kind != Kind::Dates) {
      EXPECT_EQ(w->GetBackgroundColour(), want.back);
    }
    if (want.fore != kUnset && want.kind != Kind::Dates) {
      EXPECT_EQ(w->GetForegroundColour(), want.fore);
    }
    // The rows with 0 are the buttons and the date panels, whose fonts are left alone.
    if (want.points) {
      EXPECT_TRUE(romanBold(w, want.points));
    }
    if (want.kind != Kind::Dates) {
      EXPECT_GE(w->GetSize().x, want.size.x);
      EXPECT_GE(w->GetSize().y, want.size.y);
      // Labels are tabled with wxID_ANY, as wxWidgets picks their ids itself and the numbers mean
      // nothing here.
      if (want.id != wxID_ANY) {
        EXPECT_EQ(w->GetId(), want.id);
      }
    }
    switch (want.kind) {
      case Kind::Title: {
        auto* text = dynamic_cast<wxTextCtrl*>(w);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetName(), "text");
        // Neither bit may be set: the title is a single line that can be typed in.
        EXPECT_EQ(text->GetWindowStyleFlag() & (wxTE_MULTILINE | wxTE_READONLY),
                  0);
        break;
      }
      case Kind::Label:
        ASSERT_NE(dynamic_cast<wxStaticText*>(w), nullptr);
        EXPECT_EQ(w->GetLabel(), want.text);
        EXPECT_EQ(w->GetName(), "message");
        break;
      case Kind::Spin:
        ASSERT_NE(dynamic_cast<wxSpinCtrl*>(w), nullptr);
        EXPECT_EQ(w->GetName(), "wxSpinCtrl");
        EXPECT_TRUE(w->HasFlag(wxSP_ARROW_KEYS));
        break;
      case Kind::Button:
        ASSERT_NE(dynamic_cast<wxButton*>(w), nullptr);
        EXPECT_EQ(w->GetLabel(), want.text);
        EXPECT_EQ(w->GetName(), "button");
        break;
      case Kind::Dates: {
        auto* panel = dynamic_cast<DatePanel*>(w);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetRole(), want.id);
        EXPECT_GE(panel->GetSize().x, 200);
        EXPECT_GE(panel->GetSize().y, 170);
        // The calendar's rectangle is relative to the panel's client area, so the area is taken as
        // a rectangle from 0,0 with the client size. A calendar that is cut off at the right or
        // bottom fails here even when the panel has its least size of 200 by 170.
        EXPECT_TRUE(wxRect(panel->GetClientSize())
                        .Contains(panel->GetCalendar()->GetRect()))
            << "the whole calendar shows";
        EXPECT_EQ(panel->GetBackgroundColour(), kRed);
        EXPECT_EQ(panel->GetName(), "panel");
        QRCalendarCtrl* calendar = panel->GetCalendar();
        EXPECT_EQ(calendar->GetDatePanel(), panel);
        EXPECT_EQ(calendar->GetId(), 100);
        EXPECT_EQ(calendar->GetPosition(), wxPoint(13, 45));
        EXPECT_TRUE(calendar->HasFlag(wxBORDER_RAISED));
        EXPECT_EQ(panel->GetTextLine()->GetPosition(), wxPoint(13, 5));
        // An unset colour is still checked, against the default. The start page's calendar has
        // black on the accent colour from its row; the days-off calendars, with both unset, must
        // have blue on light grey.
        const wxColour fore = want.fore != kUnset ? want.fore : *wxBLUE;
        const wxColour back = want.back != kUnset ? want.back : *wxLIGHT_GREY;
        EXPECT_EQ(calendar->GetHeaderColourFg(), fore);
        EXPECT_EQ(calendar->GetHeaderColourBg(), back);
        break;
      }
    }
  }
}

TEST_F(AppTest, PagesAreInOrderWithTheirColoursAndPictures) {
  wxNotebook* book = ui().pNotebook;
  struct Page {
    wxWindow* window;
    wxColour back, fore;
  };
  const Page pages[] = {{ui().pPanBook, kRed, kBlack},
                        {ui().pPanStart, kBlue, kWhite},
                        {ui().pPanFinish, kAccent, kWhite},
                        {ui().pPanOff, kRed, kBlack},
                        {ui().pPanPlan, kBlue, kWhite}};
  // Checked first, since the loop asks the notebook for each index of the table.
  ASSERT_EQ(book->GetPageCount(), std::size(pages));
  for (size_t i = 0; i < std::size(pages); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(book->GetPage(i), pages[i].window);
    // The tabs carry no text, only a picture, and the picture's index is the page's own: page 3
    // shows image 3. A page put in between needs its picture at the same place in the image list.
    EXPECT_EQ(book->GetPageText(i), "");
    EXPECT_EQ(book->GetPageImage(i), static_cast<int>(i));
    EXPECT_EQ(pages[i].window->GetBackgroundColour(), pages[i].back);
    EXPECT_EQ(pages[i].window->GetForegroundColour(), pages[i].fore);
    EXPECT_EQ(pages[i].window->GetName(), "panel");
  }
  EXPECT_NE(dynamic_cast<wxScrolledWindow*>(ui().pPanPlan), nullptr);
}

TEST_F(AppTest, EachPageCarriesItsControlsAsTabled) {
  struct Case {
    const char* page;
    wxWindow* window;
    const std::vector<Want>& wants;
  };
  const Case cases[] = {{"book", ui().pPanBook, kBook},
                        {"start", ui().pPanStart, kStart},
                        {"finish", ui().pPanFinish, kFinish},
                        {"days off", ui().pPanOff, kDaysOff}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    // If an ASSERT stops checkPage early, the overlap check below still runs for this page.
    checkPage(c.window, c.wants);
    // Nothing on a page covers anything else.
    const wxWindowList& children = c.window->GetChildren();
    for (wxWindow* a : children) {
      for (wxWindow* b : children) {
        // A control always meets its own rectangle, so it is skipped.
        if (a == b) continue;
        EXPECT_FALSE(a->GetRect().Intersects(b->GetRect()))
            << a->GetName() << " " << a->GetLabel() << " and " << b->GetName()
            << " " << b->GetLabel();
      }
    }
  }
  // The members point at the controls the pages hold.
  const wxWindowList& book = ui().pPanBook->GetChildren();
  // Children 0, 2 and 5 are the Title row and the two Spin rows of kBook. Both spin controls have
  // id 6019, so only their order tells the first page from the last; a control added before them
  // shifts these numbers as well as the table.
  EXPECT_EQ(book[0], ui().pTextTitle);
  EXPECT_EQ(book[2], ui().pSpinFirst);
  EXPECT_EQ(book[5], ui().pSpinLast);
  EXPECT_EQ(ui().pPanStart->GetChildren()[0], ui().pDateStart);
  EXPECT_EQ(ui().pPanFinish->GetChildren()[0], ui().pDateFinish);
  // The label and the two buttons take children 0 to 2, hence the offset of 3.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(ui().pPanOff->GetChildren()[3 + i], ui().pDateOff[i]);
}

TEST_F(AppTest, PageSpinControlsStopAtTheirRanges) {
  struct Case {
    wxSpinCtrl* spin;
    int min, value;
  };
  // The value is read before anything is set, so it is the one from start-up: 1 for the first page
  // and 2 for the last, each at its minimum.
  for (const Case& c :
       {Case{ui().pSpinFirst, 1, 1}, Case{ui().pSpinLast, 2, 2}}) {
    EXPECT_EQ(c.spin->GetMin(), c.min);
    EXPECT_EQ(c.spin->GetMax(), 5000);
    EXPECT_EQ(c.spin->GetValue(), c.value);
    // Values out of range are pulled to the nearer end, not refused: 6000 becomes 5000, and -3
    // becomes 1 in the first field and 2 in the last.
    c.spin->SetValue(6000);
    EXPECT_EQ(c.spin->GetValue(), 5000);
    c.spin->SetValue(-3);
    EXPECT_EQ(c.spin->GetValue(), c.min);
  }
}

// What is typed in a page field is in the plan at once, before Enter or
// leaving the field commits it, as the field would read it (within its
// range); a field set from the plan changes nothing.
TEST_F(AppTest, PageFieldsSendTypedNumbersToThePlan) {
  struct Case {
    wxSpinCtrl* spin;
    const char* typed;
    int first, last;
  };
  // The rows build on each other, and each gives the whole plan after its step. 250 makes it 1 to
  // 250, 40 makes it 40 to 250, 9000 is cut to 5000, and an empty first field reads as its
  // minimum, 1. Changing the order changes the expected numbers.
  for (const Case& c : {Case{ui().pSpinLast, "250", 1, 250},
                        Case{ui().pSpinFirst, "40", 40, 250},
                        Case{ui().pSpinLast, "9000", 40, 5000},
                        Case{ui().pSpinFirst, "", 1, 5000}}) {
    // The text goes straight into the GTK entry, as typing would put it there, with no Enter and
    // no loss of focus. SetValue on the spin control would set the number itself and miss the case
    // of text not yet committed.
    gtk_entry_set_text(GTK_ENTRY(c.spin->GetHandle()), c.typed);
    // The plan is read with no turn of the event loop in between, so the field's handler must have
    // stored the number during the call above.
    const PlanInput& plan = app().C01_document().plan();
    EXPECT_EQ(plan.firstPage, c.first) << c.typed;
    EXPECT_EQ(plan.lastPage, c.last) << c.typed;
  }
  // Now the other direction: the document is changed first and the fields are filled from it. Had
  // filling them written back something else, the first page would no longer be 1.
  app().C01_document().planToEdit().lastPage = 300;
  app().C01_showDocument();
  EXPECT_EQ(ui().pSpinLast->GetValue(), 300);
  EXPECT_EQ(app().C01_document().plan().firstPage, 1);
  EXPECT_TRUE(app().C01_document().dirty());
}

TEST_F(AppTest, PlanPageScrollsAndHoldsLabelTableAndInstructions) {
  wxScrolledWindow* plan = ui().pPanPlan;
  EXPECT_TRUE(plan->HasFlag(wxVSCROLL));
  int stepX = 0, stepY = 0;
  plan->GetScrollPixelsPerUnit(&stepX, &stepY);
  // One scroll step is 20 pixels each way, so the virtual size below is 90 steps wide and 200
  // high.
  EXPECT_EQ(wxSize(stepX, stepY), wxSize(20, 20));
  EXPECT_EQ(plan->GetVirtualSize(), wxSize(1800, 4000));
  EXPECT_EQ(plan->GetViewStart(), wxPoint(0, 0));
  // Only the three controls made at start-up.
  ASSERT_EQ(plan->GetChildren().size(), 3u);
  EXPECT_EQ(plan->GetChildren()[0], ui().pTextPlan);
  EXPECT_EQ(plan->GetChildren()[1], ui().pGridPlan);
  EXPECT_EQ(plan->GetChildren()[2], ui().pTextInstr);

  wxStaticText* label = ui().pTextPlan;
  // What the label holds until a plan is computed and its sentence takes the place.
  EXPECT_EQ(label->GetLabel(), "xx");
  EXPECT_EQ(label->GetPosition(), wxPoint(15, 15));
  EXPECT_EQ(label->GetSize(), wxSize(480, 150));
  EXPECT_TRUE(romanBold(label, 13));

  wxGrid* grid = ui().pGridPlan;
  EXPECT_EQ(grid->GetName(), "panel");
  EXPECT_TRUE(grid->HasFlag(wxWANTS_CHARS));
  // The label ends at 15 + 150 = 165, which leaves 10 pixels above the table.
  EXPECT_EQ(grid->GetPosition(), wxPoint(15, 175));
  EXPECT_EQ(grid->GetSize(), wxSize(480, 600));
  EXPECT_EQ(grid->GetNumberRows(), 10);
  EXPECT_EQ(grid->GetNumberCols(), 3);
  EXPECT_FALSE(grid->IsEditable()) << "the table only reports the plan";
  EXPECT_EQ(grid->GetSelectionMode(), wxGrid::wxGridSelectCells);
  int horizontal = 0, vertical = 0;
  grid->GetRowLabelAlignment(&horizontal, &vertical);
  EXPECT_EQ(horizontal, wxALIGN_RIGHT);
  EXPECT_EQ(grid->GetRowLabelSize(), 25);
  EXPECT_EQ(grid->GetLabelBackgroundColour(), kRed);
  const char* columns[] = {"Day", "From\nPage", "To\nPage"};
  // With the row labels' 25 the columns take 25 + 300 + 70 + 70 = 465 of the table's 480 pixels.
  // Wider columns would soon need a horizontal scroll bar.
  const int widths[] = {300, 70, 70};
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(grid->GetColSize(c), widths[c]);
    EXPECT_EQ(grid->GetColLabelValue(c), columns[c]);
  }
  const wxFont cells = grid->GetDefaultCellFont();
  EXPECT_EQ(cells.GetPointSize(), 16);
  EXPECT_EQ(cells.GetFamily(), wxFONTFAMILY_ROMAN);
  EXPECT_EQ(cells.GetStyle(), wxFONTSTYLE_NORMAL);
  EXPECT_EQ(cells.GetWeight(), wxFONTWEIGHT_NORMAL);
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(grid->GetCellValue(r, c), "");

  wxStaticText* instructions = ui().pTextInstr;
  EXPECT_EQ(instructions->GetLabel(),
            "Use File | Print or File | Preview to print your plan.\n"
            "Use File | Save or File | Save As to save the plan on your "
            "disk.\nUse File | New to clear all fields and start another book "
            "plan.");
  EXPECT_EQ(instructions->GetPosition(), wxPoint(185, 150));
  EXPECT_EQ(instructions->GetSize(), wxSize(100, 115));
  EXPECT_TRUE(romanBold(instructions, 12));
  EXPECT_EQ(instructions->GetForegroundColour(), kWhite);
}

TEST_F(AppTest, DebugLogHoldsThePageBuildingRecordsInOrder) {
  // This process's start-up trace: the pages' records, in building order.
  const std::string log = harness::debugLog();
  // A time stamp, the program's tag and then a record that begins with pP; group 1 is the record
  // without the rest of the line. Other trace records may stand between these and are passed over.
  static const std::regex record(R"(\d+:\d+:\d+\.\d+ QRNS0101 (pP[^\n]*)\n)");
  std::vector<std::string> got;
  // The matches point into the log's text, so the log is kept in a named string that outlives the
  // loop. The iterator made with no arguments marks the end.
  for (std::sregex_iterator it(log.begin(), log.end(), record), end; it != end;
       ++it)
    got.push_back((*it)[1]);
  // The letters after pPanBook run a, d, b, c. That is the order of building, and the comparison
  // is exact, so sorting them or adding a record on either side alone fails.
  const std::vector<std::string> want = {
      "pPanBook",  "pPanBook a", "pPanBook d", "pPanBook b", "pPanBook c",
      "pPanStart", "pPanFinish", "pPanOff",    "pPanPlan"};
  EXPECT_EQ(got, want);
}

}  // namespace

TEST_F(AppTest, ATitlePastedPastTheLimitKeepsWhatFits) {
  struct Case {
    const char* name;
    wxString before;  // in the field, the caret at its end
    wxString pasted;
    wxString after;
  };
  // The limit is what Save can name a file after: bytes of UTF-8.
  const int most = static_cast<int>(kMaxStemBytes);
  // The expected texts hold only while each paste is longer than the room left. "Emma: " takes 6
  // bytes and leaves most - 6. The 200 letters of three bytes are enough for a limit up to 603
  // bytes, as (most - 1) / 3 must not pass 200; a higher limit needs longer pastes. A letter that
  // does not fit whole is dropped whole, never split into bytes.
  const Case cases[] = {
      {"into an empty field", "", wxString('T', most + 100),
       wxString('T', most)},
      {"after a title", "Emma: ", wxString('x', most),
       "Emma: " + wxString('x', most - 6)},
      // Two bytes each in UTF-8.
      {"letters of two bytes", "", wxString(wxUniChar(0x00E9), 600),
       wxString(wxUniChar(0x00E9), most / 2)},
      // Three bytes each, after one: the room left is cut between letters.
      {"letters of three bytes", "a", wxString(wxUniChar(0x20AC), 200),
       "a" + wxString(wxUniChar(0x20AC), (most - 1) / 3)},
      {"a letter of two bytes into one byte's room", wxString('T', most - 1),
       wxString(wxUniChar(0x00E9), 1), wxString('T', most - 1)},
      {"into a full field", wxString('T', most), "more", wxString('T', most)},
      {"one that fits", "Moby", " Dick", "Moby Dick"},
  };
  wxTextCtrl* title = ui().pTextTitle;
  wxUIActionSimulator sim;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes ownership of the data object, so it must not be deleted here. It has to
    // be open for this call and closed again before the field can paste from it.
    wxTheClipboard->SetData(new wxTextDataObject(c.pasted));
    wxTheClipboard->Close();
    title->SetValue(c.before);
    title->SetFocus();
    // The paste goes in at the caret, and the expected texts have it after what was there.
    title->SetInsertionPointEnd();
    sim.MouseMove(title->GetScreenRect().GetPosition() + wxPoint(5, 5));
    // Focus and caret have to take effect before the key is sent, or it could reach another
    // control.
    harness::flushUi();
    // A real Ctrl+V, so the text comes in the way a user's paste does, through the toolkit's own
    // key handling, rather than by a call on the control.
    sim.Char('v', wxMOD_CONTROL);
    harness::flushUi();
    EXPECT_EQ(title->GetValue(), c.after);
    // The title the program keeps must be cut in the same way as the one shown.
    EXPECT_EQ(ui().mstrTitle, c.after);
  }
  // Leaves no pasted text behind for a later test to find.
  wxTheClipboard->Clear();
}
