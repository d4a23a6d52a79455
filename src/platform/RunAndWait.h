#pragma once

#include <QString>
#include <QStringList>

namespace solvenar {

// Starts a program with an argument list (never through a shell, so no argument is ever taken apart
// or interpreted) and, unless noWait is set, waits for it to end: without limit for a time-out of 0,
// otherwise at most timeoutMs; a wait that runs out or fails ends the child without waiting for it.
// Returns the child's process ID when it waited, 0 when it did not wait or the program could not be
// started. waitResult (when given) is written only when it waited: 0 once the child has ended,
// 1 when the wait ran out or failed.
qint64 RunAndWait(const QString &program, const QStringList &arguments, int timeoutMs = 0,
                  int *waitResult = nullptr, bool noWait = false);

} // namespace solvenar
