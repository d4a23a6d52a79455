#include "platform/audio/Recorder.h"

#include "platform/audio/AudioTiming.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SndfileEncoder.h"
#include "platform/audio/StallWatch.h"

#include <QScopeGuard>

#include <alsa/asoundlib.h>
#include <samplerate.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stop_token>
#include <thread>
#include <time.h>

namespace solvenar::audio {

namespace {

struct PcmCloser
{
    void operator()(snd_pcm_t *pcm) const { snd_pcm_close(pcm); }
};
using PcmHandle = std::unique_ptr<snd_pcm_t, PcmCloser>;

struct SrcCloser
{
    void operator()(SRC_STATE *state) const { src_delete(state); }
};
using SrcHandle = std::unique_ptr<SRC_STATE, SrcCloser>;

struct HwParamsFree
{
    void operator()(snd_pcm_hw_params_t *p) const { snd_pcm_hw_params_free(p); }
};

qint64 monotonicNs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<qint64>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

qint64 framesToNs(qint64 frames)
{
    return frames * 1000000000 / timing::captureRate;
}

std::int16_t clip16(double v)
{
    return static_cast<std::int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
}

// Opens `name` for capture at the fixed hardware format, non-blocking, and starts it.
int openPcm(const QString &name, PcmHandle &out)
{
    snd_pcm_t *raw = nullptr;
    int err = snd_pcm_open(&raw, name.toLocal8Bit().constData(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
    if (err < 0)
        return err;
    PcmHandle pcm(raw);
    snd_pcm_hw_params_t *hwRaw = nullptr;
    if ((err = snd_pcm_hw_params_malloc(&hwRaw)) < 0)
        return err;
    std::unique_ptr<snd_pcm_hw_params_t, HwParamsFree> hw(hwRaw);
    unsigned rate = timing::captureRate;
    unsigned ring = timing::captureRingUs;
    unsigned period = timing::capturePeriodUs;
    int dir = 0;
    if ((err = snd_pcm_hw_params_any(pcm.get(), hw.get())) < 0
        || (err = snd_pcm_hw_params_set_rate_resample(pcm.get(), hw.get(), 1)) < 0
        || (err = snd_pcm_hw_params_set_access(pcm.get(), hw.get(), SND_PCM_ACCESS_RW_INTERLEAVED)) < 0
        || (err = snd_pcm_hw_params_set_format(pcm.get(), hw.get(), SND_PCM_FORMAT_S16_LE)) < 0
        || (err = snd_pcm_hw_params_set_channels(pcm.get(), hw.get(), timing::captureChannels)) < 0
        || (err = snd_pcm_hw_params_set_rate_near(pcm.get(), hw.get(), &rate, &dir)) < 0)
        return err;
    if (rate != static_cast<unsigned>(timing::captureRate))
        return -EINVAL;
    // The ring and the slice are wishes: a device that cannot meet them still records.
    snd_pcm_hw_params_set_buffer_time_near(pcm.get(), hw.get(), &ring, &dir);
    snd_pcm_hw_params_set_period_time_near(pcm.get(), hw.get(), &period, &dir);
    if ((err = snd_pcm_hw_params(pcm.get(), hw.get())) < 0)
        return err;
    if ((err = snd_pcm_prepare(pcm.get())) < 0 || (err = snd_pcm_start(pcm.get())) < 0)
        return err;
    out = std::move(pcm);
    return 0;
}

} // namespace

// One read of the device: its samples, when the first of them was captured (monotonic
// nanoseconds), and where the first lies in the device's stream (frames read before it).
struct Recorder::Chunk
{
    std::vector<std::int16_t> samples;
    qint64 capturedNs = 0;
    qint64 firstFrame = 0;
};

// Audio the input lost without an overrun: how much, and where in the device's stream (the frames
// read before the gap).
struct Recorder::Loss
{
    qint64 frames = 0;
    qint64 atFrame = 0;
};

// The device and its thread. The thread only reads and queues: the user-interface thread takes the
// queue in order, so nothing read is lost or reordered whatever the load.
struct Recorder::Capture
{
    QString pcmName;
    PcmHandle pcm;
    std::mutex mutex;
    std::deque<Chunk> queue;
    int error = 0; // set when the device failed beyond recovery
    // Losses told and not yet charged to the capture that holds them; a loss suspected from
    // suspectFrom on and not yet told. A stop waits on `settled` for the suspicion to end.
    std::deque<Loss> losses;
    bool suspecting = false;
    qint64 suspectFrom = 0;
    std::condition_variable settled;
    std::atomic<bool> wakePending{false};
    std::atomic<int> overruns{0};
    UniqueFd wakeFd{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)}; // ends the wait when the thread must stop
    std::jthread thread;

    void run(std::stop_token stop, Recorder *owner)
    {
        std::stop_callback wake(stop, [this] {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write(wakeFd.get(), &one, sizeof one);
        });
        // A stop waiting for a suspected loss does not outwait the thread.
        const auto ended = qScopeGuard([this] {
            {
                std::lock_guard lock(mutex);
                suspecting = false;
            }
            settled.notify_all();
        });
        // Room for more than a period, so that one read takes all a wake-up finds.
        constexpr snd_pcm_uframes_t sliceFrames = 16384;
        std::vector<std::int16_t> slice(sliceFrames * timing::captureChannels);
        StallWatch watch;
        qint64 framesRead = 0;
        while (!stop.stop_requested()) {
            const snd_pcm_sframes_t n = snd_pcm_readi(pcm.get(), slice.data(), sliceFrames);
            if (n > 0) {
                Chunk chunk;
                chunk.samples.assign(slice.begin(), slice.begin() + n * timing::captureChannels);
                // What the device still holds was captured after this read's frames.
                snd_pcm_sframes_t held = 0;
                if (snd_pcm_delay(pcm.get(), &held) < 0 || held < 0)
                    held = 0;
                const qint64 now = monotonicNs();
                chunk.firstFrame = framesRead;
                framesRead += n;
                chunk.capturedNs = now - framesToNs(n + held);
                // Time is compared only once the device has handed over all it had: a backlog that
                // a sound server hands over in slices is late, not lost.
                qint64 lost = 0;
                if (n < static_cast<snd_pcm_sframes_t>(sliceFrames))
                    lost = watch.reading(framesRead, now);
                else
                    watch.read(now);
                {
                    // The chunk and what its reading found are seen together: a stop that takes the
                    // chunk also sees a loss suspected in it.
                    std::lock_guard lock(mutex);
                    queue.push_back(std::move(chunk));
                    if (lost > 0)
                        losses.push_back(Loss{lost, watch.lossAt()});
                    suspecting = watch.suspecting();
                    suspectFrom = watch.suspectFrom();
                }
                settled.notify_all();
                if (!wakePending.exchange(true))
                    QMetaObject::invokeMethod(owner, [owner] { owner->drain(); }, Qt::QueuedConnection);
                // A full slice: the device may hold more at once.
                if (n == static_cast<snd_pcm_sframes_t>(sliceFrames))
                    continue;
            } else if (n != -EAGAIN && n != 0) {
                const int err = snd_pcm_recover(pcm.get(), static_cast<int>(n), 1);
                if (err == 0) {
                    // An overrun that the device recovers from lost input; one it cannot is the loss
                    // of the device itself.
                    if (n == -EPIPE) {
                        ++overruns;
                        watch.restart();
                        {
                            std::lock_guard lock(mutex);
                            suspecting = false;
                        }
                        settled.notify_all();
                    }
                    snd_pcm_start(pcm.get());
                    continue;
                }
                {
                    std::lock_guard lock(mutex);
                    error = err;
                }
                // The user-interface thread learns of the loss without waiting for the next cut.
                if (!wakePending.exchange(true))
                    QMetaObject::invokeMethod(owner, [owner] { owner->drain(); }, Qt::QueuedConnection);
                return;
            }
            waitForPeriod();
        }
    }

    // Sleeps until the device has a period, the thread is asked to stop, or the longest wait is over:
    // one wake-up for each period and none for nothing. What went wrong with the device is told by
    // the next read.
    void waitForPeriod()
    {
        const int count = snd_pcm_poll_descriptors_count(pcm.get());
        std::vector<pollfd> fds(static_cast<size_t>(std::max(count, 0)) + 1);
        if (count <= 0 || snd_pcm_poll_descriptors(pcm.get(), fds.data(), static_cast<unsigned>(count)) != count)
            fds.resize(1); // a device that gives nothing to wait on is read at the longest wait
        fds.back() = pollfd{wakeFd.get(), POLLIN, 0};
        const auto device = static_cast<unsigned>(fds.size() - 1);
        for (;;) {
            if (::poll(fds.data(), fds.size(), timing::captureWaitMs) <= 0 || fds.back().revents != 0 || device == 0)
                return;
            unsigned short revents = 0;
            if (snd_pcm_poll_descriptors_revents(pcm.get(), fds.data(), device, &revents) < 0 || revents != 0)
                return;
            // Stirred with nothing to read: a sound server's stream keeps its descriptor ready while
            // it starts. Asked again at once, it would spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(timing::captureRetryMs));
        }
    }

    std::deque<Chunk> take()
    {
        std::lock_guard lock(mutex);
        return std::exchange(queue, {});
    }

    int failed()
    {
        std::lock_guard lock(mutex);
        return error;
    }
};

// From the hardware format to the handed-over one: channels mixed first, then the rate converted
// with libsamplerate. The same format passes through untouched, sample for sample.
struct Recorder::Converter
{
    PcmFormat target;
    SrcHandle src;
    std::vector<float> in;
    std::vector<float> out;

