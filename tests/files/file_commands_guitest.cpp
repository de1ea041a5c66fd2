// New, Open, Save and Save As through the real menus, with the dialogs
// answered by the harness.
#include <dirent.h>
#include <unistd.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "C01App.h"
#include "DatePanel.h"
#include "dates.h"
#include "gui_harness.h"
#include "plan_file.h"
#include "test_support.h"

namespace {

wxString book(const wxString& name) { return harness::booksDir() + "/" + name; }

// The names come in the order readdir gives, unsorted, so callers compare the list with at most
// one name. A folder that can not be opened gives an empty list, just like an empty folder.
std::vector<std::string> filesIn(const wxString& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.fn_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  return names;
}

// The trace records since the last reset, without their time stamps.
std::vector<std::string> records() { return traceRecords(harness::debugLog()); }

// A plan as the controls and the days-off list hold it.
struct Plan {
  wxString title;
  int first;
  int last;
  wxDateTime start;
  wxDateTime finish;
  // Compared element by element, zeros included, so a list that went through a file can differ
  // from the one held before.
  DaysOff daysOff;
};

class FileCommands : public AppTest {
 protected:
  // The log is reset after the base class has set up, so records() starts with what the test
  // itself causes.
  void SetUp() override {
    AppTest::SetUp();
    harness::resetDebugLog();
  }

  // Open with the file selector answered by path (a file that exists).
  void open(const wxString& path) {
    // The answer has to be queued before the menu command is sent, because the dialog is shown and
    // answered while the command runs.
    harness::answerNext({wxID_OK, path});
    harness::sendMenu(ID_OPEN);
    harness::flushUi();
  }

  // Enters the plan through the controls, as a reader would. The days off are written straight
  // into the list. Nothing is saved, so afterwards the program sees an edited plan.
  void hold(const Plan& plan) {
    ui().pTextTitle->SetValue(plan.title);
    harness::typePage(ui().pSpinFirst, plan.first);
    harness::typePage(ui().pSpinLast, plan.last);
    harness::putDate(ui().pDateStart, plan.start);
    harness::putDate(ui().pDateFinish, plan.finish);
    ui().mvecDaysOff = plan.daysOff;
  }

  void expectHeld(const Plan& plan) {
    EXPECT_EQ(ui().pTextTitle->GetValue(), plan.title);
    // The title lives in two places, the text control and mstrTitle; both are checked so that they
    // can not drift apart.
    EXPECT_EQ(ui().mstrTitle, plan.title);
    EXPECT_EQ(ui().pSpinFirst->GetValue(), plan.first);
    EXPECT_EQ(ui().pSpinLast->GetValue(), plan.last);
    EXPECT_TRUE(same(ui().pDateStart->GetDate(), plan.start))
        << ui().pDateStart->GetDate().FormatISODate();
    EXPECT_TRUE(same(ui().pDateFinish->GetDate(), plan.finish))
        << ui().pDateFinish->GetDate().FormatISODate();
    EXPECT_EQ(ui().mvecDaysOff, plan.daysOff);
  }

  // The only dialog shown since the last clear, which must be a message box.
  ShownDialog onlyMessage() {
    // More or fewer than one dialog fails the test but does not stop it. With no message box the
    // result is an empty record, so the caller's own checks fail on it instead of reading past the
    // end.
    const auto& shown = harness::shown();
    EXPECT_EQ(shown.size(), 1u);
    for (const ShownDialog& d : shown) {
      if (d.kind == "message") return d;
      ADD_FAILURE() << d.kind << ": " << d.message;
    }
    return ShownDialog();
  }

  // The same plan as the fixture moby_dick.qrp, so it serves both as what Save must write and as
  // what Open must give. Its dates lie in the past, which the start page objects to.
  const Plan mobyDick_{
      "Moby Dick",           1,          250, makeDate(2003, 2, 1),
      makeDate(2003, 2, 28), {0, 0, 410}};
  // Differs from mobyDick_ in every field, so a piece not replaced shows up. It starts tomorrow,
  // which lets the start page be left. The closing zero in the days off would not survive a trip
  // through a file, so finding it again proves the list was untouched.
  const Plan emma_{"Emma",
                   5,
                   400,
                   addDays(today(), 1),
                   addDays(today(), 30),
                   {0, 0, dayIndexOf(addDays(today(), 3)), 0}};
};

}  // namespace

