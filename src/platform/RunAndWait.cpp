#include "platform/RunAndWait.h"

#include <QProcess>

namespace solvenar {

qint64 RunAndWait(const QString &program, const QStringList &arguments, int timeoutMs, int *waitResult, bool noWait)
{
    if (noWait) {
        QProcess::startDetached(program, arguments);
        return 0;
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.setInputChannelMode(QProcess::ForwardedInputChannel);
    child.start(program, arguments, QIODevice::NotOpen);
    if (!child.waitForStarted(-1))
        return 0;
    const qint64 pid = child.processId();
    const bool ended = child.waitForFinished(timeoutMs > 0 ? timeoutMs : -1);
    if (waitResult)
        *waitResult = ended ? 0 : 1;
    if (!ended)
        child.kill(); // SIGKILL: the child is gone at once and only reaped as this object goes
    return pid;
}

} // namespace solvenar
