#pragma once

#include <QtGlobal>

namespace solvenar {

struct AppState;
class AppLog;
class CaptureSwitch;
class Clock;

// The channel load against a receiver that falls silent. The input is opened ahead of the load's end
// so that the first capture misses nothing; while the load makes no progress for as long as the link
// lets a silent receiver be before it asks again, that input is closed and the wait logged once.
// It is opened ahead again as soon as the load moves on (or ends).
class ChannelLoadWatch
{
public:
    ChannelLoadWatch(const AppState &state, Clock &clock, AppLog &log, CaptureSwitch &capture);

    // Once per main-loop tick.
    void check();

    bool inputClosed() const { return m_closed; }

private:
    void reopen();

    const AppState &m_state;
    Clock &m_clock;
    AppLog &m_log;
    CaptureSwitch &m_capture;

    bool m_watching = false;
    int m_stage = 0;       // where the load stood when it last moved
    int m_channel = 0;
    qint64 m_movedAt = 0;  // monotonic milliseconds
    bool m_closed = false; // the input opened ahead was closed for the wait
};

} // namespace solvenar
