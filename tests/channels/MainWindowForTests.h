#pragma once

#include "config/MainWindow.h"
#include "platform/SettingsStore.h"

#include <QKeyEvent>
#include <QList>
#include <QWidget>

namespace solvenar::test {

// The main window as a companion window sees it: the tuning, recording and check-box state a test
// sets and reads, a settings section in a folder of the test's, and a window that records the keys
// it is sent. Everything else does nothing.
class MainWindowForTests : public MainWindow
{
public:
    // The window the keys are forwarded to: it keeps every key event it is sent, in order.
    class KeyTarget : public QWidget
    {
    public:
        struct Key
        {
            QEvent::Type type;
            int key;
            Qt::KeyboardModifiers modifiers;
            bool hadFocus;
        };
        QList<Key> keys;

    protected:
        bool event(QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
                const auto *k = static_cast<QKeyEvent *>(e);
                keys.append({e->type(), k->key(), k->modifiers(), hasFocus() || isActiveWindow()});
                return true;
            }
            return QWidget::event(e);
        }
    };

    explicit MainWindowForTests(const QString &settingsFolder)
        : store(settingsFolder), settings(store, QStringLiteral("Halvering"), QStringLiteral("Solvenar"))
    {
        target.setFocusPolicy(Qt::StrongFocus);
    }

    QWidget *window() override { return &target; }
    int ChannelNumber() const override { return channel; }
    void setChannelNumber(int c) override
    {
        tunes << c;
        if (c >= 1 && c <= 255)
            channel = c;
    }
    bool GetRecordingStatus() const override { return recording; }
    bool UpdateTimerEnabled() const override { return updateTimer; }
    void setChkChannelListing(int value) override { channelListingBox = value; }
    int chkChannelListing() const override { return channelListingBox; }
    QString MultiUnit() const override { return {}; }
    SettingsSection &Settings() override { return settings; }

    void LoadRestrictions() override {}
    bool IsLoaded(const QString &) const override { return {}; }
    int GrabMode() const override { return {}; }
    void setGrabMode(int) override {}
    int chkRecordLog() const override { return {}; }
    void setChkRecordLog(int) override {}
    int chkSolvenarNow() const override { return {}; }
    void setChkSolvenarNow(int) override {}
    int chkRestrictList() const override { return {}; }
    void setChkRestrictList(int) override {}
    int chkSchedule() const override { return {}; }
    void setChkSchedule(int) override {}
    QString lblChannelCaption() const override { return {}; }
    QString lblArtistCaption() const override { return {}; }
    QString lblSongCaption() const override { return {}; }
    QString presetCaption(int) const override { return {}; }
    void SetFileSpecs(int) override {}
    void cmdPresetStation_Click(int) override {}
    void cmdRecord_Click() override {}
    void cmdStop_Click() override {}
    void DoLog(const QString &) override {}
    void DebugPrint(const QString &) override {}
    void ReloadSchedule() override {}
    void LoadPresets() override {}
    bool CheckWholecut() const override { return {}; }
    bool CheckCueslice() const override { return {}; }
    bool CheckGrab() const override { return {}; }
    bool CheckKill() const override { return {}; }
    int MinSongLength() const override { return {}; }
    void setMinSongLength(int) override {}
    int MaxSongLength() const override { return {}; }
    void setMaxSongLength(int) override {}
    int SongDelay() const override { return {}; }
    void setSongDelay(int) override {}
    QString FileDir() const override { return {}; }
    void setFileDir(const QString &) override {}
    QString FileFormat() const override { return {}; }
    void setFileFormat(const QString &) override {}
    void setMultiUnit(const QString &) override {}
    QString Bitrate() const override { return {}; }
    void setBitrate(const QString &) override {}
    bool Wholecut() const override { return {}; }
    void setWholecut(bool) override {}
    QString FileFormatString() const override { return {}; }
    int InputDevice() const override { return {}; }
    void setInputDevice(int) override {}
    QString RadioID() const override { return {}; }
    bool Cueslice() const override { return {}; }
    void setCueslice(bool) override {}
    bool CheckUpdatesAtStartup() const override { return {}; }
    void setCheckUpdatesAtStartup(bool) override {}
    QString Stereo() const override { return {}; }
    void setStereo(const QString &) override {}
    bool RadioOnAtExit() const override { return {}; }
    void setRadioOnAtExit(bool) override {}
    QString FilenameFormat() const override { return {}; }
    void setFilenameFormat(const QString &) override {}
    bool SaveDuplicates() const override { return {}; }
    void setSaveDuplicates(bool) override {}
    bool TaskBarMinimized() const override { return {}; }
    void setTaskBarMinimized(bool) override {}
    bool AGCEnabled() const override { return {}; }
    void setAGCEnabled(bool) override {}
    int AGCLowLevel() const override { return {}; }
    void setAGCLowLevel(int) override {}
    int AGCHighLevel() const override { return {}; }
    void setAGCHighLevel(int) override {}
    int AGCAttackTime() const override { return {}; }
    void setAGCAttackTime(int) override {}
    QString Devices() const override { return {}; }
    audio::Recorder * AudioRecord() override { return {}; }
    G726Options G726Format() const override { return {}; }
    void setG726Format(const G726Options &) override {}
    MP3Options MP3Format() const override { return {}; }
    void setMP3Format(const MP3Options &) override {}
    OggOptions OggFormat() const override { return {}; }
    void setOggFormat(const OggOptions &) override {}
    RAWOptions RAWFormat() const override { return {}; }
    void setRAWFormat(const RAWOptions &) override {}
    VOXOptions VOXFormat() const override { return {}; }
    void setVOXFormat(const VOXOptions &) override {}
    WAVOptions WAVFormat() const override { return {}; }
    void setWAVFormat(const WAVOptions &) override {}

    KeyTarget target;
    SettingsStore store;
    SettingsSection settings;
    int channel = 0;
    QList<int> tunes;
    bool recording = false;
    bool updateTimer = true;
    int channelListingBox = 1;
};

} // namespace solvenar::test
