// How long printing the full school keeps the teacher waiting: the pages
// drawn and handed to the print system (a CUPS queue), as 印刷 does after
// the print dialog, against the same pages saved as a PDF (PDF保存).
//   tool_print_run [N] [PRINTER]
// N: the first N certificates (default 1815); PRINTER: a CUPS queue
// (default: the system's default printer). Prints the seconds of each.
// Offscreen; needs a running CUPS with a queue. The job stays in the queue,
// to be printed: on a test queue cancel it (cancel -a QUEUE), as a cups-pdf
// queue takes minutes over a whole school.
#include "BenchSchool.h"
#include "layout/Fonts.h"
#include "print/PrintRun.h"
#include "render/CertificateRenderer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdio>

using namespace tsubasa;

int main(int argc, char** argv)
{
    OffscreenUnlessTold();
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    const int pages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1815;
    const QString printerName = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QPrinterInfo::defaultPrinterName();
    if (printerName.isEmpty()) {
        std::fprintf(stderr, "no printer\n");
        return 1;
    }

    IniData data;
    AppointeeTable table;
    FillSchoolWithPictures(data, table);
    CertificateLayout layout;
    const PrintQueue queue = SchoolQueue(data, table, pages);
    CertificateSource source;
    if (!PrepareSchoolSource(data, layout, &source))
        return 1;

    // The PDF first: a cups-pdf queue starts on the job at once, and would
    // slow what comes after it.
    QElapsedTimer timer;
    timer.start();
    const QString pdf = QDir::temp().filePath(QStringLiteral("tsubasa_print_run.pdf"));
    const PrintRunResult saved = ExportPdf(pdf, source, queue);
    const double pdfSeconds = timer.nsecsElapsed() / 1e9;
    QFile::remove(pdf);
    if (!saved.ok) {
        std::fprintf(stderr, "PDF failed: %s\n", qPrintable(saved.message));
        return 1;
    }
    timer.restart();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    printer.setPageSize(PageSizeFor(layout.Paper));
    printer.setPageOrientation(PaperOrientation(layout));
    printer.setDocName(QStringLiteral("tsubasa bench"));
    const PrintRunResult printed = PrintCertificatesOn(printer, source, queue);
    const double printSeconds = timer.nsecsElapsed() / 1e9;
    if (!printed.ok) {
        std::fprintf(stderr, "print failed: %s\n", qPrintable(printed.message));
        return 1;
    }

    std::printf("%d pages: printer %s %.2f s, PDF %.2f s\n", printed.pagesPrinted, qPrintable(printerName),
                printSeconds, pdfSeconds);
    return 0;
}
