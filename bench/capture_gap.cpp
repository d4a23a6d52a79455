// How late the first audio of a capture comes after the capture was asked to start, on the test
// sound card, through the capture slots as the recording engine drives them.
// Usage: capture_gap [turns, default 5]. Prints one line per figure, "name: value" (milliseconds;
// negative: the capture begins with audio from before its start, as a cut on a running device does).
//
// The time of a capture's first frame is taken from the deliveries alone: at each buffer the frames
// delivered so far, counted back from the moment of delivery, give an upper bound of that time; the
// least of these bounds over the first two seconds is the estimate (delivery is only ever late).
#include "support/CaptureRig.h"
#include "support/TestSoundCard.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

using namespace solvenar;
using solvenar::test::TestSoundCard;

namespace {

constexpr int measureMs = 2000;

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The capture slots on the real recorder, with a clock on every delivered buffer.
struct Rig : test::CaptureRig
{
    QElapsedTimer clock;
    qint64 framesSinceStart = 0;
    double earliestMs = std::numeric_limits<double>::max(); // since the clock's start

    Rig()
    {
        clock.start();
        QObject::connect(&recorder, &audio::Recorder::bufferComplete, &context, [this](const QList<qint16> &s) {
            framesSinceStart += s.size() / 2;
            const double at = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            earliestMs = std::min(earliestMs, at - static_cast<double>(framesSinceStart) * 1000.0 / 44100.0);
        });
        nameSlots();
    }

    // Starts slot k as a cut does and gives how late its first frame is, in milliseconds.
    double startAndMeasure(int k)
    {
        framesSinceStart = 0;
        earliestMs = std::numeric_limits<double>::max();
        const double asked = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        control.RecordStart(k, control.captureFile(k));
        control.capture().CaptureIndex = k;
        waitMs(measureMs);
        // No audio at all within the measure: late by all of it, at least.
        return earliestMs == std::numeric_limits<double>::max() ? measureMs : earliestMs - asked;
    }

    void cut(int from)
    {
        control.RecordStop(from);
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void print(const char *name, const std::vector<double> &v)
{
    std::printf("%s_median_ms: %.0f\n", name, median(v));
    std::printf("%s_max_ms: %.0f\n", name, v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()));
    std::printf("%s_each_ms:", name);
    for (const double x : v)
        std::printf(" %.0f", x);
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int turns = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    TestSoundCard card;
    if (!card.start(600)) {
        std::fprintf(stderr, "capture_gap: %s\n", qPrintable(card.error()));
        return 1;
    }
    std::vector<double> first, afterNoFile, plainCut, openedAhead;
    for (int turn = 0; turn < turns; ++turn) {
        {
            // The first capture, on a closed device (start-up, Record during the channel load).
            Rig rig;
            first.push_back(rig.startAndMeasure(0));
            // An ordinary cut: the device runs on.
            rig.cut(0);
            plainCut.push_back(rig.startAndMeasure(1));
            // A song whose file cannot be made, then the next song.
            rig.cut(1);
            rig.control.capture().CaptureSlot[0].Dir = rig.dir.filePath(QStringLiteral("missing/"));
            rig.startAndMeasure(0);
            rig.cut(0);
            afterNoFile.push_back(rig.startAndMeasure(1));
            rig.cut(1);
        }
        {
            // The first capture on a device opened ahead (at the start of the channel load).
            Rig rig;
            rig.control.OpenInputAhead();
            waitMs(3000); // the load takes longer than the card's stream takes to begin
            openedAhead.push_back(rig.startAndMeasure(0));
            rig.cut(0);
        }
        waitMs(500);
    }
    print("first_capture", first);
    print("cut", plainCut);
    print("after_a_song_without_file", afterNoFile);
    print("first_capture_opened_ahead", openedAhead);
    return 0;
}
