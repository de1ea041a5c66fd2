// The date checks' messages: only their text comes from here, in English
// whatever the locale; nothing is said to the toolkit's log, which in the
// window would be a message box the core can not know about.
#include "date_checks.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <string>
#include <vector>

#include "dates.h"

namespace {

// Collects what reaches the toolkit's log while it is in place.
class Collected : public wxLog {
 public:
  Collected() : previous_(wxLog::SetActiveTarget(this)) {}
  ~Collected() override { wxLog::SetActiveTarget(previous_); }
  std::vector<std::string> said;

 protected:
  void DoLogTextAtLevel(wxLogLevel, const wxString& text) override {
    said.push_back(text.utf8_string());
  }

 private:
  wxLog* previous_;
};

TEST(DateChecks, MessagesAreTextOnlyWithEnglishDates) {
  Collected log;
  EXPECT_EQ(startBeforeTodayText(),
            "You can not start reading before today.\n\nIf you have already "
            "read some of the book, change your start page on the book tab.");
  struct Case {
    int startYear, startMonth, startDay, finishYear, finishMonth, finishDay;
    const char* text;
  };
  for (const Case& c :
       {Case{2026, 12, 16, 2026, 12, 15,
             "Finish Date Tuesday December 15, 2026 is before start date "
             "Wednesday December 16, 2026."},
        Case{2027, 1, 1, 2026, 2, 28,
             "Finish Date Saturday February 28, 2026 is before start date "
             "Friday January 01, 2027."}}) {
    const wxDateTime start = makeDate(c.startYear, c.startMonth, c.startDay);
    const wxDateTime finish =
        makeDate(c.finishYear, c.finishMonth, c.finishDay);
    EXPECT_EQ(finishBeforeStartText(start, finish).utf8_string(), c.text);
  }
  wxLog::FlushActive();
  EXPECT_TRUE(log.said.empty()) << log.said.front();
}

}  // namespace
