/*
 * Turns the stored schedule entries into runnable ScheduleEntry values and drives recording from
 * them. ReloadSchedule fills the shared ScheduleState table from the main window's settings.
 * Check, called by the main loop, asks FindActive which entry covers the current time. It then
 * does one of four things: stops a scheduled recording whose entry is over, makes a manual
 * recording give way, starts a newly active entry, or restarts the running entry when its channel
 * was edited. ScheduleState.ScheduleIndex (0 for none) records which entry is running and carries
 * that state from one Check pass to the next; every control action goes through the main window's
 * button handlers.
 */
#include "recorder/ScheduleExecutor.h"

#include "config/MainWindow.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "receiver/AppState.h"
#include "recorder/ScheduleFormat.h"

#include <QLocale>

namespace solvenar {

ScheduleExecutor::ScheduleExecutor(ScheduleState &schedule, AppState &state, MainWindow &main, Clock &clock)
    : m_schedule(schedule), m_state(state), m_main(main), m_clock(clock)
{
}

// Each slot is overwritten in full. Edits to a running entry are picked up by Check, which
// compares ScheduleIndex and the Active* copies with the rebuilt table on its next pass.
void ScheduleExecutor::ReloadSchedule()
{
    const SettingsSection *settings = m_main.Settings();
    for (int n = 1; n <= ScheduleEntryCount; ++n) {
        const schedule::StoredEntry stored =
            settings ? schedule::readStoredEntry(*settings, n) : schedule::StoredEntry{};
        const schedule::EntryValues values = schedule::parseEntry(stored, m_clock.now());
        // A zero duration and an unreadable field are logged separately; a switched-off entry is
        // never logged, whatever it holds. toScheduleEntry stores any of these as disabled.
        if (values.enabled && values.lengthZero())
            m_main.DoLog(QStringLiteral("Scheduled event %1 will not run: its duration is 0:00").arg(n));
        else if (values.enabled && !values.runnable())
            m_main.DoLog(QStringLiteral("Scheduled event %1 will not run: its channel, start or duration cannot be read")
                             .arg(n));
        m_schedule.ScheduleEntries[size_t(n - 1)] = schedule::toScheduleEntry(values);
    }
}

int ScheduleExecutor::FindActive(const QDateTime &localNow, QDateTime &end) const
{
    using namespace schedule;
    // The schedule counts in whole seconds: an end instant holds for its whole second, and a weekly
    // occurrence's end is not pulled a second early by the clock's milliseconds.
    QDateTime now = naive(localNow);
    now = now.addMSecs(-now.time().msec());
    // Entries are tried in number order and the first hit wins, so when two enabled entries
    // overlap the lower number is reported.
    for (int i = 1; i <= ScheduleEntryCount; ++i) {
        const ScheduleEntry &entry = m_schedule.ScheduleEntries[size_t(i - 1)];
        if (!entry.Enabled)
            continue;
        const QDateTime &s = entry.StartDate;
        const QDateTime &e = entry.EndDate;
        switch (kindOf(s)) {
        case Kind::Daily: {
            // Today's occurrence is rebuilt from the start's hour and minute only; its length is
            // the stored start-to-end span. Example: a start of 23:00 with 2:00 has EndDate
            // 01:00:59 on the next reference day, so todayEnd is tomorrow 01:00:59.
            const QDateTime today(now.date(), QTime(s.time().hour(), s.time().minute()), Qt::UTC);
            const QDateTime todayEnd = today.addSecs(s.secsTo(e));
            if (today <= now && now <= todayEnd) {
                end = wallClock(todayEnd);
                return i;
            }
            // The occurrence that began the day before and runs past midnight.
            if (today.addDays(-1) <= now && now < todayEnd.addDays(-1)) {
                end = wallClock(todayEnd.addDays(-1));
                return i;
            }
            break;
        }
        case Kind::Weekly: {
            // Qt counts Monday 1 to Sunday 7. This maps Sunday to 1 and Saturday to 7, so t is
            // now's weekday and time placed in the reference week.
            const int day = now.date().dayOfWeek() % 7 + 1; // 1 Sunday to 7 Saturday
            const QDateTime t(QDate(1967, 1, day), now.time(), Qt::UTC);
            if (s <= t && t < e) {
                // The end is the real now plus the time left in the reference week. Example: a
                // Tuesday 20:00 entry of 1:00 seen at 20:30:15 has 1844 seconds left, giving an
                // end of 21:00:59 today.
                end = wallClock(now.addSecs(t.secsTo(e)));
                return i;
            }
            // The occurrence that began in the week before and runs past Saturday midnight.
            if (s.addDays(-7) <= t && t < e.addDays(-7)) {
                end = wallClock(now.addSecs(t.secsTo(e.addDays(-7))));
                return i;
            }
            break;
        }
        // One-off starts and ends are absolute naive times, so they are compared with now
        // directly.
        case Kind::OneOff:
            if (s <= now && now < e) {
                end = wallClock(e);
                return i;
            }
            break;
        }
    }
    // Returning 0 leaves `end` untouched, which is why Check copies it only when an entry was
    // found.
    return 0;
}

// Sets both the last and the current artist and song from the current channel's table row, so all
// four agree right after tuning.
void ScheduleExecutor::TakeSongAsSeen()
{
    AppState &st = m_state;
    // The song playing when the entry tunes is not a song change.
    const ChannelRecord &row = st.table.recordOf(st.CurrentChannel);
    st.LastArtist = row.Artist;
    st.LastSong = row.Song;
    st.CurrentArtist = st.LastArtist;
    st.CurrentSong = st.LastSong;
}

void ScheduleExecutor::Check()
{
    ScheduleState &sc = m_schedule;
    AppState &st = m_state;
    const QLocale c = QLocale::c();

    QDateTime end;
    const int found = FindActive(m_clock.now(), end);
    // On a pass with no active entry, ScheduleEnd keeps its previous value.
    if (found != 0)
        sc.ScheduleEnd = end;

    // Reached when the running entry's time is over or FindActive now reports another entry.
    // Either way the entry is stopped and its index cleared before anything else can start.
    if (sc.ScheduleIndex != 0 && found != sc.ScheduleIndex) {
        // Stop while the entry still runs, so that it follows the entry's complete-songs-only option.
        m_main.cmdStop_Click();
        const int k = sc.ScheduleIndex;
        sc.ScheduleIndex = 0;
        m_main.setScheduledRecordingShown(false);
        m_main.DoLog(QStringLiteral("Scheduled event %1 completed - %2 songs recorded").arg(k).arg(st.Recorded));
    }
    // The update timer is held off for the rest of the pass and switched on again at both exits.
    m_main.setUpdateTimerEnabled(false);

    // Record disabled with Stop enabled is taken as a recording in progress. It is stopped only
    // when no scheduled entry is running, so a scheduled recording is never ended here.
    if (!m_main.cmdRecordEnabled() && m_main.cmdStopEnabled() && found != 0 && sc.ScheduleIndex == 0) {
        // A manual recording yields; the entry starts on a later pass, once Record is enabled again.
        m_main.cmdStop_Click();
        m_main.setUpdateTimerEnabled(true);
        return;
    }

    // The entry's options are copied into the Active* fields, which later passes compare with the
    // table to detect edits.
    if (m_main.cmdRecordEnabled() && found != 0 && sc.ScheduleIndex == 0) {
        const ScheduleEntry &e = sc.ScheduleEntries[size_t(found - 1)];
        m_main.DoLog(QStringLiteral("Scheduled event %1 beginning on channel %2 until %3")
                         .arg(found)
                         .arg(e.Channel)
                         .arg(c.toString(sc.ScheduleEnd, QStringLiteral("MMM d, h:mm:ss ap"))));
        // Tuning comes before cmdRecord_Click so the recording starts on the entry's channel.
        m_main.setChannelNumber(e.Channel);
        sc.ActiveEntryEnd = e.EndDate;
        sc.ActiveWholecut = e.Wholecut;
        sc.ActiveCueslice = e.Cueslice;
        sc.ActiveMatchGrab = e.MatchGrab;
        sc.ActiveMatchKill = e.MatchKill;
        st.SongStartSeen = false;
        if (sc.ActiveWholecut)
            m_main.DoLog(QStringLiteral("Scheduled event is utilizing Wholecut"));
        if (sc.ActiveMatchGrab || sc.ActiveMatchKill)
            m_main.DoLog(QStringLiteral("Scheduled event is utilizing Grab/Kill lists"));
        if (!sc.ActiveCueslice)
            m_main.DoLog(QStringLiteral("Scheduled event is NOT utilizing Cueslice"));
        m_main.setScheduledRecordingShown(true);
        // ScheduleIndex is set before recording starts. Stop is disabled afterwards so that only
        // the schedule ends this recording.
        sc.ScheduleIndex = found;
        m_main.cmdRecord_Click();
        m_main.setCmdStopEnabled(false);
        // Each tune arms SettleTicksAfterTune settle passes and waits for the next song, here and
        // again when a channel edit retunes below.
        st.SettleTicks = SettleTicksAfterTune;
        st.WaitingForNextSong = true;
        TakeSongAsSeen();
    }
    m_main.setUpdateTimerEnabled(false);

    // This also runs on the pass that just started the entry; there ActiveEntryEnd already
    // matches.
    if (found != 0 && found == sc.ScheduleIndex) {
        const ScheduleEntry &e = sc.ScheduleEntries[size_t(found - 1)];
        bool changed = false;
        QString message;
        if (m_main.ChannelNumber() != e.Channel) {
            message = QStringLiteral("Schedule changed, now recording channel %1").arg(e.Channel);
            changed = true;
            st.SettleTicks = SettleTicksAfterTune;
            st.WaitingForNextSong = true;
        }
        // EndDate changes whenever the start or the duration is edited. The log shows the new end
        // from ScheduleEnd, which this pass's FindActive has already set.
        if (sc.ActiveEntryEnd != e.EndDate) {
            m_main.DoLog(QStringLiteral("Schedule changed, now recording until ")
                         + c.toString(sc.ScheduleEnd, QStringLiteral("MMM d, h:mm ap")));
            sc.ActiveEntryEnd = e.EndDate;
        }
        // Options are copied on every pass with no restart, unlike a channel change.
        sc.ActiveWholecut = e.Wholecut;
        sc.ActiveCueslice = e.Cueslice;
        sc.ActiveMatchGrab = e.MatchGrab;
        sc.ActiveMatchKill = e.MatchKill;
        // Only a channel change restarts the recording: stop, retune, record again with Stop
        // disabled and the percentage timer hidden, then take the new channel's song as seen.
        if (changed) {
            m_main.cmdStop_Click();
            m_main.setUpdateTimerEnabled(false);
            m_main.DoLog(message);
            m_main.setChannelNumber(e.Channel);
            m_main.cmdRecord_Click();
            m_main.setCmdStopEnabled(false);
            m_main.setPctTimerVisible(false);
            TakeSongAsSeen();
        }
    }
    m_main.setUpdateTimerEnabled(true);
}

} // namespace solvenar
