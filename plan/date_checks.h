// The date checks' messages, shared by a pick on a calendar and by leaving a
// page. Both go to the toolkit's log, shown once control is back in the
// event loop.
#pragma once

#include <wx/datetime.h>

/// The start date lies before today.
void reportStartBeforeToday();
/// The finish date lies before the start date.
void reportFinishBeforeStart(const wxDateTime& start, const wxDateTime& finish);
