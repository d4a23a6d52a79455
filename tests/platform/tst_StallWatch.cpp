// The watch over audio lost without an overrun, on simulated devices: a day of a card whose clock
// drifts is never a loss, audio that comes late but whole is never a loss, and audio that never
// comes is told once, with about how much it was.
#include "platform/audio/AudioTiming.h"
#include "platform/audio/StallWatch.h"

#include <QTest>

#include <random>

using namespace solvenar::audio;

namespace {

// A loss in the simulation: from `atS` on, `lostS` seconds of audio never reach the reader; the
// reader itself stands still for `stalledS` (nothing is read, the device keeps what it can).
struct Event
{
    double atS = 0;
    double lostS = 0;
    double stalledS = 0;
};

struct Result
{
    int reports = 0;
    qint64 lostFrames = 0;
};

// Readings every period for `hours`, from a card whose clock runs `drift` (0.001 = 0.1%) fast, whose
// audio reaches the reader up to `lateMs` late at random (held back unseen, not even as held).
Result simulate(double hours, double drift, int lateMs, const QList<Event> &events)
{
    StallWatch watch;
    Result r;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> late(0, std::max(lateMs, 0));
    const qint64 originNs = 123456789000; // any monotonic clock
    const double periodS = timing::capturePeriodUs / 1e6;
    const double endS = hours * 3600;
    double lostS = 0;
    int next = 0;
    for (double t = 0; t < endS; t += periodS) {
        if (next < events.size() && t >= events[next].atS) {
            lostS += events[next].lostS;
            t += events[next].stalledS; // the reader wakes this much later
            ++next;
        }
        const double capturedS = std::max(0.0, t * (1 + drift) - lostS - late(random) / 1000.0);
        // A reading after a read that took all the device had: it holds a part of a period.
        const auto total = static_cast<qint64>(capturedS * timing::captureRate);
        const qint64 held = total % 512;
        const qint64 lost = watch.reading(total - held, originNs + static_cast<qint64>(t * 1e9));
        if (lost > 0) {
            ++r.reports;
            r.lostFrames += lost;
        }
    }
    return r;
}

} // namespace

Q_DECLARE_METATYPE(Event)

class tst_StallWatch : public QObject
{
    Q_OBJECT

private slots:
    void lostAudioIsToldAndDriftNever_data()
    {
        QTest::addColumn<double>("hours");
        QTest::addColumn<double>("drift");
        QTest::addColumn<int>("lateMs");
        QTest::addColumn<QList<Event>>("events");
        QTest::addColumn<int>("reports");
        QTest::addColumn<double>("lostS");

        QTest::newRow("a card that keeps time") << 1.0 << 0.0 << 0 << QList<Event>{} << 0 << 0.0;
        QTest::newRow("a day, 0.1% slow") << 24.0 << -0.001 << 0 << QList<Event>{} << 0 << 0.0;
        QTest::newRow("a day, 0.1% fast") << 24.0 << 0.001 << 0 << QList<Event>{} << 0 << 0.0;
        QTest::newRow("a day, a poor card 0.4% slow") << 24.0 << -0.004 << 0 << QList<Event>{} << 0 << 0.0;
        QTest::newRow("a day, delivered up to 0.8 s late at random")
            << 24.0 << -0.001 << 800 << QList<Event>{} << 0 << 0.0;
        QTest::newRow("a reader stalled 20 s whose server kept it all")
            << 1.0 << -0.001 << 300 << QList<Event>{{1800, 0, 20}} << 0 << 0.0;
        QTest::newRow("a loss under the margin") << 1.0 << 0.0 << 0 << QList<Event>{{600, 0.5, 0}} << 0 << 0.0;
        QTest::newRow("a reader stalled 30 s, 6 s lost, late in a day of drift")
            << 24.0 << -0.001 << 300 << QList<Event>{{20 * 3600, 6, 30}} << 1 << 6.0;
        QTest::newRow("a server that goes on dropping for seconds after the reader is back: told once")
            << 1.0 << -0.001 << 300
            << QList<Event>{{1800, 3, 30}, {1831, 0.5, 0}, {1832, 0.5, 0}, {1833, 0.5, 0}, {1834, 0.5, 0}} << 1
            << 5.0;
        QTest::newRow("two losses an hour apart, each told")
            << 3.0 << 0.001 << 300 << QList<Event>{{3600, 2, 0}, {7200, 3, 10}} << 2 << 5.0;
    }

