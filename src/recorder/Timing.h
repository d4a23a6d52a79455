#pragma once

namespace solvenar::recorder {

// The main loop's timer tmrUpdate fires this often.
inline constexpr int UpdateIntervalMs = 200;
// A capture whose first audio comes later than this after its start missed the start of its song.
// The cut itself is exact only to a tick, and a running device hands the next capture the audio from
// just before its start; a device opened for the capture delivers some hundreds of milliseconds late.
inline constexpr int LateStartMs = UpdateIntervalMs / 2;
// Every this many counted ticks (four seconds) the main loop hands over to the schedule check.
inline constexpr int ScheduleEveryTicks = 20;

} // namespace solvenar::recorder
