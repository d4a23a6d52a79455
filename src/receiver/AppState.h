#pragma once

#include <QDateTime>
#include <QString>

#include <array>

namespace solvenar {

// One channel of the receiver's line-up.
struct ChannelRecord
{
    int Number = 0;
    QString Name;
    QString Genre; // always empty for channel 1
    QString Artist;
    QString Song;
    bool Seen = false; // a reply for this channel arrived since start-up
};

// The channel table: rows 1..ChannelCount of Channels are in use, row 0 is the empty record that a
// channel without a row reads as; ChannelIndex maps a channel number (0..1000) to its row, 0 for none.
struct ChannelTable
{
    static constexpr int MaxRows = 1000;

    std::array<ChannelRecord, MaxRows + 1> Channels{};
    std::array<int, MaxRows + 1> ChannelIndex{};
    int ChannelCount = 0;
    // Filled from the channel list file or by the receiver: a table never loaded is never saved
    // over the file.
    bool Loaded = false;

    // Row of a channel number, 0 when it has none or lies outside the index.
    int rowOf(int channel) const
    {
        return channel >= 0 && channel <= MaxRows ? ChannelIndex[static_cast<size_t>(channel)] : 0;
    }
    // The record of a channel number; the empty row 0 when it has none.
    const ChannelRecord &recordOf(int channel) const
    {
        const int row = rowOf(channel);
        return Channels[static_cast<size_t>(row >= 0 && row <= MaxRows ? row : 0)];
    }
};

// The state that the receiver link, the main loop and the windows share. One object, owned by the
// main window and handed by reference to whoever needs it; flags follow the names the code is
// organised around so that each can be traced to its readers and writers.
struct AppState
{
    // Set by the first close request and never cleared: handlers return at once while it is set.
    bool AppQuitting = false;
    // The close comes from the system (a signal), not from the user: no window asks anything on the
    // way out, and unsaved edits are dropped. Never cleared.
    bool CloseBySystem = false;

    ChannelTable table;
    int CurrentChannel = 0;

    // The tuned channel's song as the receiver reports it.
    QString CurrentArtist;
    QString CurrentSong;

    // Channel enumeration and guide poll.
    bool ChannelsLoading = false;
    int LoadStage = 0;
    int LastChannelSeen = 0;
    QDateTime LastPollTime;
    // On the monotonic clock (Clock::elapsedMs): when the tuned channel's information was last asked
    // for, and when the request was made that its latest reply answers (-1 for none).
    qint64 TunedAskedMs = -1;
    qint64 TunedAnswerAskedMs = -1;
    bool InfoBusy = false;
    bool ForceRefresh = false;
    bool ReloadChannels = false;

    // The main loop's view of the song and its cut flags.
    QString LastArtist;
    QString LastSong;
    bool RecordOn1 = false;
    bool RecordOn2 = false;
    bool WaitingForNextSong = false;
    bool StartedMidSong = false;
    bool StopPending = false;
    bool CurrentIncomplete = false;
    bool SongStartSeen = false;
    bool SkipSongDelay = false;
    bool ForceSongCut = false;
    bool InQuitTimer = false;
    bool Loading = false;
    int SettleTicks = 0;
    QDateTime SongStartTime;
    QDateTime SessionStart;

    // Songs kept and dropped since Record.
    int Recorded = 0;
    int TooShort = 0;
    int TooLong = 0;
    int Restricted = 0;
};

} // namespace solvenar
