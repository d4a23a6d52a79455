#pragma once

#include <QDateTime>
#include <QString>

#include <array>

namespace solvenar {

// One timed recording in memory, as the schedule editor stored it.
struct ScheduleEntry
{
    bool Enabled = false;
    int Channel = 0;
    QDateTime StartDate; // with the recurrence encoding of the schedule (every day, a weekday)
    QDateTime EndDate;   // StartDate plus the duration plus 59 seconds
    bool Wholecut = false;
    bool MatchGrab = false;
    bool MatchKill = false;
    QString MP3BitRate; // "<kbit/s> Mono" or "<kbit/s> Stereo", for the MP3 and Ogg Vorbis encoders
    bool Cueslice = false;
};

constexpr int ScheduleEntryCount = 10;

// The ten entries (entry i under the settings keys ending in i + 1), the running one and the
// copies of its options that stand in for the user's while it runs.
struct ScheduleState
{
    std::array<ScheduleEntry, ScheduleEntryCount> ScheduleEntries{};
    int ScheduleIndex = 0; // 1-based number of the running entry, 0 when none runs
    bool ActiveWholecut = false;
    bool ActiveCueslice = false;
    bool ActiveMatchGrab = false;
    bool ActiveMatchKill = false;
    // The end of the running occurrence (local time), set on every executor pass that finds an entry
    // active: the status clock counts down to it while ScheduleIndex is not 0.
    QDateTime ScheduleEnd;
    // The running entry's EndDate as it was at its start (or at the last logged change of it).
    QDateTime ActiveEntryEnd;
};

} // namespace solvenar
