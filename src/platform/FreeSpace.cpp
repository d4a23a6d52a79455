/*
 * Reads the free bytes through QStorageInfo after trimming the path, and turns each failure (blank
 * or missing path, unusable volume, negative count) into -1.
 */
#include "platform/FreeSpace.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace solvenar {

double GetFreeSpace(const QString &path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty() || !QFileInfo::exists(trimmed))
        return -1;
    const QStorageInfo storage(trimmed);
    if (!storage.isValid() || !storage.isReady())
        return -1;
    const qint64 available = storage.bytesAvailable();
    return available < 0 ? -1 : static_cast<double>(available);
}

} // namespace solvenar