TEST_F(FileCommands, SaveWithoutATitleSaysSoAndWritesNothing) {
  harness::sendMenu(ID_SAVE);
  harness::flushUi();
  ShownDialog box = onlyMessage();
  EXPECT_EQ(box.message, "can not save till we have a book title");
  EXPECT_EQ(box.caption, "");
  EXPECT_TRUE(box.style & wxICON_INFORMATION);
  // Listing the folder catches a file under whatever name, such as one made of the extension
  // alone.
  EXPECT_TRUE(filesIn(harness::booksDir()).empty());
}

TEST_F(FileCommands, SaveWritesThePlanToTheFileNamedAfterTheTitle) {
  hold(mobyDick_);
  // The second round saves over the file from the first. The single "saved" box shows that Save,
  // unlike Save As, replaces the plan's file without a question.
  for (int time = 0; time < 2; ++time) {
    harness::clearShown();
    harness::sendMenu(ID_SAVE);
    harness::flushUi();
    ShownDialog box = onlyMessage();
    EXPECT_EQ(box.message, "saved ../Data/Books/Moby Dick.qrp");
    EXPECT_EQ(box.caption, "");
    EXPECT_TRUE(box.style & wxICON_INFORMATION);
    EXPECT_EQ(readFile(book("Moby Dick.qrp")), planFixture("moby_dick.qrp"));
  }
  EXPECT_EQ(filesIn(harness::booksDir()),
            std::vector<std::string>{"Moby Dick.qrp"});
  // The log was last reset in SetUp, so the closing record of both saves is in it.
  std::vector<std::string> trace = records();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "QRNS0101 C01_OnSave 99\n"),
            2);
}

TEST_F(FileCommands, SaveAsUsesTheNameAsTypedPlusTheExtension) {
  // The title is not looked at: an empty one gives an empty first line.
  hold(mobyDick_);
  ui().pTextTitle->SetValue("");
  harness::answerNext({wxID_OK, "notes.qrp"});
  harness::sendMenu(ID_SAVE_AS);
  harness::flushUi();

  const auto& shown = harness::shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, "text");
  EXPECT_NE(shown[0].message.Find("please enter a file name"), wxNOT_FOUND);
  EXPECT_EQ(shown[0].caption, "Save as");
  // The extension is added even when the typed name already has it, giving "notes.qrp.qrp".
  EXPECT_EQ(shown[1].message, "saved ../Data/Books/notes.qrp.qrp");
  std::string expected = planFixture("moby_dick.qrp");
  // Cuts the fixture up to, but not including, its first line end: the title goes and an empty
  // first line stays.
  expected.erase(0, expected.find("\r\n"));
  EXPECT_EQ(readFile(book("notes.qrp.qrp")), expected);
  EXPECT_EQ(filesIn(harness::booksDir()),
            std::vector<std::string>{"notes.qrp.qrp"});
}

TEST_F(FileCommands, SaveAsCancelledOrEmptyWritesNothing) {
  hold(mobyDick_);
  // Cancel comes with a text, to show that the button decides and not the text; the second answer
  // is OK with nothing typed.
  for (const DialogAnswer& answer :
       {DialogAnswer{wxID_CANCEL, "ignored"}, DialogAnswer{wxID_OK, ""}}) {
    harness::clearShown();
    harness::answerNext(answer);
    harness::sendMenu(ID_SAVE_AS);
    harness::flushUi();
    // One dialog, the name prompt: giving up brings neither an error nor a "saved" message.
    ASSERT_EQ(harness::shown().size(), 1u);
    EXPECT_EQ(harness::shown()[0].kind, "text");
  }
  EXPECT_TRUE(filesIn(harness::booksDir()).empty());
}

