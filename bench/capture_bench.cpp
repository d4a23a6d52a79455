// CPU cost of our capture against arecord's, recording the same test sound card at the same time.
// Our recorder hands its buffers to a receiver that does nothing with them, so the figure is the
// capture alone: the capture thread, the hand-over and the user-interface thread's share.
// Usage: capture_bench [seconds per turn, default 20] [turns, default 3].
// Prints one line per figure, "name: value".
#include "platform/audio/Recorder.h"
#include "support/TestSoundCard.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <vector>

extern char **environ;

using namespace solvenar::audio;
using solvenar::test::TestSoundCard;

namespace {

constexpr int warmUpMs = 3000;

// CPU time and time slices of every thread of a process, from the scheduler's own accounts
// (nanoseconds; a thread that ended since is missing, so both readings are taken while all run).
struct Usage
{
    double cpu = 0;
    double slices = 0;
};

Usage threadsOf(pid_t pid)
{
    Usage u;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> fields = f.readAll().simplified().split(' ');
        if (fields.size() < 3)
            continue;
        u.cpu += fields[0].toDouble() / 1e9;
        u.slices += fields[2].toDouble();
    }
    return u;
}

Usage operator-(const Usage &a, const Usage &b)
{
    return Usage{a.cpu - b.cpu, a.slices - b.slices};
}

// Starts arecord on the card's "default" PCM for `secs` seconds, writing to /dev/null.
pid_t startArecord(int secs)
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("arecord"));
    if (exe.isEmpty())
        return -1;
    std::vector<QByteArray> storage{QFile::encodeName(exe), "-q", "-D", "default", "-f", "S16_LE", "-r", "44100",
                                    "-c", "2", "-t", "raw", "-d", QByteArray::number(secs), "/dev/null"};
    std::vector<char *> argv;
    for (QByteArray &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

bool finished(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void runEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Both are measured in their steady state: the opening (ALSA's configuration, the sound server's
// connection) is a one-off that a long recording does not feel. They run one after the other, never
// together: two streams of one source make the server deliver to both at the pace of the faster.

// Our recorder, with a receiver that only counts what it gets; false when it captured too little.
bool measureOurs(int secs, Usage &usage)
{
    Recorder rec;
    rec.setFormat(TestSoundCard::sampleRate, TestSoundCard::channels);
    rec.setBufferLength(rec.bufferLengthFor(100));
    qint64 samples = 0;
    QObject::connect(&rec, &Recorder::bufferComplete, [&samples](const QList<qint16> &s) { samples += s.size(); });
    if (rec.start() != 0)
        return false;
    runEvents(warmUpMs);
    const qint64 samplesBefore = samples;
    const Usage before = threadsOf(getpid());
    runEvents(secs * 1000);
    usage = threadsOf(getpid()) - before;
    const qint64 frames = (samples - samplesBefore) / TestSoundCard::channels;
    rec.stop();
    rec.closeDevice();
    return frames >= qint64(0.9 * secs * TestSoundCard::sampleRate);
}

bool measureArecord(int secs, Usage &usage)
{
    const pid_t pid = startArecord(warmUpMs / 1000 + secs + 1);
    if (pid < 0)
        return false;
    runEvents(warmUpMs);
    const Usage before = threadsOf(pid);
    runEvents(secs * 1000);
    usage = threadsOf(pid) - before;
    return finished(pid) && usage.cpu > 0;
}

void print(const char *name, double value)
{
    std::printf("%s: %.3f\n", name, value);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int secs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const int turns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    TestSoundCard card;
    // Every open of the card reads its input from the start: one turn's length and a margin.
    if (!card.start(secs + 30)) {
        std::fprintf(stderr, "capture_bench: %s\n", qPrintable(card.error()));
        return 1;
    }

    // The best turn of each, taken in turns, so that a busy moment of a shared machine weighs on
    // neither alone.
    Usage ours{1e9, 0}, theirs{1e9, 0};
    for (int turn = 0; turn < turns; ++turn) {
        Usage a, b;
        if (!measureOurs(secs, a)) {
            std::fprintf(stderr, "capture_bench: our capture failed or fell short\n");
            return 1;
        }
        if (!measureArecord(secs, b)) {
            std::fprintf(stderr, "capture_bench: arecord failed\n");
            return 1;
        }
        if (a.cpu < ours.cpu)
            ours = a;
        if (b.cpu < theirs.cpu)
            theirs = b;
    }

    print("capture_core_percent_ours", 100.0 * ours.cpu / secs);
    print("capture_core_percent_arecord", 100.0 * theirs.cpu / secs);
    print("capture_ratio_ours_to_arecord", ours.cpu / theirs.cpu);
    print("capture_wakeups_per_second_ours", ours.slices / secs);
    print("capture_wakeups_per_second_arecord", theirs.slices / secs);
    return 0;
}
