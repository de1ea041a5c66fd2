// Help at the page's topic, by menu and by F1, and the About box.
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "DatePanel.h"
#include "dates.h"
#include "gui_harness.h"
#include "keyboard_navigation.h"

namespace {

// The tests read their results from the toolkit's own help window and from the harness's record of
// the dialogs shown, not from the screen. Each action is followed by a flush of the UI, so that
// the page or dialog it leads to is there before it is checked.
class HelpTest : public AppTest {
 protected:
  wxString openedPage() {
    wxHtmlHelpWindow* window = ui().pHelp->GetHelpWindow();
    // With no help window the answer is an empty string, so a caller's EndsWith check fails with a
    // message instead of following a null pointer.
    if (!window) return "";
    return window->GetHtmlWindow()->GetOpenedPage();
  }
  wxString openedTitle() {
    wxHtmlHelpWindow* window = ui().pHelp->GetHelpWindow();
    return window ? window->GetHtmlWindow()->GetOpenedPageTitle() : "";
  }
  // The simulated key is a real one and needs both the focus and the pointer in place: without a
  // window manager the keyboard goes to the window under the pointer. The flush lets both take
  // effect before F1 is sent.
  void pressF1() {
    wxUIActionSimulator sim;
    wxWindow* target = ui().pTextTitle;
    target->SetFocus();
    sim.MouseMove(target->GetScreenRect().GetPosition() + wxPoint(5, 5));
    harness::flushUi();
    sim.Char(WXK_F1);
    harness::flushUi();
  }
};

}  // namespace

TEST_F(HelpTest, F1RightAfterStartShowsTheBookPageTopicAsHtml) {
  EXPECT_EQ(ui().mstrHelpTopic, "QRNSBook.htm");
  pressF1();
  EXPECT_TRUE(openedPage().EndsWith("QRNSBook.htm")) << openedPage();
  // A page shown as source would have no title of its own.
  EXPECT_FALSE(openedTitle().empty());
  // wxHtmlWindow uses the file name as the title of a page that sets none, so a title that isn't
  // empty proves nothing by itself.
  EXPECT_NE(openedTitle(), "QRNSBook.htm");
  if (ui().pHelp->GetFrame()) ui().pHelp->GetFrame()->Close(true);
}

TEST_F(HelpTest, HelpShowsThePlanTopicOnThePlanPage) {
  // A title and a last page get past the book page's checks; without them the menu command would
  // not reach the plan page.
  ui().pTextTitle->SetValue("Emma");
  harness::typePage(ui().pSpinLast, 100);
  harness::sendMenu(ID_PAGE_PLAN);
  harness::flushUi();
  ASSERT_EQ(ui().pNotebook->GetSelection(), 4);
  harness::sendMenu(ID_HELP);
  harness::flushUi();
  EXPECT_TRUE(openedPage().EndsWith("QRNSPlan.htm")) << openedPage();
}

TEST_F(HelpTest, EveryTopicOfThePagesIsInTheBook) {
  for (const char* topic :
       {"QRNS0101.htm", "QRNSBook.htm", "QRNSStar.htm", "QRNSStop.htm",
        "QRNSOff.htm", "QRNSPlan.htm", "QRNSTrack.htm", "QRNSKeys.htm",
        "QRNSCal.htm", "QRNSChap.htm", "QRNSBooks.htm"}) {
    // Setting the topic directly reaches every page of the book without turning the notebook to
    // it. The help window stays open between rounds, so a topic that fails to load leaves the
    // previous page's name to be caught below.
    ui().mstrHelpTopic = topic;
    harness::sendMenu(ID_HELP);
    harness::flushUi();
    EXPECT_TRUE(openedPage().EndsWith(topic))
        << topic << " opened " << openedPage();
    EXPECT_FALSE(openedTitle().empty()) << topic;
  }
}

TEST_F(HelpTest, AboutBoxIsSizedToItsPageAndShowsTheSameEachTime) {
  // The second round shows that nothing kept from the first changes the box.
  for (int time = 0; time < 2; ++time) {
    harness::clearShown();
    harness::sendMenu(ID_ABOUT);
    ASSERT_EQ(harness::shown().size(), 1u);
    const ShownDialog& about = harness::shown()[0];
    EXPECT_EQ(about.caption, "About");
    EXPECT_TRUE(about.htmlOpened.EndsWith("QRNS01_about.htm"))
        << about.htmlOpened;
    EXPECT_EQ(about.htmlSize, about.htmlPage) << "sized to the laid-out page";
    EXPECT_NE(about.htmlSize, wxSize(560, 160));
    EXPECT_TRUE(about.message.Contains("Copyright")) << about.message;
    EXPECT_GE(about.size.GetWidth(), about.htmlSize.GetWidth() + 10);
  }
}