    explicit Converter(PcmFormat fmt)
        : target(fmt)
    {
        if (target.sampleRate != timing::captureRate) {
            int err = 0;
            src.reset(src_new(SRC_SINC_MEDIUM_QUALITY, target.channels, &err));
        }
    }

    void convert(const std::vector<std::int16_t> &stereo, bool endOfInput, std::vector<std::int16_t> &dst)
    {
        const size_t frames = stereo.size() / 2;
        if (target.channels == 2 && !src) {
            dst.insert(dst.end(), stereo.begin(), stereo.end());
            return;
        }
        if (!src) { // mono at the hardware rate
            for (size_t i = 0; i < frames; ++i)
                dst.push_back(static_cast<std::int16_t>((stereo[2 * i] + stereo[2 * i + 1]) / 2));
            return;
        }
        const int ch = target.channels;
        in.resize(frames * static_cast<size_t>(ch));
        for (size_t i = 0; i < frames; ++i) {
            if (ch == 1) {
                in[i] = (static_cast<float>(stereo[2 * i]) + static_cast<float>(stereo[2 * i + 1])) / 65536.0f;
            } else {
                in[2 * i] = static_cast<float>(stereo[2 * i]) / 32768.0f;
                in[2 * i + 1] = static_cast<float>(stereo[2 * i + 1]) / 32768.0f;
            }
        }
        const double ratio = static_cast<double>(target.sampleRate) / timing::captureRate;
        SRC_DATA data{};
        data.src_ratio = ratio;
        data.end_of_input = endOfInput ? 1 : 0;
        long inLeft = static_cast<long>(frames);
        const float *inPos = in.data();
        // The converter may hold input back; keep calling until it has taken all (and, at the end,
        // given out all it holds).
        for (;;) {
            const long room = static_cast<long>(std::ceil(static_cast<double>(inLeft) * ratio)) + 256;
            out.resize(static_cast<size_t>(room * ch));
            data.data_in = inPos;
            data.input_frames = inLeft;
            data.data_out = out.data();
            data.output_frames = room;
            if (src_process(src.get(), &data) != 0)
                return;
            const size_t got = static_cast<size_t>(data.output_frames_gen * ch);
            const size_t first = dst.size();
            dst.resize(first + got);
            src_float_to_short_array(out.data(), dst.data() + first, static_cast<int>(got));
            inPos += data.input_frames_used * ch;
            inLeft -= data.input_frames_used;
            if (inLeft == 0 && (!endOfInput || data.output_frames_gen == 0))
                break;
            if (data.input_frames_used == 0 && data.output_frames_gen == 0)
                break;
        }
    }
};

// The software gain stage: a peak follower drives one gain for both channels.
struct Recorder::Agc
{
    double gain = 1.0;
    double envelope = 0.0;
    double high = 1.0;
    double low = 0.0;
    double attack = 0.0;
    double release = 0.0;
    double envelopeFall = 0.0;
    double maxGain = 1.0;
    double silence = 0.0;

