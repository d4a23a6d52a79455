/*
 * Encodes interleaved 16-bit PCM into an Ogg Vorbis file, and probes which nominal bit rates
 * libvorbis accepts for a sample rate and channel count. OggEncoder::open configures a
 * VorbisStream from the OggSetup, opens the file unbuffered and writes the header pages. write()
 * turns each block into floats, feeds the analysis and drains finished pages to the file. close()
 * marks the end of input, drains the rest and flushes. The first failure of write() is kept in
 * error_ and returned by every later write() and by close().
 */
#include "platform/audio/Encoder.h"

#include <QFile>
#include <QRandomGenerator>

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <cerrno>

namespace solvenar::audio {

namespace {

QString describe(const OggSetup &s)
{
    const QString layout = s.channels == 1 ? QStringLiteral("Mono") : QStringLiteral("Stereo");
    QString mode;
    // A quality of zero or more wins over any bit-rate fields, in the same order configure()
    // checks them.
    if (s.quality >= 0)
        mode = QStringLiteral("Quality %1").arg(s.quality);
    else if (s.minBitrate > 0 || s.maxBitrate > 0)
        mode = QStringLiteral("%1 kbps VBR %2-%3 kbps").arg(s.bitrate).arg(s.minBitrate).arg(s.maxBitrate);
    else
        mode = QStringLiteral("%1 kbps").arg(s.bitrate);
    return QStringLiteral("OGG %1 %2 Hz %3").arg(mode).arg(s.frequency).arg(layout);
}

// The Vorbis and Ogg stream state of one open file; each part is cleared only if it was set up.
class VorbisStream
{
public:
    // The info is initialised here so the destructor can always clear it; the destructor clears
    // the other parts in the reverse of the order open() sets them up.
    VorbisStream() { vorbis_info_init(&info); }
    ~VorbisStream()
    {
        if (streamReady)
            ogg_stream_clear(&stream);
        if (blockReady)
            vorbis_block_clear(&block);
        if (dspReady)
            vorbis_dsp_clear(&dsp);
        if (commentReady)
            vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // vorbis_analysis_init and vorbis_block_init keep pointers to info and dsp. The object
    // therefore lives behind a unique_ptr and is never copied; a copy would also clear the same
    // state twice.
    VorbisStream(const VorbisStream &) = delete;
    VorbisStream &operator=(const VorbisStream &) = delete;

    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool commentReady = false;
    bool dspReady = false;
    bool blockReady = false;
    bool streamReady = false;
};

// Sets the encoder's mode as the set-up gives it: quality, managed rate between limits, or a nominal
// rate that the encoder aims at on average without hard limits.
int configure(vorbis_info *info, const OggSetup &s)
{
    // The setup quality is in tenths of libvorbis's scale: a quality of 4 is passed as 0.4.
    if (s.quality >= 0)
        return vorbis_encode_init_vbr(info, s.channels, s.frequency, static_cast<float>(s.quality) / 10.0f);
    // Without a quality, a nominal rate is required; OV_EINVAL is a negative libvorbis code.
    if (s.bitrate <= 0)
        return OV_EINVAL;
    // kbps become bits per second, and a limit left at 0 is passed as -1 (none). For example, a
    // bitrate of 128, minimum 0 and maximum 192 give vorbis_encode_init(max 192000, nominal
    // 128000, min -1).
    if (s.minBitrate > 0 || s.maxBitrate > 0)
        return vorbis_encode_init(info, s.channels, s.frequency, s.maxBitrate > 0 ? s.maxBitrate * 1000 : -1,
                                  s.bitrate * 1000, s.minBitrate > 0 ? s.minBitrate * 1000 : -1);
    // A null argument to OV_ECTL_RATEMANAGE2_SET switches the rate manager off.
    // vorbis_encode_setup_init must come after every ctl call, since it completes the set-up.
    int status = vorbis_encode_setup_managed(info, s.channels, s.frequency, -1, s.bitrate * 1000, -1);
    if (status == 0)
        status = vorbis_encode_ctl(info, OV_ECTL_RATEMANAGE2_SET, nullptr);
    if (status == 0)
        status = vorbis_encode_setup_init(info);
    return status;
}

class OggEncoder final : public FormatEncoder
{
public:
    explicit OggEncoder(const OggSetup &setup) : setup_(setup), description_(describe(setup)) {}
    ~OggEncoder() override { close(); }

