/*
 * Adapts an audio::Recorder and a display between Qt's QList<qint16> and std::vector or std::span
 * of int16_t. It also routes the recorder's buffer, timer and input-lost signals to a
 * CaptureControl through direct connections.
 */
#include "recorder/KitCapture.h"

namespace solvenar {

std::vector<std::int16_t> KitRecorder::latestSamples(int count)
{
    const QList<qint16> samples = m_recorder.latestSamples(count);
    return {samples.cbegin(), samples.cend()};
}

std::pair<int, qint64> KitRecorder::takeStalls()
{
    const audio::Recorder::Stalls stalls = m_recorder.takeStalls();
    return {stalls.count, stalls.lostMs};
}

void KitDisplay::draw(std::span<const std::int16_t> samples)
{
    m_display.draw(QList<qint16>(samples.begin(), samples.end()));
}

void connectRecorderEvents(audio::Recorder &recorder, CaptureControl &control, QObject *context)
{
    // Direct connections run each handler in whichever thread emits, so the control is called from
    // the recorder's thread.
    QObject::connect(
        &recorder, &audio::Recorder::bufferComplete, context,
        [&control](const QList<qint16> &samples) {
            // The span only views the emitted list, so it is valid only for the length of this
            // call.
            control.AudioRecord_EndArrayRecord(std::span<const std::int16_t>(samples.constData(),
                                                                             static_cast<size_t>(samples.size())));
        },
        Qt::DirectConnection);
    QObject::connect(&recorder, &audio::Recorder::timer, context, [&control] { control.AudioRecord_Timer(); },
                     Qt::DirectConnection);
    QObject::connect(
        &recorder, &audio::Recorder::inputLost, context, [&control](int status) { control.AudioRecord_InputLost(status); },
        Qt::DirectConnection);
}

} // namespace solvenar
