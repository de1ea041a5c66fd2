// The plan as a document: each operation gives the plan and the bytes the
// core functions give the window and the command line today, changes are
// told from what Save would write, the reading log follows the plan file,
// and the per-plan extras keep what they do not know and are never written
// over when damaged.
#include "plan_document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dates.h"
#include "days_off.h"
#include "export.h"
#include "export_kinds.h"
#include "log.h"
#include "on_track.h"
#include "plan_file.h"
#include "plan_limits.h"
#include "progress_file.h"
#include "test_support.h"

namespace {

wxDateTime day(int y, int m, int d) { return makeDate(y, m, d); }

constexpr WeekdaySet kSat = weekdayBit(wxDateTime::Sat);
constexpr WeekdaySet kSun = weekdayBit(wxDateTime::Sun);
constexpr WeekdaySet kWed = weekdayBit(wxDateTime::Wed);

// The core path the window's Open and the command line's readPlan take.
PlanInput planAsOpened(const std::string& path) {
  ParsedPlan read;
  std::string error;
  EXPECT_TRUE(loadPlanFile(path, read, error)) << error;
  return planFromFile(read.plan);
}

// The bytes Save (and the command line's --replan OUT) writes for a plan.
std::string savedBytes(const PlanInput& plan) {
  std::string bytes, error;
  EXPECT_TRUE(serialisePlan(fileFromPlan(plan), bytes, error)) << error;
  return bytes;
}

void expectSamePlan(const PlanInput& a, const PlanInput& b) {
  EXPECT_EQ(a.title, b.title);
  EXPECT_EQ(a.firstPage, b.firstPage);
  EXPECT_EQ(a.lastPage, b.lastPage);
  EXPECT_TRUE(same(a.start, b.start));
  EXPECT_TRUE(same(a.finish, b.finish));
  EXPECT_EQ(a.daysOff, b.daysOff);
}

class PlanDocumentTest : public WithTempFolder {
 protected:
  // The plan page's arithmetic writes trace records; not wanted here.
  LogSilence quiet_;
  std::string error_, note_;
  const std::string moby_ = path("Moby Dick.qrp");

  PlanDocument opened(const std::string& fixture) {
    writeFile(moby_, planFixture(fixture));
    PlanDocument doc(day(2003, 2, 10));
    EXPECT_TRUE(doc.load(moby_, error_)) << error_;
    return doc;
  }
};

}  // namespace

TEST_F(PlanDocumentTest, LoadAndSaveGiveTheCorePathsPlanAndBytes) {
  // A file in the program's own spelling, others' line ends and numbers,
  // titles in two encodings, no days off.
  for (const char* fixture :
       {"moby_dick.qrp", "moby_dick_lf.qrp", "moby_dick_cr_no_final_end.qrp",
        "lenient_numbers.qrp", "latin1_title.qrp", "utf8_title.qrp",
        "no_days_off.qrp"}) {
    SCOPED_TRACE(fixture);
    const std::string source = planFixturePath(fixture);
    PlanDocument doc(day(2003, 2, 10));
    ASSERT_TRUE(doc.load(source, error_)) << error_;
    const PlanInput want = planAsOpened(source);
    expectSamePlan(doc.plan(), want);
    EXPECT_EQ(doc.path(), source);
    // As held, not as the file spells it: Open then Save changes nothing.
    EXPECT_FALSE(doc.dirty());
    const std::string out = path("out.qrp");
    ASSERT_TRUE(doc.save(out, error_, note_)) << error_;
    EXPECT_EQ(readFile(out), savedBytes(want));
    EXPECT_EQ(doc.path(), out);
    EXPECT_FALSE(doc.dirty());
  }
  // The program's own file comes back byte for byte.
  PlanDocument doc = opened("moby_dick.qrp");
  EXPECT_EQ(doc.name(), "Moby Dick");
  ASSERT_TRUE(doc.save(moby_, error_, note_)) << error_;
  EXPECT_EQ(readFile(moby_), planFixture("moby_dick.qrp"));
  EXPECT_EQ(note_, "");
  // Written atomically: nothing but the plan is left in the folder.
  EXPECT_EQ(folderEntries(dir_),
            (std::set<std::string>{"Moby Dick.qrp", "out.qrp"}));
}

TEST_F(PlanDocumentTest, AFileRefusedLeavesThePlanAsItWas) {
  PlanDocument doc = opened("moby_dick.qrp");
  PlanInput edited = doc.plan();
  edited.title = "Edited";
  doc.setPlan(edited);
  for (const char* fixture : {"binary.qrp", "four_lines.qrp"}) {
    SCOPED_TRACE(fixture);
    ParsedPlan read;
    std::string want;
    ASSERT_FALSE(loadPlanFile(planFixturePath(fixture), read, want));
    EXPECT_FALSE(doc.load(planFixturePath(fixture), error_));
    EXPECT_EQ(error_, want);
    EXPECT_EQ(doc.plan().title, "Edited");
    EXPECT_EQ(doc.path(), moby_);
    EXPECT_TRUE(doc.dirty());
  }
}

