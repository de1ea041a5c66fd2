// The commands that change a plan by asking the user, run on a document
// with scripted answers and no display: what each asks (its proposal and
// range), what it says when it refuses, and that a cancel or a refusal
// leaves the plan and its log as they were.
#include "plan_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "dates.h"
#include "days_off.h"
#include "log.h"
#include "on_track.h"
#include "plan_core.h"
#include "plan_file.h"
#include "plan_limits.h"
#include "plan_messages.h"
#include "progress_file.h"
#include "scripted_questions.h"
#include "test_support.h"

namespace {

wxDateTime day(int y, int m, int d) { return makeDate(y, m, d); }

bool there(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

constexpr WeekdaySet kSat = weekdayBit(wxDateTime::Sat);
constexpr WeekdaySet kSun = weekdayBit(wxDateTime::Sun);

void expectSamePlan(const PlanInput& a, const PlanInput& b) {
  EXPECT_EQ(a.title, b.title);
  EXPECT_EQ(a.firstPage, b.firstPage);
  EXPECT_EQ(a.lastPage, b.lastPage);
  EXPECT_TRUE(same(a.start, b.start)) << formatDate(a.start);
  EXPECT_TRUE(same(a.finish, b.finish)) << formatDate(a.finish);
  EXPECT_EQ(a.daysOff, b.daysOff);
}

// In its own folder, so that a file named without one lands there too.
class PlanCommandsTest : public InTempFolder {
 protected:
  // The plan arithmetic writes trace records; not wanted here.
  LogSilence quiet_;
  const wxDateTime today_ = day(2003, 2, 10);
  PlanDocument doc_{today_};
  Scripted ask_;
  PlanCommands commands_{doc_, ask_};

  // Moby Dick, pages 1 to 250, from today for three weeks, no days off.
  void hold(const std::string& file = std::string()) {
    PlanInput plan;
    plan.title = "Moby Dick";
    plan.firstPage = 1;
    plan.lastPage = 250;
    plan.start = today_;
    plan.finish = addDays(today_, 20);
    plan.daysOff = freshDaysOff();
    doc_.setPlan(plan);
    if (!file.empty()) {
      std::string error, note;
      ASSERT_TRUE(doc_.save(path(file), error, note)) << error;
    }
  }
};

}  // namespace

TEST_F(PlanCommandsTest, ReplanAsksForTodaysPageAndSpreadsTheRest) {
  hold();
  const PlanInput before = doc_.plan();
  const wxDateTime now = addDays(today_, 3);

  // Cancelled: nothing changed, nothing said.
  ask_.numbers = {std::nullopt, 90};
  EXPECT_FALSE(commands_.replan(now, {}));
  expectSamePlan(doc_.plan(), before);
  EXPECT_TRUE(ask_.told.empty());

  // Answered: the rest of the book from today to the same finish.
  EXPECT_TRUE(commands_.replan(now, {}));
  expectSamePlan(doc_.plan(), replanned(before, 90, now));
  ASSERT_EQ(ask_.asked.size(), 2u);
  const Scripted::Asked& asked = ask_.asked[1];
  EXPECT_EQ(asked.caption, "Re-plan from today");
  EXPECT_EQ(asked.proposed, pageDueToday(before, now));
  EXPECT_EQ(asked.least, 1);
  EXPECT_EQ(asked.most, 250);
  EXPECT_TRUE(asked.message.StartsWith("Which page do you read first today"))
      << asked.message;

  // Today's reading logged: the plan goes on from tomorrow, from the page
  // after the one logged.
  const ProgressLog logged = withEntry({}, now, 120);
  const PlanInput held = doc_.plan();
  ask_.numbers = {121};
  EXPECT_TRUE(commands_.replan(now, logged));
  expectSamePlan(doc_.plan(), replanned(held, 121, addDays(now, 1)));
  EXPECT_EQ(ask_.asked.back().proposed, pageAfterLog(held, logged));
  EXPECT_TRUE(ask_.asked.back().message.StartsWith("Today's reading is logged"))
      << ask_.asked.back().message;
}

TEST_F(PlanCommandsTest, ReplanOfAPlanAlreadyOverSaysWhyAndAsksNothing) {
  hold();
  const PlanInput before = doc_.plan();
  const wxDateTime late = addDays(before.finish, 1);
  EXPECT_FALSE(commands_.replan(late, {}));
  EXPECT_TRUE(ask_.asked.empty());
  ASSERT_EQ(ask_.told.size(), 1u);
  EXPECT_EQ(ask_.told[0].message,
            replanProblem(before, before.firstPage, late, late));
  EXPECT_EQ(ask_.told[0].tone, UserQuestions::Tone::kInformation);
  expectSamePlan(doc_.plan(), before);
}

TEST_F(PlanCommandsTest, WeeklyDaysOffShowsTheWeekdaysOffAndSetsTheTicked) {
  hold();
  const PlanInput before = doc_.plan();

  ask_.weekdays = {kSat | kSun, kSat, std::nullopt};
  ASSERT_TRUE(commands_.weeklyDaysOff());
  const DaysOff weekend = withWeeklyDaysOff(before.daysOff, before.start,
                                            before.finish, kSat | kSun, 0);
  EXPECT_EQ(doc_.plan().daysOff, weekend);

  // Shown ticked as they are; Sunday un-ticked is un-marked.
  ASSERT_TRUE(commands_.weeklyDaysOff());
  EXPECT_EQ(doc_.plan().daysOff, withWeeklyDaysOff(weekend, before.start,
                                                   before.finish, kSat, kSun));
  ASSERT_EQ(ask_.shownTicked.size(), 2u);
  EXPECT_EQ(ask_.shownTicked[0], kNoWeekdays);
  EXPECT_EQ(ask_.shownTicked[1], kSat | kSun);

  // Cancelled: nothing changed.
  const DaysOff held = doc_.plan().daysOff;
  EXPECT_FALSE(commands_.weeklyDaysOff());
  EXPECT_EQ(doc_.plan().daysOff, held);
  EXPECT_TRUE(ask_.told.empty());
}

TEST_F(PlanCommandsTest, WeeklyDaysOffPastTheMostIsRefusedAndSaid) {
  hold();
  PlanInput plan = doc_.plan();
  plan.start = day(2003, 1, 1);
  plan.finish = day(2012, 12, 31);
  for (int i = 0; i < kMaxDaysOff - 100; ++i)
    plan.daysOff.push_back(dayIndexOf(day(2003, 1, 1)) + i % 3000);
  doc_.setPlan(plan);
  ask_.weekdays = {kSat | kSun};
  EXPECT_FALSE(commands_.weeklyDaysOff());
  EXPECT_EQ(doc_.plan().daysOff, plan.daysOff);
  ASSERT_EQ(ask_.told.size(), 1u);
  EXPECT_EQ(ask_.told[0].caption, "Days off every week");
  EXPECT_TRUE(ask_.told[0].message.EndsWith("\n\nNothing was changed."))
      << ask_.told[0].message;
}

TEST_F(PlanCommandsTest, PaceProposesThePlansOwnAndMovesTheFinish) {
  hold();
  const PlanInput before = doc_.plan();
  long pace = 0;

  ask_.numbers = {std::nullopt, 7};
  EXPECT_FALSE(commands_.pace(pace));
  expectSamePlan(doc_.plan(), before);

  EXPECT_TRUE(commands_.pace(pace));
  EXPECT_EQ(pace, 7);
  const PaceFinish want = finishAtPace(before, 7, kNoWeekdays, kMaxPlanDays);
  EXPECT_TRUE(same(doc_.plan().finish, want.finish));
  ASSERT_EQ(ask_.asked.size(), 2u);
  EXPECT_EQ(ask_.asked[0].proposed,
            computePlanNumbers(before).shownPagesPerDay);
  EXPECT_EQ(ask_.asked[0].least, 1);
  EXPECT_EQ(ask_.asked[0].most, kPageMax);

  // A pace the longest plan cannot hold: said, nothing changed.
  PlanInput big = doc_.plan();
  big.lastPage = kPageMax;
  doc_.setPlan(big);
  ask_.numbers = {1};
  EXPECT_FALSE(commands_.pace(pace));
  EXPECT_TRUE(same(doc_.plan().finish, big.finish));
  ASSERT_EQ(ask_.told.size(), 1u);
  EXPECT_TRUE(ask_.told[0].message.StartsWith("At 1 pages a day"))
      << ask_.told[0].message;
  EXPECT_TRUE(ask_.told[0].message.EndsWith("\n\nNothing was changed."));
}

TEST_F(PlanCommandsTest, LogReadingWritesTheAnswerBesideThePlan) {
  hold("Moby Dick.qrp");
  const std::string log = path("Moby Dick.progress.csv");
  long page = 0;

  // Cancelled: no log is made.
  ask_.numbers = {std::nullopt, 42};
  EXPECT_FALSE(commands_.logReading(today_, wxString(), page));
  EXPECT_FALSE(there(log));

  EXPECT_TRUE(commands_.logReading(today_, wxString(), page));
  EXPECT_EQ(page, 42);
  EXPECT_EQ(readFile(log), "date,page\r\n2003-02-10,42\r\n");
  ASSERT_EQ(ask_.asked.size(), 2u);
  EXPECT_EQ(ask_.asked[1].caption, "Log my reading");
  EXPECT_EQ(ask_.asked[1].proposed, PlannedPages(doc_.plan()).by(today_));
  EXPECT_EQ(ask_.asked[1].least, 0);  // nothing read yet
  EXPECT_EQ(ask_.asked[1].most, 250);
  EXPECT_TRUE(ask_.told.empty());

  // The document's own log follows at once.
  ProgressLog entries;
  std::string error;
  ASSERT_TRUE(doc_.readLog(entries, error)) << error;
  EXPECT_EQ(serialiseProgress(entries),
            serialiseProgress(withEntry({}, today_, 42)));
}

TEST_F(PlanCommandsTest, LogReadingRefusalsAskNothingAndWriteNothing) {
  // A plan with no file and no title, or a title no file can take, has no
  // log; a log that cannot be read takes no entry.
  struct Case {
    const char* name;
    wxString title;
    bool saved;
    wxString unreadable;
    const char* said;
    UserQuestions::Tone tone;
  };
  const Case cases[] = {
      {"no title", "", false, "",
       "There is no reading log for this plan: the plan has no title",
       UserQuestions::Tone::kInformation},
      {"a title naming no file", "a/b", false, "",
       "There is no reading log for this plan: the title can not name",
       UserQuestions::Tone::kInformation},
      {"a damaged log", "Moby Dick", true, "Your reading log is damaged.",
       "Your reading log is damaged.\n\nNothing was written",
       UserQuestions::Tone::kWarning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlanDocument doc(today_);
    Scripted ask;
    hold();
    PlanInput plan = doc_.plan();
    plan.title = c.title;
    doc.setPlan(plan);
    if (c.saved) {
      std::string error, note;
      ASSERT_TRUE(doc.save(path("Moby Dick.qrp"), error, note)) << error;
    }
    long page = -7;
    EXPECT_FALSE(PlanCommands(doc, ask).logReading(today_, c.unreadable, page));
    EXPECT_EQ(page, -7);
    EXPECT_TRUE(ask.asked.empty());
    ASSERT_EQ(ask.told.size(), 1u);
    EXPECT_TRUE(ask.told[0].message.StartsWith(c.said)) << ask.told[0].message;
    EXPECT_EQ(ask.told[0].tone, c.tone);
    EXPECT_FALSE(there(path("Moby Dick.progress.csv")));
  }
}

TEST_F(PlanCommandsTest, ANewPlansLogIsBesideTheFileSaveWouldWrite) {
  // The window names the file Save would write, from its start folder.
  hold();
  doc_.setFolder(dir_);
  doc_.setDefaultPath("Moby Dick.qrp");
  long page = 0;
  ask_.numbers = {30};
  ASSERT_TRUE(commands_.logReading(today_, wxString(), page));
  EXPECT_EQ(readFile(path("Moby Dick.progress.csv")),
            "date,page\r\n2003-02-10,30\r\n");

  // Another title, another log: the one read before is not kept.
  doc_.planToEdit().title = "Emma";
  doc_.setDefaultPath("Emma.qrp");
  ProgressLog entries;
  std::string error;
  ASSERT_TRUE(doc_.readLog(entries, error)) << error;
  EXPECT_TRUE(entries.empty());

  // Saved under a name of its own, the plan takes its log along.
  doc_.planToEdit().title = "Moby Dick";
  doc_.setDefaultPath("Moby Dick.qrp");
  std::string note;
  PlanDocument::LogCarried carried;
  ASSERT_TRUE(doc_.save("Whale.qrp", error, note, carried)) << error;
  EXPECT_EQ(carried.from, path("Moby Dick.progress.csv"));
  EXPECT_EQ(carried.to, path("Whale.progress.csv"));
  EXPECT_TRUE(carried.copied);
  EXPECT_EQ(readFile(path("Whale.progress.csv")),
            "date,page\r\n2003-02-10,30\r\n");
}

// A calendar file kept up to date is written again after each command that
// changes the plan or its log; one that cannot be is said, the change kept.
TEST_F(PlanCommandsTest, TheKeptCalendarFollowsEveryChange) {
  hold("Moby Dick.qrp");
  doc_.setCalendarToday(today_);
  const std::string kept = path("kept.ics");
  CalendarOptions options;
  options.keep = kept;
  std::string error;
  ASSERT_TRUE(doc_.setCalendarOptions(options, error)) << error;
  long answer = 0;
  struct Step {
    const char* name;
    std::function<bool()> run;
    const char* holds;  ///< in the calendar written after it
    const char* lacks = nullptr;
  };
  const Step steps[] = {
      {"re-plan",
       [&] {
         ask_.numbers = {100};
         return commands_.replan(today_, {});
       },
       "SUMMARY:Read pages 100-"},
      {"weekly days off",
       [&] {
         ask_.weekdays = {kSat | kSun};
         return commands_.weeklyDaysOff();
       },
       "SUMMARY:Read pages 100-",
       // Read whole by the programs that show it: a day gone is left out.
       "DTSTART;VALUE=DATE:20030215"},
      {"pace",
       [&] {
         ask_.numbers = {50};
         return commands_.pace(answer);
       },
       "SUMMARY:Read pages 214-250 of"},
      {"log",
       [&] {
         ask_.numbers = {120};
         return commands_.logReading(today_, wxString(), answer);
       },
       "BEGIN:VCALENDAR"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    ::unlink(kept.c_str());
    ASSERT_TRUE(step.run());
    ASSERT_TRUE(there(kept));
    const std::string ics = readFile(kept);
    EXPECT_NE(ics.find(step.holds), std::string::npos) << ics;
    if (step.lacks) {
      EXPECT_EQ(ics.find(step.lacks), std::string::npos) << ics;
    }
    EXPECT_EQ(ics.find("STATUS:CANCELLED"), std::string::npos);
  }
  EXPECT_TRUE(ask_.told.empty());

  // Its folder gone: said once, the days off made all the same.
  options.keep = path("gone/kept.ics");
  ASSERT_TRUE(doc_.setCalendarOptions(options, error)) << error;
  ask_.weekdays = {kSun};
  EXPECT_TRUE(commands_.weeklyDaysOff());
  EXPECT_EQ(doc_.weeklyOff(), kSun);
  ASSERT_EQ(ask_.told.size(), 1u);
  EXPECT_TRUE(ask_.told[0].message.StartsWith("The calendar file " +
                                              path("gone/kept.ics") +
                                              " was not brought up to date:"))
      << ask_.told[0].message;
  EXPECT_EQ(ask_.told[0].tone, UserQuestions::Tone::kWarning);
}

// Only a whole path ending in .ics, and none of the plan's own files, can be
// kept up to date.
TEST_F(PlanCommandsTest, AKeptCalendarMustBeACalendarFileOfItsOwn) {
  hold("Moby Dick.qrp");
  for (const std::string& refused :
       {std::string("kept.ics"), path("kept.txt"), path(".ics"),
        path("Moby Dick.qrp"), path("Moby Dick.progress.csv"),
        path("Moby Dick.velisto")}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(doc_.keptCalendarProblem(refused).empty());
    CalendarOptions options;
    options.keep = refused;
    std::string error;
    EXPECT_FALSE(doc_.setCalendarOptions(options, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(doc_.calendarOptions().keep.empty());
  }
  EXPECT_EQ(doc_.keptCalendarProblem(path("Kept.ICS")), "");
}

// Chapters: asked with the plan's own, kept beside the plan at once (the
// plan file is unchanged), an answer that changes nothing changes nothing.
TEST_F(PlanCommandsTest, ChaptersAreAskedAndKeptBesideThePlan) {
  hold("Moby Dick.qrp");
  const Chapters two = {{"Loomings", 1}, {"The Carpet-Bag", 120}};
  ask_.chapterChoices = {UserQuestions::ChapterChoice{two, true}};
  EXPECT_TRUE(commands_.chapters());
  ASSERT_EQ(ask_.chaptersShown.size(), 1u);
  EXPECT_TRUE(ask_.chaptersShown[0].chapters.empty());
  EXPECT_FALSE(doc_.dirty());
  EXPECT_NE(readFile(path("Moby Dick.velisto")).find("chapters="),
            std::string::npos);
  PlanDocument again(today_);
  std::string error;
  ASSERT_TRUE(again.load(path("Moby Dick.qrp"), error)) << error;
  EXPECT_EQ(again.chapters().size(), 2u);
  EXPECT_TRUE(again.chaptersInUse());

  // Shown as kept; the same answer, or a cancel, changes nothing.
  ask_.chapterChoices = {UserQuestions::ChapterChoice{two, true}, std::nullopt};
  EXPECT_FALSE(commands_.chapters());
  EXPECT_FALSE(commands_.chapters());
  ASSERT_EQ(ask_.chaptersShown.size(), 3u);
  EXPECT_EQ(ask_.chaptersShown[1].chapters.size(), 2u);
  EXPECT_TRUE(ask_.told.empty());
}

namespace {

// Moby Dick follows another book: its plan saved beside it, with days off of
// its own, and the other plan saved beside it too.
class StartAfterTest : public PlanCommandsTest {
 protected:
  // Dune, pages 1 to 400, over the two weeks before finish.
  std::string saveDune(const wxDateTime& finish) {
    PlanDocument dune(today_);
    PlanInput plan = dune.plan();
    plan.title = "Dune";
    plan.lastPage = 400;
    plan.start = addDays(finish, -14);
    plan.finish = finish;
    dune.setPlan(plan);
    std::string error, note;
    EXPECT_TRUE(dune.save(path("Dune.qrp"), error, note)) << error;
    return path("Dune.qrp");
  }

  // The document's days off, as the day table shows them.
  std::vector<wxString> daysOffShown() {
    std::vector<wxString> off;
    for (const PlanRow& row : doc_.rows())
      if (row.dayOff) off.push_back(formatDate(row.date));
    return off;
  }
};

std::vector<wxString> dates(std::initializer_list<wxDateTime> days) {
  std::vector<wxString> out;
  for (const wxDateTime& d : days) out.push_back(formatDate(d));
  return out;
}

}  // namespace

// The plan moves whole to the reading day after the other's finish: its
// length and pages stay, its weekly days off are marked over the new span,
// its days off marked by hand stay on their dates when the new span holds
// them; the file Save writes reads back as the same plan.
TEST_F(StartAfterTest, ThePlanMovesToTheReadingDayAfterTheOthersFinish) {
  struct Case {
    const char* name;
    wxDateTime start, finish;  ///< Moby Dick's before
    WeekdaySet weekly;
    std::vector<wxDateTime> byHand;
    wxDateTime duneFinish;
    wxDateTime wantStart, wantFinish;
    std::vector<wxString> wantOff;
    const char* dropped;  ///< the message's last paragraph, if any
  };
  const Case cases[] = {
      {"a weekday finish, no weekly days off",
       day(2003, 2, 10),
       day(2003, 3, 2),
       kNoWeekdays,
       {},
       day(2003, 3, 12),
       day(2003, 3, 13),
       day(2003, 4, 2),
       {},
       nullptr},
      {"the day after is a weekly day off",
       day(2003, 2, 10),
       day(2003, 3, 2),
       kSat | kSun,
       {},
       day(2003, 3, 14),
       day(2003, 3, 17),
       day(2003, 4, 6),
       dates({day(2003, 3, 22), day(2003, 3, 23), day(2003, 3, 29),
              day(2003, 3, 30), day(2003, 4, 5), day(2003, 4, 6)}),
       nullptr},
      {"moving earlier",
       day(2003, 3, 10),
       day(2003, 3, 30),
       kNoWeekdays,
       {day(2003, 3, 15)},
       day(2003, 2, 14),
       day(2003, 2, 15),
       day(2003, 3, 7),
       {},
       "1 day off marked by hand was not within the new dates and was "
       "dropped."},
      {"days off by hand kept inside, dropped outside",
       day(2003, 2, 10),
       day(2003, 3, 2),
       kSun,
       {day(2003, 2, 12), day(2003, 2, 13), day(2003, 3, 1)},
       day(2003, 2, 22),
       day(2003, 2, 24),
       day(2003, 3, 16),
       dates({day(2003, 3, 1), day(2003, 3, 2), day(2003, 3, 9),
              day(2003, 3, 16)}),
       "2 days off marked by hand were not within the new dates and were "
       "dropped."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc_.reset(today_);
    ask_.told.clear();
    hold();
    PlanInput& plan = doc_.planToEdit();
    plan.start = c.start;
    plan.finish = c.finish;
    for (const wxDateTime& d : c.byHand) toggleDayOff(plan.daysOff, d);
    ASSERT_TRUE(doc_.weeklyDaysOff(c.weekly).ok());
    std::string error, note;
    ASSERT_TRUE(doc_.save(path("Moby Dick.qrp"), error, note)) << error;

    ask_.files = {saveDune(c.duneFinish)};
    ASSERT_TRUE(commands_.startAfter(today_));
    EXPECT_TRUE(same(doc_.plan().start, c.wantStart))
        << formatDate(doc_.plan().start);
    EXPECT_TRUE(same(doc_.plan().finish, c.wantFinish))
        << formatDate(doc_.plan().finish);
    EXPECT_EQ(doc_.plan().firstPage, 1);
    EXPECT_EQ(doc_.plan().lastPage, 250);
    EXPECT_EQ(daysOffShown(), c.wantOff);
    EXPECT_EQ(doc_.weeklyOff(), c.weekly);
    const std::vector<PlanRow> rows = doc_.rows();
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_EQ(rows.front().fromPage, 1);
    const auto lastRead =
        std::find_if(rows.rbegin(), rows.rend(),
                     [](const PlanRow& row) { return !row.dayOff; });
    ASSERT_NE(lastRead, rows.rend());
    EXPECT_EQ(lastRead->toPage, 250);

    ASSERT_EQ(ask_.told.size(), 1u);
    EXPECT_EQ(ask_.told[0].caption, "Start after another plan");
    wxString said = "Moby Dick now starts on " + formatDate(c.wantStart) +
                    ", the reading day after Dune's finish.";
    if (c.dropped) said += wxString("\n\n") + c.dropped;
    EXPECT_EQ(ask_.told[0].message, said);

    // Changed until saved; the file reads back as the same plan.
    EXPECT_TRUE(doc_.dirty());
    ASSERT_TRUE(doc_.save(path("Moby Dick.qrp"), error, note)) << error;
    std::string bytes;
    ASSERT_TRUE(serialisePlan(fileFromPlan(doc_.plan()), bytes, error));
    EXPECT_EQ(readFile(path("Moby Dick.qrp")), bytes);
    PlanDocument again(today_);
    ASSERT_TRUE(again.load(path("Moby Dick.qrp"), error)) << error;
    expectSamePlan(again.plan(), doc_.plan());
  }
}

// Cancelled or refused: the plan, its file and its dirty state are as they
// were; a refusal says why.
TEST_F(StartAfterTest, ACancelOrARefusalChangesNothing) {
  struct Case {
    const char* name;
    std::function<wxString()> choose;  ///< the file the user picks
    const char* said;                  ///< the message's start, or none
    UserQuestions::Tone tone;
  };
  const Case cases[] = {
      {"cancelled", [] { return wxString(); }, nullptr,
       UserQuestions::Tone::kInformation},
      {"its own file", [this] { return wxString(path("Moby Dick.qrp")); },
       "That is this plan's own file", UserQuestions::Tone::kInformation},
      {"its own file by another name",
       [this] {
         EXPECT_EQ(::symlink("Moby Dick.qrp", path("Whale.qrp").c_str()), 0);
         return wxString(path("Whale.qrp"));
       },
       "That is this plan's own file", UserQuestions::Tone::kInformation},
      {"a file that is not a plan",
       [this] {
         writeFile(path("Notes.qrp"), "a shopping list\n");
         return wxString(path("Notes.qrp"));
       },
       "can not open ", UserQuestions::Tone::kWarning},
      {"a file not there", [this] { return wxString(path("Gone.qrp")); },
       "can not open ", UserQuestions::Tone::kWarning},
      {"a start before today",
       [this] { return wxString(saveDune(addDays(today_, -3))); },
       "Dune finishes on Friday February 07, 2003, so this plan would start "
       "on Saturday February 08, 2003, before today.",
       UserQuestions::Tone::kInformation},
      {"a finish past the last day a plan can have",
       [this] { return wxString(saveDune(day(9999, 12, 20))); },
       "Dune finishes on Monday December 20, 9999, so this plan would finish "
       "after Friday December 31, 9999",
       UserQuestions::Tone::kInformation},
  };
  hold("Moby Dick.qrp");
  ASSERT_TRUE(doc_.weeklyDaysOff(kSun).ok());
  std::string error, note;
  ASSERT_TRUE(doc_.save(path("Moby Dick.qrp"), error, note)) << error;
  const PlanInput before = doc_.plan();
  const std::string file = readFile(path("Moby Dick.qrp"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ask_.told.clear();
    ask_.files = {c.choose()};
    EXPECT_FALSE(commands_.startAfter(today_));
    expectSamePlan(doc_.plan(), before);
    EXPECT_FALSE(doc_.dirty());
    EXPECT_EQ(readFile(path("Moby Dick.qrp")), file);
    if (!c.said) {
      EXPECT_TRUE(ask_.told.empty());
      continue;
    }
    ASSERT_EQ(ask_.told.size(), 1u);
    EXPECT_EQ(ask_.told[0].caption, "Start after another plan");
    EXPECT_TRUE(ask_.told[0].message.StartsWith(c.said))
        << ask_.told[0].message;
    EXPECT_EQ(ask_.told[0].tone, c.tone);
    if (c.tone == UserQuestions::Tone::kInformation) {
      EXPECT_TRUE(ask_.told[0].message.EndsWith("\n\nNothing was changed."))
          << ask_.told[0].message;
    }
  }
  // An unreadable file is said as Open says it.
  ask_.told.clear();
  ask_.files = {path("Gone.qrp")};
  EXPECT_FALSE(commands_.startAfter(today_));
  std::string why;
  ParsedPlan unread;
  ASSERT_FALSE(loadPlanFile(path("Gone.qrp"), unread, why));
  ASSERT_EQ(ask_.told.size(), 1u);
  EXPECT_EQ(ask_.told[0].message,
            plan_messages::cannotOpen(path("Gone.qrp"), why));
}

// The calendar file the plan keeps up to date follows the move.
TEST_F(StartAfterTest, TheKeptCalendarFollowsTheMove) {
  hold("Moby Dick.qrp");
  doc_.setCalendarToday(today_);
  CalendarOptions options;
  options.keep = path("kept.ics");
  std::string error;
  ASSERT_TRUE(doc_.setCalendarOptions(options, error)) << error;
  ask_.files = {saveDune(day(2003, 3, 12))};
  ASSERT_TRUE(commands_.startAfter(today_));
  const std::string ics = readFile(path("kept.ics"));
  EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20030313"), std::string::npos) << ics;
  EXPECT_EQ(ics.find("DTSTART;VALUE=DATE:20030210"), std::string::npos) << ics;
}
