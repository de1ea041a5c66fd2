// Export PDF, Export Calendar and Export CSV through the real File menu.
#include <wx/checkbox.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <fstream>
#include <sstream>

#include "C01App.h"
#include "DatePanel.h"
#include "accessibility.h"
#include "dates.h"
#include "export.h"
#include "gui_harness.h"
#include "test_support.h"

namespace {

// Drives the export commands by menu id against the running window, with answers queued in advance
// and the resulting dialogs read back from the harness. A test queues its answers in the order the
// dialogs will open, sends the menu command, flushes the UI, then inspects the recorded dialogs
// and the files in the books folder. The plan that SetUp types in is shared by these tests and
// fixes the page ranges they expect.
class ExportCommands : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ui().pTextTitle->SetValue("Emma");
    harness::typePage(ui().pSpinFirst, 1);
    harness::typePage(ui().pSpinLast, 100);
    harness::putDate(ui().pDateStart, today());
    harness::putDate(ui().pDateFinish, addDays(today(), 9));
    // One date inside the range is off: ten dates from today to today + 9 leave nine reading days
    // for 100 pages. As 100 / 9 is a little over 11, the first day reads pages 1-12, which the
    // calendar test looks for.
    ui().mvecDaysOff = {0, 0, dayIndexOf(addDays(today(), 2))};
    harness::sendMenu(ID_PAGE_PLAN);
    harness::flushUi();
    // Drops whatever the setup itself showed, so that find() and the dialog counts see the export
    // alone.
    harness::clearShown();
  }
  // Gives the absolute path without dots, the form in which the outcome messages name a file. A
  // relative folder would be resolved against the working folder at the time of the call.
  wxString books(const wxString& name) {
    wxFileName file(harness::booksDir() + "/" + name);
    file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return file.GetFullPath();
  }
  // Returns the first dialog of that kind, or null when none was shown, so callers assert on it
  // before use. The pointer leads into the harness's own list: read it before clearing that list.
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
    // The calendar first asks how to place its events: as they were.
    if (c.id == ID_EXPORT_ICS) harness::answerNext({wxID_OK, ""});
    // Answers are taken in the order queued, so for the calendar this one must come second, after
    // the answer to its options dialog.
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
    // The working folder must be unchanged after an export, since relative paths are resolved
    // against it.
    EXPECT_EQ(wxGetCwd(), ui().mstrStartFolder);
  }
  const PlanInput plan = app().C01_planInput();
  const auto rows = planRows(plan, computePlanNumbers(plan));
  // The expected table is built from the window's own plan, so this checks that the export writes
  // the plan on screen, not how the table is laid out.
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
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // file begins with the PDF signature.
  EXPECT_EQ(readFile(books("emma-plan.pdf")).rfind("%PDF-", 0), 0u);
}

TEST_F(ExportCommands, CancellingWritesNothing) {
  harness::answerNext({wxID_CANCEL, ""});
  harness::sendMenu(ID_EXPORT_CSV);
  harness::flushUi();
  EXPECT_EQ(find("message"), nullptr);
  wxArrayString files;
  // Lists hidden files and subfolders too, so a leftover temporary file would also fail the test.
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
        // Written afresh each round, because a round answered with yes has replaced it.
        writeFile(victim, old);
        harness::clearShown();
        if (kind.id == ID_EXPORT_ICS) harness::answerNext({wxID_OK, ""});
        harness::answerNext({wxID_OK, typed});
        harness::answerNext({answer, ""});
        harness::sendMenu(kind.id);
        harness::flushUi();

        std::vector<ShownDialog> questions;
        // The final "exported" notice is a message as well; the yes/no buttons tell the question
        // apart from it.
        for (const ShownDialog& d : harness::shown())
          if (d.kind == "message" && (d.style & wxYES_NO))
            questions.push_back(d);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].message,
                  victim + " already exists.\n\nReplace it with this plan?");
        EXPECT_TRUE(questions[0].style & wxNO_DEFAULT);
        const ShownDialog& last = harness::shown().back();
        if (answer == wxID_NO) {
          // After a no there is the selector and the question, plus the options dialog for the
          // calendar: 2 or 3 dialogs, with no outcome message following.
          EXPECT_EQ(harness::shown().size(), kind.id == ID_EXPORT_ICS ? 3u : 2u)
              << last.message;
          EXPECT_EQ(readFile(victim), old);
        } else {
          EXPECT_EQ(last.message, "exported " + victim);
          EXPECT_NE(readFile(victim), old);
        }
      }
    }
    // With the expected file gone, whatever the last check finds is a stray, such as "victim"
    // written without its extension.
    wxRemoveFile(victim);
  }
  wxArrayString files;
  wxDir::GetAllFiles(harness::booksDir(), &files);
  EXPECT_TRUE(files.empty()) << files.size();
}

