/*
 * Makes up song changes for a demonstration line-up from a seeded QRandomGenerator, so the same
 * seed and the same calls give the same songs. next() walks the line-up and, for each channel that
 * has a song and is not channel 1, lays changes at random gaps across the requested span. Each
 * change gets a new name from artist() and title(), which join words from fixed lists. The changes
 * of all channels are then merged into one list ordered by time.
 */
#include "DemoPlaylist.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace solvenar::emulator {

namespace {

// Short enough that every artist and title fits the receiver's 16-character fields.
constexpr std::array firstNames{"Mara", "Jonah", "Lena", "Otis", "Ruby", "Felix", "Nadia", "Cyrus", "Ivy", "Theo"};
constexpr std::array lastNames{"Vale", "Brook", "Hart", "Quinn", "Stone", "Reyes", "Lund", "Moss", "Crane", "Wilde"};
constexpr std::array bands{"The Lanterns", "Velvet Pines", "Copper Sky", "Night Arcade", "Paper Tigers",
                           "Blue Harbor", "Static Bloom", "The Wanderers", "Echo Lake", "Silver Jets"};
constexpr std::array adjectives{"Golden", "Midnight", "Broken", "Electric", "Quiet", "Wild", "Summer", "Neon",
                                "Lonely", "Crystal"};
constexpr std::array nouns{"Road", "Heart", "River", "Dream", "Fire", "Rain", "Sky", "Ocean", "Train", "Light"};

template <typename List>
QString pick(QRandomGenerator &random, const List &list)
{
    return QString::fromLatin1(list[random.bounded(static_cast<quint32>(list.size()))]);
}

} // namespace

// m_minMs is at least 1, so each step in next() moves a channel's next change forward in time.
DemoPlaylist::DemoPlaylist(int minSongMs, int maxSongMs, quint32 seed)
    : m_minMs(std::max(1, minSongMs)), m_maxMs(std::max(minSongMs, maxSongMs)), m_random(seed)
{
}

QString DemoPlaylist::artist()
{
    // About half the artists are band names; the rest are a first and a last name.
    if (m_random.bounded(2) == 0)
        return pick(m_random, bands);
    return pick(m_random, firstNames) + QLatin1Char(' ') + pick(m_random, lastNames);
}

QString DemoPlaylist::title()
{
    return pick(m_random, adjectives) + QLatin1Char(' ') + pick(m_random, nouns);
}

QList<SongChange> DemoPlaylist::next(const QList<Channel> &lineup, int spanMs)
{
    QList<SongChange> changes;
    for (const Channel &channel : lineup) {
        if (channel.number == 1 || channel.artist.isEmpty())
            continue;
        // The first change falls anywhere in [0, m_maxMs), so channels do not all change at the
        // same moment.
        int at = static_cast<int>(m_random.bounded(static_cast<quint32>(m_maxMs)));
        while (at < spanMs) {
            changes.append({at, channel.number, artist(), title()});
            // Gap from m_minMs to m_maxMs inclusive: with 1000 and 3000, bounded(2001) gives 0 to
            // 2000, so the next change comes 1000 to 3000 ms later.
            at += m_minMs + static_cast<int>(m_random.bounded(static_cast<quint32>(m_maxMs - m_minMs + 1)));
        }
    }
    // std::sort is not stable, so changes that fall on the same millisecond may come out in any
    // order.
    std::sort(changes.begin(), changes.end(), [](const SongChange &a, const SongChange &b) { return a.afterMs < b.afterMs; });
    return changes;
}

} // namespace solvenar::emulator
