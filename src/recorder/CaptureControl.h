#pragma once

#include "config/EncoderOptions.h"
#include "platform/audio/CaptureEncoder.h"
#include "platform/audio/TagWriter.h"
#include "recorder/CaptureRecord.h"
#include "recorder/ScheduleEntry.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace solvenar {

// The audio kit's recorder as the capture slots drive it. Statuses are negative on failure.
class CaptureRecorder
{
public:
    virtual ~CaptureRecorder() = default;

    virtual void setAgcEnabled(bool on) = 0;
    virtual void setAgcAttackTime(int value) = 0;
    virtual void setAgcHighLevel(int value) = 0;
    virtual void setAgcLowLevel(int value) = 0;
    virtual void selectInput(int index) = 0;
    // The two format values read from the slot's encoder, in the order read.
    virtual void setFormat(int value1, int value2) = 0;
    virtual int bufferLengthFor(int percent) = 0;
    virtual void setBufferLength(int length) = 0;
    virtual int start() = 0;
    virtual void stop() = 0;
    virtual std::vector<std::int16_t> latestSamples(int count) = 0;
    // Opens the input ahead of the next start and keeps it running; what it captures until that
    // start is dropped. Negative when it cannot be opened (the start tries again).
    virtual int openAhead() { return 0; }
    // Closes an input opened ahead (or left running after a stop) while no capture runs; the next
    // start or open ahead opens it afresh.
    virtual void closeAhead() {}
    // Overruns that lost input since the last call.
    virtual int takeOverruns() { return 0; }
    // Audio lost without an overrun (a stall) since the last call: how often, and milliseconds.
    virtual std::pair<int, qint64> takeStalls() { return {0, 0}; }
    // How late the first audio of the last capture came after its start, in milliseconds.
    virtual qint64 startDelayMs() { return 0; }
};

// The level display on the main window.
class CaptureDisplay
{
public:
    virtual ~CaptureDisplay() = default;
    virtual int samplesWanted() const = 0;
    virtual void draw(std::span<const std::int16_t> samples) = 0;
};

// What the capture slots read of the main window, and the two things they give back to it.
class CaptureHost
{
public:
    virtual ~CaptureHost() = default;

    virtual bool AGCEnabled() const = 0;
    virtual int AGCAttackTime() const = 0;
    virtual int AGCHighLevel() const = 0;
    virtual int AGCLowLevel() const = 0;
    virtual int InputDevice() const = 0;
    virtual QString RadioID() const = 0;
    virtual int VersionMajor() const = 0;
    virtual int VersionMinor() const = 0;

    virtual QString FileFormat() const = 0;
    virtual G726Options G726Format() const = 0;
    virtual MP3Options MP3Format() const = 0;
    virtual OggOptions OggFormat() const = 0;
    virtual RAWOptions RAWFormat() const = 0;
    virtual VOXOptions VOXFormat() const = 0;
    virtual WAVOptions WAVFormat() const = 0;

    // The schedule: the running entry's bit-rate text overrides MP3 and Ogg Vorbis.
    virtual const ScheduleState &Schedule() const = 0;

    virtual void setFileFormatString(const QString &text) = 0;
    virtual void DoLog(const QString &message) = 0;
};

// The two capture slots against the audio kit: one recorder shared by both, one encoder per slot.
// At a cut the main loop stops the running slot, starts the other and switches CaptureIndex; the
// recorder's buffers go to the encoder of slot CaptureIndex.
class CaptureControl
{
public:
    CaptureControl(CaptureHost &host, std::unique_ptr<CaptureRecorder> recorder);
    ~CaptureControl();
    CaptureControl(const CaptureControl &) = delete;
    CaptureControl &operator=(const CaptureControl &) = delete;

    CaptureSlots &capture() { return m_capture; }
    const CaptureSlots &capture() const { return m_capture; }

    void setDisplay(CaptureDisplay *display) { m_display = display; }

    // Sets up the encoder of slot 0 or 1, or of the idle slot for -1, for the output format in force.
    void SetFileSpecs(int index);

    int RecordStart(int index, const QString &fileName);
    void RecordStop(int index);
    // Opens the input before the first cut needs it, so that the capture that cut starts begins on
    // time (the channel load comes first).
    void OpenInputAhead();
    // Lets the input opened ahead go while nothing needs it (the channel load waits on the receiver).
    void CloseInputAhead();

    // The recorder's buffer-complete event: the buffer goes to the encoder of slot CaptureIndex.
    void AudioRecord_EndArrayRecord(std::span<const std::int16_t> buffer);
    // The recorder's timer event: the latest samples go to the level display.
    void AudioRecord_Timer();
    // The recorder lost its input in the middle of a capture (negative status): the capture of slot
    // CaptureIndex ends there, cut short.
    void AudioRecord_InputLost(int status);

    // Shutdown releases the kit objects; stopping a slot afterwards does nothing.
    void releaseKit();
    bool kitReleased() const { return !m_recorder; }

    // The kit objects, for those that read them; null once released.
    audio::CaptureEncoder *encoder(int index);
    CaptureRecorder *recorder() { return m_recorder.get(); }
    const audio::Mp3Settings &mp3Settings() const { return m_mp3Settings; }
    const audio::TagWriter &tagWriter() const { return m_tagWriter; }

    // The capture file of slot k: its folder, "Capture", k, a dot and the extension.
    QString captureFile(int index) const;

private:
    // The first write or close failure of a capture is logged; the capture is then incomplete, or
    // has no file when nothing of it reached the file.
    void WriteFailed(int index, int status);
    void CutShort(int index, CaptureFault fault = CaptureFault::Incomplete);

    CaptureHost &m_host;
    std::unique_ptr<CaptureRecorder> m_recorder;
    std::array<std::unique_ptr<audio::CaptureEncoder>, 2> m_encoders;
    audio::Mp3Settings m_mp3Settings;
    audio::TagWriter m_tagWriter;
    CaptureDisplay *m_display = nullptr; // a control of the main window; not owned
    CaptureSlots m_capture;
    std::array<bool, 2> m_writeFailed{};
};

} // namespace solvenar
