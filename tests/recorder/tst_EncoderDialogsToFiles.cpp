// What the encoder dialogs store reaches the next capture file: the dialog's OK, the capture slot's
// set-up from the main window's records, and the file the encoder writes.
#include "config/EncoderMainWindow.h"
#include "config/FormatOptionDialogs.h"
#include "config/frmFormatMP3.h"
#include "config/frmFormatOgg.h"
#include "recorder/CaptureControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <sndfile.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <vector>

using namespace solvenar;
using solvenar::test::EncoderMainWindow;

namespace {

// The capture slots as the main window drives them: the format and the records are the window's.
struct Host final : CaptureHost
{
    // The main window's side as CaptureControl sees it. The AGC, device, ID and version answers
    // are fixed. FileFormat comes from the format field that the test sets before encoding. Each
    // format's options are read from the window at every call, so what a dialog stored on OK is
    // what the next capture uses.
    explicit Host(EncoderMainWindow &window) : main(window) {}
    EncoderMainWindow &main;
    QString format;
    // A default ScheduleState, with index 0, so no schedule entry stands in for the user's encoder
    // options.
    ScheduleState schedule;
    QString description;

    bool AGCEnabled() const override { return false; }
    int AGCAttackTime() const override { return 0; }
    int AGCHighLevel() const override { return 0; }
    int AGCLowLevel() const override { return 0; }
    int InputDevice() const override { return 0; }
    QString RadioID() const override { return {}; }
    int VersionMajor() const override { return 1; }
    int VersionMinor() const override { return 0; }
    QString FileFormat() const override { return format; }
    G726Options G726Format() const override { return main.G726Format(); }
    MP3Options MP3Format() const override { return main.MP3Format(); }
    OggOptions OggFormat() const override { return main.OggFormat(); }
    RAWOptions RAWFormat() const override { return main.RAWFormat(); }
    VOXOptions VOXFormat() const override { return main.VOXFormat(); }
    WAVOptions WAVFormat() const override { return main.WAVFormat(); }
    const ScheduleState &Schedule() const override { return schedule; }
    // Keeps the text CaptureControl describes the format with, so the tests can compare it after
    // encoding.
    void setFileFormatString(const QString &text) override { description = text; }
    void DoLog(const QString &) override {}
};

// Presses the dialog's own OK button, found by its object name, so the dialog stores its choices
// into the main window just as it does for the user.
void clickOk(QDialog &d)
{
    d.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
}

// Gives an empty array when the file cannot be opened, including for the empty path that encode
// returns on failure, so the comparisons that follow fail.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads four bytes as a little-endian signed 32-bit number. For example, E8 03 00 00 gives 232 +
// 3·256 = 1000. Each byte goes through unsigned char first, so bytes of 0x80 and above are not
// sign-extended into the upper bits.
qint32 le32(const QByteArray &b, int at)
{
    const auto u = [&](int i) { return static_cast<quint32>(static_cast<unsigned char>(b.at(at + i))); };
    return static_cast<qint32>(u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24));
}

} // namespace

class tst_EncoderDialogsToFiles : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before every test function. Each test therefore gets a fresh folder,
    // window, host and capture control, and the options stored by one test do not reach the next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_main = std::make_unique<EncoderMainWindow>(m_dir->path());
        m_host = std::make_unique<Host>(*m_main);
        m_control = std::make_unique<CaptureControl>(*m_host, nullptr);
    }

    void mp3CrcSwitchShowsInTheFrameHeader_data();
    void mp3CrcSwitchShowsInTheFrameHeader();
    void mp3ChannelChoiceShowsInTheFrameHeader_data();
    void mp3ChannelChoiceShowsInTheFrameHeader();
    void mp3RateMpegLacksIsCodedAndDescribedAtTheNearest();
    void oggIdentificationCarriesTheChosenRates();
    void oggIdentificationCarriesTheChosenQuality();
    void wavReadsBackAsChosen();
    void g726FourBitsAt8000HzGrowsFourKilobytesASecond();

private:
    // Configures slot 0 for the format as the configuration dialog does after an encoder dialog, and
    // encodes `seconds` of a tone into a file of that name.
    QString encode(const QString &format, const QString &name, double seconds);

    // The members are declared in the order they depend on each other, so they are destroyed in
    // reverse: the control first and the folder last, while the references they hold are still
    // valid.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<EncoderMainWindow> m_main;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<CaptureControl> m_control;
};

