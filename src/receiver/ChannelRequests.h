#pragma once

namespace solvenar {

// The receiver operations that tuning and the guide poll send (the receiver link provides them).
class ChannelRequests
{
public:
    virtual ~ChannelRequests() = default;

    // Tunes and waits for the receiver to confirm; false when no confirmation came.
    virtual bool pcrSelectChannel(int channel) = 0;
    // Asks for one channel's information; the reply arrives later through ChannelInfoReceived.
    virtual bool pcrGetChannelInfo(int channel) = 0;
    // Asks for the information of the channel after the one given (0: the first channel).
    virtual bool pcrEnumerateChannels(int channel) = 0;
    // A request has been sent and no reply frame has come since.
    virtual bool pcrWaitingForResponse() const = 0;
};

} // namespace solvenar
