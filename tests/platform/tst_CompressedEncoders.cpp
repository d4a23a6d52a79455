// The MP3 and Ogg Vorbis encoders: the bytes they write, what decodes back, and what they refuse.
#include "platform/audio/Encoder.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <vorbis/vorbisfile.h>

#include <cmath>
#include <vector>

using namespace solvenar::audio;

// Declaring both settings types as metatypes lets QTest data columns carry them as whole values.
Q_DECLARE_METATYPE(solvenar::audio::Mp3Settings)
Q_DECLARE_METATYPE(solvenar::audio::OggSetup)

namespace {

// A 440 Hz tone at half scale (both channels alike), the kind of input an encoder should keep.
std::vector<std::int16_t> tone(int rate, int channels, int frames)
{
    // Samples are interleaved, so frame i fills indices i*channels up to i*channels+channels-1,
    // and every channel gets the same value.
    std::vector<std::int16_t> samples(static_cast<size_t>(frames * channels));
    for (int i = 0; i < frames; ++i) {
        // 16000 is about half the 16-bit range, so the tone's RMS is 16000/sqrt(2), about 11314,
        // the level the decode tests check for.
        const double v = 16000.0 * std::sin(2.0 * M_PI * 440.0 * i / rate);
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i * channels + c)] = static_cast<std::int16_t>(v);
    }
    return samples;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened yields an empty array rather than an error.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Encodes `seconds` of tone in blocks of 4410 frames, as the recorder's buffers arrive.
int encode(FormatEncoder &encoder, const QString &path, double seconds)
{
    // A negative open status is returned as it is and nothing is written; the tone is sized from
    // the encoder's own input format, so a mono or 48 kHz encoder gets matching samples.
    const int status = encoder.open(path);
    if (status < 0)
        return status;
    const PcmFormat f = encoder.inputFormat();
    const auto samples = tone(f.sampleRate, f.channels, static_cast<int>(seconds * f.sampleRate));
    // The block is counted in samples, not frames: 4410 frames times the channel count. For
    // example, 2 s at 44100 Hz stereo is 176400 samples, exactly 20 blocks of 8820; otherwise the
    // last block is shorter.
    const size_t block = static_cast<size_t>(4410 * f.channels);
    for (size_t at = 0; at < samples.size(); at += block) {
        const size_t n = std::min(block, samples.size() - at);
        // A negative write result stops encoding and is passed up; otherwise close's result
        // becomes encode's result, which the tests expect to be 0.
        const int w = encoder.write(std::span<const std::int16_t>(samples.data() + at, n));
        if (w < 0)
            return w;
    }
    return encoder.close();
}

// The fields of the 4-byte MPEG audio frame header that the tests check, kept as the raw bit-field
// values.
struct FrameHeader
{
    int version = 0; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    bool crc = false;
    int bitrateIndex = 0;
    int rateIndex = 0;
    int channelMode = 0; // 0 stereo, 1 joint, 2 dual, 3 mono
    int emphasis = 0;
};

// Decodes bytes 1 to 3 from offset at. The version is bits 4-3 of byte 1, and the protection bit
// is bit 0 of byte 1, which is 0 when a CRC follows. Byte 2 holds the bitrate index in its top
// four bits and the sample-rate index in the next two, and byte 3 holds the channel mode in its
// top two bits and emphasis in its low two. Call frameSync first so that the bytes exist.
FrameHeader frameHeader(const QByteArray &bytes, int at)
{
    const auto b = [&](int i) { return static_cast<unsigned char>(bytes.at(at + i)); };
    FrameHeader h;
    h.version = (b(1) >> 3) & 3;
    h.crc = (b(1) & 1) == 0;
    h.bitrateIndex = b(2) >> 4;
    h.rateIndex = (b(2) >> 2) & 3;
    h.channelMode = b(3) >> 6;
    h.emphasis = b(3) & 3;
    return h;
}

// A frame starts with eleven set sync bits, all of byte 0 and the top three of byte 1; the size
// check needs more than four bytes from at, so frameHeader can then read bytes 1 to 3.
bool frameSync(const QByteArray &bytes, int at)
{
    return bytes.size() > at + 4 && static_cast<unsigned char>(bytes.at(at)) == 0xFF
        && (static_cast<unsigned char>(bytes.at(at + 1)) & 0xE0) == 0xE0;
}

