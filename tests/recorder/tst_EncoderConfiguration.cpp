// How the stored encoder options and a running schedule entry become the encoder's set-up.
#include "recorder/EncoderConfiguration.h"

#include <QtTest>

using namespace solvenar;

namespace {

// Each test starts from the stored defaults. The cases below rely on them giving MP3 bitrate 160,
// two channels, quality 4 and filter widths 5 and 500, and Ogg 44100 Hz, two channels and rate
// 160.
MP3Options mp3Defaults()
{
    return MP3Options::defaults();
}

OggOptions oggDefaults()
{
    return OggOptions::defaults();
}

} // namespace

// These declarations let the three value types serve as QTest data columns and be read back with
// QFETCH.
Q_DECLARE_METATYPE(solvenar::BitRateOverride)
Q_DECLARE_METATYPE(solvenar::OggOptions)
Q_DECLARE_METATYPE(solvenar::audio::OggSetup)

class tst_EncoderConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void entryTextGivesRateAndChannels_data();
    void entryTextGivesRateAndChannels();
    void mp3SettingsTakeEveryOptionInOrder();
    void mp3FiltersSwitchedOffPassMinusOneAndKeepTheirWidths();
    void mp3OverrideReplacesRateAndChannels_data();
    void mp3OverrideReplacesRateAndChannels();
    void oggSetupFollowsItsMode_data();
    void oggSetupFollowsItsMode();
};

// The leading number, after any blanks, becomes the rate, and 0 if there is none. The channel
// count is 1 only when the word is "Mono" with its capital, and 2 otherwise, including for empty
// text.
void tst_EncoderConfiguration::entryTextGivesRateAndChannels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<int>("channels");
    QTest::newRow("128 Stereo") << QStringLiteral("128 Stereo") << 128 << 2;
    QTest::newRow("64 Mono") << QStringLiteral("64 Mono") << 64 << 1;
    QTest::newRow("word in lower case is stereo") << QStringLiteral("64 mono") << 64 << 2;
    QTest::newRow("empty text") << QString() << 0 << 2;
    QTest::newRow("no number at the start") << QStringLiteral("Stereo 128") << 0 << 2;
    QTest::newRow("leading blanks") << QStringLiteral("  96 Mono") << 96 << 1;
    // Rounding goes to the even neighbour at exactly one half: 128.5 goes down to 128 and 127.5
    // goes up to 128, while 95.7 simply rounds to 96.
    QTest::newRow("half rounds to even, down") << QStringLiteral("128.5 Stereo") << 128 << 2;
    QTest::newRow("half rounds to even, up") << QStringLiteral("127.5 Stereo") << 128 << 2;
    QTest::newRow("above half rounds up") << QStringLiteral("95.7 Mono") << 96 << 1;
}

void tst_EncoderConfiguration::entryTextGivesRateAndChannels()
{
    QFETCH(QString, text);
    QFETCH(int, bitrate);
    QFETCH(int, channels);
    const BitRateOverride o = parseBitRateOverride(text);
    QCOMPARE(o.bitrate, bitrate);
    QCOMPARE(o.channels, channels);
}

// Each option gets a distinct value that matches its position, with the flags taking the positions
// that are left. A field copied into the wrong setting therefore shows up as a wrong number.
void tst_EncoderConfiguration::mp3SettingsTakeEveryOptionInOrder()
{
    MP3Options o;
    o.VBRTargetBitrate = 1;
    o.ATHControl = 2;
    o.Bitrate = 3;
    o.BitReservoir = true;
    o.DifferentBlockTypes = true;
    o.Channels = 6;
    o.DeEmphasis = 7;
    o.Quality = 8;
    o.IncludeCRC = true;
    o.Frequency = 10;
    o.HighPassFilter = true;
    o.HighPassFilterFreq = 11;
    o.HighPassFilterWidth = 12;
    o.LowPassFilter = true;
    o.LowPassFilterFreq = 13;
    o.LowPassFilterWidth = 14;
    o.ShortBlocks = true;
    o.ComplyISO = true;
    o.VBREnforceMinBitRate = true;
    o.TypeStereo = 18;
    o.VBRMaxBitrate = 19;
    o.VBRCodingMethod = 20;
    o.VBRQuality = 21;
    o.VBRHeader = true;

    // An empty override changes nothing, so every option must arrive in its own setting. The two
    // filter frequencies come through here only because both filter switches are on.
    const audio::Mp3Settings s = mp3SettingsFor(o, {});
    QCOMPARE(s.VBRTargetBitrate, 1);
    QCOMPARE(s.ATHControl, 2);
    QCOMPARE(s.Bitrate, 3);
    QCOMPARE(s.BitReservoir, true);
    QCOMPARE(s.DifferentBlockTypes, true);
    QCOMPARE(s.Channels, 6);
    QCOMPARE(s.DeEmphasis, 7);
    QCOMPARE(s.Quality, 8);
    QCOMPARE(s.IncludeCRC, true);
    QCOMPARE(s.Frequency, 10);
    QCOMPARE(s.HighPassFrequency, 11);
    QCOMPARE(s.HighPassWidth, 12);
    QCOMPARE(s.LowPassFrequency, 13);
    QCOMPARE(s.LowPassWidth, 14);
    QCOMPARE(s.ShortBlocks, true);
    QCOMPARE(s.ComplyISO, true);
    QCOMPARE(s.VBREnforceMinBitRate, true);
    QCOMPARE(s.TypeStereo, 18);
    QCOMPARE(s.VBRMaxBitrate, 19);
    QCOMPARE(s.VBRCodingMethod, 20);
    QCOMPARE(s.VBRQuality, 21);
    QCOMPARE(s.VBRHeader, true);
}

