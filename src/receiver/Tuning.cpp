/*
 * Tunes the receiver and keeps one guide request going to it. setChannelNumber runs one tune at a
 * time: tune pumps events, so a request that arrives meanwhile is parked in m_pendingChannel and
 * run after the current tune. RequestChannelInfo either enumerates while channels load or
 * alternates between the tuned channel and the next table row, and holds back while a reply is
 * awaited.
 */
#include "receiver/Tuning.h"

#include "platform/AppLog.h"
#include "platform/ChannelGrid.h"
#include "platform/Clock.h"
#include "receiver/AppState.h"
#include "receiver/ChannelListing.h"
#include "receiver/ReceiverLink.h"
#include "receiver/Timing.h"
#include "receiver/TunedChannelView.h"

#include <QCoreApplication>

#include <cstdlib>

namespace solvenar {

Tuning::Tuning(AppState &state, Clock &clock, AppLog &log, ReceiverLink &link)
    : m_state(state), m_clock(clock), m_log(log), m_link(link)
{
}

int Tuning::ChannelNumber() const
{
    return m_state.CurrentChannel;
}

void Tuning::setChannelNumber(int channel)
{
    if (channel < FirstChannel || channel > LastChannel)
        return;
    // Only the latest parked request survives: three requests during one tune leave just the last
    // in m_pendingChannel.
    if (m_tuning) {
        // The running tune yields to window events while it waits; a second one would nest in it.
        m_pendingChannel = channel;
        return;
    }
    m_tuning = true;
    tune(channel);
    // A tune below may park another request while it pumps events, so this loops until none is
    // left.
    while (m_pendingChannel != 0) {
        const int next = m_pendingChannel;
        m_pendingChannel = 0;
        tune(next);
    }
    m_tuning = false;
}

void Tuning::tune(int channel)
{
    // Re-choosing the tuned channel sends nothing and keeps the labels and the song state.
    if (channel == m_state.CurrentChannel)
        return;
    const ChannelRecord &record = m_state.table.recordOf(channel);
    m_state.CurrentChannel = channel;

    if (m_view) {
        m_view->setLblChannel(QString::number(channel) + QStringLiteral(": ") + record.Name);
        m_view->setLblGenre(record.Genre);
        m_view->setLblArtist(record.Artist);
        m_view->setLblSong(record.Song);
        m_view->setCaption(QStringLiteral("Solvenar"));
        m_view->TraySetTip(QStringLiteral("Solvenar"));
    }
    // The new labels can paint before the select command goes to the receiver.
    QCoreApplication::processEvents();
    m_state.ForceRefresh = true;
    m_link.pcrSelectChannel(channel);
    m_state.SongStartSeen = false;
    m_state.SkipSongDelay = true;
    selectChannelRow(channel);
}

void Tuning::selectChannelRow(int channel)
{
    if (!m_listing)
        return;
    const int row = findChannelRow(*m_listing, m_state.table.ChannelCount, channel);
    // A row of 0 means the channel has no grid row.
    if (row == 0)
        return;
    m_listing->setIgnoreMove(true);
    m_listing->grdChannels().selectChannelRow(row);
    m_listing->setIgnoreMove(false);
}

void Tuning::RequestChannelInfo()
{
    if (m_state.Loading || m_state.AppQuitting)
        return;
    const QDateTime now = m_clock.now();
    // The hold-back applies only while a reply is awaited and after a first poll. For example,
    // with a poll at 10 s and the clock now at 11 s, the wait is 1, so nothing is sent.
    if (m_link.pcrWaitingForResponse() && m_state.LastPollTime.isValid()) {
        // Both times are taken to the whole second; a clock set back counts as time passed, so that a
        // lost reply never stops the poll until the clock catches up.
        const qint64 waited = now.toSecsSinceEpoch() - m_state.LastPollTime.toSecsSinceEpoch();
        if (std::abs(waited) < timing::GuideRepeatSeconds)
            return;
    }
    QCoreApplication::processEvents();

    if (m_state.ChannelsLoading) {
        m_log.trace(QStringLiteral(" #RequestChannelInfo InitEnum ") + QString::number(m_state.LastChannelSeen));
        m_link.pcrEnumerateChannels(m_state.LastChannelSeen);
    } else if (m_pollToggle) {
        m_pollToggle = false;
        m_log.trace(QStringLiteral(" #RequestChannelInfo ") + QString::number(m_state.CurrentChannel));
        m_state.TunedAskedMs = m_clock.elapsedMs();
        m_link.pcrGetChannelInfo(m_state.CurrentChannel);
    } else {
        m_pollToggle = true;
        ++m_state.LastChannelSeen;
        // Past the last row it wraps to row 1. With 150 channels, 151 becomes 1.
        if (m_state.LastChannelSeen > m_state.table.ChannelCount || m_state.LastChannelSeen < 1
            || m_state.LastChannelSeen > ChannelTable::MaxRows)
            m_state.LastChannelSeen = 1;
        const int number = m_state.table.Channels[static_cast<size_t>(m_state.LastChannelSeen)].Number;
        m_log.trace(QStringLiteral(" #RequestChannelInfo Enum ") + QString::number(m_state.LastChannelSeen));
        // The row that holds the tuned channel counts as asking for it too.
        if (number == m_state.CurrentChannel)
            m_state.TunedAskedMs = m_clock.elapsedMs();
        m_link.pcrGetChannelInfo(number);
    }
    m_state.LastPollTime = m_clock.now();
}

} // namespace solvenar