// The tag a LAME stream carries in its first frame: "Xing" for variable, "Info" for constant rate.
QByteArray firstFrameTag(const QByteArray &bytes, int at)
{
    // Only the first 200 bytes are searched, and Xing is tested first, so a frame holding both
    // names reports Xing and a stream with neither gives an empty array.
    const QByteArray frame = bytes.mid(at, 200);
    if (frame.contains("Xing"))
        return "Xing";
    if (frame.contains("Info"))
        return "Info";
    return {};
}

} // namespace

class tst_CompressedEncoders : public QObject
{
    Q_OBJECT

private slots:
    void mp3FramesCarryTheSettings_data();
    void mp3FramesCarryTheSettings();
    void mp3DecodesBackToTheInputLength();
    void mp3RefusesWhatCannotBeEncoded_data();
    void mp3RefusesWhatCannotBeEncoded();
    void mp3DescriptionNamesTheConfiguration_data();
    void mp3DescriptionNamesTheConfiguration();
    void oggStreamDecodesBackInItsMode_data();
    void oggStreamDecodesBackInItsMode();
    void oggRefusesWhatCannotBeEncoded_data();
    void oggRefusesWhatCannotBeEncoded();
    void oggDescriptionNamesTheConfiguration_data();
    void oggDescriptionNamesTheConfiguration();
    void openFailsWithMinusErrnoForAMissingFolder();

private:
    // One temporary folder serves the whole test object, and data rows reuse the same file names
    // inside it.
    QTemporaryDir m_dir;
};

// Each row gives settings, the header fields expected in the first frame and the expected tag. s =
// {} resets to the defaults before each row so only the named fields differ; the defaults are
// expected to give version 3 (MPEG-1), rate index 0 (44.1 kHz), bitrate index 10 and joint stereo.
void tst_CompressedEncoders::mp3FramesCarryTheSettings_data()
{
    QTest::addColumn<Mp3Settings>("settings");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("rateIndex");
    QTest::addColumn<int>("bitrateIndex"); // -1: varies (not checked)
    QTest::addColumn<int>("channelMode");
    QTest::addColumn<bool>("crc");
    QTest::addColumn<int>("emphasis");
    QTest::addColumn<QByteArray>("tag");

    Mp3Settings s;
    QTest::newRow("defaults: 160 kbps joint stereo with Info") << s << 3 << 0 << 10 << 1 << false << 0
                                                               << QByteArray("Info");
    s = {};
    s.VBRHeader = false;
    QTest::newRow("no VBR header: no Info frame") << s << 3 << 0 << 10 << 1 << false << 0 << QByteArray();
    s = {};
    s.TypeStereo = 1;
    s.Bitrate = 128;
    QTest::newRow("simple stereo 128") << s << 3 << 0 << 9 << 0 << false << 0 << QByteArray("Info");
    s = {};
    s.TypeStereo = 3;
    QTest::newRow("forced joint stereo") << s << 3 << 0 << 10 << 1 << false << 0 << QByteArray("Info");
    s = {};
    s.Channels = 1;
    s.Bitrate = 64;
    QTest::newRow("mono 64") << s << 3 << 0 << 5 << 3 << false << 0 << QByteArray("Info");
    s = {};
    s.TypeStereo = 4;
    QTest::newRow("dual channel") << s << 3 << 0 << 10 << 2 << false << 0 << QByteArray("Info");
    s = {};
    s.IncludeCRC = true;
    s.Quality = 12;
    s.VBRQuality = -3;
    // Quality 12 and VBRQuality -3 lie outside their ranges, and the row expects the encoder to
    // bring them back and still write a normal frame rather than refuse.
    QTest::newRow("CRC, qualities out of range brought back") << s << 3 << 0 << 10 << 1 << true << 0 << QByteArray("Info");
    s = {};
    s.DeEmphasis = 1;
    QTest::newRow("de-emphasis 50/15") << s << 3 << 0 << 10 << 1 << false << 1 << QByteArray("Info");
    s = {};
    s.DeEmphasis = 2;
    // DeEmphasis 2 shows up as emphasis field 3, because field value 2 is reserved in the MPEG
    // header and 3 stands for CCITT J.17.
    QTest::newRow("de-emphasis CCITT J.17") << s << 3 << 0 << 10 << 1 << false << 3 << QByteArray("Info");
    s = {};
    s.Frequency = 48000;
    s.Bitrate = 192;
    QTest::newRow("48 kHz 192") << s << 3 << 1 << 11 << 1 << false << 0 << QByteArray("Info");
    s = {};
    s.Frequency = 22050;
    s.Bitrate = 64;
    // Below 32 kHz the header version changes: 22050 Hz is MPEG-2 with rate index 0 again, and
    // 8000 Hz is MPEG-2.5 with rate index 2.
    QTest::newRow("22.05 kHz is MPEG-2") << s << 2 << 0 << 8 << 1 << false << 0 << QByteArray("Info");
    s = {};
    s.Frequency = 8000;
    s.Bitrate = 32;
    s.Channels = 1;
    QTest::newRow("8 kHz is MPEG-2.5") << s << 0 << 2 << 4 << 3 << false << 0 << QByteArray("Info");
    // Every VBR method from 0 to 3 must mark its first frame Xing; its bitrate index is passed as
    // -1 so it is not checked.
    for (int method : {0, 1, 2, 3}) {
        s = {};
        s.VBRCodingMethod = method;
        s.VBRQuality = 2;
        QTest::addRow("VBR method %d with Xing", method) << s << 3 << 0 << -1 << 1 << false << 0
                                                         << QByteArray("Xing");
    }
    s = {};
    s.VBRCodingMethod = 4;
    s.VBRTargetBitrate = 96;
    QTest::newRow("ABR with Xing") << s << 3 << 0 << -1 << 1 << false << 0 << QByteArray("Xing");
    s = {};
    s.VBRCodingMethod = 2;
    s.VBRHeader = false;
    QTest::newRow("VBR without header") << s << 3 << 0 << -1 << 1 << false << 0 << QByteArray();
    s = {};
    s.ShortBlocks = true;
    s.DifferentBlockTypes = true;
    s.BitReservoir = true;
    s.ComplyISO = true;
    s.ATHControl = 2;
    s.HighPassFrequency = 400;
    s.LowPassFrequency = 15000;
    QTest::newRow("expert switches and filters") << s << 3 << 0 << 10 << 1 << false << 0 << QByteArray("Info");
}

