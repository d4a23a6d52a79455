// The soak's helpers (scripts/soak):
//   soak_check card <seconds>   starts a test sound card fed with <seconds> of ramp, prints
//                               "card: <folder>" and keeps it running until SIGINT or SIGTERM;
//   soak_check verify <folder>  reads every WAV file below <folder> and prints, as "name: value"
//                               lines, the samples lost and repeated within and between the files.
// Every frame of the ramp is unique, so the frames a file holds tell where in the input it began and
// whether anything is missing or doubled.

#include "support/TestSoundCard.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QString>

#include <sndfile.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

#include <pthread.h>

using solvenar::test::TestSoundCard;

namespace {

struct Span
{
    qint64 first = 0;
    qint64 last = 0;
};

int runCard(double seconds)
{
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    TestSoundCard card;
    if (!card.start(seconds)) {
        std::fprintf(stderr, "soak_check: %s\n", qPrintable(card.error()));
        return 1;
    }
    std::printf("card: %s\n", qPrintable(card.folder()));
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
}

int runVerify(const QString &folder)
{
    std::vector<Span> spans;
    qint64 lostInside = 0;
    qint64 repeatedInside = 0;
    qint64 frames = 0;
    QDirIterator it(folder, {QStringLiteral("*.wav")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        SF_INFO info{};
        SNDFILE *file = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
        if (!file || info.channels != 2) {
            std::fprintf(stderr, "soak_check: cannot read %s\n", qPrintable(path));
            if (file)
                sf_close(file);
            continue;
        }
        std::vector<short> buffer(2 * 4096);
        Span span{-1, -1};
        sf_count_t n = 0;
        while ((n = sf_readf_short(file, buffer.data(), 4096)) > 0) {
            for (sf_count_t i = 0; i < n; ++i) {
                const qint64 frame = TestSoundCard::frameIndexOf(buffer[static_cast<size_t>(2 * i)],
                                                                 buffer[static_cast<size_t>(2 * i + 1)]);
                if (span.first < 0)
                    span.first = frame;
                else if (frame > span.last + 1)
                    lostInside += frame - span.last - 1;
                else if (frame <= span.last)
                    repeatedInside += span.last - frame + 1;
                span.last = frame;
                ++frames;
            }
        }
        sf_close(file);
        if (span.first >= 0)
            spans.push_back(span);
    }
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.first < b.first; });
    qint64 lostBetween = 0;
    qint64 repeatedBetween = 0;
    for (size_t i = 1; i < spans.size(); ++i) {
        const qint64 gap = spans[i].first - spans[i - 1].last - 1;
        if (gap > 0)
            lostBetween += gap;
        else
            repeatedBetween += -gap;
    }
    std::printf("kept_files_checked: %zu\n", spans.size());
    std::printf("kept_seconds: %.1f\n", static_cast<double>(frames) / TestSoundCard::sampleRate);
    std::printf("frames_lost_between_files: %lld\n", static_cast<long long>(lostBetween));
    std::printf("frames_repeated_between_files: %lld\n", static_cast<long long>(repeatedBetween));
    std::printf("frames_lost_inside_files: %lld\n", static_cast<long long>(lostInside));
    std::printf("frames_repeated_inside_files: %lld\n", static_cast<long long>(repeatedInside));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("card"))
        return runCard(args[2].toDouble());
    if (args.size() == 3 && args[1] == QLatin1String("verify"))
        return runVerify(args[2]);
    std::fprintf(stderr, "usage: soak_check card <seconds> | soak_check verify <folder>\n");
    return 2;
}
