/*
 * Gathers plan files from an operand, reads each one against a run of dates and adds the readings
 * up per date. makeAgenda calls readPlan for each path; readPlan either fills an entry or says the
 * plan is to be left out, and kept entries feed the totals. Day numbers count from the agenda's
 * first date throughout, so a reading's day is also its index in the totals.
 */
#include "agenda.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "dates.h"
#include "progress_file.h"

bool planFilesNamedBy(const std::string& operand,
                      std::vector<std::string>& plans, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code failure;
  // A path that does not exist is no folder either, so it passes as a plan file and its problem
  // shows up when it is loaded.
  if (!fs::is_directory(operand, failure)) {
    plans.push_back(operand);
    return true;
  }
  std::vector<std::string> found;
  // A failed increment also turns entry into the end iterator, so the error is tested again after
  // the loop, before anything is added to plans.
  for (fs::directory_iterator entry(operand, failure), end;
       !failure && entry != end; entry.increment(failure)) {
    const std::string name = entry->path().filename().string();
    // A folder of that name is no plan; a link to nowhere is the reader's
    // to say, as for any plan file that cannot be read.
    std::error_code unknown;
    constexpr std::string_view kEnding = ".qrp";
    if (name.size() > kEnding.size() && name.ends_with(kEnding) &&
        !entry->is_directory(unknown))
      found.push_back(name);
  }
  if (failure) {
    error = failure.message();
    return false;
  }
  // Directory order is unspecified; sorting makes the agenda's order repeatable.
  std::sort(found.begin(), found.end());
  for (const std::string& name : found)
    plans.push_back((fs::path(operand) / name).string());
  return true;
}

std::string pagesWord(int32_t count) {
  return std::to_string(count) + (count == 1 ? " page" : " pages");
}

std::string standingWords(const Standing& standing) {
  if (!standing.known) return {};
  const int32_t ahead = standing.ahead();
  return ahead == 0  ? "on track"
         : ahead > 0 ? pagesWord(ahead) + " ahead"
                     : pagesWord(-ahead) + " behind";
}

namespace {

// The plan's entry, or false when it is left out.
bool readPlan(const std::string& path, const wxDateTime& first, int days,
              OldLogs oldLogs, AgendaPlan& entry) {
  entry.path = path;
  // A file that cannot be read is still named, by its file's name.
  entry.title = wxString::FromUTF8(std::filesystem::path(path).stem().string());
  PlanDocument document(first);
  if (!document.load(path, entry.problem)) return true;
  const PlanInput& plan = document.plan();
  // The row index of the agenda's first date. A plan begun 3 days earlier gives 3, so day 0 reads
  // rows[3]; one beginning 2 days later gives -2, so its readings start at day 2 with rows[0].
  const long offset =
      static_cast<long>((dayNumberOf(first) - dayNumberOf(plan.start)).count());
  const std::vector<PlanRow> rows = document.rows();
  const long span = static_cast<long>(rows.size());
  // Only the dates both the span and the agenda hold.
  const long begin = std::max(0L, -offset);
  const long end = std::min(static_cast<long>(days), span - offset);
  // Leaving here, before the log is touched, means a plan outside the dates never has an old log
  // taken over.
  if (begin >= end) return false;
  ProgressLog log;
  entry.logPath = document.logPath();
  const bool read =
      oldLogs == OldLogs::kTakeOver
          ? document.readLog(log, entry.logProblem, &entry.takeOver)
          : readProgressFile(entry.logPath, log, entry.logProblem);
  // Drops anything read before the failure, so the finished test and the standing see an empty
  // log.
  if (!read) log.clear();
  if (!log.empty() && log.back().page >= plan.lastPage) return false;
  entry.title = plan.title.empty() ? document.name() : plan.title;
  entry.standing = standingOf(plan, log);
  entry.readings.reserve(static_cast<size_t>(end - begin));
  for (long day = begin; day < end; ++day) {
    const PlanRow& row = rows[static_cast<size_t>(day + offset)];
    entry.readings.push_back(
        {static_cast<int>(day), row.fromPage, row.toPage, row.dayOff});
  }
  return true;
}

}  // namespace

Agenda makeAgenda(const std::vector<std::string>& paths,
                  const wxDateTime& first, int days, OldLogs oldLogs) {
  Agenda agenda;
  agenda.first = first;
  agenda.days = std::max(days, 0);
  // readPlan keeps each reading's day from 0 to days - 1, which makes the indexing below valid.
  agenda.totals.resize(static_cast<size_t>(agenda.days));
  for (const std::string& path : paths) {
    AgendaPlan entry;
    if (!readPlan(path, first, agenda.days, oldLogs, entry)) continue;
    for (const AgendaReading& reading : entry.readings) {
      AgendaTotal& total = agenda.totals[static_cast<size_t>(reading.day)];
      total.pages += reading.pages();
      if (reading.pages() > 0) ++total.books;
    }
    agenda.plans.push_back(std::move(entry));
  }
  return agenda;
}

wxString agendaTotalSentence(const wxString& dayName,
                             const AgendaTotal& total) {
  return dayName + ": " + wxString(pagesWord(total.pages)) + " in " +
         std::to_string(total.books) + (total.books == 1 ? " book" : " books");
}