    void lostAudioIsToldAndDriftNever()
    {
        QFETCH(double, hours);
        QFETCH(double, drift);
        QFETCH(int, lateMs);
        QFETCH(QList<Event>, events);
        QFETCH(int, reports);
        QFETCH(double, lostS);
        const Result r = simulate(hours, drift, lateMs, events);
        QCOMPARE(r.reports, reports);
        // Told to within the delivery's lateness and the drift of the stall.
        const double told = static_cast<double>(r.lostFrames) / timing::captureRate;
        QVERIFY2(std::abs(told - lostS) <= 0.5, qPrintable(QString::number(told)));
    }

    // A loss is placed where the stream has its gap: the server kept what it could of the stalled
    // reader's audio and dropped the rest, so the gap lies after that backlog, and the audio after
    // the gap is the input since the reader came back. Whether the backlog comes in one piece or in
    // slices, and whether the device is read to its end (a reading) during it or only in full
    // slices, the place is the same.
    void aLossIsPlacedWhereTheStreamHasItsGap_data()
    {
        QTest::addColumn<double>("sliceS"); // the backlog comes in slices of this many seconds, 0 at once
        QTest::addColumn<bool>("readings"); // the backlog's slices are readings
        QTest::newRow("backlog at once") << 0.0 << true;
        QTest::newRow("backlog in slices of 2 s") << 2.0 << true;
        QTest::newRow("backlog in slices of 1 s") << 1.0 << true;
        QTest::newRow("backlog in full slices of 0.4 s, no reading before its end") << 0.4 << false;
    }

    void aLossIsPlacedWhereTheStreamHasItsGap()
    {
        QFETCH(double, sliceS);
        QFETCH(bool, readings);
        StallWatch watch;
        const double rate = timing::captureRate;
        const auto ns = [](double s) { return static_cast<qint64>(s * 1e9) + 5000000000; };
        const auto frames = [&](double s) { return static_cast<qint64>(s * rate); };
        // On time for 10 s; the reader stalls 30 s; the server keeps 24 s of it and drops 6 s.
        double t = 0;
        for (; t < 10; t += 0.2)
            QCOMPARE(watch.reading(frames(t), ns(t)), qint64(0));
        const double stallEnd = 40;
        const double kept = 10 + 24; // the stream before the gap, in seconds of input
        QVERIFY(!watch.suspecting());
        double delivered = t;
        t = stallEnd;
        qint64 lost = 0;
        qint64 at = -1;
        for (; t < stallEnd + 10 && lost == 0; t += sliceS > 0 && delivered < kept ? 0.05 : 0.2) {
            // The backlog first, then what came since the reader is back.
            const bool backlog = sliceS > 0 && delivered < kept;
            delivered = backlog ? std::min(kept, delivered + sliceS) : kept + (t - stallEnd);
            if (backlog && !readings) {
                watch.read(ns(t));
                continue;
            }
            lost = watch.reading(frames(delivered), ns(t));
            if (lost == 0) {
                // Suspected from the stream as far as it was found whole.
                QVERIFY2(watch.suspecting(), qPrintable(QString::number(t)));
                QVERIFY(watch.suspectFrom() <= frames(10));
            }
            at = watch.lossAt();
        }
        QVERIFY2(std::abs(static_cast<double>(lost) / rate - 6) < 0.3, qPrintable(QString::number(lost)));
        QVERIFY2(std::abs(static_cast<double>(at) / rate - kept) < 0.3, qPrintable(QString::number(at / rate)));
        QVERIFY(!watch.suspecting());
    }

    // After a loss told as an overrun, the same loss is not told again.
    void aRestartForgetsWhatWasLostBefore()
    {
        StallWatch watch;
        const qint64 second = 1000000000;
        QCOMPARE(watch.reading(44100, 10 * second), qint64(0));
        watch.restart();
        QCOMPARE(watch.reading(44100 * 2, 15 * second), qint64(0)); // 3 s behind: an overrun's
        QCOMPARE(watch.reading(44100 * 3, 16 * second), qint64(0));
        // 2 s more, not told before: told once it has lasted.
        QCOMPARE(watch.reading(44100 * 4, 19 * second), qint64(0));
        const qint64 lost = watch.reading(44100 * 6, 21 * second);
        QVERIFY2(lost > 44100 * 19 / 10 && lost < 44100 * 21 / 10, qPrintable(QString::number(lost)));
    }
};

QTEST_GUILESS_MAIN(tst_StallWatch)
#include "tst_StallWatch.moc"
