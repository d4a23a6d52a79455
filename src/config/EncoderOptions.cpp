/*
 * Loads, checks and saves the encoder settings of the six output formats, driven by one table of
 * key descriptions per format. Each table is a function-local static built on first use. It names
 * a stored key, the field the key fills through a member pointer, whether the key is a switch, a
 * 16-bit or a 32-bit number, and the values its dialog offers. loadKeys and usableOf walk any such
 * table generically. save is written out by hand for each record, so a key name changed in a table
 * has to be changed in save as well.
 */
#include "config/EncoderOptions.h"

#include "config/Conversions.h"
#include "platform/SettingsStore.h"

#include <optional>
#include <utility>

namespace solvenar {

using namespace conversions;

namespace {

// Numbers are stored as decimal text and switches as True/False, the forms the conversions read
// back.
void put(SettingsSection &s, const char *key, int value)
{
    s.write(QLatin1String(key), fromInteger(value));
}
void putBool(SettingsSection &s, const char *key, bool value)
{
    s.write(QLatin1String(key), fromBoolean(value));
}

// The values a dialog offers for one number: a list, or a range when the list is empty.
struct Offered
{
    // Both constructors are implicit, so a table entry can take a list or a Range directly.
    Offered(QList<int> list) : values(std::move(list)) {}
    Offered(encoderchoices::Range range) : minimum(range.minimum), maximum(range.maximum) {}
    // An empty list means a range was given. A Key made by flag() keeps the empty list and the
    // 0..0 range, but switches never reach contains.
    bool contains(int v) const { return values.isEmpty() ? v >= minimum && v <= maximum : values.contains(v); }