// Export Calendar's dialog: each reading day at a time of day with a
// reminder, the file kept up to date after Log my reading and Save, the
// choices shown again next time, and a time that is not one refused.
TEST_F(ExportCommands, TheCalendarDialogPlacesTheDaysAndKeepsTheFileUpToDate) {
  harness::sendMenu(ID_SAVE);
  harness::flushUi();
  const wxString kept = books("reading.ics");
  std::vector<wxString> unnamed;
  // The function works on the open dialog before the OK is given. It gathers unnamed controls in a
  // list that is checked once the command has returned.
  harness::answerNext(
      {wxID_OK, "", [&](wxDialog* dialog) {
         // Every field is named for a screen reader.
         for (wxWindow* child : dialog->GetChildren())
           if (child->IsFocusable() && a11y::name(child).empty())
             unnamed.push_back(child->GetName());
         harness::inDialog<wxRadioButton>(dialog, "timed")->SetValue(true);
         harness::inDialog<wxTextCtrl>(dialog, "at")->SetValue("20:30");
         harness::inDialog<wxSpinCtrl>(dialog, "minutes")->SetValue(40);
         harness::inDialog<wxRadioButton>(dialog, "before")->SetValue(true);
         harness::inDialog<wxSpinCtrl>(dialog, "beforeMinutes")->SetValue(10);
         harness::inDialog<wxCheckBox>(dialog, "keep")->SetValue(true);
       }});
  harness::answerNext({wxID_OK, kept});
  // Forgets the dialogs shown by Save but not the answers queued above, which the export still
  // needs.
  harness::clearShown();
  harness::sendMenu(ID_EXPORT_ICS);
  harness::flushUi();
  // The message after << is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(unnamed.empty()) << unnamed.front();
  ASSERT_GE(harness::shown().size(), 3u);
  EXPECT_EQ(harness::shown()[0].caption, "Export Calendar");
  EXPECT_EQ(harness::shown().back().message, "exported " + kept);
  const std::string date = isoDate(today());
  // Takes the dashes out of the ISO date, as the calendar format wants it: 2003-02-10 becomes
  // 20030210.
  const std::string compact =
      date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2);
  std::string ics = readFile(kept);
  EXPECT_NE(ics.find("DTSTART:" + compact + "T203000\r\nDURATION:PT40M\r\n"),
            std::string::npos)
      << ics;
  // The minus sign puts the reminder ahead of the start: 10 minutes before 20:30.
  EXPECT_NE(ics.find("TRIGGER:-PT10M\r\n"), std::string::npos);

  // Written again after a change of the log and after Save.
  for (int command : {ID_LOG_READING, ID_SAVE}) {
    SCOPED_TRACE(command);
    // Removing the file first means that its presence afterwards proves the command wrote it
    // again.
    wxRemoveFile(kept);
    if (command == ID_LOG_READING) harness::answerNext({wxID_OK, "5"});
    harness::sendMenu(command);
    harness::flushUi();
    EXPECT_TRUE(wxFileExists(kept));
  }

  // Shown again as chosen; a time of day that is not one is refused and
  // the dialog stays.
  bool shownAsChosen = false;
  // Read after the loop, as the Save there has just rewritten the file.
  const std::string before = readFile(kept);
  harness::clearShown();
  harness::answerNext(
      {wxID_CANCEL, "", [&](wxDialog* dialog) {
         // The values must be read before the time is overwritten below; the result is asserted
         // after the dialog has closed.
         shownAsChosen =
             harness::inDialog<wxRadioButton>(dialog, "timed")->GetValue() &&
             harness::inDialog<wxTextCtrl>(dialog, "at")->GetValue() ==
                 "20:30" &&
             harness::inDialog<wxCheckBox>(dialog, "keep")->GetValue();
         harness::inDialog<wxTextCtrl>(dialog, "at")->SetValue("25:00");
         wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
         ok.SetEventObject(dialog->FindWindow(wxID_OK));
         // The press is handled before this call returns, so the warning opens and is answered
         // while this function is still running. The refused dialog stays open and is then closed
         // by the cancel.
         dialog->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
       }});
  harness::answerNext({wxID_OK, ""});  // the warning
  harness::sendMenu(ID_EXPORT_ICS);
  harness::flushUi();
  EXPECT_TRUE(shownAsChosen);
  // The warning comes first although it opened second, because it closed while the options dialog
  // was still open. Two entries in all means that no file selector followed.
  ASSERT_EQ(harness::shown().size(), 2u);
  EXPECT_EQ(harness::shown()[0].message,
            "\"25:00\" is not a time of day.\n\nType it as HH:MM, for "
            "example 21:00.");
  EXPECT_EQ(harness::shown()[1].caption, "Export Calendar");
  // Cancelled: no file asked for, the kept one as it was.
  EXPECT_EQ(readFile(kept), before);
}