void tst_CompressedEncoders::mp3FramesCarryTheSettings()
{
    QFETCH(Mp3Settings, settings);
    QFETCH(int, version);
    QFETCH(int, rateIndex);
    QFETCH(int, bitrateIndex);
    QFETCH(int, channelMode);
    QFETCH(bool, crc);
    QFETCH(int, emphasis);
    QFETCH(QByteArray, tag);

    const QString path = m_dir.filePath(QStringLiteral("frames.mp3"));
    auto encoder = makeMp3Encoder(settings);
    QCOMPARE(encode(*encoder, path, 1.0), 0);
    const QByteArray bytes = readAll(path);

    QVERIFY2(!bytes.startsWith("ID3"), "the encoder writes no tags of its own");
    // The stream must begin with a frame header at byte 0, with nothing before it.
    QVERIFY(frameSync(bytes, 0));
    const FrameHeader h = frameHeader(bytes, 0);
    QCOMPARE(h.version, version);
    QCOMPARE(h.rateIndex, rateIndex);
    // The bitrate index is compared whenever the row gives one: here when a tag is expected, after
    // the tag check when none is, and never for rows with -1.
    if (bitrateIndex >= 0 && !tag.isEmpty())
        QCOMPARE(h.bitrateIndex, bitrateIndex);
    QCOMPARE(h.channelMode, channelMode);
    QCOMPARE(h.crc, crc);
    QCOMPARE(h.emphasis, emphasis);
    QCOMPARE(firstFrameTag(bytes, 0), tag);
    if (bitrateIndex >= 0 && tag.isEmpty())
        QCOMPARE(h.bitrateIndex, bitrateIndex);
}

