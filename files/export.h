// The plan as a calendar (iCalendar) and as a table (CSV), for the programs
// readers keep their days and tables in. No window code.
#pragma once

#include <string>
#include <vector>

#include "plan_core.h"
#include "plan_file.h"

/// The plan as text: the sentence, then one line per date with the date, a
/// tab and the pages as "from\tto", or "my day\t off" on a day off.
std::string planToText(const PlanInput& plan, const PlanNumbers& numbers,
                       const std::vector<PlanRow>& rows);

/// RFC 4180 CSV, CR LF line ends: a header row, then one row per date:
/// ISO date, weekday, from page, to page; a day off says "day off".
std::string planToCsv(const std::vector<PlanRow>& rows);

/// RFC 5545 iCalendar: one all-day event per reading day, none for days off.
/// stamp is the DTSTAMP value, a UTC time as "YYYYMMDDTHHMMSSZ". The UIDs
/// depend only on the title, the start date and the day, so exporting the
/// plan again updates the same events instead of adding new ones.
std::string planToICalendar(const PlanInput& plan,
                            const std::vector<PlanRow>& rows,
                            const std::string& stamp);

/// The current UTC time as an iCalendar DTSTAMP value.
std::string iCalendarNow();
