#pragma once
// The program's command line, read before any window system is touched: a
// mistake in it is told in one line with the usage and exit code 2, with or
// without a display. Only the window needs one.
//
//   tsubasa [FILE.meb]
//   tsubasa --export-pdf OUT.pdf --data FILE.meb [--select WHAT] [--paper SIZE]
//   tsubasa --print [--printer NAME] --data FILE.meb [--select WHAT] [--paper SIZE] [--pages FROM[-TO]]
//   tsubasa --list-printers
//   tsubasa --help | --version
#include "layout/CertificateLayout.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tsubasa {

// The exit code of a command line that was refused.
constexpr int kUsageExitCode = 2;

struct CommandLine {
    enum class Mode {
        Window,       // the designer, with File when given
        Help,         // the usage on stdout
        Version,      // "tsubasa VERSION" on stdout
        ExportPdf,    // the certificates into Output
        Print,        // the certificates on Printer (empty: the system's default)
        ListPrinters, // the printers --printer can name
        Refused,      // Error says why
    };
    Mode mode = Mode::Window;
    QString Error;
    // The window's data file, or the data file of --export-pdf and --print.
    QString File;
    QString Output;
    QString Printer;
    QString Select = QStringLiteral("all");
    std::optional<PaperSize> Paper;
    // --pages: the first and last page to print, counted from 1; none: all.
    int FromPage = 0;
    int ToPage = 0;
    // Refused: whether the usage follows the message (not after a value
    // that is merely wrong).
    bool ShowUsage = true;
};

// The selections --select knows, as the print selection's quick buttons.
const QStringList& SelectionNames();

// Reads the arguments, the program's name first. The window toolkit's own
// options (-platform NAME, -session ID …) are let through for it.
CommandLine ParseCommandLine(const QStringList& arguments);
CommandLine ParseCommandLine(int argc, char** argv);

// The usage, several lines, each ending in a line break.
QString UsageText();

} // namespace tsubasa
