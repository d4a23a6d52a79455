/*
 * Tests the serial link to the receiver against emulators listening on character devices in the
 * rig's serial directory. Each test connects, or deliberately does not, drives one link call such
 * as power on or off, radio ID, mute, select or a request, and then checks three things. These are
 * the frames the emulator received, the link's state (cached radio ID, acknowledgements, tuned
 * channel, waiting flag, last error) and the trace lines the link wrote. The emulator's silent,
 * raw-send and stop controls set up missing answers, odd answers and a vanished peer. Several
 * tests wait briefly after the call so that a stray late frame would be caught.
 */
#include "support/ReceiverRig.h"

#include "receiver/Frames.h"

#include <QFile>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace solvenar;
using solvenar::emulator::ReceiverEmulator;
using solvenar::testing::ReceiverRig;

namespace {

// fromHex skips characters that are not hex digits, so the blanks in the literals below are for
// reading only.
QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// These are the frames of a full power-on in the order they are sent: two preambles, the command,
// then four follow-ups. They match the command texts in the frame tests.
const QByteArray P1 = bytes("5AA500037400010177");
const QByteArray P2 = bytes("5AA50002740D0182");
const QByteArray PowerOn = bytes("5AA5000500101010 01EDED");
const QByteArray F1 = bytes("5AA500047402010101 7B");
const QByteArray F2 = bytes("5AA50004740401050181");
const QByteArray F3 = bytes("5AA50003740B010182");
const QByteArray F4 = bytes("5AA50001400140");
const QByteArray RadioID = bytes("5AA5000131EDED");

constexpr int Patience = 20000; // ms: a peer on a loaded machine

} // namespace

class TestReceiverLink : public QObject
{
    Q_OBJECT
private slots:
    void powerOnSendsPreamblesCommandAndFollowUpsWithTheirPauses();
    void powerOnWithoutAnswerSendsNoFollowUps();
    void powerOnAnsweredByPowerOffReplyKeepsTheRadioID();
    void powerOffWaitsForThePowerReply();
    void radioIDIsCachedAfterPowerOn();
    void radioIDRefusedWhileOffPowersOnOnce();
    void radioIDAskedWhenNothingIsCached();
    void radioIDRefusalStartsOnePowerOnAtMost();
    void muteSendsItsByteAndStaysAcknowledged();
    void selectChannelSendsTheChannelByteAndWaitsForItsReply();
    void selectChannelOutsideOneTo255SendsNothing();
    void selectChannelNotCarriedTimesOut();
    void requestsSendTheirFrames_data();
    void requestsSendTheirFrames();
    void closedPortSendsNothingAndReturnsFalse();
    void sendingTracesOneLine();
    void portSearchOpensTheFirstAnsweringPort();
    void portSearchWithoutReceiverLeavesPortClosed();
    void openingTwiceTouchesThePortOnce();
    void failedOpenKeepsItsErrorAfterLaterSuccess();
    void onlyCharacterDevicesOpen();
    void aVanishedReceiverClosesThePort();
    void aWaitEndsWhenTheReceiverVanishes();
};

