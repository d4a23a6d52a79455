#include "platform/Processes.h"

#include <QProcess>

namespace solvenar {

bool RunAndWait(const QString &program, const QStringList &arguments, int waitMs)
{
    if (waitMs < 0)
        return QProcess::startDetached(program, arguments);
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return false;
    return process.waitForFinished(waitMs == 0 ? -1 : waitMs);
}

} // namespace solvenar