// The file is named as given inside the temporary folder, rather than through the naming rules, so
// each test knows the path it reads back.
QString tst_EncoderDialogsToFiles::encode(const QString &format, const QString &name, double seconds)
{
    m_host->format = format;
    // SetFileSpecs builds slot 0's encoder from the host's format and the window's stored options,
    // so it must come after the format is set and before the encoder is asked for.
    m_control->SetFileSpecs(0);
    audio::CaptureEncoder *enc = m_control->encoder(0);
    const QString path = m_dir->filePath(name);
    // A negative result from open gives an empty path, which makes the read-back of that file
    // empty.
    if (enc->open(path) < 0)
        return {};
    const int rate = enc->formatValue1();
    const int channels = enc->formatValue2();
    // For example, 1.0 s at 44100 Hz gives 44100 frames, which is 88200 interleaved samples in
    // stereo.
    const int frames = static_cast<int>(seconds * rate);
    std::vector<std::int16_t> samples(static_cast<size_t>(frames * channels));
    // Each channel gets its own tone, 440 Hz plus 110 Hz per channel, at amplitude 12000, which
    // stays inside the 16-bit range.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i * channels + c)] =
                static_cast<std::int16_t>(12000.0 * std::sin(2.0 * M_PI * (440.0 + 110 * c) * i / rate));
    enc->write(samples);
    enc->close();
    return path;
}

void tst_EncoderDialogsToFiles::mp3CrcSwitchShowsInTheFrameHeader_data()
{
    QTest::addColumn<bool>("crc");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("CRC on") << true << QByteArray("\xff\xfa");
    QTest::newRow("CRC off") << false << QByteArray("\xff\xfb");
}

void tst_EncoderDialogsToFiles::mp3CrcSwitchShowsInTheFrameHeader()
{
    QFETCH(bool, crc);
    QFETCH(QByteArray, header);
    // The stored flag is set to the opposite, so the one click below turns the check box to the
    // row's value before OK stores it.
    m_main->mp3.IncludeCRC = !crc;
    frmFormatMP3 d(*m_main);
    d.chkCRCChecksums->click();
    clickOk(d);
    const QByteArray bytes = readAll(encode(QStringLiteral("MP3"), QStringLiteral("crc.mp3"), 1.0));
    QCOMPARE(bytes.left(2), header);
    // Every frame says the same.
    const int second = bytes.indexOf(header, 4);
    // The search starts at byte 4, past the first header, so a match means that a later frame
    // carries the same two bytes.
    QVERIFY(second > 0);
}

void tst_EncoderDialogsToFiles::mp3ChannelChoiceShowsInTheFrameHeader_data()
{
    QTest::addColumn<int>("channels");   // cboChannels position
    QTest::addColumn<int>("stereoType"); // cboTypeStereo position
    QTest::addColumn<int>("mode");       // the header's channel mode
    QTest::addColumn<QString>("description");
    QTest::newRow("mono") << 0 << 1 << 3 << QStringLiteral("MP3 160 kbps 44100 Hz Mono");
    QTest::newRow("dual channel") << 1 << 3 << 2 << QStringLiteral("MP3 160 kbps 44100 Hz Dual Channel");
    QTest::newRow("simple stereo") << 1 << 0 << 0 << QStringLiteral("MP3 160 kbps 44100 Hz Stereo");
}

void tst_EncoderDialogsToFiles::mp3ChannelChoiceShowsInTheFrameHeader()
{
    QFETCH(int, channels);
    QFETCH(int, stereoType);
    QFETCH(int, mode);
    QFETCH(QString, description);
    frmFormatMP3 d(*m_main);
    d.cboChannels->setCurrentIndex(channels);
    d.cboTypeStereo->setCurrentIndex(stereoType);
    clickOk(d);
    const QByteArray bytes = readAll(encode(QStringLiteral("MP3"), QStringLiteral("channels.mp3"), 1.0));
    QVERIFY(bytes.size() > 4);
    // The channel mode sits in the top two bits of the fourth header byte. The mono row expects 3
    // there.
    QCOMPARE(static_cast<unsigned char>(bytes.at(3)) >> 6, mode);
    QCOMPARE(m_host->description, description);
}

void tst_EncoderDialogsToFiles::mp3RateMpegLacksIsCodedAndDescribedAtTheNearest()
{
    frmFormatMP3 d(*m_main);
    d.cboFrequency->setCurrentIndex(4); // 22,050: MPEG-2, whose rates end at 160
    // End moves the bitrate slider to its top, which the dialog stores as 320 although 22050 Hz
    // cannot code that rate.
    QTest::keyClick(d.sldCurrentBitrate, Qt::Key_End);
    clickOk(d);
    // The stored option keeps the requested 320, and only the encoded frames and the description
    // use 160.
    QCOMPARE(m_main->mp3.Bitrate, 320);
    const QByteArray bytes = readAll(encode(QStringLiteral("MP3"), QStringLiteral("snapped.mp3"), 1.0));
    QVERIFY(bytes.size() > 4);
    QCOMPARE(static_cast<unsigned char>(bytes.at(2)) >> 4, 14); // 160 kbit/s in MPEG-2's table
    QCOMPARE(m_host->description, QStringLiteral("MP3 160 kbps 22050 Hz Joint Stereo"));
}

