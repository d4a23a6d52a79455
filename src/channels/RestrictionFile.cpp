/*
 * Turns the restriction lists into a line-based text file, where each line is a list digit, the
 * entry's UTF-8 text and CR LF. writeLists replaces the whole file in one step through QSaveFile,
 * while appendEntry adds a single line at the end. entryText flattens a text to one line before it
 * is written.
 */
#include "channels/RestrictionFile.h"

#include "platform/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace solvenar::restrictionfile {

namespace {

// The list number is written in decimal with no separator, so list 2 and text "Abc" give the bytes
// "2Abc\r\n".
QByteArray line(int list, const QString &text)
{
    return QByteArray::number(list) + text.toUtf8() + QByteArrayLiteral("\r\n");
}

} // namespace

QString entryText(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out.trimmed();
}

bool writeLists(const QString &filePath, const Restrictions::Lists &lists, QString *error)
{
    QByteArray content;
    for (int list = 0; list < Restrictions::ListCount; ++list) {
        const QStringList &entries = lists[static_cast<size_t>(list)];
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // Only neighbours are compared: "a", "A", "a" writes one line, but "a", "b", "a"
            // writes three.
            if (i > 0 && entries[i].compare(entries[i - 1], Qt::CaseInsensitive) == 0)
                continue;
            content += line(list, entries[i]);
        }
    }
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool appendEntry(const QString &filePath, int list, const QString &text)
{
    if (list < 0 || list >= Restrictions::ListCount)
        return false;
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    return fileops::AppendLines(filePath, line(list, text));
}

} // namespace solvenar::restrictionfile