TEST_F(PlanDocumentTest, ANewPlanIsAsNewMakesItAndNotDirty) {
  PlanDocument doc = opened("moby_dick.qrp");
  doc.reset(day(2026, 12, 16));
  const PlanInput& plan = doc.plan();
  EXPECT_EQ(plan.title, "");
  EXPECT_EQ(plan.firstPage, 1);
  EXPECT_EQ(plan.lastPage, 2);
  EXPECT_TRUE(same(plan.start, day(2026, 12, 16)));
  EXPECT_TRUE(same(plan.finish, day(2026, 12, 16)));
  EXPECT_EQ(plan.daysOff, freshDaysOff());
  EXPECT_EQ(doc.path(), "");
  EXPECT_EQ(doc.name(), "");
  EXPECT_EQ(doc.logPath(), "");
  EXPECT_FALSE(doc.dirty());
}

TEST_F(PlanDocumentTest, DirtyIsWhatSaveWouldWriteDiffering) {
  PlanDocument doc = opened("moby_dick.qrp");
  PlanInput plan = doc.plan();

  // A day marked and un-marked again leaves a zero in the list, which Save
  // does not write: no change.
  toggleDayOff(plan.daysOff, day(2003, 2, 20));
  doc.setPlan(plan);
  EXPECT_TRUE(doc.dirty());
  toggleDayOff(plan.daysOff, day(2003, 2, 20));
  doc.setPlan(plan);
  EXPECT_NE(plan.daysOff, planAsOpened(moby_).daysOff);
  EXPECT_FALSE(doc.dirty());

  // A title edited and put back.
  plan.title = "Moby-Dick";
  doc.setPlan(plan);
  EXPECT_TRUE(doc.dirty());
  plan.title = "Moby Dick";
  doc.setPlan(plan);
  EXPECT_FALSE(doc.dirty());

  // A title that breaks the lines cannot be saved, and stays a change; the
  // file is left as it was.
  plan.title = "Moby\nDick";
  doc.setPlan(plan);
  EXPECT_TRUE(doc.dirty());
  EXPECT_FALSE(doc.save(moby_, error_, note_));
  EXPECT_FALSE(error_.empty());
  EXPECT_EQ(readFile(moby_), planFixture("moby_dick.qrp"));
  EXPECT_TRUE(doc.dirty());

  // Saved, the plan as saved is the one compared with.
  plan.title = "Moby Dick";
  plan.lastPage = 300;
  doc.setPlan(plan);
  EXPECT_TRUE(doc.dirty());
  ASSERT_TRUE(doc.save(moby_, error_, note_)) << error_;
  EXPECT_FALSE(doc.dirty());
}

TEST_F(PlanDocumentTest, ReplanGivesTheCoreResultAndStartsTomorrowOnceLogged) {
  PlanDocument doc = opened("moby_dick.qrp");
  const PlanInput before = doc.plan();
  const wxDateTime now = day(2003, 2, 10);

  ASSERT_TRUE(doc.replan(now, 90).ok());
  expectSamePlan(doc.plan(), replanned(before, 90, now));

  // Refused as the core refuses it, with nothing changed.
  const PlanInput held = doc.plan();
  for (int32_t page : {0, 251}) {
    const DocumentResult refused = doc.replan(now, page);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.refusal, Refusal::kReplan);
    EXPECT_EQ(refused.problem, replanProblem(held, page, now, now));
    expectSamePlan(doc.plan(), held);
  }
  EXPECT_FALSE(doc.replan(day(2003, 3, 1), 100).ok());  // after the finish

  // Today's reading logged: the plan goes on from tomorrow.
  ASSERT_TRUE(doc.log(now, 100).ok());
  const wxDateTime tomorrow = day(2003, 2, 11);
  EXPECT_TRUE(same(doc.replanStartOn(now), tomorrow));
  ASSERT_TRUE(doc.replan(now, 101).ok());
  expectSamePlan(doc.plan(), replanned(held, 101, tomorrow));
}

