#include "recorder/ChannelLoadWatch.h"

#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "receiver/AppState.h"
#include "receiver/Timing.h"
#include "recorder/RecordingPorts.h"

namespace solvenar {

ChannelLoadWatch::ChannelLoadWatch(const AppState &state, Clock &clock, AppLog &log, CaptureSwitch &capture)
    : m_state(state), m_clock(clock), m_log(log), m_capture(capture)
{
}

void ChannelLoadWatch::reopen()
{
    if (!m_closed)
        return;
    m_closed = false;
    m_capture.OpenInputAhead();
}

void ChannelLoadWatch::check()
{
    if (!m_state.ChannelsLoading) {
        // The cut that follows the load's end starts its capture on a running input.
        m_watching = false;
        reopen();
        return;
    }
    const qint64 now = m_clock.elapsedMs();
    // Every answer of the load moves it: to the next channel, or to its next pass.
    if (!m_watching || m_state.LoadStage != m_stage || m_state.LastChannelSeen != m_channel) {
        m_watching = true;
        m_stage = m_state.LoadStage;
        m_channel = m_state.LastChannelSeen;
        m_movedAt = now;
        reopen();
        return;
    }
    if (m_closed || now - m_movedAt < qint64{timing::GuideRepeatSeconds} * 1000)
        return;
    m_closed = true;
    m_log.doLog(QStringLiteral("Channel load waiting: no answer from the radio for ")
                + QString::number(timing::GuideRepeatSeconds) + QStringLiteral(" seconds"));
    // Nobody can tell how long the load will wait: the input it held ready is let go meanwhile.
    m_capture.CloseInputAhead();
}

} // namespace solvenar
