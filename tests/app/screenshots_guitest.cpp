// Not a test: draws the README's pictures. Run by scripts/screenshots.
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "DatePanel.h"
#include "dates.h"
#include "gui_harness.h"

TEST_F(AppTest, DISABLED_Screenshots) {
  app().pFrame->SetSize(1000, 720);
  app().pFrame->Maximize(false);
  app().pTextTitle->SetValue("Moby Dick");
  app().pSpinFirst->SetValue(1);
  app().pSpinLast->SetValue(250);
  harness::screenshot(app().pFrame, "main-window.png");

  const wxDateTime start = addDays(today(), 1);
  app().pDateStart->SetSerial(serialOf(start));
  app().pDateFinish->SetSerial(serialOf(addDays(start, 20)));
  app().mvecDaysOff = {0, 0, dayIndexOf(addDays(start, 6)),
                       dayIndexOf(addDays(start, 13))};
  harness::sendMenu(ID_PAGE_OFF);
  harness::flushUi();
  harness::screenshot(app().pFrame, "days-off.png");
  harness::clickButton(app().pPanOff->FindWindow(ID_PAGE_PLAN));
  harness::flushUi();
  ASSERT_EQ(app().pNotebook->GetSelection(), 4);
  harness::screenshot(app().pFrame, "plan-page.png");

  harness::sendMenu(ID_HELP);
  harness::flushUi();
  if (wxFrame* help = app().pHelp->GetFrame()) {
    help->SetSize(900, 640);
    help->Raise();
    harness::screenshot(help, "help-window.png");
  }
}
