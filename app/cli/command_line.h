// Velisto without a window: print a plan file's plan, or export it.
#pragma once

/// Runs what the arguments ask for and returns the exit status, or -1 when
/// they ask for nothing of the command line and the window should start.
int runCommandLine(int argc, char** argv);
