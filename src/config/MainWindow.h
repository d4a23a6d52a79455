#pragma once

#include "config/EncoderOptions.h"

#include <QString>

class QWidget;

namespace solvenar {

namespace audio {
class Recorder;
}
class SettingsSection;

// The main window as the companion windows and dialogs see it: its public properties and operations.
// frmSolvenar implements it; the windows below the main window in the build reach it only through here.
// Properties follow one shape: Get is the name, Let is set<Name>.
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
    virtual int chkChannelListing() const = 0;
    virtual int chkRecordLog() const = 0;
    virtual void setChkRecordLog(int value) = 0;
    virtual int chkSolvenarNow() const = 0;
    virtual void setChkSolvenarNow(int value) = 0;
    virtual int chkRestrictList() const = 0;
    virtual void setChkRestrictList(int value) = 0;
    virtual int chkSchedule() const = 0;
    virtual void setChkSchedule(int value) = 0;

    // --- What the now-playing window copies: the tuned channel's labels and the preset captions.
    virtual QString lblChannelCaption() const = 0;
    virtual QString lblArtistCaption() const = 0;
    virtual QString lblSongCaption() const = 0;
    // Caption of preset button index (0..11); empty outside that range.
    virtual QString presetCaption(int index) const = 0;

    // --- Operations.
    // Configures the encoder of capture slot 0 or 1; -1 is the slot that is not recording now.
    virtual void SetFileSpecs(int slot) = 0;
    // Preset button index (0..11) pressed.
    virtual void cmdPresetStation_Click(int index) = 0;
    virtual void cmdRecord_Click() = 0;
    virtual void cmdStop_Click() = 0;
    virtual void DoLog(const QString &message) = 0;
    virtual void DebugPrint(const QString &message) = 0;
    virtual void ReloadSchedule() = 0;
    virtual void LoadPresets() = 0;

    // The options in force (a running schedule entry's own, else the user's).
    virtual bool CheckWholecut() const = 0;
    virtual bool CheckCueslice() const = 0;
    virtual bool CheckGrab() const = 0;
    virtual bool CheckKill() const = 0;

    // --- The settings properties. Get returns the field; Let stores it (FileDir and FileFormat
    // have side effects: see there).
    virtual int MinSongLength() const = 0;
    virtual void setMinSongLength(int seconds) = 0;
    virtual int MaxSongLength() const = 0;
    virtual void setMaxSongLength(int seconds) = 0;
    virtual int SongDelay() const = 0;
    virtual void setSongDelay(int ms) = 0;
    virtual QString FileDir() const = 0;
    // Stores the folder with a trailing "\" added when it has none.
    virtual void setFileDir(const QString &folder) = 0;
    virtual QString FileFormat() const = 0;
    // A format that differs from the current one (case counts) stops the recording first.
    virtual void setFileFormat(const QString &format) = 0;
    virtual void setMultiUnit(const QString &unit) = 0;
    virtual QString Bitrate() const = 0;
    virtual void setBitrate(const QString &bitrate) = 0;
    virtual bool Wholecut() const = 0;
    virtual void setWholecut(bool on) = 0;
    virtual QString FileFormatString() const = 0;
    virtual int InputDevice() const = 0;
    virtual void setInputDevice(int input) = 0;
    virtual QString RadioID() const = 0;
    virtual bool Cueslice() const = 0;
    virtual void setCueslice(bool on) = 0;
    virtual bool CheckUpdatesAtStartup() const = 0;
    virtual void setCheckUpdatesAtStartup(bool on) = 0;
    virtual QString Stereo() const = 0;
    virtual void setStereo(const QString &stereo) = 0;
    virtual bool RadioOnAtExit() const = 0;
    virtual void setRadioOnAtExit(bool on) = 0;
    virtual QString FilenameFormat() const = 0;
    virtual void setFilenameFormat(const QString &format) = 0;
    virtual bool SaveDuplicates() const = 0;
    virtual void setSaveDuplicates(bool on) = 0;
    virtual bool TaskBarMinimized() const = 0;
    virtual void setTaskBarMinimized(bool on) = 0;
    virtual bool AGCEnabled() const = 0;
    virtual void setAGCEnabled(bool on) = 0;
    virtual int AGCLowLevel() const = 0;
    virtual void setAGCLowLevel(int level) = 0;
    virtual int AGCHighLevel() const = 0;
    virtual void setAGCHighLevel(int level) = 0;
    virtual int AGCAttackTime() const = 0;
    virtual void setAGCAttackTime(int time) = 0;
    // "<name>#<number>%" per usable recorder input.
    virtual QString Devices() const = 0;

    // The main settings section ("Solvenar" and the unit suffix, application "Halvering"), where the
    // companion windows keep their positions.
    virtual SettingsSection &Settings() = 0;

    // The recorder, for the record mixer; null before start-up created it and after the first close.
    virtual audio::Recorder *AudioRecord() = 0;

    // --- The encoder option records, handed over only as whole copies; the Let neither checks the
    // values nor reconfigures an encoder (callers do that with SetFileSpecs).
    virtual G726Options G726Format() const = 0;
    virtual void setG726Format(const G726Options &options) = 0;
    virtual MP3Options MP3Format() const = 0;
    virtual void setMP3Format(const MP3Options &options) = 0;
    virtual OggOptions OggFormat() const = 0;
    virtual void setOggFormat(const OggOptions &options) = 0;
    virtual RAWOptions RAWFormat() const = 0;
    virtual void setRAWFormat(const RAWOptions &options) = 0;
    virtual VOXOptions VOXFormat() const = 0;
    virtual void setVOXFormat(const VOXOptions &options) = 0;
    virtual WAVOptions WAVFormat() const = 0;
    virtual void setWAVFormat(const WAVOptions &options) = 0;
};

} // namespace solvenar
