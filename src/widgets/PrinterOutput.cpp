#include "widgets/PrinterOutput.h"

#include "render/CertificateRenderer.h"

#include <QPaintEngine>
#include <QPrinter>

namespace tsubasa {

PrinterOutput OutputOf(QPrinter& printer)
{
    // While the preview draws, the printer's paint engine is the preview's,
    // which records pictures.
    if (const QPaintEngine* engine = printer.paintEngine(); engine && engine->type() == QPaintEngine::Picture)
        return PrinterOutput::Preview;
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
        return PrinterOutput::File;
    return PrinterOutput::Printer;
}

QPoint ShiftOn(QPrinter& printer, PrinterOffset offset)
{
    if (OutputOf(printer) != PrinterOutput::Printer)
        return QPoint();
    return OffsetOnDevice(offset, printer.logicalDpiX(), printer.logicalDpiY());
}

} // namespace tsubasa
