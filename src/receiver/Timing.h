#pragma once

namespace solvenar::timing {

// The receiver link's waits, in milliseconds of the link's Clock. A wait of n passes of m ms is
// n pumps of pending events with a blocking sleep of m ms between them.

// Power on: two preamble commands each followed by a pause, then up to 120 passes of 40 ms for the
// power answer, then four follow-up commands each followed by a pause.
inline constexpr int PowerOnPreamblePauseMs = 200;
inline constexpr int PowerOnPasses = 120;
inline constexpr int PowerOnPassMs = 40;
inline constexpr int PowerOnFollowUpPauseMs = 100;

inline constexpr int PowerOffPasses = 30;
inline constexpr int PowerOffPassMs = 150;

inline constexpr int RadioIDPasses = 10;
inline constexpr int RadioIDPassMs = 150;

inline constexpr int SelectChannelPasses = 10;
inline constexpr int SelectChannelPassMs = 150;

inline constexpr int MutePasses = 10;
inline constexpr int MutePassMs = 150;

// The port search: the ports tried, the pause between drain reads, and the settling pause before
// the power-on probe.
inline constexpr int FirstSearchPort = 1;
inline constexpr int LastSearchPort = 16;
inline constexpr int SearchDrainPauseMs = 100;
inline constexpr int SearchSettleMs = 500;

// The decoder: the one-shot retry of an incomplete frame (tmrComm), and the pause after answering
// the receiver's preamble request.
inline constexpr int CommRetryMs = 40;
inline constexpr int PreambleRequestPauseMs = 500;

// The guide poll: a request that got no reply is followed by the next one when the clock's whole
// seconds have moved on this far since the last request or reply.
inline constexpr int GuideRepeatSeconds = 2;

} // namespace solvenar::timing
