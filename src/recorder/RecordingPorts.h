#pragma once

#include "receiver/TunedChannelView.h"

#include <QString>

namespace solvenar {

// What the recording engine needs from the layers around it. The main window implements these
// (most members share the names of its own properties), tests implement them with small fakes.

// The settings and the options in force, read at the moment they are needed.
class RecordingSettings
{
public:
    virtual ~RecordingSettings() = default;

    virtual int MinSongLength() const = 0;  // seconds
    virtual int MaxSongLength() const = 0;  // seconds, 0 or less: no maximum
    virtual int SongDelay() const = 0;      // milliseconds
    virtual QString FileDir() const = 0;
    virtual QString FileFormat() const = 0;
    virtual QString FilenameFormat() const = 0;
    virtual bool SaveDuplicates() const = 0;
    virtual QString FileFormatString() const = 0;

    // A running schedule entry's own option, else the user's.
    virtual bool CheckWholecut() const = 0;
    virtual bool CheckCueslice() const = 0;
    virtual bool CheckGrab() const = 0;
    virtual bool CheckKill() const = 0;
};

// Starting and stopping the two capture slots against the recorder (the capture slots class does it).
class CaptureSwitch
{
public:
    virtual ~CaptureSwitch() = default;

    // Starts slot `index` into its capture file; negative when it could not start (already logged).
    virtual int RecordStart(int index, const QString &fileName) = 0;
    // Stops slot `index` and tags its capture file.
    virtual void RecordStop(int index) = 0;
    // The input opened ahead of the first cut, for the channel load: let go while the load waits on a
    // silent receiver, and opened ahead again when it moves on.
    virtual void OpenInputAhead() {}
    virtual void CloseInputAhead() {}
};

// The receiver link as the main loop and Record use it.
class RecordingLink
{
public:
    virtual ~RecordingLink() = default;

    // The guide poll: at most one channel-information request per tick.
    virtual void RequestChannelInfo() = 0;
    // The fields of the last channel-information reply.
    virtual int pcrChannel() const = 0;
    virtual QString pcrArtist() const = 0;
    virtual QString pcrSong() const = 0;
    virtual QString pcrStation() const = 0;
    virtual void pcrMute(bool on) = 0;
};

// What the engine shows in the main window and the channel listing, beyond the tuned channel's
// labels, caption and tray tip that the channel table shows too.
class RecordingView : public TunedChannelView
{
public:

    // The main loop's timer tmrUpdate.
    virtual bool UpdateTimerEnabled() const = 0;
    virtual void setUpdateTimerEnabled(bool on) = 0;

    virtual QString lblChannelCaption() const = 0;
    virtual QString lblGenreCaption() const = 0;

    virtual void setLblRecordingCaption(const QString &text) = 0;
    virtual void setLblRecordingVisible(bool visible) = 0;
    virtual void setLblClockCaption(const QString &text) = 0;
    virtual void setLblClockVisible(bool visible) = 0;
    virtual void setCmdRecordEnabled(bool enabled) = 0;
    virtual void setCmdStopEnabled(bool enabled) = 0;
    // lblRecorded, lblTooShort, lblTooLong, lblRestricted.
    virtual void setCounterCaptions(const QString &recorded, const QString &tooShort, const QString &tooLong,
                                    const QString &restricted) = 0;

    virtual bool mnuMuteChecked() const = 0;
    virtual void setMnuMuteChecked(bool checked) = 0;

    // The channel listing's grid: row 0 is the header; columns 0 channel, 1 station, 2 artist,
    // 3 song, 4 genre. A cell outside the grid reads empty and is not written.
    virtual QString gridText(int row, int col) const = 0;
    virtual void setGridText(int row, int col, const QString &text) = 0;
};

} // namespace solvenar
