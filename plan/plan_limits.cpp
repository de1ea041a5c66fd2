/*
 * Measures a plan's span and days-off list against the header's limits and words the messages for
 * a plan that passes them. The span tests go through planDays, so start and finish are counted
 * alike throughout. planLimitProblem checks a whole plan, while the last three functions only
 * build text about a single change; nothing here alters a plan.
 */
#include "plan_limits.h"

#include "dates.h"

namespace {

// The limits as the messages name them.
wxString spanLimit() {
  return wxString::Format("%d days (ten years), start and finish included",
                          kMaxPlanDays);
}

}  // namespace

int64_t planDays(const wxDateTime& start, const wxDateTime& finish) {
  // Widened to 64 bits before the 1 is added, so the sum cannot overflow. Start and finish on one
  // date give 1.
  return int64_t{daysBetween(start, finish)} + 1;
}

bool spanTooLong(const wxDateTime& start, const wxDateTime& finish) {
  return planDays(start, finish) > kMaxPlanDays;
}

size_t listedDaysOff(const DaysOff& list) {
  // The size is unsigned: subtracting 2 from a shorter list would wrap to a huge count.
  return list.size() > 2 ? list.size() - 2 : 0;
}

bool largePlanForTrace(const wxDateTime& start, const wxDateTime& finish,
                       const DaysOff& list) {
  return planDays(start, finish) > kWholeTracePlanDays ||
         listedDaysOff(list) > static_cast<size_t>(kWholeTraceDaysOff);
}

size_t markedDaysOff(const DaysOff& list) {
  size_t marked = 0;
  // Position 0 is a placeholder and zeros are unmarked entries, so {0, 5, 0, 7} counts 2.
  for (size_t p = 1; p < list.size(); ++p) marked += list[p] > 0;
  return marked;
}

wxString planLimitProblem(const wxString& title, const wxDateTime& start,
                          const wxDateTime& finish, size_t daysOff) {
  // Only the first limit passed is reported: span, then days off, then title.
  if (spanTooLong(start, finish))
    return wxString::Format(
        "the plan runs for %lld days, from %s to %s; a plan can run for at "
        "most %s",
        static_cast<long long>(planDays(start, finish)), formatDate(start),
        formatDate(finish), spanLimit());
  if (daysOff > static_cast<size_t>(kMaxDaysOff))
    return wxString::Format(
        "the plan lists %zu days off; a plan can list at most %d", daysOff,
        kMaxDaysOff);
  if (title.length() > static_cast<size_t>(kMaxTitleLength))
    return wxString::Format(
        "the book title is %zu characters long; a title can be at most %d",
        title.length(), kMaxTitleLength);
  return wxString();
}

wxString finishTooLate(const wxDateTime& start, const wxDateTime& finish,
                       const wxDateTime& putBack) {
  return wxString::Format(
      "Finish Date %s is more than ten years after start date %s.\n\nA plan "
      "can run for at most %s; the finish date is now %s.",
      formatDate(finish), formatDate(start), spanLimit(), formatDate(putBack));
}

wxString startTooEarly(const wxDateTime& start, const wxDateTime& finish,
                       const wxDateTime& putBack) {
  return wxString::Format(
      "Start Date %s is more than ten years before finish date %s.\n\nA plan "
      "can run for at most %s; the start date is now %s.",
      formatDate(start), formatDate(finish), spanLimit(), formatDate(putBack));
}

wxString daysOffFull() {
  return wxString::Format(
      "A plan can list at most %d days off, and this one has them all.\n\nTo "
      "mark another day, un-mark one first.",
      kMaxDaysOff);
}
