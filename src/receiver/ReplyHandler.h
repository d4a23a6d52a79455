#pragma once

#include <QString>

namespace solvenar {

// Receives the channel-information replies that the reply decoder cuts from the serial input.
// Called synchronously from inside the decoder's frame loop, once for every channel-information reply,
// with the texts already cleaned (zero bytes removed, CR/LF/TAB made blanks, trimmed, case fixed).
// Name is the station name. Channel 0 means the receiver has no channel after the one asked for.
class ChannelInfoHandler
{
public:
    virtual ~ChannelInfoHandler() = default;
    virtual void ChannelInfoReceived(int Channel, const QString &Genre, const QString &Name, const QString &Artist,
                                     const QString &Song) = 0;
};

// Receives the signal levels of every signal-quality reply, in percent (satellite 1, satellite 2,
// terrestrial). Called synchronously from inside the decoder's frame loop.
class SignalQualityHandler
{
public:
    virtual ~SignalQualityHandler() = default;
    virtual void SignalQualityReceived(int Sat1, int Sat2, int Ter) = 0;
};

} // namespace solvenar
