#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace solvenar {

// What went wrong with a capture, the worst last: nothing; its first audio came after its start
// (the device was opened for it); the input lost audio in the middle of it (an overrun, a stall);
// it was cut short (a write to its file failed, or the input was lost); it never got a file (or
// nothing of it reached the file). All but the last leave a song that is not whole.
enum class CaptureFault { None, LateStart, AudioLost, Incomplete, NoFile };

inline bool isCutShort(CaptureFault f)
{
    return f == CaptureFault::LateStart || f == CaptureFault::AudioLost || f == CaptureFault::Incomplete;
}

// One capture slot: where its song goes and what it has recorded so far.
struct CaptureRecord
{
    QString FullName;       // destination folder and file name of the song, without extension
    QString Ext;            // lower-case format name: extension of the capture and of the song file
    std::int64_t Length = 0; // milliseconds of the capture that reached its file
    QString Song;           // title at the cut that started this slot
    QString Artist;         // artist at the cut that started this slot
    QString Dir;            // destination folder as a real path, ending in "/"
    QString Format;         // the encoder's description of the format the capture was opened with
    CaptureFault Fault = CaptureFault::None;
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
