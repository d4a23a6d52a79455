/*
 * Builds the guide's parts over the shared state and passes the listing, view and hand-over
 * pointers on to the parts that use them.
 */
#include "receiver/ChannelGuide.h"

#include "receiver/ReceiverLink.h"

namespace solvenar {

ChannelGuide::ChannelGuide(AppState &state, Clock &clock, AppLog &log, ReceiverLink &link)
    : m_link(link), m_tuning(state, clock, log, link), m_file(state), m_info(state, clock, log, link, m_tuning, m_file)
{
    // m_info is declared after m_tuning and m_file and so is built after them. The destructor
    // unregisters it, so the link keeps no pointer to it.
    m_link.setChannelInfoHandler(&m_info);
}

ChannelGuide::~ChannelGuide()
{
    m_link.setChannelInfoHandler(nullptr);
}

void ChannelGuide::setListing(ChannelListing *listing)
{
    m_tuning.setListing(listing);
    m_file.setListing(listing);
    m_info.setListing(listing);
}

void ChannelGuide::setView(TunedChannelView *view)
{
    m_tuning.setView(view);
    m_info.setView(view);
}

void ChannelGuide::setHandOver(RecordingHandOver *handOver)
{
    m_info.setHandOver(handOver);
}

} // namespace solvenar
