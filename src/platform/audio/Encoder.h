#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace solvenar::audio {

// Interleaved 16-bit PCM: what the recorder delivers and what an encoder takes.
struct PcmFormat
{
    int sampleRate = 0;
    int channels = 0;
    friend bool operator==(const PcmFormat &, const PcmFormat &) = default;
};

// The MP3 settings object: 22 properties written one by one, then handed to an encoder.
// Frequencies of -1 switch a filter off.
struct Mp3Settings
{
    int VBRTargetBitrate = 128;
    int ATHControl = 0;
    int Bitrate = 160;
    bool BitReservoir = false;
    bool DifferentBlockTypes = false;
    int Channels = 2;
    int DeEmphasis = 0;
    int Quality = 4;
    bool IncludeCRC = false;
    int Frequency = 44100;
    int HighPassFrequency = -1;
    int HighPassWidth = 5;
    int LowPassFrequency = -1;
    int LowPassWidth = 500;
    bool ShortBlocks = false;
    bool ComplyISO = false;
    bool VBREnforceMinBitRate = false;
    int TypeStereo = 2;
    int VBRMaxBitrate = 160;
    int VBRCodingMethod = -1; // -1 constant bit rate, 0..4 the variable methods
    int VBRQuality = 4;
    bool VBRHeader = true;
};

struct OggSetup
{
    int frequency = 44100;
    int channels = 2;
    int bitrate = 128; // kbit/s
    int minBitrate = 0;
    int maxBitrate = 0;
    int quality = -1; // -1: bit-rate modes; otherwise the quality mode
};

// The nominal bit rates, in kbit/s, that the Ogg Vorbis encoder takes for a sample rate and channel
// count (asked of the encoder itself); none when it takes none there.
struct KbpsRange
{
    int lowest = 0;
    int highest = 0;
    friend bool operator==(const KbpsRange &, const KbpsRange &) = default;
};
std::optional<KbpsRange> oggBitrateRange(int frequency, int channels);

struct G726Setup
{
    int frequency = 8000;
    int bits = 32; // kbit/s: 16, 24, 32 or 40
};

struct RawSetup
{
    int compression = 0; // 0 PCM, 1 A-law, 2 mu-law
    int frequency = 8000;
    int channels = 1;
    int bits = 16;
};

// The RAW dialog's compression value (0 none chosen yet, 1 16-bit PCM, 2 A-law, 3 mu-law) as
// RawSetup::compression; values outside the list stay outside (the encoder refuses them).
int rawCompressionFromOption(int option);

struct VoxSetup
{
    int frequency = 8000;
};

struct WavSetup
{
    int frequency = 44100;
    int channels = 2;
    int bits = 16;
};

// One output format. An encoder is configured, opened on a file, fed interleaved samples in its
// inputFormat(), and closed; statuses are 0 or positive on success, negative (minus errno or the
// library's negative code) on failure, and a failed open leaves no file behind.
class FormatEncoder
{
public:
    virtual ~FormatEncoder() = default;

    virtual int open(const QString &path) = 0;
    // The two format values read after opening: what the recorder's buffers must be.
    virtual PcmFormat inputFormat() const = 0;
    virtual int write(std::span<const std::int16_t> interleaved) = 0;
    // Milliseconds written so far.
    virtual std::int64_t lengthMs() const = 0;
    virtual int close() = 0;
    // A fixed, readable text per configuration, such as "MP3 160 kbps 44100 Hz Joint Stereo".
    virtual QString description() const = 0;
};

// One per format; each lives in its own source file.
std::unique_ptr<FormatEncoder> makeMp3Encoder(const Mp3Settings &settings);
std::unique_ptr<FormatEncoder> makeOggEncoder(const OggSetup &setup);
std::unique_ptr<FormatEncoder> makeG726Encoder(const G726Setup &setup);
std::unique_ptr<FormatEncoder> makeRawEncoder(const RawSetup &setup);
std::unique_ptr<FormatEncoder> makeVoxEncoder(const VoxSetup &setup);
std::unique_ptr<FormatEncoder> makeWavEncoder(const WavSetup &setup);

} // namespace solvenar::audio