void tst_EncoderDialogsToFiles::oggIdentificationCarriesTheChosenRates()
{
    frmFormatOgg d(*m_main);
    d.chkVbr->click();
    // Home and End move to the sliders' ends. One Left step from the end of the maximum slider,
    // and one Right step on the nominal slider, give the rates named in the comments.
    QTest::keyClick(d.sldrMinBitrate, Qt::Key_Home); // 112
    QTest::keyClick(d.sldrMaxBitrate, Qt::Key_End);
    QTest::keyClick(d.sldrMaxBitrate, Qt::Key_Left); // 256
    QTest::keyClick(d.sldrBitrate, Qt::Key_Right);   // 192
    clickOk(d);
    const QByteArray bytes = readAll(encode(QStringLiteral("OGG"), QStringLiteral("rates.ogg"), 1.0));
    // The first page holds the identification packet alone, right after its one-segment table.
    QCOMPARE(bytes.mid(28, 7), QByteArray("\x01vorbis"));
    // Past the seven marker bytes come a 4-byte version, a 1-byte channel count and a 4-byte rate:
    // 28 + 7 + 4 + 1 + 4 = 44. So the maximum, nominal and minimum rates are read at 44, 48 and
    // 52.
    QCOMPARE(le32(bytes, 44), 256000);
    QCOMPARE(le32(bytes, 48), 192000);
    QCOMPARE(le32(bytes, 52), 112000);
}

void tst_EncoderDialogsToFiles::oggIdentificationCarriesTheChosenQuality()
{
    frmFormatOgg d(*m_main);
    d.chkQuality->click();
    // The slider counts in hundredths of quality, so 700 is quality 0.7 for the encoder and
    // "Quality 7" in the description.
    d.sldrQuality->setValue(700);
    clickOk(d);
    const QByteArray bytes = readAll(encode(QStringLiteral("OGG"), QStringLiteral("quality.ogg"), 1.0));
    QCOMPARE(bytes.mid(28, 7), QByteArray("\x01vorbis"));

    // The expected nominal rate is asked from libvorbis, with the same channels, rate and quality,
    // instead of being written into the test. Clearing the info afterwards releases what the init
    // call set up.
    vorbis_info expected;
    vorbis_info_init(&expected);
    QCOMPARE(vorbis_encode_init_vbr(&expected, 2, 44100, 0.7f), 0);
    const long nominal = expected.bitrate_nominal;
    vorbis_info_clear(&expected);
    QCOMPARE(le32(bytes, 48), qint32(nominal));
    QCOMPARE(m_host->description, QStringLiteral("OGG Quality 7 44100 Hz Stereo"));
}

void tst_EncoderDialogsToFiles::wavReadsBackAsChosen()
{
    m_main->wav = WAVOptions::defaults();
    auto d = std::make_unique<frmFormatWAV>(*m_main);
    // The positions inside each group follow the comments: the fourth frequency button is 22050,
    // and the first bits and channels buttons are 8 bits and mono.
    d->groupButtons(QStringLiteral("optFrequency")).at(3)->click(); // 22050
    d->groupButtons(QStringLiteral("optBits")).at(0)->click();      // 8 bits
    d->groupButtons(QStringLiteral("optChannels")).at(0)->click();  // mono
    clickOk(*d);
    const QString path = encode(QStringLiteral("WAV"), QStringLiteral("chosen.wav"), 1.0);

    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    // sf_strerror with a null handle reports why the last sf_open failed.
    QVERIFY2(file, sf_strerror(nullptr));
    // The file is closed before the comparisons, because a failing QCOMPARE returns from the
    // function and would leave the handle open.
    sf_close(file);
    QCOMPARE(info.samplerate, 22050);
    QCOMPARE(info.channels, 1);
    QCOMPARE(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    // One second at 22050 Hz must read back as exactly 22050 frames, so no samples are lost or
    // padded.
    QCOMPARE(info.frames, sf_count_t(22050));
}

void tst_EncoderDialogsToFiles::g726FourBitsAt8000HzGrowsFourKilobytesASecond()
{
    // The second frequency button is 8000 Hz and the third ADPCM button is 4 bits, as the stored
    // G726Options check below confirms.
    auto d = std::make_unique<frmFormatG726>(*m_main);
    d->groupButtons(QStringLiteral("optFrequency")).at(1)->click(); // 8000
    d->groupButtons(QStringLiteral("optADPCM")).at(2)->click();     // 4 bit
    clickOk(*d);
    QCOMPARE(m_main->g726, (G726Options{8000, 4}));
    const qint64 one = QFile(encode(QStringLiteral("G726"), QStringLiteral("one.g726"), 1.0)).size();
    const qint64 three = QFile(encode(QStringLiteral("G726"), QStringLiteral("three.g726"), 3.0)).size();
    // Four bits times 8000 samples is 32000 bits, or 4000 bytes, each second. Taking the
    // one-second file from the three-second one cancels any fixed header or trailer, and the
    // difference covers two seconds.
    const double perSecond = (three - one) / 2.0;
    // The allowed error of 40 bytes is 1% of the expected 4000.
    QVERIFY2(std::abs(perSecond - 4000) <= 40, qPrintable(QString::number(perSecond)));
}

QTEST_MAIN(tst_EncoderDialogsToFiles)
#include "tst_EncoderDialogsToFiles.moc"
