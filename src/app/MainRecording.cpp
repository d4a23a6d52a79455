/*
 * MainRecordingView fits the main window's widgets to the view the recording engine is given. Each
 * of its getters and setters forwards to a label, button, menu item, the update timer or the
 * channel listing's grid. MainRecording builds the engine from the capture control, receiver link,
 * channel guide, clock, the window's state, restrictions and log, and this view. It then routes
 * the update timer's ticks and the record and stop buttons into the engine. Its destructor clears
 * the record and stop handlers, so the window no longer calls into an engine that is being
 * destroyed.
 */
#include "app/MainRecording.h"

#include "app/StatusClock.h"
#include "app/frmSolvenar.h"
#include "platform/ChannelGrid.h"
#include "receiver/ChannelListing.h"
#include "recorder/CaptureControl.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace solvenar {

bool MainRecordingView::UpdateTimerEnabled() const
{
    // The engine's update timer is the window's tmrUpdate; enabled means it is running.
    return m_window.tmrUpdate().isActive();
}

void MainRecordingView::setUpdateTimerEnabled(bool on)
{
    if (on)
        m_window.tmrUpdate().start();
    else
        m_window.tmrUpdate().stop();
}

QString MainRecordingView::lblChannelCaption() const
{
    return m_window.lblChannel->text();
}

void MainRecordingView::setLblChannel(const QString &text)
{
    m_window.setLblChannel(text);
}

QString MainRecordingView::lblGenreCaption() const
{
    return m_window.lblGenre->text();
}

void MainRecordingView::setLblGenre(const QString &text)
{
    m_window.setLblGenre(text);
}

void MainRecordingView::setLblArtist(const QString &text)
{
    m_window.setLblArtist(text);
}

void MainRecordingView::setLblSong(const QString &text)
{
    m_window.setLblSong(text);
}

void MainRecordingView::setCaption(const QString &text)
{
    m_window.setCaption(text);
}

void MainRecordingView::TraySetTip(const QString &tip)
{
    m_window.TraySetTip(tip);
}

QString MainRecordingView::lblRecordingCaption() const
{
    return m_window.lblRecording->text();
}

void MainRecordingView::setLblRecordingCaption(const QString &text)
{
    m_window.lblRecording->setText(text);
}

void MainRecordingView::setLblRecordingVisible(bool visible)
{
    m_window.lblRecording->setVisible(visible);
}

void MainRecordingView::setLblClockCaption(const QString &text)
{
    m_window.lblClock->setText(text);
}

void MainRecordingView::setLblClockVisible(bool visible)
{
    m_window.lblClock->setVisible(visible);
}

void MainRecordingView::setCmdRecordEnabled(bool enabled)
{
    m_window.cmdRecord->setEnabled(enabled);
}

void MainRecordingView::setCmdStopEnabled(bool enabled)
{
    m_window.cmdStop->setEnabled(enabled);
}

void MainRecordingView::setCounterCaptions(const QString &recorded, const QString &tooShort, const QString &tooLong,
                                           const QString &restricted)
{
    m_window.lblRecorded->setText(recorded);
    m_window.lblTooShort->setText(tooShort);
    m_window.lblTooLong->setText(tooLong);
    m_window.lblRestricted->setText(restricted);
}

bool MainRecordingView::mnuMuteChecked() const
{
    // The window may have no mute item; the engine then reads it as not ticked, and setting the
    // tick is skipped.
    return m_window.mnuMute && m_window.mnuMute->isChecked();
}

void MainRecordingView::setMnuMuteChecked(bool checked)
{
    if (m_window.mnuMute)
        m_window.mnuMute->setChecked(checked);
}

QString MainRecordingView::gridText(int row, int col) const
{
    // With no listing, or a row outside 0 to Rows() - 1, the result is an empty string; the column
    // is not checked here.
    ChannelListing *listing = m_window.channelListing();
    if (!listing)
        return QString();
    const ChannelGrid &grid = listing->grdChannels();
    return row >= 0 && row < grid.Rows() ? grid.TextMatrix(row, col) : QString();
}

void MainRecordingView::setGridText(int row, int col, const QString &text)
{
    ChannelListing *listing = m_window.channelListing();
    if (!listing)
        return;
    ChannelGrid &grid = listing->grdChannels();
    // Writes to a row out of range, or with no listing, are dropped without notice.
    if (row >= 0 && row < grid.Rows())
        grid.setTextMatrix(row, col, text);
}

MainRecording::MainRecording(frmSolvenar &window, CaptureControl &capture, ReceiverLink &link, ChannelGuide &guide,
                             Clock &clock)
    : m_window(window), m_switch(capture), m_receiver(link, guide), m_settings(window), m_view(window),
      m_engine(window.state(), capture.capture(), m_settings, m_switch, m_receiver, window.restrictions(), clock,
               window.log(), m_view)
{
    // Each timeout of the window's update timer runs one engine update.
    connect(&window.tmrUpdate(), &QTimer::timeout, this, [this] { m_engine.tmrUpdate_Timer(); });
    window.setRecordHandler([this] { m_engine.cmdRecord_Click(); });
    window.setStopHandler([this] { m_engine.cmdStop_Click(); });
    // The status clock is pointed at the capture's slots, which it then reads.
    window.statusClock().setCaptureSlots(&capture.capture());
}

MainRecording::~MainRecording()
{
    // Empty handlers stop the window's record and stop buttons from reaching the engine after this
    // object is gone.
    m_window.setRecordHandler({});
    m_window.setStopHandler({});
}

} // namespace solvenar
