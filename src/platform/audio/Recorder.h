#pragma once

#include "platform/audio/AudioInputs.h"
#include "platform/audio/Encoder.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

namespace solvenar::audio {

class Mixer;

// The kit's recorder: captures the selected input on a thread of its own at one fixed hardware
// format and hands finished buffers, converted to the format the encoder asked for, to the
// user-interface thread.
//
// Nothing captured is dropped or reordered. A stop() marks a boundary in the captured stream: every
// sample before it is delivered through bufferComplete() before stop() returns (the last buffer may
// be short), and the samples after it wait for the next start(). The device stays open across a
// stop and start, so two consecutive captures laid end to end are the input without a gap or a
// repeat; it closes only when no start follows within a few seconds (unless it was opened ahead),
// or when the recorder goes.
//
// Each capture tells how late its first audio came after its start (a device that was closed takes
// a while to deliver), and how much audio the input lost without an overrun (a stalled reader whose
// sound server dropped what it could not hold).
//
// Connect bufferComplete() directly (the default on the same thread): buffers of a capture must
// reach its encoder before stop() returns. start() never emits; the first buffers of a capture come
// from the event loop.
class Recorder : public QObject
{
    Q_OBJECT
public:
    explicit Recorder(QObject *parent = nullptr);
    ~Recorder() override;

    // Inputs. Until a listing is given (refreshInputs() or setInputs()), input 0 is ALSA's "default".
    void setInputs(std::vector<AudioInput> inputs);
    // Lists the inputs afresh (listAudioInputs()).
    void refreshInputs();
    const std::vector<AudioInput> &inputs() const { return m_inputs; }
    int inputCount() const { return static_cast<int>(m_inputs.size()); }
    // Selects input n; an n outside the listing is selected all the same but is not available.
    void selectInput(int n);
    int selectedInput() const { return m_selected; }
    // 0 when the selected input cannot be used.
    int inputAvailable() const;
    QString inputName() const;

    // Automatic gain control, a software gain stage: the gain falls within about the attack time
    // (milliseconds) when the level is above the high level, and rises slowly when it is below the
    // low level (levels in dB below full scale; given the wrong way round they are swapped).
    void setAgcEnabled(bool on);
    bool agcEnabled() const { return m_agcEnabled; }
    void setAgcAttackTime(int ms);
    int agcAttackTime() const { return m_agcAttackMs; }
    void setAgcHighLevel(int db);
    int agcHighLevel() const { return m_agcHigh; }
    void setAgcLowLevel(int db);
    int agcLowLevel() const { return m_agcLow; }

    // The format of the delivered buffers: the two values read from the encoder, in that order.
    void setFormat(int sampleRate, int channels);
    void setFormat(PcmFormat format) { setFormat(format.sampleRate, format.channels); }
    PcmFormat format() const { return m_format; }

    // Frames of the current format in `ms` milliseconds (the buffer-length query, given 100), and
    // the length of each delivered buffer in frames.
    int bufferLengthFor(int ms) const;
    void setBufferLength(int frames);
    int bufferLength() const { return m_bufferFrames; }

    // Starts a capture. 0 on success; negative on failure (minus errno or ALSA's negative code),
    // and the recorder stays stopped.
    int start();
    // The status of the last start().
    int status() const { return m_status; }
    // Ends the capture; every sample captured before it has been delivered when it returns.
    void stop();
    // False also once the input was lost (inputLost()).
    bool isRecording() const { return m_running; }
    // Closes the device while no capture runs: what it captures until the next start is not kept
    // (that start opens it afresh).
    void closeDevice();
    // Opens the selected input now, unless a capture runs, and keeps it running until the next start
    // however long that takes: what it captures meanwhile is dropped, and the start finds the device
    // delivering, so that its capture misses nothing of its first moments. 0 or a negative status
    // (the start then tries again).
    int openAhead();

    // How late the first audio of the last capture (running or ended) came after its start(), in
    // milliseconds: the time its first frame was captured, less the time of the start. Negative when
    // it begins with audio from just before the start (a cut on a running device); the whole
    // capture so far when no audio came at all; 0 before the first capture.
    qint64 startDelayMs() const;

