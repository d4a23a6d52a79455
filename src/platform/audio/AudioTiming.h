#pragma once

namespace solvenar::audio::timing {

// The hardware format every capture runs at; buffers are converted to the format an encoder takes.
inline constexpr int captureRate = 44100;
inline constexpr int captureChannels = 2;

// ALSA ring buffer and the period the device hands over at a time. The ring is long so that a
// busy machine never lets it overflow. The capture sleeps until a period is there, so the period
// sets how often it wakes, and its cost follows the wake-ups: a fifth of a second costs about what
// arecord costs, while a stop still cuts within one tick of the recording engine (200 ms).
inline constexpr unsigned captureRingUs = 2000000;
inline constexpr unsigned capturePeriodUs = 200000;
// The longest the capture thread sleeps without a word from the device before it reads again (a
// device gone silent is noticed lost by that read at the latest).
inline constexpr int captureWaitMs = 500;
// A device that wakes the capture thread with nothing to read is asked again after this pause.
inline constexpr int captureRetryMs = 10;

// After a stop the device keeps running for this long, so that the next start (a song cut) continues
// the stream without a gap; with no start by then it is closed.
inline constexpr int idleCloseMs = 3000;

// Audio the input lost without telling (a sound server that dropped what a stalled reader did not
// take): the frames the device delivered are compared with the time that passed on the monotonic
// clock (what the device says it still holds is not counted: after a stall a sound server reports
// the audio it dropped as held for seconds). A sound card's clock drifts from the system's, by up to
// some hundredths of a percent for a crystal, a tenth for a cheap card, and the system clock is
// slewed by up to 0.05% itself; over a day 0.1% is 86 s. So the comparison is never made against the
// opening: it is made against a reference line that every reading on time (or early) pushes up to
// itself, and that otherwise falls by stallDriftPercent of the time passed, a slope far steeper than
// any card's drift, so drift never opens a gap, however long the capture. Only a reading that falls
// below the line by more than stallMarginMs is a loss: that part covers how late a sound server may
// hand over audio that it still has (its fragments, a busy machine); a reading is taken only once
// the device has handed over all it had. A loss is told once it has lasted stallConfirmMs without
// changing by more than a quarter of the margin: a long backlog comes over in bursts, and an
// overflowing server drops for a while.
inline constexpr double stallDriftPercent = 0.5;
inline constexpr int stallMarginMs = 1000;
inline constexpr int stallConfirmMs = 2000;
// A capture's stop waits for a loss suspected in what the capture holds to be told or cleared, at
// most the confirmation time and the capture thread's longest sleep, so that the loss is charged to
// the song that has the gap and not to the next.
inline constexpr int stallSettleMs = stallConfirmMs + captureWaitMs;

// The recorder raises its Timer event for the level display as new input arrives, at most this often.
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
