#pragma once

#include "platform/ChannelGrid.h"
#include "receiver/ChannelListing.h"
#include "receiver/TunedChannelView.h"

#include <QObject>
#include <QStringList>

namespace solvenar::test {

// The channel listing as the receiver link drives it: a real grid, with every selection move that
// the listing would take for the user's choice of a channel (IgnoreMove clear) counted.
class ListingForTests : public ChannelListing
{
public:
    ListingForTests()
    {
        QObject::connect(&grid, &ChannelGrid::RowColChange, [this] {
            if (!ignoreMove)
                ++userMoves;
        });
    }
    bool ListingEnabled() const override { return enabled; }
    void setListingEnabled(bool on) override { enabled = on; }
    bool IgnoreMove() const override { return ignoreMove; }
    void setIgnoreMove(bool ignore) override { ignoreMove = ignore; }
    void FormSetup() override
    {
        ++formSetups;
        const QStringList titles{QStringLiteral("CH"), QStringLiteral("Station Name"), QStringLiteral("Artist"),
                                 QStringLiteral("Song"), QStringLiteral("Station Genre")};
        for (int c = 0; c < titles.size(); ++c)
            grid.setTextMatrix(0, c, titles.at(c));
    }
    ChannelGrid &grdChannels() override { return grid; }

    // Column c of every data row, in grid order.
    QStringList column(int c) const
    {
        QStringList cells;
        for (int r = 1; r < grid.Rows(); ++r)
            cells << grid.TextMatrix(r, c);
        return cells;
    }
    // The channel of the selected row, 0 when none is selected.
    int selectedChannel() const { return grid.Row() >= 1 ? grid.channelAt(grid.Row()) : 0; }

    ChannelGrid grid;
    bool enabled = true;
    bool ignoreMove = false;
    int userMoves = 0;
    int formSetups = 0;
};

// The main window's labels, caption and tray tip, and Record, as the channel table drives them.
class ViewForTests : public TunedChannelView, public RecordingHandOver
{
public:
    void setLblChannel(const QString &text) override { lblChannel = text; }
    void setLblGenre(const QString &text) override { lblGenre = text; }
    void setLblArtist(const QString &text) override { lblArtist = text; }
    void setLblSong(const QString &text) override { lblSong = text; }
    void setCaption(const QString &text) override { caption = text; }
    void TraySetTip(const QString &text) override { trayTip = text; }
    QString lblRecordingCaption() const override { return lblRecording; }
    bool CheckWholecut() const override { return wholecut; }
    void cmdRecord_Click() override { ++recordClicks; }

    QString lblChannel, lblGenre, lblArtist, lblSong, caption, trayTip, lblRecording;
    bool wholecut = false;
    int recordClicks = 0;
};

} // namespace solvenar::test
