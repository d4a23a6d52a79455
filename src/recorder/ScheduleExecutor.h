#pragma once

#include "recorder/ScheduleEntry.h"

#include <QDateTime>

namespace solvenar {

struct AppState;
class Clock;
class MainWindow;

// Loads the ten schedule entries and runs them: on every twentieth main-loop tick it finds the
// active entry (the lowest-numbered one), starts a recording on its channel with its own options,
// follows edits of it while it runs and ends it when its time is over. A manual recording yields to
// an entry that becomes active; a scheduled recording is ended only by its schedule.
class ScheduleExecutor
{
public:
    // Settle passes of the main loop after an entry tunes.
    static constexpr int SettleTicksAfterTune = 4;

    ScheduleExecutor(ScheduleState &schedule, AppState &state, MainWindow &main, Clock &clock);

    // Reads all ten entries from the main window's settings section. An enabled entry that cannot
    // run (its channel, start or duration unreadable) is held off and logged.
    void ReloadSchedule();

    // One executor pass, made by the main loop on its twentieth tick (it has already given way to
    // the quit timer and to the other ticks).
    void Check();

    // The number (1 to 10) of the entry active at `now` (a local time), with the end of its running
    // occurrence (local time); 0 when none is.
    int FindActive(const QDateTime &now, QDateTime &end) const;

private:
    void TakeSongAsSeen();

    ScheduleState &m_schedule;
    AppState &m_state;
    MainWindow &m_main;
    Clock &m_clock;
};

} // namespace solvenar
