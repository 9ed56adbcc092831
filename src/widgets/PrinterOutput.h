#pragma once
// Where a QPrinter's pages go: to a printer, into a file, or into the print
// preview. Only pages that go to a printer get its 位置の調整.
#include "data/PrinterOffsets.h"

#include <QPoint>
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

} // namespace tsubasa
