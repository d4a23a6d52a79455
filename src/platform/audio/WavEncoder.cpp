/*
 * Builds the WAV member of the libsndfile encoders from a WavSetup, with the sample coding chosen
 * by bit depth and a description made from rate, bits and channels.
 */
#include "platform/audio/SndfileEncoder.h"

namespace solvenar::audio {

namespace {

// Any depth but 8, 16, 24 or 32 gives 0, which the base class refuses: each open then fails with
// -EINVAL.
int wavFormat(int bits)
{
    switch (bits) {
    case 8:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_U8; // 8-bit WAV samples are unsigned
    case 16:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case 24:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    case 32:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_32;
    default:
        return 0;
    }
}

class WavEncoder final : public SndfileEncoder
{
public:
    explicit WavEncoder(const WavSetup &s)
        : SndfileEncoder(wavFormat(s.bits), PcmFormat{s.frequency, s.channels},
                         QStringLiteral("WAV %1 Hz %2 bit %3").arg(s.frequency).arg(s.bits).arg(channelsText(s.channels)))
    {
    }
};

} // namespace

std::unique_ptr<FormatEncoder> makeWavEncoder(const WavSetup &setup)
{
    return std::make_unique<WavEncoder>(setup);
}

} // namespace solvenar::audio
