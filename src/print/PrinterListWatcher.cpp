#include "print/PrinterListWatcher.h"

#include "print/PrinterSession.h"

#include <QGuiApplication>
#include <QPrinterInfo>

PrinterListSnapshot TakePrinterSnapshot()
{
    PrinterListSnapshot snapshot;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        snapshot.push_back({info.printerName(), info.location()});
    return snapshot;
}

QStringList ReadPrinterPorts()
{
    // CUPS has no port list; where each printer is attached is the nearest thing.
    QStringList ports;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        ports << info.location();
    return ports;
}

PrinterListWatcher::PrinterListWatcher(PrinterSession& session, SnapshotSource snapshots, PortSource ports,
                                       QObject* parent)
    : QObject(parent)
    , session_(session)
    , snapshotSource_(std::move(snapshots))
    , portSource_(std::move(ports))
    , printers_(snapshotSource_())
{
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
    if (now != printers_) {
        session_.Discard();
        printers_ = std::move(now);
        return true;
    }
    const QStringList before = ports_;
    readPorts();
    return ports_ != before;
}

void PrinterListWatcher::readPorts()
{
    ports_.clear();
    for (const QString& port : portSource_())
        if (!ports_.contains(port, Qt::CaseInsensitive))
            ports_ << port;
}
