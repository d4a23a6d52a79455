// The tag writer: what it stores in MP3, Ogg Vorbis and WAV files, and what it leaves alone.
#include "platform/audio/Encoder.h"
#include "platform/audio/TagWriter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sndfile.h>
#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <vector>

using namespace solvenar::audio;

namespace {

QString qs(const TagLib::String &s)
{
    // Converts through UTF-8 (to8Bit(true)) so non-ASCII tag text compares equal to the QString it
    // came from.
    return QString::fromStdString(s.to8Bit(true));
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Encodes one second at the encoder's own input format, sample rate times channels samples, and
// each encoder step must return 0.
void encodeSecond(FormatEncoder &encoder, const QString &path)
{
    QCOMPARE(encoder.open(path), 0);
    const PcmFormat f = encoder.inputFormat();
    std::vector<std::int16_t> samples(static_cast<size_t>(f.sampleRate * f.channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>((i * 37) % 20000 - 10000);
    QCOMPARE(encoder.write(samples), 0);
    QCOMPARE(encoder.close(), 0);
}

// Writes one second of 8 kHz mono 16-bit PCM with libsndfile, so the frame count can be checked
// after tagging.
void writeWav(const QString &path)
{
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    QVERIFY(file);
    std::vector<short> samples(8000, 1000);
    sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

// Includes a non-ASCII letter and an ampersand, so the text encoding of each tag is exercised.
TagWriter sampleTags()
{
    TagWriter w;
    w.Artist = QStringLiteral("Motörhead & Friends");
    w.Title = QStringLiteral("Ace of Spades");
    w.Comment = QStringLiteral("Radio ID: 0123ABCD");
    w.Software = QStringLiteral("Solvenar 1.0");
    w.Option = 1;
    return w;
}

} // namespace

class tst_TagWriter : public QObject
{
    Q_OBJECT

private slots:
    void tagsReadBackFromEveryTaggedFormat_data();
    void tagsReadBackFromEveryTaggedFormat();
    void mp3KeepsItsInfoFrameFirstAfterTheTag();
    void formatsWithoutTagsAreLeftAlone_data();
    void formatsWithoutTagsAreLeftAlone();
    void aMissingFileIsAFailure();

private:
    QTemporaryDir m_dir;
};

void tst_TagWriter::tagsReadBackFromEveryTaggedFormat_data()
{
    QTest::addColumn<QString>("ext");
    QTest::newRow("mp3") << QStringLiteral("mp3");
    QTest::newRow("ogg") << QStringLiteral("ogg");
    QTest::newRow("wav") << QStringLiteral("wav");
}

void tst_TagWriter::tagsReadBackFromEveryTaggedFormat()
{
    QFETCH(QString, ext);
    const QString path = m_dir.filePath(QStringLiteral("Capture0.") + ext);
    if (ext == QLatin1String("mp3"))
        encodeSecond(*makeMp3Encoder(Mp3Settings{}), path);
    else if (ext == QLatin1String("ogg"))
        encodeSecond(*makeOggEncoder(OggSetup{}), path);
    else
        writeWav(path);

    const TagWriter w = sampleTags();
    // write() returns 0 on success and a negative value on failure, as aMissingFileIsAFailure
    // checks.
    QCOMPARE(w.write(path), 0);

    const QByteArray name = QFile::encodeName(path);
    {
        // The generic FileRef checks the common fields first; the format-specific checks follow.
        TagLib::FileRef ref(name.constData());
        QVERIFY(!ref.isNull());
        QCOMPARE(qs(ref.tag()->artist()), w.Artist);
        QCOMPARE(qs(ref.tag()->title()), w.Title);
        QCOMPARE(qs(ref.tag()->comment()), w.Comment);
    }
    if (ext == QLatin1String("mp3")) {
        TagLib::MPEG::File f(name.constData());
        QVERIFY(f.hasID3v2Tag());
        // The ID3v2 tag must be version 2.3 (major version 3), and the software name goes into the
        // TSSE frame.
        QCOMPARE(f.ID3v2Tag()->header()->majorVersion(), 3u);
        QCOMPARE(qs(f.ID3v2Tag()->frameListMap()["TSSE"].front()->toString()), w.Software);
    } else if (ext == QLatin1String("ogg")) {
        TagLib::Ogg::Vorbis::File f(name.constData());
        // In Vorbis comments the software name is stored in the ENCODER field.
        QCOMPARE(qs(f.tag()->fieldListMap()["ENCODER"].front()), w.Software);
    } else {
        // A WAV file gets both a RIFF INFO chunk, with the software in ISFT, and an ID3v2 tag.
        TagLib::RIFF::WAV::File f(name.constData());
        QVERIFY(f.hasInfoTag());
        QCOMPARE(qs(f.InfoTag()->artist()), w.Artist);
        QCOMPARE(qs(f.InfoTag()->fieldText("ISFT")), w.Software);
        QVERIFY(f.hasID3v2Tag());
        QCOMPARE(qs(f.ID3v2Tag()->title()), w.Title);
        // The samples are untouched.
        SF_INFO info{};
        SNDFILE *sf = sf_open(name.constData(), SFM_READ, &info);
        QVERIFY(sf);
        // Still 8000 frames, as writeWav wrote them, shows the audio data survived tagging.
        QCOMPARE(info.frames, sf_count_t(8000));
        sf_close(sf);
    }
}

void tst_TagWriter::mp3KeepsItsInfoFrameFirstAfterTheTag()
{
    const QString path = m_dir.filePath(QStringLiteral("Capture1.mp3"));
    encodeSecond(*makeMp3Encoder(Mp3Settings{}), path);
    const QByteArray before = readAll(path);
    // Before tagging, the Info frame lies within the first 200 bytes.
    QVERIFY(before.left(200).contains("Info"));

    QCOMPARE(sampleTags().write(path), 0);
    const QByteArray after = readAll(path);
    QVERIFY(after.startsWith("ID3"));
    const auto b = [&](int i) { return static_cast<unsigned char>(after.at(i)); };
    // The ID3v2 size at bytes 6 to 9 is synchsafe, seven bits per byte with the most significant
    // first, and excludes the 10-byte header: bytes 00 00 02 01 give (2 << 7) | 1 = 257, so the
    // audio starts at offset 267.
    const int tagSize = 10 + ((b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9));
    // The audio follows the tag unchanged, beginning with the Info frame.
    QCOMPARE(after.mid(tagSize), before);

    // Decoding with the lame tool is optional; without it the test ends after the byte comparison.
    const QString lame = QStandardPaths::findExecutable(QStringLiteral("lame"));
    if (lame.isEmpty())
        return;
    QProcess p;
    p.start(lame, {QStringLiteral("--quiet"), QStringLiteral("--decode"), QStringLiteral("-t"), path,
                   m_dir.filePath(QStringLiteral("back.raw"))});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    // The test expects exactly one second of 16-bit stereo at 44100 Hz: 44100 × 2 × 2 = 176400
    // bytes.
    QCOMPARE(readAll(m_dir.filePath(QStringLiteral("back.raw"))).size(), 44100 * 2 * 2);
}

void tst_TagWriter::formatsWithoutTagsAreLeftAlone_data()
{
    QTest::addColumn<QString>("ext");
    QTest::newRow("raw") << QStringLiteral("raw");
    QTest::newRow("vox") << QStringLiteral("vox");
    QTest::newRow("726") << QStringLiteral("726");
}

void tst_TagWriter::formatsWithoutTagsAreLeftAlone()
{
    QFETCH(QString, ext);
    const QString path = m_dir.filePath(QStringLiteral("Capture0.") + ext);
    const QByteArray content(4000, '\x55');
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Formats the writer does not tag still return 0, and their 4000 bytes stay as they were.
    QCOMPARE(sampleTags().write(path), 0);
    QCOMPARE(readAll(path), content);
}

void tst_TagWriter::aMissingFileIsAFailure()
{
    // A missing file gives a negative result, and no file is created under that name.
    QVERIFY(sampleTags().write(m_dir.filePath(QStringLiteral("missing.mp3"))) < 0);
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("missing.mp3"))));
}

QTEST_GUILESS_MAIN(tst_TagWriter)
#include "tst_TagWriter.moc"