TEST_F(PlanDocumentTest, WeeklyDaysOffAsTheDialogAndAsTheCommandLine) {
  PlanDocument doc = opened("moby_dick.qrp");
  const PlanInput p = doc.plan();

  // Ticked: the weekend.
  ASSERT_TRUE(doc.weeklyDaysOff(kSat | kSun).ok());
  const DaysOff weekend =
      withWeeklyDaysOff(p.daysOff, p.start, p.finish, kSat | kSun, kNoWeekdays);
  EXPECT_EQ(doc.plan().daysOff, weekend);
  EXPECT_EQ(doc.weeklyTicked(), kSat | kSun);

  // Sunday un-ticked: its dates are un-marked, Saturday's stay.
  ASSERT_TRUE(doc.weeklyDaysOff(kSat).ok());
  EXPECT_EQ(doc.plan().daysOff,
            withWeeklyDaysOff(weekend, p.start, p.finish, kSat, kSun));

  // The command line only adds.
  PlanDocument line = opened("moby_dick.qrp");
  ASSERT_TRUE(line.weeklyDaysOff(kSat | kSun, false).ok());
  ASSERT_TRUE(line.weeklyDaysOff(kWed, false).ok());
  EXPECT_EQ(line.plan().daysOff,
            withWeeklyDaysOff(weekend, p.start, p.finish, kWed, kNoWeekdays));

  // Past the most days off a plan may have: refused, nothing changed.
  PlanInput longPlan = p;
  longPlan.start = day(2003, 1, 1);
  longPlan.finish = day(2012, 12, 31);
  longPlan.daysOff = freshDaysOff();
  for (int i = 0; i < kMaxDaysOff - 100; ++i)
    longPlan.daysOff.push_back(dayIndexOf(day(2003, 1, 1)) + i % 3000);
  doc.setPlan(longPlan);
  const DocumentResult refused = doc.weeklyDaysOff(kSat | kSun);
  EXPECT_EQ(refused.refusal, Refusal::kTooManyDaysOff);
  EXPECT_TRUE(refused.problem.Contains("at most 10000")) << refused.problem;
  EXPECT_EQ(doc.plan().daysOff, longPlan.daysOff);
}

TEST_F(PlanDocumentTest, PaceGivesTheCoreFinishAndRefusesTooLongAPlan) {
  PlanDocument doc = opened("moby_dick.qrp");
  const PlanInput p = doc.plan();
  ASSERT_TRUE(doc.weeklyDaysOff(kSun).ok());
  const PlanInput withSundays = doc.plan();

  // The window carries the ticked weekdays and those the list shows.
  ASSERT_TRUE(doc.pace(7).ok());
  const PaceFinish want =
      finishAtPace(withSundays, 7,
                   kSun | weeklyDaysOff(withSundays.daysOff, p.start, p.finish),
                   kMaxPlanDays);
  ASSERT_TRUE(want.finish.IsValid());
  EXPECT_TRUE(same(doc.plan().finish, want.finish));
  EXPECT_EQ(doc.plan().daysOff, want.daysOff);

  // The command line carries those it was given.
  PlanDocument line = opened("moby_dick.qrp");
  ASSERT_TRUE(line.pace(7, kNoWeekdays).ok());
  const PaceFinish plain = finishAtPace(p, 7, kNoWeekdays, kMaxPlanDays);
  EXPECT_TRUE(same(line.plan().finish, plain.finish));
  EXPECT_EQ(line.plan().daysOff, plain.daysOff);

  // 5000 pages at one a day run past the longest plan: nothing changed.
  PlanInput big = p;
  big.lastPage = kPageMax;
  line.setPlan(big);
  const DocumentResult refused = line.pace(1);
  EXPECT_EQ(refused.refusal, Refusal::kNoFinishDate);
  EXPECT_TRUE(refused.problem.Contains("3660 days")) << refused.problem;
  EXPECT_TRUE(same(line.plan().finish, p.finish));
  EXPECT_EQ(line.limitProblem(), "");
}

