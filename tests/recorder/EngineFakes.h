/*
 * Test fakes for the recording engine's settings, capture switch, receiver link and view, written
 * as structs with public fields. A test sets a fake's fields to choose what the engine reads and
 * inspects the fields afterwards to see what the engine did. FakeCapture and FakeLink also log
 * each call in order and can run a test-supplied callback inside a stop or a poll, so a test can
 * act at that exact point. FakeCapture writes a small file on every start and fills the capture
 * slot's format when given the slots.
 */
#pragma once

// Small fakes of the main window, the settings, the receiver link and the capture slots for the
// recording engine's table tests. They record what the engine asks of them.

#include "platform/Clock.h"
#include "receiver/AppState.h"
#include "recorder/CaptureRecord.h"
#include "recorder/RecordingPorts.h"

#include <QFile>
#include <QMap>
#include <QPair>
#include <QStringList>

#include <functional>

namespace solvenar::test {

// Each getter returns the field of the same name, so a test changes one setting by assigning that
// field.
struct FakeSettings : RecordingSettings
{
    int minSongLength = 45;
    int maxSongLength = 0;
    int songDelay = 600;
    QString fileDir;
    QString fileFormat = QStringLiteral("MP3");
    QString filenameFormat = QStringLiteral("%g\\%c - %t\\%a - %s");
    bool saveDuplicates = true;
    QString fileFormatString = QStringLiteral("MPEG 1.0 Layer 3, 160 kbps, 44100 Hz Joint Stereo");
    bool wholecut = false;
    bool cueslice = true;
    bool grab = false;
    bool kill = false;

    int MinSongLength() const override { return minSongLength; }
    int MaxSongLength() const override { return maxSongLength; }
    int SongDelay() const override { return songDelay; }
    QString FileDir() const override { return fileDir; }
    QString FileFormat() const override { return fileFormat; }
    QString FilenameFormat() const override { return filenameFormat; }
    bool SaveDuplicates() const override { return saveDuplicates; }
    QString FileFormatString() const override { return fileFormatString; }
    bool CheckWholecut() const override { return wholecut; }
    bool CheckCueslice() const override { return cueslice; }
    bool CheckGrab() const override { return grab; }
    bool CheckKill() const override { return kill; }
};

// Writes a file at every start so that finishing finds a capture, and gives the slot the format
// description it opens with, as the real slots would.
struct FakeCapture : CaptureSwitch
{
    // Holds the calls in order as "start N", "stop N", "open ahead" and "close ahead".
    QStringList calls;
    // The file name most recently passed to RecordStart, keyed by slot index.
    QMap<int, QString> files;
    // When set, each start writes the format and a zero length into the started slot. When null,
    // slots are left untouched.
    CaptureSlots *captures = nullptr;
    QString format;
    std::function<void()> onStop; // what a stop does besides (it may wait for the input)

    int RecordStart(int index, const QString &fileName) override
    {
        calls << QStringLiteral("start %1").arg(index);
        files[index] = fileName;
        if (captures) {
            captures->CaptureSlot[static_cast<size_t>(index)].Format = format;
            captures->CaptureSlot[static_cast<size_t>(index)].Length = 0;
        }
        // Writes a few bytes so the file exists once the engine finishes. If the open fails,
        // nothing is written and the start still reports success.
        QFile f(fileName);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("capture");
            f.close();
        }
        // Returns 0 for every start, including when the file could not be written.
        return 0;
    }
    void RecordStop(int index) override
    {
        calls << QStringLiteral("stop %1").arg(index);
        if (onStop)
            onStop();
    }
    void OpenInputAhead() override { calls << QStringLiteral("open ahead"); }
    void CloseInputAhead() override { calls << QStringLiteral("close ahead"); }
};

struct FakeLink : RecordingLink
{
    // Counts RequestChannelInfo calls. The count goes up before onPoll runs, so the callback
    // already sees the current poll counted.
    int polls = 0;
    int channel = 0;
    QString artist;
    QString song;
    QString station;
    QList<bool> mutes;
    // With both set, every poll is answered at once for the tuned channel.
    AppState *state = nullptr;
    const Clock *clock = nullptr;
    std::function<void()> onPoll; // what a poll does besides (the program may stand still in it)

    void RequestChannelInfo() override
    {
        ++polls;
        if (onPoll)
            onPoll();
        if (state && clock) {
            // Both stamps get the same clock reading, and onPoll has already run, so a clock
            // advanced inside the callback is the time that gets stamped.
            state->TunedAskedMs = clock->elapsedMs();
            state->TunedAnswerAskedMs = state->TunedAskedMs;
        }
    }
    int pcrChannel() const override { return channel; }
    QString pcrArtist() const override { return artist; }
    QString pcrSong() const override { return song; }
    QString pcrStation() const override { return station; }
    // Each mute request is appended, so a test sees both the order and any repeats.
    void pcrMute(bool on) override { mutes << on; }
};

struct FakeView : RecordingView
{
    // Each getter here returns the field its setter last wrote, starting from these defaults.
    bool timer = true;
    QString lblChannel, lblGenre, lblArtist, lblSong, caption, tray;
    QString lblRecording;
    bool lblRecordingVisible = false;
    QString lblClock = QStringLiteral("0:00");
    bool lblClockVisible = false;
    bool cmdRecord = true;
    bool cmdStop = false;
    QStringList counters;
    bool mute = false;
    QMap<QPair<int, int>, QString> grid;
    int gridRows = 0;

    bool UpdateTimerEnabled() const override { return timer; }
    void setUpdateTimerEnabled(bool on) override { timer = on; }
    QString lblChannelCaption() const override { return lblChannel; }
    void setLblChannel(const QString &t) override { lblChannel = t; }
    QString lblGenreCaption() const override { return lblGenre; }
    void setLblGenre(const QString &t) override { lblGenre = t; }
    void setLblArtist(const QString &t) override { lblArtist = t; }
    void setLblSong(const QString &t) override { lblSong = t; }
    void setCaption(const QString &t) override { caption = t; }
    void TraySetTip(const QString &t) override { tray = t; }
    QString lblRecordingCaption() const override { return lblRecording; }
    void setLblRecordingCaption(const QString &t) override { lblRecording = t; }
    void setLblRecordingVisible(bool v) override { lblRecordingVisible = v; }
    void setLblClockCaption(const QString &t) override { lblClock = t; }
    void setLblClockVisible(bool v) override { lblClockVisible = v; }
    void setCmdRecordEnabled(bool e) override { cmdRecord = e; }
    void setCmdStopEnabled(bool e) override { cmdStop = e; }
    void setCounterCaptions(const QString &a, const QString &b, const QString &c, const QString &d) override
    {
        // Replaces all four captions at once; the list always holds exactly the last four passed.
        counters = QStringList{a, b, c, d};
    }
    bool mnuMuteChecked() const override { return mute; }
    void setMnuMuteChecked(bool c) override { mute = c; }
    // Returns an empty string for any cell never written, because QMap::value falls back to a
    // default-constructed QString.
    QString gridText(int row, int col) const override { return grid.value({row, col}); }
    void setGridText(int row, int col, const QString &t) override
    {
        // Writes are kept only for rows 1 to gridRows. With gridRows left at 0, every write is
        // dropped, so a test must set gridRows first.
        if (row >= 1 && row <= gridRows)
            grid[{row, col}] = t;
    }
};

} // namespace solvenar::test
