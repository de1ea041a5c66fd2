// Chapters: reading the list, its one-line form, splitting chapters into
// units, grouping the units into reading days and the days' labels.
#include "chapters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "dates.h"
#include "log.h"
#include "sample_plans.h"
#include "test_support.h"

namespace {

// Chapters from (first page, name) pairs.
Chapters book(std::initializer_list<std::pair<int32_t, const char*>> list) {
  // The pairs give the page first, while Chapter takes its name first, so the two are swapped
  // here.
  Chapters out;
  for (const auto& [page, name] : list) out.push_back({name, page});
  return out;
}

// Chapters of these lengths from page 1, named "c1", "c2", ...
Chapters ofLengths(const std::vector<int32_t>& lengths) {
  // Lengths 10, 20, 30 give first pages 1, 11, 31. A Chapter does not hold its length, so the last
  // one's end is lost here and callers pass total(lengths) as the plan's last page.
  Chapters out;
  int32_t page = 1;
  for (size_t i = 0; i < lengths.size(); ++i) {
    out.push_back({wxString::Format("c%zu", i + 1), page});
    page += lengths[i];
  }
  return out;
}

int32_t total(const std::vector<int32_t>& v) {
  int32_t sum = 0;
  for (int32_t x : v) sum += x;
  return sum;
}

// Each chapter as "page:name".
std::vector<std::string> listed(const Chapters& chapters) {
  std::vector<std::string> out;
  for (const Chapter& c : chapters)
    out.push_back(std::to_string(c.firstPage) + ":" + c.name.ToStdString());
  return out;
}

// Turns messages into plain strings, so that they compare directly with the expected lists in the
// test tables.
std::vector<std::string> strings(const std::vector<wxString>& v) {
  std::vector<std::string> out;
  for (const wxString& s : v) out.push_back(s.ToStdString());
  return out;
}

// Each unit as "chapter:from-to" with "/part of parts" when split.
std::vector<std::string> described(const std::vector<ChapterUnit>& units) {
  // ChapterUnit::chapter counts from 0 and is printed from 1: the first half of the second chapter
  // reads "2:15-22/1of2". A unit with parts == 1 gets no suffix.
  std::vector<std::string> out;
  for (const ChapterUnit& u : units) {
    // Appended part by part: GCC 12's optimiser takes a sum that starts
    // with a literal for an overlapping copy and warns.
    std::string s = std::to_string(u.chapter + 1);
    s.append(":").append(std::to_string(u.fromPage));
    s.append("-").append(std::to_string(u.toPage));
    if (u.parts > 1) {
      s.append("/").append(std::to_string(u.part));
      s.append("of").append(std::to_string(u.parts));
    }
    out.push_back(s);
  }
  return out;
}

// Brings units down to the bare page counts that smallestLargestDay() works on, so the day plan
// can be checked against it.
std::vector<int32_t> pagesOf(const std::vector<ChapterUnit>& units) {
  std::vector<int32_t> out;
  for (const ChapterUnit& u : units) out.push_back(u.pages());
  return out;
}

// Every way of cutting pages into days runs of units, in order: none empty
// when there are at least as many units as days, any empty when fewer.
void everyGrouping(const std::vector<int32_t>& pages, int32_t days,
                   const std::function<void(const std::vector<int32_t>&)>& f) {
  // The days must be 1 or more, because the walk below stops only where one day is left. Three
  // units over two days give {1,2} and {2,1}; one unit over two days gives {0,1} and {1,0}.
  const auto n = static_cast<int32_t>(pages.size());
  const int32_t least = n >= days ? 1 : 0;
  std::vector<int32_t> counts;
  // A std::function, because a plain lambda can not call itself by name. The calls share counts,
  // so each push_back needs its pop_back before the next choice is tried.
  std::function<void(int32_t)> walk = [&](int32_t left) {
    const auto daysLeft = days - static_cast<int32_t>(counts.size());
    // The last day has no choice: it takes every unit that is left, which makes the counts add up
    // to n.
    if (daysLeft == 1) {
      if (left >= least) {
        counts.push_back(left);
        f(counts);
        counts.pop_back();
      }
      return;
    }
    // The upper bound keeps back the least number of units for each later day. With 5 units over 3
    // days the first day tries 1 to 5 - 1 * 2 = 3.
    for (int32_t c = least; c <= left - least * (daysLeft - 1); ++c) {
      counts.push_back(c);
      walk(left - c);
      counts.pop_back();
    }
  };
  walk(n);
}

// Each day's pages.
std::vector<int32_t> loadsOf(const std::vector<int32_t>& pages,
                             const std::vector<int32_t>& counts) {
  // The position in pages runs on from day to day, so the counts must not add up to more than
  // pages.size(). Pages {2,1,1} with counts {0,0,1,2} give loads 0,0,2,2.
  std::vector<int32_t> loads;
  size_t next = 0;
  for (int32_t c : counts) {
    int32_t load = 0;
    for (int32_t i = 0; i < c; ++i) load += pages[next++];
    loads.push_back(load);
  }
  return loads;
}

// The tie rule as an order: the largest day, then the last day's load
// (larger first), then the largest of the days before it, then that day's
// load, and so on back to the first day. Smaller keys are better.
std::vector<int32_t> tieKey(const std::vector<int32_t>& loads) {
  // Ten one-page units over three days: loads 3,3,4 give the key {4,-4,3,-3,3,-3} and loads 2,4,4
  // give {4,-4,4,-4,2,-2}. The first two numbers are equal and 3 < 4 decides for 3,3,4.
  std::vector<int32_t> key;
  for (size_t k = loads.size(); k > 0; --k) {
    key.push_back(*std::max_element(loads.begin(), loads.begin() + k));
    // Negated, so that the larger load makes the smaller key and wins the comparison.
    key.push_back(-loads[k - 1]);
  }
  return key;
}

// The best grouping found by trying them all: the pages of its largest day, and how many units
// each day takes.
struct Best {
  int32_t largest = 0;
  std::vector<int32_t> counts;
};

// Reference answer for groupUnits() and smallestLargestDay(). The key gives back every day's load,
// so with units of at least one page two different groupings never have equal keys and the best
// one is unique.
Best bruteForce(const std::vector<int32_t>& pages, int32_t days) {
  Best best;
  std::vector<int32_t> bestKey;
  everyGrouping(pages, days, [&](const std::vector<int32_t>& counts) {
    const std::vector<int32_t> key = tieKey(loadsOf(pages, counts));
    // A key holds two numbers a day and is never empty, so an empty bestKey can only mean that
    // nothing has been tried yet.
    if (bestKey.empty() || key < bestKey) {
      bestKey = key;
      best.counts = counts;
      // The key's first number is the maximum over all the days, because tieKey() starts with the
      // whole list.
      best.largest = key.front();
    }
  });
  return best;
}

// Joins numbers as "3,3,4". It names the failing case and also lets counts be compared as short
// text.
std::string show(const std::vector<int32_t>& v) {
  std::string s;
  for (int32_t x : v) {
    if (!s.empty()) s += ',';
    s += std::to_string(x);
  }
  return s;
}

}  // namespace

