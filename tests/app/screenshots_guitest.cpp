// Not a test: draws the README's pictures. Run by scripts/screenshots.
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "DatePanel.h"
#include "dates.h"
#include "gui_harness.h"

namespace {

void shoot(wxWindow* window, const wxString& name) {
  window->Raise();
  window->Refresh();
  for (int i = 0; i < 20; ++i) {
    wxMilliSleep(25);
    harness::flushUi();
  }
  // The X server's own picture of the window, as the user sees it.
  const char* folder = getenv("VELISTO_SCREENSHOTS");
  const wxRect r = window->GetScreenRect();
  const wxString command = wxString::Format(
      "import -window root -crop %dx%d+%d+%d +repage '%s/%s'", r.width,
      r.height, r.x, r.y, folder ? folder : ".", name);
  ASSERT_EQ(system(command.utf8_str()), 0) << command;
}

}  // namespace

TEST_F(AppTest, DISABLED_Screenshots) {
  app().pFrame->SetSize(1000, 720);
  app().pFrame->Maximize(false);
  app().pTextTitle->SetValue("Moby Dick");
  app().pSpinFirst->SetValue(1);
  app().pSpinLast->SetValue(250);
  shoot(app().pFrame, "main-window.png");

  const wxDateTime start = addDays(today(), 1);
  app().pDateStart->SetSerial(serialOf(start));
  app().pDateFinish->SetSerial(serialOf(addDays(start, 20)));
  app().mvecDaysOff = {0, 0, dayIndexOf(addDays(start, 6)),
                       dayIndexOf(addDays(start, 13))};
  harness::sendMenu(ID_PAGE_OFF);
  harness::flushUi();
  shoot(app().pFrame, "days-off.png");
  harness::clickButton(app().pPanOff->FindWindow(ID_PAGE_PLAN));
  harness::flushUi();
  ASSERT_EQ(app().pNotebook->GetSelection(), 4);
  shoot(app().pFrame, "plan-page.png");

  harness::sendMenu(ID_HELP);
  harness::flushUi();
  if (wxFrame* help = app().pHelp->GetFrame()) {
    help->SetSize(900, 640);
    help->Raise();
    shoot(help, "help-window.png");
  }
}
