#include "recorder/CaptureControl.h"

#include "config/ConfigChoices.h"
#include "recorder/EncoderConfiguration.h"
#include "recorder/ScheduleFormat.h"
#include "recorder/Timing.h"

#include <QFileInfo>

#include <cerrno>
#include <utility>

namespace solvenar {

CaptureControl::CaptureControl(CaptureHost &host, std::unique_ptr<CaptureRecorder> recorder)
    : m_host(host), m_recorder(std::move(recorder))
{
    m_encoders[0] = std::make_unique<audio::CaptureEncoder>();
    m_encoders[1] = std::make_unique<audio::CaptureEncoder>();
}

CaptureControl::~CaptureControl() = default;

audio::CaptureEncoder *CaptureControl::encoder(int index)
{
    return index == 0 || index == 1 ? m_encoders[static_cast<size_t>(index)].get() : nullptr;
}

QString CaptureControl::captureFile(int index) const
{
    const CaptureRecord &slot = m_capture.CaptureSlot[static_cast<size_t>(index)];
    return slot.Dir + QStringLiteral("Capture") + QString::number(index) + QLatin1Char('.') + slot.Ext;
}

void CaptureControl::SetFileSpecs(int index)
{
    BitRateOverride override;
    const ScheduleState &schedule = m_host.Schedule();
    if (schedule.ScheduleIndex >= 1 && schedule.ScheduleIndex <= ScheduleEntryCount) {
        // An entry without one of the editor's rates leaves the user's MP3 and Ogg settings alone.
        const QString &rate = schedule.ScheduleEntries[static_cast<size_t>(schedule.ScheduleIndex - 1)].MP3BitRate;
        if (schedule::rateTexts().contains(rate))
            override = parseBitRateOverride(rate);
    }
    if (index == -1)
        index = 1 - m_capture.CaptureIndex;
    audio::CaptureEncoder *enc = encoder(index);
    if (!enc)
        return;

    // The format by its own name, whatever the letter case it was given in.
    const QString format = configchoices::knownFileFormat(m_host.FileFormat()).value_or(QString());
    if (format == QLatin1String("G726")) {
        const G726Options o = m_host.G726Format();
        enc->setupG726(o.Frequency, o.Bits);
    } else if (format == QLatin1String("MP3")) {
        m_mp3Settings = mp3SettingsFor(m_host.MP3Format(), override);
        enc->setupMp3(m_mp3Settings);
    } else if (format == QLatin1String("OGG")) {
        const audio::OggSetup s = oggSetupFor(m_host.OggFormat(), override);
        enc->setupOgg(s.frequency, s.channels, s.bitrate, s.minBitrate, s.maxBitrate, s.quality);
    } else if (format == QLatin1String("RAW")) {
        const RAWOptions o = m_host.RAWFormat();
        enc->setupRaw(o.Compression, o.Frequency, o.Channels, 16);
    } else if (format == QLatin1String("VOX")) {
        enc->setupVox(m_host.VOXFormat().Frequency);
    } else if (format == QLatin1String("WAV")) {
        const WAVOptions o = m_host.WAVFormat();
        enc->setupWav(o.Frequency, o.Channels, o.Bits);
    }
    m_host.setFileFormatString(enc->description());
}

int CaptureControl::RecordStart(int index, const QString &fileName)
{
    audio::CaptureEncoder *enc = encoder(index);
    if (!m_recorder || !enc)
        return -ENODEV;

    const bool agc = m_host.AGCEnabled();
    m_recorder->setAgcEnabled(agc);
    if (agc) {
        m_recorder->setAgcAttackTime(m_host.AGCAttackTime());
        m_recorder->setAgcHighLevel(m_host.AGCHighLevel());
        m_recorder->setAgcLowLevel(m_host.AGCLowLevel());
    }
    SetFileSpecs(index);
    m_recorder->selectInput(m_host.InputDevice());
    CaptureRecord &slot = m_capture.CaptureSlot[static_cast<size_t>(index)];
    slot.Length = 0;
    slot.Fault = CaptureFault::None;
    slot.Format = enc->description();
    m_writeFailed[static_cast<size_t>(index)] = false;

    const int openStatus = enc->open(fileName, 0);
    if (openStatus < 0) {
        m_host.DoLog(QStringLiteral("Error ") + QString::number(openStatus) + QStringLiteral(" creating output file"));
        slot.Fault = CaptureFault::NoFile;
        // The song that has no file must not reach the start of the next one, and the next one must
        // not wait for the device to open again: it runs on, its audio dropped.
        m_recorder->openAhead();
        return openStatus;
    }
    const int value1 = enc->formatValue1();
    const int value2 = enc->formatValue2();
    m_recorder->setFormat(value1, value2);
    m_recorder->setBufferLength(m_recorder->bufferLengthFor(100));

    const int status = m_recorder->start();
    if (status < 0) {
        enc->close();
        m_host.DoLog(QStringLiteral("Error ") + QString::number(status) + QStringLiteral(" recording input"));
        // Without input nothing of the song reaches its file: it passes without one.
        slot.Fault = CaptureFault::NoFile;
        return status;
    }
    return status;
}

void CaptureControl::CutShort(int index, CaptureFault fault)
{
    CaptureRecord &slot = m_capture.CaptureSlot[static_cast<size_t>(index)];
    if (slot.Fault < fault)
        slot.Fault = fault;
}

void CaptureControl::OpenInputAhead()
{
    if (!m_recorder)
        return;
    m_recorder->selectInput(m_host.InputDevice());
    m_recorder->openAhead();
}

void CaptureControl::CloseInputAhead()
{
    if (m_recorder)
        m_recorder->closeAhead();
}

void CaptureControl::WriteFailed(int index, int status)
{
    if (std::exchange(m_writeFailed[static_cast<size_t>(index)], true))
        return;
    m_host.DoLog(QStringLiteral("Error ") + QString::number(status) + QStringLiteral(" writing output file"));
    CaptureRecord &slot = m_capture.CaptureSlot[static_cast<size_t>(index)];
    // Nothing of the song reached its file (a disk full before it began): it has no file, as when
    // the file cannot be made.
    if (slot.Fault < CaptureFault::Incomplete && slot.Length == 0)
        slot.Fault = CaptureFault::NoFile;
    else
        CutShort(index);
}

void CaptureControl::RecordStop(int index)
{
    audio::CaptureEncoder *enc = encoder(index);
    if (!m_recorder || !enc)
        return;
    m_recorder->stop();
    const bool opened = enc->isOpen();
    const int overruns = m_recorder->takeOverruns();
    if (overruns > 0)
        m_host.DoLog(QStringLiteral("Recording input overruns: ") + QString::number(overruns)
                     + QStringLiteral(" (audio was lost)"));
    const auto [stalls, stalledMs] = m_recorder->takeStalls();
    if (stalls > 0)
        m_host.DoLog(QStringLiteral("Recording input stalls: ") + QString::number(stalls) + QStringLiteral(", ")
                     + QString::number(static_cast<double>(stalledMs) / 1000.0, 'f', 1)
                     + QStringLiteral(" s (audio was lost)"));
    if (opened)
        if (const int closed = enc->close(); closed < 0)
            WriteFailed(index, closed);
    // The song is not whole when the input lost some of it, or when the capture began after it did.
    if (opened && (overruns > 0 || stalls > 0))
        CutShort(index, CaptureFault::AudioLost);
    if (opened && m_recorder->startDelayMs() > recorder::LateStartMs)
        CutShort(index, CaptureFault::LateStart);

    const CaptureRecord &slot = m_capture.CaptureSlot[static_cast<size_t>(index)];
    m_tagWriter.Artist = slot.Artist;
    m_tagWriter.Title = slot.Song;
    m_tagWriter.Comment = QStringLiteral("Radio ID: ") + m_host.RadioID();
    m_tagWriter.Software = QStringLiteral("Solvenar ") + QString::number(m_host.VersionMajor())
        + QLatin1Char('.') + QString::number(m_host.VersionMinor());
    m_tagWriter.Option = 1;

    // A slot that was never named (before the first cut) has no capture file: nothing outside the
    // output folder is touched. Nor is a capture whose file took no more (a full disk): tags going
    // in front of its audio would push the end of what it holds off the disk.
    const QString file = captureFile(index);
    if (!slot.Dir.isEmpty() && !m_writeFailed[static_cast<size_t>(index)] && QFileInfo(file).isFile())
        m_tagWriter.write(file); // a capture that cannot be tagged is kept all the same
}

void CaptureControl::AudioRecord_EndArrayRecord(std::span<const std::int16_t> buffer)
{
    const int index = m_capture.CaptureIndex == 0 ? 0 : 1;
    audio::CaptureEncoder *enc = encoder(index);
    if (!enc)
        return;
    if (!enc->isOpen())
        return;
    const int written = enc->write(buffer);
    m_capture.CaptureSlot[static_cast<size_t>(index)].Length = enc->lengthMs();
    if (written < 0)
        WriteFailed(index, written);
}

void CaptureControl::AudioRecord_InputLost(int status)
{
    m_host.DoLog(QStringLiteral("Error ") + QString::number(status) + QStringLiteral(" recording input"));
    CutShort(m_capture.CaptureIndex == 0 ? 0 : 1);
}

void CaptureControl::AudioRecord_Timer()
{
    if (!m_recorder || !m_display)
        return;
    const int wanted = m_display->samplesWanted();
    if (wanted <= 0)
        return;
    const std::vector<std::int16_t> samples = m_recorder->latestSamples(wanted);
    m_display->draw(samples);
}

void CaptureControl::releaseKit()
{
    if (m_recorder)
        m_recorder->stop();
    for (auto &enc : m_encoders) {
        if (enc)
            enc->close();
        enc.reset();
    }
    m_recorder.reset();
}

} // namespace solvenar
