// Whether printing can start without hanging: a print with no dialog waits
// for minutes when no print server answers, so ask first, briefly.
#pragma once

/// True when the print server answers one request for its printers and
/// names at least one. The connection and the reply each get timeoutMs;
/// the print system adds about a second to the reply's wait.
bool printerReachable(int timeoutMs = 1000);
