/*
 * Creates the program's printer when it is first asked for and frees it on Discard(), at once or
 * after the last Use. Paper size and orientation are stored beside the printer, so a replacement
 * starts with the values set here, not with changes made directly on the old printer.
 */
#include "print/PrinterSession.h"

#include "data/Product.h"
#include "render/CertificateRenderer.h"

namespace tsubasa {

QPrinter& PrinterSession::Printer()
{
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setPageSize(paperSize_);
        printer_->setPageOrientation(paperOrientation_);
        printer_->setDocName(kPrintJobTitle);
        printer_->setCreator(AppTitle);
    }
    return *printer_;
}

void PrinterSession::SetPaperOrientation(QPageLayout::Orientation orientation)
{
    paperOrientation_ = orientation;
    if (printer_)
        printer_->setPageOrientation(orientation);
}

void PrinterSession::SetPaperSize(const QPageSize& size)
{
    paperSize_ = size;
    if (printer_)
        printer_->setPageSize(size);
}

void PrinterSession::Discard()
{
    // Only a flag is set, so several discards during one use end in a single reset.
    if (users_ > 0) {
        discardPending_ = true;
        return;
    }
    printer_.reset();
}

PrinterSession::Use::Use(PrinterSession& session)
    : session_(session)
    , printer_(session.Printer())
{
    ++session_.users_;
}

PrinterSession::Use::~Use()
{
    // With two uses open, the first to end leaves the count at 1 and the printer in place. The
    // flag is cleared along with the reset, or the next printer would be freed after its first
    // use.
    if (--session_.users_ == 0 && session_.discardPending_) {
        session_.discardPending_ = false;
        session_.printer_.reset();
    }
}

} // namespace tsubasa
