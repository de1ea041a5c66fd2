// The toolkit's "assertion failed" dialog, replaced for the program's own
// runs: its Stop button ends the program with the plan unsaved, so a failed
// internal check is reported on standard error and in the trace and the
// program carries on.
#pragma once

/// Makes every later toolkit assertion write one line to standard error and
/// one trace record instead of showing a dialog.
void installAssertReport();
