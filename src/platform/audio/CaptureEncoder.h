#pragma once

#include "platform/audio/Encoder.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace solvenar::audio {

// The encoder of one capture slot: keeps the format it was last set up for, and encodes one capture
// file at a time in that format. A set-up takes effect at the next open.
class CaptureEncoder
{
public:
    CaptureEncoder(); // set up for MP3 with the default settings until told otherwise
    ~CaptureEncoder();
    CaptureEncoder(const CaptureEncoder &) = delete;
    CaptureEncoder &operator=(const CaptureEncoder &) = delete;

    void setupG726(int frequency, int bits);
    void setupMp3(const Mp3Settings &settings);
    void setupOgg(int frequency, int channels, int bitrate, int minBitrate, int maxBitrate, int quality);
    // `compression` as the RAW dialog stores it: 0 or 1 16-bit PCM, 2 A-law, 3 mu-law.
    void setupRaw(int compression, int frequency, int channels, int bits);
    void setupVox(int frequency);
    void setupWav(int frequency, int channels, int bits);

    // Opens the output file; the mode is the kit's and only 0 is used. Returns the status also kept
    // in status(): 0 or positive on success, negative on failure (no file is then left behind).
    int open(const QString &path, int mode = 0);
    int status() const { return m_status; }
    bool isOpen() const { return m_open != nullptr; }

    // The two format values read after opening: sample rate and channels of the samples to write.
    int formatValue1() const;
    int formatValue2() const;

    int write(std::span<const std::int16_t> interleaved);
    // Milliseconds written into the open file, or into the last one after its close.
    std::int64_t lengthMs() const { return m_lengthMs; }
    int close();

    QString description() const;

private:
    using Factory = std::function<std::unique_ptr<FormatEncoder>()>;
    void configure(Factory factory);
    PcmFormat format() const;

    Factory m_factory;
    std::unique_ptr<FormatEncoder> m_configured; // answers the description and the format values
    std::unique_ptr<FormatEncoder> m_open;
    std::int64_t m_lengthMs = 0;
    int m_status = 0;
};

} // namespace solvenar::audio