TEST_F(FileCommands, SaveAsAsksOnceBeforeReplacingWhatIsThereAndNoKeepsIt) {
  // Another book's plan, or a link (even to nothing) under the typed name:
  // one question, "no" by default; "no" writes and says nothing more.
  const std::string other = planFixture("moby_dick.qrp") + "other book\r\n";
  enum There { kPlan, kDanglingLink };
  const struct {
    There there;
    int answer;
  } cases[] = {
      {kPlan, wxID_NO},
      {kPlan, wxID_YES},
      {kPlan, wxID_CANCEL},  // the box closed without an answer
      {kDanglingLink, wxID_NO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.there == kPlan ? "plan" : "link to nothing") << ", "
                 << "answer " << c.answer);
    // Clears what the round before left under the name: symlink() fails when the name is taken.
    std::remove(book("Good Book.qrp").fn_str());
    if (c.there == kPlan)
      writeFile(book("Good Book.qrp"), other);
    else
      ASSERT_EQ(symlink("missing.qrp", book("Good Book.qrp").fn_str()), 0);
    hold(mobyDick_);
    harness::clearShown();
    harness::answerNext({wxID_OK, "Good Book"});
    // Answers are used up in the order they are queued: the first goes to the name prompt, this
    // one to the question about replacing.
    harness::answerNext({c.answer, ""});
    harness::sendMenu(ID_SAVE_AS);
    harness::flushUi();

    const auto& shown = harness::shown();
    // Stops here if the question is missing, since shown[1] is read next.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, "text");
    const ShownDialog& question = shown[1];
    EXPECT_EQ(question.kind, "message");
    EXPECT_TRUE(question.message.StartsWith(
        "../Data/Books/Good Book.qrp already exists"))
        << question.message;
    EXPECT_TRUE(question.style & wxYES_NO);
    EXPECT_TRUE(question.style & wxNO_DEFAULT);
    // Closing the box counts as "no": wxID_CANCEL takes this branch too, with the prompt and the
    // question as the only dialogs.
    if (c.answer != wxID_YES) {
      EXPECT_EQ(shown.size(), 2u) << shown.back().message;
      if (c.there == kPlan) {
        EXPECT_EQ(readFile(book("Good Book.qrp")), other);
      }
      // Writing through the dangling link would create its target, so the target must still be
      // absent.
      EXPECT_FALSE(wxFileExists(book("missing.qrp")));
    } else {
      // Prompt, question and the "saved" message, in that order.
      ASSERT_EQ(shown.size(), 3u);
      EXPECT_EQ(shown[2].message, "saved ../Data/Books/Good Book.qrp");
      EXPECT_EQ(readFile(book("Good Book.qrp")), planFixture("moby_dick.qrp"));
    }
  }
  // remove() deletes a link itself, not what it points to. The folder must then be empty, so the
  // saves have left no helper files either.
  std::remove(book("Good Book.qrp").fn_str());
  EXPECT_TRUE(filesIn(harness::booksDir()).empty());
}

