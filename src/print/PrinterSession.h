#pragma once
// The program's current printer. The print dialogs and print runs use it;
// the printer-list watcher discards it when the system's printers change,
// so the next print starts from a printer that knows the new list. A
// discard that arrives while a job is open waits until the job has ended.
#include <QPrinter>
#include <memory>

class PrinterSession
{
public:
    // The current printer; a new one starts in landscape orientation, as
    // the certificate is landscape-shaped. Choices made in the printer
    // setup stay for the rest of the run.
    QPrinter& Printer();
    bool HasPrinter() const { return printer_ != nullptr; }

    void Discard();
    void BeginJob();
    void EndJob();
    bool JobOpen() const { return jobOpen_; }

private:
    std::unique_ptr<QPrinter> printer_;
    bool jobOpen_ = false;
    bool discardPending_ = false;
};
