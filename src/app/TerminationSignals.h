#pragma once
// SIGTERM (logout, shutdown, `kill`) and SIGHUP (the terminal closed) as a
// Qt signal, so that the program can save what was entered before it ends.
// The handler only writes a byte to a pipe; everything else happens in the
// event loop.
#include <QObject>

class QSocketNotifier;

namespace tsubasa {

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace tsubasa
