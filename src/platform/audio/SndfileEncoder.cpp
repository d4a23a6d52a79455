/*
 * Writes interleaved 16-bit PCM to a new file through libsndfile, on a descriptor this code
 * creates itself. open() checks the configuration, creates the file and hands the descriptor to
 * libsndfile; write() passes frames straight through, or, with a granule above one, writes only
 * whole groups of granule frames and holds the rest in m_carry; close() pads that rest with zeros
 * and writes it before closing. The first write error sticks: later writes return it without
 * writing, and close() reports it.
 */
#include "platform/audio/SndfileEncoder.h"

#include "platform/audio/AudioTiming.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace solvenar::audio {

// Closing twice does no harm: the descriptor becomes -1 before the return, and a negative one
// returns 0 without a close.
int UniqueFd::reset()
{
    if (m_fd < 0)
        return 0;
    const int rc = ::close(m_fd);
    m_fd = -1;
    return rc == 0 ? 0 : -errno;
}

int createOutputFile(const QString &path, UniqueFd &fd)
{
    const QByteArray name = QFile::encodeName(path);
    const int raw = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Falls back to -EIO so a failed open never reports 0.
    if (raw < 0)
        return errno > 0 ? -errno : -EIO;
    fd = UniqueFd(raw);
    return 0;
}

void removeOutputFile(const QString &path)
{
    ::unlink(QFile::encodeName(path).constData());
}

int writeAll(int fd, const void *data, size_t bytes)
{
    const auto *p = static_cast<const char *>(data);
    // write() may take fewer bytes than asked, so this loops; EINTR retries, and any other error
    // returns minus errno with part of the data possibly written.
    while (bytes > 0) {
        const ssize_t n = ::write(fd, p, bytes);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -errno;
        }
        p += n;
        bytes -= static_cast<size_t>(n);
    }
    return 0;
}

QString channelsText(int channels)
{
    return channels == 1 ? QStringLiteral("Mono") : QStringLiteral("Stereo");
}

// A rate and channel count that limits::validFormat refuses leave m_sfFormat 0, so open() fails
// with -EINVAL; a granule below 1 becomes 1.
SndfileEncoder::SndfileEncoder(int sfFormat, PcmFormat format, QString description, int granule)
    : m_sfFormat(limits::validFormat(format.sampleRate, format.channels) ? sfFormat : 0)
    , m_format(format)
    , m_granule(std::max(granule, 1))
    , m_description(std::move(description))
{
}

SndfileEncoder::~SndfileEncoder() = default;

int SndfileEncoder::open(const QString &path)
{
    close();
    m_frames = 0;
    m_error = 0;
    m_carry.clear();
    SF_INFO info{};
    info.samplerate = m_format.sampleRate;
    info.channels = m_format.channels;
    info.format = m_sfFormat;
    // A refused configuration creates no file at all.
    if (m_sfFormat == 0 || !sf_format_check(&info))
        return -EINVAL;
    UniqueFd fd;
    if (const int err = createOutputFile(path, fd); err < 0)
        return err;
    // libsndfile closes the descriptor with the file, also when it fails to open.
    SNDFILE *f = sf_open_fd(fd.release(), SFM_WRITE, &info, SF_TRUE);
    if (!f) {
        const int err = sf_error(nullptr);
        removeOutputFile(path);
        return err == SF_ERR_SYSTEM ? -EIO : -EINVAL;
    }
    m_file.reset(f);
    // The header follows every write, so a recording cut off by a crash is still a valid file.
    sf_command(f, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    return 0;
}

int SndfileEncoder::writeFrames(const std::int16_t *data, sf_count_t frames)
{
    if (frames == 0 || m_error < 0)
        return m_error;
    // Some codings report every frame as taken even when the file refused their bytes; the file's
    // own error state tells, and errno why (a full disk, a file too large).
    errno = 0;
    if (sf_writef_short(m_file.get(), data, frames) < frames || sf_error(m_file.get()) != SF_ERR_NO_ERROR)
        m_error = errno > 0 ? -errno : -EIO;
    return m_error;
}

int SndfileEncoder::write(std::span<const std::int16_t> interleaved)
{
    if (!m_file)
        return -EBADF;
    const auto channels = static_cast<size_t>(m_format.channels);
    // A trailing partial frame is dropped: 5 stereo samples make 2 frames.
    const auto frames = static_cast<sf_count_t>(interleaved.size() / channels);
    if (m_error < 0)
        return m_error;
    int err = 0;
    if (m_granule == 1) {
        err = writeFrames(interleaved.data(), frames);
    } else {
        m_carry.insert(m_carry.end(), interleaved.begin(),
                       interleaved.begin() + static_cast<std::ptrdiff_t>(frames) * m_format.channels);
        const size_t group = static_cast<size_t>(m_granule) * channels;
        // With granule 4 in stereo a group is 8 samples; 20 carried samples give whole = 16, so 8
        // frames are written and 4 samples stay carried.
        const size_t whole = m_carry.size() / group * group;
        err = writeFrames(m_carry.data(), static_cast<sf_count_t>(whole / channels));
        m_carry.erase(m_carry.begin(), m_carry.begin() + static_cast<std::ptrdiff_t>(whole));
    }
    // The length counts only what reached the file.
    if (err == 0)
        m_frames += frames;
    return err;
}

std::int64_t SndfileEncoder::lengthMs() const
{
    // Truncates: 22050 frames at 44100 Hz give 500 ms.
    return m_format.sampleRate > 0 ? m_frames * 1000 / m_format.sampleRate : 0;
}

int SndfileEncoder::close()
{
    if (!m_file)
        return 0;
    if (!m_carry.empty()) {
        const size_t group = static_cast<size_t>(m_granule * m_format.channels);
        // Rounds up to a whole group: 4 samples left with a group of 8 become 8, the last 4 zeros.
        m_carry.resize((m_carry.size() + group - 1) / group * group, 0);
        writeFrames(m_carry.data(), static_cast<sf_count_t>(m_carry.size()) / m_format.channels);
        m_carry.clear();
    }
    // release() hands the handle to sf_close, leaving m_file empty, so a second close() returns 0.
    const int rc = sf_close(m_file.release());
    const int err = m_error;
    m_error = 0;
    if (err < 0)
        return err;
    return rc == 0 ? 0 : -EIO;
}

} // namespace solvenar::audio