// --- Grouping ------------------------------------------------------------

TEST(ChapterGrouping, LargestDayIsTheBruteForceMinimumAndTheTieRuleHolds) {
  // Each case is solved twice, by the code under test and by trying every grouping, and the two
  // must agree on the largest day and on the units of each day.
  struct Case {
    std::vector<int32_t> pages;
    int32_t days;
  };
  std::vector<Case> cases = {
      {{10}, 1},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 3},  // 3,3,4: not 2,4,4
      {{1, 6, 2}, 2},                       // 7,2: the only best one
      {{40, 6, 6, 6, 6, 40}, 3},
      {{5, 1, 5}, 2},
      {{3, 3, 1, 5}, 3},
      {{9, 1, 1, 1, 1, 1, 1, 1, 1, 9}, 4},
      {{2, 2, 2, 2}, 4},  // as many units as days
      {{2, 1, 1}, 4},     // fewer: the first day reads nothing
      {{7, 7, 7, 1, 1, 1, 1, 20}, 5},
      {{12, 3, 8, 8, 3, 12, 1}, 2},
  };
  // A fixed seed, so that a failing case comes back on the next run with the same standard
  // library.
  std::mt19937 random(30);
  for (int i = 0; i < 300; ++i) {
    Case c;
    // The sizes are kept small because bruteForce() tries everything. The worst random case is 6
    // units over 7 days, where days may be empty: 924 groupings.
    const int n = std::uniform_int_distribution<int>(1, 9)(random);
    // Odd rounds use chapters of 1 to 5 pages, where many groupings share the same largest day and
    // the tie rule has to decide; even rounds go up to 40.
    const int most = i % 2 ? 5 : 40;
    for (int u = 0; u < n; ++u)
      c.pages.push_back(std::uniform_int_distribution<int>(1, most)(random));
    c.days = std::uniform_int_distribution<int>(1, 7)(random);
    cases.push_back(c);
  }

  for (const Case& c : cases) {
    const std::string what =
        show(c.pages) + " over " + std::to_string(c.days) + " days";
    const std::vector<int32_t> counts = groupUnits(c.pages, c.days);
    ASSERT_EQ(counts.size(), static_cast<size_t>(c.days)) << what;
    EXPECT_EQ(total(counts), static_cast<int32_t>(c.pages.size())) << what;
    // With fewer units than days some day must stay empty, so the check applies only from as many
    // units as days upwards.
    if (c.pages.size() >= static_cast<size_t>(c.days)) {
      EXPECT_EQ(*std::min_element(counts.begin(), counts.end()) > 0, true)
          << what << ": a day reads nothing";
    }
    const Best best = bruteForce(c.pages, c.days);
    const std::vector<int32_t> loads = loadsOf(c.pages, counts);
    EXPECT_EQ(*std::max_element(loads.begin(), loads.end()), best.largest)
        << what;
    // The size of the largest day is worked out by a separate function, which has to agree with
    // the grouping that groupUnits() returned.
    EXPECT_EQ(smallestLargestDay(c.pages, c.days), best.largest) << what;
    EXPECT_EQ(show(counts), show(best.counts)) << what << ": the tie rule";
  }
}

