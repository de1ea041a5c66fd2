// Whether printing can start without hanging: a print with no dialog waits
// for minutes when no print server answers, so ask first, briefly.
#pragma once

/// True when the print system answers within timeoutMs (for the connection
/// and again for the reply) and knows at least one destination.
bool printerReachable(int timeoutMs = 2000);