TEST_F(FileCommands, NamesThatWouldLeaveTheBooksFolderAreRefused) {
  // The folder above the books folder, where a name starting with "../" would end up.
  const wxString data = harness::booksDir() + "/..";
  const struct {
    int command;
    const char* name;
  } cases[] = {
      {ID_SAVE, "../escaped"},    {ID_SAVE, "Vol/1"}, {ID_SAVE, ".."},
      {ID_SAVE_AS, "../escaped"}, {ID_SAVE_AS, "."},  {ID_SAVE_AS, "a\\b"},
      {ID_SAVE_AS, "tab\t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Sets the title anew each round, as the Save cases overwrite it with the name under test.
    hold(mobyDick_);
    harness::clearShown();
    // Save takes its file name from the title, Save As from the text typed in the prompt, so the
    // bad name goes in at a different place for each.
    if (c.command == ID_SAVE)
      ui().pTextTitle->SetValue(c.name);
    else
      harness::answerNext({wxID_OK, c.name});
    harness::sendMenu(c.command);
    harness::flushUi();
    // Save shows the refusal alone, Save As shows its prompt first; in both cases the refusal is
    // the last dialog.
    const ShownDialog& box = harness::shown().back();
    EXPECT_EQ(box.kind, "message");
    EXPECT_TRUE(box.message.StartsWith("can not save under the name"))
        << box.message;
    EXPECT_TRUE(box.style & wxICON_EXCLAMATION);
  }
  EXPECT_TRUE(filesIn(harness::booksDir()).empty());
  // With the extension added, "../escaped" would have become this file.
  EXPECT_FALSE(wxFileExists(data + "/escaped.qrp"));
  EXPECT_FALSE(wxFileExists(data + "/..qrp"));
}

TEST_F(FileCommands, FailedSaveIsReportedAndNeverSaysSaved) {
  // No books folder beside the working folder.
  const wxString moved = harness::booksDir() + "-moved";
  // With the folder renamed, the path the program writes to does not exist, which makes the save
  // fail with a known system error.
  ASSERT_TRUE(wxRenameFile(harness::booksDir(), moved));
  hold(mobyDick_);
  harness::sendMenu(ID_SAVE);
  harness::flushUi();
  ShownDialog box = onlyMessage();
  // The message names the file, then after an empty line gives the system's reason.
  EXPECT_TRUE(box.message.StartsWith(
      "can not save ../Data/Books/Moby Dick.qrp\n\nNo such file"))
      << box.message;
  EXPECT_TRUE(box.style & wxICON_EXCLAMATION);
  // The folder goes back before it is listed: filesIn() gives an empty list for a missing folder
  // as well, so the check would otherwise prove nothing.
  ASSERT_TRUE(wxRenameFile(moved, harness::booksDir()));
  EXPECT_TRUE(filesIn(harness::booksDir()).empty());
}

TEST_F(FileCommands, OpenReplacesEveryPieceOfThePlanAndTracesItsSteps) {
  // The file's name is not the title: the title comes from the file.
  writeFile(book("chosen.qrp"), planFixture("moby_dick.qrp"));
  hold(emma_);
  // Filling in the plan may itself show dialogs and write records, so both are cleared right
  // before the command under test.
  harness::clearShown();
  harness::resetDebugLog();
  open(book("chosen.qrp"));

  expectHeld(mobyDick_);
  // The selector comes first and is read through index 0, hence the stop when nothing was shown.
  ASSERT_FALSE(harness::shown().empty());
  const ShownDialog& selector = harness::shown()[0];
  EXPECT_EQ(selector.kind, "file");
  EXPECT_EQ(selector.message, "Open book plan");
  EXPECT_EQ(selector.folder, "../Data/Books/");
  EXPECT_EQ(selector.wildcard, "*.qrp");
  EXPECT_EQ(selector.file, "");
  // An open dialog with no flags: the file need not exist.
  EXPECT_EQ(selector.style & (wxFD_SAVE | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE),
            0);
  // Then the question about the edited plan, let go.
  ASSERT_EQ(harness::shown().size(), 2u);
  EXPECT_EQ(harness::shown()[1].message, "Save changes to Emma?");
  EXPECT_EQ(ui().pNotebook->GetSelection(), 0);
  // File dialogs can change the working folder. The program's paths, such as ../Data/Books/, are
  // relative to it, so it must be the start folder again afterwards.
  EXPECT_EQ(wxGetCwd(), ui().mstrStartFolder);

  // The numbered records carry the values read: first page 1, last page 250, then the start and
  // finish as day serials with half a day added, 37642.5 for 1 February 2003.
  const std::vector<std::string> expected = {
      "QRNS0101 C01_OnOpen\n",           "QRNS0101 C01_OnOpen a\n",
      "QRNS0101 C01_OnOpen b\n",         "QRNS0101 C01_OnOpen c\n",
      "QRNS0101 C01_OnOpen opened\n",    "QRNS0101 C01_OnOpen 1\n",
      "QRNS0101 C01_OnOpen 2 1\n",       "QRNS0101 C01_OnOpen 3 250\n",
      "QRNS0101 C01_OnOpen 4 37642.5\n", "QRNS0101 C01_OnOpen 5 37669.5\n",
      "QRNS0101 C01_OnOpen 99\n",
  };
  std::vector<std::string> trace = records();
  // Looks for the expected records as a subsequence: others may stand between them, but the order
  // must hold.
  size_t at = 0;
  for (const std::string& want : expected) {
    while (at < trace.size() && trace[at] != want) ++at;
    ASSERT_LT(at, trace.size()) << "missing, or out of order: " << want;
    // Steps past the match, so one record can not satisfy two expectations.
    ++at;
  }
}

TEST_F(FileCommands, OpenOfAPastPlanOnTheStartPageGoesToTheBookPage) {
  hold(emma_);
  ui().pNotebook->SetSelection(1);
  harness::flushUi();
  // Makes sure the start page is really showing, as the case is about what happens when Open
  // leaves it.
  ASSERT_EQ(ui().pNotebook->GetSelection(), 1);
  writeFile(book("Moby Dick.qrp"), planFixture("moby_dick.qrp"));
  harness::clearShown();

  open(book("Moby Dick.qrp"));
  // The plan is replaced, and the start page's check, which would refuse
  // any other page for a start before today, lets the book page come: that
  // is where the start page is changed.
  expectHeld(mobyDick_);
  EXPECT_EQ(ui().pNotebook->GetSelection(), 0);
  for (const ShownDialog& d : harness::shown())
    EXPECT_FALSE(d.kind == "log" &&
                 d.message.StartsWith("You can not start reading"))
        << d.message;
  // Leaving the start page for any other page still runs the check.
  harness::sendMenu(ID_PAGE_START);
  harness::flushUi();
  // Drops what was shown on the way to the start page, so a report found below comes from the
  // attempt to leave it.
  harness::clearShown();
  harness::sendMenu(ID_PAGE_FINISH);
  harness::flushUi();
  // The start in 2003 lies before today, so the change to the finish page is refused and the start
  // page, index 1, stays.
  EXPECT_EQ(ui().pNotebook->GetSelection(), 1);
  bool reported = false;
  for (const ShownDialog& d : harness::shown())
    if (d.kind == "log" && d.message.StartsWith("You can not start reading"))
      reported = true;
  EXPECT_TRUE(reported);
}

TEST_F(FileCommands, OpenCancelledChangesNothing) {
  hold(emma_);
  // A page other than the book page, since a successful Open would move to page 0.
  ui().pNotebook->SetSelection(4);
  harness::flushUi();
  harness::clearShown();
  harness::resetDebugLog();
  harness::answerNext({wxID_CANCEL, ""});
  harness::sendMenu(ID_OPEN);
  harness::flushUi();

  expectHeld(emma_);
  EXPECT_EQ(ui().pNotebook->GetSelection(), 4);
  // The plan is edited, yet the selector is the only dialog: the question about saving comes after
  // a file is chosen, so cancelling here never reaches it.
  ASSERT_EQ(harness::shown().size(), 1u);
  EXPECT_EQ(harness::shown()[0].kind, "file");
  // The command stops after its second record; even the closing 99 is missing.
  EXPECT_EQ(records(), (std::vector<std::string>{"QRNS0101 C01_OnOpen\n",
                                                 "QRNS0101 C01_OnOpen a\n"}));
}

TEST_F(FileCommands, OpenOfAFileThatIsNotAPlanChangesNothing) {
  // Each case names the file, its bytes and a part of the reason the message must give. The huge
  // one is ten bytes over the limit.
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"four.qrp", planFixture("four_lines.qrp"), "the file has 4 lines"},
      {"empty.qrp", "", "the file has 0 lines"},
      {"binary.qrp", planFixture("binary.qrp"), "binary"},
      {"huge.qrp", std::string(kMaxPlanFileBytes + 10, '7'), "larger"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hold(emma_);
    ui().pNotebook->SetSelection(3);
    harness::flushUi();
    writeFile(book(c.name), c.bytes);
    harness::clearShown();
    open(book(c.name));

    expectHeld(emma_);
    EXPECT_EQ(ui().pNotebook->GetSelection(), 3);
    // The selector and the error, nothing else: the file is read and refused before the program
    // asks about the edited plan, so the reader is not troubled for a file that can not replace
    // it.
    ASSERT_EQ(harness::shown().size(), 2u);
    const ShownDialog& box = harness::shown()[1];
    EXPECT_EQ(box.kind, "message");
    EXPECT_TRUE(box.message.StartsWith("can not open "));
    EXPECT_NE(box.message.Find(c.name), wxNOT_FOUND) << box.message;
    EXPECT_NE(box.message.Find(c.reason), wxNOT_FOUND) << box.message;
    EXPECT_TRUE(box.style & wxICON_EXCLAMATION);
  }
}

