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

bool AppendLines(const QString &path, const QByteArray &lines)
{
    QFile file(path);
    // Every write lands at the end whatever was read; a file that cannot be read is still appended to.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered)) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        return file.write(lines) == lines.size();
    }
    QByteArray bytes = lines;
    char last = '\n';
    if (const qint64 size = file.size(); size > 0 && file.seek(size - 1) && file.getChar(&last)
                                         && last != '\n' && last != '\r')
        bytes.prepend("\r\n");
    return file.write(bytes) == bytes.size();
}

} // namespace solvenar::fileops