    int open(const QString &path) override
    {
        // Reopening first finishes any file still open.
        close();
        if (setup_.channels < 1 || setup_.channels > 2 || setup_.frequency <= 0)
            return OV_EINVAL;
        auto vs = std::make_unique<VorbisStream>();
        int status = configure(&vs->info, setup_);
        // An early return destroys vs, and its flags make it clear only what was initialised so
        // far.
        if (status < 0)
            return status;
        vorbis_comment_init(&vs->comment);
        vs->commentReady = true;
        if (vorbis_analysis_init(&vs->dsp, &vs->info) != 0)
            return OV_EFAULT;
        vs->dspReady = true;
        vorbis_block_init(&vs->dsp, &vs->block);
        vs->blockReady = true;
        // The mask keeps the random serial number non-negative after the cast to int.
        ogg_stream_init(&vs->stream, static_cast<int>(QRandomGenerator::global()->generate() & 0x7fffffff));
        vs->streamReady = true;

        // Unbuffered, so that a full disk fails the write that met it.
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
            const int error = errno;
            return error > 0 ? -error : -EIO;
        }
        // Ownership moves only once every step has succeeded, so a failed open leaves vs_ empty
        // and write() returns -EBADF.
        vs_ = std::move(vs);
        file_ = std::move(file);
        frames_ = 0;
        error_ = 0;

        // The comment packet carries no tags, since none are added to the comment.
        ogg_packet header{}, comments{}, codebooks{};
        vorbis_analysis_headerout(&vs_->dsp, &vs_->comment, &header, &comments, &codebooks);
        ogg_stream_packetin(&vs_->stream, &header);
        ogg_stream_packetin(&vs_->stream, &comments);
        ogg_stream_packetin(&vs_->stream, &codebooks);
        // The identification header stands alone on the first page, as players expect.
        ogg_page page{};
        // Flushing forces out pages that are not full, so every header is on disk before the first
        // audio page.
        while (ogg_stream_flush(&vs_->stream, &page) != 0) {
            if (const int err = writePage(page); err < 0) {
                // A file whose headers failed is closed and removed, and the encoder is left
                // closed.
                discard(path);
                return err;
            }
        }
        return 0;
    }

    PcmFormat inputFormat() const override { return {setup_.frequency, setup_.channels}; }

    int write(std::span<const std::int16_t> interleaved) override
    {
        if (!vs_)
            return -EBADF;
        if (error_ < 0)
            return error_;
        const int channels = setup_.channels;
        // Trailing samples that do not fill a whole frame are dropped: 5 stereo samples make 2
        // frames.
        const int frames = static_cast<int>(interleaved.size()) / channels;
        if (frames == 0)
            return 0;
        float **buffer = vorbis_analysis_buffer(&vs_->dsp, frames);
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = static_cast<float>(interleaved[static_cast<size_t>(i * channels + c)]) / 32768.0f;
        vorbis_analysis_wrote(&vs_->dsp, frames);
        // The length counts only what reached the file.
        if (const int status = drain(); status < 0)
            return error_ = status;
        frames_ += frames;
        return 0;
    }

    std::int64_t lengthMs() const override
    {
        // Integer division truncates: 66150 frames at 44100 Hz give 1500 ms.
        return setup_.frequency > 0 ? frames_ * 1000 / setup_.frequency : 0;
    }

    int close() override
    {
        if (!vs_)
            return 0;
        int status = error_;
        if (status >= 0) {
            // A write of 0 frames marks the end of input, so drain() emits the last partial block
            // and the end-of-stream page.
            vorbis_analysis_wrote(&vs_->dsp, 0);
            status = drain();
        }
        // A failed flush reports -EIO, and only when nothing failed before it.
        if (!file_->flush() && status >= 0)
            status = -EIO;
        file_->close();
        file_.reset();
        vs_.reset();
        error_ = 0;
        return status;
    }

