// Hand-edited and damaged encoder settings, read by the settings loader at start-up, reach the capture
// files as something the encoder can write: a damaged key as its default, the format by any letter
// case, and Ogg Vorbis rates within what the encoder takes.
#include "config/MainSettings.h"
#include "platform/SettingsStore.h"
#include "recorder/CaptureControl.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>
#include <vector>

using namespace solvenar;

namespace {

// The capture slots of a main window whose settings the loader read.
struct Host final : CaptureHost
{
    // The loader fills this. Each format getter below hands its part to the capture slots, so
    // changing a field here changes the next recording.
    MainSettings settings;
    // Left default-constructed. The capture slots reach it only through Schedule.
    ScheduleState schedule;
    // Receives the text the capture slots describe the chosen format with. Tests compare it whole
    // or by its start, and clear it between recordings.
    QString description;

    // AGC, input device and radio id return fixed values, so only the stored encoder settings vary
    // between rows.
    bool AGCEnabled() const override { return false; }
    int AGCAttackTime() const override { return 0; }
    int AGCHighLevel() const override { return 0; }
    int AGCLowLevel() const override { return 0; }
    int InputDevice() const override { return 0; }
    QString RadioID() const override { return {}; }
    int VersionMajor() const override { return 1; }
    int VersionMinor() const override { return 0; }
    QString FileFormat() const override { return settings.FileFormat; }
    G726Options G726Format() const override { return settings.G726; }
    MP3Options MP3Format() const override { return settings.MP3; }
    OggOptions OggFormat() const override { return settings.Ogg; }
    RAWOptions RAWFormat() const override { return settings.RAW; }
    VOXOptions VOXFormat() const override { return settings.VOX; }
    WAVOptions WAVFormat() const override { return settings.WAV; }
    const ScheduleState &Schedule() const override { return schedule; }
    // Keeps the description instead of showing it, so tests can read it after each recording.
    void setFileFormatString(const QString &text) override { description = text; }
    void DoLog(const QString &) override {}
};

// Pairs a stored key with the FileFormat value whose recordings it affects.
struct EncoderKey
{
    const char *key;
    const char *format;
    // Set for keys holding True or False text instead of a number. The damage table expects a
    // number stored in such a key to read as on.
    bool isSwitch;
};

// Every stored encoder key, with the format whose files it shapes.
const EncoderKey encoderKeys[] = {
    {"726_Frequency", "G726", false},
    {"726_Bits", "G726", false},
    {"MP3_Frequency", "MP3", false},
    {"MP3_Bitrate", "MP3", false},
    {"MP3_Channels", "MP3", false},
    {"MP3_Quality", "MP3", false},
    {"MP3_HighPassFilter", "MP3", true},
    {"MP3_HighPassFilterFreq", "MP3", false},
    {"MP3_HighPassFilterWidth", "MP3", false},
    {"MP3_LowPassFilter", "MP3", true},
    {"MP3_LowPassFilterFreq", "MP3", false},
    {"MP3_LowPassFilterWidth", "MP3", false},
    {"MP3_VBRCodingMethod", "MP3", false},
    {"MP3_VBRMaxBitrate", "MP3", false},
    {"MP3_VBRQuality", "MP3", false},
    {"MP3_VBRHeader", "MP3", true},
    {"MP3_VBREnforceMinBitRate", "MP3", true},
    {"MP3_VBRTargetBitrate", "MP3", false},
    {"MP3_IncludeCRC", "MP3", true},
    {"MP3_ComplyISO", "MP3", true},
    {"MP3_DifferentBlockTypes", "MP3", true},
    {"MP3_ShortBlocks", "MP3", true},
    {"MP3_", "MP3", true},
    {"MP3_ATHControl", "MP3", false},
    {"MP3_DeEmphasis", "MP3", false},
    {"MP3_TypeStereo", "MP3", false},
    {"OGG_Bitrate", "OGG", false},
    {"OGG_MinBitrate", "OGG", false},
    {"OGG_MaxBitrate", "OGG", false},
    {"OGG_VbrEnabled", "OGG", true},
    {"OGG_Quality", "OGG", false},
    {"OGG_QualityEnabled", "OGG", true},
    {"RAW_Frequency", "RAW", false},
    {"RAW_Compression", "RAW", false},
    {"RAW_Channels", "RAW", false},
    {"VOX_Frequency", "VOX", false},
    {"WAV_Frequency", "WAV", false},
    {"WAV_Channels", "WAV", false},
    {"WAV_Bits", "WAV", false},
};

// Reads a little-endian signed 32-bit value at byte offset at. Each byte is widened through
// unsigned char so bytes of 0x80 and up do not sign-extend. For example, bytes 00 F4 01 00 give
// 0x0001F400, which is 128000.
qint32 le32(const QByteArray &b, int at)
{
    const auto u = [&](int i) { return static_cast<quint32>(static_cast<unsigned char>(b.at(at + i))); };
    return static_cast<qint32>(u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24));
}

