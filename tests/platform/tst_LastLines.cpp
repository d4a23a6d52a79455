/*
 * Tests lastlines::read, which returns the last count lines of a file, each kept to at most
 * maxLineBytes bytes with a flag when something was cut. It also tests lastlines::copyWithCrLf,
 * which copies one device to another and ends every line with CR LF. read is checked against a
 * plain whole-file split for every count and chunk size, on one line far over the limit, and on a
 * missing file and a folder. The copy is checked for every chunk size, and init gives each test a
 * fresh temporary folder.
 */
#include "platform/LastLines.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace solvenar;

namespace {

// The whole file split the plain way: what reading from the end must agree with.
QList<lastlines::Line> splitWhole(const QByteArray &bytes, qsizetype count, qsizetype maxLineBytes)
{
    // The reference result drops the empty piece after a final LF, so "\n" gives one empty line
    // and an empty file gives none. One CR before each LF is removed, so "a\r\r\n" keeps one CR.
    // With limit 8, "012345678" gives "01234567" marked cut, while "01234567\r" gives "01234567"
    // uncut.
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<lastlines::Line> out;
    // Only the last count lines are kept; max keeps the start at 0 when the file has fewer.
    for (qsizetype i = std::max<qsizetype>(0, lines.size() - count); i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        const bool cut = line.size() > maxLineBytes;
        out.append({line.left(maxLineBytes), cut});
    }
    return out;
}

QString describe(const QList<lastlines::Line> &lines)
{
    // Percent-encoding makes CR and other control bytes visible when a comparison fails, and "..."
    // marks a cut line.
    QStringList parts;
    for (const lastlines::Line &line : lines)
        parts << QString::fromLatin1(line.head.toPercentEncoding()) + (line.cut ? QStringLiteral("...") : QString());
    return parts.join(QLatin1Char('|'));
}

} // namespace

// The last lines of a text file read from its end, and the CR LF copy, on real files.
class tst_LastLines : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // A fresh folder before every test run, so each one writes log.txt into an empty place.
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
    }
    void lastLinesAgreeWithTheWholeFileSplit_data();
    void lastLinesAgreeWithTheWholeFileSplit();
    void aHugeLineIsReadOnlyInPart();
    void aMissingFileIsNothing();
    void copyEndsEveryLineWithCrLf_data();
    void copyEndsEveryLineWithCrLf();

private:
    QString write(const QByteArray &bytes)
    {
        // Always writes log.txt, truncating what an earlier write left; if the file cannot be
        // opened the path is still returned.
        const QString path = m_tmp->filePath(QStringLiteral("log.txt"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
        return path;
    }
    std::unique_ptr<QTemporaryDir> m_tmp;
};

void tst_LastLines::lastLinesAgreeWithTheWholeFileSplit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("one line end only") << QByteArray("\n");
    QTest::newRow("one CR LF only") << QByteArray("\r\n");
    QTest::newRow("one line without end") << QByteArray("alpha");
    QTest::newRow("CR LF lines") << QByteArray("one\r\ntwo\r\nthree\r\n");
    QTest::newRow("LF lines") << QByteArray("one\ntwo\nthree\n");
    QTest::newRow("last line without end") << QByteArray("one\r\ntwo\r\nthree");
    QTest::newRow("blank lines between and at the end") << QByteArray("one\n\n\ntwo\n\n");
    QTest::newRow("bare CR at the end") << QByteArray("one\r\ntwo\r");
    QTest::newRow("two CRs before LF") << QByteArray("one\r\r\ntwo\r\n");
    QTest::newRow("CR inside a line") << QByteArray("o\rne\ntwo\n");
    QTest::newRow("long and short lines") << QByteArray("0123456789abcdef\nxy\n0123456789abcdefghij\r\nz\r\n");
    QTest::newRow("long last line") << QByteArray("a\nb\n0123456789abcdefghijklmnop");
    QTest::newRow("line exactly the limit with CR") << QByteArray("a\n01234567\r\nb\n");
    QTest::newRow("line one over the limit") << QByteArray("a\n012345678\nb\n");
}

