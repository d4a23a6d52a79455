// Start-up and shutdown of the whole program in this process: the receiver emulator on a
// pseudo-terminal, the test sound card, settings seeded in a fresh folder. What reaches the log, the
// serial line and the settings, in order; the early ends with their exact texts.
#include "app/Program.h"
#include "app/InProcessProgram.h"
#include "app/ProgramRig.h"
#include "app/Prompts.h"
#include "app/Shutdown.h"
#include "app/Startup.h"
#include "app/MainRecording.h"
#include "app/Companions.h"
#include "app/frmLog.h"
#include "app/frmSolvenar.h"
#include "channels/frmPresets.h"
#include "config/frmConfig.h"
#include "platform/CloseSignals.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "receiver/AppState.h"
#include "channels/frmRestrictList.h"
#include "recorder/CaptureControl.h"
#include "support/TestSoundCard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

using namespace solvenar;
using namespace Qt::StringLiterals;
using solvenar::emulator::ReceiverEmulator;
using namespace solvenar::test;

namespace {

// A file of the data folder as an earlier run left it.
bool writeDataFile(const Run &run, const QString &name, const QByteArray &bytes)
{
    const QString path = run.dir.filePath(u"data/Solvenar/"_s + name);
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
           && file.write(bytes) == bytes.size();
}

QByteArray readDataFile(const Run &run, const QString &name)
{
    QFile file(run.dir.filePath(u"data/Solvenar/"_s + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A configured user's program started against the receiver on port 4; unset: keys that user lacks.
Startup::Result startConfigured(Run &run, const QStringList &unset = {})
{
    run.seed(test::configuredUser(run.out()));
    run.seed({{u"PortNum"_s, u"4"_s}});
    for (const QString &key : unset)
        run.store->remove(u"Halvering"_s, u"Solvenar"_s, key);
    run.receiver.setLineup(test::lineup());
    if (!run.receiver.start(run.serial(), 4))
        return Startup::Result::EarlyEnd;
    return run.program->startup().run();
}

} // namespace


class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsAgainstTheReceiverRecordsAndClosesInOrder();
    void aCloseDuringACutKeepsTheSongThatEnded();
    void aReceiverThatMovedIsFoundByTheSearch();
    void aReceiverThatNeverStopsSendingHoldsTheCloseOnlyAWhile();
    void earlyEndsShowTheirTextAndSendNothing_data();
    void earlyEndsShowTheirTextAndSendNothing();
    void firstRunAsksForTheAgreementAndTheConfiguration();
    void aDeclinedAgreementEndsWithNothingStored();
    void aCloseHeldDuringStartUpIsNotKeptWaitingByAQuestion();
    void aCloseSignalDuringAQuestionOfACompanionWindowEndsBoth();
    void aCloseBySignalAsksNoEditor_data();
    void aCloseBySignalAsksNoEditor();
    void aFirstRunCountsOnlyWhenItsConfigurationIsSaved_data();
    void aFirstRunCountsOnlyWhenItsConfigurationIsSaved();
    void theHourglassIsTheMainWindowsOnly();
    void theCloseLetsTheLogWindowGoByItsQuitFlag();

private:
    test::TestSoundCard m_card;
};

void tst_Startup::initTestCase()
{
    QVERIFY2(m_card.start(600), qPrintable(m_card.error()));
}

void tst_Startup::startsAgainstTheReceiverRecordsAndClosesInOrder()
{
    Run run;
    run.seed(test::configuredUser(run.out()));
    run.seed({{u"PortNum"_s, u"4"_s}, {u"CheckUpdatesAtStartup"_s, u"True"_s}, {u"TunesiftGrab"_s, u"0"_s}});
    run.receiver.setLineup(test::lineup());
    run.receiver.setRadioID("RADIO123");
    run.receiver.setSignalRaw(40, 35, 60);
    QVERIFY(run.receiver.start(run.serial(), 4));

    frmSolvenar &w = run.program->window();
    QStringList calls;
    w.hooks().loadLogWindow = [&] { calls << u"log window"_s; };
    w.hooks().firstRunConfiguration = [&] {
        calls << u"first run"_s;
        return true;
    };
    w.hooks().reloadSchedule = [&] { calls << u"schedule"_s; };
    w.hooks().updateCheck = [&](bool atStartup) { calls << (atStartup ? u"update at start"_s : u"update"_s); };

    QCOMPARE(run.program->startup().run(), Startup::Result::Done);
    QCOMPARE(calls, (QStringList{u"log window"_s, u"schedule"_s, u"update at start"_s}));
    QVERIFY(run.prompts.boxes.isEmpty());
    QVERIFY(w.isVisible());
    QVERIFY(w.isEnabled());
    QCOMPARE(w.state().Loading, false);
    QCOMPARE(w.RadioID(), u"RADIO123"_s);

    const QStringList messages = run.messages();
    const QStringList inOrder{u"Solvenar 1.0.0"_s, u"Using input device: "_s, u"Radio found on port 4"_s,
                              u"Radio ID RADIO123"_s, u"Satellite 1 signal quality: "_s,
                              u"Using file format: "_s};
    int last = -1;
    for (const QString &line : inOrder) {
        const int at = indexOf(messages, line);
        QVERIFY2(at > last, qPrintable(line + u" out of order in:\n"_s + messages.join(u'\n')));
        last = at;
    }
    QVERIFY(messages.contains(u"Using file format: "_s + w.FileFormatString()));

    // power on first; the stored channel tuned, unmuted, then the enumeration from channel 0.
    QVERIFY(QTest::qWaitFor([&] { return test::commandNames(run.receiver).contains(u"enumerate 0"_s); },
                            PeerTimeoutMs));
    QStringList sent = test::commandNames(run.receiver);
    sent.removeAll(u"radio id"_s); // only asked when the power-on answer carried no ID
    QCOMPARE(sent.mid(0, 5),
             (QStringList{u"power on"_s, u"signal"_s, u"tune 20"_s, u"unmute"_s, u"enumerate 0"_s}));

    // Record keeps the next whole song.
    QVERIFY(QTest::qWaitFor([&] { return !w.state().ChannelsLoading; }, PeerTimeoutMs));
    w.cmdRecord_Click();
    run.receiver.setTimetable({{1500, 20, u"Alpha"_s, u"First"_s}, {5500, 20, u"Bravo"_s, u"Second"_s}});
    QVERIFY2(QTest::qWaitFor([&] { return QFile::exists(run.out() + u"Alpha - First.wav"_s); }, PeerTimeoutMs),
             qPrintable(run.messages().join(u'\n') + u"\nsent: "_s + test::commandNames(run.receiver).join(u',')));
    QVERIFY(QTest::qWaitFor([&] { return indexOf(run.messages(), u"Recorded: Channel 20"_s) >= 0; }, PeerTimeoutMs));

    // The close: mute, then power off; the capture files go; the exit keys are stored.
    run.receiver.clearReceivedFrames();
    run.store->remove(u"Halvering"_s, u"Solvenar"_s, u"MainTop"_s); // read at start; written again at exit
    QVERIFY(!QDir(run.out()).entryList({u"Capture*"_s}, QDir::Files).isEmpty());
    QVERIFY(run.close());
    QCOMPARE(test::closingCommands(run.receiver), (QStringList{u"mute"_s, u"power off"_s}));
    QCOMPARE(QDir(run.out()).entryList({u"Capture*"_s}, QDir::Files), QStringList());
    QVERIFY(QFile::exists(run.out() + u"Alpha - First.wav"_s));
    QCOMPARE(run.messages().last(), u"Shutting Down"_s);
    QCOMPARE(run.setting(u"Channel"_s), u"20"_s);
    QCOMPARE(run.setting(u"PortNum"_s), u"4"_s);
    QCOMPARE(run.setting(u"TunesiftGrab"_s), u"0"_s);
    QCOMPARE(run.setting(u"TunesiftKill"_s), u"0"_s);
    QVERIFY(run.setting(u"MainTop"_s) != u"<none>"_s);
    QCOMPARE(w.state().AppQuitting, true);
    QVERIFY(!w.isVisible());
}

void tst_Startup::aCloseDuringACutKeepsTheSongThatEnded()
{
    Run run;
    run.seed(test::configuredUser(run.out()));
    run.seed({{u"PortNum"_s, u"4"_s}});
    run.receiver.setLineup(test::lineup());
    QVERIFY(run.receiver.start(run.serial(), 4));
    QCOMPARE(run.program->startup().run(), Startup::Result::Done);
    frmSolvenar &w = run.program->window();
    QVERIFY(QTest::qWaitFor([&] { return !w.state().ChannelsLoading; }, PeerTimeoutMs));
    w.cmdRecord_Click();

    // The close request comes while the cut lets events run: the song that ended is already
    // stopped, the next one running, and the ended song not yet given its name.
    bool requested = false;
    const CaptureSlots &captures = run.program->capture()->capture();
    run.program->recording()->engine().setPendingEvents([&] {
        if (!requested && w.state().LastArtist == u"Alpha"_s
            && captures.CaptureSlot[static_cast<size_t>(captures.CaptureIndex)].Artist == u"Bravo"_s) {
            requested = true;
            run.program->requestClose();
        }
        QCoreApplication::processEvents();
    });
    QSignalSpy ended(run.program.get(), &Program::ended);
    run.receiver.setTimetable({{1500, 20, u"Alpha"_s, u"First"_s}, {5500, 20, u"Bravo"_s, u"Second"_s}});
    QVERIFY(ended.wait(PeerTimeoutMs));
    QVERIFY(requested);
    QVERIFY2(QFile::exists(run.out() + u"Alpha - First.wav"_s), qPrintable(run.messages().join(u'\n')));
    QVERIFY(indexOf(run.messages(), u"Recorded: Channel 20  \"Alpha - First\""_s) >= 0);
    QCOMPARE(QDir(run.out()).entryList({u"Capture*"_s}, QDir::Files), QStringList());
    QCOMPARE(run.messages().last(), u"Shutting Down"_s);
}


void tst_Startup::aReceiverThatMovedIsFoundByTheSearch()
{
    Run run({u"/debug"_s});
    run.seed(test::configuredUser(run.out()));
    run.seed({{u"PortNum"_s, u"3"_s}, {u"RadioOnAtExit"_s, u"True"_s}});
    run.receiver.setLineup(test::lineup());
    QVERIFY(run.receiver.start(run.serial(), 5));

    // A temporary folder whose free space cannot be read warns as one that is nearly full.
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(run.dir.filePath(u"missing"_s)));
    const Startup::Result result = run.program->startup().run();
    qputenv("TMPDIR", tmp);
    QCOMPARE(result, Startup::Result::Done);
    QCOMPARE(run.prompts.boxes.size(), 1);
    QCOMPARE(run.prompts.boxes[0].icon, QMessageBox::Information);
    QCOMPARE(run.prompts.boxes[0].title, u"Drive Space"_s);
    QCOMPARE(run.prompts.boxes[0].text,
             u"You have less than two gigabytes free space on the hard drive containing\r\n"
             u"your system TEMP directory. It is highly recommended you run with a minimum\r\n"
             u"of two gigabytes of free space."_s);
    const QStringList messages = run.messages();
    QVERIFY(messages.contains(u"Less than 2 gigabytes free on Temp drive"_s));
    QVERIFY(messages.contains(u"Debug: Trying port 3"_s));
    QVERIFY(messages.contains(u"Debug: Try 2"_s));
    QVERIFY(messages.contains(u"Debug: Looking for port try 1"_s));
    QVERIFY(messages.contains(u"Radio found on port 5"_s));
    QCOMPARE(run.program->window().options().PortNum, 5);

    // With the radio left on, the close sends nothing.
    QVERIFY(QTest::qWaitFor([&] { return !run.program->window().state().ChannelsLoading; }, PeerTimeoutMs));
    run.receiver.clearReceivedFrames();
    QVERIFY(run.close());
    const QStringList sent = test::commandNames(run.receiver);
    QVERIFY2(!sent.contains(u"mute"_s) && !sent.contains(u"power off"_s), qPrintable(sent.join(u',')));
    QCOMPARE(run.setting(u"PortNum"_s), u"5"_s);
}

void tst_Startup::aReceiverThatNeverStopsSendingHoldsTheCloseOnlyAWhile()
{
    Run run;
    run.seed(test::configuredUser(run.out()));
    run.seed({{u"PortNum"_s, u"6"_s}, {u"RadioOnAtExit"_s, u"True"_s}});
    run.receiver.setLineup(test::lineup());
    QVERIFY(run.receiver.start(run.serial(), 6));
    QCOMPARE(run.program->startup().run(), Startup::Result::Done);

    std::atomic<bool> sending{true};
    std::thread noise([&] {
        while (sending) {
            run.receiver.sendRaw(QByteArray(32, '\x55'));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    QElapsedTimer closing;
    closing.start();
    const bool closed = run.close();
    sending = false;
    noise.join();
    QVERIFY(closed);
    // tmrQuit's 2 s, then at most 5 s of draining (on a clock twice as fast), and some slack.
    QVERIFY2(closing.elapsed() < 15000, qPrintable(QString::number(closing.elapsed())));
    QCOMPARE(run.messages().last(), u"Shutting Down"_s);
    QCOMPARE(run.setting(u"PortNum"_s), u"6"_s);
}

void tst_Startup::earlyEndsShowTheirTextAndSendNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("receiverPort"); // 0: no receiver
    QTest::addColumn<bool>("inputsUsable");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logged");

    const QString radioText = u"An error has occurred attempting to connect to your satellite radio. Is it "
                              u"connected? Is it turned on? Do you have any other satellite radio applications "
                              u"running at the same time? Check the connections and try again."_s;
    QTest::newRow("forced port without a receiver")
        << QStringList{u"/port"_s, u"7"_s} << 5 << true << u"Error connecting to radio"_s << radioText
        << u"Forced COM port to port 7"_s;
    QTest::newRow("no receiver anywhere") << QStringList() << 0 << true << u"Error connecting to radio"_s
                                          << radioText << u"Debug: Looking for port try 4"_s;
    QTest::newRow("no usable input")
        << QStringList() << 5 << false << u"Solvenar: Input Device Error"_s
        << u"There are no available audio input devices on this PC. There is no way\r\n"
           u"for Solvenar to record. Have you configured your sound card correctly?\r\n"
           u"Is another program currently recording from your sound card?\r\n"
           u"The following sound cards are capable, but unavailable:\r\n\r\n"
           u"Busy card\r\n\r\nConfigured to use: Busy card"_s
        << u"No available audio input devices found"_s;
}

void tst_Startup::earlyEndsShowTheirTextAndSendNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, receiverPort);
    QFETCH(bool, inputsUsable);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, logged);

