/*
 * Tests the uncompressed and ADPCM file encoders (WAV, RAW, VOX, G.726) behind FormatEncoder. Each
 * encoder follows the same cycle: open() a path, write() interleaved 16-bit samples, and close(),
 * with lengthMs() tracking the samples written. Some tests write synthetic sines directly. Others
 * record the test sound card's ramp through a Recorder whose bufferComplete signal feeds write().
 * The resulting files are checked byte by byte and decoded back with libsndfile, spandsp's G.726
 * decoder, and soxi where it is installed.
 */
#include "platform/audio/CaptureEncoder.h"
#include "platform/audio/Encoder.h"
#include "platform/audio/Recorder.h"
#include "support/TestSoundCard.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sndfile.h>
#include <spandsp.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace solvenar::audio;
using solvenar::test::TestSoundCard;

// Registered so shared encoder pointers can be QTest data columns.
Q_DECLARE_METATYPE(std::shared_ptr<solvenar::audio::FormatEncoder>)

namespace {

// Upper bound in milliseconds for waiting on recordings and external processes.
constexpr int waitMs = 60000;
using EncoderPtr = std::shared_ptr<FormatEncoder>;

// The four factories wrap their setup structs, so each data row can build an encoder in one
// expression.
EncoderPtr wav(int rate, int ch, int bits)
{
    return makeWavEncoder(WavSetup{rate, ch, bits});
}
// `bits` defaults to 16. A-law and mu-law rows pass that default, yet their descriptions report 8
// bit.
EncoderPtr raw(int compression, int rate, int ch, int bits = 16)
{
    return makeRawEncoder(RawSetup{compression, rate, ch, bits});
}
EncoderPtr vox(int rate)
{
    return makeVoxEncoder(VoxSetup{rate});
}
// `bits` accepts bits per sample or kbit/s. For example, 40 gives a 5-bit description, while 6 and
// 0 are refused at open().
EncoderPtr g726(int rate, int bits)
{
    return makeG726Encoder(G726Setup{rate, bits});
}

// Every channel gets the same sample. Each value is rounded with lround and then narrowed to 16
// bits, so the amplitude must stay within ±32767.
std::vector<std::int16_t> sine(int rate, int channels, int frames, double hz = 440.0, double amplitude = 12000.0)
{
    std::vector<std::int16_t> s(static_cast<size_t>(frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[static_cast<size_t>(i * channels + c)] =
                static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate)));
    return s;
}

// With `format` 0, libsndfile reads the file's own header. Headerless RAW and VOX files need the
// format, rate and channels given. An unopenable file returns an empty vector.
std::vector<std::int16_t> decodeWithSndfile(const QString &path, int format, int rate, int channels, SF_INFO *out = nullptr)
{
    SF_INFO info{};
    info.format = format;
    info.samplerate = rate;
    info.channels = channels;
    SNDFILE *f = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    if (!f)
        return {};
    // Sized from the frame count libsndfile reports, so the vector holds every decoded frame
    // across all channels.
    std::vector<std::int16_t> s(static_cast<size_t>(info.frames * info.channels));
    sf_readf_short(f, s.data(), info.frames);
    sf_close(f);
    if (out)
        *out = info;
    return s;
}

std::vector<std::int16_t> decodeG726(const QByteArray &bytes, int bits)
{
    // The bit rate is bits × 8000, so 4 bits opens a 32 kbit/s decoder producing linear samples
    // from right-packed codes.
    g726_state_t *s = g726_init(nullptr, bits * 8000, G726_ENCODING_LINEAR, G726_PACKING_RIGHT);
    // Each byte carries 8 / bits codes, so for example 500 bytes at 4 bits fit 1000 samples. The
    // 16 extra are slack, and the resize trims to what the decoder actually produced.
    std::vector<std::int16_t> out(static_cast<size_t>(bytes.size() * 8 / bits + 16));
    const int n = g726_decode(s, out.data(), reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                              static_cast<int>(bytes.size()));
    g726_free(s);
    out.resize(static_cast<size_t>(n));
    return out;
}