    QList<int> values;
    int minimum = 0;
    int maximum = 0;
};

// One stored key of a record: a 16-bit Integer, a 32-bit Long or a switch.
template <typename R>
struct Key
{
    const char *name;
    // Exactly one of number and flag is set: integer() and longInteger() fill number, flag() fills
    // flag, and loadKeys branches on flag.
    int R::*number = nullptr;
    bool R::*flag = nullptr;
    // Selects toLong (32-bit) over toInteger (16-bit) when reading; sample rates such as 44100
    // exceed the 16-bit range.
    bool isLong = false;
    Offered offered = Offered(QList<int>{});
};

template <typename R>
Key<R> integer(const char *name, int R::*field, Offered offered)
{
    return {name, field, nullptr, false, std::move(offered)};
}
template <typename R>
Key<R> longInteger(const char *name, int R::*field, Offered offered)
{
    return {name, field, nullptr, true, std::move(offered)};
}
template <typename R>
Key<R> flag(const char *name, bool R::*field)
{
    // isLong and offered keep their member defaults.
    return {name, nullptr, field};
}

// The default always counts as offered (RAW's "none chosen yet" is one no button shows).
template <typename R>
bool usableNumber(const Key<R> &k, int value, const R &defaults)
{
    // The default is taken from defaults(), not defaultSettings(). Example for RAW Compression: 0
    // passes as the default, 2 passes by the list, 5 passes by neither.
    return value == defaults.*k.number || k.offered.contains(value);
}

// A missing key reads as defaults(), a damaged one as defaultSettings().
template <typename R>
void loadKeys(R &r, const SettingsSection &s, const QList<Key<R>> &keys)
{
    // Both records are built once per call, before the loop, and supply each key's fallbacks.
    const R d = R::defaults();
    const R damaged = R::defaultSettings();
    for (const Key<R> &k : keys) {
        const QLatin1String name(k.name);
        if (k.flag) {
            // Example: "0" in MP3_VBRHeader reads as false because a number counts, while "yes"
            // fails and takes true from defaultSettings.
            r.*k.flag = toBoolean(s.read(name, fromBoolean(d.*k.flag))).value_or(damaged.*k.flag);
            continue;
        }
        const QString text = s.read(name, fromInteger(d.*k.number));
        const std::optional<int> v = k.isLong ? toLong(text) : toInteger(text);
        // Example: "150" in OGG_Bitrate converts but is no slider step, so it becomes 160. "70000"
        // in MP3_Bitrate fails the 16-bit range and also becomes 160. "44100.4" in MP3_Frequency
        // rounds to 44100 and stays.
        r.*k.number = v && usableNumber(k, *v, d) ? *v : damaged.*k.number;
    }
}

template <typename R>
R usableOf(const R &r, const QList<Key<R>> &keys)
{
    const R d = R::defaults();
    const R damaged = R::defaultSettings();
    R out = r;
    // Only number fields are checked; a bool cannot hold an unusable value, so switches are copied
    // unchanged.
    for (const Key<R> &k : keys)
        if (k.number && !usableNumber(k, out.*k.number, d))
            out.*k.number = damaged.*k.number;
    return out;
}

} // namespace

namespace encoderchoices {

// Each call builds a new list; the key tables copy these lists once into their statics.
QList<int> mp3SampleRates()
{
    return {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
}
QList<int> mp3Bitrates()
{
    return {8, 16, 24, 32, 48, 56, 64, 96, 112, 128, 160, 192, 224, 256, 320};
}
QList<int> oggBitrates()
{
    return {112, 128, 160, 192, 256, 320};
}
QList<int> tenSampleRates()
{
    return {6000, 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
}
QList<int> eightSampleRates()
{
    return {8000, 11025, 16000, 22050, 24000, 44100, 32000, 48000};
}
QList<int> channelCounts()
{
    return {1, 2};
}
QList<int> g726Bits()
{
    return {2, 3, 4, 5};
}
QList<int> rawCompressions()
{
    return {1, 2, 3};
}
QList<int> wavBits()
{
    return {8, 16};
}

} // namespace encoderchoices

using namespace encoderchoices;

// ---- G.726 (its prefix is "726")

G726Options G726Options::defaults()
{
    // In field order: Frequency 44100, Bits 4.
    return {44100, 4};
}

G726Options G726Options::defaultSettings()
{
    // The same record, so a damaged G.726 key and a missing one read alike.
    return defaults();
}

static const QList<Key<G726Options>> &g726Keys()
{
    using R = G726Options;
    // Frequency is a Long key because 44100 is outside the 16-bit range.
    static const QList<Key<R>> keys{longInteger("726_Frequency", &R::Frequency, tenSampleRates()),
                                    integer("726_Bits", &R::Bits, g726Bits())};
    return keys;
}

G726Options G726Options::usable() const
{
    return usableOf(*this, g726Keys());
}

void G726Options::load(const SettingsSection &s)
{
    loadKeys(*this, s, g726Keys());
}

void G726Options::save(SettingsSection &s) const
{
    // Written in field-name order, Bits before Frequency. The names have to match g726Keys, or
    // save writes keys that load never reads.
    put(s, "726_Bits", Bits);
    put(s, "726_Frequency", Frequency);
}

// ---- MP3

MP3Options MP3Options::defaults()
{
    MP3Options o;
    o.Frequency = 44100;
    o.Bitrate = 160;
    o.Channels = 2;
    o.Quality = 4;
    o.HighPassFilter = false;
    o.HighPassFilterFreq = 30;
    o.HighPassFilterWidth = 5;
    o.LowPassFilter = false;
    o.LowPassFilterFreq = 16000;
    o.LowPassFilterWidth = 500;
    // -1 selects constant bit rate, the bottom of mp3CodingMethod.
    o.VBRCodingMethod = -1;
    o.VBRMaxBitrate = 160;
    o.VBRQuality = 4;
    o.VBRHeader = true;
    o.VBREnforceMinBitRate = false;
    o.VBRTargetBitrate = 128;
    o.IncludeCRC = false;
    o.ComplyISO = false;
    o.DifferentBlockTypes = false;
    o.ShortBlocks = false;
    o.BitReservoir = false;
    o.ATHControl = 0;
    o.DeEmphasis = 0;
    o.TypeStereo = 2;
    return o;
}

MP3Options MP3Options::defaultSettings()
{
    return defaults();
}

static const QList<Key<MP3Options>> &mp3Keys()
{
    using R = MP3Options;
    // A field checked by a Range accepts any whole number in it, while a list field accepts only
    // its entries. So 150 is damaged in VBRMaxBitrate but kept in HighPassFilterFreq.
    static const QList<Key<R>> keys{
        longInteger("MP3_Frequency", &R::Frequency, mp3SampleRates()),
        integer("MP3_Bitrate", &R::Bitrate, mp3Bitrates()),
        integer("MP3_Channels", &R::Channels, channelCounts()),
        integer("MP3_Quality", &R::Quality, mp3Quality),
        flag("MP3_HighPassFilter", &R::HighPassFilter),
        integer("MP3_HighPassFilterFreq", &R::HighPassFilterFreq, mp3FilterHz),
        integer("MP3_HighPassFilterWidth", &R::HighPassFilterWidth, mp3FilterHz),
        flag("MP3_LowPassFilter", &R::LowPassFilter),
        integer("MP3_LowPassFilterFreq", &R::LowPassFilterFreq, mp3FilterHz),
        integer("MP3_LowPassFilterWidth", &R::LowPassFilterWidth, mp3FilterHz),
        integer("MP3_VBRCodingMethod", &R::VBRCodingMethod, mp3CodingMethod),
        integer("MP3_VBRMaxBitrate", &R::VBRMaxBitrate, mp3Bitrates()),
        integer("MP3_VBRQuality", &R::VBRQuality, mp3VbrQuality),
        flag("MP3_VBRHeader", &R::VBRHeader),
        flag("MP3_VBREnforceMinBitRate", &R::VBREnforceMinBitRate),
        integer("MP3_VBRTargetBitrate", &R::VBRTargetBitrate, mp3AbrTarget),
        flag("MP3_IncludeCRC", &R::IncludeCRC),
        flag("MP3_ComplyISO", &R::ComplyISO),
        flag("MP3_DifferentBlockTypes", &R::DifferentBlockTypes),
        flag("MP3_ShortBlocks", &R::ShortBlocks),
        flag("MP3_", &R::BitReservoir),
        integer("MP3_ATHControl", &R::ATHControl, mp3AthControl),
        integer("MP3_DeEmphasis", &R::DeEmphasis, mp3DeEmphasis),
        integer("MP3_TypeStereo", &R::TypeStereo, mp3StereoType),
    };
    return keys;
}

MP3Options MP3Options::usable() const
{
    return usableOf(*this, mp3Keys());
}

void MP3Options::load(const SettingsSection &s)
{
    loadKeys(*this, s, mp3Keys());
}

void MP3Options::save(SettingsSection &s) const
{
    put(s, "MP3_ATHControl", ATHControl);
    put(s, "MP3_Bitrate", Bitrate);
    // BitReservoir sorts by its field name, so its bare "MP3_" key is written between Bitrate and
    // Channels.
    putBool(s, "MP3_", BitReservoir);
    put(s, "MP3_Channels", Channels);
    putBool(s, "MP3_ComplyISO", ComplyISO);
    put(s, "MP3_DeEmphasis", DeEmphasis);
    putBool(s, "MP3_DifferentBlockTypes", DifferentBlockTypes);
    put(s, "MP3_Frequency", Frequency);
    putBool(s, "MP3_HighPassFilter", HighPassFilter);
    put(s, "MP3_HighPassFilterFreq", HighPassFilterFreq);
    put(s, "MP3_HighPassFilterWidth", HighPassFilterWidth);
    putBool(s, "MP3_IncludeCRC", IncludeCRC);
    putBool(s, "MP3_LowPassFilter", LowPassFilter);
    put(s, "MP3_LowPassFilterFreq", LowPassFilterFreq);
    put(s, "MP3_LowPassFilterWidth", LowPassFilterWidth);
    put(s, "MP3_Quality", Quality);
    putBool(s, "MP3_ShortBlocks", ShortBlocks);
    put(s, "MP3_TypeStereo", TypeStereo);
    put(s, "MP3_VBRCodingMethod", VBRCodingMethod);
    putBool(s, "MP3_VBREnforceMinBitRate", VBREnforceMinBitRate);
    putBool(s, "MP3_VBRHeader", VBRHeader);
    put(s, "MP3_VBRMaxBitrate", VBRMaxBitrate);
    put(s, "MP3_VBRQuality", VBRQuality);
    put(s, "MP3_VBRTargetBitrate", VBRTargetBitrate);
}

// ---- Ogg Vorbis

OggOptions OggOptions::defaults()
{
    // Bitrate 160, MinBitrate 128, MaxBitrate 192, VbrEnabled off, Quality 4, QualityEnabled off;
    // all three rates are oggBitrates steps.
    return {160, 128, 192, false, 4, false};
}

// Default Settings turns quality mode on, which the first start leaves off.
OggOptions OggOptions::defaultSettings()
{
    OggOptions o = defaults();
    o.QualityEnabled = true;
    return o;
}

static const QList<Key<OggOptions>> &oggKeys()
{
    using R = OggOptions;
    // Each rate is checked against the steps on its own; no order between minimum, bit rate and
    // maximum is checked here.
    static const QList<Key<R>> keys{integer("OGG_Bitrate", &R::Bitrate, oggBitrates()),
                                    integer("OGG_MinBitrate", &R::MinBitrate, oggBitrates()),
                                    integer("OGG_MaxBitrate", &R::MaxBitrate, oggBitrates()),
                                    flag("OGG_VbrEnabled", &R::VbrEnabled),
                                    integer("OGG_Quality", &R::Quality, oggQuality),
                                    flag("OGG_QualityEnabled", &R::QualityEnabled)};
    return keys;
}

OggOptions OggOptions::usable() const
{
    return usableOf(*this, oggKeys());
}

void OggOptions::load(const SettingsSection &s)
{
    loadKeys(*this, s, oggKeys());
}

void OggOptions::save(SettingsSection &s) const
{
    put(s, "OGG_Bitrate", Bitrate);
    put(s, "OGG_MaxBitrate", MaxBitrate);
    put(s, "OGG_MinBitrate", MinBitrate);
    put(s, "OGG_Quality", Quality);
    putBool(s, "OGG_QualityEnabled", QualityEnabled);
    putBool(s, "OGG_VbrEnabled", VbrEnabled);
}

// ---- RAW

RAWOptions RAWOptions::defaults()
{
    // Frequency 44100, Compression 0, Channels 2.
    return {44100, 0, 2};
}

RAWOptions RAWOptions::defaultSettings()
{
    return defaults();
}

static const QList<Key<RAWOptions>> &rawKeys()
{
    using R = RAWOptions;
    static const QList<Key<R>> keys{longInteger("RAW_Frequency", &R::Frequency, tenSampleRates()),
                                    integer("RAW_Compression", &R::Compression, rawCompressions()),
                                    integer("RAW_Channels", &R::Channels, channelCounts())};
    return keys;
}

RAWOptions RAWOptions::usable() const
{
    return usableOf(*this, rawKeys());
}

void RAWOptions::load(const SettingsSection &s)
{
    loadKeys(*this, s, rawKeys());
}

void RAWOptions::save(SettingsSection &s) const
{
    put(s, "RAW_Channels", Channels);
    put(s, "RAW_Compression", Compression);
    put(s, "RAW_Frequency", Frequency);
}

// ---- VOX

VOXOptions VOXOptions::defaults()
{
    return {44100};
}

VOXOptions VOXOptions::defaultSettings()
{
    return defaults();
}

static const QList<Key<VOXOptions>> &voxKeys()
{
    using R = VOXOptions;
    // VOX and WAV are checked against eightSampleRates, so 6000 or 12000, which G.726 and RAW
    // accept, reads as damaged here and becomes 44100.
    static const QList<Key<R>> keys{longInteger("VOX_Frequency", &R::Frequency, eightSampleRates())};
    return keys;
}

VOXOptions VOXOptions::usable() const
{
    return usableOf(*this, voxKeys());
}

void VOXOptions::load(const SettingsSection &s)
{
    loadKeys(*this, s, voxKeys());
}

void VOXOptions::save(SettingsSection &s) const
{
    put(s, "VOX_Frequency", Frequency);
}

// ---- WAV

WAVOptions WAVOptions::defaults()
{
    // Frequency 44100, Channels 2, Bits 16.
    return {44100, 2, 16};
}

WAVOptions WAVOptions::defaultSettings()
{
    return defaults();
}

static const QList<Key<WAVOptions>> &wavKeys()
{
    using R = WAVOptions;
    // A stored Bits of 24 is damaged and becomes 16, since wavBits holds only 8 and 16.
    static const QList<Key<R>> keys{longInteger("WAV_Frequency", &R::Frequency, eightSampleRates()),
                                    integer("WAV_Channels", &R::Channels, channelCounts()),
                                    integer("WAV_Bits", &R::Bits, wavBits())};
    return keys;
}

WAVOptions WAVOptions::usable() const
{
    return usableOf(*this, wavKeys());
}

void WAVOptions::load(const SettingsSection &s)
{
    loadKeys(*this, s, wavKeys());
}

void WAVOptions::save(SettingsSection &s) const
{
    put(s, "WAV_Bits", Bits);
    put(s, "WAV_Channels", Channels);
    put(s, "WAV_Frequency", Frequency);
}

} // namespace solvenar
