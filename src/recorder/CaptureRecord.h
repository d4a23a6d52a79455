#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace solvenar {

// One capture slot: where its song goes and what it has recorded so far.
struct CaptureRecord
{
    QString FullName;       // destination folder and file name of the song, without extension
    QString Ext;            // lower-case format name: extension of the capture and of the song file
    std::int64_t Length = 0; // milliseconds recorded into the slot's encoder
    QString Song;           // title at the cut that started this slot
    QString Artist;         // artist at the cut that started this slot
    QString Dir;            // destination folder as a real path, ending in "/"
};

// The two alternating capture slots; CaptureIndex is the one receiving the recorder's buffers,
// 1 - CaptureIndex the idle one. Only the cut changes CaptureIndex.
struct CaptureSlots
{
    std::array<CaptureRecord, 2> CaptureSlot{};
    int CaptureIndex = 0;

    int idleIndex() const { return 1 - CaptureIndex; }
};

} // namespace solvenar