// Returns an empty array if the file cannot be opened, and the header comparisons then fail.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text that the configuration dialog's Default Settings stands for under each encoder key, as the
// encoder dialogs would store it.
QHash<QString, QString> defaultSettingsTexts()
{
    // A throwaway store keeps these texts apart from the files the tests load.
    QTemporaryDir dir;
    SettingsStore store(dir.path());
    SettingsSection section(store, settingsApplication(), settingsSectionName(QString()));
    // All six option groups save their defaults into one section, and every key in encoderKeys is
    // then read back from it as text.
    G726Options::defaultSettings().save(section);
    MP3Options::defaultSettings().save(section);
    OggOptions::defaultSettings().save(section);
    RAWOptions::defaultSettings().save(section);
    VOXOptions::defaultSettings().save(section);
    WAVOptions::defaultSettings().save(section);
    QHash<QString, QString> texts;
    for (const EncoderKey &k : encoderKeys)
        texts.insert(QString::fromLatin1(k.key), section.read(QString::fromLatin1(k.key), QStringLiteral("<none>")));
    return texts;
}

} // namespace

// Each test loads a settings store, sets capture slot 0 up from it and encodes real audio. It then
// checks the loaded options, the reported description and the file written.
class tst_StoredEncoderSettings : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before each test function, so every test starts with a new temporary
    // directory, host and capture control.
    void init();

    void aDamagedKeyRecordsAtItsDefault_data();
    void aDamagedKeyRecordsAtItsDefault();
    void offeredValuesAreKeptAsStored_data();
    void offeredValuesAreKeptAsStored();
    void theFormatIsKnownByAnyLetterCase_data();
    void theFormatIsKnownByAnyLetterCase();
    void oggRatesReachTheEncoderOrderedAndBounded_data();
    void oggRatesReachTheEncoderOrderedAndBounded();

private:
    // Reads the settings as start-up does, from a store holding these keys.
    void load(const QList<std::pair<QString, QString>> &keys);
    // Sets slot 0 up as a capture start does and encodes a second of a tone into `name`; the
    // encoder's statuses must all be successes.
    QString recordASecond(const QString &name);

    // Declared first so it is destroyed last, after the store, host and control that use its
    // files.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<Host> m_host;
    // Built over the host, which it reads as a CaptureHost. Being declared after m_host, it is
    // destroyed before it.
    std::unique_ptr<CaptureControl> m_control;
    // Counts loads, so each load opens a new file, settings1, settings2 and so on, and a second
    // load in one test sees only its own keys.
    int m_files = 0;
};

void tst_StoredEncoderSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_host = std::make_unique<Host>();
    m_control = std::make_unique<CaptureControl>(*m_host, nullptr);
}

void tst_StoredEncoderSettings::load(const QList<std::pair<QString, QString>> &keys)
{
    m_store = std::make_unique<SettingsStore>(m_dir->filePath(QStringLiteral("settings") + QString::number(++m_files)));
    SettingsSection section(*m_store, settingsApplication(), settingsSectionName(QString()));
    for (const auto &[key, value] : keys)
        section.write(key, value);
    // Reset before loading so that no value from an earlier load survives when its key is absent
    // now.
    m_host->settings = MainSettings();
    m_host->settings.load(section, 0, 0, m_dir->path());
}