TEST_F(PlanDocumentTest, LogIsKeptBesideThePlanAndReadBack) {
  PlanDocument doc = opened("moby_dick.qrp");
  EXPECT_EQ(doc.logPath(), path("Moby Dick.progress.csv"));
  ASSERT_TRUE(doc.log(day(2003, 2, 3), 31).ok());
  ASSERT_TRUE(doc.log(day(2003, 2, 1), 9).ok());
  EXPECT_EQ(readFile(doc.logPath()),
            "date,page\r\n2003-02-01,9\r\n2003-02-03,31\r\n");
  ProgressLog entries;
  ASSERT_TRUE(doc.readLog(entries, error_)) << error_;
  EXPECT_EQ(serialiseProgress(entries), readFile(doc.logPath()));

  // Opened again, the log is read from beside the file.
  PlanDocument again(day(2003, 2, 10));
  ASSERT_TRUE(again.load(moby_, error_)) << error_;
  ASSERT_TRUE(again.readLog(entries, error_)) << error_;
  EXPECT_EQ(serialiseProgress(entries), readFile(doc.logPath()));

  // Pages outside first - 1 to last, and a plan with no file, are refused.
  EXPECT_EQ(doc.log(day(2003, 2, 4), -1).refusal, Refusal::kLogPage);
  EXPECT_EQ(doc.log(day(2003, 2, 4), 251).refusal, Refusal::kLogPage);
  EXPECT_TRUE(doc.log(day(2003, 2, 4), 0).ok());
  PlanDocument fresh(day(2003, 2, 10));
  EXPECT_EQ(fresh.log(day(2003, 2, 10), 1).refusal, Refusal::kNoLogFile);

  // A damaged log is said and left as it is.
  const std::string damaged = "date,page\r\n2003-02-01,nine\r\n";
  writeFile(doc.logPath(), damaged);
  PlanDocument third(day(2003, 2, 10));
  ASSERT_TRUE(third.load(moby_, error_));
  EXPECT_FALSE(third.readLog(entries, error_));
  EXPECT_TRUE(entries.empty());
  const DocumentResult refused = third.log(day(2003, 2, 5), 40);
  EXPECT_EQ(refused.refusal, Refusal::kLogUnreadable);
  EXPECT_TRUE(refused.problem.Contains("line 2")) << refused.problem;
  EXPECT_EQ(readFile(doc.logPath()), damaged);

  // Mended while the plan is open, the log takes the entry.
  writeFile(doc.logPath(), "date,page\r\n2003-02-01,9\r\n");
  ASSERT_TRUE(third.log(day(2003, 2, 5), 40).ok());
  EXPECT_EQ(readFile(doc.logPath()),
            "date,page\r\n2003-02-01,9\r\n2003-02-05,40\r\n");
  ASSERT_TRUE(third.readLog(entries, error_)) << error_;
  EXPECT_EQ(entries.size(), 2u);
}

TEST_F(PlanDocumentTest, AnOldLogBesideThePlanOrInAnOldLogFolderIsTakenOver) {
  // Logs were once named after the title: beside the plan (the command
  // line's way) or in a folder of their own (the window's books folder),
  // looked in only when the caller gives it. Moved when no plan file of that
  // name owns the log, copied when one does; one that cannot be taken is
  // said and left where it is.
  enum class Folders { kNone, kRelative, kWhole };
  struct Case {
    const char* name;
    Folders folders;
    std::vector<std::string> old;  // the logs named after the title
    bool owned;   // a plan file beside the first of them owns it
    bool folder;  // a folder stands where the first of them would be
    TakeOver done;
    const char* from;  // the log taken over, if any
  };
  const std::string beside = "Moby Dick.progress.csv";
  const std::string inBooks = "books/Moby Dick.progress.csv";
  const Case cases[] = {
      {"beside the plan",
       Folders::kNone,
       {beside},
       false,
       false,
       TakeOver::Moved,
       beside.c_str()},
      {"beside the plan, owned",
       Folders::kNone,
       {beside},
       true,
       false,
       TakeOver::Copied,
       beside.c_str()},
      {"in an old log folder named from the document's folder",
       Folders::kRelative,
       {inBooks},
       false,
       false,
       TakeOver::Moved,
       inBooks.c_str()},
      {"in an old log folder named whole, owned",
       Folders::kWhole,
       {inBooks},
       true,
       false,
       TakeOver::Copied,
       inBooks.c_str()},
      {"in a folder no one gave",
       Folders::kNone,
       {inBooks},
       false,
       false,
       TakeOver::None,
       nullptr},
      {"beside the plan before the old log folder",
       Folders::kRelative,
       {inBooks, beside},
       false,
       false,
       TakeOver::Moved,
       beside.c_str()},
      {"a folder in its place, owned",
       Folders::kNone,
       {beside},
       true,
       true,
       TakeOver::None,
       nullptr},
  };
  const std::string bytes = "date,page\r\n2003-02-04,40\r\n";
  auto there = [](const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder place("old-log");
    ASSERT_EQ(::mkdir(place.at("books").c_str(), 0700), 0);
    const std::string plan = place.at("reading.qrp");
    writeFile(plan, planFixture("moby_dick.qrp"));
    for (const std::string& old : c.old)
      if (c.folder)
        ASSERT_EQ(::mkdir(place.at(old).c_str(), 0700), 0);
      else
        writeFile(place.at(old), bytes);
    const std::string first = place.at(c.old.front());
    if (c.owned)
      writeFile(first.substr(0, first.size() - beside.size()) + "Moby Dick.qrp",
                "someone else's plan");

    PlanDocument doc(day(2003, 2, 10));
    doc.setFolder(place.path());
    if (c.folders == Folders::kRelative) doc.setOldLogFolders({"books"});
    if (c.folders == Folders::kWhole)
      doc.setOldLogFolders({place.at("books") + "/"});
    ASSERT_TRUE(doc.load(plan, error_)) << error_;
    ProgressLog entries;
    LogTakeOver takeOver;
    ASSERT_TRUE(doc.readLog(entries, error_, &takeOver)) << error_;
    EXPECT_EQ(takeOver.done, c.done);
    EXPECT_EQ(takeOver.from, c.from ? place.at(c.from) : "");
    EXPECT_EQ(takeOver.failed, c.folder);
    EXPECT_EQ(takeOver.error.empty(), !c.folder) << takeOver.error;
    EXPECT_EQ(readFile(place.at("reading.progress.csv")), c.from ? bytes : "");
    EXPECT_EQ(serialiseProgress(entries),
              c.from ? bytes : serialiseProgress({}));
    for (const std::string& old : c.old)
      EXPECT_EQ(there(place.at(old)), !c.from || c.owned || old != c.from)
          << old;

    // Read before: nothing is said again. Read afresh: a log now in its
    // place leaves nothing to take, one that could not be taken is tried
    // and said again.
    ASSERT_TRUE(doc.readLog(entries, error_, &takeOver)) << error_;
    EXPECT_EQ(takeOver.done, TakeOver::None);
    EXPECT_FALSE(takeOver.failed);
    ASSERT_TRUE(doc.readLogAfresh(entries, error_, &takeOver)) << error_;
    EXPECT_EQ(takeOver.done, TakeOver::None);
    EXPECT_EQ(takeOver.failed, c.folder);
  }
}

