#pragma once

#include "recorder/CaptureControl.h"
#include "recorder/KitCapture.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace solvenar::test {

// What the capture slots read of the main window: the default settings, WAV, no gain control,
// input 0; the log is kept.
struct CaptureHostStandIn final : CaptureHost
{
    QString fileFormat = QStringLiteral("WAV");
    ScheduleState schedule;
    QStringList log;
    QString fileFormatString;

    bool AGCEnabled() const override { return false; }
    int AGCAttackTime() const override { return 0; }
    int AGCHighLevel() const override { return 0; }
    int AGCLowLevel() const override { return 0; }
    int InputDevice() const override { return 0; }
    QString RadioID() const override { return QStringLiteral("E2E00001"); }
    int VersionMajor() const override { return 1; }
    int VersionMinor() const override { return 0; }
    QString FileFormat() const override { return fileFormat; }
    G726Options G726Format() const override { return G726Options::defaults(); }
    MP3Options MP3Format() const override { return MP3Options::defaults(); }
    OggOptions OggFormat() const override { return OggOptions::defaults(); }
    RAWOptions RAWFormat() const override { return RAWOptions::defaults(); }
    VOXOptions VOXFormat() const override { return VOXOptions::defaults(); }
    WAVOptions WAVFormat() const override { return WAVOptions::defaults(); }
    const ScheduleState &Schedule() const override { return schedule; }
    void setFileFormatString(const QString &text) override { fileFormatString = text; }
    void DoLog(const QString &message) override { log << message; }
};

// The capture slots on the real recorder with its events connected, and a folder for their files.
struct CaptureRig
{
    QTemporaryDir dir;
    CaptureHostStandIn host;
    audio::Recorder recorder;
    CaptureControl control{host, std::make_unique<KitRecorder>(recorder)};
    QObject context;

    CaptureRig() { connectRecorderEvents(recorder, control, &context); }

    // Both slots capture WAV files into `folder` (the rig's own by default).
    void nameSlots(const QString &folder = QString())
    {
        for (CaptureRecord &slot : control.capture().CaptureSlot) {
            slot.Dir = (folder.isEmpty() ? dir.path() : folder) + QLatin1Char('/');
            slot.Ext = QStringLiteral("wav");
        }
    }
};

} // namespace solvenar::test