    Run run(arguments + QStringList{u"/debug"_s});
    run.seed(test::configuredUser(run.out()));
    run.store->remove(u"Halvering"_s, u"Solvenar"_s, u"MainTop"_s);
    run.seed({{u"LegalAgreement"_s, u"True"_s}});
    if (receiverPort)
        QVERIFY(run.receiver.start(run.serial(), receiverPort));
    if (!inputsUsable)
        run.program->setInputLister([] {
            return std::vector<audio::AudioInput>{{u"Busy card"_s, u"hw:9"_s, false}};
        });
    bool firstRun = false;
    run.program->window().hooks().firstRunConfiguration = [&] {
        firstRun = true;
        return true;
    };
    // The channel list of an earlier run: the table was never loaded, so it is not saved over.
    const QByteArray channelList("1\tPreview\t\t\t\r\n20\tRadio Twenty\t\t\tRock\r\n");
    QVERIFY(writeDataFile(run, u"ChannelList.txt"_s, channelList));

    // A close before any capture began deletes nothing, in the working folder least of all.
    const QString workingFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(run.dir.path()));
    QFile keep(run.dir.filePath(u"Capture0.wav"_s));
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.close();

    QSignalSpy ended(run.program.get(), &Program::ended);
    QCOMPARE(run.program->startup().run(), Startup::Result::EarlyEnd);
    QCOMPARE(run.prompts.boxes.size(), 1);
    QCOMPARE(run.prompts.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(run.prompts.boxes[0].title, title);
    QCOMPARE(run.prompts.boxes[0].text, text);
    QVERIFY(run.messages().contains(logged));
    QVERIFY(!run.program->window().tray().added());
    QVERIFY(ended.wait(PeerTimeoutMs));
    QCOMPARE(test::commandNames(run.receiver), QStringList());
    QVERIFY(!firstRun);
    // The window was never shown: the next start still offers the first-run configuration.
    QCOMPARE(run.setting(u"MainTop"_s), u"<none>"_s);
    QCOMPARE(run.setting(u"Channel"_s), u"20"_s);
    QCOMPARE(run.messages().last(), u"Shutting Down"_s);
    QCOMPARE(QDir(run.out()).entryList(QDir::Files), QStringList());
    QVERIFY(QFile::exists(run.dir.filePath(u"Capture0.wav"_s)));
    QDir::setCurrent(workingFolder);
    QCOMPARE(readDataFile(run, u"ChannelList.txt"_s), channelList);
}

