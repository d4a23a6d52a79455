#pragma once

#include <QString>

namespace solvenar {

// What the channel table shows of the tuned channel on the main window: the four labels, the window
// caption and the tray tip. frmSolvenar implements it. The texts are shown as they are: an "&" in a
// station name, artist or title is a character, never a mnemonic.
class TunedChannelView
{
public:
    virtual ~TunedChannelView() = default;

    virtual void setLblChannel(const QString &text) = 0;
    virtual void setLblGenre(const QString &text) = 0;
    virtual void setLblArtist(const QString &text) = 0;
    virtual void setLblSong(const QString &text) = 0;
    virtual void setCaption(const QString &text) = 0;
    virtual void TraySetTip(const QString &text) = 0;
    // The recording status label's caption ("Recording", "Waiting for channel load", ...).
    virtual QString lblRecordingCaption() const = 0;
};

// What the end of the channel enumeration needs of recording: a Record pressed while the channels
// loaded is pressed again then. Implemented above the receiver by whoever owns Record.
class RecordingHandOver
{
public:
    virtual ~RecordingHandOver() = default;

    // Complete songs only as in force: a running schedule entry's own option, else the user's.
    virtual bool CheckWholecut() const = 0;
    virtual void cmdRecord_Click() = 0;
};

} // namespace solvenar