TEST_F(PlanDocumentTest, AFreshReadSeesTheLogAsItIsNowAKeptReadAsItWas) {
  PlanDocument doc = opened("moby_dick.qrp");
  ASSERT_TRUE(doc.log(day(2003, 2, 3), 31).ok());
  ProgressLog entries;
  ASSERT_TRUE(doc.readLog(entries, error_)) << error_;
  const std::string ours = readFile(doc.logPath());
  EXPECT_EQ(serialiseProgress(entries), ours);

  // Another program writes to the log while the plan is open.
  std::string error;
  ASSERT_TRUE(logProgress(doc.logPath(), day(2003, 2, 4), 40, error)) << error;
  const std::string theirs = readFile(doc.logPath());
  ASSERT_TRUE(doc.readLog(entries, error_)) << error_;
  EXPECT_EQ(serialiseProgress(entries), ours);
  ASSERT_TRUE(doc.readLogAfresh(entries, error_)) << error_;
  EXPECT_EQ(serialiseProgress(entries), theirs);

  // Logging reads the file again, so the other program's entries stay in
  // the log read since.
  ASSERT_TRUE(logProgress(doc.logPath(), day(2003, 2, 5), 50, error)) << error;
  ASSERT_TRUE(doc.log(day(2003, 2, 6), 60).ok());
  ASSERT_TRUE(doc.readLog(entries, error_)) << error_;
  EXPECT_EQ(serialiseProgress(entries), readFile(doc.logPath()));
  EXPECT_EQ(entries.size(), 4u);

  // Damaged meanwhile: only a fresh read sees it.
  const std::string damaged = "date,page\r\n2003-02-01,nine\r\n";
  writeFile(doc.logPath(), damaged);
  ASSERT_TRUE(doc.readLog(entries, error_)) << error_;
  EXPECT_EQ(entries.size(), 4u);
  EXPECT_FALSE(doc.readLogAfresh(entries, error_));
  EXPECT_TRUE(entries.empty());
  EXPECT_NE(error_.find("line 2"), std::string::npos) << error_;
  EXPECT_EQ(readFile(doc.logPath()), damaged);
}

TEST_F(PlanDocumentTest, SavedUnderAnotherNameTheLogAndExtrasFollow) {
  PlanDocument doc = opened("moby_dick.qrp");
  ASSERT_TRUE(doc.log(day(2003, 2, 3), 31).ok());
  ASSERT_TRUE(doc.extras().set("chapters", "135"));
  ASSERT_TRUE(doc.saveExtras(error_)) << error_;
  const std::string log = readFile(doc.logPath());

  const std::string copy = path("Copy.qrp");
  ASSERT_TRUE(doc.save(copy, error_, note_)) << error_;
  EXPECT_EQ(note_, "");
  EXPECT_EQ(readFile(path("Copy.progress.csv")), log);
  EXPECT_EQ(readFile(path("Copy.velisto")),
            readFile(path("Moby Dick.velisto")));
  EXPECT_EQ(doc.logPath(), path("Copy.progress.csv"));
  EXPECT_EQ(doc.name(), "Copy");
}

