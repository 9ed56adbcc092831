/*
 * Carries out the two printer commands without a window: listing the printers on stdout and
 * printing a data file's certificates. Printing goes through stages that each can end it: choose
 * the printer, load the run with PrepareCommandLineRun, check the page range, set up the QPrinter,
 * then draw. Messages go to stderr through TellCommandLine. The exit code is 1 for a failure and
 * kUsageExitCode for a page range beyond the selection.
 */
#include "app/PrintCommand.h"

#include "app/ExportCommand.h"
#include "data/Product.h"
#include "print/PrintRun.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <cstdio>

namespace tsubasa {

namespace {

const QString kSeePrinterList = QStringLiteral(" (see --list-printers)");

// The default branch includes QPrinter::Error, the state in which RunPrintCommand refuses to
// print.
QString StateWord(const QPrinterInfo& printer)
{
    switch (printer.state()) {
    case QPrinter::Idle:
        return QStringLiteral("idle");
    case QPrinter::Active:
        return QStringLiteral("printing");
    default:
        return QStringLiteral("stopped");
    }
}

// The named printer, or the system's default; a null one after telling why.
QPrinterInfo ChoosePrinter(const QString& name)
{
    if (name.isEmpty()) {
        const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
        if (printer.isNull())
            TellCommandLine(QStringLiteral("no default printer: name one with --printer NAME") + kSeePrinterList);
        return printer;
    }
    const QPrinterInfo printer = QPrinterInfo::printerInfo(name);
    if (printer.isNull())
        TellCommandLine(QStringLiteral("printer \"%1\" is not known").arg(name) + kSeePrinterList);
    return printer;
}

} // namespace

int RunListPrinters()
{
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    // Having no printers is an answer, not a failure: stdout stays empty and the exit code is 0.
    if (printers.isEmpty()) {
        TellCommandLine(QStringLiteral("no printer is set up"));
        return 0;
    }
    const QString standard = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo& printer : printers) {
        // Fields are separated by tabs: name, state, then "default" and the description only where
        // they apply. The third field can therefore be either of these.
        QString line = printer.printerName() + QLatin1Char('\t') + StateWord(printer);
        if (printer.printerName() == standard)
            line += QStringLiteral("\tdefault");
        if (!printer.description().isEmpty() && printer.description() != printer.printerName())
            line += QLatin1Char('\t') + printer.description();
        std::printf("%s\n", line.toLocal8Bit().constData());
    }
    return 0;
}

int RunPrintCommand(const CommandLine& line)
{
    // The printer first: a script that names the wrong one learns it before
    // anything is read.
    const QPrinterInfo chosen = ChoosePrinter(line.Printer);
    if (chosen.isNull())
        return 1;
    if (chosen.state() == QPrinter::Error) {
        TellCommandLine(QStringLiteral("printer \"%1\" is stopped and prints nothing").arg(chosen.printerName()));
        return 1;
    }

    CommandLineRun run;
    // The reason has already been told on stderr. On success run.layout.Paper holds the --paper
    // size if one was given.
    if (!PrepareCommandLineRun(line, &run))
        return 1;
    PrintQueue& queue = run.queue;
    // Above 0 only when --pages was given. ReadPages ensured that the first page isn't after the
    // last, so testing the last is enough: "2-5" is refused for a selection of 4.
    if (line.FromPage > 0) {
        if (line.ToPage > queue.Count()) {
            TellCommandLine(QStringLiteral("--pages %1-%2: the selection has %3 page(s)")
                                .arg(line.FromPage)
                                .arg(line.ToPage)
                                .arg(queue.Count()));
            return kUsageExitCode;
        }
        queue.FromPage = line.FromPage;
        queue.ToPage = line.ToPage;
    }

    QPrinter printer(QPrinter::HighResolution);
    // The printer is named before the paper is set, so that the size is tried against this printer
    // and not the default one.
    printer.setPrinterName(chosen.printerName());
    const QPageSize paper = PageSizeFor(run.layout.Paper);
    printer.setPageSize(paper);
    printer.setPageOrientation(PaperOrientation(run.layout));
    // The size is read back because a printer may not take the one requested. Sizes are compared,
    // not names, so the same paper under another name passes.
    if (!printer.pageLayout().pageSize().isEquivalentTo(paper)) {
        TellCommandLine(QStringLiteral("printer \"%1\" has no %2 paper")
                            .arg(chosen.printerName(), PaperSizeName(run.layout.Paper)));
        return 1;
    }
    printer.setDocName(kPrintJobTitle);
    printer.setCreator(AppTitle);

    // A warning, as the print dialog's question: the pages print all the same.
    const QPoint shift = PageAdjustOn(printer, run.ini.PrinterOffsets, run.source.Layout.Fit).Shift;
    // Measured with the printer's paper and orientation already set and with the same offsets as
    // the printing below, so the warning fits what is printed.
    const QString overflow = OverflowWarning(FindOverflowingPages(run.source, queue, PageAreaOf(printer), shift));
    if (!overflow.isEmpty())
        TellCommandLine(overflow.split(QLatin1Char('\n')).join(QLatin1Char(' ')));

    const PrintRunResult result = PrintCertificatesOn(printer, run.source, queue, run.ini.PrinterOffsets);
    if (!result.ok) {
        TellCommandLine(QStringLiteral("printer \"%1\": %2").arg(chosen.printerName(), result.message));
        return 1;
    }
    return 0;
}

} // namespace tsubasa
