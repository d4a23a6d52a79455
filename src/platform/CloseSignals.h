#pragma once

#include <QObject>

class QSocketNotifier;

namespace solvenar {

// SIGTERM, SIGINT and SIGHUP as close requests: the signal handler only writes a byte into a socket
// pair, and the event loop turns each byte into closeRequested(). One per process.
class CloseSignals : public QObject
{
    Q_OBJECT
public:
    explicit CloseSignals(QObject *parent = nullptr);
    ~CloseSignals() override;

signals:
    void closeRequested();

private:
    void readSignal();
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace solvenar
