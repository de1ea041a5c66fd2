// The command line's calendar of several plans: one file holding every
// plan's events as the plan's own export writes them, each plan keeping its
// own memory and options beside it; what would make it wrong refused with
// nothing written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run_program.h"
#include "test_support.h"

namespace {

struct PlanFiles {
  const char* stem;
  std::string plan;
  std::string extras;  ///< empty for none
};

// Ten days from Monday 3 March 2025 with the 5th off; an evening reading with
// a reminder, remembered from an earlier export; a plain one.
const std::vector<PlanFiles>& plans() {
  static const std::vector<PlanFiles> files = {
      {"moby", "Moby Dick\r\n1\r\n100\r\n45708.5\r\n45717.5\r\n8464\r\n", ""},
      {"emma", "Emma\r\n1\r\n60\r\n45710.5\r\n45716.5\r\n",
       "# velisto plan extras 1\ncalendar-at=19:30\ncalendar-minutes=45\n"
       "calendar-remind=15\n"},
      {"walden", "Walden\r\n1\r\n30\r\n45709.5\r\n45713.5\r\n", ""},
  };
  return files;
}

// Each event as the icalendar library reads it: "UID SEQUENCE START
// [alarm TRIGGER]", in file order. The script holds the file to one calendar
// with no errors and no UID twice.
const char* const kEvents =
    "import sys, icalendar\n"
    "cals = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read(),\n"
    "                                    multiple=True)\n"
    "assert len(cals) == 1, len(cals)\n"
    "cal = cals[0]\n"
    "events = cal.walk('VEVENT')\n"
    "assert cal.errors == [] and all(e.errors == [] for e in events)\n"
    "uids = [str(e['uid']) for e in events]\n"
    "assert len(uids) == len(set(uids)), uids\n"
    "for e in events:\n"
    "    what = [str(e['uid']), str(e['sequence']),\n"
    "            e.decoded('dtstart').isoformat()]\n"
    "    what += ['alarm ' + str(a.decoded('trigger'))\n"
    "             for a in e.walk('VALARM')]\n"
    "    print(' '.join(what))\n";

// The times of writing, which differ from run to run.
std::string timeless(const std::string& text) {
  static const std::regex time("[0-9]{8}T[0-9]{6}Z");
  return std::regex_replace(text, time, "TIME");
}

// A calendar file's events, from the first to the calendar's end.
std::string eventsOf(const std::string& ics) {
  const size_t begin = ics.find("BEGIN:VEVENT\r\n");
  const size_t end = ics.rfind("END:VCALENDAR\r\n");
  if (begin == std::string::npos || end == std::string::npos) return {};
  return ics.substr(begin, end - begin);
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class CommandLineCalendars : public WithTempFolder {
 protected:
  // The plans in each folder named, so that a calendar of them all and each
  // plan's own calendar can be made from the same start.
  void writePlans(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
      mkdir(path(folder).c_str(), 0755);
      for (const PlanFiles& p : plans()) {
        writeFile(path(folder + "/" + p.stem + ".qrp"), p.plan);
        if (!p.extras.empty())
          writeFile(path(folder + "/" + p.stem + ".velisto"), p.extras);
      }
    }
  }

  Outcome velisto(std::vector<std::string> args) {
    return runVelisto(std::move(args), dir_);
  }

  std::vector<std::string> events(const std::string& file) {
    const Outcome parsed =
        runProgram({"/usr/bin/python3", "-c", kEvents, file}, dir_);
    EXPECT_EQ(parsed.status, 0) << file << "\n" << parsed.err;
    return lines(parsed.out);
  }

  // The plans of together/ exported into one calendar, those of alone/ each
  // into its own, with the same options; the one calendar's events are each
  // plan's own, in the order given, and each plan remembers the same.
  // Gives the one calendar's events as events() reads them.
  std::vector<std::string> exportTogetherAndAlone(
      const std::vector<std::string>& options) {
    std::vector<std::string> all = {"--export-ics"};
    for (const PlanFiles& p : plans())
      all.push_back(path("together/") + p.stem + ".qrp");
    all.push_back(path("together/all.ics"));
    all.insert(all.end(), options.begin(), options.end());
    const Outcome together = velisto(all);
    EXPECT_EQ(together.status, 0) << together.err;
    EXPECT_EQ(together.err, "");

    std::string head, ownEvents;
    std::vector<std::string> ownParsed;
    for (const PlanFiles& p : plans()) {
      const std::string plan = path("alone/") + p.stem + ".qrp";
      const std::string ics = path("alone/") + p.stem + ".ics";
      std::vector<std::string> one = {"--export-ics", plan, ics};
      one.insert(one.end(), options.begin(), options.end());
      const Outcome alone = velisto(one);
      EXPECT_EQ(alone.status, 0) << alone.err;
      const std::string bytes = timeless(readFile(ics));
      head = bytes.substr(0, bytes.find("BEGIN:VEVENT\r\n"));
      ownEvents += eventsOf(bytes);
      for (const std::string& event : events(ics)) ownParsed.push_back(event);
      SCOPED_TRACE(p.stem);
      EXPECT_EQ(timeless(readFile(path("together/") + p.stem + ".velisto")),
                timeless(readFile(path("alone/") + p.stem + ".velisto")));
    }
    const std::string combined = timeless(readFile(path("together/all.ics")));
    EXPECT_EQ(combined, head + ownEvents + "END:VCALENDAR\r\n");
    const std::vector<std::string> parsed = events(path("together/all.ics"));
    EXPECT_EQ(parsed, ownParsed);
    return parsed;
  }
};

// The SEQUENCE of each event whose UID holds the plan's id, by start.
std::map<std::string, std::string> sequences(
    const std::vector<std::string>& events, const std::string& id) {
  std::map<std::string, std::string> out;
  for (const std::string& event : events) {
    std::istringstream in(event);
    std::string uid, sequence, start;
    in >> uid >> sequence >> start;
    if (uid.rfind(id + "-", 0) == 0) out[start.substr(0, 10)] = sequence;
  }
  return out;
}

// The calendar id a plan's extras remember.
std::string calendarId(const std::string& extras) {
  const size_t at = extras.find("calendar-id=");
  if (at == std::string::npos) return {};
  return extras.substr(at + 12, extras.find('\n', at) - at - 12);
}

}  // namespace