// Walks through planned days in page order and checks three things: the days follow on without a
// gap or overlap, they stop at allowed places, and the largest matches the functions that give its
// size alone.
TEST(ChapterGrouping, DaysEndOnlyAtChapterEndsOrBetweenPartsOfASplitChapter) {
  struct Case {
    std::vector<int32_t> lengths;
    int32_t days;
  };
  // The last two cases are the extremes: a single chapter that must be split to fill six days, and
  // 7 pages over 10 days, where at least three days read nothing.
  std::vector<Case> cases = {
      {{40, 6, 6, 6, 6, 40, 3, 3, 3, 3}, 5},
      {{12, 30, 7, 7, 7, 2, 19, 25, 1, 1, 9}, 7},
      {{100}, 6},
      {{3, 4}, 10},
  };
  std::mt19937 random(7);
  for (int i = 0; i < 60; ++i) {
    Case c;
    // Up to 30 chapters over 40 days, far more than the grouping test uses, as nothing here tries
    // every grouping.
    const int n = std::uniform_int_distribution<int>(1, 30)(random);
    for (int u = 0; u < n; ++u)
      c.lengths.push_back(std::uniform_int_distribution<int>(1, 50)(random));
    c.days = std::uniform_int_distribution<int>(1, 40)(random);
    cases.push_back(c);
  }

  for (const Case& c : cases) {
    const std::string what =
        show(c.lengths) + " over " + std::to_string(c.days) + " days";
    const Chapters chapters = ofLengths(c.lengths);
    const int32_t last = total(c.lengths);
    const std::vector<ChapterUnit> units =
        chapterUnits(chapters, 1, last, c.days);
    const std::vector<ChapterDay> days =
        planChapterDays(chapters, 1, last, c.days);
    ASSERT_EQ(days.size(), static_cast<size_t>(c.days)) << what;

    // The page the next reading day has to start on. It moves to toPage + 1 after each such day,
    // so a skipped page or one read twice fails at the following day.
    int32_t page = 1;
    int32_t largest = 0;
    for (const ChapterDay& d : days) {
      // A first page of 0 marks a day without reading. It must be passed over before the checks,
      // as it has no pages to compare and no chapter to look up.
      if (d.fromPage == 0) continue;  // nothing to read
      EXPECT_EQ(d.fromPage, page) << what;
      largest = std::max(largest, d.toPage - d.fromPage + 1);
      page = d.toPage + 1;
      // The day ends at a chapter's last page, or inside a chapter that
      // was split, at the end of one of its parts.
      const auto chapter = static_cast<size_t>(d.lastChapter - 1);
      // A chapter ends one page before the next one starts. The last chapter has no next one, so
      // its end is the plan's last page.
      const bool chapterEnd =
          chapter + 1 == chapters.size()
              ? d.toPage == last
              : d.toPage + 1 == chapters[chapter + 1].firstPage;
      // Matches the day's last page with a part of the same chapter. Units with parts == 1 are
      // left out, as their ends are already covered by chapterEnd.
      const bool partEnd =
          std::any_of(units.begin(), units.end(), [&](const ChapterUnit& u) {
            return u.parts > 1 && u.chapter == static_cast<int32_t>(chapter) &&
                   u.toPage == d.toPage;
          });
      EXPECT_TRUE(chapterEnd || partEnd)
          << what << ": day ends on " << d.toPage;
    }
    EXPECT_EQ(page, last + 1) << what << ": every page once";
    // The same number by three routes: read off the planned days, from largestChapterDay() on the
    // chapters, and from smallestLargestDay() on the units' page counts.
    EXPECT_EQ(largest, largestChapterDay(chapters, 1, last, c.days)) << what;
    EXPECT_EQ(largest, smallestLargestDay(pagesOf(units), c.days)) << what;
  }
}

