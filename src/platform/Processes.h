#pragma once

#include <QString>
#include <QStringList>

namespace solvenar {

// Starts a program with an argument list, never through a shell. With waitMs below 0 it is not
// waited for; otherwise it is waited for up to waitMs (0: without a bound). Returns whether it
// started (and, when waited for, ended within the wait).
bool RunAndWait(const QString &program, const QStringList &arguments, int waitMs);

} // namespace solvenar