TEST_F(PlanDocumentTest, ExportsAreTheWritersBytes) {
  PlanDocument doc = opened("moby_dick.qrp");
  const PlanInput& plan = doc.plan();
  const std::vector<PlanRow> rows = planRows(plan, computePlanNumbers(plan));
  const std::string csv = path("plan.csv"), ics = path("plan.ics");
  ASSERT_TRUE(
      doc.exportTo(*exportKindOfFlag("--export-csv"), csv, nullptr, error_))
      << error_;
  EXPECT_EQ(readFile(csv), planToCsv(rows));

  // The calendar's stamp is the time of writing; the rest is the writer's.
  ASSERT_TRUE(
      doc.exportTo(*exportKindOfFlag("--export-ics"), ics, nullptr, error_))
      << error_;
  std::string got = readFile(ics);
  const size_t at = got.find("DTSTAMP:");
  ASSERT_NE(at, std::string::npos);
  const std::string stamp = got.substr(at + 8, 16);
  EXPECT_EQ(got, planToICalendar(plan, rows, stamp));

  // The PDF goes to the writer the caller has.
  std::string drawnTo;
  const ExportDrawing pdf = [&](const PlanInput& p, const std::string& out,
                                std::string&) {
    EXPECT_EQ(p.title, "Moby Dick");
    drawnTo = out;
    return true;
  };
  ASSERT_TRUE(doc.exportTo(*exportKindOfFlag("--export-pdf"), path("p.pdf"),
                           pdf, error_));
  EXPECT_EQ(drawnTo, path("p.pdf"));
}

TEST_F(PlanDocumentTest, ExtrasKeepUnknownKeysAndTheirOrder) {
  PlanDocument doc = opened("moby_dick.qrp");
  const std::string file = path("Moby Dick.velisto");
  // Written by a later version: keys this one does not know, a comment, a
  // blank line and CR LF ends.
  writeFile(file,
            "# velisto plan extras 1\r\n"
            "calendar-id=abc@example\r\n"
            "# kept as it is\r\n"
            "\r\n"
            "reminder=08:30\r\n"
            "empty=\r\n");
  EXPECT_EQ(doc.extras().get("calendar-id"), wxString("abc@example"));
  EXPECT_EQ(doc.extras().get("empty"), wxString());
  EXPECT_EQ(doc.extras().get("chapters"), std::nullopt);
  EXPECT_FALSE(doc.extras().changed());

  ASSERT_TRUE(doc.extras().set("reminder", "09:00"));
  ASSERT_TRUE(doc.extras().set("chapters", wxString::FromUTF8("135 = «all»")));
  EXPECT_TRUE(doc.extras().remove("empty"));
  EXPECT_FALSE(doc.extras().remove("empty"));
  ASSERT_TRUE(doc.saveExtras(error_)) << error_;
  const std::string want =
      "# velisto plan extras 1\n"
      "calendar-id=abc@example\n"
      "# kept as it is\n"
      "\n"
      "reminder=09:00\n"
      "chapters=135 = \xc2\xab"
      "all\xc2\xbb\n";
  EXPECT_EQ(readFile(file), want);
  EXPECT_EQ(folderEntries(dir_),
            (std::set<std::string>{"Moby Dick.qrp", "Moby Dick.velisto"}));

  // Read back by another document, and the plan file untouched.
  PlanDocument again(day(2003, 2, 10));
  ASSERT_TRUE(again.load(moby_, error_));
  EXPECT_EQ(again.extras().get("chapters"), wxString::FromUTF8("135 = «all»"));
  EXPECT_EQ(again.extras().bytes(), want);
  EXPECT_EQ(readFile(moby_), planFixture("moby_dick.qrp"));

  // Nothing that would break a line goes in.
  for (const auto& [key, value] :
       std::vector<std::pair<std::string, wxString>>{{"", "x"},
                                                     {"a=b", "x"},
                                                     {"#c", "x"},
                                                     {"a\nb", "x"},
                                                     {"k", "x\ny"},
                                                     {"k", "x\ry"}})
    EXPECT_FALSE(again.extras().set(key, value)) << key;
  EXPECT_EQ(again.extras().bytes(), want);
}

TEST_F(PlanDocumentTest, DamagedExtrasAreSaidAndNeverOverwritten) {
  const std::string file = path("Moby Dick.velisto");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"no header", "calendar-id=abc\n"},
      {"empty", ""},
      {"no equals", "# velisto plan extras 1\nreminder 08:30\n"},
      {"no key", "# velisto plan extras 1\n=08:30\n"},
      {"key twice", "# velisto plan extras 1\na=1\nb=2\na=3\n"},
      {"binary", std::string("# velisto plan extras 1\na=\0\n", 28)},
      {"too large", "# velisto plan extras 1\na=" +
                        std::string(kMaxExtrasBytes, 'x') + "\n"},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    PlanDocument doc = opened("moby_dick.qrp");
    writeFile(file, bytes);
    EXPECT_FALSE(doc.extras().problem().empty());
    EXPECT_EQ(doc.extras().get("a"), std::nullopt);
    doc.extras().set("chapters", "135");
    EXPECT_FALSE(doc.saveExtras(error_));
    EXPECT_NE(error_.find("left as it is"), std::string::npos) << error_;
    // Not by Save As either.
    ASSERT_TRUE(doc.save(moby_, error_, note_)) << error_;
    EXPECT_NE(note_.find("extras were not written"), std::string::npos);
    EXPECT_EQ(readFile(file), bytes);
  }
  // A folder where the file should be is no extras to write over either.
  ::unlink(file.c_str());
  ASSERT_EQ(::mkdir(file.c_str(), 0755), 0);
  PlanDocument doc = opened("moby_dick.qrp");
  EXPECT_FALSE(doc.extras().problem().empty());
  EXPECT_FALSE(doc.saveExtras(error_));
}