    void configure(int attackMs, int highDb, int lowDb)
    {
        const int hi = std::max(highDb, lowDb);
        const int lo = std::min(highDb, lowDb);
        high = std::pow(10.0, std::min(hi, 0) / 20.0);
        low = std::pow(10.0, std::min(lo, 0) / 20.0);
        const double rate = timing::captureRate;
        attack = 1.0 - std::exp(-1.0 / (std::max(attackMs, 1) * rate / 1000.0));
        release = 1.0 - std::exp(-1.0 / (timing::agcReleaseMs * rate / 1000.0));
        envelopeFall = std::exp(-1.0 / (0.3 * rate));
        maxGain = std::pow(10.0, timing::agcMaxGainDb / 20.0);
        silence = std::pow(10.0, timing::agcSilenceDb / 20.0);
    }

    void apply(std::vector<std::int16_t> &stereo)
    {
        for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
            const double peak = std::max(std::abs(stereo[i]), std::abs(stereo[i + 1])) / 32768.0;
            envelope = peak > envelope ? peak : envelope * envelopeFall;
            const double level = envelope * gain;
            if (level > high)
                gain += (high / envelope - gain) * attack;
            else if (level < low && envelope > silence)
                gain += (std::min(low / envelope, maxGain) - gain) * release;
            stereo[i] = clip16(stereo[i] * gain);
            stereo[i + 1] = clip16(stereo[i + 1] * gain);
        }
    }
};

Recorder::Recorder(QObject *parent)
    : QObject(parent)
    , m_agc(std::make_unique<Agc>())
    , m_history(timing::displayHistorySamples, 0)
{
    m_inputs.push_back(AudioInput{QStringLiteral("Default input"), QStringLiteral("default"), true});
    m_agc->configure(m_agcAttackMs, m_agcHigh, m_agcLow);
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(timing::idleCloseMs);
    connect(&m_idleTimer, &QTimer::timeout, this, &Recorder::idleTimeout);
}

Recorder::~Recorder()
{
    closeCapture();
}

void Recorder::setInputs(std::vector<AudioInput> inputs)
{
    m_inputs = std::move(inputs);
}

void Recorder::refreshInputs()
{
    setInputs(listAudioInputs());
}

void Recorder::selectInput(int n)
{
    m_selected = n;
}

int Recorder::inputAvailable() const
{
    const AudioInput *in = selected();
    return in && in->available ? 1 : 0;
}

QString Recorder::inputName() const
{
    const AudioInput *in = selected();
    return in ? in->name : QString();
}

QString Recorder::selectedPcm() const
{
    const AudioInput *in = selected();
    return in ? in->pcmName : QString();
}

const AudioInput *Recorder::selected() const
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_inputs.size()))
        return nullptr;
    return &m_inputs[static_cast<size_t>(m_selected)];
}

