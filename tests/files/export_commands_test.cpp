// Export PDF, Export Calendar and Export CSV run on a document with scripted
// answers and no display, in a start folder beside a Data/Books folder as
// the window has: what each offers, asks and says, the file it writes, and
// that a cancel, a refusal or a failure writes nothing over what was there.
#include "export_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "dates.h"
#include "export.h"
#include "log.h"
#include "plan_messages.h"
#include "scripted_questions.h"
#include "test_support.h"

namespace {

using Tone = UserQuestions::Tone;

const ExportKind& kindOf(const char* flag) { return *exportKindOfFlag(flag); }

class ExportCommandsTest : public BesideBooksFolder {
 protected:
  void SetUp() override {
    BesideBooksFolder::SetUp();
    PlanInput& plan = doc_.planToEdit();
    plan.title = "Emma";
    plan.lastPage = 300;
    plan.finish = addDays(today_, 20);
  }

  std::string inBooks(const std::string& name) const {
    return books_ + "/" + name;
  }

  // The report as the window would draw it: bytes of its own here, or a
  // failure with drawError_ as the reason.
  ExportCommands::DrawingFor drawing() {
    return [this](const ExportKind& kind) {
      drawnKinds_.push_back(kind.flag);
      return ExportDrawing([this](const PlanInput& plan,
                                  const std::string& path, std::string& error) {
        if (!drawError_.empty()) {
          error = drawError_;
          return false;
        }
        return writeFileAtomically(
            path, "report of " + plan.title.utf8_string(), error);
      });
    };
  }

  bool run(const char* flag) {
    return ExportCommands(doc_, ask_, "TEST",
                          wxString::FromUTF8(dir_ + "/work"), drawing())
        .exportAs(kindOf(flag));
  }

  std::vector<std::string> drawnKinds_;
  std::string drawError_;
};

}  // namespace

