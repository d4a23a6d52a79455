#include "config/EncoderOptions.h"

#include "config/Conversions.h"
#include "platform/SettingsStore.h"

namespace solvenar {

using namespace conversions;

namespace {

// Saving writes each field in its stored form; loading assigns only convertible texts.
void put(SettingsSection &s, const char *key, int value)
{
    s.write(QLatin1String(key), fromInteger(value));
}
void putBool(SettingsSection &s, const char *key, bool value)
{
    s.write(QLatin1String(key), fromBoolean(value));
}
void getInt(const SettingsSection &s, const char *key, int def, int &target)
{
    readInteger(s, QLatin1String(key), def, target);
}
void getLong(const SettingsSection &s, const char *key, int def, int &target)
{
    readLong(s, QLatin1String(key), def, target);
}
void getBool(const SettingsSection &s, const char *key, bool def, bool &target)
{
    readBoolean(s, QLatin1String(key), def, target);
}

} // namespace

// ---- G.726 (its prefix is "726")

G726Options G726Options::defaults()
{
    return {44100, 4};
}

void G726Options::load(const SettingsSection &s)
{
    getLong(s, "726_Frequency", 44100, Frequency);
    getInt(s, "726_Bits", 4, Bits);
}

void G726Options::save(SettingsSection &s) const
{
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

void MP3Options::load(const SettingsSection &s)
{
    const MP3Options d = defaults();
    getLong(s, "MP3_Frequency", d.Frequency, Frequency);
    getInt(s, "MP3_Bitrate", d.Bitrate, Bitrate);
    getInt(s, "MP3_Channels", d.Channels, Channels);
    getInt(s, "MP3_Quality", d.Quality, Quality);
    getBool(s, "MP3_HighPassFilter", d.HighPassFilter, HighPassFilter);
    getInt(s, "MP3_HighPassFilterFreq", d.HighPassFilterFreq, HighPassFilterFreq);
    getInt(s, "MP3_HighPassFilterWidth", d.HighPassFilterWidth, HighPassFilterWidth);
    getBool(s, "MP3_LowPassFilter", d.LowPassFilter, LowPassFilter);
    getInt(s, "MP3_LowPassFilterFreq", d.LowPassFilterFreq, LowPassFilterFreq);
    getInt(s, "MP3_LowPassFilterWidth", d.LowPassFilterWidth, LowPassFilterWidth);
    getInt(s, "MP3_VBRCodingMethod", d.VBRCodingMethod, VBRCodingMethod);
    getInt(s, "MP3_VBRMaxBitrate", d.VBRMaxBitrate, VBRMaxBitrate);
    getInt(s, "MP3_VBRQuality", d.VBRQuality, VBRQuality);
    getBool(s, "MP3_VBRHeader", d.VBRHeader, VBRHeader);
    getBool(s, "MP3_VBREnforceMinBitRate", d.VBREnforceMinBitRate, VBREnforceMinBitRate);
    getInt(s, "MP3_VBRTargetBitrate", d.VBRTargetBitrate, VBRTargetBitrate);
    getBool(s, "MP3_IncludeCRC", d.IncludeCRC, IncludeCRC);
    getBool(s, "MP3_ComplyISO", d.ComplyISO, ComplyISO);
    getBool(s, "MP3_DifferentBlockTypes", d.DifferentBlockTypes, DifferentBlockTypes);
    getBool(s, "MP3_ShortBlocks", d.ShortBlocks, ShortBlocks);
    getBool(s, "MP3_", d.BitReservoir, BitReservoir);
    getInt(s, "MP3_ATHControl", d.ATHControl, ATHControl);
    getInt(s, "MP3_DeEmphasis", d.DeEmphasis, DeEmphasis);
    getInt(s, "MP3_TypeStereo", d.TypeStereo, TypeStereo);
}

void MP3Options::save(SettingsSection &s) const
{
    put(s, "MP3_ATHControl", ATHControl);
    put(s, "MP3_Bitrate", Bitrate);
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
    return {160, 128, 192, false, 4, false};
}

void OggOptions::load(const SettingsSection &s)
{
    getInt(s, "OGG_Bitrate", 160, Bitrate);
    getInt(s, "OGG_MinBitrate", 128, MinBitrate);
    getInt(s, "OGG_MaxBitrate", 192, MaxBitrate);
    getBool(s, "OGG_VbrEnabled", false, VbrEnabled);
    getInt(s, "OGG_Quality", 4, Quality);
    getBool(s, "OGG_QualityEnabled", false, QualityEnabled);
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
    return {44100, 0, 2};
}

void RAWOptions::load(const SettingsSection &s)
{
    getLong(s, "RAW_Frequency", 44100, Frequency);
    getInt(s, "RAW_Compression", 0, Compression);
    getInt(s, "RAW_Channels", 2, Channels);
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

void VOXOptions::load(const SettingsSection &s)
{
    getLong(s, "VOX_Frequency", 44100, Frequency);
}

void VOXOptions::save(SettingsSection &s) const
{
    put(s, "VOX_Frequency", Frequency);
}

// ---- WAV

WAVOptions WAVOptions::defaults()
{
    return {44100, 2, 16};
}

void WAVOptions::load(const SettingsSection &s)
{
    getLong(s, "WAV_Frequency", 44100, Frequency);
    getInt(s, "WAV_Channels", 2, Channels);
    getInt(s, "WAV_Bits", 16, Bits);
}

void WAVOptions::save(SettingsSection &s) const
{
    put(s, "WAV_Bits", Bits);
    put(s, "WAV_Channels", Channels);
    put(s, "WAV_Frequency", Frequency);
}

} // namespace solvenar
