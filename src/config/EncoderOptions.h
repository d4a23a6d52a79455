#pragma once

#include <QList>
#include <QString>

namespace solvenar {

class SettingsSection;

// What the encoder dialogs offer for each stored value. A stored value outside these is one the
// encoder may not be able to use, and the key's default stands in for it, both where the settings
// are read and in the dialogs; the dialogs build their lists, steps and ranges from here.
namespace encoderchoices {

struct Range
{
    int minimum;
    int maximum;
};

QList<int> mp3SampleRates();   // the MP3 dialog's list, in its order
QList<int> mp3Bitrates();      // the MP3 dialog's bit-rate slider steps
QList<int> oggBitrates();      // the Ogg Vorbis dialog's bit-rate slider steps
QList<int> tenSampleRates();   // the G.726 and RAW dialogs' rates, by button index
QList<int> eightSampleRates(); // the VOX and WAV dialogs' rates, by button index
QList<int> channelCounts();    // mono, stereo
QList<int> g726Bits();
QList<int> rawCompressions();  // 16-bit PCM, A-law, mu-law
QList<int> wavBits();

inline constexpr Range mp3Quality{0, 9};
inline constexpr Range mp3FilterHz{0, 48000};
inline constexpr Range mp3CodingMethod{-1, 4}; // -1 constant bit rate
inline constexpr Range mp3VbrQuality{0, 9};
inline constexpr Range mp3AbrTarget{4, 320};
inline constexpr Range mp3AthControl{0, 3};
inline constexpr Range mp3DeEmphasis{0, 2};
inline constexpr Range mp3StereoType{1, 4};
inline constexpr Range oggQuality{0, 10};

} // namespace encoderchoices

// The encoder settings of each output format, held by the main window and handed to the encoder
// dialogs only as whole copies. Each record loads and saves its own keys ("<prefix>_<field>"); saving
// writes every key, in the alphabetical order of the field names.
//
// Two sets of defaults, stated here and nowhere else:
// - defaults(): what a missing key reads as (the first start);
// - defaultSettings(): what the configuration dialog's Default Settings puts in, and what a damaged key
//   reads as: a text that is no number (or no switch), or a number its dialog does not offer.
//   usable() does the same to a record in memory.
// The two differ in one field only: Ogg Vorbis quality mode is off at the first start and on after
// Default Settings, so "OGG_QualityEnabled" missing reads as False and damaged ("abc", empty) as True.

struct G726Options
{
    int Frequency = 0; // Long, Hz
    int Bits = 0;      // bits per sample

    static G726Options defaults();
    static G726Options defaultSettings();
    G726Options usable() const;
    void load(const SettingsSection &settings);
    void save(SettingsSection &settings) const;
    friend bool operator==(const G726Options &, const G726Options &) = default;
};

struct MP3Options
{
    int Frequency = 0; // Long, Hz
    int Bitrate = 0;
    int Channels = 0;
    int Quality = 0;
    bool HighPassFilter = false;
    int HighPassFilterFreq = 0;
    int HighPassFilterWidth = 0;
    bool LowPassFilter = false;
    int LowPassFilterFreq = 0;
    int LowPassFilterWidth = 0;
    int VBRCodingMethod = 0; // -1 constant bit rate, 0..4 the variable methods
    int VBRMaxBitrate = 0;
    int VBRQuality = 0;
    bool VBRHeader = false;
    bool VBREnforceMinBitRate = false;
    int VBRTargetBitrate = 0;
    bool IncludeCRC = false;
    bool ComplyISO = false;
    bool DifferentBlockTypes = false;
    bool ShortBlocks = false;
    bool BitReservoir = false; // stored under the bare prefix "MP3_"
    int ATHControl = 0;
    int DeEmphasis = 0;
    int TypeStereo = 0;

    static MP3Options defaults();
    static MP3Options defaultSettings();
    MP3Options usable() const;
    void load(const SettingsSection &settings);
    void save(SettingsSection &settings) const;
    friend bool operator==(const MP3Options &, const MP3Options &) = default;
};

struct OggOptions
{
    int Bitrate = 0;
    int MinBitrate = 0;
    int MaxBitrate = 0;
    bool VbrEnabled = false;
    int Quality = 0;
    bool QualityEnabled = false;

    static OggOptions defaults();
    static OggOptions defaultSettings();
    OggOptions usable() const;
    void load(const SettingsSection &settings);
    void save(SettingsSection &settings) const;
    friend bool operator==(const OggOptions &, const OggOptions &) = default;
};

struct RAWOptions
{
    int Frequency = 0; // Long, Hz
    int Compression = 0;
    int Channels = 0;

    static RAWOptions defaults();
    static RAWOptions defaultSettings();
    RAWOptions usable() const;
    void load(const SettingsSection &settings);
    void save(SettingsSection &settings) const;
    friend bool operator==(const RAWOptions &, const RAWOptions &) = default;
};

struct VOXOptions
{
    int Frequency = 0; // Long, Hz

    static VOXOptions defaults();
    static VOXOptions defaultSettings();
    VOXOptions usable() const;
    void load(const SettingsSection &settings);
    void save(SettingsSection &settings) const;
    friend bool operator==(const VOXOptions &, const VOXOptions &) = default;
};

struct WAVOptions
{
    int Frequency = 0; // Long, Hz
    int Channels = 0;
    int Bits = 0;

    static WAVOptions defaults();
    static WAVOptions defaultSettings();
    WAVOptions usable() const;
    void load(const SettingsSection &settings);
    void save(SettingsSection &settings) const;
    friend bool operator==(const WAVOptions &, const WAVOptions &) = default;
};

} // namespace solvenar
