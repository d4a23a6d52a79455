/*
 * Finds a file's last lines by scanning back from its end in chunks for LF bytes, then reads only
 * the first bytes of each kept line; copyWithCrLf rewrites line ends while copying chunk by chunk.
 * Memory follows the chunk size and the line limit, not the file size.
 */
#include "platform/LastLines.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <vector>

namespace solvenar::lastlines {

std::optional<QList<Line>> read(const QString &path, qsizetype count, qsizetype maxLineBytes, qsizetype chunkBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    // A short read counts as failure, so a file that shrinks during the scan yields nothing rather
    // than wrong lines.
    const auto readAt = [&file](qint64 at, qint64 length) -> std::optional<QByteArray> {
        if (!file.seek(at))
            return std::nullopt;
        QByteArray bytes = file.read(length);
        if (bytes.size() != length)
            return std::nullopt;
        return bytes;
    };

    QList<Line> lines;
    const qint64 size = file.size();
    if (size <= 0 || count <= 0)
        return lines;
    const std::optional<QByteArray> lastByte = readAt(size - 1, 1);
    if (!lastByte)
        return std::nullopt;
    // The file's final LF ends its last line; it starts none.
    const qint64 end = lastByte->at(0) == '\n' ? size - 1 : size;

    // Line starts, newest first: each LF found going back starts the line after it.
    std::vector<qint64> starts;
    qint64 pos = end;
    while (qsizetype(starts.size()) < count) {
        // Offset 0 starts the oldest line, since no LF comes before it.
        if (pos == 0) {
            starts.push_back(0);
            break;
        }
        const qint64 from = std::max<qint64>(0, pos - chunkBytes);
        const std::optional<QByteArray> chunk = readAt(from, pos - from);
        if (!chunk)
            return std::nullopt;
        size_t left = size_t(chunk->size());
        while (left > 0 && qsizetype(starts.size()) < count) {
            // Each search stops before the LF found last, so the starts come out newest first.
            const void *lf = memrchr(chunk->constData(), '\n', left);
            if (!lf)
                break;
            left = size_t(static_cast<const char *>(lf) - chunk->constData());
            starts.push_back(from + qint64(left) + 1);
        }
        pos = from;
    }
    std::reverse(starts.begin(), starts.end());

    lines.reserve(qsizetype(starts.size()));
    for (size_t i = 0; i < starts.size(); ++i) {
        // A line ends at the LF just before the next start; the last line ends at end. Example:
        // "a\nb\n" has end 3 and starts 0 and 2, so each line has length 1.
        const qint64 lineEnd = i + 1 < starts.size() ? starts[i + 1] - 1 : end;
        const qint64 length = lineEnd - starts[i];
        // One byte more than is kept tells a line's own CR from a cut.
        const qint64 wanted = std::min<qint64>(length, qint64(maxLineBytes) + 1);
        std::optional<QByteArray> head = readAt(starts[i], wanted);
        if (!head)
            return std::nullopt;
        Line line;
        line.cut = wanted < length;
        if (!line.cut && head->endsWith('\r'))
            head->chop(1);
        // Example with maxLineBytes 3: "abc\r" reads 4 bytes, drops its CR and stays whole, while
        // "abcd" reads 4 bytes and is cut to 3.
        if (head->size() > maxLineBytes) {
            head->truncate(maxLineBytes);
            line.cut = true;
        }
        line.head = std::move(*head);
        lines.append(std::move(line));
    }
    return lines;
}

bool copyWithCrLf(QIODevice &from, QIODevice &to, qsizetype chunkBytes)
{
    // previous carries over between chunks, so a CR that ends one chunk followed by an LF that
    // starts the next stays a single CR LF.
    char previous = 0;
    bool any = false;
    QByteArray out;
    while (true) {
        const QByteArray chunk = from.read(chunkBytes);
        if (chunk.isEmpty())
            break;
        any = true;
        out.clear();
        out.reserve(chunk.size() + chunk.size() / 8);
        for (const char c : chunk) {
            if (c == '\n' && previous != '\r')
                out += '\r';
            out += c;
            previous = c;
        }
        if (to.write(out) != out.size())
            return false;
    }
    // An empty read before the end means a read failed.
    if (!from.atEnd())
        return false;
    if (any && previous != '\n')
        return to.write(previous == '\r' ? QByteArray("\n") : QByteArray("\r\n")) > 0;
    return true;
}

} // namespace solvenar::lastlines
