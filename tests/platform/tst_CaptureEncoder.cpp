// The encoder of a capture slot: it keeps the format it was set up for and encodes one file at a time.
#include "platform/audio/CaptureEncoder.h"
#include "support/FileSizeLimit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <vector>

using namespace solvenar::audio;

using Setup = std::function<void(CaptureEncoder &)>;
// Lets a setup lambda be stored in a QTest data column.
Q_DECLARE_METATYPE(Setup)

namespace {

std::vector<std::int16_t> silence(int rate, int channels, int ms)
{
    // Frames are rate·ms/1000 times channels: at 44100 Hz in stereo, 100 ms is 4410 · 2 = 8820
    // samples.
    return std::vector<std::int16_t>(static_cast<size_t>(rate * ms / 1000 * channels), 0);
}

// Loud noise, so that no coder can squeeze it below its nominal rate.
std::vector<std::int16_t> noise(int rate, int channels, int ms)
{
    // A linear congruential generator with a fixed seed, so every run writes the same samples.
    std::vector<std::int16_t> out(static_cast<size_t>(rate * ms / 1000 * channels));
    std::uint32_t x = 12345;
    for (auto &s : out) {
        // Unsigned arithmetic wraps modulo 2^32, and the top 16 bits minus 32768 span the whole
        // int16 range.
        x = x * 1664525u + 1013904223u;
        s = static_cast<std::int16_t>(static_cast<int>(x >> 16) - 32768);
    }
    return out;
}

} // namespace

class tst_CaptureEncoder : public QObject
{
    Q_OBJECT

private slots:
    void everyFormatOpensWritesAndCloses_data();
    void everyFormatOpensWritesAndCloses();
    void aNewSetUpWaitsForTheNextOpen();
    void aRefusedSetUpFailsTheOpenAndLeavesNoFile();
    void aFullDiskFailsTheWriteAndStopsTheLength_data();
    void aFullDiskFailsTheWriteAndStopsTheLength();

private:
    // Shared by all tests; files that reuse a name are overwritten.
    QTemporaryDir m_dir;
};

void tst_CaptureEncoder::everyFormatOpensWritesAndCloses_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QString>("description");

    // An empty setup keeps the encoder's starting configuration, which must be MP3 at 160 kbps,
    // 44100 Hz, joint stereo.
    QTest::newRow("MP3 as made") << Setup([](CaptureEncoder &) {}) << QStringLiteral("mp3") << 44100 << 2
                                 << QStringLiteral("MP3 160 kbps 44100 Hz Joint Stereo");
    QTest::newRow("MP3 mono") << Setup([](CaptureEncoder &e) {
        Mp3Settings s;
        s.Channels = 1;
        s.Bitrate = 64;
        s.Frequency = 22050;
        e.setupMp3(s);
    }) << QStringLiteral("mp3") << 22050 << 1 << QStringLiteral("MP3 64 kbps 22050 Hz Mono");
    QTest::newRow("Ogg quality") << Setup([](CaptureEncoder &e) { e.setupOgg(44100, 2, 128, 0, 0, 5); })
                                 << QStringLiteral("ogg") << 44100 << 2 << QStringLiteral("OGG Quality 5 44100 Hz Stereo");
    QTest::newRow("WAV") << Setup([](CaptureEncoder &e) { e.setupWav(22050, 1, 16); }) << QStringLiteral("wav")
                         << 22050 << 1 << QStringLiteral("WAV 22050 Hz 16 bit");
    QTest::newRow("RAW") << Setup([](CaptureEncoder &e) { e.setupRaw(0, 8000, 2, 16); }) << QStringLiteral("raw")
                         << 8000 << 2 << QStringLiteral("RAW 8000 Hz");
    QTest::newRow("VOX") << Setup([](CaptureEncoder &e) { e.setupVox(8000); }) << QStringLiteral("vox") << 8000
                         << 1 << QStringLiteral("VOX 8000 Hz");
    QTest::newRow("G.726") << Setup([](CaptureEncoder &e) { e.setupG726(8000, 32); }) << QStringLiteral("726")
                           << 8000 << 1 << QStringLiteral("G.726 8000 Hz");
}

void tst_CaptureEncoder::everyFormatOpensWritesAndCloses()
{
    QFETCH(Setup, setup);
    QFETCH(QString, ext);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(QString, description);

    CaptureEncoder encoder;
    setup(encoder);
    // Compared by prefix, so the description may go on past the expected part.
    QVERIFY2(encoder.description().startsWith(description), qPrintable(encoder.description()));
    const QString path = m_dir.filePath(QStringLiteral("Capture0.") + ext);
    QCOMPARE(encoder.open(path, 0), 0);
    QCOMPARE(encoder.status(), 0);
    QCOMPARE(encoder.formatValue1(), rate);
    QCOMPARE(encoder.formatValue2(), channels);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(encoder.write(silence(rate, channels, 100)), 0);
    // Ten blocks of 100 ms must count exactly 1000 ms.
    QCOMPARE(encoder.lengthMs(), 1000);
    QCOMPARE(encoder.close(), 0);
    QVERIFY(!encoder.isOpen());
    QCOMPARE(encoder.lengthMs(), 1000); // the length stays readable after the close
    QVERIFY(QFileInfo(path).size() > 0);

    // The same configuration serves the next file.
    QCOMPARE(encoder.open(path, 0), 0);
    // Each open starts the length again from 0.
    QCOMPARE(encoder.lengthMs(), 0);
    QCOMPARE(encoder.close(), 0);
}

