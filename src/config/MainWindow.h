#pragma once

#include "config/EncoderOptions.h"

#include <QString>

class QObject;
class QWidget;

namespace solvenar {

namespace audio {
class Recorder;
}
class SettingsSection;

// The main window as the companion windows and dialogs see it: its public properties and operations.
// frmSolvenar implements it; the windows below the main window in the build reach it only through here.
// Properties follow one shape: Get is the name, Let is set<Name>. The members after the first group
// have empty defaults so that stand-ins in tests need only what they use; frmSolvenar overrides all.
class MainWindow
{
public:
    virtual ~MainWindow() = default;

    // The window itself: target of forwarded keys and of the focus given back by companion windows.
    virtual QWidget *window() = 0;

    // Tuning and recording state.
    virtual int ChannelNumber() const = 0;
    virtual void setChannelNumber(int channel) = 0;
    virtual bool GetRecordingStatus() const = 0;
    // Whether the main loop's timer tmrUpdate is running (it is off while a tick runs).
    virtual bool UpdateTimerEnabled() const = 0;

    // The companion windows' check boxes on the main window (value 0 or 1; setting runs their handler).
    virtual void setChkChannelListing(int value) = 0;

    virtual QString MultiUnit() const = 0;
    virtual void LoadRestrictions() = 0;
    virtual bool IsLoaded(const QString &formName) const = 0;
    virtual int GrabMode() const = 0;
    virtual void setGrabMode(int mode) = 0;

    // --- The rest of the companion windows' boxes (value 0 or 1; setting runs the box's handler).
    virtual int chkChannelListing() const { return 0; }
    virtual int chkRecordLog() const { return 0; }
    virtual void setChkRecordLog(int) {}
    virtual int chkSolvenarNow() const { return 0; }
    virtual void setChkSolvenarNow(int) {}
    virtual int chkRestrictList() const { return 0; }
    virtual void setChkRestrictList(int) {}
    virtual int chkSchedule() const { return 0; }
    virtual void setChkSchedule(int) {}

    // --- What the now-playing window copies: the tuned channel's labels and the preset captions.
    virtual QString lblChannelCaption() const { return {}; }
    virtual QString lblArtistCaption() const { return {}; }
    virtual QString lblSongCaption() const { return {}; }
    // Caption of preset button index (0..11); empty outside that range.
    virtual QString presetCaption(int) const { return {}; }

    // --- Operations.
    // Configures the encoder of capture slot 0 or 1; -1 is the slot that is not recording now.
    virtual void SetFileSpecs(int) {}
    // Preset button index (0..11) pressed.
    virtual void cmdPresetStation_Click(int) {}
    virtual void cmdRecord_Click() {}
    virtual void cmdStop_Click() {}
    virtual void DoLog(const QString &) {}
    virtual void DebugPrint(const QString &) {}
    virtual void ReloadSchedule() {}
    virtual void LoadPresets() {}

    // --- What the schedule executor steers besides Record and Stop.
    virtual bool cmdRecordEnabled() const { return false; }
    virtual bool cmdStopEnabled() const { return false; }
    virtual void setCmdStopEnabled(bool) {}
    virtual void setUpdateTimerEnabled(bool) {}
    // The marks of a scheduled recording: lblcRemaining, lblRemaining (emptied) and the picture
    // pctTimer, whose Tag "1" lets the status clock blink it; hiding them sets the Tag to "0".
    virtual void setScheduledRecordingShown(bool) {}
    // pctTimer alone: the status clock's blink shows it again while its Tag is "1".
    virtual void setPctTimerVisible(bool) {}

    // The options in force (a running schedule entry's own, else the user's).
    virtual bool CheckWholecut() const { return false; }
    virtual bool CheckCueslice() const { return false; }
    virtual bool CheckGrab() const { return false; }
    virtual bool CheckKill() const { return false; }