void TestReceiverLink::powerOnSendsPreamblesCommandAndFollowUpsWithTheirPauses()
{
    ReceiverRig rig(2);
    rig.log.openTrace();
    QVERIFY(rig.connect());
    // Turned on only after connecting, so the trace records the sleeps of the power-on and not
    // those of the connect.
    rig.clock.traceSleeps = true;
    QVERIFY(rig.link->pcrPowerOn(true));
    QVERIFY(rig.receiver.waitForFrames(7, Patience));
    const QList<QByteArray> expected{P1, P2, PowerOn, F1, F2, F3, F4};
    QCOMPARE(rig.sent(), expected);
    QCOMPARE(rig.link->pcrRadioID(), QStringLiteral("EMU12345"));

    // The sends and sleeps in order; the passes of the wait for the answer (40 ms each) vary.
    QStringList steps;
    for (const QString &line : rig.traceLines()) {
        if (line.startsWith(QLatin1String(" > ")) || line.startsWith(QLatin1String(" sleep")))
            steps.append(line.trimmed());
    }
    // After the power-on command, at index 4, the link waits for the answer in 40 ms passes. The
    // number of passes depends on timing, so they are removed before the fixed order is compared.
    while (steps.size() > 5 && steps[5] == QLatin1String("sleep 40"))
        steps.removeAt(5);
    const QStringList order{
        QStringLiteral("> 5A A5 00 03 74 00 01 01 77"), QStringLiteral("sleep 200"),
        QStringLiteral("> 5A A5 00 02 74 0D 01 82"), QStringLiteral("sleep 200"),
        QStringLiteral("> 5A A5 00 05 00 10 10 10 01 ED ED"),
        QStringLiteral("> 5A A5 00 04 74 02 01 01 01 7B"), QStringLiteral("sleep 100"),
        QStringLiteral("> 5A A5 00 04 74 04 01 05 01 81"), QStringLiteral("sleep 100"),
        QStringLiteral("> 5A A5 00 03 74 0B 01 01 82"), QStringLiteral("sleep 100"),
        QStringLiteral("> 5A A5 00 01 40 01 40"), QStringLiteral("sleep 100")};
    QCOMPARE(steps, order);
}

void TestReceiverLink::powerOnWithoutAnswerSendsNoFollowUps()
{
    ReceiverRig rig(20);
    QVERIFY(rig.connect());
    rig.receiver.setSilent(true);
    // Without an answer the power-on reports failure and stops after the command. No follow-up is
    // sent and no radio ID is cached.
    QVERIFY(!rig.link->pcrPowerOn(false));
    const QList<QByteArray> expected{P1, P2, PowerOn};
    QVERIFY(rig.receiver.waitForFrames(3, Patience));
    // Gives a follow-up that would be sent late the chance to arrive before the check.
    QTest::qWait(50);
    QCOMPARE(rig.sent(), expected);
    QCOMPARE(rig.link->linkState().CachedRadioID, QString());
}

void TestReceiverLink::powerOnAnsweredByPowerOffReplyKeepsTheRadioID()
{
    ReceiverRig rig(2);
    QVERIFY(rig.connect());
    rig.link->linkState().CachedRadioID = QStringLiteral("OLDID123");
    rig.receiver.setSilent(true);
    // The power-off reply is queued before the call, so it is what answers the power-on. The call
    // succeeds, but the cached ID is left as it was.
    rig.receiver.sendRaw(ReceiverEmulator::powerOffReply());
    QVERIFY(rig.link->pcrPowerOn(false));
    QCOMPARE(rig.link->linkState().CachedRadioID, QStringLiteral("OLDID123"));
}

void TestReceiverLink::powerOffWaitsForThePowerReply()
{
    ReceiverRig rig;
    QVERIFY(rig.connect());
    QVERIFY(rig.link->pcrPowerOff());
    QCOMPARE(rig.sent(), QList<QByteArray>{bytes("5AA5000201 00EDED")});
    // The emulator is already unpowered when the call returns, so the link waited for the reply
    // before returning.
    QVERIFY(!rig.receiver.powered());
}

void TestReceiverLink::radioIDIsCachedAfterPowerOn()
{
    ReceiverRig rig(2);
    QVERIFY(rig.connect());
    rig.receiver.setRadioID("RADIO007");
    QVERIFY(rig.link->pcrPowerOn(true));
    // The power-on's frames are cleared so that any frame sent by the ID request below would show
    // up on its own.
    rig.receiver.clearReceivedFrames();
    QCOMPARE(rig.link->pcrRadioID(), QStringLiteral("RADIO007"));
    QTest::qWait(50);
    QCOMPARE(rig.sent(), QList<QByteArray>());
}

void TestReceiverLink::radioIDRefusedWhileOffPowersOnOnce()
{
    ReceiverRig rig(2);
    QVERIFY(rig.connect());
    rig.receiver.setRadioID("RADIO008");
    QCOMPARE(rig.receiver.powered(), false);
    // While the receiver is off it refuses the ID request. The link then runs one full power-on
    // and returns the ID without asking a second time.
    QCOMPARE(rig.link->pcrRadioID(), QStringLiteral("RADIO008"));
    const QList<QByteArray> expected{RadioID, P1, P2, PowerOn, F1, F2, F3, F4};
    QCOMPARE(rig.sent(), expected);
}

