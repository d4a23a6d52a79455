#pragma once

namespace solvenar::recorder {

// The main loop's timer tmrUpdate fires this often.
inline constexpr int UpdateIntervalMs = 200;
// Every this many counted ticks (four seconds) the main loop hands over to the schedule check.
inline constexpr int ScheduleEveryTicks = 20;

} // namespace solvenar::recorder
