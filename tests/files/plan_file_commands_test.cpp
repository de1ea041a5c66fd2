// New, Open, Save and Save As run on a document with scripted answers and
// no display, in a start folder beside a Data/Books folder as the window
// has: what each asks and says, which file it writes, and that a cancel or
// a refusal leaves the plan and the files as they were.
#include "plan_file_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "dates.h"
#include "days_off.h"
#include "log.h"
#include "plan_file.h"
#include "plan_messages.h"
#include "scripted_questions.h"
#include "test_support.h"

namespace {

using Answer = UserQuestions::SaveAnswer;
using Tone = UserQuestions::Tone;

class PlanFileCommandsTest : public BesideBooksFolder {
 protected:
  // The plan as typed into the window: a title, pages, three weeks.
  void type(const wxString& title) {
    PlanInput& plan = doc_.planToEdit();
    plan.title = title;
    plan.lastPage = 300;
    plan.finish = addDays(today_, 20);
  }

  int foundLog_ = 0;
  PlanFileCommands files_{doc_, ask_, "TEST",
                          wxString::FromUTF8(dir_ + "/work"),
                          [this] { ++foundLog_; }};
};

}  // namespace

TEST_F(PlanFileCommandsTest, NewAsksAboutChangesAndDoesWhatTheAnswerSays) {
  // Unchanged, nothing is asked.
  EXPECT_TRUE(files_.newPlan(today_));
  EXPECT_TRUE(ask_.questions.empty());

  struct Case {
    const char* name;
    Answer answer;
    bool made;
    bool saved;
  };
  for (const Case& c : {Case{"cancel", Answer::kCancel, false, false},
                        Case{"don't save", Answer::kDiscard, true, false},
                        Case{"save", Answer::kSave, true, true}}) {
    SCOPED_TRACE(c.name);
    ::unlink((books_ + "/Emma.qrp").c_str());
    type("Emma");
    const std::string typed = doc_.planBytes();
    ask_.saveAnswers = {c.answer};
    ask_.questions.clear();
    EXPECT_EQ(files_.newPlan(today_), c.made);
    ASSERT_EQ(ask_.questions.size(), 1u);
    EXPECT_EQ(ask_.questions[0], "Save changes to Emma?");
    EXPECT_EQ(doc_.plan().title, c.made ? "" : "Emma");
    EXPECT_EQ(there(books_ + "/Emma.qrp"), c.saved);
    if (c.saved) {
      EXPECT_EQ(readFile(books_ + "/Emma.qrp"), typed);
    }
    EXPECT_FALSE(c.made && doc_.dirty());
  }
}

TEST_F(PlanFileCommandsTest, OpenTakesAChosenPlanAndRefusesAFileThatIsNotOne) {
  const std::string plan = books_ + "/Moby Dick.qrp";
  writeFile(plan, planFixture("moby_dick.qrp"));
  const std::string junk = books_ + "/junk.qrp";
  writeFile(junk, "not a plan\n");

  // Cancelled: nothing changes, nothing is said.
  ask_.files = {wxString()};
  EXPECT_FALSE(files_.open());
  EXPECT_TRUE(ask_.told.empty());

  ask_.files = {wxString::FromUTF8(plan)};
  ASSERT_TRUE(files_.open());
  EXPECT_EQ(doc_.path(), plan);
  EXPECT_EQ(doc_.plan().title, "Moby Dick");
  EXPECT_FALSE(doc_.dirty());
  const std::string opened = doc_.planBytes();

  ask_.files = {wxString::FromUTF8(junk)};
  EXPECT_FALSE(files_.open());
  ASSERT_EQ(ask_.told.size(), 1u);
  EXPECT_TRUE(ask_.told[0].message.StartsWith(
      plan_messages::cannotOpen(wxString::FromUTF8(junk), "")))
      << ask_.told[0].message;
  EXPECT_EQ(ask_.told[0].tone, Tone::kWarning);
  EXPECT_EQ(doc_.path(), plan);
  EXPECT_EQ(doc_.planBytes(), opened);
}

TEST_F(PlanFileCommandsTest, SaveWritesTheTitlesFileOrSaysWhyNot) {
  // No title, and a title that would lead out of the books folder.
  for (const wxString& title : {wxString(), wxString("../Emma")}) {
    SCOPED_TRACE(title);
    type(title);
    ask_.told.clear();
    EXPECT_FALSE(files_.saveBook());
    ASSERT_EQ(ask_.told.size(), 1u);
    EXPECT_EQ(ask_.told[0].message,
              title.empty()
                  ? wxString(plan_messages::kNoTitle)
                  : plan_messages::badName(title, checkPlanName(title)));
    EXPECT_EQ(foundLog_, 0);
  }

  type("Emma");
  ask_.told.clear();
  ASSERT_TRUE(files_.saveBook());
  EXPECT_EQ(foundLog_, 1);  // the log found before the plan moved on
  EXPECT_EQ(readFile(books_ + "/Emma.qrp"), doc_.planBytes());
  EXPECT_FALSE(doc_.dirty());
  ASSERT_EQ(ask_.told.size(), 1u);
  EXPECT_EQ(ask_.told[0].message, "saved ../Data/Books/Emma.qrp");

  // A title too long for a file name: the shortened name is said once.
  const wxString longTitle(wxUniChar('x'), 300);
  type(longTitle);
  ask_.told.clear();
  ASSERT_TRUE(files_.saveBook());
  ASSERT_TRUE(files_.saveBook());
  ASSERT_EQ(ask_.told.size(), 3u);
  EXPECT_EQ(ask_.told[1].message,
            plan_messages::shortName(PlanFileCommands::savePath(longTitle)));
}

TEST_F(PlanFileCommandsTest, SaveAsReplacesAFileThereOnlyOnAYes) {
  type("Emma");
  const std::string copy = books_ + "/Copy.qrp";
  writeFile(copy, "someone else's\n");

  // Refused: the file there stays, the plan keeps its changes.
  ask_.texts = {"Copy"};
  ask_.confirmations = {false};
  EXPECT_FALSE(files_.saveAs());
  EXPECT_EQ(readFile(copy), "someone else's\n");
  EXPECT_TRUE(doc_.dirty());
  ASSERT_EQ(ask_.questions.size(), 1u);
  EXPECT_EQ(ask_.questions[0],
            plan_messages::replaceQuestion("../Data/Books/Copy.qrp"));

  // No name, or a name that is no file's: nothing asked, nothing written.
  ask_.texts = {wxString(), "a/b"};
  EXPECT_FALSE(files_.saveAs());
  EXPECT_FALSE(files_.saveAs());
  EXPECT_EQ(ask_.questions.size(), 1u);

  ask_.texts = {"Copy"};
  ask_.confirmations = {true};
  ASSERT_TRUE(files_.saveAs());
  EXPECT_EQ(readFile(copy), doc_.planBytes());
  EXPECT_EQ(doc_.path(), "../Data/Books/Copy.qrp");
  EXPECT_FALSE(doc_.dirty());
}
