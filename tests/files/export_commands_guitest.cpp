// Export PDF, Export Calendar and Export CSV through the real File menu.
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <fstream>
#include <sstream>

#include "DatePanel.h"
#include "dates.h"
#include "export.h"
#include "gui_harness.h"
#include "test_support.h"

namespace {

class ExportCommands : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ui().pTextTitle->SetValue("Emma");
    harness::typePage(ui().pSpinFirst, 1);
    harness::typePage(ui().pSpinLast, 100);
    harness::putDate(ui().pDateStart, today());
    harness::putDate(ui().pDateFinish, addDays(today(), 9));
    ui().mvecDaysOff = {0, 0, dayIndexOf(addDays(today(), 2))};
    harness::sendMenu(ID_PAGE_PLAN);
    harness::flushUi();
    harness::clearShown();
  }
  wxString books(const wxString& name) {
    wxFileName file(harness::booksDir() + "/" + name);
    file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return file.GetFullPath();
  }
  const ShownDialog* find(const wxString& kind) {
    for (const ShownDialog& d : harness::shown())
      if (d.kind == kind) return &d;
    return nullptr;
  }
};

}  // namespace

TEST_F(ExportCommands, ExportItemsAreEnabledWithPrintAndPreview) {
  for (int id : {ID_EXPORT_PDF, ID_EXPORT_ICS, ID_EXPORT_CSV})
    EXPECT_TRUE(ui().pMenuFile->IsEnabled(id)) << id;
}

TEST_F(ExportCommands, CsvAndCalendarAreWrittenWhereTheUserChose) {
  struct Case {
    int id;
    const char* name;
    const char* suggested;
  };
  for (const Case& c : {Case{ID_EXPORT_CSV, "emma.csv", "Emma.csv"},
                        Case{ID_EXPORT_ICS, "emma.ics", "Emma.ics"}}) {
    harness::clearShown();
    harness::answerNext({wxID_OK, books(c.name)});
    harness::sendMenu(c.id);
    harness::flushUi();
    const ShownDialog* selector = find("file");
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->file, c.suggested);
    wxFileName folder = wxFileName::DirName(harness::booksDir());
    folder.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    EXPECT_EQ(selector->folder, folder.GetPath());
    EXPECT_TRUE(selector->style & wxFD_SAVE);
    // The dialog's own question would be about the name as typed, before
    // the extension is added; the export asks its own instead.
    EXPECT_FALSE(selector->style & wxFD_OVERWRITE_PROMPT);

    const ShownDialog* outcome = find("message");
    ASSERT_NE(outcome, nullptr);
    EXPECT_EQ(outcome->message, "exported " + books(c.name));
    EXPECT_TRUE(outcome->style & wxICON_INFORMATION);
    EXPECT_EQ(wxGetCwd(), ui().mstrStartFolder);
  }
  const PlanInput plan = app().C01_planInput();
  const auto rows = planRows(plan, computePlanNumbers(plan));
  EXPECT_EQ(readFile(books("emma.csv")), planToCsv(rows));
  const std::string ics = readFile(books("emma.ics"));
  EXPECT_NE(ics.find("SUMMARY:Read pages 1-12 of Emma\r\n"), std::string::npos)
      << ics;
}

TEST_F(ExportCommands, PdfIsWrittenAndANameWithoutExtensionGetsOne) {
  harness::answerNext({wxID_OK, books("emma-plan")});
  harness::sendMenu(ID_EXPORT_PDF);
  harness::flushUi();
  const ShownDialog* outcome = find("message");
  ASSERT_NE(outcome, nullptr);
  EXPECT_EQ(outcome->message, "exported " + books("emma-plan.pdf"));
  EXPECT_EQ(readFile(books("emma-plan.pdf")).rfind("%PDF-", 0), 0u);
}

TEST_F(ExportCommands, CancellingWritesNothing) {
  harness::answerNext({wxID_CANCEL, ""});
  harness::sendMenu(ID_EXPORT_CSV);
  harness::flushUi();
  EXPECT_EQ(find("message"), nullptr);
  wxArrayString files;
  wxDir::GetAllFiles(harness::booksDir(), &files);
  EXPECT_TRUE(files.empty());
}

TEST_F(ExportCommands, ReplacingAFileIsAskedOnceWithNoAsTheDefault) {
  // Typed with or without the extension, the question is about the file
  // that would be written, asked once; anything but "yes" keeps it.
  struct Kind {
    int id;
    const char* extension;
  };
  for (const Kind& kind :
       {Kind{ID_EXPORT_CSV, "csv"}, Kind{ID_EXPORT_ICS, "ics"},
        Kind{ID_EXPORT_PDF, "pdf"}}) {
    const wxString victim = books(wxString("victim.") + kind.extension);
    for (const wxString& typed : {books("victim"), victim}) {
      for (const int answer : {wxID_NO, wxID_YES}) {
        SCOPED_TRACE(testing::Message() << typed << ", answer " << answer);
        const std::string old = "the reader's own file\n";
        writeFile(victim, old);
        harness::clearShown();
        harness::answerNext({wxID_OK, typed});
        harness::answerNext({answer, ""});
        harness::sendMenu(kind.id);
        harness::flushUi();

        std::vector<ShownDialog> questions;
        for (const ShownDialog& d : harness::shown())
          if (d.kind == "message" && (d.style & wxYES_NO))
            questions.push_back(d);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].message,
                  victim + " already exists.\n\nReplace it with this plan?");
        EXPECT_TRUE(questions[0].style & wxNO_DEFAULT);
        const ShownDialog& last = harness::shown().back();
        if (answer == wxID_NO) {
          EXPECT_EQ(harness::shown().size(), 2u) << last.message;
          EXPECT_EQ(readFile(victim), old);
        } else {
          EXPECT_EQ(last.message, "exported " + victim);
          EXPECT_NE(readFile(victim), old);
        }
      }
    }
    wxRemoveFile(victim);
  }
  wxArrayString files;
  wxDir::GetAllFiles(harness::booksDir(), &files);
  EXPECT_TRUE(files.empty()) << files.size();
}