QString tst_StoredEncoderSettings::recordASecond(const QString &name)
{
    // SetFileSpecs builds slot 0's encoder from the host's current settings, so it must follow
    // each load or direct change to m_host->settings.
    m_control->SetFileSpecs(0);
    audio::CaptureEncoder *enc = m_control->encoder(0);
    const QString path = m_dir->filePath(name);
    // A negative result from open is a failure. The description is logged with it because it names
    // the format that was tried.
    const int opened = enc->open(path);
    if (opened < 0) {
        qWarning("open failed: %d (%s)", opened, qPrintable(m_host->description));
        return {};
    }
    // The first format value serves as the sample rate and the second as the channel count, so the
    // buffer holds one second of interleaved samples.
    const int rate = enc->formatValue1();
    const int channels = enc->formatValue2();
    std::vector<std::int16_t> samples(static_cast<size_t>(rate * channels));
    // A 440 Hz sine at amplitude 12000, well within 16-bit range, goes to every channel alike.
    for (int i = 0; i < rate; ++i)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i * channels + c)] =
                static_cast<std::int16_t>(12000.0 * std::sin(2.0 * M_PI * 440.0 * i / rate));
    const int written = enc->write(samples);
    const std::int64_t length = enc->lengthMs();
    const int closed = enc->close();
    // The recording must be within 50 ms of one second, and neither write nor close may fail. Any
    // failure returns an empty path, which callers test with isEmpty.
    if (written < 0 || closed < 0 || std::abs(length - 1000) > 50) {
        qWarning("write %d, close %d, length %lld ms", written, closed, static_cast<long long>(length));
        return {};
    }
    return path;
}

void tst_StoredEncoderSettings::aDamagedKeyRecordsAtItsDefault_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("readAs"); // what the stored text stands for

    // A damaged key stands for what Default Settings puts in; for "OGG_QualityEnabled" that is quality
    // mode, which a missing key leaves off.
    const QHash<QString, QString> defaultSettings = defaultSettingsTexts();
    QCOMPARE(defaultSettings.value(QStringLiteral("OGG_QualityEnabled")), QStringLiteral("True"));
    // Four kinds of damage per key: letters, an empty value, a negative number, and a number too
    // large for a 32-bit int.
    const QList<std::pair<const char *, QString>> damage{{"text", QStringLiteral("abc")},
                                                         {"empty", QString()},
                                                         {"negative", QStringLiteral("-7")},
                                                         {"huge", QStringLiteral("99999999999")}};
    for (const EncoderKey &k : encoderKeys) {
        for (const auto &[kind, stored] : damage) {
            // A switch holding a number is on, whatever the number.
            const bool aNumber = k.isSwitch && (stored.startsWith(QLatin1Char('-')) || stored.startsWith(QLatin1Char('9')));
            // Rows are named by key and kind, such as MP3_Bitrate huge. For MP3_IncludeCRC, -7 and
            // 99999999999 expect True, while abc and empty expect the Default Settings text.
            QTest::addRow("%s %s", k.key, kind) << QString::fromLatin1(k.key) << QString::fromLatin1(k.format) << stored
                                                << (aNumber ? QStringLiteral("True")
                                                            : defaultSettings.value(QString::fromLatin1(k.key)));
        }
    }
}

