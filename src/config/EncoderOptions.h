#pragma once

#include <QString>

namespace solvenar {

class SettingsSection;

// The encoder settings of each output format, held by the main window and handed to the encoder
// dialogs only as whole copies. Each record loads and saves its own keys ("<prefix>_<field>"); saving
// writes every key, in the alphabetical order of the field names.

struct G726Options
{
    int Frequency = 0; // Long, Hz
    int Bits = 0;      // bits per sample

    static G726Options defaults();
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
    void load(const SettingsSection &settings);
    void save(SettingsSection &settings) const;
    friend bool operator==(const RAWOptions &, const RAWOptions &) = default;
};

struct VOXOptions
{
    int Frequency = 0; // Long, Hz

    static VOXOptions defaults();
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
    void load(const SettingsSection &settings);
    void save(SettingsSection &settings) const;
    friend bool operator==(const WAVOptions &, const WAVOptions &) = default;
};

} // namespace solvenar
