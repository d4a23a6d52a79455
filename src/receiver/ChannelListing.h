#pragma once

namespace solvenar {

class ChannelGrid;

// The channel listing as the receiver link sees it: the window that shows the channel table in its
// grid. frmChannels implements it. IgnoreMove set tells the listing that a change of the grid's
// selection comes from the program, not from the user choosing a channel.
class ChannelListing
{
public:
    virtual ~ChannelListing() = default;

    virtual bool ListingEnabled() const = 0;
    virtual void setListingEnabled(bool enabled) = 0;
    virtual bool IgnoreMove() const = 0;
    virtual void setIgnoreMove(bool ignore) = 0;
    // Puts the column widths and titles back and sorts by channel number.
    virtual void FormSetup() = 0;
    virtual ChannelGrid &grdChannels() = 0;
};

// Walks the grid rows 1 to `tableRows` for the row whose column 0 holds `channel`, letting pending
// events run before each row as the user may sort the grid meanwhile. 0 when no row shows it.
int findChannelRow(ChannelListing &listing, int tableRows, int channel);

} // namespace solvenar