TEST_F(FileCommands, FilesSavedAndOpenedAgainGiveTheSamePlan) {
  // The title mixes a two-byte character, a percent sign, quotes and a semicolon, which would come
  // back changed if it were used as a format string or split at a separator. The two days off are
  // out of order, with a zero between them.
  const Plan odd{wxString::FromUTF8("Caf\xC3\xA9 & 100% \"Notes\"; vol. 2"),
                 3,
                 4000,
                 addDays(today(), 2),
                 addDays(today(), 90),
                 {0, 0, dayIndexOf(addDays(today(), 9)), 0,
                  dayIndexOf(addDays(today(), 4))}};
  hold(odd);
  harness::sendMenu(ID_SAVE);
  harness::flushUi();
  // Puts a different plan in the controls first; without this, an Open that did nothing would
  // pass.
  hold(emma_);
  open(book(odd.title + ".qrp"));
  Plan expected = odd;
  // The file keeps the marked days in their order but not the zero between them, while the two
  // leading zeros are there again after Open: {0, 0, a, 0, b} comes back as {0, 0, a, b}.
  expected.daysOff = {0, 0, odd.daysOff[2], odd.daysOff[4]};
  expectHeld(expected);

  // An old file with a Latin-1 title still opens.
  writeFile(book("old.qrp"), planFixture("latin1_title.qrp"));
  open(book("old.qrp"));
  EXPECT_EQ(ui().mstrTitle,
            wxString::FromUTF8("Caf\xC3\xA9 au lait \xC3\xA0 la fran\xC3\xA7"
                               "aise"));
}

