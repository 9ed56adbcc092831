#pragma once
// tsubasa --export-pdf OUT.pdf --data FILE.meb [--select ...]: prints the
// certificates of a data file to a PDF without opening a window.
#include <QStringList>

namespace tsubasa {

// Returns the process exit code; messages go to stderr, one line each.
int RunExportCommand(const QStringList& arguments);

// True when the arguments ask for the command line rather than the window.
bool IsCommandLineRun(int argc, char** argv);

} // namespace tsubasa
