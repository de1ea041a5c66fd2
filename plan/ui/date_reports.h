// The date checks' messages said to the reader: through the toolkit's log,
// shown once control is back in the event loop.
#pragma once

#include <wx/log.h>

#include "date_checks.h"

inline void reportStartBeforeToday() {
  wxLogMessage("%s", startBeforeTodayText());
}

inline void reportFinishBeforeStart(const wxDateTime& start,
                                    const wxDateTime& finish) {
  wxLogMessage("%s", finishBeforeStartText(start, finish));
}