TEST_F(FileCommands, NewRestoresTheEmptyPlanOnTheBookPage) {
  hold(emma_);
  // Starts away from the book page, so that the return to page 0 below is the work of New.
  ui().pNotebook->SetSelection(4);
  harness::flushUi();
  ASSERT_EQ(ui().pNotebook->GetSelection(), 4);
  harness::resetDebugLog();
  harness::sendMenu(ID_NEW);
  harness::flushUi();

  EXPECT_EQ(ui().pTextTitle->GetValue(), "");
  EXPECT_EQ(ui().mstrTitle, "");
  EXPECT_EQ(ui().pSpinFirst->GetValue(), 1);
  // Asked for 1; the control holds its lower limit if that is higher.
  EXPECT_EQ(ui().pSpinLast->GetValue(), std::max(1, ui().pSpinLast->GetMin()));
  EXPECT_TRUE(same(ui().pDateStart->GetDate(), today()));
  EXPECT_TRUE(same(ui().pDateFinish->GetDate(), today()));
  // The list must equal a fresh one exactly, so the day off of the old plan is gone.
  EXPECT_EQ(ui().mvecDaysOff, freshDaysOff());
  EXPECT_EQ(ui().pNotebook->GetSelection(), 0);
  std::vector<std::string> trace = records();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace[0], "QRNS0101 C01_OnNew\n");
  EXPECT_TRUE(filesIn(harness::booksDir()).empty());
}

namespace {

// The save question among what was shown since the last clear, or an empty
// record when none was asked.
ShownDialog saveQuestion() {
  // Looks through the other dialogs, such as the file selector, so a test need not know at which
  // place the question came.
  for (const ShownDialog& d : harness::shown())
    if (d.kind == "message" && d.message.StartsWith("Save changes to"))
      return d;
  return ShownDialog();
}

// Queues a reply for a message box, which needs just the button's id; the text field keeps its
// default.
void answer(int id) {
  DialogAnswer reply;
  reply.id = id;
  harness::answerNext(reply);
}

}  // namespace

// What was opened, saved or made new is never asked about, however the
// reader looked at it; an edit undone is no edit.
TEST_F(FileCommands, APlanAsItWasOpenedSavedOrMadeNewAsksNothing) {
  writeFile(book("Moby Dick.qrp"), planFixture("moby_dick.qrp"));
  // Every page visited: arriving computes and marks, it changes nothing.
  auto visitEveryPage = [] {
    // Relies on the page commands having consecutive ids from the book page to the plan page.
    for (int id = ID_PAGE_BOOK; id <= ID_PAGE_PLAN; ++id) {
      harness::sendMenu(id);
      harness::flushUi();
    }
    harness::sendMenu(ID_PAGE_BOOK);
    harness::flushUi();
  };
  // Each make brings the program into a state that needs no saving, starting from the new plan
  // left by the round before.
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"made new", [] {}},
      {"made new, title typed and wiped",
       [this] {
         ui().pTextTitle->SetValue("Emma");
         ui().pTextTitle->SetValue("");
       }},
      {"opened", [this] { open(book("Moby Dick.qrp")); }},
      // A plan of today's dates can be left for every page.
      {"opened, every page visited",
       [this, visitEveryPage] {
         // The plan is saved and opened again because the dates of the Moby Dick file lie in the
         // past: the start page would refuse to be left and the visit would stop there.
         hold(emma_);
         harness::sendMenu(ID_SAVE);
         open(book("Emma.qrp"));
         visitEveryPage();
       }},
      {"saved",
       [this] {
         hold(emma_);
         harness::sendMenu(ID_SAVE);
       }},
      {"saved as another name",
       [this] {
         // Each case runs twice. Without this, the second run would find the file of the first and
         // Save As would ask about replacing it, using up an answer that is not there.
         std::remove(book("other.qrp").fn_str());
         hold(emma_);
         harness::answerNext({wxID_OK, "other"});
         harness::sendMenu(ID_SAVE_AS);
       }},
      // The file holds only the days marked: one marked and unmarked again
      // leaves what Save writes as it was.
      {"a day off marked and unmarked",
       [this] {
         hold(emma_);
         harness::sendMenu(ID_SAVE);
         toggleDayOff(ui().mvecDaysOff, addDays(today(), 5));
         toggleDayOff(ui().mvecDaysOff, addDays(today(), 5));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int command : {ID_NEW, ID_OPEN}) {
      SCOPED_TRACE(command == ID_NEW ? "New" : "Open");
      c.make();
      // Lets pending events finish before the records are cleared, since some of the steps above
      // do not flush by themselves.
      harness::flushUi();
      harness::clearShown();
      harness::resetDebugLog();
      if (command == ID_OPEN)
        open(book("Moby Dick.qrp"));
      else
        harness::sendMenu(ID_NEW);
      harness::flushUi();
      EXPECT_EQ(saveQuestion().kind, "");
      const std::vector<std::string> trace = records();
      // The trace is checked besides the dialogs: the asking function must not even have begun.
      EXPECT_EQ(
          std::count(trace.begin(), trace.end(), "QRNS0101 C01_askToSave\n"),
          0);
      // Back to the new plan, which the next round takes as its starting point.
      harness::sendMenu(ID_NEW);
      harness::flushUi();
    }
  }
  std::remove(book("Emma.qrp").fn_str());
  std::remove(book("other.qrp").fn_str());
}