void Recorder::setAgcEnabled(bool on)
{
    m_agcEnabled = on;
}

void Recorder::setAgcAttackTime(int ms)
{
    m_agcAttackMs = ms;
    m_agc->configure(m_agcAttackMs, m_agcHigh, m_agcLow);
}

void Recorder::setAgcHighLevel(int db)
{
    m_agcHigh = db;
    m_agc->configure(m_agcAttackMs, m_agcHigh, m_agcLow);
}

void Recorder::setAgcLowLevel(int db)
{
    m_agcLow = db;
    m_agc->configure(m_agcAttackMs, m_agcHigh, m_agcLow);
}

void Recorder::setFormat(int sampleRate, int channels)
{
    // Takes effect at the next start: a running capture keeps the format its encoder was opened with.
    m_format = PcmFormat{sampleRate, channels};
}

int Recorder::bufferLengthFor(int ms) const
{
    if (m_format.sampleRate <= 0 || ms <= 0)
        return 1;
    return std::max(1, static_cast<int>(static_cast<qint64>(m_format.sampleRate) * ms / 1000));
}

void Recorder::setBufferLength(int frames)
{
    m_bufferFrames = std::clamp(frames, 1, 10 * 192000);
}

int Recorder::openCapture()
{
    auto capture = std::make_unique<Capture>();
    capture->pcmName = selectedPcm();
    if (capture->pcmName.isEmpty())
        return -ENODEV;
    int err = openPcm(capture->pcmName, capture->pcm);
    // A bare hardware device may lack the capture format; ALSA's plug layer converts for it.
    if (err < 0 && capture->pcmName.startsWith(QLatin1String("hw:")))
        if (openPcm(QStringLiteral("plug") + capture->pcmName, capture->pcm) == 0)
            err = 0;
    if (err < 0)
        return err;
    m_streamTo = 0; // a new device counts its stream afresh
    Capture *c = capture.get();
    c->thread = std::jthread([c, this](std::stop_token stop) { c->run(stop, this); });
    m_capture = std::move(capture);
    return 0;
}

