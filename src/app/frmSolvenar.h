#pragma once

#include "channels/frmChannels.h"
#include "config/CommandLine.h"
#include "config/LoadedWindows.h"
#include "config/MainSettings.h"
#include "config/MainWindow.h"
#include "platform/SettingsStore.h"
#include "platform/TrayIcon.h"
#include "receiver/AppState.h"
#include "receiver/TunedChannelView.h"
#include "recorder/OptionsInForce.h"
#include "recorder/Restrictions.h"
#include "recorder/ScheduleEntry.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;

namespace solvenar {

class AppLog;
class ChannelGuide;
class MainMenus;
class ReceiverLink;
class StatusClock;
namespace audio {
struct AudioInput;
}

// The windows that other parts of the program build, as the main window's menus, buttons, boxes and
// start-up reach them. Each is set by the code that composes that window (Companions); an unset one
// does nothing, so the main window needs none of them to be built.
struct WindowHooks
{
    std::function<void()> loadLogWindow;              // start-up: frmLog loaded hidden
    std::function<void(bool shown)> recordLog;        // chkRecordLog: frmLog shown, or hidden
    std::function<void(bool shown)> solvenarNow;      // chkSolvenarNow: frmSolvenarNow shown, or unloaded
    std::function<void(bool shown)> restrictList;     // chkRestrictList: frmRestrictList shown, or unloaded
    std::function<void(bool shown)> schedule;         // chkSchedule: frmSchedule shown, or unloaded
    std::function<void(int index)> presetPressed;     // preset button index (0..11) pressed
    std::function<void()> presets;                    // Edit Presets: frmPresets shown
    std::function<void()> configuration;              // Configuration: frmConfig shown modeless
    std::function<bool()> firstRunConfiguration;      // start-up's first run: frmConfig modal, no Cancel;
                                                      // true when it ended with Save
    std::function<void()> mixer;                      // Record Levels: frmMixer shown, or unloaded when loaded
    std::function<void()> about;                      // About: frmSplash
    std::function<void()> radioID;                    // My Radio ID: frmRadioID
    std::function<void(bool atStartup)> updateCheck;  // Check for Update, and the end of start-up
    std::function<void()> reloadSchedule;             // the schedule entries read again
    std::function<void()> scheduleCheck;              // every twentieth main-loop tick: the executor
};

// The main window: it holds the options, the encoder option records, the shared state and the
// controls, and is the program's shared interface for the other windows (MainWindow). The logic of
// each subsystem lives in its own classes; this window composes them.
class frmSolvenar : public QMainWindow,
                    public MainWindow,
                    public TunedChannelView,
                    public RecordingHandOver,
                    private UserRecordingOptions
{
    Q_OBJECT
public:
    frmSolvenar(SettingsStore &store, AppLog &log, QWidget *parent = nullptr);
    ~frmSolvenar() override;

    // ---- Start-up steps this window does itself.
    // The unit suffix and the switches of the command line.
    void applyCommandLine(const CommandLine &commandLine);
    // Restores the window position, reads every main setting and the encoder records, and mirrors
    // the options on their check boxes and menu ticks.
    void LoadSettings();
    // Builds Devices from the recorder's inputs and logs the configured one; returns the report.
    InputReport ListInputs(const std::vector<audio::AudioInput> &inputs);
    // The three companion-window boxes as they were last time.
    void RestoreCompanionBoxes();

    // Whether a minimised main window may leave the taskbar for the tray: only when the user chose so
    // and the desktop shows the tray icon, so that the window always stays within reach.
    bool mayHideIntoTray() const;

    // The shared state and the option fields, for the classes this window composes.
    AppState &state() { return m_state; }
    MainSettings &options() { return m_opt; }
    ScheduleState &schedule() { return m_schedule; }
    const OptionsInForce &optionsInForce() const { return m_inForce; }
    TrayIcon &tray() { return m_tray; }
    AppLog &log() { return m_log; }
    QTimer &tmrUpdate() { return m_tmrUpdate; }
    QTimer &tmrClock() { return m_tmrClock; }
    // The grab and kill lists, as LoadRestrictions last read them.
    const Restrictions &restrictions() const { return m_restrictions; }

    // What cmdStop_Click does until the recording engine is wired in (FileFormat's Let calls it).
    void setStopHandler(std::function<void()> handler) { m_stopHandler = std::move(handler); }
    void setRecordHandler(std::function<void()> handler) { m_recordHandler = std::move(handler); }
    // What SetFileSpecs does: the capture slots configure their encoders (start-up sets it).
    void setFileSpecsHandler(std::function<void(int slot)> handler) { m_fileSpecsHandler = std::move(handler); }

    // The channel table's working parts and the channel listing, once start-up has made them: tuning
    // then goes through the guide, which shows the tuned channel here and presses Record after the
    // channel enumeration; the channel-listing box shows and hides the listing.
    void setChannelGuide(ChannelGuide *guide);
    ChannelGuide *channelGuide() const { return m_guide; }
    // The receiver link, once start-up has made it (the Mute and Radio ID items talk to the receiver).
    void setReceiverLink(ReceiverLink *link) { m_link = link; }
    ReceiverLink *receiverLink() const { return m_link; }
    // What the menus, buttons and boxes open in windows built elsewhere.
    WindowHooks &hooks() { return m_hooks; }
    void setChannelListing(frmChannels *listing);
    frmChannels *channelListing() const { return m_channels; }
    // The menus, boxes and small buttons' handlers, and the status clock with the window-state rules.
    MainMenus &menus() { return *m_menus; }
    StatusClock &statusClock() { return *m_statusClock; }

    // ---- TunedChannelView (CheckWholecut and cmdRecord_Click serve RecordingHandOver as well)
    void setLblChannel(const QString &text) override;
    void setLblGenre(const QString &text) override;
    void setLblArtist(const QString &text) override;
    void setLblSong(const QString &text) override;
    void setCaption(const QString &text) override;
    void TraySetTip(const QString &text) override;
    QString lblRecordingCaption() const override;

    // ---- MainWindow
    QWidget *window() override { return this; }

    int ChannelNumber() const override;
    void setChannelNumber(int channel) override;
    bool GetRecordingStatus() const override;
    bool UpdateTimerEnabled() const override;

    void setChkChannelListing(int value) override;
    int chkChannelListing() const override;
    int chkRecordLog() const override;
    void setChkRecordLog(int value) override;
    int chkSolvenarNow() const override;
    void setChkSolvenarNow(int value) override;
    int chkRestrictList() const override;
    void setChkRestrictList(int value) override;
    int chkSchedule() const override;
    void setChkSchedule(int value) override;

    QString lblChannelCaption() const override;
    QString lblArtistCaption() const override;
    QString lblSongCaption() const override;
    QString presetCaption(int index) const override;

    void SetFileSpecs(int slot) override;
    void cmdPresetStation_Click(int index) override;
    void cmdRecord_Click() override;
    void cmdStop_Click() override;
    void DoLog(const QString &message) override;
    void DebugPrint(const QString &message) override;
    void ReloadSchedule() override;
    bool cmdRecordEnabled() const override;
    bool cmdStopEnabled() const override;
    void setCmdStopEnabled(bool enabled) override;
    void setUpdateTimerEnabled(bool on) override;
    void setScheduledRecordingShown(bool shown) override;
    void setPctTimerVisible(bool visible) override;
    void LoadPresets() override;
    void LoadRestrictions() override;
    bool IsLoaded(const QString &formName) const override;

    bool CheckWholecut() const override { return m_inForce.CheckWholecut(); }
    bool CheckCueslice() const override { return m_inForce.CheckCueslice(); }
    bool CheckGrab() const override { return m_inForce.CheckGrab(); }
    bool CheckKill() const override { return m_inForce.CheckKill(); }

    int MinSongLength() const override { return m_opt.MinSongLength; }
    void setMinSongLength(int seconds) override { m_opt.MinSongLength = seconds; }
    int MaxSongLength() const override { return m_opt.MaxSongLength; }
    void setMaxSongLength(int seconds) override { m_opt.MaxSongLength = seconds; }
    int SongDelay() const override { return m_opt.SongDelay; }
    void setSongDelay(int ms) override { m_opt.SongDelay = ms; }
    QString FileDir() const override { return m_opt.FileDir; }
    void setFileDir(const QString &folder) override;
    QString FileFormat() const override { return m_opt.FileFormat; }
    void setFileFormat(const QString &format) override;
    QString MultiUnit() const override { return m_opt.MultiUnit; }
    void setMultiUnit(const QString &unit) override;
    QString Bitrate() const override { return m_opt.Bitrate; }
    void setBitrate(const QString &bitrate) override { m_opt.Bitrate = bitrate; }
    bool Wholecut() const override { return m_opt.Wholecut; }
    void setWholecut(bool on) override { m_opt.Wholecut = on; }
    QString FileFormatString() const override { return m_opt.FileFormatString; }
    void setFileFormatString(const QString &description) { m_opt.FileFormatString = description; }
    int InputDevice() const override { return m_opt.InputDevice; }
    void setInputDevice(int input) override { m_opt.InputDevice = input; }
    QString RadioID() const override { return m_opt.RadioID; }
    void setRadioID(const QString &id) { m_opt.RadioID = id; }
    bool Cueslice() const override { return m_opt.Cueslice; }
    void setCueslice(bool on) override { m_opt.Cueslice = on; }
    bool CheckUpdatesAtStartup() const override { return m_opt.CheckUpdatesAtStartup; }
    void setCheckUpdatesAtStartup(bool on) override { m_opt.CheckUpdatesAtStartup = on; }
    int GrabMode() const override { return m_opt.GrabMode; }
    void setGrabMode(int mode) override { m_opt.GrabMode = mode; }
    QString Stereo() const override { return m_opt.Stereo; }
    void setStereo(const QString &stereo) override { m_opt.Stereo = stereo; }
    bool RadioOnAtExit() const override { return m_opt.RadioOnAtExit; }
    void setRadioOnAtExit(bool on) override { m_opt.RadioOnAtExit = on; }
    QString FilenameFormat() const override { return m_opt.FilenameFormat; }
    void setFilenameFormat(const QString &format) override { m_opt.FilenameFormat = format; }
    bool SaveDuplicates() const override { return m_opt.SaveDuplicates; }
    void setSaveDuplicates(bool on) override { m_opt.SaveDuplicates = on; }
    bool TaskBarMinimized() const override { return m_opt.TaskBarMinimized; }
    void setTaskBarMinimized(bool on) override { m_opt.TaskBarMinimized = on; }
    bool AGCEnabled() const override { return m_opt.AGCEnabled; }
    void setAGCEnabled(bool on) override { m_opt.AGCEnabled = on; }
    int AGCLowLevel() const override { return m_opt.AGCLowLevel; }
    void setAGCLowLevel(int level) override { m_opt.AGCLowLevel = level; }
    int AGCHighLevel() const override { return m_opt.AGCHighLevel; }
    void setAGCHighLevel(int level) override { m_opt.AGCHighLevel = level; }
    int AGCAttackTime() const override { return m_opt.AGCAttackTime; }
    void setAGCAttackTime(int time) override { m_opt.AGCAttackTime = time; }
    QString Devices() const override { return m_opt.Devices; }

    SettingsSection *Settings() override { return &m_settings; }
    void windowLoaded(const QString &formName, QObject *window) override { m_windows.loaded(formName, window); }
    void windowUnloaded(const QObject *window) override { m_windows.unloaded(window); }
    LoadedWindows &Windows() { return m_windows; }
    audio::Recorder *AudioRecord() override { return m_audioRecord; }
    void setAudioRecord(audio::Recorder *recorder) { m_audioRecord = recorder; }

    G726Options G726Format() const override { return m_opt.G726; }
    void setG726Format(const G726Options &options) override { m_opt.G726 = options; }
    MP3Options MP3Format() const override { return m_opt.MP3; }
    void setMP3Format(const MP3Options &options) override { m_opt.MP3 = options; }
    OggOptions OggFormat() const override { return m_opt.Ogg; }
    void setOggFormat(const OggOptions &options) override { m_opt.Ogg = options; }
    RAWOptions RAWFormat() const override { return m_opt.RAW; }
    void setRAWFormat(const RAWOptions &options) override { m_opt.RAW = options; }
    VOXOptions VOXFormat() const override { return m_opt.VOX; }
    void setVOXFormat(const VOXOptions &options) override { m_opt.VOX = options; }
    WAVOptions WAVFormat() const override { return m_opt.WAV; }
    void setWAVFormat(const WAVOptions &options) override { m_opt.WAV = options; }

    // ---- The controls, by their design names (other parts of the program set their captions).
    QLabel *lblChannel = nullptr;
    QLabel *lblGenre = nullptr;
    QLabel *lblArtist = nullptr;
    QLabel *lblSong = nullptr;
    QLabel *lblRecording = nullptr;
    QLabel *lblClock = nullptr;
    QLabel *lblcRemaining = nullptr;
    QLabel *lblRemaining = nullptr;
    QLabel *lblRecorded = nullptr;
    QLabel *lblTooShort = nullptr;
    QLabel *lblTooLong = nullptr;
    QLabel *lblRestricted = nullptr;
    QLabel *pctTimer = nullptr;
    QWidget *AudioDisplayHost = nullptr; // the level display goes here

    QPushButton *cmdRecord = nullptr;
    QPushButton *cmdStop = nullptr;
    std::array<QPushButton *, 12> cmdPresetStation{};
    QPushButton *cmdMixer = nullptr;
    QPushButton *cmdVUType = nullptr;

    QCheckBox *chkChannelListingBox = nullptr;
    QCheckBox *chkRecordLogBox = nullptr;
    QCheckBox *chkSolvenarNowBox = nullptr;
    QCheckBox *chkRestrictListBox = nullptr;
    QCheckBox *chkScheduleBox = nullptr;
    QCheckBox *chkTunesiftGrab = nullptr;
    QCheckBox *chkTunesiftKill = nullptr;
    QCheckBox *chkWholecut = nullptr;
    QCheckBox *chkRadioOnAtExit = nullptr;

    QMenu *mnuFile = nullptr;
    QAction *mnuRecord = nullptr;
    QAction *mnuStop = nullptr;
    QAction *mnuExit = nullptr;
    QMenu *mnuOptions = nullptr;
    QAction *mnuChannels = nullptr;
    QAction *mnuReload = nullptr;
    QAction *mnuLog = nullptr;
    QAction *mnuSchedule = nullptr;
    QAction *mnuSolvenarNow = nullptr;
    QAction *mnuRestrictList = nullptr;
    QAction *mnuWholecut = nullptr;
    QAction *mnuTunesiftGrab = nullptr;
    QAction *mnuTunesiftKill = nullptr;
    QAction *mnuCueslice = nullptr;
    QAction *mnuMute = nullptr;
    QAction *mnuRadioOnAtExit = nullptr;
    QAction *mnuPresets = nullptr;
    QAction *mnuCheckUpdatesAtStartup = nullptr;
    QAction *mnuPreferences = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpWith = nullptr;
    QAction *mnuAbout = nullptr;
    QAction *mnuIntent = nullptr;
    QAction *mnuCheckUpdate = nullptr;
    QAction *mnuRadioID = nullptr;

signals:
    // The channel listing was joined to the window (or left it, with null).
    void channelListingChanged(frmChannels *listing);

private:
    // ---- Building the window.
    void createLabels();
    void createButtons();
    void createCheckBoxes();
    void createMenus();
    void layoutControls();

    // ---- Start-up pieces.
    void restorePosition();
    void mirrorOptions();

    // ---- UserRecordingOptions: the user's own options, read live.
    bool userWholecut() const override { return m_opt.Wholecut; }
    bool userCueslice() const override { return m_opt.Cueslice; }
    int chkTunesiftGrabValue() const override;
    int chkTunesiftKillValue() const override;

    SettingsStore &m_store;
    AppLog &m_log;
    SettingsSection m_settings;
    MainSettings m_opt;
    AppState m_state;
    ScheduleState m_schedule;
    OptionsInForce m_inForce{m_schedule, *this};
    LoadedWindows m_windows;
    Restrictions m_restrictions;
    TrayIcon m_tray;
    QTimer m_tmrUpdate; // the main loop, 200 ms
    QTimer m_tmrClock;  // the status clock, 100 ms
    audio::Recorder *m_audioRecord = nullptr;
    std::function<void()> m_stopHandler;
    std::function<void()> m_recordHandler;
    std::function<void(int)> m_fileSpecsHandler;
    ChannelGuide *m_guide = nullptr;
    ReceiverLink *m_link = nullptr;
    QPointer<frmChannels> m_channels;
    WindowHooks m_hooks;
    std::unique_ptr<MainMenus> m_menus;
    std::unique_ptr<StatusClock> m_statusClock;
};

} // namespace solvenar
