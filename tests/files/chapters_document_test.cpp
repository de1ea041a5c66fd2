// A plan read by chapters as a document: the chapters kept in the extras
// (never in the plan file), the day table every view and export takes with
// each day ending at a chapter end, re-planning from a page inside a chapter,
// pace by the largest chapter day, and a plan without chapters giving the
// rows and trace it always gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "chapters.h"
#include "dates.h"
#include "log.h"
#include "on_track.h"
#include "plan_document.h"
#include "plan_file.h"
#include "test_support.h"

namespace {

wxDateTime day(int y, int m, int d) { return makeDate(y, m, d); }

// Moby Dick's fixture reads pages 1 to 250 from 1 to 28 February 2003, the
// 14th off. Chapters of very different lengths, one much longer than a day.
const Chapters kChapters = {
    {"Loomings", 1},     {"The Carpet-Bag", 12}, {"The Spouter-Inn", 30},
    {"Breakfast", 70},   {"The Street", 90},     {"The Chapel", 100},
    {"The Pulpit", 160}, {"The Sermon", 170},    {"A Bosom Friend", 230},
    {"Nightgown", 236},  {"Biographical", 244},
};

bool startsAChapter(const Chapters& chapters, int32_t page) {
  return std::any_of(chapters.begin(), chapters.end(),
                     [page](const Chapter& c) { return c.firstPage == page; });
}

int32_t largestDay(const std::vector<PlanRow>& rows) {
  int32_t most = 0;
  for (const PlanRow& row : rows)
    if (!row.dayOff) most = std::max(most, row.toPage - row.fromPage + 1);
  return most;
}

int32_t readingRows(const std::vector<PlanRow>& rows) {
  return static_cast<int32_t>(std::count_if(
      rows.begin(), rows.end(), [](const PlanRow& r) { return !r.dayOff; }));
}

// Every page from first to last once, in order, on the reading rows; each
// day ends at a chapter end or inside a chapter it splits into parts.
void expectReadByChapters(const std::vector<PlanRow>& rows,
                          const Chapters& chapters, int32_t first,
                          int32_t last) {
  int32_t next = first;
  for (const PlanRow& row : rows) {
    if (row.dayOff) {
      EXPECT_TRUE(row.chapters.empty());
      continue;
    }
    SCOPED_TRACE(isoDate(row.date));
    EXPECT_EQ(row.fromPage, next);
    EXPECT_GE(row.toPage, row.fromPage);
    ASSERT_FALSE(row.chapters.empty());
    EXPECT_LE(row.firstChapter, row.lastChapter);
    EXPECT_TRUE(
        row.chapters.StartsWith(wxString::Format("%d", row.firstChapter)))
        << row.chapters;
    if (row.toPage != last && !startsAChapter(chapters, row.toPage + 1)) {
      EXPECT_TRUE(row.chapters.Contains("(part")) << row.chapters;
    }
    next = row.toPage + 1;
  }
  EXPECT_EQ(next, last + 1);
}

class ChaptersDocument : public InTempFolder {
 protected:
  // Trace records only where a test looks at them.
  LogSilence quiet_;
  std::string error_, note_;
  const std::string moby_ = path("Moby Dick.qrp");

  PlanDocument opened() {
    writeFile(moby_, planFixture("moby_dick.qrp"));
    PlanDocument doc(day(2003, 2, 10));
    EXPECT_TRUE(doc.load(moby_, error_)) << error_;
    return doc;
  }

  // The trace records of a call, from an empty DEBUG.txt.
  template <typename Call>
  std::vector<std::string> recordsOf(Call call) {
    logEnable(true);
    logReset();
    call();
    logEnable(false);
    std::vector<std::string> records = traceRecords(trace());
    logReset();
    return records;
  }
};

}  // namespace

TEST_F(ChaptersDocument,
       ChaptersGoToTheExtrasAndComeBackWhileThePlanFileStays) {
  const Chapters awkward = {{"Semi; colon \\ and\ttab", 1},
                            {"Line\nbreak", 40},
                            {"Ünïcode — dash", 120}};
  for (const bool byEnd : {true, false}) {
    SCOPED_TRACE(byEnd);
    PlanDocument doc = opened();
    const std::string before = readFile(moby_);
    EXPECT_TRUE(doc.chapters().empty());
    EXPECT_TRUE(doc.chaptersByEnd()) << "yes until the extras say otherwise";
    doc.setChapters(awkward, byEnd);
    EXPECT_EQ(doc.chaptersInUse(), byEnd);
    ASSERT_TRUE(doc.save(moby_, error_, note_)) << error_;
    EXPECT_EQ(note_, "");
    EXPECT_EQ(readFile(moby_), before) << "the plan file holds no chapters";

    PlanDocument again(day(2003, 2, 10));
    ASSERT_TRUE(again.load(moby_, error_)) << error_;
    const Chapters& read = again.chapters();
    ASSERT_EQ(read.size(), awkward.size());
    for (size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read[i].name, awkward[i].name);
      EXPECT_EQ(read[i].firstPage, awkward[i].firstPage);
    }
    EXPECT_EQ(again.chaptersByEnd(), byEnd);
    EXPECT_EQ(*again.extras().get(kExtrasChaptersEnd), byEnd ? "yes" : "no");

    // No chapters: both keys go.
    again.setChapters({}, true);
    ASSERT_TRUE(again.saveExtras(error_)) << error_;
    PlanDocument cleared(day(2003, 2, 10));
    ASSERT_TRUE(cleared.load(moby_, error_)) << error_;
    EXPECT_TRUE(cleared.chapters().empty());
    EXPECT_FALSE(cleared.extras().get(kExtrasChapters));
    EXPECT_FALSE(cleared.extras().get(kExtrasChaptersEnd));
  }
}