void tst_CompressedEncoders::mp3DecodesBackToTheInputLength()
{
    // Decoding needs the lame command-line tool, and without it the test is skipped rather than
    // failed.
    const QString lame = QStandardPaths::findExecutable(QStringLiteral("lame"));
    if (lame.isEmpty())
        QSKIP("no MP3 decoder here");
    const QString path = m_dir.filePath(QStringLiteral("decode.mp3"));
    auto encoder = makeMp3Encoder(Mp3Settings{});
    QCOMPARE(encode(*encoder, path, 2.0), 0);
    // lengthMs must report the input duration, 2000 ms for 2 s of tone.
    QCOMPARE(encoder->lengthMs(), 2000);

    const QString raw = m_dir.filePath(QStringLiteral("decode.raw"));
    QProcess p;
    // --decode with -t writes raw PCM without a WAV header, so the output size is exactly the
    // sample bytes.
    p.start(lame, {QStringLiteral("--quiet"), QStringLiteral("--decode"), QStringLiteral("-t"), path, raw});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    // The expected size is 2 s times 44100 frames times 2 channels times 2 bytes, 352800 bytes.
    const QByteArray pcm = readAll(raw);
    // With the Info frame the decoder drops the encoder's delay and padding: exactly the input comes back.
    QCOMPARE(pcm.size(), 2 * 44100 * 2 * 2);
    const auto *s = reinterpret_cast<const std::int16_t *>(pcm.constData());
    double energy = 0;
    for (int i = 0; i < pcm.size() / 2; ++i)
        energy += double(s[i]) * s[i];
    const double rms = std::sqrt(energy / (pcm.size() / 2));
    // The RMS must lie within 1000 of the tone's 11314, which leaves room for lossy coding but
    // fails on a silent or badly distorted result.
    QVERIFY2(std::abs(rms - 16000 / std::sqrt(2.0)) < 1000, qPrintable(QString::number(rms)));
}

// Each row is a configuration that open must refuse. They are a zero rate in constant or average
// mode, and a method outside the list that falls back to constant rate and so meets its zero rate.
// The last two are a sample rate MP3 lacks and a rate of 0.
void tst_CompressedEncoders::mp3RefusesWhatCannotBeEncoded_data()
{
    QTest::addColumn<Mp3Settings>("settings");
    Mp3Settings s;
    s.Bitrate = 0;
    QTest::newRow("constant bit rate 0") << s;
    s = {};
    s.VBRCodingMethod = 4;
    s.VBRTargetBitrate = 0;
    QTest::newRow("average bit rate 0") << s;
    s = {};
    s.VBRCodingMethod = -2; // a method outside the list codes at the constant rate
    s.Bitrate = 0;
    QTest::newRow("unlisted method, bit rate 0") << s;
    s = {};
    s.Frequency = 12345;
    QTest::newRow("sample rate MP3 does not have") << s;
    s = {};
    s.Frequency = 0;
    QTest::newRow("sample rate 0") << s;
}

void tst_CompressedEncoders::mp3RefusesWhatCannotBeEncoded()
{
    QFETCH(Mp3Settings, settings);
    const QString path = m_dir.filePath(QStringLiteral("refused.mp3"));
    auto encoder = makeMp3Encoder(settings);
    // A refused open must leave no file behind and later writes must fail, but close on the
    // unopened encoder must still return 0.
    QVERIFY(encoder->open(path) < 0);
    QVERIFY(!QFile::exists(path));
    QVERIFY(encoder->write(tone(44100, 2, 100)) < 0);
    QCOMPARE(encoder->close(), 0);
}

// Rows build on each other until s = {} resets, so mono at 22050 Hz carries over to the next two
// rows. The description shows the rate actually coded: 320 kbps does not exist at 22050 Hz and
// comes out as 160, and 150 at 44100 Hz becomes 160.
void tst_CompressedEncoders::mp3DescriptionNamesTheConfiguration_data()
{
    QTest::addColumn<Mp3Settings>("settings");
    QTest::addColumn<QString>("text");
    Mp3Settings s;
    QTest::newRow("defaults") << s << QStringLiteral("MP3 160 kbps 44100 Hz Joint Stereo");
    s.Channels = 1;
    s.Bitrate = 64;
    s.Frequency = 22050;
    QTest::newRow("mono") << s << QStringLiteral("MP3 64 kbps 22050 Hz Mono");
    s.Bitrate = 320;
    QTest::newRow("a rate MPEG lacks at the sample rate: the rate coded") << s << QStringLiteral("MP3 160 kbps 22050 Hz Mono");
    s.Bitrate = 150;
    s.Frequency = 44100;
    QTest::newRow("a rate between two of MPEG's") << s << QStringLiteral("MP3 160 kbps 44100 Hz Mono");
    s = {};
    s.TypeStereo = 1;
    QTest::newRow("simple stereo") << s << QStringLiteral("MP3 160 kbps 44100 Hz Stereo");
    s.TypeStereo = 3;
    QTest::newRow("forced joint") << s << QStringLiteral("MP3 160 kbps 44100 Hz Forced Joint Stereo");
    s.TypeStereo = 4;
    QTest::newRow("dual channel") << s << QStringLiteral("MP3 160 kbps 44100 Hz Dual Channel");
    s = {};
    s.VBRCodingMethod = 3;
    s.VBRQuality = 2;
    // VBR is described by its quality and ABR by its target rate, which the defaults leave at 128
    // kbps since this row never sets it.
    QTest::newRow("VBR") << s << QStringLiteral("MP3 VBR Quality 2 44100 Hz Joint Stereo");
    s.VBRCodingMethod = 4;
    QTest::newRow("ABR") << s << QStringLiteral("MP3 ABR 128 kbps 44100 Hz Joint Stereo");
    // Method values outside the list, below or above, are described as constant-rate coding at the
    // default 160 kbps.
    s.VBRCodingMethod = -2;
    QTest::newRow("unlisted method below") << s << QStringLiteral("MP3 160 kbps 44100 Hz Joint Stereo");
    s.VBRCodingMethod = 5;
    QTest::newRow("unlisted method above") << s << QStringLiteral("MP3 160 kbps 44100 Hz Joint Stereo");
}

