#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <optional>

namespace solvenar::lastlines {

// One of a text file's last lines: its first bytes, all of them unless the line is longer than asked.
struct Line
{
    QByteArray head; // without the line end
    bool cut = false; // the line goes on beyond head
};

// The last `count` lines of a text file, oldest first, found from the file's end, so that what comes
// before them is never read into memory: a huge log costs no more than the lines kept. Lines end in
// LF (a CR before it belongs to the line end); an empty file has no lines, and a last line without
// its end still counts. Nothing when the file cannot be opened or read.
std::optional<QList<Line>> read(const QString &path, qsizetype count, qsizetype maxLineBytes,
                                qsizetype chunkBytes = 1 << 16);

// Copies text with every line ended by CR LF (a lone LF gains its CR, a CR LF stays, a last line
// without its end gets one), a piece at a time, whatever its size. False when a read or write fails.
bool copyWithCrLf(QIODevice &from, QIODevice &to, qsizetype chunkBytes = 1 << 16);

} // namespace solvenar::lastlines
