#pragma once

#include "receiver/ReplyHandler.h"

#include <QString>

namespace solvenar {

struct AppState;
class AppLog;
class ChannelListFile;
class ChannelListing;
class ReceiverLink;
class Clock;
class RecordingHandOver;
class TunedChannelView;
class Tuning;

// Keeps the channel table, the listing's grid and the tuned channel's labels up to date from the
// receiver's channel-information replies, and runs the start-up enumeration of all channels to its
// end: pruning the channels the receiver no longer has, saving the list and handing over to recording.
class ChannelInfo : public ChannelInfoHandler
{
public:
    ChannelInfo(AppState &state, Clock &clock, AppLog &log, ReceiverLink &link, Tuning &tuning,
                ChannelListFile &listFile);

    void setListing(ChannelListing *listing) { m_listing = listing; }
    void setView(TunedChannelView *view) { m_view = view; }
    void setHandOver(RecordingHandOver *handOver) { m_handOver = handOver; }

    // One reply: the channel (0: the receiver's list has ended) and its texts as decoded.
    void ChannelInfoReceived(int channel, const QString &genre, const QString &name, const QString &artist,
                             const QString &song) override;

private:
    void handle(int channel, const QString &genre, const QString &name, const QString &artist,
                const QString &song);
    void addChannel(int channel, const QString &genre, const QString &name, const QString &artist,
                    const QString &song);
    void refreshGridRow(int channel);
    void showTunedChannel(int channel, const QString &artist, const QString &song);
    void finishEnumeration();
    void prune();
    void removeRecord(int channel);
    void removeRow(int row);

    AppState &m_state;
    Clock &m_clock;
    AppLog &m_log;
    ReceiverLink &m_link;
    Tuning &m_tuning;
    ChannelListFile &m_listFile;
    ChannelListing *m_listing = nullptr;
    TunedChannelView *m_view = nullptr;
    RecordingHandOver *m_handOver = nullptr;
};

} // namespace solvenar
