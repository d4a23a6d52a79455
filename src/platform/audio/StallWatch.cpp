#include "platform/audio/StallWatch.h"

#include "platform/audio/AudioTiming.h"

#include <algorithm>
#include <cmath>

namespace solvenar::audio {

double StallWatch::secondsAt(qint64 nowNs)
{
    if (!m_haveOrigin) {
        m_haveOrigin = true;
        m_origin = nowNs;
    }
    return static_cast<double>(nowNs - m_origin) / 1e9;
}

void StallWatch::read(qint64 nowNs)
{
    const double seconds = secondsAt(nowNs);
    if (!m_readSinceWhole) {
        m_readSinceWhole = true;
        m_firstReadAt = seconds;
    }
}

void StallWatch::foundWhole(qint64 frames)
{
    m_suspect = false;
    m_wholeTo = frames;
    m_readSinceWhole = false;
}

qint64 StallWatch::reading(qint64 framesDelivered, qint64 nowNs)
{
    read(nowNs);
    const double seconds = secondsAt(nowNs);
    // Frames ahead of the clock: steady for a device that keeps time, falling by what it loses.
    const double ahead = static_cast<double>(framesDelivered) - seconds * timing::captureRate;
    if (!m_haveLine) {
        foundWhole(framesDelivered);
        setLine(ahead, seconds);
        return 0;
    }
    const double line
        = m_line - (seconds - m_lineAt) * timing::captureRate * timing::stallDriftPercent / 100.0;
    const double behind = line - ahead;
    if (behind <= 0) {
        foundWhole(framesDelivered);
        setLine(ahead, seconds);
        return 0;
    }
    if (behind <= timing::stallMarginMs * timing::captureRate / 1000.0) {
        foundWhole(framesDelivered);
        return 0;
    }
    // A sound server hands a long backlog over in bursts, and between two of them the device may
    // seem to hold nothing more; and a server that overflowed goes on dropping for a moment after
    // the reader is back. Audio is lost when it stays missing, and told once the loss has stopped
    // changing: neither shrinking (a backlog still coming) nor growing.
    const double settled = timing::stallMarginMs * timing::captureRate / 4000.0;
    if (!m_suspect || std::abs(behind - m_suspectBehind) > settled) {
        m_suspect = true;
        m_suspectAt = seconds;
        m_suspectBehind = behind;
        return 0;
    }
    if (seconds - m_suspectAt < timing::stallConfirmMs / 1000.0)
        return 0;
    // Told once: the line starts again from here. The gap lies where the stream would have stood
    // when the reader came back had nothing been lost, less the loss.
    const qint64 lost = std::llround(behind);
    const double lineThen
        = m_line - (m_firstReadAt - m_lineAt) * timing::captureRate * timing::stallDriftPercent / 100.0;
    const auto expected = static_cast<qint64>(std::llround(lineThen + m_firstReadAt * timing::captureRate));
    m_lossAt = std::clamp(expected - lost, m_wholeTo, framesDelivered);
    foundWhole(framesDelivered);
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
