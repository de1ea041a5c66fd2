// The configuration file made safe before the toolkit reads it: what would
// raise an assertion, stall the help window or show a message is left out,
// one problem line each; a sound file is left as it is.
#include "config_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ConfigCheck, WhatTheToolkitCannotReadIsLeftOutAndSaid) {
  struct Case {
    const char* what;
    std::string text;
    std::string cleaned;
    const char* problem;
  };
  const Case cases[] = {
      {"an entry with no name", "a=1\n=2\n[G]\nk=1\n", "a=1\n[G]\nk=1\n",
       "line 2: not an entry with a name"},
      {"a group given twice", "[G]\nk=1\n[H]\nm=2\n[G]\nn=3\n",
       "[G]\nk=1\nn=3\n[H]\nm=2\n", "line 5: group [G] given again"},
      {"a key given twice", "[G]\nk=1\nk=2\n", "[G]\nk=1\n",
       "line 3: \"k\" given again"},
      {"bytes that are not text", "a=1\n\x01\x02\xff\xfe=\x80\nb=2\n",
       "a=1\nb=2\n", "line 2: not text"},
      {"a bad group name and its entries", "[G\nk=1\n[H]\nm=2\n", "[H]\nm=2\n",
       "line 1: not a group name"},
      {"an empty group name", "[]\nk=1\n", "", "line 1: not a group name"},
      {"a line that is no entry", "[G]\njust words\n", "[G]\n",
       "line 2: not an entry"},
      {"billions of bookmarks",
       "hcBookmarksCnt=2000000000\nhcBookmark_0=A\nhcBookmarkUrl_0=a.htm\n",
       "hcBookmarksCnt=1\nhcBookmark_0=A\nhcBookmarkUrl_0=a.htm\n",
       "hcBookmarksCnt \"2000000000\" is more than 1 bookmarks"},
      {"a bookmark count that is no number", "hcBookmarksCnt=x\n",
       "hcBookmarksCnt=0\n", "hcBookmarksCnt \"x\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> problems;
    EXPECT_EQ(cleanConfiguration(c.text, problems), c.cleaned);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
  }
}

TEST(ConfigCheck, ASoundFileIsLeftAsItIs) {
  // What the toolkit writes: root entries, groups and nested groups, blank
  // lines, CR LF ends, comments and text in any language.
  const std::string sound =
      "hcBookmarksCnt=2\r\nhcBookmark_0=A\r\nhcBookmark_1=B\r\nhcX=10\r\n"
      "# a comment\r\n\r\n[PageSetup]\r\nPaper=9\r\nLandscape=0\r\n"
      "[PageSetup/Margins]\r\nTop=10\r\n[Caf\xc3\xa9]\r\nk=\xe2\x80\x94\r\n";
  std::vector<std::string> problems;
  EXPECT_EQ(cleanConfiguration(sound, problems), sound);
  EXPECT_TRUE(problems.empty());
}