void Recorder::closeCapture()
{
    m_idleTimer.stop();
    m_openAhead = false;
    if (!m_capture)
        return;
    m_capture->thread.request_stop();
    if (m_capture->thread.joinable())
        m_capture->thread.join();
    m_overrunsClosed += m_capture->overruns.load() - m_overrunsTaken;
    m_overrunsTaken = 0;
    m_capture.reset(); // what waited for a start that never came goes with it
}

void Recorder::closeDevice()
{
    if (!m_running && !m_stopping)
        closeCapture();
}

int Recorder::openAhead()
{
    if (m_running || m_stopping)
        return 0;
    m_idleTimer.stop();
    if (m_capture && (m_capture->pcmName != selectedPcm() || m_capture->failed() != 0))
        closeCapture();
    if (!m_capture)
        if (const int err = openCapture(); err < 0)
            return err;
    m_openAhead = true;
    // What waited for this start belongs to nobody now.
    m_capture->take();
    return 0;
}

void Recorder::idleTimeout()
{
    if (!m_running && !m_openAhead)
        closeCapture();
}

qint64 Recorder::startDelayMs() const
{
    if (m_startNs == 0)
        return 0;
    if (m_firstFrameNs != 0)
        return (m_firstFrameNs - m_startNs) / 1000000;
    return ((m_running ? monotonicNs() : m_stopNs) - m_startNs) / 1000000;
}

Recorder::Stalls Recorder::takeStalls()
{
    return std::exchange(m_stalls, Stalls{});
}

int Recorder::start()
{
    if (m_running)
        return m_status;
    if (!limits::validFormat(m_format.sampleRate, m_format.channels))
        return m_status = -EINVAL;
    m_startAskedNs = monotonicNs();
    if (m_stopping) {
        // Started from inside the stop's own delivery: the rest of the old capture goes out first,
        // then this one begins.
        m_startAfterStop = true;
        return m_status = 0;
    }
    return startNow();
}

