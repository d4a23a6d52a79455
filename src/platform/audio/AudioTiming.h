#pragma once

namespace solvenar::audio::timing {

// The hardware format every capture runs at; buffers are converted to the format an encoder takes.
inline constexpr int captureRate = 44100;
inline constexpr int captureChannels = 2;

// ALSA ring buffer and the slice the capture thread asks for at a time. The ring is long so that a
// busy machine never lets it overflow; the slices are short so that a stop cuts close to "now".
inline constexpr unsigned captureRingUs = 2000000;
inline constexpr unsigned capturePeriodUs = 20000;
// How often the capture thread takes what the device has gathered.
inline constexpr int capturePollMs = 25;

// After a stop the device keeps running for this long, so that the next start (a song cut) continues
// the stream without a gap; with no start by then it is closed.
inline constexpr int idleCloseMs = 3000;

// How often the recorder raises its Timer event for the level display.
inline constexpr int displayTimerMs = 50;
// Samples kept for the display (interleaved, at the capture format): one second.
inline constexpr int displayHistorySamples = captureRate * captureChannels;

// Automatic gain control: how far it may raise a quiet input, how fast it lets the gain rise again,
// and the level below which it takes the input for silence and leaves the gain alone.
inline constexpr double agcMaxGainDb = 20.0;
inline constexpr int agcReleaseMs = 2000;
inline constexpr double agcSilenceDb = -60.0;

} // namespace solvenar::audio::timing

namespace solvenar::audio::limits {

// Sample rates and channel counts that a capture and the PCM-family encoders accept.
inline constexpr int minRate = 1000;
inline constexpr int maxRate = 192000;

inline constexpr bool validFormat(int rate, int channels)
{
    return rate >= minRate && rate <= maxRate && channels >= 1 && channels <= 2;
}

} // namespace solvenar::audio::limits
