#pragma once

namespace solvenar::timing {

// The channel listing tunes this long after the last change of its selection.
constexpr int ChannelChangeDelayMs = 300;
// While a main-loop tick runs, a chosen channel is tried again this often.
constexpr int ChannelChangeRetryMs = 10;

} // namespace solvenar::timing
