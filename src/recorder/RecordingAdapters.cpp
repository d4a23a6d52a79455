/*
 * Forwards the recording engine's ports to the objects behind them: the capture switch to the
 * capture slots class, the receiver port to the link and the guide poll, and the settings port to
 * the main window. Each call passes straight through and returns what its target returns, so every
 * value is read at the moment of asking. The adapters hold references only, so each target must
 * outlive its adapter.
 */
#include "recorder/RecordingAdapters.h"

#include "config/MainWindow.h"
#include "receiver/ChannelGuide.h"
#include "receiver/ReceiverLink.h"
#include "recorder/CaptureControl.h"

namespace solvenar {

int CaptureSlotSwitch::RecordStart(int index, const QString &fileName)
{
    // The slot's start result is returned as is: negative when it could not start.
    return m_control.RecordStart(index, fileName);
}

void CaptureSlotSwitch::RecordStop(int index)
{
    m_control.RecordStop(index);
}

void CaptureSlotSwitch::OpenInputAhead()
{
    m_control.OpenInputAhead();
}

void CaptureSlotSwitch::CloseInputAhead()
{
    m_control.CloseInputAhead();
}

void ReceiverForRecording::RequestChannelInfo()
{
    // The request goes to the guide, while the reply's fields below are read from the link.
    m_guide.RequestChannelInfo();
}

int ReceiverForRecording::pcrChannel() const
{
    return m_link.pcrChannel();
}

QString ReceiverForRecording::pcrArtist() const
{
    return m_link.pcrArtist();
}

QString ReceiverForRecording::pcrSong() const
{
    return m_link.pcrSong();
}

QString ReceiverForRecording::pcrStation() const
{
    return m_link.pcrStation();
}

void ReceiverForRecording::pcrMute(bool on)
{
    m_link.pcrMute(on);
}

int MainWindowSettings::MinSongLength() const
{
    return m_window.MinSongLength();
}

int MainWindowSettings::MaxSongLength() const
{
    return m_window.MaxSongLength();
}

int MainWindowSettings::SongDelay() const
{
    return m_window.SongDelay();
}

QString MainWindowSettings::FileDir() const
{
    return m_window.FileDir();
}

QString MainWindowSettings::FileFormat() const
{
    return m_window.FileFormat();
}

QString MainWindowSettings::FilenameFormat() const
{
    return m_window.FilenameFormat();
}

bool MainWindowSettings::SaveDuplicates() const
{
    return m_window.SaveDuplicates();
}

QString MainWindowSettings::FileFormatString() const
{
    return m_window.FileFormatString();
}

bool MainWindowSettings::CheckWholecut() const
{
    return m_window.CheckWholecut();
}

bool MainWindowSettings::CheckCueslice() const
{
    return m_window.CheckCueslice();
}

bool MainWindowSettings::CheckGrab() const
{
    return m_window.CheckGrab();
}

bool MainWindowSettings::CheckKill() const
{
    return m_window.CheckKill();
}

} // namespace solvenar