TEST(PlanExtrasName, BesideThePlanAndWithinAFileNamesLength) {
  EXPECT_EQ(extrasPathOf("/books/Moby Dick.qrp"), "/books/Moby Dick.velisto");
  EXPECT_EQ(extrasPathOf("notes"), "notes.velisto");
  // The stem is cut as the reading log's is, so the two stay a pair.
  const std::string stem(300, 'x');
  const std::string extras = extrasPathOf("/books/" + stem + ".qrp");
  const std::string log = progressPathOf("/books/" + stem + ".qrp");
  const std::string name = extras.substr(extras.rfind('/') + 1);
  EXPECT_LE(name.size(), kMaxNameBytes);
  EXPECT_EQ(name.substr(0, name.size() - 8),
            log.substr(7, log.size() - 7 - std::strlen(kProgressSuffix)));
}

namespace {

// The events of an iCalendar file by their date: UID, SEQUENCE, STATUS,
// SUMMARY and DESCRIPTION, and how often each date's event is there.
struct Event {
  std::string uid, sequence, status, summary, description;
  int times = 0;
};
std::map<std::string, Event> eventsOf(std::string ics) {
  for (size_t at; (at = ics.find("\r\n ")) != std::string::npos;)
    ics.erase(at, 3);  // folded lines joined
  std::map<std::string, Event> events;
  std::istringstream lines(ics);
  Event event;
  std::string date;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto value = [&line](const std::string& name) {
      return line.rfind(name, 0) == 0 ? line.substr(name.size()) : "";
    };
    if (line == "BEGIN:VEVENT") event = Event();
    if (!value("DTSTART;VALUE=DATE:").empty())
      date = value("DTSTART;VALUE=DATE:");
    if (!value("UID:").empty()) event.uid = value("UID:");
    if (!value("SEQUENCE:").empty()) event.sequence = value("SEQUENCE:");
    if (!value("STATUS:").empty()) event.status = value("STATUS:");
    if (!value("SUMMARY:").empty()) event.summary = value("SUMMARY:");
    if (!value("DESCRIPTION:").empty())
      event.description = value("DESCRIPTION:");
    if (line == "END:VEVENT") {
      event.times = events[date].times + 1;
      events[date] = event;
    }
  }
  return events;
}

std::string compact(const wxDateTime& d) {
  return d.Format("%Y%m%d", wxDateTime::Local).utf8_string();
}

}  // namespace