int Recorder::startNow()
{
    m_idleTimer.stop();
    // Another input, or a device that failed: start afresh.
    if (m_capture && (m_capture->pcmName != selectedPcm() || m_capture->failed() != 0))
        closeCapture();
    m_startNs = m_startAskedNs;
    m_firstFrameNs = 0;
    m_captureFrom = -1;
    if (!m_capture) {
        const int err = openCapture();
        if (err < 0)
            return m_status = err;
    }
    // A device opened ahead: only what it captures from now on is this capture's.
    if (std::exchange(m_openAhead, false))
        m_capture->take();
    m_converter = std::make_unique<Converter>(m_format);
    if (m_converter->target.sampleRate != timing::captureRate && !m_converter->src) {
        m_converter.reset();
        return m_status = -ENOMEM;
    }
    m_pending.clear();
    m_active = m_format;
    m_running = true;
    m_status = 0;
    m_lastTick.invalidate();
    // What the device captured since the last stop belongs to this capture; it arrives from the
    // event loop, never inside start(), so the caller can first switch its slot.
    m_capture->wakePending = true;
    QMetaObject::invokeMethod(this, &Recorder::drain, Qt::QueuedConnection);
    return 0;
}

void Recorder::stop()
{
    if (!m_running) {
        // A start and then a stop inside the last deliveries of a stop: the stop has the last word.
        if (m_stopping)
            m_startAfterStop = false;
        return;
    }
    m_running = false;
    m_stopping = true;
    m_stopNs = monotonicNs();
    // The boundary: everything queued now was captured before the stop.
    std::deque<Chunk> chunks;
    if (m_capture)
        chunks = m_capture->take();
    for (auto &chunk : chunks)
        process(std::move(chunk));
    if (m_converter) {
        std::vector<std::int16_t> none;
        m_converter->convert(none, true, m_pending);
    }
    deliverRest();
    chargeStalls();
    m_stopping = false;
    m_converter.reset();
    // A device lost before the stop whose news has not come through the event loop yet (the thread
    // was busy): the capture that ends here was cut short all the same.
    if (const int err = m_capture ? m_capture->failed() : 0; err != 0) {
        m_status = err;
        emit inputLost(err);
    }
    if (std::exchange(m_startAfterStop, false))
        startNow();
    else
        m_idleTimer.start();
}

void Recorder::drain()
{
    if (!m_capture)
        return;
    m_capture->wakePending = false;
    if (m_openAhead) {
        m_capture->take();
        return;
    }
    if (!m_running)
        return; // the samples wait in the queue for the next start
    // Taken one at a time: a receiver that stops (or stops and starts) inside bufferComplete()
    // finds the rest still in the queue, in order.
    bool arrived = false;
    while (m_running && m_capture) {
        Chunk chunk;
        {
            std::lock_guard lock(m_capture->mutex);
            if (m_capture->queue.empty())
                break;
            chunk = std::move(m_capture->queue.front());
            m_capture->queue.pop_front();
        }
        process(std::move(chunk));
        deliverFull();
        arrived = true;
    }
    // The display follows the input: a tick when there is something new to draw, and no wake-up
    // of its own.
    if (arrived && m_running && (!m_lastTick.isValid() || m_lastTick.hasExpired(timing::displayTimerMs))) {
        m_lastTick.start();
        emit timer();
    }
    // A lost device ends its capture here; the stop hands out all it captured before and tells of
    // the loss.
    if (m_running && m_capture && m_capture->failed() != 0)
        stop();
}

