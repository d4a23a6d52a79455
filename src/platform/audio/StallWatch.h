#pragma once

#include <QtGlobal>

namespace solvenar::audio {

// Finds audio that the input lost without telling (a sound server that dropped what a stalled
// reader did not take): the frames the device delivered, and those it still holds, against the time
// that passed. Drift between the card's clock and the system's never counts as a loss, however long
// the capture runs (AudioTiming.h tells why); what falls behind a reference line by more than a
// margin does, and is told once, with where in the stream the audio is missing.
class StallWatch
{
public:
    // One reading, taken when the device has handed over all it had: frames delivered since the
    // device opened, frames it still holds, and the monotonic clock. Returns the frames lost since
    // the last reading, 0 for none.
    qint64 reading(qint64 framesDelivered, qint64 framesHeld, qint64 nowNs);
    // Where the loss told by the last reading lies: the frames of the stream (delivered and held,
    // counted as framesDelivered counts them) that came before it.
    qint64 lossAt() const { return m_lossAt; }
    // A loss is suspected and not yet told (or cleared); it lies at or after suspectFrom(), the
    // stream as far as it was last found whole.
    bool suspecting() const { return m_suspect; }
    qint64 suspectFrom() const { return m_wholeTo; }

    // A loss told otherwise (an overrun): the next reading starts a new line.
    void restart()
    {
        m_haveLine = false;
        m_suspect = false;
    }

private:
    void setLine(double ahead, double seconds);

    bool m_haveOrigin = false;
    qint64 m_origin = 0;
    bool m_haveLine = false;
    double m_line = 0;   // frames ahead of the clock at the reference
    double m_lineAt = 0; // seconds since the origin
    bool m_suspect = false; // behind the line by more than the margin since m_suspectAt
    double m_suspectAt = 0;
    double m_suspectBehind = 0; // how far behind then
    // The stream up to here was found whole (frames delivered and held at the last reading near
    // the line).
    qint64 m_wholeTo = 0;
    // While suspected: the least, over the readings, of the frames there and those missing. Audio
    // late but still to come is missing as much as it is short of its place, so this is where the
    // lost stretch ends, whether the backlog before it comes in one piece or in several.
    double m_suspectEnd = 0;
    qint64 m_lossAt = 0;
};

} // namespace solvenar::audio
