/*
 * Encodes mono 16-bit samples to G.726 ADPCM through spandsp into a headerless file. Writes gather
 * samples in a carry buffer and hand only multiples of eight to the coder. The rest waits for the
 * next write, or for close(), which pads it with silence. A write error is kept and returned by
 * every later write and by close(), which then resets it.
 */
#include "platform/audio/AudioTiming.h"
#include "platform/audio/SndfileEncoder.h"

#include <spandsp.h>

#include <cerrno>
#include <vector>

namespace solvenar::audio {

namespace {

// The set-up gives the code size in bits a sample (2 to 5) or the mode's nominal kbit/s (16 to 40).
int bitsPerSample(int bits)
{
    // For example 32 gives 4 bits and 40 gives 5; any other value gives 0, which makes open() fail
    // with -EINVAL.
    if (bits >= 2 && bits <= 5)
        return bits;
    if (bits == 16 || bits == 24 || bits == 32 || bits == 40)
        return bits / 8;
    return 0;
}

struct G726Free
{
    void operator()(g726_state_t *s) const { g726_free(s); }
};

// ITU G.726 ADPCM of one channel, written headerless with the codes packed from the least
// significant bit up (as RFC 3551 packs them). Eight samples make whole bytes at every code size;
// the close pads the last group with silence.
class G726Encoder final : public FormatEncoder
{
public:
    // A sample rate outside the accepted limits also gives 0 bits, so the encoder refuses to open;
    // the description is still built.
    explicit G726Encoder(const G726Setup &s)
        : m_bits(limits::validFormat(s.frequency, 1) ? bitsPerSample(s.bits) : 0)
        , m_format{s.frequency, 1}
        , m_description(QStringLiteral("G.726 %1 Hz %2 bit ADPCM Mono").arg(s.frequency).arg(bitsPerSample(s.bits)))
    {
    }

    ~G726Encoder() override { close(); }

    int open(const QString &path) override
    {
        close();
        m_samples = 0;
        m_carry.clear();
        m_error = 0;
        if (m_bits == 0)
            return -EINVAL;
        std::unique_ptr<g726_state_t, G726Free> state(
            g726_init(nullptr, m_bits * 8000, G726_ENCODING_LINEAR, G726_PACKING_RIGHT));
        if (!state)
            return -ENOMEM;
        UniqueFd fd;
        // The file is created only after the coder state exists, so a failed init leaves no file.
        if (const int err = createOutputFile(path, fd); err < 0)
            return err;
        m_state = std::move(state);
        m_fd = std::move(fd);
        return 0;
    }

    PcmFormat inputFormat() const override { return m_format; }

    int write(std::span<const std::int16_t> samples) override
    {
        if (!m_fd.valid())
            return -EBADF;
        if (m_error < 0)
            return m_error;
        m_carry.insert(m_carry.end(), samples.begin(), samples.end());
        // For example 21 carried samples encode 16 and leave 5; eight 3-bit codes fill exactly 3
        // bytes.
        const size_t whole = m_carry.size() / 8 * 8;
        const int err = encode(whole);
        m_carry.erase(m_carry.begin(), m_carry.begin() + static_cast<std::ptrdiff_t>(whole));
        // The length counts only what reached the file.
        if (err == 0)
            m_samples += static_cast<std::int64_t>(samples.size());
        return err;
    }

    std::int64_t lengthMs() const override
    {
        // Mono, so samples are frames: 16000 samples at 8000 Hz give 2000 ms. Samples still
        // waiting in the carry are already counted.
        return m_format.sampleRate > 0 ? m_samples * 1000 / m_format.sampleRate : 0;
    }

    int close() override
    {
        if (!m_fd.valid())
            return 0;
        int err = 0;
        if (!m_carry.empty()) {
            // Pads to the next multiple of eight with zeros: 5 left over become 8.
            m_carry.resize((m_carry.size() + 7) / 8 * 8, 0);
            err = encode(m_carry.size());
            m_carry.clear();
        }
        const int closed = m_fd.reset();
        m_state.reset();
        // A write error outranks the result of closing the file.
        if (m_error < 0)
            err = m_error;
        m_error = 0;
        return err < 0 ? err : closed;
    }

    QString description() const override { return m_description; }

private:
    int encode(size_t count)
    {
        if (count == 0 || m_error < 0)
            return m_error;
        // Room for count times bits over 8 bytes, plus 8 spare: 16 samples at 4 bits need 8 bytes,
        // and 16 are reserved.
        m_out.resize(count * static_cast<size_t>(m_bits) / 8 + 8);
        const int bytes = g726_encode(m_state.get(), m_out.data(), m_carry.data(), static_cast<int>(count));
        if (const int err = writeAll(m_fd.get(), m_out.data(), static_cast<size_t>(bytes)); err < 0)
            m_error = err;
        return m_error;
    }

    int m_bits;
    PcmFormat m_format;
    QString m_description;
    std::unique_ptr<g726_state_t, G726Free> m_state;
    UniqueFd m_fd;
    std::vector<std::int16_t> m_carry;
    std::vector<std::uint8_t> m_out;
    std::int64_t m_samples = 0;
    int m_error = 0;
};

} // namespace

std::unique_ptr<FormatEncoder> makeG726Encoder(const G726Setup &setup)
{
    return std::make_unique<G726Encoder>(setup);
}

} // namespace solvenar::audio
