#pragma once

#include <QtGlobal>

namespace solvenar::audio {

// Finds audio that the input lost without telling (a sound server that dropped what a stalled
// reader did not take): the frames the device delivered, and those it still holds, against the time
// that passed. Drift between the card's clock and the system's never counts as a loss, however long
// the capture runs (AudioTiming.h tells why); what falls behind a reference line by more than a
// margin does, and is told once.
class StallWatch
{
public:
    // One reading, taken when the device has handed over all it had: frames delivered since the
    // device opened, frames it still holds, and the monotonic clock. Returns the frames lost since
    // the last reading, 0 for none.
    qint64 reading(qint64 framesDelivered, qint64 framesHeld, qint64 nowNs);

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
};

} // namespace solvenar::audio
