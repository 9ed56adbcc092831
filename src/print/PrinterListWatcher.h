#pragma once
// Watches the system's printer list. When the application becomes active
// again (the user may have added or removed a printer meanwhile) it compares
// a fresh snapshot with the one it holds; a change discards the program's
// printer so the next print dialog sees the new list.
//
// A printer is compared by its name and where it is attached, what a user
// would call a change; its run-time state (idle, busy, paused) changes all
// the time and is not compared.
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>

namespace tsubasa {

class PrinterSession;

struct PrinterEntry {
    QString name;
    QString port; // where it is attached (CUPS has no port list; its location is the nearest thing)
    bool operator==(const PrinterEntry& o) const { return name == o.name && port == o.port; }
    bool operator!=(const PrinterEntry& o) const { return !(*this == o); }
};
using PrinterListSnapshot = QVector<PrinterEntry>;

PrinterListSnapshot TakePrinterSnapshot();

class PrinterListWatcher : public QObject
{
    Q_OBJECT
public:
    using SnapshotSource = std::function<PrinterListSnapshot()>;

    explicit PrinterListWatcher(PrinterSession& session, SnapshotSource snapshots = TakePrinterSnapshot,
                                QObject* parent = nullptr);

    // Compares the printers with what was seen last time; true when they changed.
    bool CheckPrinters();

    const PrinterListSnapshot& Printers() const { return printers_; }

private:
    PrinterSession& session_;
    SnapshotSource snapshotSource_;
    PrinterListSnapshot printers_;
};

} // namespace tsubasa
