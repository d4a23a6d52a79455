#pragma once

// What a benchmark step costs: wall time, processor time and the process's peak resident memory.
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <sys/resource.h>

namespace solvenar::bench {

inline long statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

inline double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Starts a measured step: the peak resident memory is reset to the current one.
class Step
{
public:
    Step()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5");
        m_startKiB = statusKiB("VmRSS");
        m_cpu = cpuSeconds();
        m_wall.start();
    }
    qint64 wallMs() const { return m_wall.elapsed(); }
    double cpuMs() const { return (cpuSeconds() - m_cpu) * 1000.0; }
    long startKiB() const { return m_startKiB; }
    // The peak during the step, above what the process held when it began.
    long peakGrowthKiB() const { return statusKiB("VmHWM") - m_startKiB; }

private:
    QElapsedTimer m_wall;
    double m_cpu = 0;
    long m_startKiB = 0;
};

// The case named on the command line, or every case.
inline QStringList cases(int argc, char **argv, const QStringList &all)
{
    return argc > 1 ? QStringList{QString::fromLocal8Bit(argv[1])} : all;
}

} // namespace solvenar::bench
