#pragma once

#include <QString>
#include <QStringList>

namespace solvenar {

// Starts a program with an argument list, never through a shell, and leaves it running on its own
// (it outlives this program). False when it could not be started.
bool StartProgram(const QString &program, const QStringList &arguments);

} // namespace solvenar
