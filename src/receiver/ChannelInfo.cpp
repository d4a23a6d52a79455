/*
 * Turns each channel-information reply from the link into changes of the shared channel table, the
 * listing's grid and the tuned channel's labels. ChannelInfoReceived filters the reply and marks
 * the state busy. handle then sends it to the enumeration's end handling, to addChannel for a new
 * channel, or to the update of a known one. When the enumeration has read the receiver's list
 * three times, finishEnumeration prunes unseen channels, saves the list and hands over to
 * recording. Listing, view and hand-over are pointers set after construction; each step skips its
 * part while the one it needs is null.
 */
#include "receiver/ChannelInfo.h"

#include "platform/AppLog.h"
#include "platform/ChannelGrid.h"
#include "platform/Clock.h"
#include "receiver/AppState.h"
#include "receiver/ChannelListFile.h"
#include "receiver/ChannelListing.h"
#include "receiver/ReceiverLink.h"
#include "receiver/TunedChannelView.h"
#include "receiver/Tuning.h"

#include <QCoreApplication>

namespace solvenar {

namespace {

// Fewer channels than this after the enumeration means the receiver's line-up was not read whole.
constexpr int MinimumChannels = 10;

// The caption that marks a Record pressed before the channel list was complete; finishEnumeration
// compares against it.
const QString &waitingForChannelLoad()
{
    static const QString text = QStringLiteral("Waiting for channel load");
    return text;
}

// A text that matches no artist or title, so that the main loop sees a song change.
const QString &noSong()
{
    static const QString text = QStringLiteral("xyzzy");
    return text;
}

// Row of a channel in the table, 0 when it has none (or the index names no row in use).
int rowInUse(const ChannelTable &table, int channel)
{
    // An index entry beyond ChannelCount counts as no row.
    const int row = table.rowOf(channel);
    return row >= 1 && row <= table.ChannelCount && row <= ChannelTable::MaxRows ? row : 0;
}

} // namespace

ChannelInfo::ChannelInfo(AppState &state, Clock &clock, AppLog &log, ReceiverLink &link, Tuning &tuning,
                         ChannelListFile &listFile)
    : m_state(state), m_clock(clock), m_log(log), m_link(link), m_tuning(tuning), m_listFile(listFile)
{
}

void ChannelInfo::ChannelInfoReceived(int channel, const QString &genre, const QString &name,
                                      const QString &artist, const QString &song)
{
    // The poll time is stamped for every reply, even while quitting and for channels dropped
    // below.
    m_state.LastPollTime = m_clock.now();
    if (m_state.AppQuitting)
        return;
    // The receiver's channel 2 is never kept; the enumeration only steps over it.
    if (channel == 2) {
        if (m_state.ChannelsLoading)
            m_state.LastChannelSeen = 2;
        return;
    }
    // Out-of-range numbers are ignored, so every channel that reaches handle can index
    // ChannelIndex directly.
    if (channel < 0 || channel > ChannelTable::MaxRows)
        return;
    // InfoBusy stays set through all of handle, including the events handle processes while it
    // applies the reply.
    m_state.InfoBusy = true;
    handle(channel, genre, name, artist, song);
    m_state.InfoBusy = false;
}

void ChannelInfo::handle(int channel, const QString &genre, const QString &name, const QString &artist,
                         const QString &song)
{
    // During the enumeration every reply, the end marker included, records how far the receiver's
    // list has come.
    if (m_state.ChannelsLoading) {
        m_state.LastChannelSeen = channel;
        if (m_listing && !m_listing->ListingEnabled())
            m_listing->setListingEnabled(true);
        if (channel == 0) {
            // Each end marker counts one pass. Stages 1 and 2 start a new pass from channel 0, and
            // stage 3 finishes, so the list is read three times before pruning.
            ++m_state.LoadStage;
            if (m_state.LoadStage >= 3)
                finishEnumeration();
            else
                m_link.pcrEnumerateChannels(0);
            return;
        }
    } else if (channel == 0) {
        // Outside the enumeration the end marker carries nothing to store.
        return;
    }

    // The main loop tells by this whether the tuned song was confirmed after it was held up.
    if (channel == m_state.CurrentChannel)
        m_state.TunedAnswerAskedMs = m_state.TunedAskedMs;

    ChannelTable &table = m_state.table;
    // A channel whose index entry points past ChannelCount is added anew rather than updated.
    const int row = rowInUse(table, channel);
    if (row == 0) {
        addChannel(channel, genre, name, artist, song);
    } else {
        ChannelRecord &record = table.Channels[static_cast<size_t>(row)];
        // Genre changes are ignored for channel 1, whose stored genre is always empty.
        const bool changed = artist != record.Artist || song != record.Song || name != record.Name
                             || (channel != 1 && genre != record.Genre);
        record.Artist = artist;
        record.Song = song;
        record.Genre = channel == 1 ? QString() : genre;
        record.Name = name;
        record.Seen = true;

        QCoreApplication::processEvents();
        // The redraw is skipped only when the tuned channel's artist and song are both known, this
        // reply changed nothing and no refresh was forced. For example, a repeated identical reply
        // touches neither the grid nor the labels.
        const bool quiet = !m_state.CurrentArtist.isEmpty() && !m_state.CurrentSong.isEmpty() && !changed
                           && !m_state.ForceRefresh;
        if (!quiet) {
            refreshGridRow(channel);
            if (channel == m_state.CurrentChannel)
                showTunedChannel(channel, artist, song);
        }
    }
    QCoreApplication::processEvents();
}

void ChannelInfo::addChannel(int channel, const QString &genre, const QString &name, const QString &artist,
                             const QString &song)
{
    ChannelTable &table = m_state.table;
    // A full table drops the new channel entirely: no row, no index entry and no grid line.
    if (table.ChannelCount >= ChannelTable::MaxRows)
        return;
    // Rows are appended in arrival order. The first new channel takes row 1 and the next takes row
    // 2, whatever their numbers.
    const int row = ++table.ChannelCount;
    ChannelRecord &record = table.Channels[static_cast<size_t>(row)];
    record.Number = channel;
    record.Name = name;
    record.Genre = channel == 1 ? QString() : genre;
    record.Artist = artist;
    record.Song = song;
    record.Seen = true;
    table.ChannelIndex[static_cast<size_t>(channel)] = row;
    // A table filled by the receiver counts as loaded, so it may later be saved over the list
    // file.
    table.Loaded = true;

    if (!m_listing)
        return;
    ChannelGrid &grid = m_listing->grdChannels();
    // Moves are ignored while the line is added and selected, so this does not look like the user
    // picking a channel.
    m_listing->setIgnoreMove(true);
    // The grid shows the genre as received, also for channel 1, until the row is next refreshed.
    grid.AddItem(QString::number(channel) + QStringLiteral("\t ") + name + QStringLiteral("\t ") + artist
                 + QStringLiteral("\t ") + song + QStringLiteral("\t ") + genre);
    // Grid row 0 is kept fixed; prune treats the grid rows from 1 on as channels.
    if (grid.FixedRows() == 0)
        grid.setFixedRows(1);
    if (channel == m_state.CurrentChannel) {
        // The row just appended is the grid's last, whatever order the user sorted the rest in.
        grid.selectChannelRow(grid.Rows() - 1);
    }
    m_listing->setIgnoreMove(false);
}

void ChannelInfo::refreshGridRow(int channel)
{
    if (!m_listing)
        return;
    // A result of 0 means the grid has no line for the channel, and nothing is redrawn.
    const int row = findChannelRow(*m_listing, m_state.table.ChannelCount, channel);
    if (row == 0)
        return;
    ChannelGrid &grid = m_listing->grdChannels();
    const ChannelRecord &record = m_state.table.recordOf(channel);
    const QString blank = QStringLiteral(" ");
    m_listing->setIgnoreMove(true);
    // An empty name leaves the shown name as it was. The other columns are always rewritten, also
    // to blank.
    if (!record.Name.isEmpty())
        grid.setTextMatrix(row, 1, blank + record.Name);
    grid.setTextMatrix(row, 2, blank + record.Artist);
    grid.setTextMatrix(row, 3, blank + record.Song);
    grid.setTextMatrix(row, 4, blank + record.Genre);
    m_listing->setIgnoreMove(false);
}

void ChannelInfo::showTunedChannel(int channel, const QString &artist, const QString &song)
{
    // Showing the tuned channel uses up a forced refresh. It also stores the song that the next
    // quiet check looks at.
    m_state.ForceRefresh = false;
    m_state.CurrentArtist = artist;
    m_state.CurrentSong = song;
    if (!m_view)
        return;
    const ChannelRecord &record = m_state.table.recordOf(channel);
    // The labels come from the stored record, which handle has already updated.
    m_view->setLblChannel(QString::number(m_state.CurrentChannel) + QStringLiteral(": ") + record.Name);
    m_view->setLblGenre(record.Genre);
    m_view->setLblArtist(record.Artist);
    m_view->setLblSong(record.Song);
    m_view->setCaption(QStringLiteral("Solvenar: ") + record.Artist);
    m_view->TraySetTip(QStringLiteral("Solvenar: ") + m_view->lblRecordingCaption() + QStringLiteral("\r\n")
                       + record.Artist + QStringLiteral(" - ") + record.Song);
}

void ChannelInfo::finishEnumeration()
{
    m_state.ChannelsLoading = false;
    m_log.doLog(QStringLiteral("Channels loaded: ") + QString::number(m_state.table.ChannelCount));
    prune();
    // A short line-up falls back to channel 1 and asks for the channels to be read again.
    if (m_state.table.ChannelCount < MinimumChannels) {
        m_tuning.setChannelNumber(1);
        m_state.ReloadChannels = true;
    }
    // Saving comes after pruning, so the file holds only channels the receiver answered for.
    m_listFile.SaveChannels();
    m_state.ForceSongCut = true;

    // A Record pressed while the channels were still loading is carried out now that the list is
    // known.
    const bool recordPending = m_view && m_view->lblRecordingCaption() == waitingForChannelLoad();
    if (recordPending) {
        // When CheckWholecut returns true, the current song becomes the main loop's last song, so
        // the loop finds no change for it.
        if (m_handOver && m_handOver->CheckWholecut()) {
            m_state.LastArtist = m_state.CurrentArtist;
            m_state.LastSong = m_state.CurrentSong;
        }
        if (m_handOver)
            m_handOver->cmdRecord_Click();
    } else {
        // Without a pending Record, both last texts get the never-matching text, so the main
        // loop's next comparison sees a song change.
        m_state.LastArtist = noSong();
        m_state.LastSong = noSong();
    }
}

void ChannelInfo::prune()
{
    ChannelTable &table = m_state.table;
    // Unseen rows that no grid row leads to (a damaged list file's repeated lines, which the index
    // names only once) leave the table as well.
    const auto sweepTable = [this, &table] {
        // The row counter advances only past kept rows, because removeRow moves the next record
        // into the same row.
        for (int row = 1; row <= table.ChannelCount;) {
            if (table.Channels[static_cast<size_t>(row)].Seen)
                ++row;
            else
                removeRow(row);
        }
    };
    // Without a listing, only the table is swept.
    if (!m_listing) {
        sweepTable();
        return;
    }

    // Removing rows must not look like the user choosing another channel.
    m_listing->setIgnoreMove(true);
    ChannelGrid &grid = m_listing->grdChannels();
    for (int row = 1; row < grid.Rows();) {
        const int number = grid.channelAt(row);
        // A grid line whose channel has no row in use reads row 0, the empty record whose Seen is
        // false, so that line is removed too.
        const int tableRow = rowInUse(table, number);
        if (table.Channels[static_cast<size_t>(tableRow)].Seen) {
            ++row;
            continue;
        }
        // The next grid line moves up into this row, so the counter stays put.
        grid.RemoveItem(row);
        if (tableRow != 0)
            removeRecord(number);
    }
    sweepTable();
    m_listing->setIgnoreMove(false);
    // Once the grid has shrunk, the tuned channel's line is selected again through Tuning.
    m_tuning.selectChannelRow(m_state.CurrentChannel);
}

void ChannelInfo::removeRecord(int channel)
{
    const int row = rowInUse(m_state.table, channel);
    if (row == 0)
        return;
    removeRow(row);
    m_state.table.ChannelIndex[static_cast<size_t>(channel)] = 0;
}

void ChannelInfo::removeRow(int row)
{
    ChannelTable &table = m_state.table;
    if (row < 1 || row > table.ChannelCount)
        return;
    const int number = table.Channels[static_cast<size_t>(row)].Number;
    // If the index gives this number another row, as with a repeated line, that entry is left
    // alone.
    if (table.rowOf(number) == row)
        table.ChannelIndex[static_cast<size_t>(number)] = 0;
    // The records above shift down one row, and their index entries follow. For example, removing
    // row 2 of 4 moves rows 3 and 4 to rows 2 and 3 and leaves ChannelCount at 3.
    for (int r = row; r < table.ChannelCount; ++r) {
        ChannelRecord &moved = table.Channels[static_cast<size_t>(r)];
        moved = table.Channels[static_cast<size_t>(r + 1)];
        if (moved.Number >= 0 && moved.Number <= ChannelTable::MaxRows)
            table.ChannelIndex[static_cast<size_t>(moved.Number)] = r;
    }
    // The freed last row is reset to an empty record, so it keeps no old texts.
    table.Channels[static_cast<size_t>(table.ChannelCount)] = ChannelRecord{};
    --table.ChannelCount;
}

} // namespace solvenar
