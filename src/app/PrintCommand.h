#pragma once
// tsubasa --print [--printer NAME] --data FILE.meb …: prints the
// certificates of a data file on a printer of the system without a window,
// with that printer's 位置の調整; tsubasa --list-printers: the printers
// that can be named.
#include "app/CommandLine.h"

namespace tsubasa {

// The process exit code: 0 when every page went to the printer; 1 when the
// printer is unknown or stopped or the run failed; 2 for pages beyond the
// selection. Messages go to stderr, one line each.
int RunPrintCommand(const CommandLine& line);

// One printer a line on stdout, the default one marked.
int RunListPrinters();

} // namespace tsubasa
