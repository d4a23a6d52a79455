#pragma once

#include "recorder/CaptureFinisher.h"
#include "recorder/ChannelLoadWatch.h"
#include "recorder/CaptureRecord.h"

#include <QString>

#include <functional>

namespace solvenar {

struct AppState;
class AppLog;
class CaptureSwitch;
class Clock;
class RecordingLink;
class RecordingSettings;
class RecordingView;
class Restrictions;

// The artist and title that the end of the channel enumeration leaves as last seen so that the
// main loop cuts at once; that cut is not a song start.
inline const QString NoSongSeen = QStringLiteral("xyzzy");

// The recording engine: the 200 ms main loop that cuts the continuous capture at every song change
// and decides about each finished capture, and the Record and Stop buttons that switch recording on
// and off. The capture never idles once the channel list has loaded; recording only decides whether
// a finished capture is kept.
class RecordingEngine
{
public:
    RecordingEngine(AppState &state, CaptureSlots &captures, const RecordingSettings &settings,
                    CaptureSwitch &capture, RecordingLink &link, const Restrictions &lists, Clock &clock,
                    AppLog &log, RecordingView &view);

    // The schedule check run on every twentieth counted tick; it may press Record or Stop.
    void setScheduleCheck(std::function<void()> check) { m_scheduleCheck = std::move(check); }
    // How pending window events are let run (default: Qt's processEvents).
    void setPendingEvents(std::function<void()> run);

    // One tick of tmrUpdate (also called twice directly by the deferred shutdown).
    void tmrUpdate_Timer();

    void cmdRecord_Click();
    void cmdStop_Click();
    // True from Record to Stop, also while waiting for the next song; False while Record only waits
    // for the channel load.
    bool GetRecordingStatus() const;

    int UpdateTick() const { return m_updateTick; }
    bool UpdateBusy() const { return m_updateBusy; }

private:
    void Rearm();
    // Notes that the main loop runs now; a longer pause since it last ran is a hold-up.
    void NoteRunning(qint64 waitedMs = 0);
    void Cut(bool change);
    void RefreshReplyRow();
    void DisplayUpdate();
    void ShowTrayTip();

    AppState &m_state;
    CaptureSlots &m_slots;
    const RecordingSettings &m_settings;
    CaptureSwitch &m_capture;
    RecordingLink &m_link;
    Clock &m_clock;
    RecordingView &m_view;
    CaptureFinisher m_finisher;
    ChannelLoadWatch m_loadWatch;
    std::function<void()> m_scheduleCheck;
    std::function<void()> m_pendingEvents;

    int m_updateTick = 0;
    bool m_updateBusy = false;

    // Hold-ups, on the monotonic clock: when the loop last ran (its poll, or the end of a cut's own
    // waits; -1 before the first poll), whether it was held up since the receiver last confirmed the
    // tuned song, and when that hold-up ended.
    qint64 m_lastRunMs = -1;
    bool m_heldUp = false;
    qint64 m_heldUpEndMs = 0;
};

} // namespace solvenar
