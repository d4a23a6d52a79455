#include "platform/audio/SndfileEncoder.h"

namespace solvenar::audio {

namespace {

// Dialogic ADPCM: headerless, one channel, four bits a sample.
class VoxEncoder final : public SndfileEncoder
{
public:
    explicit VoxEncoder(const VoxSetup &s)
        : SndfileEncoder(SF_FORMAT_RAW | SF_FORMAT_VOX_ADPCM, PcmFormat{s.frequency, 1},
                         QStringLiteral("VOX %1 Hz 4 bit ADPCM Mono").arg(s.frequency), 2)
    {
    }
};

} // namespace

std::unique_ptr<FormatEncoder> makeVoxEncoder(const VoxSetup &setup)
{
    return std::make_unique<VoxEncoder>(setup);
}

} // namespace solvenar::audio