// New and Open on an edited plan: Cancel keeps it as it was, Don't save
// lets it go, Save writes it first; a Save that does not happen keeps it.
TEST_F(FileCommands, AnEditedPlanIsAskedAboutBeforeNewOrOpenReplaceIt) {
  writeFile(book("Moby Dick.qrp"), planFixture("moby_dick.qrp"));
  // One row per way out of the question: the reply, the title, whether the plan is replaced,
  // whether Emma.qrp is written, and the last record. In the fourth row the reply is Save, but the
  // bad title makes saving fail.
  const struct {
    const char* what;
    int reply;
    wxString title;
    bool replaced;
    bool written;
    const char* last;  ///< the question's last trace record
  } cases[] = {
      {"cancel", wxID_CANCEL, "Emma", false, false, "C01_askToSave cancel"},
      {"don't save", wxID_NO, "Emma", true, false, "C01_askToSave discard"},
      {"save", wxID_YES, "Emma", true, true, "C01_askToSave 99 saved"},
      // Save refuses a title that leaves the books folder: nothing is lost.
      {"save refused", wxID_YES, "../Emma", false, false,
       "C01_askToSave 99 kept"},
  };
  for (const auto& c : cases) {
    for (int command : {ID_NEW, ID_OPEN}) {
      SCOPED_TRACE(
          wxString::Format("%s, %s", c.what, command == ID_NEW ? "New" : "Open")
              .ToStdString());
      // Removes the file a "save" round has written, so its presence below tells about this round
      // alone.
      std::remove(book("Emma.qrp").fn_str());
      Plan edited = emma_;
      edited.title = c.title;
      hold(edited);
      // The finish page tells the outcomes apart: a replaced plan brings the book page, a kept one
      // leaves this page showing.
      ui().pNotebook->SetSelection(PAGE_FINISH);
      harness::flushUi();
      harness::clearShown();
      harness::resetDebugLog();
      if (command == ID_OPEN) {
        // Open needs two answers in this order, the file first and then the reply to the question;
        // New shows no selector and needs the reply alone.
        harness::answerNext({wxID_OK, book("Moby Dick.qrp")});
        answer(c.reply);
        harness::sendMenu(ID_OPEN);
      } else {
        answer(c.reply);
        harness::sendMenu(ID_NEW);
      }
      harness::flushUi();

      const ShownDialog asked = saveQuestion();
      EXPECT_EQ(asked.message, "Save changes to " + c.title + "?");
      // With their mnemonics, as "&" or as the toolkit's "_".
      wxString buttons = asked.buttons;
      buttons.Replace("&", "");
      buttons.Replace("_", "");
      EXPECT_EQ(buttons, "Save|Don't save|Cancel");
      // Masks out the icon and other bits, then requires all of the Yes, No and Cancel buttons.
      EXPECT_EQ(asked.style & (wxYES_NO | wxCANCEL), wxYES_NO | wxCANCEL);
      EXPECT_EQ(wxFileExists(book("Emma.qrp")), c.written);
      if (c.written) {
        // The expected bytes are made from emma_ by the program's own serialiser, because its
        // dates move with today and no fixed fixture could match.
        std::string bytes, error;
        ASSERT_TRUE(serialisePlan(
            fileFromPlan(PlanInput{"Emma", emma_.first, emma_.last, emma_.start,
                                   emma_.finish, emma_.daysOff}),
            bytes, error));
        EXPECT_EQ(readFile(book("Emma.qrp")), bytes);
      }
      if (c.replaced) {
        EXPECT_EQ(ui().mstrTitle, command == ID_NEW ? "" : "Moby Dick");
        EXPECT_EQ(ui().pNotebook->GetSelection(), PAGE_BOOK);
      } else {
        // The plan is compared with its edited title, so a refused save must leave even the bad
        // title in place for the reader to correct.
        expectHeld(edited);
        EXPECT_EQ(ui().pNotebook->GetSelection(), PAGE_FINISH);
      }
      // The command's own records first, then the question's.
      const std::vector<std::string> trace = records();
      const std::string first =
          command == ID_NEW ? "QRNS0101 C01_OnNew\n" : "QRNS0101 C01_OnOpen\n";
      ASSERT_FALSE(trace.empty());
      EXPECT_EQ(trace[0], first);
      // The outcome is searched for from here on, so it has to come after the question began.
      const auto asking =
          std::find(trace.begin(), trace.end(), "QRNS0101 C01_askToSave\n");
      ASSERT_NE(asking, trace.end());
      EXPECT_NE(std::find(asking, trace.end(),
                          "QRNS0101 " + std::string(c.last) + "\n"),
                trace.end());
      // Once a file has been chosen, Open ends with its 99 record whatever the reply was, even if
      // the plan is kept.
      if (command == ID_OPEN) {
        EXPECT_EQ(trace.back(), "QRNS0101 C01_OnOpen 99\n");
      }
      // Starts the next round from a new plan. After a kept plan this asks again, about a question
      // whose answer no longer matters.
      harness::sendMenu(ID_NEW);
      harness::flushUi();
    }
  }
  std::remove(book("Emma.qrp").fn_str());
}

