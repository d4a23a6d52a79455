#pragma once

#include "platform/audio/Encoder.h"

struct lame_global_struct;

namespace solvenar::audio {

// Hands every one of the 22 MP3 settings to a LAME encoder before its parameters are initialised.
// Returns 0, or LAME's negative code when it refuses the sample rate.
int applyMp3Settings(lame_global_struct *lame, const Mp3Settings &settings);

} // namespace solvenar::audio