void tst_Startup::firstRunAsksForTheAgreementAndTheConfiguration()
{
    Run run;
    run.receiver.setLineup(test::lineup());
    QVERIFY(run.receiver.start(run.serial(), 2));
    run.seed({{u"FileDir"_s, run.out()}, {u"CheckUpdatesAtStartup"_s, u"False"_s}});
    bool configured = false;
    bool shown = false;
    bool quittingMeanwhile = true;
    run.program->window().hooks().firstRunConfiguration = [&] {
        configured = true;
        shown = run.program->window().isVisible();
        // The user closes the program meanwhile: start-up goes on to its end first.
        run.program->requestClose();
        quittingMeanwhile = run.program->window().state().AppQuitting;
        return true;
    };
    QSignalSpy ended(run.program.get(), &Program::ended);
    QCOMPARE(run.program->startup().run(), Startup::Result::Done);
    QCOMPARE(run.prompts.agreements, 1);
    QVERIFY(configured);
    QVERIFY(shown);
    QVERIFY(!quittingMeanwhile);
    QCOMPARE(run.setting(u"LegalAgreement"_s), u"True"_s);
    QCOMPARE(run.program->window().state().AppQuitting, true);
    QVERIFY(ended.wait(PeerTimeoutMs));
    QCOMPARE(run.messages().last(), u"Shutting Down"_s);
}

