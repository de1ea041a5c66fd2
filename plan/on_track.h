// Keeping a plan on track after it is made: spreading the rest again from
// the page reached, days off on fixed weekdays, the finish date a reading
// pace gives, and the whole span moved to follow another plan. No window
// code; the results are plain plans and lists that the plan page, the files
// and the report take as they are.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>

#include "days_off.h"
#include "plan_core.h"
#include "progress.h"

/// A set of weekdays: bit w for wxDateTime::WeekDay w (0 Sunday to 6
/// Saturday).
using WeekdaySet = unsigned;
inline constexpr WeekdaySet kNoWeekdays = 0;
inline constexpr WeekdaySet weekdayBit(int weekday) { return 1u << weekday; }

/// The page the reader would start at today by the plan: today's row's
/// from-page, the next reading day's on a day off, the first page when the
/// plan starts after today (or today is past its last reading day).
int32_t pageDueToday(const PlanInput& plan, const wxDateTime& today);

/// The day a re-plan starts on: tomorrow once today's reading is logged (the
/// log's last entry is today's), so that the page after it is tomorrow's
/// first and the reader stands on track at once; today otherwise.
wxDateTime replanStart(const ProgressLog& log, const wxDateTime& today);

/// Why the plan cannot be spread again from page on today, or empty: today
/// is after the finish date, or the page lies outside first to last page.
wxString replanProblem(const PlanInput& plan, int32_t page,
                       const wxDateTime& today);
/// The same for a re-plan starting on from (replanStart): also a finish
/// date before from, when from is tomorrow.
wxString replanProblem(const PlanInput& plan, int32_t page,
                       const wxDateTime& today, const wxDateTime& from);

/// The plan from a day on (today, or replanStart's): start that day, first
/// page page; the finish date, the last page, the title and the days off stay.
PlanInput replanned(const PlanInput& plan, int32_t page,
                    const wxDateTime& from);

/// The weekdays that are days off every week of the span: each has at least
/// one date from start to finish, and every one of them is a day off.
WeekdaySet weeklyDaysOff(const DaysOff& list, const wxDateTime& start,
                         const wxDateTime& finish);

/// The list with every date from start to finish whose weekday is in mark
/// made a day off (each once, in date order, after the marks already
/// there), and every date of a weekday in unmark un-marked. Entries un-marked
/// before (zeros) are dropped so the list does not grow with every use; the
/// placeholder at position 0 and the order of the marks stay.
DaysOff withWeeklyDaysOff(const DaysOff& list, const wxDateTime& start,
                          const wxDateTime& finish, WeekdaySet mark,
                          WeekdaySet unmark);

/// The most pages of any reading day of the plan's rows; 0 when there is
/// no reading day. Writes no trace records.
int32_t mostPagesPerDay(const PlanInput& plan);

/// What reading at a pace gives: the finish date and the days off with the
/// weekly ones carried on to it.
struct PaceFinish {
  wxDateTime finish;  ///< invalid when no date within maxDays will do
  DaysOff daysOff;
};

/// The earliest finish date, from the plan's start on and at most maxDays
/// calendar days (start and finish counted) after it, on which the plan's
/// own arithmetic reads the pages from first to last at no more than
/// pagesPerDay a day. The finish is a reading day. Days off are the plan's,
/// plus the dates of the weekly ones past the plan's finish, which the
/// result's list marks as withWeeklyDaysOff would. Writes no trace records.
PaceFinish finishAtPace(const PlanInput& plan, int32_t pagesPerDay,
                        WeekdaySet weekly, int32_t maxDays);

/// The day a plan that follows another starts on: the first day after
/// otherFinish whose weekday is not in weekly; the day after when weekly
/// holds none (or all seven).
wxDateTime readingDayAfter(const wxDateTime& otherFinish, WeekdaySet weekly);

/// A plan with its span moved whole, and what the move cost.
struct MovedPlan {
  PlanInput plan;
  /// Days off of the old span, not of a weekday in weekly, that the new
  /// span does not hold: dropped from the list.
  int32_t dropped = 0;
};

/// The plan starting on start instead, its finish moved by as many days so
/// that it keeps its length; title and pages stay. The days of the weekdays
/// in weekly are days off over the new span (marked as withWeeklyDaysOff
/// marks them, their marks over the old span taken off); every other day off
/// keeps its date when the new span holds it and is dropped when it does not.
/// The placeholder at position 0 stays. Writes no trace records.
MovedPlan movedTo(const PlanInput& plan, const wxDateTime& start,
                  WeekdaySet weekly);