    // --- The settings properties. Get returns the field; Let stores it (FileDir and FileFormat
    // have side effects: see there).
    virtual int MinSongLength() const { return 0; }
    virtual void setMinSongLength(int) {}
    virtual int MaxSongLength() const { return 0; }
    virtual void setMaxSongLength(int) {}
    virtual int SongDelay() const { return 0; }
    virtual void setSongDelay(int) {}
    virtual QString FileDir() const { return {}; }
    // Stores the folder with a trailing "\" added when it has none.
    virtual void setFileDir(const QString &) {}
    virtual QString FileFormat() const { return {}; }
    // A format that differs from the current one (case counts) stops the recording first.
    virtual void setFileFormat(const QString &) {}
    virtual void setMultiUnit(const QString &) {}
    virtual QString Bitrate() const { return {}; }
    virtual void setBitrate(const QString &) {}
    virtual bool Wholecut() const { return false; }
    virtual void setWholecut(bool) {}
    virtual QString FileFormatString() const { return {}; }
    virtual int InputDevice() const { return 0; }
    virtual void setInputDevice(int) {}
    virtual QString RadioID() const { return {}; }
    virtual bool Cueslice() const { return false; }
    virtual void setCueslice(bool) {}
    virtual bool CheckUpdatesAtStartup() const { return false; }
    virtual void setCheckUpdatesAtStartup(bool) {}
    virtual QString Stereo() const { return {}; }
    virtual void setStereo(const QString &) {}
    virtual bool RadioOnAtExit() const { return false; }
    virtual void setRadioOnAtExit(bool) {}
    virtual QString FilenameFormat() const { return {}; }
    virtual void setFilenameFormat(const QString &) {}
    virtual bool SaveDuplicates() const { return false; }
    virtual void setSaveDuplicates(bool) {}
    virtual bool TaskBarMinimized() const { return false; }
    virtual void setTaskBarMinimized(bool) {}
    virtual bool AGCEnabled() const { return false; }
    virtual void setAGCEnabled(bool) {}
    virtual int AGCLowLevel() const { return 0; }
    virtual void setAGCLowLevel(int) {}
    virtual int AGCHighLevel() const { return 0; }
    virtual void setAGCHighLevel(int) {}
    virtual int AGCAttackTime() const { return 0; }
    virtual void setAGCAttackTime(int) {}
    // "<name>#<number>%" per usable recorder input.
    virtual QString Devices() const { return {}; }

    // The main settings section ("Solvenar" and the unit suffix, application "Halvering"), where the
    // companion windows keep their positions. The main window always has one.
    virtual SettingsSection *Settings() { return nullptr; }

    // The registry behind IsLoaded: every window enters it under its design name when it is loaded
    // and leaves it when it is unloaded (a destroyed window leaves by itself).
    virtual void windowLoaded(const QString &, QObject *) {}
    virtual void windowUnloaded(const QObject *) {}

    // The recorder, for the record mixer; null before start-up created it and after the first close.
    virtual audio::Recorder *AudioRecord() { return nullptr; }

    // --- The encoder option records, handed over only as whole copies; the Let neither checks the
    // values nor reconfigures an encoder (callers do that with SetFileSpecs).
    virtual G726Options G726Format() const { return {}; }
    virtual void setG726Format(const G726Options &) {}
    virtual MP3Options MP3Format() const { return {}; }
    virtual void setMP3Format(const MP3Options &) {}
    virtual OggOptions OggFormat() const { return {}; }
    virtual void setOggFormat(const OggOptions &) {}
    virtual RAWOptions RAWFormat() const { return {}; }
    virtual void setRAWFormat(const RAWOptions &) {}
    virtual VOXOptions VOXFormat() const { return {}; }
    virtual void setVOXFormat(const VOXOptions &) {}
    virtual WAVOptions WAVFormat() const { return {}; }
    virtual void setWAVFormat(const WAVOptions &) {}
};

} // namespace solvenar