void tst_CaptureEncoder::aNewSetUpWaitsForTheNextOpen()
{
    CaptureEncoder encoder;
    const QString first = m_dir.filePath(QStringLiteral("first.mp3"));
    QCOMPARE(encoder.open(first, 0), 0);
    // Set while the MP3 file is open; it must take effect only at the next open.
    encoder.setupWav(8000, 1, 16);
    QCOMPARE(encoder.formatValue1(), 44100); // the open file's format still holds
    QCOMPARE(encoder.write(silence(44100, 2, 500)), 0);
    QCOMPARE(encoder.close(), 0);
    QFile f(first);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // An MP3 frame begins with a 0xFF sync byte, so the first file stayed MP3 despite the WAV
    // setup.
    QCOMPARE(static_cast<unsigned char>(f.read(1).at(0)), 0xFF);

    const QString second = m_dir.filePath(QStringLiteral("second.wav"));
    QCOMPARE(encoder.open(second, 0), 0);
    QCOMPARE(encoder.formatValue1(), 8000);
    QCOMPARE(encoder.close(), 0);
    QFile g(second);
    QVERIFY(g.open(QIODevice::ReadOnly));
    // A WAV file begins with "RIFF", so the second open used the new setup.
    QCOMPARE(g.read(4), QByteArray("RIFF"));
}

void tst_CaptureEncoder::aRefusedSetUpFailsTheOpenAndLeavesNoFile()
{
    CaptureEncoder encoder;
    // Unlike the accepted Ogg rows, this one has bitrate 0 with quality -1; the refusal must show
    // at open and in status, with no file created.
    encoder.setupOgg(44100, 2, 0, 0, 0, -1);
    const QString path = m_dir.filePath(QStringLiteral("refused.ogg"));
    QVERIFY(encoder.open(path, 0) < 0);
    QVERIFY(encoder.status() < 0);
    QVERIFY(!encoder.isOpen());
    QVERIFY(!QFile::exists(path));
    // With no open file, writes fail too.
    QVERIFY(encoder.write(silence(44100, 2, 100)) < 0);
}

void tst_CaptureEncoder::aFullDiskFailsTheWriteAndStopsTheLength_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    // From the nominal rates: 160 kbps = 20000, 22050 Hz · 2 bytes = 44100, 8000 · 2 · 2 = 32000,
    // and 4000 for both 4-bit VOX and 32 kbps G.726.
    QTest::addColumn<int>("bytesPerSecond"); // at least; 0 where the coder's rate varies

    QTest::newRow("MP3") << Setup([](CaptureEncoder &) {}) << QStringLiteral("mp3") << 44100 << 2 << 20000;
    QTest::newRow("Ogg") << Setup([](CaptureEncoder &e) { e.setupOgg(44100, 2, 128, 0, 0, -1); })
                         << QStringLiteral("ogg") << 44100 << 2 << 0;
    QTest::newRow("WAV") << Setup([](CaptureEncoder &e) { e.setupWav(22050, 1, 16); }) << QStringLiteral("wav")
                         << 22050 << 1 << 44100;
    QTest::newRow("RAW") << Setup([](CaptureEncoder &e) { e.setupRaw(0, 8000, 2, 16); }) << QStringLiteral("raw")
                         << 8000 << 2 << 32000;
    QTest::newRow("VOX") << Setup([](CaptureEncoder &e) { e.setupVox(8000); }) << QStringLiteral("vox") << 8000
                         << 1 << 4000;
    QTest::newRow("G.726") << Setup([](CaptureEncoder &e) { e.setupG726(8000, 32); }) << QStringLiteral("726")
                           << 8000 << 1 << 4000;
}

// The disk fills up in the middle of a capture: the write that does not reach the file fails, and
// from then on the length counts nothing more.
void tst_CaptureEncoder::aFullDiskFailsTheWriteAndStopsTheLength()
{
    QFETCH(Setup, setup);
    QFETCH(QString, ext);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bytesPerSecond);

    // The same limit for every format: 48 KiB.
    constexpr qint64 limitBytes = 48 * 1024;
    CaptureEncoder encoder;
    setup(encoder);
    const QString path = m_dir.filePath(QStringLiteral("Full.") + ext);
    QCOMPARE(encoder.open(path, 0), 0);
    const std::vector<std::int16_t> block = noise(rate, channels, 100);
    int status = 0;
    qint64 length = 0;
    int closed = 0;
    {
        // Scoped to this block, which also holds the close, so the close meets the full disk as
        // well.
        solvenar::test::FileSizeLimit full(limitBytes);
        // Up to 600 blocks, 60 s in all, stopping at the first failed write.
        for (int i = 0; i < 600 && status == 0; ++i)
            status = encoder.write(block);
        length = encoder.lengthMs();
        for (int i = 0; i < 10; ++i)
            QVERIFY(encoder.write(block) < 0);
        // Failed writes after the first one add nothing to the length.
        QCOMPARE(encoder.lengthMs(), length);
        closed = encoder.close();
    }
    QVERIFY2(status < 0, "no write failed");
    // The close cannot bring its remaining data to the file either, so it must fail.
    QVERIFY2(closed < 0, qPrintable(QString::number(closed)));
    QCOMPARE(encoder.lengthMs(), length);
    const qint64 size = QFileInfo(path).size();
    QVERIFY(size <= limitBytes);
    // Fewer than the 60 s that 600 blocks would have counted.
    QVERIFY2(length < 60000, qPrintable(QString::number(length)));
    if (bytesPerSecond > 0)
        QVERIFY2(length <= size * 1000 / bytesPerSecond + 100,
                 qPrintable(QStringLiteral("%1 ms counted, %2 bytes in the file").arg(length).arg(size)));
}

QTEST_GUILESS_MAIN(tst_CaptureEncoder)
#include "tst_CaptureEncoder.moc"
