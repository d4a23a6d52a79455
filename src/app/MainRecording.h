#pragma once

#include "recorder/RecordingAdapters.h"
#include "recorder/RecordingEngine.h"
#include "recorder/RecordingPorts.h"

#include <QObject>

namespace solvenar {

class CaptureControl;
class ChannelGuide;
class Clock;
class ReceiverLink;
class frmSolvenar;

// The main window's labels, buttons, timer, tray tip, Mute menu and the channel listing's grid as
// the recording engine shows its work on them (the grid is the listing the window holds, if any).
class MainRecordingView final : public RecordingView
{
public:
    explicit MainRecordingView(frmSolvenar &window) : m_window(window) {}

    bool UpdateTimerEnabled() const override;
    void setUpdateTimerEnabled(bool on) override;
    QString lblChannelCaption() const override;
    void setLblChannel(const QString &text) override;
    QString lblGenreCaption() const override;
    void setLblGenre(const QString &text) override;
    void setLblArtist(const QString &text) override;
    void setLblSong(const QString &text) override;
    void setCaption(const QString &text) override;
    void TraySetTip(const QString &tip) override;
    QString lblRecordingCaption() const override;
    void setLblRecordingCaption(const QString &text) override;
    void setLblRecordingVisible(bool visible) override;
    void setLblClockCaption(const QString &text) override;
    void setLblClockVisible(bool visible) override;
    void setCmdRecordEnabled(bool enabled) override;
    void setCmdStopEnabled(bool enabled) override;
    void setCounterCaptions(const QString &recorded, const QString &tooShort, const QString &tooLong,
                            const QString &restricted) override;
    bool mnuMuteChecked() const override;
    void setMnuMuteChecked(bool checked) override;
    QString gridText(int row, int col) const override;
    void setGridText(int row, int col, const QString &text) override;

private:
    frmSolvenar &m_window;
};

// The recording engine as the main window composes it: tmrUpdate runs its tick, the Record and Stop
// buttons (and every caller of cmdRecord_Click and cmdStop_Click) reach its handlers. Start-up makes
// one once the receiver link, the channel guide and the capture slots exist.
class MainRecording : public QObject
{
    Q_OBJECT
public:
    MainRecording(frmSolvenar &window, CaptureControl &capture, ReceiverLink &link, ChannelGuide &guide,
                  Clock &clock);
    ~MainRecording() override;

    RecordingEngine &engine() { return m_engine; }

private:
    frmSolvenar &m_window;
    CaptureSlotSwitch m_switch;
    ReceiverForRecording m_receiver;
    MainWindowSettings m_settings;
    MainRecordingView m_view;
    RecordingEngine m_engine;
};

} // namespace solvenar