void TestReceiverLink::radioIDAskedWhenNothingIsCached()
{
    ReceiverRig rig;
    QVERIFY(rig.connect());
    rig.receiver.setPowered(true);
    rig.receiver.setRadioID("RADIO009");
    QCOMPARE(rig.link->pcrRadioID(), QStringLiteral("RADIO009"));
    QCOMPARE(rig.sent(), QList<QByteArray>{RadioID});
    // RadioIDAck is set by the single answer to the ID frame.
    QVERIFY(rig.link->linkState().RadioIDAck);
}

void TestReceiverLink::radioIDRefusalStartsOnePowerOnAtMost()
{
    ReceiverRig rig(4);
    QVERIFY(rig.connect());
    // One refusal, then a receiver that never answers the power-on.
    rig.receiver.setSilent(true);
    // The refusal is queued and then the emulator goes silent. The link starts one power-on, gets
    // no answer, gives up with an empty ID, and neither asks for the ID again nor sends
    // follow-ups.
    rig.receiver.sendRaw(ReceiverEmulator::powerIsOffReply());
    QCOMPARE(rig.link->pcrRadioID(), QString());
    QTest::qWait(50);
    const QList<QByteArray> expected{RadioID, P1, P2, PowerOn};
    QCOMPARE(rig.sent(), expected);
}

void TestReceiverLink::muteSendsItsByteAndStaysAcknowledged()
{
    ReceiverRig rig;
    QVERIFY(rig.connect());
    QVERIFY(rig.link->pcrMute(true));
    QVERIFY(rig.receiver.muted());
    // The acknowledgement is never cleared: later calls do not wait for their own reply.
    rig.receiver.setSilent(true);
    // Succeeds with a silent receiver because the acknowledgement from the first call is still
    // set.
    QVERIFY(rig.link->pcrMute(false));
    QVERIFY(rig.receiver.waitForFrames(2, Patience));
    const QList<QByteArray> expected{bytes("5AA500021301EDED"), bytes("5AA500021300EDED")};
    QCOMPARE(rig.sent(), expected);
}

void TestReceiverLink::selectChannelSendsTheChannelByteAndWaitsForItsReply()
{
    ReceiverRig rig;
    QVERIFY(rig.connect());
    QVERIFY(rig.link->pcrSelectChannel(32));
    // The channel goes out as one byte, 20 for 32. The call returns only after the reply that
    // updates ChannelSetNumber.
    QCOMPARE(rig.sent(), QList<QByteArray>{bytes("5AA50006100220000001 0119")});
    QCOMPARE(rig.receiver.tunedChannel(), 32);
    QCOMPARE(rig.link->linkState().ChannelSetNumber, 32);
}

void TestReceiverLink::selectChannelOutsideOneTo255SendsNothing()
{
    ReceiverRig rig;
    QVERIFY(rig.connect());
    // Select and channel-info accept only 1 to 255 and return false without touching the port.
    // Enumeration, by contrast, accepts 300 and sends its low byte.
    QVERIFY(!rig.link->pcrSelectChannel(0));
    QVERIFY(!rig.link->pcrSelectChannel(256));
    QVERIFY(!rig.link->pcrGetChannelInfo(0));
    QVERIFY(!rig.link->pcrGetChannelInfo(256));
    QTest::qWait(50);
    QCOMPARE(rig.sent(), QList<QByteArray>());
}

void TestReceiverLink::selectChannelNotCarriedTimesOut()
{
    ReceiverRig rig(2);
    QVERIFY(rig.connect());
    QVERIFY(rig.link->pcrSelectChannel(32));
    // The receiver answers a channel it does not carry with another status byte: no acknowledgement.
    QVERIFY(!rig.link->pcrSelectChannel(33));
    // The failed select leaves both the emulator's tuning and the link's record at the previous
    // channel.
    QCOMPARE(rig.receiver.tunedChannel(), 32);
    QCOMPARE(rig.link->linkState().ChannelSetNumber, 32);
}

