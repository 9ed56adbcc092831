#include "print/PrinterSession.h"

#include "print/model/CertificateRenderer.h"

QPrinter& PrinterSession::Printer()
{
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setPageOrientation(QPageLayout::Landscape);
        printer_->setDocName(kPrintJobTitle);
        printer_->setCreator(QStringLiteral("ツバサ"));
    }
    return *printer_;
}

void PrinterSession::Discard()
{
    if (jobOpen_) {
        discardPending_ = true;
        return;
    }
    printer_.reset();
}

void PrinterSession::BeginJob()
{
    jobOpen_ = true;
}

void PrinterSession::EndJob()
{
    jobOpen_ = false;
    if (discardPending_) {
        discardPending_ = false;
        printer_.reset();
    }
}
