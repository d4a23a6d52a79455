#pragma once

#include <QDateTime>

namespace solvenar {

// The program's source of time. Code that waits or compares clock times takes a Clock,
// so that tests can run the waits faster or set the date; the program uses systemClock().
class Clock
{
public:
    virtual ~Clock() = default;

    // Local wall-clock time (log stamps, schedule, two-second rules on whole seconds).
    virtual QDateTime now() const = 0;
    // Milliseconds on a monotonic clock; only differences mean anything.
    virtual qint64 elapsedMs() const = 0;
    // Blocking sleep of the calling thread.
    virtual void sleep(int ms) = 0;
};

Clock &systemClock();

// A real clock whose sleeps and elapsed time run `factor` times faster: waits keep their order
// and their proportions, so a peer on another thread still answers within them.
class FastClock final : public Clock
{
public:
    explicit FastClock(int factor);
    QDateTime now() const override;
    qint64 elapsedMs() const override;
    void sleep(int ms) override;

private:
    int m_factor;
    QDateTime m_start;
    qint64 m_startMs;
};

// A clock that moves only when told to (or by its own sleeps): for logic with no peer.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(const QDateTime &start);
    QDateTime now() const override;
    qint64 elapsedMs() const override;
    void sleep(int ms) override;
    void advance(qint64 ms);
    void set(const QDateTime &t);

private:
    QDateTime m_now;
    qint64 m_elapsed = 0;
};

} // namespace solvenar
