/*
 * Supplies the program's clocks, which share one monotonic timer: the system clock, FastClock,
 * whose elapsed time, wall time and sleeps are scaled by a factor from construction on, and
 * ManualClock, which moves only on advance, set or its own sleeps.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QThread>

namespace solvenar {

namespace {

qint64 monotonicMs()
{
    // Started on the first call and shared by every clock, so elapsed values taken in this process
    // are comparable.
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 elapsedMs() const override { return monotonicMs(); }
    void sleep(int ms) override
    {
        if (ms > 0)
            QThread::msleep(static_cast<unsigned long>(ms));
    }
};

} // namespace

Clock &systemClock()
{
    static SystemClock clock;
    return clock;
}

FastClock::FastClock(int factor)
    : m_factor(factor > 0 ? factor : 1), m_start(QDateTime::currentDateTime()), m_startMs(monotonicMs())
{
}

QDateTime FastClock::now() const
{
    return m_start.addMSecs(elapsedMs());
}

qint64 FastClock::elapsedMs() const
{
    return (monotonicMs() - m_startMs) * m_factor;
}

void FastClock::sleep(int ms)
{
    if (ms > 0)
        QThread::usleep(static_cast<unsigned long>(ms) * 1000UL / static_cast<unsigned long>(m_factor));
}

ManualClock::ManualClock(const QDateTime &start) : m_now(start) {}

QDateTime ManualClock::now() const
{
    return m_now;
}

qint64 ManualClock::elapsedMs() const
{
    return m_elapsed;
}

void ManualClock::sleep(int ms)
{
    advance(ms);
}

void ManualClock::advance(qint64 ms)
{
    m_now = m_now.addMSecs(ms);
    m_elapsed += ms;
}

void ManualClock::set(const QDateTime &t)
{
    // elapsedMs moves by the same jump as the date, backwards too when t is earlier.
    m_elapsed += t.toMSecsSinceEpoch() - m_now.toMSecsSinceEpoch();
    m_now = t;
}

} // namespace solvenar
