// Not a test: a scripted visit of every page that saves and exports through
// the menus, for scripts/compare-behaviour. Writes the plan, the exports and
// the trace into the folder named by VELISTO_BEHAVIOUR.
#include <wx/filefn.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <fstream>

#include "DatePanel.h"
#include "dates.h"
#include "gui_harness.h"

namespace {

void visit(int id) {
  harness::sendMenu(id);
  harness::flushUi();
}

}  // namespace

TEST_F(AppTest, DISABLED_ScriptedVisit) {
  const char* env = std::getenv("VELISTO_BEHAVIOUR");
  ASSERT_NE(env, nullptr) << "VELISTO_BEHAVIOUR names the output folder";
  const wxString out = env;
  harness::resetDebugLog();

  ui().pTextTitle->SetValue("Moby Dick");
  harness::typePage(ui().pSpinFirst, 1);
  harness::typePage(ui().pSpinLast, 250);
  visit(ID_PAGE_START);
  EXPECT_EQ(ui().pNotebook->GetSelection(), 1);
  const wxDateTime start = addDays(today(), 1);
  harness::putDate(ui().pDateStart, start);
  visit(ID_PAGE_FINISH);
  EXPECT_EQ(ui().pNotebook->GetSelection(), 2);
  harness::putDate(ui().pDateFinish, addDays(start, 20));
  visit(ID_PAGE_OFF);
  EXPECT_EQ(ui().pNotebook->GetSelection(), 3);
  ui().mvecDaysOff = {0, 0, dayIndexOf(addDays(start, 6)),
                      dayIndexOf(addDays(start, 13))};
  visit(ID_PAGE_PLAN);
  EXPECT_EQ(ui().pNotebook->GetSelection(), 4);
  // And back through every page from the plan.
  for (int id :
       {ID_PAGE_BOOK, ID_PAGE_START, ID_PAGE_FINISH, ID_PAGE_OFF, ID_PAGE_PLAN})
    visit(id);
  EXPECT_EQ(ui().pNotebook->GetSelection(), 4);

  // Save writes the title's plan in the books folder, Save As the typed name.
  visit(ID_SAVE);
  harness::answerNext({wxID_OK, "saved"});
  visit(ID_SAVE_AS);
  for (const char* name : {"Moby Dick.qrp", "saved.qrp"})
    EXPECT_TRUE(wxCopyFile(harness::booksDir() + "/" + name, out + "/" + name))
        << name;
  harness::answerNext({wxID_OK, out + "/menu.csv"});
  visit(ID_EXPORT_CSV);
  harness::answerNext({wxID_OK, ""});  // all day, no reminder, not kept
  harness::answerNext({wxID_OK, out + "/menu.ics"});
  visit(ID_EXPORT_ICS);
  harness::answerNext({wxID_OK, out + "/menu.pdf"});
  visit(ID_EXPORT_PDF);

  std::ofstream(std::string(out.utf8_str()) + "/DEBUG.txt", std::ios::binary)
      << harness::debugLog();
}