void tst_CompressedEncoders::mp3DescriptionNamesTheConfiguration()
{
    QFETCH(Mp3Settings, settings);
    QFETCH(QString, text);
    QCOMPARE(makeMp3Encoder(settings)->description(), text);
}

// As the expected values show, the third to fifth setup values are the nominal, lower and upper
// rates in kbps and the last is the quality, -1 for none. In quality mode the stream reports a
// nominal 160000 whatever nominal value was given (128 here), and its bounds are not checked.
void tst_CompressedEncoders::oggStreamDecodesBackInItsMode_data()
{
    QTest::addColumn<OggSetup>("setup");
    QTest::addColumn<long>("nominal"); // bit/s
    QTest::addColumn<long>("lower");   // -1 for no limit; 0 not checked (quality mode)
    QTest::addColumn<long>("upper");

    QTest::newRow("nominal 160") << OggSetup{44100, 2, 160, 0, 0, -1} << 160000L << -1L << -1L;
    QTest::newRow("managed 128 to 192") << OggSetup{44100, 2, 160, 128, 192, -1} << 160000L << 128000L << 192000L;
    QTest::newRow("quality 5") << OggSetup{44100, 2, 128, 0, 0, 5} << 160000L << 0L << 0L;
    QTest::newRow("mono nominal 64") << OggSetup{44100, 1, 64, 0, 0, -1} << 64000L << -1L << -1L;
}

void tst_CompressedEncoders::oggStreamDecodesBackInItsMode()
{
    QFETCH(OggSetup, setup);
    QFETCH(long, nominal);
    QFETCH(long, lower);
    QFETCH(long, upper);

    const QString path = m_dir.filePath(QStringLiteral("stream.ogg"));
    auto encoder = makeOggEncoder(setup);
    QCOMPARE(encode(*encoder, path, 2.0), 0);
    QCOMPARE(encoder->lengthMs(), 2000);

    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.startsWith("OggS"));
    // At offset 28, just past the 27-byte page header and its one-entry segment table, the first
    // packet must be the Vorbis identification header: type byte 1 followed by "vorbis".
    QCOMPARE(bytes.mid(28, 7), QByteArray("\x01vorbis"));

    OggVorbis_File vf;
    // ov_fopen returns 0 on success; the stream info is then checked against the setup, with lower
    // and upper compared only when the row expects a nonzero value.
    QCOMPARE(ov_fopen(QFile::encodeName(path).constData(), &vf), 0);
    const vorbis_info *info = ov_info(&vf, -1);
    QCOMPARE(info->rate, long(setup.frequency));
    QCOMPARE(info->channels, setup.channels);
    QCOMPARE(info->bitrate_nominal, nominal);
    if (lower != 0)
        QCOMPARE(info->bitrate_lower, lower);
    if (upper != 0)
        QCOMPARE(info->bitrate_upper, upper);
    // ov_pcm_total counts frames per channel, so 2 s must come back as exactly 2 times the rate,
    // with no padding left in.
    QCOMPARE(ov_pcm_total(&vf, -1), ogg_int64_t(2 * setup.frequency));
    // The tone comes back at its level.
    std::vector<char> buffer(8192);
    int section = 0;
    double energy = 0;
    long count = 0;
    // ov_read with little-endian, 2-byte, signed output fills the buffer with int16 samples and
    // returns the bytes read, 0 at the end and negative on error, and either ends the loop; n / 2
    // turns bytes into samples across all channels.
    for (;;) {
        const long n = ov_read(&vf, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &section);
        if (n <= 0)
            break;
        const auto *s = reinterpret_cast<const std::int16_t *>(buffer.data());
        for (long i = 0; i < n / 2; ++i)
            energy += double(s[i]) * s[i];
        count += n / 2;
    }
    ov_clear(&vf);
    // count is in samples of every channel, so 2 s of stereo at 44100 Hz is 176400.
    QCOMPARE(count, long(2 * setup.frequency * setup.channels));
    const double rms = std::sqrt(energy / count);
    QVERIFY2(std::abs(rms - 16000 / std::sqrt(2.0)) < 1000, qPrintable(QString::number(rms)));
}