    QString description() const override { return description_; }

private:
    int writePage(const ogg_page &page)
    {
        // The header and the body must both be written whole; a short write counts as a failure.
        if (file_->write(reinterpret_cast<const char *>(page.header), page.header_len) != page.header_len
            || file_->write(reinterpret_cast<const char *>(page.body), page.body_len) != page.body_len) {
            // Right after a failed write errno still tells why (a full disk, a file too large).
            const int error = errno;
            return error > 0 ? -error : -EIO;
        }
        return 0;
    }

    int drain()
    {
        int status = 0;
        // Each ready block is analysed and handed to the bit-rate manager, which may release none,
        // one or several packets.
        while (vorbis_analysis_blockout(&vs_->dsp, &vs_->block) == 1) {
            vorbis_analysis(&vs_->block, nullptr);
            vorbis_bitrate_addblock(&vs_->block);
            ogg_packet packet{};
            while (vorbis_bitrate_flushpacket(&vs_->dsp, &packet) == 1) {
                ogg_stream_packetin(&vs_->stream, &packet);
                ogg_page page{};
                while (ogg_stream_pageout(&vs_->stream, &page) != 0) {
                    // Only the first failed page is reported; the loops still take every block and
                    // packet out of libvorbis.
                    if (const int written = writePage(page); written < 0 && status == 0)
                        status = written;
                    if (ogg_page_eos(&page))
                        break;
                }
            }
        }
        return status;
    }

    void discard(const QString &path)
    {
        file_->close();
        file_.reset();
        vs_.reset();
        QFile::remove(path);
    }

    OggSetup setup_;
    QString description_;
    std::unique_ptr<VorbisStream> vs_;
    std::unique_ptr<QFile> file_;
    std::int64_t frames_ = 0;
    int error_ = 0; // the first failure of the open file: nothing is encoded after it
};

// Whether the encoder has a bit-rate model for this nominal rate.
bool takesBitrate(int frequency, int channels, int kbps)
{
    // Only the managed set-up is tried, without vorbis_encode_setup_init. It tells whether a model
    // exists, and the info is cleared each time.
    vorbis_info info;
    vorbis_info_init(&info);
    const int status = vorbis_encode_setup_managed(&info, channels, frequency, -1, kbps * 1000L, -1);
    vorbis_info_clear(&info);
    return status == 0;
}

} // namespace

// A linear probe in steps of 8 from 8 to 4096 kbps finds one accepted rate. Two binary searches
// then find the lowest accepted rate in [1, known] and the highest in [known, 4096]. Invalid
// arguments, or no accepted probe, give nullopt.
std::optional<KbpsRange> oggBitrateRange(int frequency, int channels)
{
    // Far above any model's rates; the models of one set-up join without gaps.
    constexpr int Ceiling = 4096;
    constexpr int Probe = 8;
    if (frequency <= 0 || channels < 1 || channels > 2)
        return std::nullopt;
    int known = 0;
    for (int kbps = Probe; kbps <= Ceiling && known == 0; kbps += Probe)
        if (takesBitrate(frequency, channels, kbps))
            known = kbps;
    if (known == 0)
        return std::nullopt;
    int low = 1;
    int high = known;
    while (low < high) {
        // The lower middle with high = mid converges on the smallest accepted rate.
        const int mid = low + (high - low) / 2;
        if (takesBitrate(frequency, channels, mid))
            high = mid;
        else
            low = mid + 1;
    }
    KbpsRange range;
    range.lowest = high;
    low = known;
    high = Ceiling;
    while (low < high) {
        // Rounding the middle up lets low = mid always advance; with low 10 and high 11, the lower
        // middle would repeat 10 forever.
        const int mid = low + (high - low + 1) / 2;
        if (takesBitrate(frequency, channels, mid))
            low = mid;
        else
            high = mid - 1;
    }
    range.highest = low;
    return range;
}

std::unique_ptr<FormatEncoder> makeOggEncoder(const OggSetup &setup)
{
    return std::make_unique<OggEncoder>(setup);
}

} // namespace solvenar::audio