TEST_F(CommandLineCalendars, OneFileHoldsEachPlansOwnEventsAndEachRemembers) {
  writePlans({"together", "alone"});
  // Options given apply to every plan and are remembered by each.
  const std::vector<std::string> first =
      exportTogetherAndAlone({"--today", "2025-03-01", "--minutes", "20"});
  // 9 reading days of Moby Dick, 7 of Emma, 5 of Walden.
  ASSERT_EQ(first.size(), 21u);
  EXPECT_EQ(first[9].substr(first[9].find(' ')),
            " 0 2025-03-05T19:30:00 alarm -1 day, 23:45:00");
  for (const PlanFiles& p : plans())
    EXPECT_NE(readFile(path("together/") + p.stem + ".velisto")
                  .find("calendar-minutes=20\n"),
              std::string::npos)
        << p.stem;

  // Moby Dick re-planned on the 6th: its days from then on change, and so
  // does their SEQUENCE; the others' stay as they were.
  for (const char* folder : {"together/", "alone/"}) {
    const std::string moby = path(folder) + "moby.qrp";
    const Outcome replan =
        velisto({"--today", "2025-03-06", "--replan", moby, "15", moby});
    ASSERT_EQ(replan.status, 0) << replan.err;
  }
  const std::vector<std::string> again =
      exportTogetherAndAlone({"--today", "2025-03-06"});
  ASSERT_EQ(again.size(), 21u);
  std::map<std::string, std::string> ids;
  for (const PlanFiles& p : plans())
    ids[p.stem] = calendarId(readFile(path("together/") + p.stem + ".velisto"));
  const auto moby = sequences(again, ids["moby"]);
  ASSERT_EQ(moby.size(), 9u);
  EXPECT_EQ(moby.at("2025-03-04"), "0");
  EXPECT_EQ(moby.at("2025-03-06"), "1");
  EXPECT_EQ(moby.at("2025-03-12"), "1");
  for (const char* other : {"emma", "walden"})
    for (const auto& [start, sequence] : sequences(again, ids[other]))
      EXPECT_EQ(sequence, "0") << other << " " << start;
  EXPECT_EQ(sequences(again, ids["emma"]).size(), 7u);
  EXPECT_EQ(sequences(again, ids["walden"]).size(), 5u);
}

TEST_F(CommandLineCalendars, WhatWouldMakeItWrongIsRefusedWithNothingWritten) {
  writePlans({"books"});
  const std::string books = path("books/");
  writeFile(books + "emma.progress.csv", "date,page\r\n2025-03-05,9\r\n");
  // Walden keeps a calendar file of its own up to date.
  writeFile(books + "walden.velisto",
            "# velisto plan extras 1\ncalendar-keep=" + books + "walden.ics\n");
  writeFile(books + "walden.ics", "walden's own\r\n");
  ASSERT_EQ(link((books + "moby.qrp").c_str(), (books + "hard.qrp").c_str()),
            0);
  writeFile(books + "chapters.csv", "One,1\n");
  // Too long to read a page a day on Sundays alone.
  writeFile(books + "long.qrp", "Long\r\n1\r\n1000\r\n45708.5\r\n45717.5\r\n");
  auto snapshot = [&books] {
    std::map<std::string, std::string> files;
    for (const std::string& name : folderEntries(books))
      files[name] = readFile(books + name);
    return files;
  };
  const auto before = snapshot();
  const std::string moby = books + "moby.qrp", emma = books + "emma.qrp",
                    walden = books + "walden.qrp", out = books + "all.ics";
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {{moby, books + "missing.qrp", emma, out}, 2, "missing.qrp"},
      {{moby, books + "chapters.csv", out}, 2, "chapters.csv"},
      {{moby, emma, books + "./moby.qrp", out}, 64, "moby.qrp again"},
      {{moby, books + "hard.qrp", out}, 64, "moby.qrp again"},
      {{moby, emma, books + "emma.qrp"}, 64, "plan file"},
      {{moby, emma, books + "emma.progress.csv"}, 64, "reading log"},
      {{moby, emma, books + "moby.velisto"}, 64, "extras file"},
      {{moby, walden, books + "walden.ics"}, 64, "keeps up to date"},
      {{moby, emma, out, "--keep-calendar", books + "kept.ics"},
       64,
       "--keep-calendar: a kept calendar file belongs to one plan"},
      {{moby, emma, out, "--chapters", books + "chapters.csv"},
       64,
       "--chapters: chapters are those of one plan"},
      // The last plan cannot be changed as asked: the first ones are not
      // remembered either.
      {{moby, emma, books + "long.qrp", out, "--pace", "1", "--weekly-off",
        "mon,tue,wed,thu,fri,sat", "--minutes", "20"},
       64,
       "cannot be read at that pace"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--export-ics"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string shown;
    for (const std::string& a : args) shown += a + " ";
    SCOPED_TRACE(shown);
    const Outcome r = velisto(args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(snapshot(), before);
  }
}
