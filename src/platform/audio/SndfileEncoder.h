#pragma once

#include "platform/audio/Encoder.h"

#include <sndfile.h>

#include <memory>
#include <vector>

namespace solvenar::audio {

// An open file descriptor that closes itself.
class UniqueFd
{
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd)
        : m_fd(fd)
    {
    }
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd &&other) noexcept
        : m_fd(other.release())
    {
    }
    UniqueFd &operator=(UniqueFd &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = other.release();
        }
        return *this;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes now; minus errno when the close reports a failure (a write that never reached the disk).
    int reset();

private:
    int m_fd = -1;
};

// Creates (or empties) the output file for writing: the descriptor, or minus errno.
int createOutputFile(const QString &path, UniqueFd &fd);
void removeOutputFile(const QString &path);
// Writes all of `bytes`, going on after short writes; 0 or minus errno.
int writeAll(int fd, const void *data, size_t bytes);

// The libsndfile members of the PCM family (WAV, RAW, VOX): one file of one format, fed 16-bit
// interleaved samples at the configured rate and channel count.
class SndfileEncoder : public FormatEncoder
{
public:
    ~SndfileEncoder() override;

    int open(const QString &path) override;
    PcmFormat inputFormat() const override { return m_format; }
    int write(std::span<const std::int16_t> interleaved) override;
    std::int64_t lengthMs() const override;
    int close() override;
    QString description() const override { return m_description; }

protected:
    // `sfFormat` 0 marks a configuration the encoder refuses: every open then fails with -EINVAL.
    // `granule`: the frames the format codes together (Dialogic ADPCM packs two samples a byte); the
    // encoder hands libsndfile only whole groups and pads the last one with silence at the close.
    SndfileEncoder(int sfFormat, PcmFormat format, QString description, int granule = 1);

private:
    struct SndfileCloser
    {
        void operator()(SNDFILE *f) const { sf_close(f); }
    };

    int writeFrames(const std::int16_t *data, sf_count_t frames);

    int m_sfFormat;
    PcmFormat m_format;
    int m_granule;
    std::vector<std::int16_t> m_carry;
    QString m_description;
    std::unique_ptr<SNDFILE, SndfileCloser> m_file;
    std::int64_t m_frames = 0;
    int m_error = 0;
};

QString channelsText(int channels);

} // namespace solvenar::audio
