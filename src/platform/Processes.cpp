/*
 * Wraps QProcess::startDetached, passing the program and arguments straight through.
 */
#include "platform/Processes.h"

#include <QProcess>

namespace solvenar {

bool StartProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace solvenar