void Recorder::chargeStalls()
{
    if (!m_capture)
        return;
    const qint64 to = m_streamTo;
    const qint64 from = m_captureFrom < 0 ? to : m_captureFrom;
    Capture &c = *m_capture;
    std::unique_lock lock(c.mutex);
    // A loss is told some time after the input is back (it must have lasted): when one is suspected
    // in what this capture holds, the capture's end waits for it to be told or cleared, lest it be
    // charged to the next song.
    c.settled.wait_for(lock, std::chrono::milliseconds(timing::stallSettleMs),
                       [&] { return !c.suspecting || c.suspectFrom >= to; });
    for (auto it = c.losses.begin(); it != c.losses.end();) {
        if (it->atFrame > to) {
            ++it; // a later capture's
            continue;
        }
        // One that lies before this capture belongs to audio nobody kept, or to a capture already
        // judged: it marks no song.
        if (it->atFrame > from) {
            ++m_stalls.count;
            m_stalls.lostMs += it->frames * 1000 / timing::captureRate;
        }
        it = c.losses.erase(it);
    }
}

void Recorder::process(Chunk chunk)
{
    if (m_firstFrameNs == 0)
        m_firstFrameNs = chunk.capturedNs;
    if (m_captureFrom < 0)
        m_captureFrom = chunk.firstFrame;
    m_streamTo = chunk.firstFrame + static_cast<qint64>(chunk.samples.size()) / timing::captureChannels;
    std::vector<std::int16_t> &samples = chunk.samples;
    if (m_agcEnabled)
        m_agc->apply(samples);
    // Into the display's ring in at most two runs; only the newest ring's worth matters.
    const size_t ring = m_history.size();
    auto from = samples.cbegin() + static_cast<std::ptrdiff_t>(samples.size() - std::min(samples.size(), ring));
    while (from != samples.cend()) {
        const auto run = std::min(static_cast<size_t>(samples.cend() - from), ring - m_historyPos);
        std::copy_n(from, run, m_history.begin() + static_cast<std::ptrdiff_t>(m_historyPos));
        from += static_cast<std::ptrdiff_t>(run);
        m_historyPos = (m_historyPos + run) % ring;
    }
    if (m_converter)
        m_converter->convert(samples, false, m_pending);
}

void Recorder::deliverFull()
{
    // The size is read afresh each time: a receiver may have cut and started anew in between.
    for (;;) {
        const size_t size = static_cast<size_t>(m_bufferFrames) * static_cast<size_t>(m_active.channels);
        if (m_pending.size() < size)
            break;
        QList<qint16> buffer(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(size));
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(size));
        emitBuffer(std::move(buffer));
    }
}

void Recorder::deliverRest()
{
    deliverFull();
    if (m_pending.empty())
        return;
    QList<qint16> buffer(m_pending.begin(), m_pending.end());
    m_pending.clear();
    emitBuffer(std::move(buffer));
}

void Recorder::emitBuffer(QList<qint16> buffer)
{
    m_finished = buffer;
    // The receiver gets this call's own copy: one that stops inside the event makes the stop deliver
    // further buffers, and its argument must not turn into those under its hands.
    emit bufferComplete(buffer);
}

QList<qint16> Recorder::latestSamples(int n) const
{
    const size_t ring = m_history.size();
    const size_t count = std::min(static_cast<size_t>(std::max(n, 0)), ring);
    const size_t first = (m_historyPos + ring - count) % ring;
    const size_t run = std::min(count, ring - first); // up to the ring's end, then from its start
    QList<qint16> out(static_cast<qsizetype>(count));
    const auto rest = std::copy_n(m_history.cbegin() + static_cast<std::ptrdiff_t>(first), run, out.begin());
    std::copy_n(m_history.cbegin(), count - run, rest);
    return out;
}

Mixer &Recorder::mixer()
{
    if (!m_mixer || m_mixerPcm != selectedPcm()) {
        m_mixerPcm = selectedPcm();
        m_mixer = std::make_unique<Mixer>(m_mixerPcm);
    }
    return *m_mixer;
}

int Recorder::overruns() const
{
    return m_capture ? m_capture->overruns.load() : 0;
}

int Recorder::takeOverruns()
{
    const int open = overruns();
    const int count = m_overrunsClosed + open - m_overrunsTaken;
    m_overrunsClosed = 0;
    m_overrunsTaken = open;
    return count;
}

} // namespace solvenar::audio