void TestReceiverLink::requestsSendTheirFrames_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QByteArray>("frame");
    // The switch below uses the literals 0 and 1 for Info and Next, so it relies on the order of
    // these enumerators.
    enum { Info, Next, Signal };
    QTest::newRow("channel info 1") << int(Info) << 1 << bytes("5AA500042508 01 00EDED");
    QTest::newRow("channel info 255") << int(Info) << 255 << bytes("5AA500042508 FF 00EDED");
    QTest::newRow("next after 0") << int(Next) << 0 << bytes("5AA500042509 00 00EDED");
    QTest::newRow("next after 10") << int(Next) << 10 << bytes("5AA500042509 0A 00EDED");
    QTest::newRow("next after 300 takes the low byte") << int(Next) << 300 << bytes("5AA500042509 2C 00EDED");
    QTest::newRow("signal") << int(Signal) << 0 << bytes("5AA5000143EDED");
}

void TestReceiverLink::requestsSendTheirFrames()
{
    QFETCH(int, request);
    QFETCH(int, channel);
    QFETCH(QByteArray, frame);
    ReceiverRig rig;
    QVERIFY(rig.connect());
    bool sent = false;
    switch (request) {
    case 0: sent = rig.link->pcrGetChannelInfo(channel); break;
    case 1: sent = rig.link->pcrEnumerateChannels(channel); break;
    default: sent = rig.link->pcrGetSignalLevels(); break;
    }
    QVERIFY(sent);
    // The waiting flag is set as soon as the frame is sent, before any reply has been read.
    QVERIFY(rig.link->pcrWaitingForResponse());
    QVERIFY(rig.receiver.waitForFrames(1, Patience));
    QCOMPARE(rig.sent(), QList<QByteArray>{frame});
    // The reply, when it comes, clears the waiting flag.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.link->pcrWaitingForResponse(), Patience);
}

void TestReceiverLink::closedPortSendsNothingAndReturnsFalse()
{
    ReceiverRig rig;
    // An emulator answers on port 1, but the link is only given the number and never opened. Every
    // call fails because the port is closed, not because nobody answers.
    QVERIFY(rig.receiver.start(rig.serialDir(), 1));
    rig.link->setPcrCOMPort(1);
    QVERIFY(!rig.link->pcrPortOpen());
    QVERIFY(!rig.link->pcrPowerOn(true));
    QVERIFY(!rig.link->pcrPowerOff());
    QCOMPARE(rig.link->pcrRadioID(), QString());
    QVERIFY(!rig.link->pcrGetSignalLevels());
    QVERIFY(!rig.link->pcrSelectChannel(5));
    QVERIFY(!rig.link->pcrGetChannelInfo(5));
    QVERIFY(!rig.link->pcrEnumerateChannels(0));
    QVERIFY(!rig.link->pcrMute(true));
    rig.link->pcrSendBinary(RadioID);
    QTest::qWait(50);
    QCOMPARE(rig.sent(), QList<QByteArray>());
    // Nothing is counted as blocked and no reply is awaited, so the failed calls leave no state
    // behind.
    QCOMPARE(rig.link->pcrNumBlockedCmds(), 0);
    QVERIFY(!rig.link->pcrWaitingForResponse());
}

void TestReceiverLink::sendingTracesOneLine()
{
    ReceiverRig rig;
    rig.log.openTrace();
    QVERIFY(rig.log.traceOpen());
    QVERIFY(rig.connect());
    rig.receiver.setSilent(true);
    rig.link->pcrSendBinary(RadioID);
    // One send writes exactly one trace line: " > " followed by the traced hex with its trailing
    // blank.
    QCOMPARE(rig.traceLines(), QStringList{QStringLiteral(" > 5A A5 00 01 31 ED ED ")});
    QCOMPARE(rig.link->pcrNumBlockedCmds(), 0);
}