void tst_StoredEncoderSettings::aDamagedKeyRecordsAtItsDefault()
{
    QFETCH(QString, key);
    QFETCH(QString, format);
    QFETCH(QString, stored);
    QFETCH(QString, readAs);

    const std::pair<QString, QString> chosenFormat{QStringLiteral("FileFormat"), format};
    // First the key holds the text the damage should stand for. This gives the settings, file and
    // description to compare against.
    load({chosenFormat, {key, readAs}});
    // Copied now because the next load replaces m_host->settings.
    const MainSettings expected = m_host->settings;
    const QString expectedFile = recordASecond(QStringLiteral("expected.") + format.toLower());
    QVERIFY(!expectedFile.isEmpty());
    const QString expectedDescription = m_host->description;

    // Then the damaged text is loaded into a new store. All six option groups must match, not only
    // the one the key belongs to.
    load({chosenFormat, {key, stored}});
    QCOMPARE(m_host->settings.G726, expected.G726);
    QCOMPARE(m_host->settings.MP3, expected.MP3);
    QCOMPARE(m_host->settings.Ogg, expected.Ogg);
    QCOMPARE(m_host->settings.RAW, expected.RAW);
    QCOMPARE(m_host->settings.VOX, expected.VOX);
    QCOMPARE(m_host->settings.WAV, expected.WAV);

    // The song is recorded, at the setting the key stands for.
    const QString path = recordASecond(QStringLiteral("song.") + format.toLower());
    QVERIFY2(!path.isEmpty(), qPrintable(m_host->description));
    QCOMPARE(m_host->description, expectedDescription);
    // Equal sizes, with the same description, show that the encoder ran at the same settings. The
    // file contents are not compared.
    QCOMPARE(QFileInfo(path).size(), QFileInfo(expectedFile).size());
}

void tst_StoredEncoderSettings::offeredValuesAreKeptAsStored_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    // The rows down to WAV 8 bits hold values a dialog offers and read back unchanged, except that
    // an Ogg quality of 4.5 becomes 4.
    QTest::newRow("MP3 at 22050 Hz") << "MP3_Frequency" << "22050" << "MP3.Frequency" << 22050;
    QTest::newRow("MP3 at 8 kbit/s") << "MP3_Bitrate" << "8" << "MP3.Bitrate" << 8;
    QTest::newRow("MP3 ABR target 4") << "MP3_VBRTargetBitrate" << "4" << "MP3.VBRTargetBitrate" << 4;
    QTest::newRow("MP3 filter at 32767 Hz") << "MP3_LowPassFilterFreq" << "32767" << "MP3.LowPassFilterFreq" << 32767;
    QTest::newRow("MP3 ABR coding") << "MP3_VBRCodingMethod" << "4" << "MP3.VBRCodingMethod" << 4;
    QTest::newRow("Ogg quality 4.5 rounds to 4") << "OGG_Quality" << "4.5" << "Ogg.Quality" << 4;
    QTest::newRow("Ogg quality 10") << "OGG_Quality" << "10" << "Ogg.Quality" << 10;
    QTest::newRow("Ogg minimum 320") << "OGG_MinBitrate" << "320" << "Ogg.MinBitrate" << 320;
    QTest::newRow("G.726 at 6000 Hz") << "726_Frequency" << "6000" << "G726.Frequency" << 6000;
    QTest::newRow("RAW mu-law") << "RAW_Compression" << "3" << "RAW.Compression" << 3;
    QTest::newRow("RAW none chosen yet") << "RAW_Compression" << "0" << "RAW.Compression" << 0;
    QTest::newRow("WAV 8 bits") << "WAV_Bits" << "8" << "WAV.Bits" << 8;
    // Values no dialog offers.
    QTest::newRow("MP3 at 150 kbit/s") << "MP3_Bitrate" << "150" << "MP3.Bitrate" << 160;
    // Values outside the offered ones are replaced: 150 and 96 kbit/s become 160, a VOX rate of
    // 6000 Hz becomes 44100, 24 WAV bits become 16, and stereo mode 5 becomes 2.
    QTest::newRow("Ogg at 96 kbit/s") << "OGG_Bitrate" << "96" << "Ogg.Bitrate" << 160;
    QTest::newRow("VOX at 6000 Hz") << "VOX_Frequency" << "6000" << "VOX.Frequency" << 44100;
    QTest::newRow("WAV 24 bits") << "WAV_Bits" << "24" << "WAV.Bits" << 16;
    QTest::newRow("MP3 stereo mode 5") << "MP3_TypeStereo" << "5" << "MP3.TypeStereo" << 2;
}

