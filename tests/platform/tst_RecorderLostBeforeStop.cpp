#include "platform/audio/Recorder.h"
#include "support/TestSoundCard.h"

#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <thread>

using namespace solvenar::audio;
using solvenar::test::TestSoundCard;

// A sound card that goes away while the user-interface thread is busy (the song-change delay blocks
// it before a cut), so that the stop at the cut comes before the news of the loss: the capture that
// the stop ends was cut short all the same, and is reported so. One card per process, so a file of
// its own.
class tst_RecorderLostBeforeStop : public QObject
{
    Q_OBJECT

private slots:
    void aLossNotYetToldIsToldByTheStop()
    {
        TestSoundCard card;
        QVERIFY2(card.start(60), qPrintable(card.error()));
        Recorder rec;
        qint64 samples = 0;
        connect(&rec, &Recorder::bufferComplete, this, [&](const QList<qint16> &s) { samples += s.size(); });
        QSignalSpy lost(&rec, &Recorder::inputLost);
        QCOMPARE(rec.start(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(samples > 44100, 60000);

        card.stop();
        // Busy: no event runs while the capture thread meets the loss.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        rec.stop();
        QCOMPARE(lost.count(), 1);
        QVERIFY2(lost.first().first().toInt() < 0, qPrintable(lost.first().first().toString()));
        QCOMPARE(rec.status(), lost.first().first().toInt());
        QVERIFY(!rec.isRecording());

        // Told once: the news that comes through the event loop afterwards adds nothing.
        QTest::qWait(500);
        QCOMPARE(lost.count(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_RecorderLostBeforeStop)
#include "tst_RecorderLostBeforeStop.moc"