void tst_Startup::aDeclinedAgreementEndsWithNothingStored()
{
    Run run;
    run.prompts.accept = false;
    run.receiver.setLineup(test::lineup());
    QVERIFY(run.receiver.start(run.serial(), 2));
    QSignalSpy ended(run.program.get(), &Program::ended);
    QCOMPARE(run.program->startup().run(), Startup::Result::Declined);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(run.prompts.agreements, 1);
    QCOMPARE(run.setting(u"LegalAgreement"_s), u"<none>"_s);
    QCOMPARE(run.setting(u"Channel"_s), u"<none>"_s);
    QVERIFY(!run.messages().contains(u"Shutting Down"_s));
    QCOMPARE(test::commandNames(run.receiver), QStringList());
}

void tst_Startup::aCloseHeldDuringStartUpIsNotKeptWaitingByAQuestion()
{
    // No receiver: the search fails after the close was asked for; no box waits for an OK.
    {
        Run run;
        run.seed(test::configuredUser(run.out()));
        run.program->window().hooks().loadLogWindow = [&] { run.program->requestClose(); };
        QSignalSpy ended(run.program.get(), &Program::ended);
        QCOMPARE(run.program->startup().run(), Startup::Result::EarlyEnd);
        QCOMPARE(run.prompts.boxes.size(), 0);
        QVERIFY(ended.wait(PeerTimeoutMs));
        QCOMPARE(run.messages().last(), u"Shutting Down"_s);
    }
    // A first run: neither the configuration nor the update check is shown, and the next start
    // still offers the configuration.
    {
        Run run;
        run.seed(test::configuredUser(run.out()));
        run.seed({{u"PortNum"_s, u"2"_s}, {u"CheckUpdatesAtStartup"_s, u"True"_s}});
        run.store->remove(u"Halvering"_s, u"Solvenar"_s, u"MainTop"_s);
        run.receiver.setLineup(test::lineup());
        QVERIFY(run.receiver.start(run.serial(), 2));
        frmSolvenar &w = run.program->window();
        QStringList asked;
        w.hooks().loadLogWindow = [&] { run.program->requestClose(); };
        w.hooks().firstRunConfiguration = [&] {
            asked << u"first run"_s;
            return true;
        };
        w.hooks().updateCheck = [&](bool) { asked << u"update"_s; };
        QSignalSpy ended(run.program.get(), &Program::ended);
        // The held close stops start-up once the receiver is found.
        QCOMPARE(run.program->startup().run(), Startup::Result::EarlyEnd);
        QCOMPARE(asked, QStringList());
        QVERIFY(ended.wait(PeerTimeoutMs));
        QCOMPARE(run.messages().last(), u"Shutting Down"_s);
        QCOMPARE(run.setting(u"MainTop"_s), u"<none>"_s);
        QCOMPARE(run.setting(u"Channel"_s), u"20"_s);
    }
    // Before the agreement was ever accepted: it is not shown, nothing is stored.
    {
        Run run;
        run.program->window().hooks().loadLogWindow = [&] { run.program->requestClose(); };
        QCOMPARE(run.program->startup().run(), Startup::Result::Declined);
        QCOMPARE(run.prompts.agreements, 0);
        QCOMPARE(run.setting(u"LegalAgreement"_s), u"<none>"_s);
    }
}

