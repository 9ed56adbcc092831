#pragma once
// The program's current printer. The print dialogs and print runs use it;
// the printer-list watcher discards it when the system's printers change,
// so the next print starts from a printer that knows the new list.
//
// Every dialog, preview or print run that works with the printer holds a
// PrinterSession::Use for as long as it does: a discard that arrives
// meanwhile waits until the last use has ended, so no window is ever left
// holding a freed printer.
#include <QPrinter>
#include <memory>

namespace tsubasa {

class PrinterSession
{
public:
    class Use
    {
    public:
        explicit Use(PrinterSession& session);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

        QPrinter& printer() const { return printer_; }

    private:
        PrinterSession& session_;
        QPrinter& printer_;
    };

    // The current printer; a new one starts in the certificate's paper
    // orientation (landscape unless set). Choices made in the printer
    // setup stay for the rest of the run. Hold a Use while working with it.
    QPrinter& Printer();
    // The certificate was turned: the current printer and every new one
    // take the paper that way.
    void SetPaperOrientation(QPageLayout::Orientation orientation);
    // The certificate's paper size changed: the current printer and every
    // new one are asked for it.
    void SetPaperSize(const QPageSize& size);
    bool HasPrinter() const { return printer_ != nullptr; }

    // Discards the printer now, or when the last use has ended.
    void Discard();
    int Users() const { return users_; }
    bool DiscardPending() const { return discardPending_; }

private:
    std::unique_ptr<QPrinter> printer_;
    int users_ = 0;
    bool discardPending_ = false;
    QPageLayout::Orientation paperOrientation_ = QPageLayout::Landscape;
    QPageSize paperSize_{QPageSize::A4};
};

} // namespace tsubasa