    // The buffer delivered last (also the argument of bufferComplete()).
    QList<qint16> finishedBuffer() const { return m_finished; }
    // The latest n samples of the input, interleaved stereo after the gain control, for the display;
    // zeros where nothing was captured yet.
    QList<qint16> latestSamples(int n) const;

    // The mixer of the selected input's card.
    Mixer &mixer();

    // Device overruns that lost input since the device was opened (recovered automatically).
    int overruns() const;
    // Overruns since the last call, whatever device they happened on.
    int takeOverruns();

    // Audio lost without an overrun: the gaps found between the audio delivered and the time that
    // passed, in the captures since the last call, and the milliseconds they lost in all. A gap is
    // the capture's that holds the stretch of the stream where it lies; it is told a while after
    // the input is back, so a stop waits (at most timing::stallSettleMs) while one is suspected in
    // what the capture took.
    struct Stalls
    {
        int count = 0;
        qint64 lostMs = 0;
    };
    Stalls takeStalls();

signals:
    // One finished buffer of interleaved 16-bit samples in format().
    void bufferComplete(const QList<qint16> &samples);
    // Raised while a capture runs as new input arrives, at most every 50 ms: time to draw
    // latestSamples().
    void timer();
    // The device failed beyond recovery in the middle of a capture (a card pulled out, a sound server
    // that ended); `status` is negative. Everything captured before has been delivered, and the
    // capture has ended as by stop(); the next start() opens the device afresh. A loss that a stop()
    // meets before the event loop told of it is told by that stop(), after its last buffer.
    void inputLost(int status);

private:
    struct Chunk;
    struct Loss;
    struct Capture;
    struct Converter;
    struct Agc;

    QString selectedPcm() const;
    const AudioInput *selected() const;
    int startNow();
    int openCapture();
    void closeCapture();
    void drain();
    void process(Chunk chunk);
    void deliverFull();
    void deliverRest();
    // Charges the stopped capture with the losses that lie in what it took of the stream.
    void chargeStalls();
    void emitBuffer(QList<qint16> buffer);
    void idleTimeout();

    std::vector<AudioInput> m_inputs;
    int m_selected = 0;

    bool m_agcEnabled = false;
    int m_agcAttackMs = 4;
    int m_agcHigh = -10;
    int m_agcLow = -40;

    PcmFormat m_format{44100, 2};
    PcmFormat m_active{44100, 2}; // the format of the running capture
    int m_bufferFrames = 4410;
    bool m_running = false;
    bool m_stopping = false;       // stop() is delivering the last buffers of a capture
    bool m_startAfterStop = false; // start() came from inside that delivery
    bool m_openAhead = false;      // the device runs for the next start; what it captures is dropped
    int m_status = 0;

    // The last capture: when it was started and ended, and when its first frame was captured
    // (monotonic nanoseconds, 0 for none yet).
    qint64 m_startAskedNs = 0; // the last start(), which may begin its capture only after a stop's delivery
    qint64 m_startNs = 0;
    qint64 m_stopNs = 0;
    qint64 m_firstFrameNs = 0;
    Stalls m_stalls; // not yet taken
    // Where the captures lie in the device's stream (frames read since it opened): the end of what
    // the last one took, and the first frame of the running one (-1 before its first audio).
    qint64 m_streamTo = 0;
    qint64 m_captureFrom = -1;

    std::unique_ptr<Capture> m_capture;
    int m_overrunsTaken = 0;   // of the open device's count, those takeOverruns() has reported
    int m_overrunsClosed = 0;  // not yet reported, of devices closed since
    std::unique_ptr<Converter> m_converter;
    std::unique_ptr<Agc> m_agc;
    std::unique_ptr<Mixer> m_mixer;
    QString m_mixerPcm;

    std::vector<std::int16_t> m_pending;    // converted samples not yet in a full buffer
    std::vector<std::int16_t> m_history;    // ring of the latest input samples for the display
    size_t m_historyPos = 0;
    QList<qint16> m_finished;

    QElapsedTimer m_lastTick; // the last Timer event of the running capture
    QTimer m_idleTimer;
};

} // namespace solvenar::audio
