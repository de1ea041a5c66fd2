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
    if (kind.remembered) ask_.calendarChoices = {Scripted::CalendarChoice()};
    EXPECT_TRUE(run(c.flag));
    // Only the calendar asks how to place its events, before the file.
    EXPECT_EQ(ask_.calendarShown.size(), kind.remembered ? 1u : 0u);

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
  ask_.calendarChoices = {std::nullopt};
  run("--export-ics");
  logEnable(false);
  EXPECT_EQ(traceRecords(trace()),
            std::vector<std::string>{"TEST C01_OnExport ics\n"});
}

// The calendar's choices: asked first, written into the events, remembered
// for the plan and shown again; a file kept up to date is offered again and
// replaced without asking.
TEST_F(ExportCommandsTest,
       TheCalendarsChoicesAreRememberedAndTheKeptFileOffered) {
  std::string error, note;
  ASSERT_TRUE(doc_.save(inBooks("Emma.qrp"), error, note)) << error;
  doc_.setCalendarToday(today_);
  Scripted::CalendarChoice evening;
  evening.options.at = 21 * 60;
  evening.options.minutes = 45;
  evening.options.remind = CalendarOptions::Remind::kBefore;
  evening.options.before = 15;
  evening.keep = true;
  const std::string kept = inBooks("reading.ics");
  ask_.calendarChoices = {evening};
  ask_.saveFiles = {wxString::FromUTF8(kept)};
  ASSERT_TRUE(run("--export-ics"));
  std::string ics = readFile(kept);
  EXPECT_NE(ics.find("DTSTART:20030210T210000\r\nDURATION:PT45M\r\n"),
            std::string::npos)
      << ics;
  EXPECT_NE(ics.find("BEGIN:VALARM\r\nACTION:DISPLAY\r\n"), std::string::npos);
  EXPECT_NE(ics.find("TRIGGER:-PT15M\r\n"), std::string::npos);

  // A document read afresh from the file has them.
  PlanDocument again(today_);
  ASSERT_TRUE(again.load(inBooks("Emma.qrp"), error)) << error;
  const CalendarOptions remembered = again.calendarOptions();
  EXPECT_EQ(remembered.at, 21 * 60);
  EXPECT_EQ(remembered.minutes, 45);
  EXPECT_EQ(remembered.remind, CalendarOptions::Remind::kBefore);
  EXPECT_EQ(remembered.before, 15);
  EXPECT_EQ(remembered.keep, kept);

  // Shown again, the kept file offered; replaced with no question. All day
  // with a reminder at nine, no longer kept.
  Scripted::CalendarChoice allDay;
  allDay.options.remind = CalendarOptions::Remind::kAt;
  allDay.options.remindAt = 9 * 60;
  ask_ = Scripted();
  ask_.calendarChoices = {allDay};
  ask_.saveFiles = {wxString::FromUTF8(kept)};
  ASSERT_TRUE(run("--export-ics"));
  ASSERT_EQ(ask_.calendarShown.size(), 1u);
  EXPECT_EQ(ask_.calendarShown[0].keep, kept);
  EXPECT_EQ(ask_.calendarShown[0].at, 21 * 60);
  ASSERT_EQ(ask_.saveOffered.size(), 1u);
  EXPECT_EQ(ask_.saveOffered[0].folder, wxString::FromUTF8(books_));
  EXPECT_EQ(ask_.saveOffered[0].name, "reading.ics");
  EXPECT_TRUE(ask_.questions.empty());
  ics = readFile(kept);
  EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20030210\r\n"), std::string::npos);
  EXPECT_NE(ics.find("TRIGGER:PT9H\r\n"), std::string::npos);
  // Every day to come changed its time: its sequence grew.
  EXPECT_EQ(ics.find("SEQUENCE:0\r\n"), std::string::npos);
  EXPECT_TRUE(doc_.calendarOptions().keep.empty());
}
