#include "platform/audio/Mp3Lame.h"

#include <QFile>

#include <lame/lame.h>

#include <cerrno>
#include <cstdarg>
#include <vector>

namespace solvenar::audio {

namespace {

struct LameCloser
{
    void operator()(lame_global_flags *flags) const { lame_close(flags); }
};
using LameHandle = std::unique_ptr<lame_global_flags, LameCloser>;

constexpr int CodingAbr = 4;

vbr_mode codingMode(int method)
{
    switch (method) {
    case 0: return vbr_default;
    case 1: return vbr_rh;      // the old method
    case 2: return vbr_mt;      // the new method
    case 3: return vbr_mtrh;
    case 4: return vbr_abr;
    default: return vbr_off;
    }
}

// -1, and any method outside the list, codes at the constant rate.
bool constantRate(int method)
{
    return codingMode(method) == vbr_off;
}

QString stereoName(const Mp3Settings &s)
{
    if (s.Channels == 1)
        return QStringLiteral("Mono");
    switch (s.TypeStereo) {
    case 1: return QStringLiteral("Stereo");
    case 3: return QStringLiteral("Forced Joint Stereo");
    case 4: return QStringLiteral("Dual Channel");
    default: return QStringLiteral("Joint Stereo");
    }
}

} // namespace

int applyMp3Settings(lame_global_flags *gf, const Mp3Settings &s)
{
    // A setter brings a value out of its range back into it; whether the whole configuration can be
    // encoded is lame_init_params' to say. Only a sample rate that MP3 lacks is refused here, since
    // LAME would quietly resample to a rate of its own choice.
    const int channels = s.Channels == 1 ? 1 : 2;
    lame_set_num_channels(gf, channels);
    lame_set_in_samplerate(gf, s.Frequency);
    const int rateStatus = lame_set_out_samplerate(gf, s.Frequency);
    lame_set_quality(gf, s.Quality);

    if (channels == 1) {
        lame_set_mode(gf, MONO);
    } else {
        switch (s.TypeStereo) {
        case 1: lame_set_mode(gf, STEREO); break;
        case 3:
            lame_set_mode(gf, JOINT_STEREO);
            lame_set_force_ms(gf, 1);
            break;
        case 4: lame_set_mode(gf, DUAL_CHANNEL); break;
        default: lame_set_mode(gf, JOINT_STEREO); break;
        }
    }

    const vbr_mode mode = codingMode(s.VBRCodingMethod);
    lame_set_VBR(gf, mode);
    if (mode == vbr_off) {
        lame_set_brate(gf, s.Bitrate);
    } else {
        // In the variable modes the constant rate is the floor and the maximum the ceiling.
        if (s.Bitrate > 0)
            lame_set_VBR_min_bitrate_kbps(gf, s.Bitrate);
        lame_set_VBR_max_bitrate_kbps(gf, s.VBRMaxBitrate);
        lame_set_VBR_hard_min(gf, s.VBREnforceMinBitRate ? 1 : 0);
        lame_set_VBR_q(gf, s.VBRQuality);
        if (mode == vbr_abr)
            lame_set_VBR_mean_bitrate_kbps(gf, s.VBRTargetBitrate);
    }

    switch (s.ATHControl) {
    case 1: lame_set_ATHonly(gf, 1); break;
    case 2: lame_set_noATH(gf, 1); break;
    case 3: lame_set_ATHshort(gf, 1); break;
    default: break;
    }
    // The list offers none, 50/15 microseconds and CCITT J.17; the frame header codes those 0, 1 and 3.
    switch (s.DeEmphasis) {
    case 1: lame_set_emphasis(gf, 1); break;
    case 2: lame_set_emphasis(gf, 3); break;
    default: lame_set_emphasis(gf, 0); break;
    }
    lame_set_error_protection(gf, s.IncludeCRC ? 1 : 0);
    lame_set_strict_ISO(gf, s.ComplyISO ? 1 : 0);

    // "Allow short blocks", and among them "Allow different block types in L/R channels".
    if (s.ShortBlocks)
        lame_set_allow_diff_short(gf, s.DifferentBlockTypes ? 1 : 0);
    else
        lame_set_no_short_blocks(gf, 1);
    // "Allow bit reservoir in MP3 file".
    lame_set_disable_reservoir(gf, s.BitReservoir ? 0 : 1);

    // A frequency of -1 is the user's filter switched off: LAME's own band limits then stand.
    if (s.HighPassFrequency != -1) {
        lame_set_highpassfreq(gf, s.HighPassFrequency);
        lame_set_highpasswidth(gf, s.HighPassWidth);
    }
    if (s.LowPassFrequency != -1) {
        lame_set_lowpassfreq(gf, s.LowPassFrequency);
        lame_set_lowpasswidth(gf, s.LowPassWidth);
    }

    lame_set_bWriteVbrTag(gf, s.VBRHeader ? 1 : 0);
    // Tags are the tag writer's, after the stream is complete.
    lame_set_write_id3tag_automatic(gf, 0);
    return rateStatus < 0 ? rateStatus : 0;
}

namespace {

// LAME reports to the console by default; a recorder in a window has no console to speak to.
void silent(const char *, va_list) {}

LameHandle quietLame()
{
    LameHandle lame(lame_init());
    if (lame) {
        lame_set_errorf(lame.get(), silent);
        lame_set_debugf(lame.get(), silent);
        lame_set_msgf(lame.get(), silent);
    }
    return lame;
}

// The constant rate LAME codes at: a rate that MPEG lacks at the sample rate is moved to the nearest
// it has. The given rate when LAME refuses the settings (the encoder then refuses them too).
int codedBitrate(const Mp3Settings &s)
{
    if (s.Bitrate <= 0 || s.Frequency <= 0)
        return s.Bitrate;
    LameHandle lame = quietLame();
    if (!lame || applyMp3Settings(lame.get(), s) < 0 || lame_init_params(lame.get()) < 0)
        return s.Bitrate;
    return lame_get_brate(lame.get());
}

QString describe(const Mp3Settings &s)
{
    QString rate;
    if (constantRate(s.VBRCodingMethod))
        rate = QStringLiteral("%1 kbps").arg(codedBitrate(s));
    else if (s.VBRCodingMethod == CodingAbr)
        rate = QStringLiteral("ABR %1 kbps").arg(s.VBRTargetBitrate);
    else
        rate = QStringLiteral("VBR Quality %1").arg(s.VBRQuality);
    return QStringLiteral("MP3 %1 %2 Hz %3").arg(rate).arg(s.Frequency).arg(stereoName(s));
}

class Mp3Encoder final : public FormatEncoder
{
public:
    explicit Mp3Encoder(const Mp3Settings &settings)
        : settings_(settings), description_(describe(settings))
    {
    }

