#pragma once

#include "config/EncoderOptions.h"
#include "platform/audio/Encoder.h"

#include <QString>

namespace solvenar {

// The bit rate and channel count that a running schedule entry imposes on MP3 and Ogg Vorbis.
// Both are 0 while no entry runs; a bit rate of 0 keeps the user's own rate.
struct BitRateOverride
{
    int bitrate = 0;
    int channels = 0;
    bool active() const { return channels != 0; }
    friend bool operator==(const BitRateOverride &, const BitRateOverride &) = default;
};

// An entry's bit-rate text as the schedule editor writes it ("128 Stereo", "64 Mono"): the number at
// its start, rounded half to even (0 when it starts with none), and 1 channel when it says "Mono".
BitRateOverride parseBitRateOverride(const QString &text);

// The MP3 settings object filled from the user's options, with the running entry's override.
audio::Mp3Settings mp3SettingsFor(const MP3Options &options, const BitRateOverride &override);

// The Ogg Vorbis set-up: always 44100 Hz, stereo unless an entry says otherwise, its rates within the
// encoder's limits (withinOggLimits).
audio::OggSetup oggSetupFor(const OggOptions &options, const BitRateOverride &override);

// The rates of a bit-rate set-up moved within what the encoder takes for its sample rate and
// channels, and the limits ordered around the nominal rate: a limit on the wrong side of it is moved
// to it. A limit of 0 stays none.
audio::OggSetup withinOggLimits(audio::OggSetup setup);

} // namespace solvenar