// --- Units ---------------------------------------------------------------

TEST(ChapterUnits, SplitsLongChaptersIntoNearlyEqualParts) {
  struct Case {
    const char* what;
    std::vector<int32_t> lengths;
    int32_t days;
    std::vector<std::string> units;
  };
  // The share is the plan's pages divided by its days. For 11 pages over 3 days it is about 3.7
  // and 1.5 times that is 5.5, so the chapter is cut, into 4 + 4 + 3. For {12, 14, 13} over 4 it
  // is 9.75, and 14 stays under 14.6; that leaves three units for four days, so the 14 is cut to
  // make the fourth.
  const Case cases[] = {
      // Share 10: 14 is within 1.5 x, 16 is two parts, 70 is seven.
      {"long chapters split",
       {14, 16, 70},
       10,
       {"1:1-14", "2:15-22/1of2", "2:23-30/2of2", "3:31-40/1of7",
        "3:41-50/2of7", "3:51-60/3of7", "3:61-70/4of7", "3:71-80/5of7",
        "3:81-90/6of7", "3:91-100/7of7"}},
      // Share 10 over 3 days: 15 is exactly 1.5 x and stays whole.
      {"1.5 x stays whole", {15, 10, 5}, 3, {"1:1-15", "2:16-25", "3:26-30"}},
      // Uneven parts: the longer first, one page apart at most.
      {"parts one page apart",
       {11},
       3,
       {"1:1-4/1of3", "1:5-8/2of3", "1:9-11/3of3"}},
      // Fewer chapters than days, none past 1.5 x: the longest is split.
      {"longest split first",
       {12, 14, 13},
       4,
       {"1:1-12", "2:13-19/1of2", "2:20-26/2of2", "3:27-39"}},
      {"earlier of equals split first",
       {14, 14, 14},
       4,
       {"1:1-7/1of2", "1:8-14/2of2", "2:15-28", "3:29-42"}},
      // Fewer pages than days: every page a unit.
      {"one page each",
       {3, 2},
       8,
       {"1:1-1/1of3", "1:2-2/2of3", "1:3-3/3of3", "2:4-4/1of2", "2:5-5/2of2"}},
      {"no days: nothing split", {30, 2}, 0, {"1:1-30", "2:31-32"}},
  };
  for (const Case& c : cases) {
    const Chapters chapters = ofLengths(c.lengths);
    EXPECT_EQ(described(chapterUnits(chapters, 1, total(c.lengths), c.days)),
              c.units)
        << c.what;
  }
}