// A close signal is handled inside the event loop of whatever box is open: a question of the list
// editor (Yes/No, no Esc) is answered No, and its window goes only once the box has returned.
void tst_Startup::aCloseSignalDuringAQuestionOfACompanionWindowEndsBoth()
{
    Run run;
    const QByteArray lists("0Abba\r\n1Waterloo\r\n");
    QVERIFY(writeDataFile(run, u"Restriction.txt"_s, lists));
    QCOMPARE(startConfigured(run), Startup::Result::Done);
    frmSolvenar &w = run.program->window();
    w.hooks().restrictList(true);
    auto *editor = qobject_cast<frmRestrictList *>(w.Windows().find(u"frmRestrictList"_s));
    QVERIFY(editor);

    QSignalSpy ended(run.program.get(), &Program::ended);
    int requests = 0;
    QTimer closer;
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, [&] {
        // The first request starts the close; the second, 0.3 s on, runs its saving at once.
        if (qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) && requests < 2) {
            ++requests;
            run.program->requestClose();
        }
    });
    closer.start();
    editor->cmdClear(0)->click();
    QVERIFY(ended.count() > 0 || ended.wait(PeerTimeoutMs));
    QVERIFY(requests >= 1);
    QCOMPARE(run.messages().last(), u"Shutting Down"_s);
    // Answered as No: the list was not cleared, so nothing asked to save it either.
    QCOMPARE(readDataFile(run, u"Restriction.txt"_s), lists);
}

