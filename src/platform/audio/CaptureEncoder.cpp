/*
 * Keeps a factory for the format last set up, plus one encoder built from it at set-up time. That
 * encoder answers description() and, while no file is open, the format values. Each open() builds
 * a fresh encoder from the factory for that file alone, so a set-up made during a recording
 * changes nothing until the next open. write() and close() go to the open encoder and copy its
 * length out, so lengthMs() still reports a file after its close.
 */
#include "platform/audio/CaptureEncoder.h"

#include <cerrno>

namespace solvenar::audio {

CaptureEncoder::CaptureEncoder()
{
    setupMp3(Mp3Settings{});
}

CaptureEncoder::~CaptureEncoder() = default;

void CaptureEncoder::configure(Factory factory)
{
    // Built at once so that the description and the format values follow the new set-up before any
    // open.
    m_configured = factory();
    m_factory = std::move(factory);
}

void CaptureEncoder::setupG726(int frequency, int bits)
{
    configure([setup = G726Setup{frequency, bits}] { return makeG726Encoder(setup); });
}

void CaptureEncoder::setupMp3(const Mp3Settings &settings)
{
    configure([settings] { return makeMp3Encoder(settings); });
}

void CaptureEncoder::setupOgg(int frequency, int channels, int bitrate, int minBitrate, int maxBitrate,
                              int quality)
{
    configure([setup = OggSetup{frequency, channels, bitrate, minBitrate, maxBitrate, quality}] {
        return makeOggEncoder(setup);
    });
}

void CaptureEncoder::setupRaw(int compression, int frequency, int channels, int bits)
{
    configure([setup = RawSetup{rawCompressionFromOption(compression), frequency, channels, bits}] {
        return makeRawEncoder(setup);
    });
}

void CaptureEncoder::setupVox(int frequency)
{
    configure([setup = VoxSetup{frequency}] { return makeVoxEncoder(setup); });
}

void CaptureEncoder::setupWav(int frequency, int channels, int bits)
{
    configure([setup = WavSetup{frequency, channels, bits}] { return makeWavEncoder(setup); });
}

int CaptureEncoder::open(const QString &path, int /*mode*/)
{
    // Finishes any file still open before the new one replaces it; the status of that close is
    // dropped.
    close();
    m_lengthMs = 0;
    auto encoder = m_factory ? m_factory() : nullptr;
    // Only an encoder whose open succeeded is kept, so after a failure isOpen() is false and
    // writes get -EBADF.
    m_status = encoder ? encoder->open(path) : -EINVAL;
    if (m_status >= 0)
        m_open = std::move(encoder);
    return m_status;
}

PcmFormat CaptureEncoder::format() const
{
    // While a file is open its own encoder answers, so a later set-up does not change the format
    // the recorder must feed it.
    const FormatEncoder *encoder = m_open ? m_open.get() : m_configured.get();
    return encoder ? encoder->inputFormat() : PcmFormat{};
}

int CaptureEncoder::formatValue1() const
{
    return format().sampleRate;
}

int CaptureEncoder::formatValue2() const
{
    return format().channels;
}

int CaptureEncoder::write(std::span<const std::int16_t> interleaved)
{
    if (!m_open)
        return -EBADF;
    const int result = m_open->write(interleaved);
    m_lengthMs = m_open->lengthMs();
    return result;
}

int CaptureEncoder::close()
{
    if (!m_open)
        return 0;
    const int result = m_open->close();
    m_lengthMs = m_open->lengthMs();
    m_open.reset();
    return result;
}

QString CaptureEncoder::description() const
{
    return m_configured ? m_configured->description() : QString();
}

} // namespace solvenar::audio