// With the default filter switches off, each filter frequency goes out as -1, while the widths, 5
// and 500, still come through unchanged.
void tst_EncoderConfiguration::mp3FiltersSwitchedOffPassMinusOneAndKeepTheirWidths()
{
    MP3Options o = mp3Defaults();
    const audio::Mp3Settings s = mp3SettingsFor(o, {});
    QCOMPARE(s.HighPassFrequency, -1);
    QCOMPARE(s.HighPassWidth, 5);
    QCOMPARE(s.LowPassFrequency, -1);
    QCOMPARE(s.LowPassWidth, 500);
}

// A bitrate of 0 in the override means "no rate", and the user's 160 stays. The channel count from
// the entry still applies.
void tst_EncoderConfiguration::mp3OverrideReplacesRateAndChannels_data()
{
    QTest::addColumn<BitRateOverride>("override");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<int>("channels");
    QTest::newRow("no entry: the user's options") << BitRateOverride{} << 160 << 2;
    QTest::newRow("128 Stereo") << parseBitRateOverride(QStringLiteral("128 Stereo")) << 128 << 2;
    QTest::newRow("64 Mono") << parseBitRateOverride(QStringLiteral("64 Mono")) << 64 << 1;
    // The leading blank is skipped and no number follows, so the rate is 0 and the user's rate
    // stays, while "Mono" still gives one channel.
    QTest::newRow("no rate keeps the user's rate, mono still applies")
        << parseBitRateOverride(QStringLiteral(" Mono")) << 160 << 1;
    QTest::newRow("empty text keeps the user's rate") << parseBitRateOverride(QString()) << 160 << 2;
}

void tst_EncoderConfiguration::mp3OverrideReplacesRateAndChannels()
{
    QFETCH(BitRateOverride, override);
    QFETCH(int, bitrate);
    QFETCH(int, channels);
    const audio::Mp3Settings s = mp3SettingsFor(mp3Defaults(), override);
    QCOMPARE(s.Bitrate, bitrate);
    QCOMPARE(s.Channels, channels);
    QCOMPARE(s.Quality, 4); // the rest stays the user's
}

// The expected OggSetup values are in the order frequency, channels, bitrate, minimum, maximum and
// quality. Quality -1 means quality mode is off, and 0 limits mean none.
void tst_EncoderConfiguration::oggSetupFollowsItsMode_data()
{
    QTest::addColumn<OggOptions>("options");
    QTest::addColumn<BitRateOverride>("override");
    QTest::addColumn<audio::OggSetup>("setup");

    OggOptions o = oggDefaults();
    QTest::newRow("nominal rate") << o << BitRateOverride{} << audio::OggSetup{44100, 2, 160, 0, 0, -1};
    // With VBR on, the defaults' limits of 128 and 192 go out around the nominal 160.
    o.VbrEnabled = true;
    QTest::newRow("managed between the limits") << o << BitRateOverride{}
                                                << audio::OggSetup{44100, 2, 160, 128, 192, -1};
    // VbrEnabled is still set from the row above, so this row shows that quality mode wins over
    // VBR. Bitrate 320 is ignored, and 128 goes out with no limits.
    o.QualityEnabled = true;
    o.Bitrate = 320;
    QTest::newRow("quality mode passes 128 and no limits") << o << BitRateOverride{}
                                                           << audio::OggSetup{44100, 2, 128, 0, 0, 4};
    // In quality mode the entry supplies only its channel count, and its rate of 64 is not used.
    QTest::newRow("quality mode under an entry: its channels") << o << parseBitRateOverride(QStringLiteral("64 Mono"))
                                                               << audio::OggSetup{44100, 1, 128, 0, 0, 4};
    // Back to the defaults, VBR and quality mode both off, so the entry's rate and channels apply
    // in full.
    o = oggDefaults();
    QTest::newRow("entry 96 Mono") << o << parseBitRateOverride(QStringLiteral("96 Mono"))
                                   << audio::OggSetup{44100, 1, 96, 0, 0, -1};
    QTest::newRow("entry without a rate keeps the user's") << o << parseBitRateOverride(QString())
                                                           << audio::OggSetup{44100, 2, 160, 0, 0, -1};
}

void tst_EncoderConfiguration::oggSetupFollowsItsMode()
{
    QFETCH(OggOptions, options);
    QFETCH(BitRateOverride, override);
    QFETCH(audio::OggSetup, setup);
    const audio::OggSetup s = oggSetupFor(options, override);
    QCOMPARE(s.frequency, setup.frequency);
    QCOMPARE(s.channels, setup.channels);
    QCOMPARE(s.bitrate, setup.bitrate);
    QCOMPARE(s.minBitrate, setup.minBitrate);
    QCOMPARE(s.maxBitrate, setup.maxBitrate);
    QCOMPARE(s.quality, setup.quality);
}

QTEST_GUILESS_MAIN(tst_EncoderConfiguration)
#include "tst_EncoderConfiguration.moc"
