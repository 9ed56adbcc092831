#pragma once
// Where a QPrinter's pages go: to a printer, into a file, or into the print
// preview. Only pages that go to a printer get its 位置の調整.
#include "data/PrinterOffsets.h"

#include <QPageLayout>
#include <QPoint>
#include <QString>
class QPrinter;

namespace tsubasa {

enum class PrinterOutput {
    Printer, // a printer of the system
    File,    // a file (print to file, a PDF)
    Preview, // the print preview, drawing into pictures of its own
};

PrinterOutput OutputOf(QPrinter& printer);

// The correction of a page on printer in its dots: offset on a printer of
// the system, none in a file or the preview.
QPoint ShiftOn(QPrinter& printer, PrinterOffset offset);

struct CertificateLayout;

// The same sheet: the same paper by name, or sizes within a millimetre
// (a printer may give a paper a size of its own, rounded to points).
bool SamePaper(const QPageSize& a, const QPageSize& b);

// The paper and orientation the certificate is laid out for, on printer.
void PutCertificatePaper(QPrinter& printer, const CertificateLayout& layout);
// True when printer prints on the certificate's paper, turned its way.
bool HasCertificatePaper(QPrinter& printer, const CertificateLayout& layout);
// The question when the print dialog left printer with other paper than
// the certificate's: yes prints on the certificate's paper, no stops.
QString OtherPaperQuestion(QPrinter& printer, const CertificateLayout& layout);

} // namespace tsubasa