void tst_StoredEncoderSettings::offeredValuesAreKeptAsStored()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, field);
    QFETCH(int, value);
    // Only the one key is stored, so FileFormat and every other key read as missing.
    load({{key, stored}});
    const MainSettings &s = m_host->settings;
    const QHash<QString, int> fields{
        {QStringLiteral("MP3.Frequency"), s.MP3.Frequency},
        {QStringLiteral("MP3.Bitrate"), s.MP3.Bitrate},
        {QStringLiteral("MP3.VBRTargetBitrate"), s.MP3.VBRTargetBitrate},
        {QStringLiteral("MP3.LowPassFilterFreq"), s.MP3.LowPassFilterFreq},
        {QStringLiteral("MP3.VBRCodingMethod"), s.MP3.VBRCodingMethod},
        {QStringLiteral("MP3.TypeStereo"), s.MP3.TypeStereo},
        {QStringLiteral("Ogg.Quality"), s.Ogg.Quality},
        {QStringLiteral("Ogg.Bitrate"), s.Ogg.Bitrate},
        {QStringLiteral("Ogg.MinBitrate"), s.Ogg.MinBitrate},
        {QStringLiteral("G726.Frequency"), s.G726.Frequency},
        {QStringLiteral("RAW.Compression"), s.RAW.Compression},
        {QStringLiteral("VOX.Frequency"), s.VOX.Frequency},
        {QStringLiteral("WAV.Bits"), s.WAV.Bits},
    };
    // Guards the table's field names, since a misspelled one would otherwise read as 0 from
    // QHash::value.
    QVERIFY(fields.contains(field));
    QCOMPARE(fields.value(field), value);
}

void tst_StoredEncoderSettings::theFormatIsKnownByAnyLetterCase_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("unknown");
    QTest::addColumn<QString>("described"); // how the encoder's description begins
    // The stored text is matched without regard to case and kept as the upper-case name. The
    // description prefix is spelled G.726 for that format.
    QTest::newRow("wav") << "wav" << "WAV" << false << "WAV ";
    QTest::newRow("Ogg") << "Ogg" << "OGG" << false << "OGG ";
    QTest::newRow("g726") << "g726" << "G726" << false << "G.726 ";
    QTest::newRow("mp3") << "mp3" << "MP3" << false << "MP3 ";
    // An unrecognised or empty format reads as MP3, and the stored text is kept in
    // UnknownFileFormat.
    QTest::newRow("xyz") << "xyz" << "MP3" << true << "MP3 ";
    QTest::newRow("empty") << "" << "MP3" << true << "MP3 ";
}

void tst_StoredEncoderSettings::theFormatIsKnownByAnyLetterCase()
{
    QFETCH(QString, stored);
    QFETCH(QString, format);
    QFETCH(bool, unknown);
    QFETCH(QString, described);
    load({{QStringLiteral("FileFormat"), stored}});
    QCOMPARE(m_host->settings.FileFormat, format);
    QCOMPARE(m_host->settings.UnknownFileFormat.has_value(), unknown);
    if (unknown)
        QCOMPARE(*m_host->settings.UnknownFileFormat, stored);
    // Loading alone reports nothing. The description appears only once recordASecond sets slot 0
    // up.
    QVERIFY(m_host->description.isEmpty());
    QVERIFY(!recordASecond(QStringLiteral("song.") + format.toLower()).isEmpty());
    QVERIFY2(m_host->description.startsWith(described), qPrintable(m_host->description));
    if (unknown)
        return;
    // Handed to the capture slots in the letter case it was stored in, the format is still known.
    m_host->settings.FileFormat = stored;
    // Cleared so the check below sees only what this recording reported.
    m_host->description.clear();
    QVERIFY(!recordASecond(QStringLiteral("again.") + format.toLower()).isEmpty());
    QVERIFY2(m_host->description.startsWith(described), qPrintable(m_host->description));
}

