#pragma once

#include "platform/audio/LevelDisplay.h"
#include "platform/audio/Recorder.h"
#include "recorder/CaptureControl.h"

#include <QObject>

namespace solvenar {

// The audio kit's recorder behind the capture slots' interface. The main window owns the recorder
// and releases the capture slots' kit objects before it lets the recorder go.
class KitRecorder final : public CaptureRecorder
{
public:
    explicit KitRecorder(audio::Recorder &recorder) : m_recorder(recorder) {}

    void setAgcEnabled(bool on) override { m_recorder.setAgcEnabled(on); }
    void setAgcAttackTime(int value) override { m_recorder.setAgcAttackTime(value); }
    void setAgcHighLevel(int value) override { m_recorder.setAgcHighLevel(value); }
    void setAgcLowLevel(int value) override { m_recorder.setAgcLowLevel(value); }
    void selectInput(int index) override { m_recorder.selectInput(index); }
    void setFormat(int value1, int value2) override { m_recorder.setFormat(value1, value2); }
    int bufferLengthFor(int percent) override { return m_recorder.bufferLengthFor(percent); }
    void setBufferLength(int length) override { m_recorder.setBufferLength(length); }
    int start() override { return m_recorder.start(); }
    void stop() override { m_recorder.stop(); }
    std::vector<std::int16_t> latestSamples(int count) override;
    int openAhead() override { return m_recorder.openAhead(); }
    void closeAhead() override { m_recorder.closeDevice(); }
    int takeOverruns() override { return m_recorder.takeOverruns(); }
    std::pair<int, qint64> takeStalls() override;
    qint64 startDelayMs() override { return m_recorder.startDelayMs(); }

private:
    audio::Recorder &m_recorder;
};

// The kit's level display behind the capture slots' interface.
class KitDisplay final : public CaptureDisplay
{
public:
    explicit KitDisplay(audio::LevelDisplay &display) : m_display(display) {}
    int samplesWanted() const override { return m_display.samplesWanted(); }
    void draw(std::span<const std::int16_t> samples) override;

private:
    audio::LevelDisplay &m_display;
};

// Hands the recorder's buffer-complete, timer and lost-input events to the capture slots while
// `context` lives.
// The connection is direct: a stop's last buffers reach their encoder before the stop returns.
void connectRecorderEvents(audio::Recorder &recorder, CaptureControl &control, QObject *context);

} // namespace solvenar
