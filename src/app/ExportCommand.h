#pragma once
// tsubasa --export-pdf OUT.pdf --data FILE.meb [--select ...]: prints the
// certificates of a data file to a PDF without opening a window.
#include "app/CommandLine.h"
#include "data/IniData.h"
#include "layout/CertificateLayout.h"
#include "render/CertificateRenderer.h"
#include "render/PrintQueue.h"

namespace tsubasa {

// One line on stderr: "tsubasa: message".
void TellCommandLine(const QString& message);

// What a command line prints: the settings, the layout, the certificates of
// the data file as the print selection would choose them, ready to draw.
struct CommandLineRun {
    IniData ini;
    CertificateLayout layout;
    PrintQueue queue;
    CertificateSource source;
};
// Loads the run of line's --data, --select and --paper; false after telling
// why on stderr.
bool PrepareCommandLineRun(const CommandLine& line, CommandLineRun* run);

// Returns the process exit code; messages go to stderr, one line each.
int RunExportCommand(const CommandLine& line);

} // namespace tsubasa
