#pragma once

#include "receiver/ChannelInfo.h"
#include "receiver/ChannelListFile.h"
#include "receiver/Tuning.h"

namespace solvenar {

// The channel table's working parts as the main window holds them: tuning and the guide poll, the
// channel list file, and the handler of the receiver's channel-information replies, which it hands to
// the receiver link. The main window gives it the listing and itself (labels, tray tip, Record).
class ChannelGuide
{
public:
    ChannelGuide(AppState &state, Clock &clock, AppLog &log, ReceiverLink &link);
    ~ChannelGuide();
    ChannelGuide(const ChannelGuide &) = delete;
    ChannelGuide &operator=(const ChannelGuide &) = delete;

    void setListing(ChannelListing *listing);
    void setView(TunedChannelView *view);
    void setHandOver(RecordingHandOver *handOver);
    void setMultiUnit(const QString &unit) { m_file.setMultiUnit(unit); }

    int ChannelNumber() const { return m_tuning.ChannelNumber(); }
    void setChannelNumber(int channel) { m_tuning.setChannelNumber(channel); }
    void RequestChannelInfo() { m_tuning.RequestChannelInfo(); }
    void LoadChannels() { m_file.LoadChannels(); }
    void SaveChannels() { m_file.SaveChannels(); }

    Tuning &tuning() { return m_tuning; }
    ChannelListFile &listFile() { return m_file; }
    ChannelInfo &info() { return m_info; }

private:
    ReceiverLink &m_link;
    Tuning m_tuning;
    ChannelListFile m_file;
    ChannelInfo m_info;
};

} // namespace solvenar
