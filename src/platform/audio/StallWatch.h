#pragma once

#include <QtGlobal>

namespace solvenar::audio {

// Finds audio that the input lost without telling (a sound server that dropped what a stalled
// reader did not take): the frames the device delivered against the time that passed. Drift between
// the card's clock and the system's never counts as a loss, however long the capture runs
// (AudioTiming.h tells why); what falls behind a reference line by more than a margin does, and is
// told once, with where in the stream the audio is missing.
//
// What a device says it still holds does not count: after a stall a sound server's stream reports
// as held, for seconds, the very audio it dropped.
class StallWatch
{
public:
    // One reading, taken when the device has handed over all it had: frames delivered since the
    // device opened, and the monotonic clock. Returns the frames lost since the last reading, 0 for
    // none.
    qint64 reading(qint64 framesDelivered, qint64 nowNs);
    // A read of the device that is no reading (the device may hold more): it tells when the reader
    // came back after standing still, which places a loss in the stream.
    void read(qint64 nowNs);
    // Where the loss told by the last reading lies: the frames delivered before it.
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
    double secondsAt(qint64 nowNs);
    void setLine(double ahead, double seconds);
    void foundWhole(qint64 frames);

    bool m_haveOrigin = false;
    qint64 m_origin = 0;
    bool m_haveLine = false;
    double m_line = 0;   // frames ahead of the clock at the reference
    double m_lineAt = 0; // seconds since the origin
    bool m_suspect = false; // behind the line by more than the margin since m_suspectAt
    double m_suspectAt = 0;
    double m_suspectBehind = 0; // how far behind then
    // The stream up to here was found whole (at the last reading near the line).
    qint64 m_wholeTo = 0;
    // The first read since the stream was last found whole (seconds since the origin): when a stalled
    // reader came back. A server that cannot keep all a stalled reader's audio keeps what came first
    // and drops the rest, so the audio after the gap is the input since that read.
    bool m_readSinceWhole = false;
    double m_firstReadAt = 0;
    qint64 m_lossAt = 0;
};

} // namespace solvenar::audio
