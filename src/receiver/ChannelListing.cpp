/*
 * Finds which grid row of the channel listing shows a given channel. The grid is read again for
 * each row, because the pending events run between rows can re-sort or shrink it.
 */
#include "receiver/ChannelListing.h"

#include "platform/ChannelGrid.h"

#include <QCoreApplication>

namespace solvenar {

int findChannelRow(ChannelListing &listing, int tableRows, int channel)
{
    for (int row = 1; row <= tableRows; ++row) {
        QCoreApplication::processEvents();
        const ChannelGrid &grid = listing.grdChannels();
        if (row >= grid.Rows())
            return 0;
        if (grid.channelAt(row) == channel)
            return row;
    }
    return 0;
}

} // namespace solvenar