// Signal-to-noise ratio of `got` against `want` in dB, trying small delays (ADPCM decoders lag).
double snrDb(const std::vector<std::int16_t> &want, const std::vector<std::int16_t> &got)
{
    // If `got` is too short for any overlap, sig stays 0 and the log goes to minus infinity, so
    // the result is this floor of -1000.
    double best = -1000;
    for (size_t lag = 0; lag < 4; ++lag) {
        double sig = 0, noise = 0;
        // The first 200 samples are skipped while the adaptive decoder settles, and the loop stops
        // at the shorter of the two signals.
        for (size_t i = 200; i + lag < got.size() && i < want.size(); ++i) {
            sig += double(want[i]) * want[i];
            const double d = double(got[i + lag]) - want[i];
            noise += d * d;
        }
        // Noise is floored at 1, so an exact match gives a finite, large ratio instead of dividing
        // by zero.
        best = std::max(best, 10 * std::log10(sig / std::max(noise, 1.0)));
    }
    return best;
}

// Reads a little-endian field at byte offset `at`, as RIFF headers store them.
quint32 le32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 le16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// A file that cannot be opened yields an empty array.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

class tst_PcmEncoders : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests and started once in initTestCase().
    TestSoundCard m_card;
    // All output files go here and are removed with the directory after the run.
    QTemporaryDir m_dir;

    // Records through the recorder on the test sound card, as a capture slot does.
    bool record(FormatEncoder &enc, const QString &path, int ms)
    {
        // The encoder is opened before the recorder starts, so the first buffer has a file to go
        // to.
        if (enc.open(path) < 0)
            return false;
        Recorder rec;
        // Each completed buffer is written synchronously, and the captures by reference are only
        // valid while record() runs.
        connect(&rec, &Recorder::bufferComplete, this, [&](const QList<qint16> &s) {
            enc.write(std::span<const std::int16_t>(s.constData(), static_cast<size_t>(s.size())));
        });
        // The recorder captures at the encoder's own rate and channel count, so the samples reach
        // write() unconverted.
        rec.setFormat(enc.inputFormat());
        rec.setBufferLength(rec.bufferLengthFor(100));
        if (rec.start() != 0)
            return false;
        // Runs the event loop until the encoder holds at least `ms` of audio, or fails after
        // waitMs.
        if (!QTest::qWaitFor([&] { return enc.lengthMs() >= ms; }, waitMs))
            return false;
        // The recorder stops before close(), so no buffer arrives after the file is finished.
        rec.stop();
        return enc.close() == 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_card.start(120), qPrintable(m_card.error()));
        QVERIFY(m_dir.isValid());
    }

    void descriptionNamesTheConfiguration_data()
    {
        QTest::addColumn<EncoderPtr>("encoder");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("WAV CD") << wav(44100, 2, 16) << QStringLiteral("WAV 44100 Hz 16 bit Stereo") << 44100 << 2;
        QTest::newRow("WAV 8 bit mono") << wav(8000, 1, 8) << QStringLiteral("WAV 8000 Hz 8 bit Mono") << 8000 << 1;
        QTest::newRow("RAW PCM") << raw(0, 22050, 2) << QStringLiteral("RAW 22050 Hz 16 bit PCM Stereo") << 22050 << 2;
        // A-law and mu-law are always described as 8 bit. VOX and G.726 are always mono and report
        // their bits per sample.
        QTest::newRow("RAW A-law") << raw(1, 8000, 1) << QStringLiteral("RAW 8000 Hz 8 bit A-Law Mono") << 8000 << 1;
        QTest::newRow("RAW mu-law") << raw(2, 8000, 2) << QStringLiteral("RAW 8000 Hz 8 bit mu-Law Stereo") << 8000 << 2;
        QTest::newRow("VOX") << vox(8000) << QStringLiteral("VOX 8000 Hz 4 bit ADPCM Mono") << 8000 << 1;
        QTest::newRow("G.726 by bits") << g726(8000, 4) << QStringLiteral("G.726 8000 Hz 4 bit ADPCM Mono") << 8000 << 1;
        QTest::newRow("G.726 by kbit/s") << g726(8000, 40) << QStringLiteral("G.726 8000 Hz 5 bit ADPCM Mono") << 8000 << 1;
        QTest::newRow("G.726 at 44100") << g726(44100, 2) << QStringLiteral("G.726 44100 Hz 2 bit ADPCM Mono") << 44100 << 1;
    }

    void descriptionNamesTheConfiguration()
    {
        QFETCH(EncoderPtr, encoder);
        QFETCH(QString, text);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QCOMPARE(encoder->description(), text);
        // inputFormat() gives the rate and channel count that record() passes to the recorder.
        QCOMPARE(encoder->inputFormat(), (PcmFormat{rate, channels}));
    }

    void rawDialogValuesChooseTheCoding_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("text");
        // Dialog options 0 and 1 both choose 16-bit PCM, and 2 and 3 choose A-law and mu-law.
        // rawCompressionFromOption() does this translation.
        QTest::newRow("none chosen yet") << 0 << QStringLiteral("RAW 8000 Hz 16 bit PCM Mono");
        QTest::newRow("16-bit PCM") << 1 << QStringLiteral("RAW 8000 Hz 16 bit PCM Mono");
        QTest::newRow("A-law") << 2 << QStringLiteral("RAW 8000 Hz 8 bit A-Law Mono");
        QTest::newRow("mu-law") << 3 << QStringLiteral("RAW 8000 Hz 8 bit mu-Law Mono");
    }

    void rawDialogValuesChooseTheCoding()
    {
        QFETCH(int, option);
        QFETCH(QString, text);
        QCOMPARE(raw(rawCompressionFromOption(option), 8000, 1)->description(), text);
        CaptureEncoder slot; // a capture slot's RAW set-up takes the stored option as it is
        slot.setupRaw(option, 8000, 1, 16);
        QCOMPARE(slot.description(), text);
        // Dialog option 4 maps to a coding the RAW encoder refuses when opening.
        QVERIFY(raw(rawCompressionFromOption(4), 8000, 1)->open(m_dir.filePath(QStringLiteral("bad.raw"))) < 0);
    }

    void refusedConfigurationFailsTheOpenAndLeavesNoFile_data()
    {
        QTest::addColumn<EncoderPtr>("encoder");
        QTest::newRow("WAV rate 0") << wav(0, 2, 16);
        QTest::newRow("WAV 12 bit") << wav(44100, 2, 12);
        QTest::newRow("WAV 3 channels") << wav(44100, 3, 16);
        QTest::newRow("WAV 0 channels") << wav(44100, 0, 16);
        QTest::newRow("RAW unknown coding") << raw(7, 8000, 1);
        QTest::newRow("RAW rate 0") << raw(1, 0, 1);
        QTest::newRow("RAW 12 bit PCM") << raw(0, 8000, 1, 12);
        QTest::newRow("VOX rate 0") << vox(0);
        QTest::newRow("G.726 6 bit") << g726(8000, 6);
        QTest::newRow("G.726 0 kbit/s") << g726(8000, 0);
        QTest::newRow("G.726 rate 0") << g726(0, 4);
    }

    void refusedConfigurationFailsTheOpenAndLeavesNoFile()
    {
        QFETCH(EncoderPtr, encoder);
        // The data tag is part of the file name, so each refused row checks its own path.
        const QString path = m_dir.filePath(QStringLiteral("refused-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
        const int status = encoder->open(path);
        QVERIFY2(status < 0, qPrintable(QString::number(status)));
        QVERIFY(!QFile::exists(path));
        const std::int16_t s[2] = {1, 2};
        // Writing after a failed open fails as well, the length stays 0, and close() still reports
        // success.
        QVERIFY(encoder->write(s) < 0);
        QCOMPARE(encoder->lengthMs(), 0);
        QCOMPARE(encoder->close(), 0);
    }

    void unwritableFolderFailsTheOpenWithMinusErrno_data()
    {
        QTest::addColumn<EncoderPtr>("encoder");
        QTest::newRow("WAV") << wav(44100, 2, 16);
        QTest::newRow("RAW") << raw(0, 44100, 2);
        QTest::newRow("VOX") << vox(8000);
        QTest::newRow("G.726") << g726(8000, 4);
    }

    void unwritableFolderFailsTheOpenWithMinusErrno()
    {
        QFETCH(EncoderPtr, encoder);
        const QString path = m_dir.filePath(QStringLiteral("missing-folder/Capture0.x"));
        // open() reports the errno of the failed file creation as a negative number, here -ENOENT
        // for the missing folder.
        QCOMPARE(encoder->open(path), -ENOENT);
        QVERIFY(!QFile::exists(path));
    }

    // Each format's file, recorded from the ramp through the recorder, checked by its bytes.
    void recordedWavHasItsRiffHeader_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bits");
        QTest::newRow("44100 stereo 16") << 44100 << 2 << 16;
        QTest::newRow("8000 mono 8") << 8000 << 1 << 8;
        QTest::newRow("22050 stereo 8") << 22050 << 2 << 8;
        QTest::newRow("48000 mono 16") << 48000 << 1 << 16;
    }

    void recordedWavHasItsRiffHeader()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, bits);
        auto enc = wav(rate, channels, bits);
        const QString path = m_dir.filePath(QStringLiteral("rec-%1-%2-%3.wav").arg(rate).arg(channels).arg(bits));
        QVERIFY(record(*enc, path, 600));
        const QByteArray b = readAll(path);
        QCOMPARE(b.left(4), QByteArray("RIFF"));
        // Bytes 4 to 7 of the RIFF header hold the size of everything after them, that is, the
        // file size minus 8.
        QCOMPARE(le32(b, 4), quint32(b.size() - 8));
        QCOMPARE(b.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(le16(b, 20), quint16(1)); // PCM
        QCOMPARE(le16(b, 22), quint16(channels));
        QCOMPARE(le32(b, 24), quint32(rate));
        // Byte rate and block align follow from the format. For example, 44100 Hz stereo 16 bit
        // gives 176400 bytes per second and 4 bytes per frame.
        QCOMPARE(le32(b, 28), quint32(rate * channels * bits / 8));
        QCOMPARE(le16(b, 32), quint16(channels * bits / 8));
        QCOMPARE(le16(b, 34), quint16(bits));
        // The data chunk is found by searching for its tag, so the test does not depend on what
        // other chunks precede it.
        const int data = b.indexOf("data");
        QVERIFY(data > 0);
        const quint32 dataBytes = le32(b, data + 4);
        // A chunk of an odd length is followed by a pad byte.
        QCOMPARE(qsizetype(data + 8 + dataBytes + (dataBytes & 1)), b.size());
        const qint64 frames = dataBytes / (channels * bits / 8);
        // lengthMs() truncates, so for example 4801 frames at 8000 Hz give 600 ms.
        QCOMPARE(enc->lengthMs(), frames * 1000 / rate);
        QVERIFY(enc->lengthMs() >= 600);

        // Decoded back: libsndfile, and sox where it is installed.
        SF_INFO info{};
        const auto decoded = decodeWithSndfile(path, 0, 0, 0, &info);
        QCOMPARE(info.frames, frames);
        QCOMPARE(info.samplerate, rate);
        // Only the 16-bit stereo format at the card's rate can keep the ramp unchanged, so only it
        // is compared sample by sample.
        if (rate == 44100 && channels == 2 && bits == 16) {
            // The first decoded frame locates where in the ramp the recording began. From there,
            // index 2 × first + k walks the interleaved samples.
            const qint64 first = TestSoundCard::frameIndexOf(decoded[0], decoded[1]);
            for (size_t k = 0; k < decoded.size(); ++k)
                QCOMPARE(decoded[k], TestSoundCard::expectedSample(2 * first + qint64(k)));
        }
        const QString soxi = QStandardPaths::findExecutable(QStringLiteral("soxi"));
        if (!soxi.isEmpty()) {
            QProcess p;
            // soxi -s prints the per-channel sample count, which must equal the frame count.
            p.start(soxi, {QStringLiteral("-s"), path});
            QVERIFY(p.waitForFinished(waitMs));
            QCOMPARE(p.readAllStandardOutput().trimmed().toLongLong(), frames);
        }
    }

    void eightBitWavSamplesAreUnsigned()
    {
        auto enc = wav(8000, 1, 8);
        const QString path = m_dir.filePath(QStringLiteral("u8.wav"));
        QCOMPARE(enc->open(path), 0);
        // 8-bit WAV stores the high byte offset by 128. So 0 becomes 0x80, -32768 becomes 0x00,
        // 32767 becomes 0xff, and 256 (high byte 1) becomes 0x81.
        const std::int16_t s[4] = {0, -32768, 32767, 256};
        QCOMPARE(enc->write(s), 0);
        QCOMPARE(enc->close(), 0);
        const QByteArray b = readAll(path);
        // The four samples are the last four bytes, since an even-length data chunk needs no pad
        // byte.
        QCOMPARE(b.right(4), QByteArray("\x80\x00\xff\x81", 4));
    }

    void recordedRawHoldsTheSamplesInItsCoding_data()
    {
        QTest::addColumn<int>("compression");
        QTest::addColumn<int>("sfFormat");
        QTest::addColumn<int>("bytesPerSample");
        QTest::addColumn<int>("tolerance"); // of a decoded sample against the ramp, per 1/64 of it
        QTest::newRow("16 bit PCM") << 0 << int(SF_FORMAT_RAW | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE) << 2 << 0;
        QTest::newRow("A-law") << 1 << int(SF_FORMAT_RAW | SF_FORMAT_ALAW) << 1 << 4;
        QTest::newRow("mu-law") << 2 << int(SF_FORMAT_RAW | SF_FORMAT_ULAW) << 1 << 4;
    }

    void recordedRawHoldsTheSamplesInItsCoding()
    {
        QFETCH(int, compression);
        QFETCH(int, sfFormat);
        QFETCH(int, bytesPerSample);
        QFETCH(int, tolerance);
        // The RAW file is recorded at 44100 Hz stereo.
        auto enc = raw(compression, 44100, 2);
        const QString path = m_dir.filePath(QStringLiteral("rec-%1.raw").arg(compression));
        QVERIFY(record(*enc, path, 500));
        const qint64 size = QFileInfo(path).size();
        // The file must hold whole stereo frames of the coding's sample size.
        QCOMPARE(size % (2 * bytesPerSample), qint64(0));
        const qint64 frames = size / (2 * bytesPerSample);
        QCOMPARE(enc->lengthMs(), frames * 1000 / 44100);
        const auto decoded = decodeWithSndfile(path, sfFormat, 44100, 2);
        QCOMPARE(qint64(decoded.size()), frames * 2);
        // At the capture format the ramp reaches the encoder untouched: find where it starts by the
        // frame the file's first samples come closest to, then compare within the coding's error.
        const qint64 first = TestSoundCard::frameIndexOf(decoded[0], decoded[1]);
        if (tolerance == 0) {
            for (size_t k = 0; k < decoded.size(); ++k)
                QCOMPARE(decoded[k], TestSoundCard::expectedSample(2 * first + qint64(k)));
            return;
        }
        // Companded codings: the left ramp rises by one a frame, so the start is the frame whose
        // low bits lie nearest; check the shape within the coding's step.
        int worst = 0;
        qint64 start = -1;
        // The search covers up to 65536 candidate start frames of the ramp and stops at the first
        // one that fits.
        for (qint64 f = 0; f < 65536 && start < 0; ++f) {
            bool ok = true;
            for (int k = 0; k < 64 && ok; ++k) {
                const int want = TestSoundCard::expectedLeft(f + k);
                // The allowance is |want| × tolerance / 64 plus 64 absolute. For example, at
                // tolerance 4, want = 16000 allows 1064.
                ok = std::abs(decoded[size_t(2 * k)] - want) <= std::abs(want) * tolerance / 64 + 64;
            }
            if (ok)
                start = f;
        }
        QVERIFY(start >= 0);
        for (size_t k = 0; k < decoded.size(); k += 2) {
            const int want = TestSoundCard::expectedLeft(start + qint64(k / 2));
            // Only the left channel is checked. `worst` records how far any sample exceeds its
            // relative allowance, and that excess may be at most 64.
            worst = std::max(worst, std::abs(decoded[k] - want) - std::abs(want) * tolerance / 64);
        }
        QVERIFY2(worst <= 64, qPrintable(QString::number(worst)));
    }

    void recordedVoxIsFourBitsASample_data()
    {
        QTest::addColumn<int>("rate");
        QTest::newRow("8000") << 8000;
        QTest::newRow("44100") << 44100;
    }

    void recordedVoxIsFourBitsASample()
    {
        QFETCH(int, rate);
        auto enc = vox(rate);
        const QString path = m_dir.filePath(QStringLiteral("rec-%1.vox").arg(rate));
        QVERIFY(record(*enc, path, 500));
        const qint64 size = QFileInfo(path).size();
        const qint64 samples = enc->lengthMs() * rate / 1000;
        // VOX packs two 4-bit samples into a byte. lengthMs() truncates up to rate / 1000 samples,
        // so at 8000 Hz the counts may differ by up to 10.
        QVERIFY2(std::abs(size * 2 - samples) <= rate / 1000 + 2, qPrintable(QStringLiteral("%1 %2").arg(size).arg(samples)));
        const auto decoded = decodeWithSndfile(path, SF_FORMAT_RAW | SF_FORMAT_VOX_ADPCM, rate, 1);
        // libsndfile must decode exactly two samples from each byte.
        QCOMPARE(qint64(decoded.size()), size * 2);
    }

    void recordedG726IsItsBitsASample_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::newRow("8000, 16 kbit/s") << 8000 << 2;
        QTest::newRow("8000, 24 kbit/s") << 8000 << 3;
        QTest::newRow("8000, 32 kbit/s") << 8000 << 4;
        QTest::newRow("8000, 40 kbit/s") << 8000 << 5;
        QTest::newRow("44100, 4 bit") << 44100 << 4;
    }

    void recordedG726IsItsBitsASample()
    {
        QFETCH(int, rate);
        QFETCH(int, bits);
        auto enc = g726(rate, bits);
        const QString path = m_dir.filePath(QStringLiteral("rec-%1-%2.g726").arg(rate).arg(bits));
        QVERIFY(record(*enc, path, 500));
        const qint64 size = QFileInfo(path).size();
        // Eight samples of `bits` bits fill exactly `bits` bytes. For example, at 4 bits, 8
        // samples take 4 bytes.
        QCOMPARE(size % bits, qint64(0)); // whole groups of eight samples
        const qint64 groups = size / bits;
        const qint64 samples = enc->lengthMs() * rate / 1000;
        // The encoder may pad the last group by up to 8 samples, and lengthMs() truncation hides
        // up to rate / 1000 more.
        QVERIFY2(groups * 8 >= samples && groups * 8 - samples <= 8 + rate / 1000,
                 qPrintable(QStringLiteral("%1 %2").arg(size).arg(samples)));
        QCOMPARE(qint64(decodeG726(readAll(path), bits).size()), groups * 8);
    }

    void adpcmDecodesBackToTheInput_data()
    {
        QTest::addColumn<EncoderPtr>("encoder");
        QTest::addColumn<int>("bits"); // 0: VOX
        // The minimum SNR rises with the bits per sample, from 5 dB at 2 bits to 20 dB at 5 bits.
        QTest::addColumn<double>("minSnr");
        QTest::newRow("VOX") << vox(8000) << 0 << 15.0;
        QTest::newRow("G.726 16 kbit/s") << g726(8000, 16) << 2 << 5.0;
        QTest::newRow("G.726 24 kbit/s") << g726(8000, 24) << 3 << 10.0;
        QTest::newRow("G.726 32 kbit/s") << g726(8000, 32) << 4 << 15.0;
        QTest::newRow("G.726 40 kbit/s") << g726(8000, 40) << 5 << 20.0;
    }

    void adpcmDecodesBackToTheInput()
    {
        QFETCH(EncoderPtr, encoder);
        QFETCH(int, bits);
        QFETCH(double, minSnr);
        // The data tags contain "kbit/s", so '/' is replaced to keep the file inside the temporary
        // directory.
        const QString path = m_dir.filePath(QStringLiteral("sine-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char('/'), QLatin1Char('-'))));
        // 8003 samples at 8000 Hz are 1000.375 ms, which lengthMs() reports as 1000.
        const auto in = sine(8000, 1, 8003);
        QCOMPARE(encoder->open(path), 0);
        // In uneven pieces, as buffers come.
        size_t at = 0;
        // The pieces total 3809 samples, and the final write adds the remaining 4194. So ADPCM
        // state and partial byte packing must carry over across writes.
        for (size_t piece : {size_t(1), size_t(7), size_t(800), size_t(3001)}) {
            QCOMPARE(encoder->write(std::span(in).subspan(at, piece)), 0);
            at += piece;
        }
        QCOMPARE(encoder->write(std::span(in).subspan(at)), 0);
        QCOMPARE(encoder->lengthMs(), qint64(1000));
        QCOMPARE(encoder->close(), 0);
        const auto out = bits == 0 ? decodeWithSndfile(path, SF_FORMAT_RAW | SF_FORMAT_VOX_ADPCM, 8000, 1)
                                   : decodeG726(readAll(path), bits);
        // Packing and padding can add decoded samples but must not lose any.
        QVERIFY(out.size() >= in.size());
        const double snr = snrDb(in, out);
        QVERIFY2(snr >= minSnr, qPrintable(QString::number(snr)));
    }

    void reopenStartsAFreshFileAndLength()
    {
        auto enc = wav(8000, 1, 16);
        const auto s = sine(8000, 1, 8000);
        QCOMPARE(enc->open(m_dir.filePath(QStringLiteral("first.wav"))), 0);
        QCOMPARE(enc->write(s), 0);
        QCOMPARE(enc->lengthMs(), qint64(1000));
        // Opening again without close() must finish the first file and reset lengthMs() to 0.
        QCOMPARE(enc->open(m_dir.filePath(QStringLiteral("second.wav"))), 0); // closes the first
        QCOMPARE(enc->lengthMs(), qint64(0));
        QCOMPARE(enc->write(std::span(s).first(4000)), 0);
        QCOMPARE(enc->close(), 0);
        SF_INFO a{}, b{};
        decodeWithSndfile(m_dir.filePath(QStringLiteral("first.wav")), 0, 0, 0, &a);
        decodeWithSndfile(m_dir.filePath(QStringLiteral("second.wav")), 0, 0, 0, &b);
        // The first file keeps all 8000 frames written to it, and the second has only the 4000
        // written after the reopen.
        QCOMPARE(a.frames, sf_count_t(8000));
        QCOMPARE(b.frames, sf_count_t(4000));
    }
};

QTEST_GUILESS_MAIN(tst_PcmEncoders)
#include "tst_PcmEncoders.moc"
