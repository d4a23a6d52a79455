#pragma once

namespace solvenar::recorder {

// The main loop's timer tmrUpdate fires this often.
inline constexpr int UpdateIntervalMs = 200;
// A capture whose first audio comes later than this after its start missed the start of its song.
// The cut itself is exact only to a tick, and a running device hands the next capture the audio from
// just before its start; a device opened for the capture delivers some hundreds of milliseconds late.
inline constexpr int LateStartMs = UpdateIntervalMs / 2;
// The main loop was held up (a stopped process, a machine swapping, a debugger) when more than this
// passed between two of its polls of the receiver: five poll intervals, far beyond what a busy
// machine delays a tick. A song change seen after that may have come at any time in between, so its
// cut came late and the new song's beginning went into the previous song's file.
inline constexpr int HeldUpMs = 5 * UpdateIntervalMs;
// Every this many counted ticks (four seconds) the main loop hands over to the schedule check.
inline constexpr int ScheduleEveryTicks = 20;

} // namespace solvenar::recorder