// Settings the Vorbis setup must reject at open: a nominal rate of 0 even with bounds given, 2000
// kbps, a sample rate of 0, three channels, and 1000 Hz.
void tst_CompressedEncoders::oggRefusesWhatCannotBeEncoded_data()
{
    QTest::addColumn<OggSetup>("setup");
    QTest::newRow("nominal bit rate 0") << OggSetup{44100, 2, 0, 0, 0, -1};
    QTest::newRow("managed, nominal 0") << OggSetup{44100, 2, 0, 128, 192, -1};
    QTest::newRow("bit rate beyond the encoder") << OggSetup{44100, 2, 2000, 0, 0, -1};
    QTest::newRow("sample rate 0") << OggSetup{0, 2, 128, 0, 0, -1};
    QTest::newRow("three channels") << OggSetup{44100, 3, 128, 0, 0, -1};
    QTest::newRow("sample rate without a bit-rate model") << OggSetup{1000, 2, 128, 0, 0, -1};
}

void tst_CompressedEncoders::oggRefusesWhatCannotBeEncoded()
{
    QFETCH(OggSetup, setup);
    const QString path = m_dir.filePath(QStringLiteral("refused.ogg"));
    auto encoder = makeOggEncoder(setup);
    QVERIFY(encoder->open(path) < 0);
    QVERIFY(!QFile::exists(path));
}

// A quality setting is described by its quality and the given nominal rate is not shown; managed
// mode adds the lower-upper range after "VBR".
void tst_CompressedEncoders::oggDescriptionNamesTheConfiguration_data()
{
    QTest::addColumn<OggSetup>("setup");
    QTest::addColumn<QString>("text");
    QTest::newRow("quality") << OggSetup{44100, 2, 128, 0, 0, 5} << QStringLiteral("OGG Quality 5 44100 Hz Stereo");
    QTest::newRow("nominal") << OggSetup{44100, 2, 160, 0, 0, -1} << QStringLiteral("OGG 160 kbps 44100 Hz Stereo");
    QTest::newRow("managed") << OggSetup{44100, 2, 160, 128, 192, -1}
                             << QStringLiteral("OGG 160 kbps VBR 128-192 kbps 44100 Hz Stereo");
    QTest::newRow("mono") << OggSetup{44100, 1, 64, 0, 0, -1} << QStringLiteral("OGG 64 kbps 44100 Hz Mono");
}

void tst_CompressedEncoders::oggDescriptionNamesTheConfiguration()
{
    QFETCH(OggSetup, setup);
    QFETCH(QString, text);
    QCOMPARE(makeOggEncoder(setup)->description(), text);
}

// A path inside a folder that does not exist must make open return the negated errno, -ENOENT, for
// both encoders.
void tst_CompressedEncoders::openFailsWithMinusErrnoForAMissingFolder()
{
    const QString path = m_dir.filePath(QStringLiteral("no such folder/capture"));
    QCOMPARE(makeMp3Encoder(Mp3Settings{})->open(path + QStringLiteral(".mp3")), -ENOENT);
    QCOMPARE(makeOggEncoder(OggSetup{})->open(path + QStringLiteral(".ogg")), -ENOENT);
}

QTEST_GUILESS_MAIN(tst_CompressedEncoders)
#include "tst_CompressedEncoders.moc"