TEST_F(ChaptersDocument, ChaptersUsedForNowAreNotKept) {
  PlanDocument doc = opened();
  doc.useChapters(kChapters, true);
  EXPECT_TRUE(doc.chaptersInUse());
  EXPECT_FALSE(doc.extras().get(kExtrasChapters));
  ASSERT_TRUE(doc.save(moby_, error_, note_)) << error_;
  EXPECT_FALSE(folderEntries(dir_).count("Moby Dick.velisto"));
  // Open forgets them.
  ASSERT_TRUE(doc.load(moby_, error_)) << error_;
  EXPECT_FALSE(doc.chaptersInUse());
}

TEST_F(ChaptersDocument, RowsEndTheDaysAtChapterEndsOnTheSameDates) {
  PlanDocument doc = opened();
  const std::vector<PlanRow> pages =
      planRows(doc.plan(), computePlanNumbers(doc.plan()));
  doc.setChapters(kChapters, true);
  const std::vector<PlanRow> rows = doc.rows();
  ASSERT_EQ(rows.size(), pages.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(same(rows[i].date, pages[i].date)) << i;
    EXPECT_EQ(rows[i].dayOff, pages[i].dayOff) << i;
  }
  expectReadByChapters(rows, kChapters, 1, 250);
  EXPECT_EQ(largestDay(rows),
            largestChapterDay(kChapters, 1, 250, readingRows(rows)));

  // Unticked, the days are the even pages again.
  doc.setChapters(kChapters, false);
  const std::vector<PlanRow> even = doc.rows();
  for (size_t i = 0; i < even.size(); ++i) {
    EXPECT_EQ(even[i].fromPage, pages[i].fromPage) << i;
    EXPECT_EQ(even[i].toPage, pages[i].toPage) << i;
    EXPECT_TRUE(even[i].chapters.empty()) << i;
  }
}

TEST_F(ChaptersDocument, RowsWithChaptersWriteThePageRowsTrace) {
  PlanDocument doc = opened();
  const PlanInput plan = doc.plan();
  const std::vector<std::string> pages =
      recordsOf([&] { planRows(plan, computePlanNumbers(plan)); });
  ASSERT_FALSE(pages.empty());
  doc.setChapters(kChapters, true);
  EXPECT_EQ(recordsOf([&] { doc.rows(); }), pages);
}

