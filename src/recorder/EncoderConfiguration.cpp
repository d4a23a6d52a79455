/*
 * Turns a schedule entry's bit-rate text into an override and builds the MP3 and Ogg Vorbis
 * encoder settings from the user's options with that override laid over them. parseBitRateOverride
 * produces the BitRateOverride that both builders read; the Ogg builder passes its bit-rate
 * set-ups through withinOggLimits, which fits every rate into the range the encoder reports for
 * the sample rate and channel count.
 */
#include "recorder/EncoderConfiguration.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace solvenar {

namespace {

// The leading decimal number of a text, blanks before it skipped; 0 when there is none.
double leadingNumber(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    const int start = i;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128)
        ++i;
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128)
            ++i;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

BitRateOverride parseBitRateOverride(const QString &text)
{
    BitRateOverride result;
    const double value = std::nearbyint(leadingNumber(text)); // the default rounding: half to even
    constexpr double limit = std::numeric_limits<int>::max();
    // Casting a double beyond int's range to int is undefined, so the value is clamped first:
    // "99999999999 Stereo" gives int's maximum.
    result.bitrate = static_cast<int>(std::clamp(value, -limit, limit));
    // Channels is 1 or 2 for any text, so every parsed entry is active, even one whose rate is 0.
    result.channels = text.contains(QLatin1String("Mono")) ? 1 : 2;
    return result;
}

audio::Mp3Settings mp3SettingsFor(const MP3Options &o, const BitRateOverride &override)
{
    audio::Mp3Settings s;
    s.VBRTargetBitrate = o.VBRTargetBitrate;
    s.ATHControl = o.ATHControl;
    s.Bitrate = o.Bitrate;
    s.BitReservoir = o.BitReservoir;
    s.DifferentBlockTypes = o.DifferentBlockTypes;
    s.Channels = o.Channels;
    s.DeEmphasis = o.DeEmphasis;
    s.Quality = o.Quality;
    s.IncludeCRC = o.IncludeCRC;
    s.Frequency = o.Frequency;
    // A filter that is switched off is passed as a frequency of -1.
    s.HighPassFrequency = o.HighPassFilter ? o.HighPassFilterFreq : -1;
    s.HighPassWidth = o.HighPassFilterWidth;
    s.LowPassFrequency = o.LowPassFilter ? o.LowPassFilterFreq : -1;
    s.LowPassWidth = o.LowPassFilterWidth;
    s.ShortBlocks = o.ShortBlocks;
    s.ComplyISO = o.ComplyISO;
    s.VBREnforceMinBitRate = o.VBREnforceMinBitRate;
    s.TypeStereo = o.TypeStereo;
    s.VBRMaxBitrate = o.VBRMaxBitrate;
    s.VBRCodingMethod = o.VBRCodingMethod;
    s.VBRQuality = o.VBRQuality;
    s.VBRHeader = o.VBRHeader;
    if (override.active()) {
        // An entry saved without a rate must not lose its recording: the user's own rate stays.
        if (override.bitrate != 0)
            s.Bitrate = override.bitrate;
        s.Channels = override.channels;
    }
    return s;
}

audio::OggSetup oggSetupFor(const OggOptions &o, const BitRateOverride &override)
{
    // With the override {0, 2} the user's rate stays and the channels are 2; with no entry
    // running, stereo.
    const int bitrate = override.active() && override.bitrate != 0 ? override.bitrate : o.Bitrate;
    const int channels = override.active() ? override.channels : 2;
    // Quality mode takes a fixed nominal rate and no limits, so the override's bit rate is not
    // used there.
    if (o.QualityEnabled)
        return {44100, channels, 128, 0, 0, o.Quality};
    if (o.VbrEnabled)
        return withinOggLimits({44100, channels, bitrate, o.MinBitrate, o.MaxBitrate, -1});
    return withinOggLimits({44100, channels, bitrate, 0, 0, -1});
}

audio::OggSetup withinOggLimits(audio::OggSetup s)
{
    const std::optional<audio::KbpsRange> range = audio::oggBitrateRange(s.frequency, s.channels);
    // Without a known range for this sample rate and channel count the set-up passes unchanged.
    if (!range)
        return s;
    const auto fit = [&range](int kbps) { return std::clamp(kbps, range->lowest, range->highest); };
    s.bitrate = fit(s.bitrate);
    // Unordered limits would make the encoder keep one and the header claim the other.
    if (s.minBitrate > 0)
        s.minBitrate = std::min(fit(s.minBitrate), s.bitrate);
    if (s.maxBitrate > 0)
        s.maxBitrate = std::max(fit(s.maxBitrate), s.bitrate);
    return s;
}

} // namespace solvenar
