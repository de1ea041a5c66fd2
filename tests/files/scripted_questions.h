// A UserQuestions for headless tests: answers given in turn, every
// question and message kept.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <optional>
#include <vector>

#include "dates.h"
#include "log.h"
#include "plan_commands.h"
#include "plan_document.h"
#include "test_support.h"

// Stands in for the user: a test fills one queue per kind of question, hands the object to the
// code under test, then reads back what was asked. Askers take the front answer of their queue, so
// order matters within a kind but not between kinds. A question with its queue empty adds a test
// failure and gets a harmless fallback, which lets the code run on instead of hanging. Where a
// question is recorded, that happens before the queue is looked at, so an unscripted one is kept
// too. The fixture below puts it beside a document and the folders.
class Scripted : public UserQuestions {
 public:
  struct Asked {
    wxString message, prompt, caption;
    long proposed, least, most;
  };
  struct Told {
    wxString message, caption;
    Tone tone;
  };

  // A scripted nullopt differs from an empty queue: both hand nullopt to the caller, but just the
  // empty queue fails the test.
  std::deque<std::optional<long>> numbers;
  std::deque<std::optional<WeekdaySet>> weekdays;
  std::vector<Asked> asked;
  std::vector<WeekdaySet> shownTicked;
  std::vector<Told> told;
  std::deque<SaveAnswer> saveAnswers;
  std::deque<wxString> files, texts;
  std::deque<bool> confirmations;
  std::vector<wxString> questions;  ///< askSave's and confirm's
  // Filled by confirm alone, while questions also takes askSave's, so the indexes can differ:
  // after one askSave and one confirm, confirmCaptions[0] belongs to questions[1].
  std::vector<wxString> confirmCaptions;
  struct SaveOffered {
    wxString title, folder, name, extension, filter;
  };
  std::deque<wxString> saveFiles;
  std::vector<SaveOffered> saveOffered;
  std::deque<std::optional<CalendarChoice>> calendarChoices;
  std::vector<CalendarOptions> calendarShown;
  std::deque<std::optional<ChapterChoice>> chapterChoices;
  std::vector<ChapterChoice> chaptersShown;

  std::optional<long> askNumber(const wxString& message, const wxString& prompt,
                                const wxString& caption, long proposed,
                                long least, long most) override {
    // The limits are recorded but not applied: a scripted number outside least to most is returned
    // as it stands.
    asked.push_back({message, prompt, caption, proposed, least, most});
    if (numbers.empty()) {
      ADD_FAILURE() << "asked for a number no answer was scripted for: "
                    << message;
      return std::nullopt;
    }
    const std::optional<long> answer = numbers.front();
    numbers.pop_front();
    return answer;
  }

  std::optional<WeekdaySet> askWeekdays(WeekdaySet ticked) override {
    shownTicked.push_back(ticked);
    if (weekdays.empty()) {
      ADD_FAILURE() << "asked for weekdays no answer was scripted for";
      return std::nullopt;
    }
    const std::optional<WeekdaySet> answer = weekdays.front();
    weekdays.pop_front();
    return answer;
  }

  void tell(const wxString& message, const wxString& caption,
            Tone tone) override {
    told.push_back({message, caption, tone});
  }

  SaveAnswer askSave(const wxString& question) override {
    questions.push_back(question);
    return next(saveAnswers, SaveAnswer::kCancel, question);
  }

  wxString chooseFile(const wxString& title, const wxString&,
                      const wxString&) override {
    return next(files, wxString(), title);
  }

  wxString chooseSaveFile(const wxString& title, const wxString& folder,
                          const wxString& name, const wxString& extension,
                          const wxString& filter) override {
    saveOffered.push_back({title, folder, name, extension, filter});
    return next(saveFiles, wxString(), title);
  }

  wxString enterText(const wxString& message, const wxString&) override {
    return next(texts, wxString(), message);
  }

  bool confirm(const wxString& question, const wxString& caption) override {
    questions.push_back(question);
    confirmCaptions.push_back(caption);
    return next(confirmations, false, question);
  }

  std::optional<CalendarChoice> askCalendarOptions(
      const CalendarOptions& now) override {
    calendarShown.push_back(now);
    // The fallback is spelled out as an empty optional because next deduces T from both the queue
    // and the fallback; a bare std::nullopt would not compile.
    return next(calendarChoices, std::optional<CalendarChoice>(),
                "the calendar's options");
  }

  std::optional<ChapterChoice> askChapters(const ChapterChoice& now, int32_t,
                                           int32_t) override {
    chaptersShown.push_back(now);
    return next(chapterChoices, std::optional<ChapterChoice>(), "the chapters");
  }

 private:
  template <typename T>
  static T next(std::deque<T>& answers, T none, const wxString& asked) {
    if (answers.empty()) {
      ADD_FAILURE() << "asked what no answer was scripted for: " << asked;
      return none;
    }
    T answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

/// A start folder beside a Data/Books folder, as the window has, a plan
/// document made on a fixed day and scripted answers; the trace kept quiet.
class BesideBooksFolder : public InTempFolder {
 protected:
  void SetUp() override {
    InTempFolder::SetUp();
    ASSERT_EQ(::mkdir((dir_ + "/work").c_str(), 0700), 0);
    // Data must come before Data/Books, as mkdir makes one level at a time.
    ASSERT_EQ(::mkdir((dir_ + "/Data").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(books_.c_str(), 0700), 0);
  }

  static bool there(const std::string& path) {
    // lstat does not follow links, so a dangling symbolic link counts as there.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
  }

  LogSilence quiet_;
  const wxDateTime today_ = makeDate(2003, 2, 10);
  // Built from dir_ when the fixture is constructed, before SetUp makes the folder it names.
  const std::string books_ = dir_ + "/Data/Books";
  PlanDocument doc_{today_};
  Scripted ask_;
};