    ~Mp3Encoder() override { close(); }

    int open(const QString &path) override
    {
        close();
        // A constant rate of 0 would make LAME choose a rate of its own; an average rate of 0 is none.
        if ((constantRate(settings_.VBRCodingMethod) && settings_.Bitrate <= 0)
            || (settings_.VBRCodingMethod == CodingAbr && settings_.VBRTargetBitrate <= 0)
            || settings_.Frequency <= 0)
            return -EINVAL;

        LameHandle lame = quietLame();
        if (!lame)
            return -ENOMEM;
        int status = applyMp3Settings(lame.get(), settings_);
        if (status >= 0)
            status = lame_init_params(lame.get());
        if (status < 0)
            return status;

        // Unbuffered, so that a full disk fails the write that met it.
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
            const int error = errno;
            return error > 0 ? -error : -EIO;
        }
        lame_ = std::move(lame);
        file_ = std::move(file);
        channels_ = lame_get_num_channels(lame_.get());
        frames_ = 0;
        error_ = 0;
        return 0;
    }

    PcmFormat inputFormat() const override
    {
        return {settings_.Frequency, settings_.Channels == 1 ? 1 : 2};
    }

    int write(std::span<const std::int16_t> interleaved) override
    {
        if (!lame_)
            return -EBADF;
        if (error_ < 0)
            return error_;
        const int frames = static_cast<int>(interleaved.size()) / channels_;
        if (frames == 0)
            return 0;
        buffer_.resize(static_cast<size_t>(frames) * 5 / 4 + 7200);
        // LAME takes the samples through non-const pointers but only reads them.
        auto *pcm = const_cast<short *>(reinterpret_cast<const short *>(interleaved.data()));
        const int bytes = channels_ == 1
            ? lame_encode_buffer(lame_.get(), pcm, pcm, frames, buffer_.data(),
                                 static_cast<int>(buffer_.size()))
            : lame_encode_buffer_interleaved(lame_.get(), pcm, frames, buffer_.data(),
                                             static_cast<int>(buffer_.size()));
        if (bytes < 0)
            return error_ = bytes;
        // The length counts only what reached the file.
        if (const int status = writeBytes(bytes); status < 0)
            return error_ = status;
        frames_ += frames;
        return 0;
    }

    std::int64_t lengthMs() const override
    {
        return settings_.Frequency > 0 ? frames_ * 1000 / settings_.Frequency : 0;
    }

    int close() override
    {
        if (!lame_)
            return 0;
        int status = error_;
        if (status >= 0) {
            buffer_.resize(7200);
            const int bytes = lame_encode_flush(lame_.get(), buffer_.data(), static_cast<int>(buffer_.size()));
            status = bytes < 0 ? bytes : writeBytes(bytes);
        }
        if (status >= 0 && settings_.VBRHeader) {
            // The first frame was kept free for the Xing/Info header, which only now knows the totals.
            const size_t size = lame_get_lametag_frame(lame_.get(), nullptr, 0);
            std::vector<unsigned char> tag(size);
            if (size > 0 && lame_get_lametag_frame(lame_.get(), tag.data(), tag.size()) == size) {
                if (!file_->seek(0) || file_->write(reinterpret_cast<const char *>(tag.data()),
                                                    static_cast<qint64>(size)) != static_cast<qint64>(size))
                    status = writeError();
            }
        }
        if (!file_->flush())
            status = status < 0 ? status : writeError();
        file_->close();
        file_.reset();
        lame_.reset();
        error_ = 0;
        return status;
    }

    QString description() const override { return description_; }

private:
    int writeBytes(int bytes)
    {
        if (bytes <= 0)
            return 0;
        if (file_->write(reinterpret_cast<const char *>(buffer_.data()), bytes) != bytes)
            return writeError();
        return 0;
    }

    // Right after a failed write errno still tells why (a full disk, a file too large).
    static int writeError()
    {
        const int error = errno;
        return error > 0 ? -error : -EIO;
    }

    Mp3Settings settings_;
    QString description_;
    LameHandle lame_;
    std::unique_ptr<QFile> file_;
    std::vector<unsigned char> buffer_;
    int channels_ = 2;
    std::int64_t frames_ = 0;
    int error_ = 0; // the first failure of the open file: nothing is encoded after it
};

} // namespace

std::unique_ptr<FormatEncoder> makeMp3Encoder(const Mp3Settings &settings)
{
    return std::make_unique<Mp3Encoder>(settings);
}

} // namespace solvenar::audio