TEST_F(ExportCommandsTest, EachKindIsWrittenWhereTheUserChose) {
  const PlanInput& plan = doc_.plan();
  struct Case {
    const char* flag;
    const char* what;
    const char* file;
    std::string bytes;  ///< the file whole, or
    const char* holds;  ///< a line it holds (a calendar is stamped)
    bool drawn;
  };
  const Case cases[] = {
      {"--export-csv", "table", "emma.csv",
       planToCsv(planRows(plan, computePlanNumbers(plan))), nullptr, false},
      {"--export-ics", "calendar", "emma.ics", "",
       "SUMMARY:Read pages 1-15 of Emma\r\n", false},
      {"--export-pdf", "PDF document", "emma.pdf", "report of Emma", nullptr,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    const ExportKind& kind = kindOf(c.flag);
    ask_ = Scripted();
    drawnKinds_.clear();
    ask_.saveFiles = {wxString::FromUTF8(inBooks(c.file))};
    EXPECT_TRUE(run(c.flag));

    // The books folder as a whole path, the title as the name.
    ASSERT_EQ(ask_.saveOffered.size(), 1u);
    const Scripted::SaveOffered& offered = ask_.saveOffered[0];
    EXPECT_EQ(offered.title, wxString("Export the plan as a ") + c.what);
    EXPECT_EQ(offered.folder, wxString::FromUTF8(books_));
    EXPECT_EQ(offered.name, wxString("Emma.") + kind.extension);
    EXPECT_EQ(offered.extension, kind.extension);
    EXPECT_EQ(offered.filter, kind.wildcard);

    const std::string written = readFile(inBooks(c.file));
    if (c.holds)
      EXPECT_NE(written.find(c.holds), std::string::npos) << written;
    else
      EXPECT_EQ(written, c.bytes);
    EXPECT_EQ(drawnKinds_.size(), c.drawn ? 1u : 0u);
    ASSERT_EQ(ask_.told.size(), 1u);
    EXPECT_EQ(ask_.told[0].message,
              wxString::FromUTF8("exported " + inBooks(c.file)));
    EXPECT_EQ(ask_.told[0].caption, "Export");
    EXPECT_EQ(ask_.told[0].tone, Tone::kInformation);
    EXPECT_TRUE(ask_.questions.empty());
  }
}

TEST_F(ExportCommandsTest, ATitleThatCannotNameAFileSuggestsPlan) {
  for (const char* title : {"", "../Emma", "Emma/Volume 2"}) {
    SCOPED_TRACE(title);
    doc_.planToEdit().title = title;
    ask_ = Scripted();
    ask_.saveFiles = {wxString()};
    EXPECT_FALSE(run("--export-csv"));
    ASSERT_EQ(ask_.saveOffered.size(), 1u);
    EXPECT_EQ(ask_.saveOffered[0].name, "plan.csv");
  }
}

TEST_F(ExportCommandsTest, ANameWithoutExtensionGetsTheKinds) {
  ask_.saveFiles = {wxString::FromUTF8(inBooks("emma-plan"))};
  EXPECT_TRUE(run("--export-pdf"));
  EXPECT_EQ(readFile(inBooks("emma-plan.pdf")), "report of Emma");
  EXPECT_FALSE(there(inBooks("emma-plan")));
  ASSERT_EQ(ask_.told.size(), 1u);
  EXPECT_EQ(ask_.told[0].message,
            wxString::FromUTF8("exported " + inBooks("emma-plan.pdf")));
}

TEST_F(ExportCommandsTest, CancellingAsksAndWritesNothingMore) {
  ask_.saveFiles = {wxString()};
  EXPECT_FALSE(run("--export-pdf"));
  EXPECT_TRUE(ask_.told.empty());
  EXPECT_TRUE(ask_.questions.empty());
  // Nothing the report needs is gathered for a command given up.
  EXPECT_TRUE(drawnKinds_.empty());
  EXPECT_TRUE(folderEntries(books_).empty());
}

TEST_F(ExportCommandsTest, ANameWithControlCharactersIsRefused) {
  // A selector gives whole paths; the name at their end is what is checked.
  for (const char* name : {"Emma\tplan.csv", "Emma\x7f.csv"}) {
    SCOPED_TRACE(name);
    ask_ = Scripted();
    ask_.saveFiles = {wxString::FromUTF8(inBooks(name))};
    EXPECT_FALSE(run("--export-csv"));
    ASSERT_EQ(ask_.told.size(), 1u);
    EXPECT_EQ(ask_.told[0].message,
              plan_messages::badName(name, checkPlanName(name)));
    EXPECT_EQ(ask_.told[0].caption, "Export");
    EXPECT_EQ(ask_.told[0].tone, Tone::kError);
    EXPECT_TRUE(folderEntries(books_).empty());
  }
}

TEST_F(ExportCommandsTest, AFileThereIsReplacedOnlyOnAYes) {
  // Typed with or without the extension, the question is about the file
  // that would be written, asked once.
  const std::string victim = inBooks("victim.csv");
  const std::string old = "the reader's own file\n";
  for (const std::string& typed : {inBooks("victim"), victim}) {
    for (const bool yes : {false, true}) {
      SCOPED_TRACE(typed + (yes ? ", yes" : ", no"));
      writeFile(victim, old);
      ask_ = Scripted();
      ask_.saveFiles = {wxString::FromUTF8(typed)};
      ask_.confirmations = {yes};
      EXPECT_EQ(run("--export-csv"), yes);
      ASSERT_EQ(ask_.questions.size(), 1u);
      EXPECT_EQ(ask_.questions[0],
                plan_messages::replaceQuestion(wxString::FromUTF8(victim)));
      EXPECT_EQ(ask_.confirmCaptions[0], "Export");
      if (yes) {
        EXPECT_NE(readFile(victim), old);
        ASSERT_EQ(ask_.told.size(), 1u);
        EXPECT_EQ(ask_.told[0].tone, Tone::kInformation);
      } else {
        EXPECT_EQ(readFile(victim), old);
        EXPECT_TRUE(ask_.told.empty());
      }
    }
  }
}

TEST_F(ExportCommandsTest, AWriteThatFailsSaysWhyAndLeavesTheOldFile) {
  struct Case {
    const char* name;
    const char* flag;
    std::string path;
    std::string drawError;
  };
  const Case cases[] = {
      {"no such folder", "--export-csv", dir_ + "/nowhere/emma.csv", ""},
      {"drawing fails", "--export-pdf", inBooks("emma.pdf"), "no room left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ask_ = Scripted();
    drawError_ = c.drawError;
    ask_.saveFiles = {wxString::FromUTF8(c.path)};
    EXPECT_FALSE(run(c.flag));
    EXPECT_FALSE(there(c.path));
    ASSERT_EQ(ask_.told.size(), 1u);
    const wxString said = ask_.told[0].message;
    EXPECT_TRUE(said.StartsWith(
        wxString::FromUTF8("can not export " + c.path + "\n\n")))
        << said;
    EXPECT_TRUE(c.drawError.empty() || said.EndsWith(c.drawError)) << said;
    EXPECT_EQ(ask_.told[0].caption, "Export");
    EXPECT_EQ(ask_.told[0].tone, Tone::kError);
  }
}

TEST_F(ExportCommandsTest, TheCommandIsTracedWithItsKindBeforeAsking) {
  logEnable(true);
  logReset();
  ask_.saveFiles = {wxString()};
  run("--export-ics");
  logEnable(false);
  EXPECT_EQ(traceRecords(trace()),
            std::vector<std::string>{"TEST C01_OnExport ics\n"});
}