void TestReceiverLink::portSearchOpensTheFirstAnsweringPort()
{
    ReceiverRig rig(4);
    // Debug mode makes the link log each port it opens, which the end of the test checks.
    rig.log.setDebugMode(true);
    // COM1 absent, COM2 a line where nobody answers, the receiver on COM3, another one on COM4.
    ReceiverEmulator silent;
    ReceiverEmulator fourth;
    QVERIFY(silent.start(rig.serialDir(), 2));
    silent.setSilent(true);
    QVERIFY(rig.receiver.start(rig.serialDir(), 3));
    QVERIFY(fourth.start(rig.serialDir(), 4));
    rig.receiver.setRadioID("FOUND003");
    // Bytes queued ahead of the probe do not stop port 3 from being recognised.
    rig.receiver.sendRaw(QByteArrayLiteral("stale bytes"));

    rig.link->pcrFindPort();

    QVERIFY(rig.link->pcrPortOpen());
    QCOMPARE(rig.link->pcrCOMPort(), 3);
    // The probe's power answer brought the radio ID: asking for it sends nothing.
    QVERIFY(rig.receiver.waitForFrames(7, Patience));
    const qsizetype before = rig.receiver.receivedFrames().size();
    QCOMPARE(rig.link->pcrRadioID(), QStringLiteral("FOUND003"));
    QTest::qWait(50);
    QCOMPARE(rig.receiver.receivedFrames().size(), before);
    const QList<QByteArray> probe{P1, P2, PowerOn};
    // The silent port got only the probe's preambles and command, then the search moved on.
    QCOMPARE(silent.receivedFrames().size(), 3);
    QCOMPARE(silent.receivedFrames().at(2).bytes, PowerOn);
    QCOMPARE(rig.sent().mid(0, 3), probe);
    // The search stops at the first port that answers, so port 4 is never opened or written to.
    QCOMPARE(fourth.receivedFrames().size(), 0);
    QFile log(rig.log.logFilePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    QVERIFY(text.contains("Debug: Opened port 2\r\n"));
    QVERIFY(text.contains("Debug: Opened port 3\r\n"));
    QVERIFY(!text.contains("Opened port 4"));
}

void TestReceiverLink::portSearchWithoutReceiverLeavesPortClosed()
{
    ReceiverRig rig(20);
    rig.link->pcrFindPort();
    QVERIFY(!rig.link->pcrPortOpen());
    // With no port answering, the port number is reset to 0.
    QCOMPARE(rig.link->pcrCOMPort(), 0);
}

void TestReceiverLink::openingTwiceTouchesThePortOnce()
{
    ReceiverRig rig;
    ReceiverEmulator second;
    QVERIFY(second.start(rig.serialDir(), 2));
    QVERIFY(rig.connect(1));
    // The flag is set by hand to show whether the second open resets the link.
    rig.link->linkState().pcrWaitingForResponse = true;
    // The state already recorded: nothing reaches the port, the waiting flag stays.
    rig.link->setPcrPortOpen(true);
    QVERIFY(rig.link->pcrWaitingForResponse());
    // A new number takes effect at the next open only.
    rig.link->setPcrCOMPort(2);
    // The port stays open on number 1, so this request reaches the first emulator only.
    rig.link->pcrGetSignalLevels();
    QVERIFY(rig.receiver.waitForFrames(1, Patience));
    QCOMPARE(second.receivedFrames().size(), 0);
    rig.link->setPcrPortOpen(false);
    // Closing clears the waiting flag.
    QVERIFY(!rig.link->pcrWaitingForResponse());
    // Reopening uses the number 2 set earlier, so the next request reaches the second emulator.
    rig.link->setPcrPortOpen(true);
    rig.link->pcrGetSignalLevels();
    QVERIFY(second.waitForFrames(1, Patience));
    QCOMPARE(rig.receiver.receivedFrames().size(), 1);
}

void TestReceiverLink::failedOpenKeepsItsErrorAfterLaterSuccess()
{
    ReceiverRig rig;
    rig.link->setPcrCOMPort(7);
    rig.link->setPcrPortOpen(true);
    // No emulator answers on port 7, so the open fails and leaves a non-empty error.
    QVERIFY(!rig.link->pcrPortOpen());
    const QString error = rig.link->pcrLastError();
    QVERIFY(!error.isEmpty());
    QVERIFY(rig.connect(1));
    // A successful open does not clear pcrLastError.
    QCOMPARE(rig.link->pcrLastError(), error);
}

void TestReceiverLink::onlyCharacterDevicesOpen()
{
    ReceiverRig rig;
    // A regular file named like a port is put where the device would be. The open must refuse it
    // and set an error.
    QFile planted(rig.serialDir() + QStringLiteral("/COM1"));
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.close();
    rig.link->setPcrCOMPort(1);
    rig.link->setPcrPortOpen(true);
    QVERIFY(!rig.link->pcrPortOpen());
    QVERIFY(!rig.link->pcrLastError().isEmpty());
}

void TestReceiverLink::aVanishedReceiverClosesThePort()
{
    ReceiverRig rig;
    rig.log.openTrace();
    QVERIFY(rig.connect());
    rig.link->pcrGetSignalLevels();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.link->pcrWaitingForResponse(), Patience);

    // The peer hangs up: the line reads end-of-file from now on.
    rig.receiver.stop();
    // The port closes on its own once the line reads end-of-file, without the link making any
    // call.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.link->pcrPortOpen(), Patience);
    const QStringList trace = rig.traceLines();
    QCOMPARE(trace.last(), QStringLiteral(" !PortLost The line hung up"));

    // Later operations end at once, without a wait.
    rig.clock.traceSleeps = true;
    QVERIFY(!rig.link->pcrMute(true));
    QVERIFY(!rig.link->pcrSelectChannel(5));
    // Only the trace lines written after the loss are checked. Neither call may sleep or send.
    for (const QString &line : rig.traceLines().mid(trace.size()))
        QVERIFY2(!line.startsWith(QLatin1String(" sleep")) && !line.startsWith(QLatin1String(" > ")), qPrintable(line));

    // The receiver back on the line: the port opens again.
    QVERIFY(rig.connect());
    QVERIFY(rig.link->pcrMute(true));
}