// The close box asks too; Cancel keeps the window and the plan. A close that
// cannot be refused asks nothing.
TEST_F(FileCommands, TheCloseBoxAsksAboutAnEditedPlan) {
  hold(emma_);
  harness::clearShown();
  answer(wxID_CANCEL);
  // Close() gives false when the close was vetoed, which is how Cancel shows here.
  EXPECT_FALSE(ui().pFrame->Close());
  harness::flushUi();
  EXPECT_EQ(saveQuestion().message, "Save changes to Emma?");
  // The rest of the test works on this window, so it stops if the window is gone.
  ASSERT_TRUE(ui().pFrame->IsShown());
  expectHeld(emma_);

  // What the frame's own handler would then do with the close is left out:
  // it would end the tests.
  for (int reply : {wxID_NO, wxID_YES}) {
    harness::clearShown();
    answer(reply);
    // The event is made by hand and passed to the handler directly, so its veto and skip flags can
    // be read afterwards.
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, ui().pFrame->GetId());
    close.SetCanVeto(true);
    app().C01_OnClose(close);
    EXPECT_FALSE(close.GetVeto());
    // Skipping hands the event on to the frame's default handling, which destroys the window; a
    // handler that did not skip would leave it open.
    EXPECT_TRUE(close.GetSkipped()) << "the frame closes";
    EXPECT_EQ(saveQuestion().message, "Save changes to Emma?");
  }
  EXPECT_TRUE(wxFileExists(book("Emma.qrp")));
  std::remove(book("Emma.qrp").fn_str());

  // Saved just now: nothing to ask.
  harness::clearShown();
  // The save in the round before was the last change. The file has been deleted since, and still
  // nothing is asked, so the check does not depend on the file being there.
  wxCloseEvent saved(wxEVT_CLOSE_WINDOW, ui().pFrame->GetId());
  saved.SetCanVeto(true);
  app().C01_OnClose(saved);
  EXPECT_TRUE(saved.GetSkipped());
  EXPECT_TRUE(harness::shown().empty());

  // A new edit, so that a close which could be refused would bring up the question.
  ui().pTextTitle->SetValue("Emma II");
  harness::clearShown();
  wxCloseEvent forced(wxEVT_CLOSE_WINDOW, ui().pFrame->GetId());
  // A close that can not be vetoed leaves Cancel without effect, so the handler lets it pass at
  // once and the edit is not asked about.
  forced.SetCanVeto(false);
  app().C01_OnClose(forced);
  EXPECT_TRUE(forced.GetSkipped());
  EXPECT_TRUE(harness::shown().empty());
}