void tst_StoredEncoderSettings::oggRatesReachTheEncoderOrderedAndBounded_data()
{
    QTest::addColumn<int>("nominal");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("handedNominal");
    QTest::addColumn<int>("handedMinimum");
    QTest::addColumn<int>("handedMaximum");
    // Checks that the range the encoder takes at 44100 Hz stereo is one these rows can use: above
    // 8 and reaching at least 320 kbit/s.
    const std::optional<audio::KbpsRange> range = audio::oggBitrateRange(44100, 2);
    QVERIFY(range);
    QVERIFY2(range->lowest > 8 && range->highest >= 320 && range->highest < 2000,
             qPrintable(QStringLiteral("%1-%2").arg(range->lowest).arg(range->highest)));
    QTest::newRow("ordered limits stay") << 160 << 128 << 192 << 160 << 128 << 192;
    // A maximum below the nominal rate is raised to it, so 320 nominal with 128 maximum hands 320
    // for both.
    QTest::newRow("maximum below the nominal rate") << 320 << 112 << 128 << 320 << 112 << 320;
    // A minimum above the maximum, or beyond what the encoder takes, is lowered to the nominal
    // rate, 160.
    QTest::newRow("minimum above the maximum") << 160 << 256 << 192 << 160 << 160 << 192;
    QTest::newRow("minimum beyond the encoder") << 160 << 32767 << 192 << 160 << 160 << 192;
    // Rates past the encoder's range are clamped to its highest, and rates below it to its lowest,
    // all three alike.
    QTest::newRow("everything beyond the encoder") << 32767 << 32767 << 32767 << range->highest << range->highest
                                                   << range->highest;
    QTest::newRow("everything below the encoder") << 1 << 1 << 2 << range->lowest << range->lowest << range->lowest;
}

void tst_StoredEncoderSettings::oggRatesReachTheEncoderOrderedAndBounded()
{
    QFETCH(int, nominal);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, handedNominal);
    QFETCH(int, handedMinimum);
    QFETCH(int, handedMaximum);
    // Loaded with OGG and VBR switched on. The rates are then set directly, past the loader, so
    // they reach the capture slots as given.
    load({{QStringLiteral("FileFormat"), QStringLiteral("OGG")}, {QStringLiteral("OGG_VbrEnabled"), QStringLiteral("True")}});
    // The dialogs store what the user chose; the encoder gets what it can keep to.
    m_host->settings.Ogg.Bitrate = nominal;
    m_host->settings.Ogg.MinBitrate = minimum;
    m_host->settings.Ogg.MaxBitrate = maximum;
    const QString path = recordASecond(QStringLiteral("limits.ogg"));
    QVERIFY(!path.isEmpty());
    QCOMPARE(m_host->description, QStringLiteral("OGG %1 kbps VBR %2-%3 kbps 44100 Hz Stereo")
                                      .arg(handedNominal)
                                      .arg(handedMinimum)
                                      .arg(handedMaximum));
    // The identification header says the same: upper, nominal and lower rate.
    const QByteArray bytes = readAll(path);
    // The first Ogg page header is 27 bytes plus one segment-table byte, so the identification
    // packet starts at 28 with type 1 and vorbis.
    QCOMPARE(bytes.mid(28, 7), QByteArray("\x01vorbis"));
    // After the packet's version, channel and sample-rate fields come the maximum, nominal and
    // minimum rates at 44, 48 and 52. They are in bits per second, so kbit/s times 1000.
    QCOMPARE(le32(bytes, 44), handedMaximum * 1000);
    QCOMPARE(le32(bytes, 48), handedNominal * 1000);
    QCOMPARE(le32(bytes, 52), handedMinimum * 1000);
    // A second of audio stays near the maximum (headers aside, some 4 kB).
    QVERIFY2(bytes.size() < handedMaximum * 1000 / 8 * 3 / 2 + 8000, qPrintable(QString::number(bytes.size())));
}

// Generates main, which runs the private slots of the class, calling init before each.
QTEST_MAIN(tst_StoredEncoderSettings)
#include "tst_StoredEncoderSettings.moc"
