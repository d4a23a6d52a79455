// The recorder's account of time on the test sound card: how late a capture's first audio came
// after its start, and a device opened ahead of the start.
#include "platform/audio/AudioTiming.h"
#include "platform/audio/Recorder.h"
#include "support/TestSoundCard.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <thread>

using namespace solvenar::audio;
using solvenar::test::TestSoundCard;

namespace {

constexpr int waitMs = 60000; // a loaded machine may be slow to start a capture

qint64 firstFrameOf(const QSignalSpy &buffers, qsizetype index)
{
    const auto s = buffers.at(index).first().value<QList<qint16>>();
    return TestSoundCard::frameIndexOf(s[0], s[1]);
}

} // namespace

class tst_RecorderTiming : public QObject
{
    Q_OBJECT

private:
    TestSoundCard m_card;

    // Holds the card's sound server still for `ms` while `during` runs (which may block on it).
    template<typename F>
    auto whileCardHeld(int ms, F during)
    {
        if (!m_card.pause())
            qFatal("the card cannot be held");
        std::thread release([this, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            m_card.resume();
        });
        auto result = during();
        release.join();
        return result;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_card.start(600), qPrintable(m_card.error()));
    }

    // A sound server slow to answer: the capture that opened the device begins late, and says so;
    // the capture after a cut on the running device begins with the audio from just before its start.
    void aCaptureTellsHowLateItsFirstAudioCame()
    {
        Recorder rec;
        QSignalSpy buffers(&rec, &Recorder::bufferComplete);
        QCOMPARE(rec.startDelayMs(), qint64(0));
        const int status = whileCardHeld(1500, [&rec] { return rec.start(); });
        QCOMPARE(status, 0);
        QTRY_VERIFY_WITH_TIMEOUT(buffers.count() >= 3, waitMs);
        QVERIFY2(rec.startDelayMs() >= 1200, qPrintable(QString::number(rec.startDelayMs())));
        rec.stop();
        const qint64 late = rec.startDelayMs();
        QVERIFY2(late >= 1200, qPrintable(QString::number(late)));

        QCOMPARE(rec.start(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(rec.startDelayMs() != 0 && buffers.count() >= 6, waitMs);
        QVERIFY2(rec.startDelayMs() < 0, qPrintable(QString::number(rec.startDelayMs())));
        rec.stop();
        QCOMPARE(rec.takeStalls().count, 0);
    }

    // A capture that gets no audio at all was late by all of it.
    void aCaptureWithoutAudioWasLateByAllOfIt()
    {
        Recorder rec;
        QElapsedTimer held;
        held.start();
        const int status = whileCardHeld(1500, [&rec] {
            const int s = rec.start();
            rec.stop(); // before the held server could deliver anything
            return s;
        });
        QCOMPARE(status, 0);
        QVERIFY2(rec.startDelayMs() >= 0 && rec.startDelayMs() <= held.elapsed(),
                 qPrintable(QString::number(rec.startDelayMs())));
        rec.closeDevice();
    }

    // Opened ahead, the device runs past the time it would close after a stop, hands nothing out
    // until the start, and then only what it captured from about the start on.
    void aDeviceOpenedAheadStartsOnTimeWithNothingFromBefore()
    {
        Recorder rec;
        QSignalSpy buffers(&rec, &Recorder::bufferComplete);
        QElapsedTimer sinceOpen;
        sinceOpen.start();
        QCOMPARE(rec.openAhead(), 0);
        QTest::qWait(timing::idleCloseMs + 1000);
        QCOMPARE(buffers.count(), 0);
        const qint64 openMs = sinceOpen.elapsed();
        QCOMPARE(rec.start(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(buffers.count() >= 3, waitMs);
        rec.stop();
        QVERIFY2(rec.startDelayMs() <= 0, qPrintable(QString::number(rec.startDelayMs())));
        // The same device (a device opened again reads its input from the beginning), and none of
        // the seconds of audio from before the start: at most the last moments the device held
        // (its stream takes a moment to begin after the open).
        const qint64 first = firstFrameOf(buffers, 0);
        QVERIFY2(first >= TestSoundCard::sampleRate && first <= openMs * TestSoundCard::sampleRate / 1000,
                 qPrintable(QStringLiteral("first frame %1 after %2 ms open").arg(first).arg(openMs)));
    }
};

QTEST_GUILESS_MAIN(tst_RecorderTiming)
#include "tst_RecorderTiming.moc"
