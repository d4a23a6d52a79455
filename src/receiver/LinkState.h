#pragma once

#include <QByteArray>
#include <QString>

namespace solvenar {

// The receiver link's state that the reply decoder writes and the receiver operations read.
// All flags are false, texts empty and numbers 0 at start.
struct LinkState
{
    // Set by every send, cleared after every frame cut from the input and by opening, closing or
    // searching the port.
    bool pcrWaitingForResponse = false;
    // The whole last frame cut from the input, trailer included.
    QByteArray pcrLastResponse;

    bool PowerAck = false;      // a power reply (on or off) arrived
    QString CachedRadioID;      // 8 characters as received; emptied by the port search
    bool RadioIDAck = false;
    bool PowerOffReject = false; // the receiver refused because it is off
    bool MuteAck = false;        // never cleared
    bool ChannelSetAck = false;  // never cleared
    int ChannelSetNumber = 0;

    // The latest channel-information reply, whatever its channel.
    int Channel = 0;
    QString Station;
    QString Genre;
    QString Artist;
    QString Song;

    // The latest signal reply, in percent.
    int Sat1SignalQuality = 0;
    int Sat2SignalQuality = 0;
    int TerSignalQuality = 0;
};

} // namespace solvenar
