// Not a test: draws the README's pictures. Run by scripts/screenshots.
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "DatePanel.h"
#include "dates.h"
#include "gui_harness.h"

// Fills the main window with a sample book and saves a picture of it, then of the days-off page,
// the plan page and the help window. The DISABLED_ prefix keeps GoogleTest from running it unless
// disabled tests are asked for.
TEST_F(AppTest, DISABLED_Screenshots) {
  ui().pFrame->SetSize(1000, 720);
  ui().pFrame->Maximize(false);
  ui().pTextTitle->SetValue("Moby Dick");
  harness::typePage(ui().pSpinFirst, 1);
  harness::typePage(ui().pSpinLast, 250);
  harness::screenshot(ui().pFrame, "main-window.png");

  const wxDateTime start = addDays(today(), 1);
  harness::putDate(ui().pDateStart, start);
  harness::putDate(ui().pDateFinish, addDays(start, 20));
  ui().mvecDaysOff = {0, 0, dayIndexOf(addDays(start, 6)),
                      dayIndexOf(addDays(start, 13))};
  harness::sendMenu(ID_PAGE_OFF);
  harness::flushUi();
  harness::screenshot(ui().pFrame, "days-off.png");
  harness::clickButton(ui().pPanOff->FindWindow(ID_PAGE_PLAN));
  harness::flushUi();
  // Stops here if the plan page did not come up, so that plan-page.png is never drawn from another
  // page.
  ASSERT_EQ(ui().pNotebook->GetSelection(), 4);
  harness::screenshot(ui().pFrame, "plan-page.png");

  harness::sendMenu(ID_HELP);
  harness::flushUi();
  if (wxFrame* help = ui().pHelp->GetFrame()) {
    help->SetSize(900, 640);
    help->Raise();
    harness::screenshot(help, "help-window.png");
  }
}
