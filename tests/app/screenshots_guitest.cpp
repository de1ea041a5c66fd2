// Not a test: draws the README's pictures. Run by scripts/screenshots.
#include "gui_harness.h"

#include "DatePanel.h"
#include "dates.h"

#include <wx/dcscreen.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace {

void shoot(wxWindow* window, const wxString& name) {
  harness::flushUi();
  window->Update();
  wxMilliSleep(300);
  harness::flushUi();
  const wxRect rect = window->GetScreenRect();
  wxBitmap bitmap(rect.GetSize());
  wxMemoryDC memory(bitmap);
  wxScreenDC screen;
  memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
  memory.SelectObject(wxNullBitmap);
  const char* folder = getenv("VELISTO_SCREENSHOTS");
  bitmap.SaveFile(wxString(folder ? folder : ".") + "/" + name, wxBITMAP_TYPE_PNG);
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
  app().mvecDaysOff = {0, 0, dayIndexOf(addDays(start, 6)), dayIndexOf(addDays(start, 13))};
  harness::sendMenu(ID_PAGE_PLAN);
  shoot(app().pFrame, "plan-page.png");

  harness::sendMenu(ID_HELP);
  harness::flushUi();
  if (wxFrame* help = app().pHelp->GetFrame()) {
    help->SetSize(900, 640);
    help->Raise();
    shoot(help, "help-window.png");
  }
}
