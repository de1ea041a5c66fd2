#include "plan_core.h"

#include <algorithm>

#include "dates.h"

namespace {

// Kept in single precision on purpose: as a double it is 0.4999000132...,
// which is what makes 2.5 pages a day show as 2.
constexpr float kRoundUp = 0.4999f;

wxString daysOffPhrase(int32_t daysOff) {
  if (daysOff == 0) return "no days";
  if (daysOff == 1) return "one day";
  return wxString::Format("%d days", daysOff);
}

}  // namespace

PlanNumbers computePlanNumbers(const PlanInput& plan) {
  PlanNumbers n;
  n.pages = plan.lastPage - plan.firstPage + 1;
  n.days = daysBetween(plan.start, plan.finish);
  n.daysOff = countDaysOff(plan.daysOff, plan.start, plan.finish);
  n.readingDays = n.days + 1 - n.daysOff;
  // Only exactly 0 is replaced; a finish before the start stays negative.
  if (n.readingDays == 0) n.readingDays = 1;
  n.pagesPerDay = static_cast<double>(n.pages) / n.readingDays;
  n.shownPagesPerDay = static_cast<int32_t>(n.pagesPerDay + kRoundUp);
  return n;
}

wxString planSentence(const PlanInput& plan, const PlanNumbers& numbers) {
  wxString s;
  s << "I plan to start reading " << plan.title << " on "
    << formatDate(plan.start) << " and to finish reading on "
    << formatDate(plan.finish) << ".  During this time I will take "
    << daysOffPhrase(numbers.daysOff) << " off from reading this book."
    << "\n\nMy plan then is to read " << wxString::Format("%d", numbers.pages)
    << " pages in " << wxString::Format("%d", numbers.readingDays)
    << " days at about " << wxString::Format("%d", numbers.shownPagesPerDay)
    << " pages per day.";
  return s;
}

PlanRowWalker::PlanRowWalker(const PlanInput& plan, const PlanNumbers& numbers)
    : mPlan(plan),
      mNumbers(numbers),
      mDaysOff(plan.daysOff),
      mdtDate(plan.start),
      mDay(dayNumberOf(plan.start)),
      mFinishDay(dayNumberOf(plan.finish)),
      mintFromPage(plan.firstPage) {}

bool PlanRowWalker::done() const { return mDay > mFinishDay; }

PlanRow PlanRowWalker::take() {
  PlanRow row;
  row.date = mdtDate;
  row.dayOff = mDaysOff.position(mDay) != 0;
  if (!row.dayOff) {
    row.fromPage = mintFromPage;
    row.toPage = static_cast<int32_t>(
        (mintReadingDay + 1) * mNumbers.pagesPerDay + mPlan.firstPage);
    // The last reading day ends on the last page: on the finish date, and
    // before a finish that is a day off, where the formula gives one past it.
    // A plan whose pages run backwards keeps the formula's rows.
    const bool pastTheBook =
        mPlan.lastPage >= mPlan.firstPage && row.toPage > mPlan.lastPage;
    if (same(mdtDate, mPlan.finish) || pastTheBook) row.toPage = mPlan.lastPage;
    ++mintReadingDay;
    mintFromPage = row.toPage + 1;
  }
  mdtDate = dateOfDayNumber(++mDay);
  return row;
}

std::vector<PlanRow> planRows(const PlanInput& plan,
                              const PlanNumbers& numbers) {
  std::vector<PlanRow> rows;
  for (PlanRowWalker walker(plan, numbers); !walker.done();)
    rows.push_back(walker.take());
  return rows;
}

wxString dayInPlan(const PlanInput& plan, const wxDateTime& day) {
  wxString said;
  if (same(day, plan.start)) said += ", start";
  if (same(day, plan.finish)) said += ", finish";
  if (before(day, plan.start) || before(plan.finish, day)) {
    said += ", outside the plan";
  } else if (!plan.daysOff.empty() &&
             std::find(plan.daysOff.begin() + 1, plan.daysOff.end(),
                       dayIndexOf(day)) != plan.daysOff.end()) {
    // Position 0 is the list's placeholder, never a day off.
    said += ", day off";
  }
  return said;
}
