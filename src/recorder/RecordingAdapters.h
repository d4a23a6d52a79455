#pragma once

#include "recorder/RecordingPorts.h"

namespace solvenar {

class CaptureControl;
class ChannelGuide;
class MainWindow;
class ReceiverLink;

// The capture slots class as the main loop starts and stops it.
class CaptureSlotSwitch final : public CaptureSwitch
{
public:
    explicit CaptureSlotSwitch(CaptureControl &control) : m_control(control) {}
    int RecordStart(int index, const QString &fileName) override;
    void RecordStop(int index) override;
    void OpenInputAhead() override;
    void CloseInputAhead() override;

private:
    CaptureControl &m_control;
};

// The receiver link and the guide poll as the main loop and Record use them.
class ReceiverForRecording final : public RecordingLink
{
public:
    ReceiverForRecording(ReceiverLink &link, ChannelGuide &guide) : m_link(link), m_guide(guide) {}
    void RequestChannelInfo() override;
    int pcrChannel() const override;
    QString pcrArtist() const override;
    QString pcrSong() const override;
    QString pcrStation() const override;
    void pcrMute(bool on) override;

private:
    ReceiverLink &m_link;
    ChannelGuide &m_guide;
};

// The main window's settings properties and options in force, read at the moment of asking.
class MainWindowSettings final : public RecordingSettings
{
public:
    explicit MainWindowSettings(const MainWindow &window) : m_window(window) {}
    int MinSongLength() const override;
    int MaxSongLength() const override;
    int SongDelay() const override;
    QString FileDir() const override;
    QString FileFormat() const override;
    QString FilenameFormat() const override;
    bool SaveDuplicates() const override;
    QString FileFormatString() const override;
    bool CheckWholecut() const override;
    bool CheckCueslice() const override;
    bool CheckGrab() const override;
    bool CheckKill() const override;

private:
    const MainWindow &m_window;
};

} // namespace solvenar
