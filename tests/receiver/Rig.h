#pragma once

#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "receiver/AppState.h"
#include "receiver/ChannelGuide.h"
#include "receiver/ListingForTests.h"
#include "receiver/ReceiverLink.h"

namespace solvenar::test {

// The channel table's parts wired as the main window wires them, around a receiver link (its port
// closed until a test opens it on the emulator) and the listing and labels of the tests.
struct Rig
{
    explicit Rig(Clock &c)
        : clock(c), log(c), link(state, log, c), guide(state, c, log, link), tuning(guide.tuning()),
          file(guide.listFile()), info(guide.info())
    {
        guide.setListing(&listing);
        guide.setView(&view);
        guide.setHandOver(&view);
    }

    // Starts the enumeration as start-up does.
    void startEnumeration()
    {
        state.ChannelsLoading = true;
        state.LoadStage = 1;
        link.pcrEnumerateChannels(0);
    }

    Clock &clock;
    AppLog log;
    AppState state;
    ListingForTests listing;
    ViewForTests view;
    ReceiverLink link;
    ChannelGuide guide;
    Tuning &tuning;
    ChannelListFile &file;
    ChannelInfo &info;
};

} // namespace solvenar::test
