#pragma once

#include <QString>

namespace solvenar {

struct AppState;
class AppLog;
class ChannelListing;
class ReceiverLink;
class Clock;
class TunedChannelView;

// Tuning (the main window's ChannelNumber) and the guide poll that keeps one channel-information
// request going to the receiver on each main-loop tick.
class Tuning
{
public:
    // The channels the receiver can tune.
    static constexpr int FirstChannel = 1;
    static constexpr int LastChannel = 255;

    Tuning(AppState &state, Clock &clock, AppLog &log, ReceiverLink &link);

    void setListing(ChannelListing *listing) { m_listing = listing; }
    void setView(TunedChannelView *view) { m_view = view; }

    int ChannelNumber() const;
    // Tunes the receiver to a channel (1 to 255; others are refused) and brings the labels and the
    // listing's selection to it. A request made while a tune still waits for the receiver is carried
    // out when that tune has finished.
    void setChannelNumber(int channel);
    // True while a tune waits for the receiver.
    bool TuneInProgress() const { return m_tuning; }

    // The guide poll, called on every main-loop tick.
    void RequestChannelInfo();

    // Selects a channel's grid row (station name to genre) without the listing taking it for a
    // choice of the user; a channel without a row leaves the selection alone.
    void selectChannelRow(int channel);

private:
    void tune(int channel);

    AppState &m_state;
    Clock &m_clock;
    AppLog &m_log;
    ReceiverLink &m_link;
    ChannelListing *m_listing = nullptr;
    TunedChannelView *m_view = nullptr;
    bool m_pollToggle = false;
    bool m_tuning = false;
    int m_pendingChannel = 0;
};

} // namespace solvenar
