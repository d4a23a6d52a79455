/*
 * Builds the libsndfile encoder for headerless raw files. rawFormat turns the compression code and
 * bit depth into libsndfile format flags, and codingText gives the description's coding part.
 * rawCompressionFromOption turns a dialog option into the compression code.
 */
#include "platform/audio/SndfileEncoder.h"

namespace solvenar::audio {

namespace {

// Headerless samples, little-endian where a sample has two bytes.
int rawFormat(const RawSetup &s)
{
    switch (s.compression) {
    case 0:
        if (s.bits == 16)
            return SF_FORMAT_RAW | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE;
        if (s.bits == 8)
            return SF_FORMAT_RAW | SF_FORMAT_PCM_S8;
        // Any other depth gives 0, which is no valid libsndfile format.
        return 0;
    case 1:
        return SF_FORMAT_RAW | SF_FORMAT_ALAW;
    case 2:
        return SF_FORMAT_RAW | SF_FORMAT_ULAW;
    default:
        return 0;
    }
}

QString codingText(const RawSetup &s)
{
    switch (s.compression) {
    case 1:
        return QStringLiteral("8 bit A-Law");
    case 2:
        return QStringLiteral("8 bit mu-Law");
    default:
        return QStringLiteral("%1 bit PCM").arg(s.bits);
    }
}

class RawEncoder final : public SndfileEncoder
{
public:
    explicit RawEncoder(const RawSetup &s)
        : SndfileEncoder(rawFormat(s), PcmFormat{s.frequency, s.channels},
                         QStringLiteral("RAW %1 Hz %2 %3").arg(s.frequency).arg(codingText(s), channelsText(s.channels)))
    {
    }
};

} // namespace

// Options 1 to 3 give compression codes 0 to 2, option 0 shares option 1's code, and any other
// option gives -1.
int rawCompressionFromOption(int option)
{
    switch (option) {
    case 0: // a new installation: the dialog shows 16-bit PCM chosen
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return -1;
    }
}

std::unique_ptr<FormatEncoder> makeRawEncoder(const RawSetup &setup)
{
    return std::make_unique<RawEncoder>(setup);
}

} // namespace solvenar::audio
