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
    void Cut();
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
};

} // namespace solvenar
