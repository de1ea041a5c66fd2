// The date checks' messages, shared by a pick on a calendar and by leaving a
// page. Only their text: the window says them.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

/// The start date lies before today.
wxString startBeforeTodayText();
/// The finish date lies before the start date.
wxString finishBeforeStartText(const wxDateTime& start,
                               const wxDateTime& finish);
