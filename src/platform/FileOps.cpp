#include "platform/FileOps.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace solvenar::fileops {

RenameResult RenameNoReplace(const QString &from, const QString &to)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
        return RenameResult::Done;
    if (errno == EEXIST)
        return RenameResult::TargetExists;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return RenameResult::Failed;
    // A file system without the flag: a hard link refuses a taken name just the same.
    if (::link(src.constData(), dst.constData()) != 0)
        return errno == EEXIST ? RenameResult::TargetExists : RenameResult::Failed;
    ::unlink(src.constData());
    return RenameResult::Done;
}

} // namespace solvenar::fileops
