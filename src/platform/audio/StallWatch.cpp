#include "platform/audio/StallWatch.h"

#include "platform/audio/AudioTiming.h"

#include <algorithm>
#include <cmath>

namespace solvenar::audio {

qint64 StallWatch::reading(qint64 framesDelivered, qint64 framesHeld, qint64 nowNs)
{
    if (!m_haveOrigin) {
        m_haveOrigin = true;
        m_origin = nowNs;
    }
    const double seconds = static_cast<double>(nowNs - m_origin) / 1e9;
    // Frames ahead of the clock: steady for a device that keeps time, falling by what it loses.
    const qint64 frames = framesDelivered + framesHeld;
    const double ahead = static_cast<double>(frames) - seconds * timing::captureRate;
    if (!m_haveLine) {
        m_wholeTo = frames;
        setLine(ahead, seconds);
        return 0;
    }
    const double line
        = m_line - (seconds - m_lineAt) * timing::captureRate * timing::stallDriftPercent / 100.0;
    const double behind = line - ahead;
    if (behind <= 0) {
        m_suspect = false;
        m_wholeTo = frames;
        setLine(ahead, seconds);
        return 0;
    }
    if (behind <= timing::stallMarginMs * timing::captureRate / 1000.0) {
        m_suspect = false;
        m_wholeTo = frames;
        return 0;
    }
    const double end = static_cast<double>(frames) + behind;
    // A sound server hands a long backlog over in bursts, and between two of them the device may
    // seem to hold nothing more; and a server that overflowed goes on dropping for a moment after
    // the reader is back. Audio is lost when it stays missing, and told once the loss has stopped
    // growing.
    const double settled = timing::stallMarginMs * timing::captureRate / 4000.0;
    if (!m_suspect || behind > m_suspectBehind + settled) {
        m_suspectEnd = m_suspect ? std::min(m_suspectEnd, end) : end;
        m_suspect = true;
        m_suspectAt = seconds;
        m_suspectBehind = behind;
        return 0;
    }
    m_suspectEnd = std::min(m_suspectEnd, end);
    if (seconds - m_suspectAt < timing::stallConfirmMs / 1000.0)
        return 0;
    // Told once: the line starts again from here.
    m_suspect = false;
    const qint64 lost = std::llround(behind);
    m_lossAt = std::clamp(static_cast<qint64>(std::llround(m_suspectEnd)) - lost, m_wholeTo, frames);
    m_wholeTo = frames;
    setLine(ahead, seconds);
    return lost;
}

void StallWatch::setLine(double ahead, double seconds)
{
    m_haveLine = true;
    m_line = ahead;
    m_lineAt = seconds;
}

} // namespace solvenar::audio