// Exported after each change, a plan's events keep their UIDs (its first
// export's, the ones exports before the memory gave), a day's SEQUENCE grows
// only when its pages change, a day no longer read is cancelled, once, and
// every event says which day of how many it is.
TEST_F(PlanDocumentTest, TheCalendarFollowsReplanWeeklyDaysOffAndPace) {
  const wxDateTime start = addDays(today(), 3);
  PlanDocument doc(today());
  PlanInput& plan = doc.planToEdit();
  plan.title = "Emma";
  plan.firstPage = 1;
  plan.lastPage = 140;
  plan.start = start;
  plan.finish = addDays(start, 13);
  ASSERT_TRUE(doc.save(moby_, error_, note_)) << error_;
  const std::string firstId = firstCalendarId(doc.plan());
  const ExportKind& ics = *exportKindOfFlag("--export-ics");
  const std::string out = path("emma.ics");
  auto exported = [&] {
    EXPECT_TRUE(doc.exportTo(ics, out, nullptr, error_)) << error_;
    return eventsOf(readFile(out));
  };

  const auto first = exported();
  ASSERT_EQ(first.size(), 14u);
  const Event& day1 = first.at(compact(start));
  EXPECT_EQ(day1.uid, firstId + "-" + compact(start) + "@velisto.quorrin.net");
  EXPECT_EQ(day1.sequence, "0");
  EXPECT_EQ(day1.status, "CONFIRMED");
  EXPECT_EQ(day1.summary, "Read pages 1-11 of Emma");
  EXPECT_EQ(day1.description,
            "Day 1 of 14: pages 1-11 of Emma\\, 8% of the book by tonight.");
  // The id is the plan's now, whatever its title or start become.
  PlanExtras beside;
  ASSERT_TRUE(beside.load(extrasPathOf(moby_), error_)) << error_;
  EXPECT_EQ(beside.get(kExtrasCalendarId), wxString(firstId));

  // Every Sunday off: the Sundays are cancelled, the other days' pages move.
  const wxDateTime::WeekDay sunday = wxDateTime::Sun;
  ASSERT_TRUE(doc.weeklyDaysOff(weekdayBit(sunday)).ok());
  const auto weekly = exported();
  for (const auto& [date, event] : weekly) {
    SCOPED_TRACE(date);
    EXPECT_EQ(event.times, 1);
    EXPECT_EQ(event.uid, firstId + "-" + date + "@velisto.quorrin.net");
    EXPECT_FALSE(event.description.empty());
    const Event& before = first.at(date);
    if (event.status == "CANCELLED") {
      EXPECT_EQ(event.sequence, "1");
      EXPECT_EQ(event.summary, before.summary);
    } else {
      EXPECT_EQ(event.sequence, event.summary == before.summary ? "0" : "1");
    }
  }
  EXPECT_EQ(std::count_if(
                weekly.begin(), weekly.end(),
                [](const auto& e) { return e.second.status == "CANCELLED"; }),
            2);

  // A pace that ends the plan sooner cancels the days after its finish;
  // the Sundays cancelled before stay as they were.
  ASSERT_TRUE(doc.pace(20).ok());
  const auto paced = exported();
  EXPECT_EQ(paced.size(), 14u);
  for (const auto& [date, event] : paced) {
    SCOPED_TRACE(date);
    EXPECT_EQ(event.times, 1);
    if (weekly.at(date).status == "CANCELLED") {
      EXPECT_EQ(event.status, "CANCELLED");
      EXPECT_EQ(event.sequence, weekly.at(date).sequence);
    }
  }
  // Exported again unchanged: nothing grows.
  const auto again = exported();
  for (const auto& [date, event] : again)
    EXPECT_EQ(event.sequence, paced.at(date).sequence) << date;

  // A re-plan from today moves the start: the UIDs stay the plan's.
  ASSERT_TRUE(doc.replan(today(), 30).ok());
  for (const auto& [date, event] : exported())
    EXPECT_EQ(event.uid, firstId + "-" + date + "@velisto.quorrin.net");
}

// The calendar memory as the extras keep it, and what it makes of damage.
TEST(CalendarMemory, DaysReadBackAsWrittenDamagedEntriesLeftOut) {
  CalendarMemory memory;
  memory.days["20270101"] = {0, "1-10", "20261218T010203Z", false, ""};
  memory.days["20270102"] = {3, "11-20", "20261219T010203Z", true,
                             "1260+30-15"};
  CalendarMemory read;
  read.readDays(memory.daysText());
  ASSERT_EQ(read.days.size(), 2u);
  EXPECT_EQ(read.days["20270102"].sequence, 3);
  EXPECT_TRUE(read.days["20270102"].cancelled);
  EXPECT_EQ(read.days["20270102"].timing, "1260+30-15");
  EXPECT_EQ(read.days["20270101"].pages, "1-10");
  EXPECT_EQ(read.days["20270101"].timing, "");
  read.readDays(
      "2027010:1:1-2:x,20270103:9999999:1-2:x,20270104:a:1-2:x,"
      "20270105:2:5-9:20261218T000000Z:gone,20270106:1:3-4:y,"
      "20270107:1:3-4:y:t=a@540:t=a,20270108:1:3-4:y:cancelled:cancelled");
  ASSERT_EQ(read.days.size(), 1u);
  EXPECT_EQ(read.days["20270106"].pages, "3-4");
}

// The longest plan's calendar memory is kept and read back whole.
TEST_F(PlanDocumentTest, TheLongestPlansCalendarIsRemembered) {
  PlanDocument doc(today());
  PlanInput& plan = doc.planToEdit();
  plan.title = "The Longest Book";
  plan.firstPage = 1;
  plan.lastPage = 5000;
  plan.start = addDays(today(), 1);
  plan.finish = addDays(plan.start, kMaxPlanDays - 1);
  ASSERT_TRUE(doc.save(moby_, error_, note_)) << error_;
  ASSERT_TRUE(doc.exportTo(*exportKindOfFlag("--export-ics"), path("l.ics"),
                           nullptr, error_))
      << error_;
  PlanDocument again(today());
  ASSERT_TRUE(again.load(moby_, error_)) << error_;
  EXPECT_TRUE(again.extras().problem().empty()) << again.extras().problem();
  CalendarMemory memory;
  memory.readDays(again.extras().get(kExtrasCalendarDays)->utf8_string());
  EXPECT_EQ(memory.days.size(), static_cast<size_t>(kMaxPlanDays));
}