// A signal is a close by the system: the editors with unsaved changes ask nothing and drop them; a
// signal while the user's close waits on an editor's question finishes the close.
void tst_Startup::aCloseBySignalAsksNoEditor_data()
{
    QTest::addColumn<bool>("userFirst");
    QTest::newRow("a signal") << false;
    QTest::newRow("a signal while the user's close asks") << true;
}

void tst_Startup::aCloseBySignalAsksNoEditor()
{
    QFETCH(bool, userFirst);
    Run run;
    const QByteArray lists("0Abba\r\n");
    QVERIFY(writeDataFile(run, u"Restriction.txt"_s, lists));
    QCOMPARE(startConfigured(run), Startup::Result::Done);
    frmSolvenar &w = run.program->window();
    QVERIFY(QTest::qWaitFor([&] { return !w.state().ChannelsLoading; }, PeerTimeoutMs));

    // Both editors open with unsaved changes.
    w.hooks().restrictList(true);
    auto *listEditor = qobject_cast<frmRestrictList *>(w.Windows().find(u"frmRestrictList"_s));
    QVERIFY(listEditor);
    listEditor->txtRestrict(0)->setText(u"Zappa"_s);
    listEditor->cmdAdd(0)->click();
    w.hooks().presets();
    auto *presets = qobject_cast<frmPresets *>(w.Windows().find(u"frmPresets"_s));
    QVERIFY(presets);
    emit presets->cboPreset(0)->activated(1);

    CloseSignals signals_;
    connect(&signals_, &CloseSignals::closeRequested, this,
            [&] { run.program->requestClose(CloseOrigin::System); });
    QStringList asked;
    QPointer<QMessageBox> lastSeen;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == lastSeen)
            return;
        lastSeen = box;
        asked << box->windowTitle();
        if (userFirst && asked.size() == 1)
            ::raise(SIGTERM); // the user is gone: the desktop ends the program
        else
            box->button(QMessageBox::No)->click(); // only so that a failing run ends
    });
    watch.start();

    QSignalSpy ended(run.program.get(), &Program::ended);
    if (userFirst)
        run.program->requestClose();
    else
        ::raise(SIGTERM);
    QVERIFY(ended.count() > 0 || ended.wait(15000));
    QCOMPARE(asked.size(), userFirst ? 1 : 0);
    QCOMPARE(run.messages().last(), u"Shutting Down"_s);
    QCOMPARE(readDataFile(run, u"Restriction.txt"_s), lists);
    QCOMPARE(run.setting(u"Preset1"_s), u"<none>"_s);
}

