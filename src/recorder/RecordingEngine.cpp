#include "recorder/RecordingEngine.h"

#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "receiver/AppState.h"
#include "recorder/FileNaming.h"
#include "recorder/RecordingPorts.h"
#include "recorder/Timing.h"

#include <QCoreApplication>

#include <algorithm>

namespace solvenar {

namespace {

const QString WaitingForChannelLoad = QStringLiteral("Waiting for channel load");

} // namespace

RecordingEngine::RecordingEngine(AppState &state, CaptureSlots &captures, const RecordingSettings &settings,
                                 CaptureSwitch &capture, RecordingLink &link, const Restrictions &lists,
                                 Clock &clock, AppLog &log, RecordingView &view)
    : m_state(state), m_slots(captures), m_settings(settings), m_capture(capture), m_link(link), m_clock(clock),
      m_view(view), m_finisher(state, captures, settings, lists, log, view), m_loadWatch(state, clock, log, capture),
      m_pendingEvents([] { QCoreApplication::processEvents(); })
{
}

void RecordingEngine::setPendingEvents(std::function<void()> run)
{
    m_pendingEvents = run;
    m_finisher.setPendingEvents(std::move(run));
}

bool RecordingEngine::GetRecordingStatus() const
{
    return m_state.RecordOn1 || (m_state.RecordOn2 && !m_state.WaitingForNextSong);
}

void RecordingEngine::Rearm()
{
    m_view.setUpdateTimerEnabled(true);
    m_updateBusy = false;
}

void RecordingEngine::ShowTrayTip()
{
    const ChannelRecord &row = m_state.table.recordOf(m_state.CurrentChannel);
    m_view.TraySetTip(QStringLiteral("Solvenar: ") + m_view.lblRecordingCaption() + QStringLiteral("\r\n")
                      + row.Artist + QStringLiteral(" - ") + row.Song);
}

void RecordingEngine::tmrUpdate_Timer()
{
    AppState &st = m_state;
    if (st.AppQuitting) {
        m_view.setUpdateTimerEnabled(false);
        return;
    }
    if (st.InfoBusy)
        return;
    if (m_updateBusy)
        return;
    m_updateBusy = true;
    m_view.setUpdateTimerEnabled(false);

    m_updateTick = (m_updateTick + 1) % recorder::ScheduleEveryTicks;

    if (st.Loading) {
        Rearm();
        return;
    }

    NoteRunning();
    m_link.RequestChannelInfo();
    m_loadWatch.check();
    // The receiver, asked after the hold-up, answered for the tuned channel: a song change it shows
    // came after the hold-up, or during it.
    const bool answeredSince = st.TunedAnswerAskedMs >= m_heldUpEndMs;

    // Right after a schedule entry tunes, a song change is taken as seen, never cut.
    if (st.SettleTicks != 0) {
        st.LastArtist = st.CurrentArtist;
        st.LastSong = st.CurrentSong;
        --st.SettleTicks;
        if (answeredSince)
            m_heldUp = false;
        Rearm();
        return;
    }

    const bool change = st.CurrentArtist != st.LastArtist || st.CurrentSong != st.LastSong;
    // The song was still playing after the hold-up: the next change is seen in time.
    if (!change && answeredSince)
        m_heldUp = false;
    const bool oneFilePerSong = m_settings.CheckCueslice();
    const bool forced = st.StopPending || st.StartedMidSong;
    const bool skip = st.ChannelsLoading || (!change && !forced) || (!oneFilePerSong && !forced && !st.ForceSongCut);
    if (!skip)
        Cut(change);

    DisplayUpdate();

    if (st.InQuitTimer) {
        m_updateBusy = false;
        return;
    }
    if (m_updateTick != 0) {
        Rearm();
        return;
    }
    if (m_scheduleCheck)
        m_scheduleCheck();
    Rearm();
}

void RecordingEngine::NoteRunning(qint64 waitedMs)
{
    const qint64 now = m_clock.elapsedMs();
    if (m_lastRunMs >= 0 && now - m_lastRunMs - waitedMs > recorder::HeldUpMs) {
        m_heldUp = true;
        m_heldUpEndMs = now;
    }
    m_lastRunMs = now;
}

void RecordingEngine::Cut(bool change)
{
    AppState &st = m_state;

    // The enumeration's forced first cut comes in the middle of a song: it is not a song start.
    const bool firstCut = st.LastArtist == NoSongSeen && st.LastSong == NoSongSeen;
    bool songStart = false;
    if (m_settings.CheckCueslice() && !st.StopPending && !st.StartedMidSong && !st.SkipSongDelay && !firstCut) {
        const int delay = std::max(0, m_settings.SongDelay());
        m_clock.sleep(delay);
        // The delay is the loop's own; a hold-up during it made the cut late all the same.
        NoteRunning(delay);
        songStart = true;
        st.SongStartSeen = true;
        st.SongStartTime = m_clock.now();
    }
    st.SkipSongDelay = false;

    const int k = m_slots.idleIndex();
    const ChannelRecord &tuned = m_state.table.recordOf(st.CurrentChannel);
    NamingInputs in;
    in.FilenameFormat = m_settings.FilenameFormat();
    in.Artist = st.CurrentArtist;
    in.Song = st.CurrentSong;
    in.Channel = st.CurrentChannel;
    in.Station = tuned.Name;
    in.Genre = tuned.Genre;
    in.SessionStart = st.SessionStart;
    in.Recorded = st.Recorded;
    in.FileDir = m_settings.FileDir();
    in.FileFormat = m_settings.FileFormat();
    naming::NameSong(in, m_slots.CaptureSlot[static_cast<size_t>(k)]);

    // A mid-song Record keeps the running capture going; a pending Stop always closes it, so that
    // the song it keeps holds nothing recorded after the Stop.
    const bool switchSlots = !(st.StartedMidSong && !st.ForceSongCut) || st.StopPending;
    if (switchSlots) {
        m_capture.RecordStop(m_slots.CaptureIndex);
        m_capture.RecordStart(k, naming::CaptureFileName(m_slots.CaptureSlot[static_cast<size_t>(k)], k));
        // A song change seen only after the loop was held up was cut late: the song's beginning
        // went into the previous song's file.
        CaptureRecord &next = m_slots.CaptureSlot[static_cast<size_t>(k)];
        if (songStart && m_heldUp && next.Fault < CaptureFault::LateStart)
            next.Fault = CaptureFault::LateStart;
        // The stop may wait for the input (a loss it holds being told): the loop's own wait.
        m_lastRunMs = m_clock.elapsedMs();
    }
    if (change)
        m_heldUp = false;
    if (st.StopPending || st.StartedMidSong) {
        st.SongStartSeen = false;
        st.CurrentIncomplete = true;
    }
    const int f = m_slots.CaptureIndex;
    if (switchSlots)
        m_slots.CaptureIndex = k;
    st.ForceSongCut = false;

    RefreshReplyRow();

    m_finisher.Finish(f);

    st.LastSong = st.CurrentSong;
    st.LastArtist = st.CurrentArtist;
    const ChannelRecord &row = m_state.table.recordOf(st.CurrentChannel);
    m_view.setLblArtist(row.Artist);
    m_view.setLblSong(row.Song);
    m_view.setCaption(QStringLiteral("Solvenar: ") + st.CurrentArtist);
    ShowTrayTip();
}

void RecordingEngine::RefreshReplyRow()
{
    AppState &st = m_state;
    const int channel = m_link.pcrChannel();
    const QString artist = m_link.pcrArtist();
    const QString song = m_link.pcrSong();
    const QString station = m_link.pcrStation();
    const int r = st.table.rowOf(channel);
    if (r != 0) {
        st.table.Channels[static_cast<size_t>(r)].Artist = artist;
        st.table.Channels[static_cast<size_t>(r)].Song = song;
    }
    // The user may have sorted the listing: its row is found by the channel number.
    for (int i = 1; i <= st.table.ChannelCount; ++i) {
        m_pendingEvents();
        bool ok = false;
        const int shown = m_view.gridText(i, 0).trimmed().toInt(&ok);
        if (!ok || shown != channel)
            continue;
        m_view.setGridText(i, 2, QLatin1Char(' ') + artist);
        m_view.setGridText(i, 3, QLatin1Char(' ') + song);
        if (m_view.gridText(i, 1).trimmed().isEmpty() && !station.isEmpty())
            m_view.setGridText(i, 1, QLatin1Char(' ') + station);
        break;
    }
}

void RecordingEngine::DisplayUpdate()
{
    AppState &st = m_state;
    m_pendingEvents();
    const int t = st.table.rowOf(st.CurrentChannel);
    if (t != 0) {
        const ChannelRecord &row = st.table.Channels[static_cast<size_t>(t)];
        const QString channel = QString::number(st.CurrentChannel) + QStringLiteral(": ") + row.Name;
        if (m_view.lblChannelCaption() != channel)
            m_view.setLblChannel(channel);
        if (m_view.lblGenreCaption() != row.Genre)
            m_view.setLblGenre(row.Genre);
    }
    m_view.setCounterCaptions(QString::number(st.Recorded), QString::number(st.TooShort),
                              QString::number(st.TooLong), QString::number(st.Restricted));
    m_pendingEvents();
}

void RecordingEngine::cmdRecord_Click()
{
    AppState &st = m_state;
    if (st.ChannelsLoading) {
        // The caption is how the end of the enumeration knows to press Record again.
        m_view.setLblRecordingCaption(WaitingForChannelLoad);
        m_view.setLblRecordingVisible(true);
        m_view.setCmdRecordEnabled(false);
        m_view.setCmdStopEnabled(true);
        return;
    }

    m_view.setUpdateTimerEnabled(false);
    m_view.setLblClockCaption(QString());
    st.Recorded = 0;
    st.TooShort = 0;
    st.TooLong = 0;
    st.Restricted = 0;
    st.RecordOn1 = true;
    st.RecordOn2 = true;
    m_view.setCmdRecordEnabled(false);
    m_view.setCmdStopEnabled(true);
    st.SessionStart = m_clock.now();

    if (st.SongStartSeen) {
        // The running capture began at this song's start: the whole song is kept.
        st.WaitingForNextSong = false;
        st.StartedMidSong = false;
        st.CurrentIncomplete = false;
        m_view.setLblRecordingCaption(QStringLiteral("Recording"));
        m_view.setLblClockVisible(true);
        st.SessionStart = st.SongStartTime;
    } else if (m_settings.CheckWholecut()) {
        st.WaitingForNextSong = true;
        st.StartedMidSong = false;
        m_view.setLblRecordingCaption(QStringLiteral("Waiting for next song"));
    } else {
        st.WaitingForNextSong = false;
        st.StartedMidSong = true;
        st.CurrentIncomplete = true;
        m_view.setLblRecordingCaption(QStringLiteral("Recording"));
    }

    m_view.TraySetTip(QStringLiteral("Solvenar: ") + m_view.lblRecordingCaption() + QStringLiteral("\r\n")
                      + st.CurrentArtist + QStringLiteral(" - ") + st.CurrentSong);
    m_view.setLblRecordingVisible(true);
    st.StopPending = false;
    if (m_view.mnuMuteChecked()) {
        m_view.setMnuMuteChecked(false);
        m_link.pcrMute(false);
    }
    m_view.setUpdateTimerEnabled(true);
}

void RecordingEngine::cmdStop_Click()
{
    AppState &st = m_state;
    if (m_view.lblRecordingCaption() == WaitingForChannelLoad) {
        m_view.setLblRecordingCaption(QString());
        m_view.setLblRecordingVisible(false);
        m_view.setCmdRecordEnabled(true);
        m_view.setCmdStopEnabled(false);
        return;
    }

    m_view.setUpdateTimerEnabled(false);
    // A Stop while nothing records (a format change, the update check) must not save a song that
    // nobody asked for: it leaves the recording state alone.
    const bool wasRecording = st.RecordOn1 || st.RecordOn2;
    st.RecordOn1 = false;
    st.RecordOn2 = false;
    m_view.setCmdRecordEnabled(true);
    m_view.setCmdStopEnabled(false);
    m_view.setLblRecordingCaption(QString());
    m_view.TraySetTip(QStringLiteral("Solvenar: ") + m_view.lblRecordingCaption() + QStringLiteral("\r\n")
                      + st.CurrentArtist + QStringLiteral(" - ") + st.CurrentSong);
    m_view.setLblClockVisible(false);
    if (wasRecording) {
        if (!m_settings.CheckWholecut()) {
            st.StopPending = true;
            st.CurrentIncomplete = true;
        }
        st.SessionStart = m_clock.now();
    }
    m_view.setUpdateTimerEnabled(true);
}

} // namespace solvenar