// The first chapter starts on page 5, so pages 1 to 4 belong to no chapter of their own. The
// plan's range cuts units at both ends, but a chapter keeps its number when earlier ones drop out.
TEST(ChapterUnits, FrontMatterAndPagesOutsideThePlan) {
  const Chapters chapters =
      book({{5, "Loomings"}, {12, "The Carpet-Bag"}, {30, "The Spouter-Inn"}});
  struct Case {
    const char* what;
    int32_t from, last;
    std::vector<std::string> units;
  };
  const Case cases[] = {
      {"front matter read with the first chapter",
       1,
       40,
       {"1:1-11", "2:12-29", "3:30-40"}},
      {"a plan that ends inside a chapter", 1, 20, {"1:1-11", "2:12-20"}},
      {"chapters before the plan's first page", 15, 40, {"2:15-29", "3:30-40"}},
      {"no pages", 40, 39, {}},
  };
  for (const Case& c : cases) {
    // Over one day nothing is split.
    EXPECT_EQ(described(chapterUnits(chapters, c.from, c.last, 1)), c.units)
        << c.what;
  }
  // The result is an index from 0, unlike the numbers in described(). Page 1 lies before the first
  // chapter and still gives 0, page 300 stays with the last one, and -1 is kept for an empty list.
  EXPECT_EQ(chapterOfPage(chapters, 1), 0);
  EXPECT_EQ(chapterOfPage(chapters, 12), 1);
  EXPECT_EQ(chapterOfPage(chapters, 29), 1);
  EXPECT_EQ(chapterOfPage(chapters, 300), 2);
  EXPECT_EQ(chapterOfPage({}, 3), -1);
}

// --- Days and labels -----------------------------------------------------

