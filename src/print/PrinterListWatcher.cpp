/*
 * Takes a snapshot of the printers at construction and another at each activation, and has the
 * session discard its printer when the two differ.
 */
#include "print/PrinterListWatcher.h"

#include "print/PrinterSession.h"

#include <QGuiApplication>
#include <QPrinterInfo>

namespace tsubasa {

PrinterListSnapshot TakePrinterSnapshot()
{
    PrinterListSnapshot snapshot;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        snapshot.push_back({info.printerName(), info.location()});
    return snapshot;
}

// printers_ is filled by calling snapshotSource_, so snapshotSource_ must stay declared before it
// in the class.
PrinterListWatcher::PrinterListWatcher(PrinterSession& session, SnapshotSource snapshots, QObject* parent)
    : QObject(parent)
    , session_(session)
    , snapshotSource_(std::move(snapshots))
    , printers_(snapshotSource_())
{
    // Without a QGuiApplication nothing is connected, and the list is compared only when
    // CheckPrinters() is called directly.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                CheckPrinters();
        });
    }
}

bool PrinterListWatcher::CheckPrinters()
{
    PrinterListSnapshot now = snapshotSource_();
    // The comparison includes the order, so the same printers listed differently count as a
    // change.
    if (now == printers_)
        return false;
    session_.Discard();
    printers_ = std::move(now);
    return true;
}

} // namespace tsubasa
