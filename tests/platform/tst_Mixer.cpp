/*
 * Tests Mixer, which maps a capture PCM name to its control device and exposes that device's
 * lines, each with optional volume, balance and recording-source switch. All tests share a test
 * sound card started once in initTestCase(). Line access is stateful: setCurrentLine() picks the
 * line that every later getter and setter acts on. Devices without a mixer must answer with
 * neutral values instead of failing.
 */
#include "platform/audio/Mixer.h"
#include "platform/audio/Recorder.h"
#include "support/TestSoundCard.h"

#include <QTest>

using namespace solvenar::audio;
using solvenar::test::TestSoundCard;

class tst_Mixer : public QObject
{
    Q_OBJECT

private:
    // Kept as a member so the card runs for the whole test run, not just for initTestCase().
    TestSoundCard m_card;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_card.start(5), qPrintable(m_card.error()));
    }

    // The control name keeps only the card part of the PCM. A numbered device "hw:1,0" drops ",0",
    // a "plughw" prefix becomes "hw", and a CARD= name keeps the card name while dropping DEV=.
    // "default" maps to itself.
    void controlDeviceComesFromTheInputsPcm_data()
    {
        QTest::addColumn<QString>("pcm");
        QTest::addColumn<QString>("control");
        QTest::newRow("default") << QStringLiteral("default") << QStringLiteral("default");
        QTest::newRow("hw device") << QStringLiteral("hw:1,0") << QStringLiteral("hw:1");
        QTest::newRow("plug device") << QStringLiteral("plughw:2,1") << QStringLiteral("hw:2");
        QTest::newRow("card by name") << QStringLiteral("sysdefault:CARD=PCH") << QStringLiteral("hw:CARD=PCH");
        QTest::newRow("card and device by name") << QStringLiteral("front:CARD=USB,DEV=0") << QStringLiteral("hw:CARD=USB");
    }

    void controlDeviceComesFromTheInputsPcm()
    {
        QFETCH(QString, pcm);
        QFETCH(QString, control);
        QCOMPARE(Mixer::controlFor(pcm), control);
    }

    void cardWithoutMixerHasNoLines_data()
    {
        QTest::addColumn<QString>("pcm");
        QTest::newRow("no such device") << QStringLiteral("solvenar_no_such_pcm");
        // An empty QString stands for having no input device at all.
        QTest::newRow("no device at all") << QString();
        QTest::newRow("no such card") << QStringLiteral("hw:77,0");
    }

    // lastLine() of -1 means the mixer has no lines.
    void cardWithoutMixerHasNoLines()
    {
        QFETCH(QString, pcm);
        Mixer mixer(pcm);
        QCOMPARE(mixer.lastLine(), -1);
        for (int line : {0, 3, -1}) {
            mixer.setCurrentLine(line);
            QCOMPARE(mixer.currentLine(), line);
            QCOMPARE(mixer.lineName(), QString());
            QVERIFY(!mixer.hasVolume());
            QCOMPARE(mixer.volume(), 0);
            mixer.setVolume(1000);
            QVERIFY(!mixer.hasBalance());
            QCOMPARE(mixer.balance(), 50);
            mixer.setBalance(10);
            QVERIFY(!mixer.canBeRecordingSource());
            QVERIFY(!mixer.isRecordingSource());
            mixer.setRecordingSource(true);
        }
    }

    // The test card's control device is PulseAudio's: one stereo capture line with a switch.
    void captureLineTakesVolumeBalanceAndSource()
    {
        Recorder rec;
        Mixer &mixer = rec.mixer();
        // The Recorder's own mixer must have at least one line on the test card.
        QVERIFY(mixer.lastLine() >= 0);
        int capture = -1;
        // Walks every line from 0 to lastLine() inclusive, remembering the index of the one named
        // "Capture".
        for (int i = 0; i <= mixer.lastLine(); ++i) {
            mixer.setCurrentLine(i);
            QVERIFY(mixer.lineName() != QStringLiteral("Master")); // playback only: not a recording line
            if (mixer.lineName() == QStringLiteral("Capture"))
                capture = i;
        }
        QVERIFY(capture >= 0);
        mixer.setCurrentLine(capture);
        QVERIFY(mixer.hasVolume());
        QVERIFY(mixer.hasBalance());
        QVERIFY(mixer.canBeRecordingSource());

        // Volume runs from 0 to 65535. Reads back may differ from what was written by up to 2,
        // because the card stores coarser steps.
        mixer.setBalance(50);
        mixer.setVolume(40000);
        QVERIFY2(std::abs(mixer.volume() - 40000) <= 2, qPrintable(QString::number(mixer.volume())));
        QCOMPARE(mixer.balance(), 50);
        // Moving the balance off centre keeps the reported volume at about 40000.
        mixer.setBalance(25); // right side at half of the left
        QCOMPARE(mixer.balance(), 25);
        QVERIFY2(std::abs(mixer.volume() - 40000) <= 2, qPrintable(QString::number(mixer.volume())));
        mixer.setBalance(90);
        QCOMPARE(mixer.balance(), 90);
        // Full scale and zero come back exactly, and changing the volume keeps the balance at 90.
        mixer.setVolume(65535);
        QCOMPARE(mixer.volume(), 65535);
        QCOMPARE(mixer.balance(), 90);
        mixer.setVolume(0);
        QCOMPARE(mixer.volume(), 0);

        // The switch is turned off and then back on, so the card ends as a recording source for
        // any later test.
        mixer.setRecordingSource(false);
        QVERIFY(!mixer.isRecordingSource());
        mixer.setRecordingSource(true);
        QVERIFY(mixer.isRecordingSource());

        // A fresh mixer reads back what the card kept.
        mixer.setBalance(50);
        mixer.setVolume(30000);
        // A second Mixer opened on "default" has its own line selection, so it must select the
        // capture line itself before reading.
        Mixer again(QStringLiteral("default"));
        again.setCurrentLine(capture);
        QVERIFY2(std::abs(again.volume() - 30000) <= 2, qPrintable(QString::number(again.volume())));
    }
};

// Runs without a GUI application, since only the ALSA mixer and the recorder are exercised.
QTEST_GUILESS_MAIN(tst_Mixer)
#include "tst_Mixer.moc"
