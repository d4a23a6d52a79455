#include "platform/audio/Recorder.h"
#include "support/TestSoundCard.h"

#include <QSignalSpy>
#include <QTest>

using namespace solvenar::audio;
using solvenar::test::TestSoundCard;

// A sound card that goes away in the middle of a capture (a USB card pulled out, a sound server that
// ends) must not hang or end the program: what was captured is still delivered, and a later start
// reports the failure.
class tst_RecorderLostDevice : public QObject
{
    Q_OBJECT

private slots:
    void lostCardKeepsWhatWasCapturedAndFailsTheNextStart()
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
        // The loss is told when it happens, not at the next stop, and the capture has ended.
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 10000);
        QVERIFY2(lost.first().first().toInt() < 0, qPrintable(lost.first().first().toString()));
        QCOMPARE(rec.status(), lost.first().first().toInt());
        QVERIFY(!rec.isRecording());
        const qint64 before = samples;
        rec.stop();
        QVERIFY(samples >= before);
        QTest::qWait(500);
        const int status = rec.start();
        QVERIFY2(status < 0, qPrintable(QString::number(status)));
        QVERIFY(!rec.isRecording());
        QCOMPARE(lost.count(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_RecorderLostDevice)
#include "tst_RecorderLostDevice.moc"
