// Page Setup: the paper and orientation chosen in the toolkit's dialog are
// kept in the configuration store and read by every later printout.
#include <wx/filename.h>
#include <wx/memconf.h>
#include <wx/printdlg.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <regex>
#include <string>

#include "DatePanel.h"
#include "QRNS_PRINT.h"
#include "dates.h"
#include "days_off.h"
#include "gui_harness.h"
#include "run_program.h"

namespace {

// A configuration store of the test's own, so the user's is never touched.
class PageSetupTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Set returns the store that was current, which is kept so that TearDown can put it back.
    mSaved = wxConfigBase::Set(mMemory);
  }
  void TearDown() override {
    // The old store goes back before this one is deleted, so the toolkit's current store is at no
    // time a freed one.
    wxConfigBase::Set(mSaved);
    delete mMemory;
  }
  wxConfigBase* mSaved = nullptr;
  // The test framework builds a new fixture for each test, so each starts with an empty store and
  // nothing chosen.
  wxMemoryConfig* mMemory = new wxMemoryConfig;
};

// Answers the page setup dialog with paper and orientation, as the user's
// picks would.
DialogAnswer pick(int id, wxPaperSize paper, wxPrintOrientation orientation) {
  DialogAnswer answer;
  answer.id = id;
  // Paper and orientation are captured by value because the answer is used after this function has
  // returned.
  answer.fill = [paper, orientation](wxDialog* dialog) {
    auto* setup = dynamic_cast<wxPageSetupDialogBase*>(dialog);
    // A failed ASSERT here leaves only the lambda; the test itself runs on, with the failure
    // recorded.
    ASSERT_NE(setup, nullptr);
    setup->GetPageSetupDialogData().SetPaperId(paper);
    // GetPrintData gives a reference, so the orientation lands in the dialog's own data and not in
    // a copy.
    setup->GetPageSetupDialogData().GetPrintData().SetOrientation(orientation);
  };
  return answer;
}

struct Kept {
  wxPaperSize paper;
  bool landscape;
};

// Reads the choice back through a printout rather than from the store's keys, so a test sees what
// a later printout would use.
Kept kept() {
  // A fresh printout, as the next Print or Preview makes.
  QRNS_PRINT printout;
  QRNS_PRINT::QRNSP_loadPageSetup(printout.mPrintData);
  return {printout.mPrintData.GetPaperId(), printout.QRNSP_isLandscape()};
}

}  // namespace

TEST_F(PageSetupTest, TheChosenPaperIsKeptForPrintPreviewAndExport) {
  // Nothing chosen yet: Letter, upright.
  EXPECT_EQ(kept().paper, wxPAPER_LETTER);
  EXPECT_FALSE(kept().landscape);

  // The steps build on each other: the second is cancelled, so it must still find the A4 on its
  // side that the first one stored.
  struct Step {
    const char* what;
    int answer;
    wxPaperSize paper;
    wxPrintOrientation orientation;
    Kept then;
  };
  const Step steps[] = {
      {"A4 on its side", wxID_OK, wxPAPER_A4, wxLANDSCAPE, {wxPAPER_A4, true}},
      {"Legal cancelled",
       wxID_CANCEL,
       wxPAPER_LEGAL,
       wxPORTRAIT,
       {wxPAPER_A4, true}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Emptied before each command, so the count of one below is this step's dialog alone.
    harness::clearShown();
    // The answer is queued before the menu command, since the dialog opens while that command is
    // being handled.
    harness::answerNext(pick(step.answer, step.paper, step.orientation));
    harness::sendMenu(ID_PAGE_SETUP);
    harness::flushUi();
    ASSERT_EQ(harness::shown().size(), 1u);
    EXPECT_EQ(kept().paper, step.then.paper);
    EXPECT_EQ(kept().landscape, step.then.landscape);
  }
  // The dialog opens on the kept choice.
  wxPaperSize offered = wxPAPER_NONE;
  // This and the paper start at values the test does not expect, so a dialog that was never looked
  // at fails the checks.
  bool offeredLandscape = false;
  DialogAnswer look;
  // Cancel, so that looking leaves the kept choice as it is for the export below.
  look.id = wxID_CANCEL;
  look.fill = [&](wxDialog* dialog) {
    auto* setup = dynamic_cast<wxPageSetupDialogBase*>(dialog);
    ASSERT_NE(setup, nullptr);
    offered = setup->GetPageSetupDialogData().GetPaperId();
    offeredLandscape =
        setup->GetPageSetupDialogData().GetPrintData().GetOrientation() ==
        wxLANDSCAPE;
  };
  harness::answerNext(look);
  harness::sendMenu(ID_PAGE_SETUP);
  harness::flushUi();
  EXPECT_EQ(offered, wxPAPER_A4);
  EXPECT_TRUE(offeredLandscape);

  // Export PDF from the menu writes A4 on its side.
  ui().pTextTitle->SetValue("Paper Choice");
  harness::typePage(ui().pSpinFirst, 1);
  harness::typePage(ui().pSpinLast, 300);
  harness::putDate(ui().pDateStart, makeDate(2025, 3, 3));
  harness::putDate(ui().pDateFinish, makeDate(2025, 3, 30));
  ui().mvecDaysOff = freshDaysOff();
  harness::sendMenu(ID_PAGE_PLAN);
  harness::flushUi();
  wxFileName pdf(harness::booksDir() + "/paper-choice.pdf");
  pdf.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
  harness::answerNext({wxID_OK, pdf.GetFullPath()});
  harness::sendMenu(ID_EXPORT_PDF);
  harness::flushUi();
  const std::string info =
      commandOutput("pdfinfo '" + pdf.GetFullPath().utf8_string() + "'");
  // A4 is 210 by 297 mm, about 595 by 842 points; the width comes first, so 842 x 595 is the sheet
  // on its side.
  EXPECT_TRUE(std::regex_search(info, std::regex(R"(Page size:\s+842 x 595)")))
      << info;
}

TEST_F(PageSetupTest, AnUnknownPaperInTheStoreIsLetterInTheDialogToo) {
  // One number far above the toolkit's papers, one below zero, and 0, which is wxPAPER_NONE: a
  // paper id, but no paper to print on.
  for (const long stored : {9999L, -3L, 0L}) {
    SCOPED_TRACE(stored);
    // Written straight into the store, past the dialog, as a damaged or foreign setting would be.
    mMemory->Write("/PageSetup/Paper", stored);
    wxPaperSize shownPaper = wxPAPER_NONE;
    DialogAnswer look;
    look.id = wxID_CANCEL;
    look.fill = [&shownPaper](wxDialog* dialog) {
      auto* setup = dynamic_cast<wxPageSetupDialogBase*>(dialog);
      ASSERT_NE(setup, nullptr);
      shownPaper = setup->GetPageSetupDialogData().GetPaperId();
    };
    harness::clearShown();
    harness::answerNext(look);
    harness::sendMenu(ID_PAGE_SETUP);
    harness::flushUi();
    ASSERT_EQ(harness::shown().size(), 1u);
    EXPECT_EQ(shownPaper, wxPAPER_LETTER);
    // The dialog and a printout must settle on the same paper, or the user would see one and print
    // on another.
    EXPECT_EQ(kept().paper, wxPAPER_LETTER);
  }
}
