#pragma once

#include <QString>

namespace solvenar {

struct AppState;
class ChannelListing;

// The channel list file "ChannelList<unit>.txt" in the data folder: one line per channel, number,
// station name, two empty fields and genre separated by tabs, CR LF ended, in channel order, one byte
// per character. It fills the channel table at start-up and keeps it between runs.
class ChannelListFile
{
public:
    explicit ChannelListFile(AppState &state, ChannelListing *listing = nullptr);

    void setListing(ChannelListing *listing) { m_listing = listing; }
    void setMultiUnit(const QString &unit) { m_multiUnit = unit; }
    QString filePath() const;

    // Reads the file into the empty table and the listing's grid, selecting the tuned channel's row.
    void LoadChannels();
    // Rewrites the file from the table in channel order, or deletes it while ReloadChannels is set.
    // A table that was never loaded leaves the file as it is; a failed write leaves the old file whole.
    void SaveChannels();

    // The line of one channel as the file holds it, without its line end.
    static QString lineOf(int number, const QString &name, const QString &genre);

private:
    AppState &m_state;
    ChannelListing *m_listing;
    QString m_multiUnit;
};

} // namespace solvenar
