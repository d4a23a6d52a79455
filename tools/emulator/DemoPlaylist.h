#pragma once

#include "ReceiverEmulator.h"

#include <QList>
#include <QRandomGenerator>

namespace solvenar::emulator {

// Songs for a demonstration without a receiver: every channel of a line-up (but the preview channel 1
// and channels without a song) moves on to a made-up artist and title at its own random pace.
class DemoPlaylist
{
public:
    DemoPlaylist(int minSongMs, int maxSongMs, quint32 seed = 1);

    // The song changes of the next `spanMs` for these channels, counted from now.
    QList<SongChange> next(const QList<Channel> &lineup, int spanMs);

private:
    QString artist();
    QString title();

    int m_minMs;
    int m_maxMs;
    QRandomGenerator m_random;
};

} // namespace solvenar::emulator