// Every count and every chunk size, down to one byte, so that each line end falls on a chunk edge.
void tst_LastLines::lastLinesAgreeWithTheWholeFileSplit()
{
    QFETCH(QByteArray, bytes);
    const QString path = write(bytes);
    constexpr qsizetype maxLineBytes = 8;
    for (qsizetype count = 1; count <= 8; ++count) {
        // Chunk sizes run to two past the file size, so one chunk holding the whole file and one
        // larger than it are both covered, and read must succeed every time, even on the empty
        // file.
        for (qsizetype chunk = 1; chunk <= bytes.size() + 2; ++chunk) {
            const std::optional<QList<lastlines::Line>> got = lastlines::read(path, count, maxLineBytes, chunk);
            QVERIFY(got);
            QCOMPARE(describe(*got), describe(splitWhole(bytes, count, maxLineBytes)));
        }
    }
}

// A log of one huge line and a few after it: each comes back with at most the bytes asked for.
void tst_LastLines::aHugeLineIsReadOnlyInPart()
{
    QByteArray bytes = "first\r\n";
    // 3 << 20 bytes of 'x' make one line of 3 MiB, far over the 100-byte limit.
    bytes += QByteArray(3 << 20, 'x') + "\r\n";
    bytes += "after 1\r\nafter 2\r\n";
    const QString path = write(bytes);
    const std::optional<QList<lastlines::Line>> got = lastlines::read(path, 3, 100);
    QVERIFY(got);
    QCOMPARE(got->size(), 3);
    QCOMPARE(got->at(0).head, QByteArray(100, 'x'));
    QVERIFY(got->at(0).cut);
    QCOMPARE(got->at(1).head, QByteArray("after 1"));
    QVERIFY(!got->at(1).cut);
    QCOMPARE(got->at(2).head, QByteArray("after 2"));
    // Asking for 10 lines returns only the 4 the file has, starting with "first".
    const std::optional<QList<lastlines::Line>> all = lastlines::read(path, 10, 100);
    QVERIFY(all);
    QCOMPARE(all->size(), 4);
    QCOMPARE(all->at(0).head, QByteArray("first"));
}

void tst_LastLines::aMissingFileIsNothing()
{
    // A missing file and a folder both give an empty optional, not an empty list.
    QVERIFY(!lastlines::read(m_tmp->filePath(QStringLiteral("none.txt")), 10, 100));
    QVERIFY(!lastlines::read(m_tmp->path(), 10, 100)); // a folder is no text file
}

void tst_LastLines::copyEndsEveryLineWithCrLf_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("copy");
    // Each LF without a CR before it gains one, a last line with no end gets CR LF, and a bare CR
    // at the very end becomes CR LF. A CR inside a line, or two CRs before an LF, is left as it
    // is.
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("CR LF stays") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("LF gains its CR") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("last line ended") << QByteArray("a\nb") << QByteArray("a\r\nb\r\n");
    QTest::newRow("bare CR at the end") << QByteArray("a\nb\r") << QByteArray("a\r\nb\r\n");
    QTest::newRow("lone LF") << QByteArray("\n") << QByteArray("\r\n");
    QTest::newRow("CR inside a line") << QByteArray("a\rb\n") << QByteArray("a\rb\r\n");
    QTest::newRow("two CRs before LF") << QByteArray("a\r\r\n") << QByteArray("a\r\r\n");
    QTest::newRow("blank lines") << QByteArray("a\n\n\r\n") << QByteArray("a\r\n\r\n\r\n");
}

// Chunks of every size, so that a CR and its LF fall apart.
void tst_LastLines::copyEndsEveryLineWithCrLf()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, copy);
    // Chunk sizes run to one past the input length, so even empty input runs once; both buffers
    // are remade each pass so every copy starts at byte 0 into an empty output.
    for (qsizetype chunk = 1; chunk <= bytes.size() + 1; ++chunk) {
        QBuffer in(&bytes);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray written;
        QBuffer out(&written);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(lastlines::copyWithCrLf(in, out, chunk));
        QCOMPARE(written, copy);
    }
}

QTEST_GUILESS_MAIN(tst_LastLines)
#include "tst_LastLines.moc"