// The receiver vanishes in the middle of a wait for its answer: the wait ends there, it does not
// sleep on for an answer that cannot come.
void TestReceiverLink::aWaitEndsWhenTheReceiverVanishes()
{
    ReceiverRig rig;
    rig.log.openTrace();
    rig.clock.traceSleeps = true;
    // Finds the last " !PortLost " trace line and counts the sleep lines from there on. It returns
    // -1 if no loss was traced, so a missing loss fails the comparison with 0.
    const auto sleepsAfterTheLoss = [&rig] {
        const QStringList trace = rig.traceLines();
        qsizetype at = -1;
        for (qsizetype i = 0; i < trace.size(); ++i)
            if (trace[i].startsWith(QLatin1String(" !PortLost ")))
                at = i;
        if (at < 0)
            return -1;
        return static_cast<int>(std::count_if(trace.cbegin() + at, trace.cend(), [](const QString &line) {
            return line.startsWith(QLatin1String(" sleep"));
        }));
    };

    QVERIFY(rig.connect());
    rig.receiver.setSilent(true);
    // A Qt timer fires only while events are processed, so the stop can only happen during the
    // link's own wait for the power-on answer.
    QTimer::singleShot(300, [&rig] { rig.receiver.stop(); });
    QVERIFY(!rig.link->pcrPowerOn(false));
    // No sleep follows the loss, so the wait ended as soon as the line hung up.
    QCOMPARE(sleepsAfterTheLoss(), 0);

    // The same check is repeated for the wait inside the radio ID request, on a fresh connection.
    QVERIFY(rig.connect());
    rig.receiver.setSilent(true);
    QTimer::singleShot(300, [&rig] { rig.receiver.stop(); });
    QCOMPARE(rig.link->pcrRadioID(), QString());
    QCOMPARE(sleepsAfterTheLoss(), 0);
}

QTEST_MAIN(TestReceiverLink)
#include "tst_receiverlink.moc"
