#pragma once

namespace solvenar::timing {

// A guide request that got no reply is followed by the next one when the clock's whole seconds have
// moved on this far since the last request or reply.
constexpr int GuideRepeatSeconds = 2;

// Channel numbers the receiver can tune.
constexpr int FirstChannel = 1;
constexpr int LastChannel = 255;

} // namespace solvenar::timing