// The first-run configuration counts only when it ended with Save: closed by a signal, the window's
// place is not stored and the next start offers the configuration again.
void tst_Startup::aFirstRunCountsOnlyWhenItsConfigurationIsSaved_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("saved") << true;
    QTest::newRow("closed by a signal") << false;
}

void tst_Startup::aFirstRunCountsOnlyWhenItsConfigurationIsSaved()
{
    QFETCH(bool, save);
    Run run;

    bool offered = false;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<frmConfig *>(QApplication::activeModalWidget());
        if (!dialog || offered)
            return;
        offered = true;
        if (save)
            dialog->cmdSave->click();
        else
            run.program->requestClose(CloseOrigin::System);
    });
    watch.start();
    QSignalSpy ended(run.program.get(), &Program::ended);
    QCOMPARE(startConfigured(run, {u"MainTop"_s}), Startup::Result::Done); // a first run
    QVERIFY(offered);
    if (save)
        QVERIFY(run.close());
    else
        QVERIFY(ended.count() > 0 || ended.wait(PeerTimeoutMs));
    QCOMPARE(run.messages().last(), u"Shutting Down"_s);
    QCOMPARE(run.setting(u"MainTop"_s) != u"<none>"_s, save);
}

// The hourglass belongs to the main window (and the please-wait window): what waits for the user
// meanwhile shows the normal pointer.
void tst_Startup::theHourglassIsTheMainWindowsOnly()
{
    Run run;
    run.receiver.setLineup(test::lineup());
    QVERIFY(run.receiver.start(run.serial(), 2));
    run.seed({{u"FileDir"_s, run.out()}, {u"CheckUpdatesAtStartup"_s, u"False"_s}});
    frmSolvenar &w = run.program->window();
    QStringList wrong;
    const auto look = [&](const QString &where) {
        if (QApplication::overrideCursor())
            wrong << where + u": the hourglass over every window"_s;
        if (w.cursor().shape() != Qt::WaitCursor)
            wrong << where + u": no hourglass over the main window"_s;
    };
    run.prompts.whileAsking = [&] {
        if (run.prompts.agreements == 1 && run.prompts.boxes.isEmpty())
            look(u"agreement"_s);
    };
    w.hooks().firstRunConfiguration = [&] {
        look(u"first-run configuration"_s);
        return true;
    };
    QCOMPARE(run.program->startup().run(), Startup::Result::Done);
    QCOMPARE(run.prompts.agreements, 1);
    QCOMPARE(wrong, QStringList());
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(run.close());
}

// The shutdown sets the log window's own QuitFlag, which lets it go; until then a close hides it.
void tst_Startup::theCloseLetsTheLogWindowGoByItsQuitFlag()
{
    Run run;
    run.seed({{u"RadioOnAtExit"_s, u"True"_s}});
    QCOMPARE(startConfigured(run), Startup::Result::Done);
    frmLog *log = run.program->companions().logWindow();
    QVERIFY(log);
    QVERIFY(!log->QuitFlag());
    QVERIFY(!log->close());

    QSignalSpy ended(run.program.get(), &Program::ended);
    run.program->requestClose();
    QVERIFY(QTest::qWaitFor([&] { return run.program->window().state().AppQuitting; }, PeerTimeoutMs));
    QVERIFY(log->QuitFlag());
    QVERIFY(ended.count() > 0 || ended.wait(PeerTimeoutMs));
    QVERIFY(!log->isVisible());
}

QTEST_MAIN(tst_Startup)
#include "tst_Startup.moc"