TEST_F(HelpTest, AboutBoxIsCentredOnTheScreenNotOnTheWindow) {
  const wxRect frame = ui().pFrame->GetRect();
  // In the corner, the window's centre and the screen's differ, so the two ways of centring can be
  // told apart.
  ui().pFrame->Move(0, 0);  // off the screen's centre
  harness::flushUi();
  harness::clearShown();
  harness::sendMenu(ID_ABOUT);
  // Put back before the first ASSERT, which would leave the test and the window in the corner.
  ui().pFrame->Move(frame.GetPosition());
  ASSERT_EQ(harness::shown().size(), 1u);
  const ShownDialog& about = harness::shown()[0];
  const wxRect screen = wxGetClientDisplayRect();
  const wxPoint centre(about.position.x + about.size.x / 2,
                       about.position.y + about.size.y / 2);
  const wxPoint screenCentre(screen.x + screen.width / 2,
                             screen.y + screen.height / 2);
  // Halving whole pixels drops fractions: a width of 401 at x 300 gives 500, not 500.5. Two pixels
  // of slack cover that.
  EXPECT_NEAR(centre.x, screenCentre.x, 2);
  EXPECT_NEAR(centre.y, screenCentre.y, 2);
}

TEST_F(HelpTest, ActionDialogsOpenTheirOwnHelpButF1KeepsThePageInFront) {
  ui().pTextTitle->SetValue("Emma");
  harness::typePage(ui().pSpinLast, 100);
  harness::sendMenu(ID_PAGE_PLAN);
  harness::flushUi();
  ASSERT_EQ(ui().pNotebook->GetSelection(), PAGE_PLAN);
  for (int command : {ID_REPLAN, ID_WEEKLY_OFF, ID_PACE, ID_LOG_READING}) {
    for (int id : {wxID_HELP, wxID_CANCEL}) {
      SCOPED_TRACE(testing::Message()
                   << "command " << command << " answer " << id);
      // Closing help first keeps a page opened in an earlier round from passing for this round's.
      if (ui().pHelp->GetFrame()) ui().pHelp->GetFrame()->Close(true);
      harness::flushUi();
      DialogAnswer answer;
      answer.id = id;
      // The answer is queued before the command is sent, because the dialog takes it while the
      // command runs.
      harness::answerNext(answer);
      harness::clearShown();
      harness::sendMenu(command);
      harness::flushUi();
      ASSERT_EQ(harness::shown().size(), 1u);
      // A refusal in a message box would also count as one dialog shown; the kind tells them
      // apart.
      EXPECT_NE(harness::shown()[0].kind, "message") << "the dialog was asked";
      if (id == wxID_HELP) {
        EXPECT_TRUE(openedPage().EndsWith("QRNSTrack.htm")) << openedPage();
      }
      // F1 on the window, with the plan page in front.
      wxUIActionSimulator sim;
      // After the Help answer the track page is already open, so F1 has to replace it with the
      // plan page: the dialog's help must not have changed the page's own topic.
      ui().pKeyboard->focusPage(PAGE_PLAN);
      sim.MouseMove(ui().pPanPlan->GetScreenRect().GetPosition() +
                    wxPoint(20, 20));
      harness::flushUi();
      sim.Char(WXK_F1);
      harness::flushUi();
      EXPECT_TRUE(openedPage().EndsWith("QRNSPlan.htm")) << openedPage();
    }
  }
  if (ui().pHelp->GetFrame()) ui().pHelp->GetFrame()->Close(true);
  harness::flushUi();
}

TEST_F(HelpTest, TheCalendarAndChaptersDialogsHelpOpensTheirPages) {
  ui().pTextTitle->SetValue("Emma");
  struct Case {
    int command;
    const char* caption;
    const char* page;
  };
  for (const Case& c :
       {Case{ID_EXPORT_ICS, "Export Calendar", "QRNSCal.htm"},
        Case{ID_CHAPTERS, "Chapters", "QRNSChap.htm"},
        Case{ID_TODAYS_READING, "Today's reading", "QRNSBooks.htm"}}) {
    SCOPED_TRACE(c.caption);
    harness::answerNext({wxID_HELP, ""});
    harness::clearShown();
    harness::sendMenu(c.command);
    harness::flushUi();
    // Help ends the dialog: nothing else is asked.
    ASSERT_EQ(harness::shown().size(), 1u);
    EXPECT_EQ(harness::shown()[0].caption, c.caption);
    EXPECT_TRUE(openedPage().EndsWith(c.page)) << openedPage();
    if (ui().pHelp->GetFrame()) ui().pHelp->GetFrame()->Close(true);
    harness::flushUi();
  }
}