TEST_F(ChaptersDocument, APlanWithoutChaptersHasThePageRowsAndTrace) {
  // No extras; extras of other keys; chapters with each day not ended at one.
  struct Case {
    const char* what;
    const char* extras;
  };
  const Case cases[] = {
      {"no extras", nullptr},
      {"a calendar's memory", "# velisto plan extras 1\ncalendar-id=abc\n"},
      {"chapters unticked",
       "# velisto plan extras 1\nchapters=1:One;50:Two\nchapters-end=no\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(moby_, planFixture("moby_dick.qrp"));
    if (c.extras != nullptr) writeFile(extrasPathOf(moby_), c.extras);
    PlanDocument doc(day(2003, 2, 10));
    ASSERT_TRUE(doc.load(moby_, error_)) << error_;
    const PlanInput plan = doc.plan();
    std::vector<PlanRow> pages, rows;
    const std::vector<std::string> pageTrace =
        recordsOf([&] { pages = planRows(plan, computePlanNumbers(plan)); });
    const std::vector<std::string> rowTrace =
        recordsOf([&] { rows = doc.rows(); });
    EXPECT_EQ(rowTrace, pageTrace);
    EXPECT_FALSE(doc.chaptersInUse());
    ASSERT_EQ(rows.size(), pages.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_TRUE(same(rows[i].date, pages[i].date)) << i;
      EXPECT_EQ(rows[i].dayOff, pages[i].dayOff) << i;
      EXPECT_EQ(rows[i].fromPage, pages[i].fromPage) << i;
      EXPECT_EQ(rows[i].toPage, pages[i].toPage) << i;
      EXPECT_EQ(rows[i].chapters, "") << i;
      EXPECT_EQ(rows[i].firstChapter, 0) << i;
    }
    std::remove(extrasPathOf(moby_).c_str());
  }
}

TEST_F(ChaptersDocument, ReplanFromInsideAChapterReadsItsRestFirst) {
  // Page 105 is inside The Chapel (100-159); 95 inside The Street (90-99).
  for (const int32_t page : {105, 95, 230}) {
    SCOPED_TRACE(page);
    PlanDocument doc = opened();
    doc.setChapters(kChapters, true);
    ASSERT_TRUE(doc.replan(day(2003, 2, 10), page, day(2003, 2, 10)).ok());
    EXPECT_EQ(doc.plan().firstPage, page);
    const std::vector<PlanRow> rows = doc.rows();
    expectReadByChapters(rows, kChapters, page, 250);
    const int32_t current = chapterOfPage(kChapters, page) + 1;
    ASSERT_FALSE(rows.front().dayOff);
    EXPECT_EQ(rows.front().fromPage, page);
    EXPECT_EQ(rows.front().firstChapter, current);
    for (const PlanRow& row : rows)
      if (!row.dayOff) {
        EXPECT_GE(row.firstChapter, current);
      }
    EXPECT_EQ(largestDay(rows),
              largestChapterDay(kChapters, page, 250, readingRows(rows)));
  }
}

TEST_F(ChaptersDocument, PaceFindsTheEarliestFinishKeepingTheLargestDay) {
  constexpr WeekdaySet kWeekend =
      weekdayBit(wxDateTime::Sat) | weekdayBit(wxDateTime::Sun);
  struct Case {
    int32_t pace;
    WeekdaySet weekly;
  };
  // Paces that finish before, near and well after the plan's own finish;
  // 40 is the longest chapter, 8 splits most of them.
  const Case cases[] = {{8, kNoWeekdays},  {15, kNoWeekdays}, {20, kWeekend},
                        {40, kNoWeekdays}, {60, kWeekend},    {250, kWeekend}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pace);
    PlanDocument doc = opened();
    doc.setChapters(kChapters, true);
    const wxDateTime oldFinish = doc.plan().finish;
    ASSERT_TRUE(doc.pace(c.pace, c.weekly).ok());
    const std::vector<PlanRow> rows = doc.rows();
    expectReadByChapters(rows, kChapters, 1, 250);
    EXPECT_LE(largestDay(rows), c.pace);
    ASSERT_FALSE(rows.back().dayOff) << "the finish is a reading day";
    // One reading day fewer would not do.
    const int32_t days = readingRows(rows);
    if (days > 1) {
      EXPECT_FALSE(chaptersKeepPace(kChapters, 1, 250, days - 1, c.pace));
    }
    // The weekly days off go on past the old finish.
    for (const PlanRow& row : rows)
      if (before(oldFinish, row.date) &&
          (c.weekly & weekdayBit(row.date.GetWeekDay())) != 0) {
        EXPECT_TRUE(row.dayOff) << isoDate(row.date);
      }
  }
}

TEST_F(ChaptersDocument, PaceWithoutChaptersIsThePagePace) {
  PlanDocument doc = opened();
  doc.setChapters(kChapters, false);
  const PaceFinish pages = finishAtPace(doc.plan(), 20, kNoWeekdays, 3660);
  ASSERT_TRUE(doc.pace(20, kNoWeekdays).ok());
  EXPECT_TRUE(same(doc.plan().finish, pages.finish));
  EXPECT_EQ(doc.plan().daysOff, pages.daysOff);
}

TEST_F(ChaptersDocument, AReplanSavedAloneTakesTheChaptersAlong) {
  PlanDocument doc = opened();
  doc.setChapters(kChapters, true);
  doc.extras().set(kExtrasCalendarId, "abc");
  ASSERT_TRUE(doc.saveExtras(error_)) << error_;
  ASSERT_TRUE(doc.replan(day(2003, 2, 10), 105, day(2003, 2, 10)).ok());
  const std::string out = path("From 105.qrp");
  ASSERT_TRUE(doc.save(out, error_, note_, /*bringAlong=*/false)) << error_;
  EXPECT_EQ(note_, "");
  PlanDocument again(day(2003, 2, 10));
  ASSERT_TRUE(again.load(out, error_)) << error_;
  EXPECT_EQ(again.chapters().size(), kChapters.size());
  EXPECT_TRUE(again.chaptersInUse());
  // Nothing else of the old extras came with them.
  EXPECT_EQ(again.extras().bytes(),
            std::string(kExtrasHeader) +
                "\nchapters=" + chaptersToExtras(kChapters).utf8_string() +
                "\nchapters-end=yes\n");
}