TEST(ChapterDays, Labels) {
  const Chapters chapters = book({{1, "Loomings"},
                                  {10, "The Carpet-Bag"},
                                  {21, "The Spouter-Inn"},
                                  {30, "The Counterpane"},
                                  {40, "Breakfast"},
                                  {48, "The Street"},
                                  {50, "Chapel"},
                                  {80, ""}});
  // Takes the chapter's number from 1, as the labels show it, and stores the index from 0 that
  // ChapterUnit holds.
  auto unit = [](int32_t chapter, int32_t from, int32_t to, int32_t part = 1,
                 int32_t parts = 1) {
    return ChapterUnit{chapter - 1, from, to, part, parts};
  };
  // Eleven units, so the counts in every perDay list below add up to 11.
  const std::vector<ChapterUnit> units = {
      unit(1, 1, 9),         unit(2, 10, 20),       unit(3, 21, 29),
      unit(4, 30, 39),       unit(5, 40, 47),       unit(6, 48, 49),
      unit(7, 50, 59, 1, 3), unit(7, 60, 69, 2, 3), unit(7, 70, 79, 3, 3),
      unit(8, 80, 84, 1, 2), unit(8, 85, 90, 2, 2),
  };
  struct Case {
    std::vector<int32_t> perDay;
    std::vector<std::string> labels;
  };
  // A part is named only where a day leaves some of that chapter out: with {6, 5} the last day
  // reads all of chapters 7 and 8 and has no part note. Chapter 8 has no name, so a range ending
  // in it shows just the first name, without the dots.
  const Case cases[] = {
      {{1, 1, 3, 1, 1, 1, 1, 1, 1},
       {"1 Loomings", "2 The Carpet-Bag", "3-5 The Spouter-Inn ... Breakfast",
        "6 The Street", "7 Chapel (part 1 of 3)", "7 Chapel (part 2 of 3)",
        "7 Chapel (part 3 of 3)", "8 (part 1 of 2)", "8 (part 2 of 2)"}},
      {{0, 6, 2, 3},
       {"", "1-6 Loomings ... The Street", "7 Chapel (parts 1-2 of 3)",
        "7-8 Chapel (part 3 of 3)"}},
      {{5, 3, 3},
       {"1-5 Loomings ... Breakfast",
        "6-7 The Street ... Chapel (parts 1-2 of 3)",
        "7-8 Chapel (part 3 of 3)"}},
      {{6, 5}, {"1-6 Loomings ... The Street", "7-8 Chapel"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> labels;
    for (const ChapterDay& d : chapterDays(chapters, units, c.perDay))
      labels.push_back(d.label.ToStdString());
    EXPECT_EQ(labels, c.labels) << show(c.perDay);
  }

  // No units on the first day, then units 1 to 3 (pages 1 to 29), then the other eight (pages 30
  // to 90). Chapter numbers count from 1 here, which leaves 0 free for a day without reading.
  const std::vector<ChapterDay> days = chapterDays(chapters, units, {0, 3, 8});
  EXPECT_EQ(days[0].fromPage, 0);
  EXPECT_EQ(days[0].firstChapter, 0);
  EXPECT_EQ(days[1].fromPage, 1);
  EXPECT_EQ(days[1].toPage, 29);
  EXPECT_EQ(days[1].firstChapter, 1);
  EXPECT_EQ(days[1].lastChapter, 3);
  EXPECT_EQ(days[2].fromPage, 30);
  EXPECT_EQ(days[2].toPage, 90);
}

// Replanning passes the next unread page as the first page. The chapter list itself stays whole,
// so the numbers and names in the labels remain those of the full book.
TEST(ChapterDays, ReplanFromAPageInsideAChapter) {
  // 1-20, 21-50 (30 pages), 51-60, 61-100.
  const Chapters chapters = book({{1, "Loomings"},
                                  {21, "The Carpet-Bag"},
                                  {51, "The Spouter-Inn"},
                                  {61, "The Counterpane"}});
  // From page 41: the rest of chapter 2 is a unit of its own; chapter 1 and
  // the first half of chapter 2 are read.
  EXPECT_EQ(described(chapterUnits(chapters, 41, 100, 1)),
            (std::vector<std::string>{"2:41-50", "3:51-60", "4:61-100"}));
  // Share 20 over 3 days: 40 pages is split in two.
  std::vector<std::string> labels;
  // The units are 10, 10, 20 and 20 pages, and the first two share a day to make three days of 20.
  // The rest of chapter 2 carries no part note, since it was cut by the plan's start and not
  // split.
  for (const ChapterDay& d : planChapterDays(chapters, 41, 100, 3)) {
    labels.push_back(std::to_string(d.fromPage) + "-" +
                     std::to_string(d.toPage) + " " + d.label.ToStdString());
  }
  EXPECT_EQ(labels, (std::vector<std::string>{
                        "41-60 2-3 The Carpet-Bag ... The Spouter-Inn",
                        "61-80 4 The Counterpane (part 1 of 2)",
                        "81-100 4 The Counterpane (part 2 of 2)"}));
  // From a chapter's first page nothing is cut.
  EXPECT_EQ(described(chapterUnits(chapters, 51, 100, 1)),
            (std::vector<std::string>{"3:51-60", "4:61-100"}));
}

TEST(ChapterDays, PaceFindsTheEarliestFinishWithinIt) {
  // 10, 20 and 30 pages.
  const Chapters chapters = ofLengths({10, 20, 30});
  struct Case {
    int32_t pace;
    int32_t fewestDays;  // the first count that keeps the pace
  };
  // Three days would read the 30-page chapter whole (it is not past 1.5 x
  // the share of 20); four days split it in two.
  const Case cases[] = {{60, 1}, {30, 2}, {29, 4}, {20, 4}, {10, 6}, {1, 60}};
  for (const Case& c : cases) {
    // Counts up one day at a time from 1, so the first success is the fewest days. The limit of
    // 100 ends the loop if the pace is never kept; 60 pages need at most 60 days.
    int32_t days = 1;
    while (!chaptersKeepPace(chapters, 1, 60, days, c.pace) && days < 100)
      ++days;
    EXPECT_EQ(days, c.fewestDays) << "pace " << c.pace;
  }
  // No days can not hold any reading, even at a pace that equals the whole book. In the next line
  // the first page is past the last, so there is nothing to read and the pace is kept.
  EXPECT_FALSE(chaptersKeepPace(chapters, 1, 60, 0, 60));
  EXPECT_TRUE(chaptersKeepPace(chapters, 61, 60, 1, 1)) << "nothing left";
}

// The chapters' days are the plan table's reading rows, whatever the days off.
class ChapterDates : public InTempFolder {};

// The plan table is the reference: its rows without the days off must have the same dates, in the
// same order, as readingDates().
TEST_F(ChapterDates, ReadingDatesAreThePlanTablesReadingRows) {
  const wxDateTime start = makeDate(2024, 2, 26);
  struct Case {
    const char* what;
    PlanInput plan;
  };
  // The days off count from 0 at the start date. February 26, 2024 is a Monday, so 5 and 6 are the
  // weekend; from February 27 the offset 2 is February 29 itself.
  const Case cases[] = {
      {"no days off", samplePlan(1, 300, start, 10)},
      {"weekends off", samplePlan(1, 300, start, 14, {5, 6, 12, 13})},
      {"first and last off", samplePlan(1, 300, start, 9, {0, 8})},
      {"every day off", samplePlan(1, 300, start, 3, {0, 1, 2})},
      {"across a leap day", samplePlan(1, 300, makeDate(2024, 2, 27), 5, {2})},
      {"finish before start", samplePlan(1, 300, start, addDays(start, -2))},
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows;
    for (const PlanRow& r : planRows(c.plan, computePlanNumbers(c.plan)))
      if (!r.dayOff) rows.push_back(isoDate(r.date));
    std::vector<std::string> dates;
    for (const wxDateTime& d : readingDates(c.plan))
      dates.push_back(isoDate(d));
    EXPECT_EQ(dates, rows) << c.what;
  }
}

// The log is reset first and then compared by its text and by the records left, so a call that
// used up a record would show as well. Thirty days with three off leave 27 dates.
TEST_F(ChapterDates, ReadingDatesWriteNoTrace) {
  const PlanInput plan =
      samplePlan(1, 300, makeDate(2024, 2, 26), 30, {3, 4, 5});
  logReset();
  const std::string before = trace();
  const long left = logRecordsLeft();
  EXPECT_EQ(readingDates(plan).size(), 27u);
  EXPECT_EQ(trace(), before);
  EXPECT_EQ(logRecordsLeft(), left);
}

// --- Reading rows --------------------------------------------------------

TEST(ChapterRows, PasteAndCsv) {
  struct Case {
    const char* what;
    bool csv;
    const char* text;
    std::vector<std::string> chapters;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"paste, sorted by page",
       false,
       "The Carpet-Bag\t12\nLoomings\t1\r\nThe Spouter-Inn\t 21 \r",
       {"1:Loomings", "12:The Carpet-Bag", "21:The Spouter-Inn"},
       {}},
      {"paste with a header, blank lines and a tab in the name",
       false,
       "Name\tPage\n\nPart One\tLoomings\t1\n   \nBreakfast\t40\n",
       {"1:Part One\tLoomings", "40:Breakfast"},
       {}},
      {"paste: bad rows kept out, good rows kept",
       false,
       "Loomings\t1\nThe Carpet-Bag\n\tx\nChapel\t900\nBreakfast\t1\n"
       "The Street\t0\nThe Pulpit\t60",
       {"1:Loomings", "60:The Pulpit"},
       {"line 2: no tab between the name and the page",
        "line 3: \"x\" is not a page number",
        "line 4: page 900 is outside the plan's pages 1 to 720",
        "line 5: page 1 is already the first page of \"Loomings\"",
        "line 6: page 0 is outside the plan's pages 1 to 720"}},
      {"csv with a header, quotes, a byte-order mark and CR LF",
       true,
       "\xEF\xBB\xBFname,page\r\n\"Loomings, and more\",1\r\n"
       "\"The \"\"Carpet\"\"-Bag\",12\r\n  \"Chapel\" ,50\r\nThe \"Pulpit\",60",
       {"1:Loomings, and more", "12:The \"Carpet\"-Bag", "50:Chapel",
        "60:The \"Pulpit\""},
       {}},
      {"csv: a line end inside quotes counts for the later lines",
       true,
       "\"Two\nlines\",30\nBreakfast,-4\n,\nThe Street\n",
       {"30:Two\nlines"},
       {"line 3: \"-4\" is not a page number",
        "line 4: no page number after the name",
        "line 5: no page number after the name"}},
      {"csv: commas in an unquoted name, CR ends, a header only first",
       true,
       "Chapel, a sermon,50\rname,page\rLoomings,1",
       {"1:Loomings", "50:Chapel, a sermon"},
       {"line 2: \"page\" is not a page number"}},
      {"csv: a number too large, a quote not closed",
       true,
       "Loomings,99999999999\nChapel,5\n\"The Pulpit,6\nBreakfast,7\n",
       {"5:Chapel"},
       {"line 1: page 99999999999 is outside the plan's pages 1 to 720",
        "line 3: a quote is not closed"}},
  };
  for (const Case& c : cases) {
    const wxString text = wxString::FromUTF8(c.text);
    // 1 and 720 are the plan's first and last page; they decide which rows are kept and appear in
    // the messages.
    const ChapterReading r =
        c.csv ? readChapterCsv(text, 1, 720) : readChapterPaste(text, 1, 720);
    EXPECT_EQ(listed(r.chapters), c.chapters) << c.what;
    EXPECT_EQ(strings(r.problems), c.problems) << c.what;
  }
}

TEST(ChapterRows, TypedRowsAndFileText) {
  // Rows bring their own line numbers. Page 10 equals the lower limit and is accepted, the second
  // row on page 10 loses to the first, and the spaces around "Loomings" are dropped.
  const ChapterReading r = checkChapterRows(
      {{1, " Loomings ", "10"}, {2, "Chapel", "10"}, {3, "Early", "9"}}, 10,
      20);
  EXPECT_EQ(listed(r.chapters), (std::vector<std::string>{"10:Loomings"}));
  EXPECT_EQ(strings(r.problems),
            (std::vector<std::string>{
                "line 2: page 10 is already the first page of \"Loomings\"",
                "line 3: page 9 is outside the plan's pages 10 to 20"}));

  EXPECT_EQ(chapterFileText("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9,1"),
            wxString::FromUTF8("\xC3\xA9t\xC3\xA9,1"));
  // A lone E9 byte followed by "t" is not valid UTF-8, so the bytes are taken as Latin-1 and give
  // the same text as the UTF-8 input above.
  EXPECT_EQ(chapterFileText("\xE9t\xE9,1"),
            wxString::FromUTF8("\xC3\xA9t\xC3\xA9,1"))
      << "Latin-1";
  EXPECT_EQ(chapterFileText(""), wxString());
}

// The names hold the characters the one-line form uses itself (semicolon, colon, backslash) as
// well as line ends and a tab, so the round trip fails if one of them is not escaped or not
// restored.
TEST(ChapterExtras, RoundTripAndDamage) {
  const Chapters chapters = book({{1, "Loomings"},
                                  {12, "semi;colon \\ back\\slash"},
                                  {21, "tab\there\nnew\r\nline"},
                                  {30, ""},
                                  {40, "\xC3\x89tude: 3"}});
  Chapters withUtf8 = chapters;
  // book() builds names from plain char strings, which wxString reads in the current locale's
  // encoding; this name is set again from UTF-8 so that it holds the right letter everywhere.
  withUtf8[4].name = wxString::FromUTF8("\xC3\x89tude: 3");
  const wxString line = chaptersToExtras(withUtf8);
  // The list is stored as a single line of text, so a raw line end in a name would break it in
  // two.
  EXPECT_EQ(line.find_first_of("\r\n\t"), wxString::npos) << line;
  EXPECT_EQ(listed(chaptersFromExtras(line)), listed(withUtf8));
  EXPECT_TRUE(chaptersFromExtras("").empty());

  struct Case {
    const char* text;
    std::vector<std::string> chapters;
  };
  // Damaged entries are dropped one by one and the rest are kept, sorted by page. In the second
  // case "7" has no colon and does not claim page 7, so 7:E is kept and 7:F is the duplicate. A
  // backslash before an ordinary letter gives the letter, one at the very end is ignored, and only
  // the first colon parts page and name.
  const Case cases[] = {
      {"12:B;1:A", {"1:A", "12:B"}},
      {"1:A;x:B;;:C;7;0:D;7:E;7:F;99999:G", {"1:A", "7:E"}},
      {"1:A\\q;2:B\\", {"1:Aq", "2:B"}},
      {"3:a:b", {"3:a:b"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(listed(chaptersFromExtras(c.text)), c.chapters) << c.text;
}
