/*
 * Checks how MainSettings fills its fields from a SettingsSection, which defaults it falls back
 * on, how each encoder option group saves and reloads under its stored key names, and how
 * buildInputReport turns a list of audio inputs into a device string, a report text and log lines.
 * init() gives every test a fresh temporary folder, a SettingsStore rooted there and the section
 * without a suffix, so stored values never carry over between tests. The round-trip test writes
 * keys in the text forms the writers use and then calls load. The data-driven tests store one text
 * and read back one field, which pins down how odd, out-of-range or differently cased values are
 * parsed.
 */
#include "config/MainSettings.h"

#include "platform/SettingsStore.h"
#include "platform/audio/AudioInputs.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace solvenar;

namespace {
// Turns a UTF-8 literal into a QString, so data rows can be written with plain char strings.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}
// Builds a QStringList from a braced list of literals, passing each one through S.
QStringList L(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *t : texts)
        list << S(t);
    return list;
}
// Default output folder handed to load; tests compare FileDir with it to see when the fallback was
// taken.
const QString Music = QStringLiteral("/home/someone/Music/");
}

// Qt Test fixture: each private slot is a test case, and init() runs before every one of them.
class tst_MainSettings : public QObject
{
    Q_OBJECT

private slots:
    // A failed QVERIFY here skips the test that would follow; the section is built from *m_store,
    // so the store has to exist first, and the folder has to outlive both.
    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
        m_store = std::make_unique<SettingsStore>(m_tmp->path());
        // The empty suffix selects the unit's own section, which sectionCarriesTheUnit shows is
        // named Solvenar.
        m_section = std::make_unique<SettingsSection>(*m_store, settingsApplication(), settingsSectionName(QString()));
    }

    // The suffix is appended straight to the section name with no separator, so suffix 2 gives
    // Solvenar2.
    void sectionCarriesTheUnit()
    {
        QCOMPARE(settingsApplication(), QStringLiteral("Halvering"));
        QCOMPARE(settingsSectionName(QString()), QStringLiteral("Solvenar"));
        QCOMPARE(settingsSectionName(QStringLiteral("2")), QStringLiteral("Solvenar2"));
    }

    // Loads from an empty section and checks every fallback; MainTop and MainLeft take the two
    // numbers passed to load (1200 and 2400), and FileDir takes the folder argument.
    void emptyStoreGivesEveryDefault()
    {
        MainSettings s;
        // The second and third arguments supply MainTop and MainLeft when nothing is stored, and
        // the fourth is the default FileDir.
        s.load(*m_section, 1200, 2400, Music);
        QCOMPARE(s.MainTop, 1200);
        QCOMPARE(s.MainLeft, 2400);
        QCOMPARE(s.Channel, 44);
        QCOMPARE(s.TunesiftGrab, 0);
        QCOMPARE(s.TunesiftKill, 0);
        QCOMPARE(s.MinSongLength, 45);
        QCOMPARE(s.MaxSongLength, 0);
        QCOMPARE(s.SongDelay, 600);
        QCOMPARE(s.FileDir, Music);
        QCOMPARE(s.FileFormat, QStringLiteral("MP3"));
        QCOMPARE(s.RadioOnAtExit, false);
        // The default template uses backslashes as separators; each doubled backslash here is a
        // C++ escape for one.
        QCOMPARE(s.FilenameFormat, QStringLiteral("%g\\%c - %t\\%a - %s"));
        QCOMPARE(s.SaveDuplicates, true);
        QCOMPARE(s.TaskBarMinimized, true);
        QCOMPARE(s.Wholecut, true);
        QCOMPARE(s.InputDevice, 0);
        QCOMPARE(s.AGCEnabled, false);
        QCOMPARE(s.AGCLowLevel, -10);
        QCOMPARE(s.AGCHighLevel, -40);
        QCOMPARE(s.AGCAttackTime, 4);
        QCOMPARE(s.PortNum, 0);
        QCOMPARE(s.Cueslice, true);
        QCOMPARE(s.CheckUpdatesAtStartup, true);
        QCOMPARE(s.LegalAgreement, false);
        // FirstRun is true because no MainTop is stored; storedTexts shows that a stored -1 also
        // counts as a first run.
        QCOMPARE(s.FirstRun, true);
        QCOMPARE(s.ChannelListing, 1);
        QCOMPARE(s.RecordLog, 0);
        QCOMPARE(s.SolvenarNow, 0);
        QCOMPARE(s.G726, G726Options::defaults());
        QCOMPARE(s.MP3, MP3Options::defaults());
        QCOMPARE(s.Ogg, OggOptions::defaults());
        QCOMPARE(s.RAW, RAWOptions::defaults());
        QCOMPARE(s.VOX, VOXOptions::defaults());
        QCOMPARE(s.WAV, WAVOptions::defaults());
        // Fields no setting fills stay empty.
        QCOMPARE(s.Bitrate, QString());
        QCOMPARE(s.Stereo, QString());
        QCOMPARE(s.Devices, QString());
        // Start-up reads; it writes nothing.
        QVERIFY(!QFile::exists(m_store->filePath(settingsApplication(), settingsSectionName(QString()))));
    }

    // Pins selected defaults of the option groups, so a change to any defaults() shows up here as
    // well as in the round trip.
    void encoderDefaultsAreTheDocumentedOnes()
    {
        const MP3Options mp3 = MP3Options::defaults();
        QCOMPARE(mp3.Frequency, 44100);
        QCOMPARE(mp3.Bitrate, 160);
        QCOMPARE(mp3.VBRCodingMethod, -1);
        QCOMPARE(mp3.VBRHeader, true);
        QCOMPARE(mp3.BitReservoir, false);
        QCOMPARE(mp3.LowPassFilterFreq, 16000);
        QCOMPARE(mp3.TypeStereo, 2);
        QCOMPARE(G726Options::defaults().Bits, 4);
        QCOMPARE(OggOptions::defaults().MaxBitrate, 192);
        QCOMPARE(WAVOptions::defaults().Bits, 16);
    }

    // Gives every field a value that differs from its default, writes each one in its stored form,
    // loads into a fresh object and expects the same values back, so a key name or parser that
    // does not match its writer fails here.
    void everyKeySetRoundTrips()
    {
        MainSettings written;
        written.MainTop = 1500;
        written.MainLeft = 3000;
        written.Channel = 20;
        written.TunesiftGrab = 1;
        written.TunesiftKill = 1;
        written.MinSongLength = 30;
        written.MaxSongLength = 900;
        written.SongDelay = 1200;
        // The trailing backslash must come back unchanged: load keeps a non-empty FileDir as
        // stored.
        written.FileDir = QStringLiteral("/data/radio\\");
        written.FileFormat = QStringLiteral("OGG");
        written.RadioOnAtExit = true;
        written.FilenameFormat = QStringLiteral("%a\\%s (%d)");
        written.SaveDuplicates = false;
        written.TaskBarMinimized = false;
        written.Wholecut = false;
        written.InputDevice = 2;
        written.AGCEnabled = true;
        written.AGCLowLevel = -5;
        written.AGCHighLevel = -30;
        written.AGCAttackTime = 7;
        written.PortNum = 5;
        written.Cueslice = false;
        written.CheckUpdatesAtStartup = false;
        written.LegalAgreement = true;
        written.ChannelListing = 0;
        written.RecordLog = 1;
        written.SolvenarNow = 1;
        // Brace lists fill the option groups' members in declaration order, so reordering those
        // members changes what these lines set.
        written.G726 = {8000, 3};
        // Starts from the defaults, so any MP3 member not set below still holds a known value for
        // the comparison.
        MP3Options mp3 = MP3Options::defaults();
        mp3.Frequency = 22050; mp3.Bitrate = 128; mp3.Channels = 1; mp3.Quality = 2;
        mp3.HighPassFilter = true; mp3.HighPassFilterFreq = 40; mp3.HighPassFilterWidth = 6;
        mp3.LowPassFilter = true; mp3.LowPassFilterFreq = 15000; mp3.LowPassFilterWidth = 400;
        mp3.VBRCodingMethod = 3; mp3.VBRMaxBitrate = 256; mp3.VBRQuality = 1; mp3.VBRHeader = false;
        mp3.VBREnforceMinBitRate = true; mp3.VBRTargetBitrate = 192; mp3.IncludeCRC = true;
        mp3.ComplyISO = true; mp3.DifferentBlockTypes = true; mp3.ShortBlocks = true;
        mp3.BitReservoir = true; mp3.ATHControl = 2; mp3.DeEmphasis = 1; mp3.TypeStereo = 1;
        written.MP3 = mp3;
        written.Ogg = {256, 112, 320, true, 7, true};
        written.RAW = {8000, 2, 1};
        written.VOX = {8000};
        written.WAV = {22050, 1, 8};

        // The stored forms the writers use: numbers as decimal text, booleans as True/False,
        // check boxes as 0/1.
        SettingsSection &s = *m_section;
        // Stores an integer as decimal text, for example -5 as "-5".
        auto num = [&](const char *k, int v) { s.write(QLatin1String(k), QString::number(v)); };
        // Stores a boolean as the text True or False.
        auto flag = [&](const char *k, bool v) { s.write(QLatin1String(k), v ? QStringLiteral("True") : QStringLiteral("False")); };
        num("MainTop", written.MainTop);
        num("MainLeft", written.MainLeft);
        num("Channel", written.Channel);
        num("TunesiftGrab", written.TunesiftGrab);
        num("TunesiftKill", written.TunesiftKill);
        num("MinSongLength", written.MinSongLength);
        num("MaxSongLength", written.MaxSongLength);
        num("SongDelay", written.SongDelay);
        s.write(QStringLiteral("FileDir"), written.FileDir);
        s.write(QStringLiteral("FileFormat"), written.FileFormat);
        flag("RadioOnAtExit", written.RadioOnAtExit);
        s.write(QStringLiteral("FilenameFormat"), written.FilenameFormat);
        flag("SaveDuplicates", written.SaveDuplicates);
        flag("TaskBarMinimized", written.TaskBarMinimized);
        flag("Wholecut", written.Wholecut);
        num("InputDevice", written.InputDevice);
        flag("AGCEnabled", written.AGCEnabled);
        num("AGCLowLevel", written.AGCLowLevel);
        num("AGCHighLevel", written.AGCHighLevel);
        num("AGCAttackTime", written.AGCAttackTime);
        num("PortNum", written.PortNum);
        flag("Cueslice", written.Cueslice);
        flag("CheckUpdatesAtStartup", written.CheckUpdatesAtStartup);
        flag("LegalAgreement", written.LegalAgreement);
        num("ChannelListing", written.ChannelListing);
        num("RecordLog", written.RecordLog);
        num("SolvenarNow", written.SolvenarNow);
        // Each option group writes its own keys through save, under the prefixes checked in
        // encoderKeysAreTheStoredNames.
        written.G726.save(s);
        written.MP3.save(s);
        written.Ogg.save(s);
        written.RAW.save(s);
        written.VOX.save(s);
        written.WAV.save(s);

        MainSettings read;
        // Passes a zero window position, so the positions that come back can only have been read
        // from the section.
        read.load(s, 0, 0, Music);
        QCOMPARE(read.MainTop, written.MainTop);
        QCOMPARE(read.MainLeft, written.MainLeft);
        QCOMPARE(read.Channel, written.Channel);
        QCOMPARE(read.TunesiftGrab, 1);
        QCOMPARE(read.TunesiftKill, 1);
        QCOMPARE(read.MinSongLength, 30);
        QCOMPARE(read.MaxSongLength, 900);
        QCOMPARE(read.SongDelay, 1200);
        QCOMPARE(read.FileDir, written.FileDir);
        QCOMPARE(read.FileFormat, written.FileFormat);
        QCOMPARE(read.RadioOnAtExit, true);
        QCOMPARE(read.FilenameFormat, written.FilenameFormat);
        QCOMPARE(read.SaveDuplicates, false);
        QCOMPARE(read.TaskBarMinimized, false);
        QCOMPARE(read.Wholecut, false);
        QCOMPARE(read.InputDevice, 2);
        QCOMPARE(read.AGCEnabled, true);
        QCOMPARE(read.AGCLowLevel, -5);
        QCOMPARE(read.AGCHighLevel, -30);
        QCOMPARE(read.AGCAttackTime, 7);
        QCOMPARE(read.PortNum, 5);
        QCOMPARE(read.Cueslice, false);
        QCOMPARE(read.CheckUpdatesAtStartup, false);
        QCOMPARE(read.LegalAgreement, true);
        // FirstRun is false here because a MainTop other than -1 (1500) is stored.
        QCOMPARE(read.FirstRun, false);
        QCOMPARE(read.ChannelListing, 0);
        QCOMPARE(read.RecordLog, 1);
        QCOMPARE(read.SolvenarNow, 1);
        QCOMPARE(read.G726, written.G726);
        QCOMPARE(read.MP3, written.MP3);
        QCOMPARE(read.Ogg, written.Ogg);
        QCOMPARE(read.RAW, written.RAW);
        QCOMPARE(read.VOX, written.VOX);
        QCOMPARE(read.WAV, written.WAV);
    }

    // Reads the raw text that save wrote, so renaming a key on either side fails here; booleans
    // are written as True and numbers as decimal text.
    void encoderKeysAreTheStoredNames()
    {
        MP3Options mp3 = MP3Options::defaults();
        mp3.BitReservoir = true;
        mp3.save(*m_section);
        G726Options::defaults().save(*m_section);
        QCOMPARE(m_section->read(QStringLiteral("MP3_"), QString()), QStringLiteral("True"));
        QCOMPARE(m_section->read(QStringLiteral("MP3_VBRHeader"), QString()), QStringLiteral("True"));
        QCOMPARE(m_section->read(QStringLiteral("MP3_Frequency"), QString()), QStringLiteral("44100"));
        // The G726 group stores its keys under the prefix 726_.
        QCOMPARE(m_section->read(QStringLiteral("726_Bits"), QString()), QStringLiteral("4"));
    }

    // Each row stores one text under one key, then names the field to inspect and the integer it
    // must hold; booleans are compared as 0 or 1.
    void storedTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("expected");
        // A fractional Ogg quality rounds half to even: 4.5 gives 4 and 5.5 gives 6.
        QTest::newRow("OGG_Quality 4.5 gives 4") << S("OGG_Quality") << S("4.5") << S("Ogg.Quality") << 4;
        QTest::newRow("OGG_Quality 5.5 gives 6") << S("OGG_Quality") << S("5.5") << S("Ogg.Quality") << 6;
        // Text that is not a number, or too large (40000), leaves MinSongLength at 0 rather than
        // at its default of 45.
        QTest::newRow("MinSongLength abc leaves 0") << S("MinSongLength") << S("abc") << S("MinSongLength") << 0;
        QTest::newRow("MinSongLength 40000 leaves 0") << S("MinSongLength") << S("40000") << S("MinSongLength") << 0;
        // A negative top is clamped to 0, while an unreadable one keeps the window's own top
        // passed to load (777 in storedTexts).
        QTest::newRow("MainTop -300 puts the window at 0") << S("MainTop") << S("-300") << S("MainTop") << 0;
        QTest::newRow("MainTop abc keeps the window's own") << S("MainTop") << S("abc") << S("MainTop") << 777;
        // -1 reads as true, and text that cannot be read falls back to the field's default.
        QTest::newRow("MP3_VBRHeader -1 is True") << S("MP3_VBRHeader") << S("-1") << S("MP3.VBRHeader") << 1;
        QTest::newRow("MP3_VBRHeader abc reads as its default True") << S("MP3_VBRHeader") << S("abc") << S("MP3.VBRHeader") << 1;
        QTest::newRow("MP3_VBRHeader 0 is False") << S("MP3_VBRHeader") << S("0") << S("MP3.VBRHeader") << 0;
        QTest::newRow("Wholecut 0 is False") << S("Wholecut") << S("0") << S("Wholecut") << 0;
        // Neither the key lookup nor the boolean text is case sensitive.
        QTest::newRow("wholecut in other case") << S("WHOLECUT") << S("false") << S("Wholecut") << 0;
        QTest::newRow("ChannelListing 0") << S("ChannelListing") << S("0") << S("ChannelListing") << 0;
        QTest::newRow("ChannelListing abc leaves the box unticked") << S("ChannelListing") << S("abc") << S("ChannelListing") << 0;
        // MP3_Frequency accepts values beyond 16 bits and falls back to 44100 only past 32 bits,
        // while MP3_Bitrate falls back to 160 once it is past 16 bits.
        QTest::newRow("MP3_Frequency beyond 16 bits") << S("MP3_Frequency") << S("48000") << S("MP3.Frequency") << 48000;
        QTest::newRow("MP3_Bitrate beyond 16 bits reads as its default") << S("MP3_Bitrate") << S("48000") << S("MP3.Bitrate") << 160;
        QTest::newRow("MP3_Bitrate abc reads as its default") << S("MP3_Bitrate") << S("abc") << S("MP3.Bitrate") << 160;
        QTest::newRow("MP3_Frequency beyond 32 bits reads as its default") << S("MP3_Frequency") << S("4294967296") << S("MP3.Frequency") << 44100;
        // Any stored MainTop other than -1 ends the first run; -1 keeps it.
        QTest::newRow("MainTop kept means no first run") << S("MainTop") << S("15") << S("FirstRun") << 0;
        QTest::newRow("MainTop -1 means first run") << S("MainTop") << S("-1") << S("FirstRun") << 1;
    }
    // Maps each field name from the data row to its loaded value; the contains check makes a
    // mistyped field name fail instead of comparing against 0.
    void storedTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, field);
        QFETCH(int, expected);
        // The write is verified, so a storage failure is not mistaken for a parsing result.
        QVERIFY(m_section->write(key, stored));
        MainSettings s;
        // 777 is the window's own top; it survives only when the stored MainTop cannot be read.
        s.load(*m_section, 777, 0, Music);
        const QHash<QString, int> fields{
            {QStringLiteral("Ogg.Quality"), s.Ogg.Quality},
            {QStringLiteral("MinSongLength"), s.MinSongLength},
            {QStringLiteral("MainTop"), s.MainTop},
            {QStringLiteral("MP3.VBRHeader"), s.MP3.VBRHeader ? 1 : 0},
            {QStringLiteral("Wholecut"), s.Wholecut ? 1 : 0},
            {QStringLiteral("ChannelListing"), s.ChannelListing},
            {QStringLiteral("MP3.Frequency"), s.MP3.Frequency},
            {QStringLiteral("MP3.Bitrate"), s.MP3.Bitrate},
            {QStringLiteral("FirstRun"), s.FirstRun ? 1 : 0},
        };
        QVERIFY(fields.contains(field));
        QCOMPARE(fields.value(field), expected);
    }

    // An empty stored folder counts as unset and is replaced by the default folder argument.
    void emptyOutputFolderBecomesTheDefaultFolder()
    {
        QVERIFY(m_section->write(QStringLiteral("FileDir"), QString()));
        MainSettings s;
        s.load(*m_section, 0, 0, Music);
        QCOMPARE(s.FileDir, Music);
    }

    // A folder without a trailing separator is taken as is, with nothing appended.
    void folderIsTakenAsStored()
    {
        QVERIFY(m_section->write(QStringLiteral("FileDir"), QStringLiteral("/srv/songs")));
        MainSettings s;
        s.load(*m_section, 0, 0, Music);
        QCOMPARE(s.FileDir, QStringLiteral("/srv/songs"));
    }

    // The devices column lists each available input as name#index%, where the index counts
    // positions in the full input list, including entries that are left out.
    void deviceListFromInputs_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<bool>>("flags");
        QTest::addColumn<int>("inputDevice");
        QTest::addColumn<int>("available");
        QTest::addColumn<QString>("devices");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("log");

        // Every report starts with this header, even when no input is unavailable.
        const QString head = QStringLiteral("\r\nThe following sound cards are capable, but unavailable:\r\n");
        // The sound mapper entry is dropped from both devices and report, but Card A and Card B
        // keep their original indices 1 and 2.
        QTest::newRow("sound mapper left out")
            << L({"Microsoft Sound Mapper", "Card A", "Card B"}) << QList<bool>{true, true, true} << 1 << 3
            << QStringLiteral("Card A#1%Card B#2%") << head + QStringLiteral("\r\n\r\nConfigured to use: Card A")
            << L({"Using input device: Card A"});
        // Unavailable inputs are left out of devices, and each is listed after the header on its
        // own CRLF line.
        QTest::newRow("unavailable inputs reported")
            << L({"default", "Busy card", "Free card"}) << QList<bool>{true, false, true} << 0 << 2
            << QStringLiteral("default#0%Free card#2%")
            << head + QStringLiteral("\r\nBusy card\r\n\r\nConfigured to use: default")
            << L({"Using input device: default"});
        // With nothing available, devices is empty and available is 0, yet the configured input is
        // still named and logged.
        QTest::newRow("nothing usable")
            << L({"default", "Card"}) << QList<bool>{false, false} << 1 << 0 << QString()
            << head + QStringLiteral("\r\ndefault\r\nCard\r\n\r\nConfigured to use: Card")
            << L({"Using input device: Card"});
        // An InputDevice index of 5 with one input leaves the configured name empty and logs
        // nothing.
        QTest::newRow("configured input missing")
            << L({"default"}) << QList<bool>{true} << 5 << 1 << QStringLiteral("default#0%")
            << head + QStringLiteral("\r\n\r\nConfigured to use: ") << QStringList{};
        // # and % inside a name become _ so they cannot be confused with the separators in
        // devices; the report and the log use the replaced name too.
        QTest::newRow("separators replaced")
            << L({"default", "Card #1 100%"}) << QList<bool>{true, true} << 1 << 2
            << QStringLiteral("default#0%Card _1 100_#1%") << head + QStringLiteral("\r\n\r\nConfigured to use: Card _1 100_")
            << L({"Using input device: Card _1 100_"});
        QTest::newRow("no inputs") << QStringList{} << QList<bool>{} << 0 << 0 << QString()
                                   << head + QStringLiteral("\r\n\r\nConfigured to use: ") << QStringList{};
    }
    // Builds one AudioInput per row, using the same name for both text members, and collects every
    // line the callback receives so that the exact log lines can be compared.
    void deviceListFromInputs()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<bool>, flags);
        QFETCH(int, inputDevice);
        QFETCH(int, available);
        QFETCH(QString, devices);
        QFETCH(QString, report);
        QFETCH(QStringList, log);
        std::vector<audio::AudioInput> inputs;
        for (qsizetype i = 0; i < names.size(); ++i)
            inputs.push_back({names[i], names[i], flags[i]});
        QStringList logged;
        const InputReport r = buildInputReport(inputs, inputDevice, [&](const QString &line) { logged << line; });
        QCOMPARE(r.available, available);
        QCOMPARE(r.devices, devices);
        QCOMPARE(r.report, report);
        QCOMPARE(logged, log);
    }

    // Runs against the machine's real audio inputs, so it needs at least one, the first with the
    // PCM name default; it rebuilds the expected devices string by the same name#index% rule.
    void deviceListFromTheRealAlsaInputs()
    {
        const std::vector<audio::AudioInput> inputs = audio::listAudioInputs();
        QVERIFY(!inputs.empty());
        QCOMPARE(inputs.front().pcmName, QStringLiteral("default"));
        QStringList logged;
        const InputReport r = buildInputReport(inputs, 0, [&](const QString &line) { logged << line; });
        QCOMPARE(logged, QStringList{QStringLiteral("Using input device: ") + inputs.front().name});
        int usable = 0;
        QString expected;
        for (size_t i = 0; i < inputs.size(); ++i) {
            // The expected string below uses names unchanged, which only matches if no real name
            // contains # or %.
            QVERIFY2(!inputs[i].name.contains(QLatin1Char('#')) && !inputs[i].name.contains(QLatin1Char('%')),
                     qPrintable(inputs[i].name));
            if (inputs[i].available) {
                ++usable;
                expected += inputs[i].name + QLatin1Char('#') + QString::number(i) + QLatin1Char('%');
            }
        }
        QCOMPARE(r.available, usable);
        QCOMPARE(r.devices, expected);
    }

private:
    // Members are destroyed in reverse order, so the section goes before the store and the store
    // before the folder.
    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<SettingsSection> m_section;
};

// Runs the tests without a GUI application, since none of them opens a window.
QTEST_GUILESS_MAIN(tst_MainSettings)
#include "tst_MainSettings.moc"
