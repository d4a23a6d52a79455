#pragma once

#include "channels/MainWindowForTests.h"
#include "config/EncoderOptions.h"

#include <QFile>
#include <QStringList>

namespace solvenar::test {

// The main window as the encoder dialogs see it: the six option records, and a settings file of the
// test's whose lines show what was written, in order.
class EncoderMainWindow : public MainWindowForTests
{
public:
    using MainWindowForTests::MainWindowForTests;

    G726Options G726Format() const override { return g726; }
    void setG726Format(const G726Options &o) override { g726 = o; }
    MP3Options MP3Format() const override { return mp3; }
    void setMP3Format(const MP3Options &o) override { mp3 = o; }
    OggOptions OggFormat() const override { return ogg; }
    void setOggFormat(const OggOptions &o) override { ogg = o; }
    RAWOptions RAWFormat() const override { return raw; }
    void setRAWFormat(const RAWOptions &o) override { raw = o; }
    VOXOptions VOXFormat() const override { return vox; }
    void setVOXFormat(const VOXOptions &o) override { vox = o; }
    WAVOptions WAVFormat() const override { return wav; }
    void setWAVFormat(const WAVOptions &o) override { wav = o; }

    // The "Key=Value" lines of the settings file, in the order they stand.
    QStringList storedLines() const
    {
        QFile f(store.filePath(settings.application(), settings.section()));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.removeIf([](const QString &l) { return l.startsWith(QLatin1Char('[')); });
        return lines;
    }

    G726Options g726 = G726Options::defaults();
    MP3Options mp3 = MP3Options::defaults();
    OggOptions ogg = OggOptions::defaults();
    RAWOptions raw = RAWOptions::defaults();
    VOXOptions vox = VOXOptions::defaults();
    WAVOptions wav = WAVOptions::defaults();
};

} // namespace solvenar::test
