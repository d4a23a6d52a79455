#include "platform/RunAndWait.h"

#include <QCoreApplication>
#include <QProcess>

#include <memory>

namespace solvenar {

qint64 RunAndWait(const QString &program, const QStringList &arguments, int timeoutMs, int *waitResult, bool noWait)
{
    if (noWait) {
        QProcess::startDetached(program, arguments);
        return 0;
    }
    auto child = std::make_unique<QProcess>();
    child->setProcessChannelMode(QProcess::ForwardedChannels);
    child->setInputChannelMode(QProcess::ForwardedInputChannel);
    child->start(program, arguments, QIODevice::NotOpen);
    if (!child->waitForStarted(-1))
        return 0;
    const qint64 pid = child->processId();
    const bool ended = child->waitForFinished(timeoutMs > 0 ? timeoutMs : -1);
    if (waitResult)
        *waitResult = ended ? 0 : 1;
    if (!ended) {
        // The child is ended but its end is not waited for: a QProcess that went now would wait in
        // its destructor. It goes once the event loop has seen the child end (or with the program).
        QProcess *killed = child.release();
        killed->setParent(QCoreApplication::instance());
        QObject::connect(killed, &QProcess::finished, killed, &QObject::deleteLater);
        killed->kill();
    }
    return pid;
}

} // namespace solvenar
