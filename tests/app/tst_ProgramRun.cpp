// The program itself, started as a user starts it: against the receiver emulator and the test sound
// card, with the settings of a configured user in a fresh home; ended by SIGTERM as the desktop
// ends it at logout.
#include "LoopbackHttpServer.h"
#include "app/ProgramRig.h"
#include "platform/SettingsStore.h"
#include "support/TestSoundCard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace solvenar;
using namespace Qt::StringLiterals;

namespace {

constexpr int Port = 4;
constexpr int StartTimeoutMs = 90000; // a loaded machine may be slow
constexpr int CloseTimeoutMs = 15000; // a close by the system, with room for a loaded machine

// A channel list as an earlier run left it.
const QByteArray SeededChannelList("1\tPreview\t\t\t\r\n20\tRadio Twenty\t\t\tRock\r\n");

// Serial ports that open and never answer: pseudo-terminals whose other end nobody reads.
class SilentPorts
{
public:
    SilentPorts() = default;
    SilentPorts(const SilentPorts &) = delete;
    SilentPorts &operator=(const SilentPorts &) = delete;
    ~SilentPorts()
    {
        for (const int fd : m_masters)
            ::close(fd);
    }
    bool add(const QString &serialFolder, int port)
    {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0)
            return false;
        m_masters.push_back(master);
        char name[128] = {};
        if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0)
            return false;
        return QFile::link(QString::fromLocal8Bit(name), serialFolder + u"/COM%1"_s.arg(port));
    }

private:
    std::vector<int> m_masters;
};

struct ProgramRun
{
    ProgramRun()
    {
        for (const char *sub : {"config", "data", "tmp", "serial", "out"})
            QDir().mkpath(dir.filePath(QLatin1String(sub)));
        store = std::make_unique<SettingsStore>(dir.filePath(u"config"_s));
        for (const auto &[key, value] : test::configuredUser(out()))
            store->write(u"Halvering"_s, u"Solvenar"_s, key, value);
        store->write(u"Halvering"_s, u"Solvenar"_s, u"PortNum"_s, QString::number(Port));
        store->write(u"Halvering"_s, u"Solvenar"_s, u"TunesiftKill"_s, u"1"_s);
        receiver.setLineup(test::lineup());
    }
    ~ProgramRun()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
        receiver.stop();
    }

    QString out() const { return dir.filePath(u"out"_s) + u"/"_s; }
    QString logFile() const { return dir.filePath(u"data/Solvenar/Solvenar.log"_s); }
    QString setting(const QString &key) const
    {
        // A fresh store reads the file as it is now.
        return SettingsStore(dir.filePath(u"config"_s)).read(u"Halvering"_s, u"Solvenar"_s, key, u"<none>"_s);
    }
    QStringList captureFiles() const { return QDir(out()).entryList({u"Capture*"_s}, QDir::Files); }

    QString channelListFile() const { return dir.filePath(u"data/Solvenar/ChannelList.txt"_s); }
    bool seedChannelList()
    {
        QDir().mkpath(dir.filePath(u"data/Solvenar"_s));
        QFile file(channelListFile());
        return file.open(QIODevice::WriteOnly) && file.write(SeededChannelList) == SeededChannelList.size();
    }
    QByteArray channelList() const
    {
        QFile file(channelListFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    bool logHas(const QString &prefix) const
    {
        const QStringList messages = test::logMessages(logFile());
        return std::any_of(messages.begin(), messages.end(), [&](const QString &m) { return m.startsWith(prefix); });
    }

    bool start(const QStringList &arguments = {}, bool withReceiver = true)
    {
        if (withReceiver && !receiver.start(dir.filePath(u"serial"_s), Port))
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment(); // the sound card's HOME
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"XDG_CONFIG_HOME"_s, dir.filePath(u"config"_s));
        env.insert(u"XDG_DATA_HOME"_s, dir.filePath(u"data"_s));
        env.insert(u"TMPDIR"_s, dir.filePath(u"tmp"_s));
        env.insert(u"SOLVENAR_SERIAL_DIR"_s, dir.filePath(u"serial"_s));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(qEnvironmentVariable("SOLVENAR_BINARY_DIR") + u"/solvenar"_s, arguments);
        return process.waitForStarted();
    }
    // Running and capturing: the channel list loaded and the first capture file begun.
    bool recording()
    {
        return QTest::qWaitFor(
            [&] {
                return process.state() == QProcess::Running && !captureFiles().isEmpty()
                       && !test::logMessages(logFile()).filter(u"Channels loaded: "_s).isEmpty();
            },
            StartTimeoutMs);
    }
    void terminate() { ::kill(static_cast<pid_t>(process.processId()), SIGTERM); }
    // Ends by itself within the bound after a SIGTERM; the time it took in ms, or -1.
    qint64 terminateAndTime()
    {
        QElapsedTimer closing;
        closing.start();
        terminate();
        return process.waitForFinished(CloseTimeoutMs) ? closing.elapsed() : -1;
    }

    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    emulator::ReceiverEmulator receiver;
    QProcess process;
};

} // namespace

class tst_ProgramRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sigtermEndsTheProgramCleanly();
    void aSecondSigtermStillSavesEverything();
    void aSigtermDuringTheSearchEndsSoonAndKeepsTheChannelList_data();
    void aSigtermDuringTheSearchEndsSoonAndKeepsTheChannelList();
    void aSigtermDuringTheStartUpUpdateCheckShowsNothing();
    void aSigtermDuringTheStartUpUpdateCheckEndsWithinTheCloseTime_data();
    void aSigtermDuringTheStartUpUpdateCheckEndsWithinTheCloseTime();
    void aSigtermDuringTheSettleOnTheSavedPortEndsWithinTheCloseTime();
    void aSecondSigtermDuringStartUpFinishesTheCloseAtOnce_data();
    void aSecondSigtermDuringStartUpFinishesTheCloseAtOnce();
    void aWindowNeverShownKeepsItsKeys_data();
    void aWindowNeverShownKeepsItsKeys();

private:
    test::TestSoundCard m_card;
};

void tst_ProgramRun::initTestCase()
{
    QVERIFY2(m_card.start(600), qPrintable(m_card.error()));
    QVERIFY(QFile::exists(qEnvironmentVariable("SOLVENAR_BINARY_DIR") + u"/solvenar"_s));
}

void tst_ProgramRun::sigtermEndsTheProgramCleanly()
{
    ProgramRun run;
    QVERIFY(run.start());
    QVERIFY2(run.recording(), qPrintable(test::logMessages(run.logFile()).join(u'\n')));
    const QStringList started = test::logMessages(run.logFile());
    QVERIFY(started.contains(u"Radio found on port 4"_s));
    QVERIFY(started.contains(u"Radio ID EMU12345"_s));

    run.receiver.clearReceivedFrames();
    run.store->remove(u"Halvering"_s, u"Solvenar"_s, u"MainTop"_s); // read at start; written again at exit
    QElapsedTimer closing;
    closing.start();
    run.terminate();
    QVERIFY(run.process.waitForFinished(30000));
    QVERIFY2(closing.elapsed() < 10000, qPrintable(QString::number(closing.elapsed())));
    QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process.exitCode(), 0);

    QCOMPARE(test::closingCommands(run.receiver), (QStringList{u"mute"_s, u"power off"_s}));
    QCOMPARE(run.captureFiles(), QStringList());
    QCOMPARE(test::logMessages(run.logFile()).last(), u"Shutting Down"_s);
    QCOMPARE(run.setting(u"Channel"_s), u"20"_s);
    QCOMPARE(run.setting(u"PortNum"_s), u"4"_s);
    QCOMPARE(run.setting(u"TunesiftGrab"_s), u"0"_s);
    QCOMPARE(run.setting(u"TunesiftKill"_s), u"1"_s);
    QVERIFY(run.setting(u"MainTop"_s) != u"<none>"_s);
    QVERIFY(QFile::exists(run.dir.filePath(u"data/Solvenar/ChannelList.txt"_s)));
}

void tst_ProgramRun::aSecondSigtermStillSavesEverything()
{
    ProgramRun run;
    run.store->write(u"Halvering"_s, u"Solvenar"_s, u"Channel"_s, u"7"_s);
    QVERIFY(run.start());
    QVERIFY2(run.recording(), qPrintable(test::logMessages(run.logFile()).join(u'\n')));

    run.terminate();
    QTest::qWait(300);
    run.terminate();
    QVERIFY(run.process.waitForFinished(30000));
    QCOMPARE(run.process.exitCode(), 0);
    QCOMPARE(test::logMessages(run.logFile()).last(), u"Shutting Down"_s);
    QCOMPARE(run.setting(u"Channel"_s), u"7"_s);
    QCOMPARE(run.setting(u"PortNum"_s), u"4"_s);
    QCOMPARE(run.setting(u"TunesiftKill"_s), u"1"_s);
    QCOMPARE(run.captureFiles(), QStringList());
}

// A close by the system while start-up searches for the receiver stops the search at its next try;
// the channel list that was never loaded stays as the last run left it, byte for byte.
void tst_ProgramRun::aSigtermDuringTheSearchEndsSoonAndKeepsTheChannelList_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<int>>("silentPorts");
    QTest::addColumn<QString>("searching"); // the log line after which the signal comes
    QTest::addColumn<QString>("nextTry");   // a try that no longer comes

    QTest::newRow("search behind silent ports") << QStringList{u"/debug"_s} << QList<int>{1, 2, 3, 4}
                                                << u"Debug: Opened port 2"_s << u"Debug: Opened port 4"_s;
    QTest::newRow("forced port that does not answer") << QStringList{u"/debug"_s, u"/port"_s, u"3"_s}
                                                      << QList<int>{3} << u"Debug: Try 1"_s << u"Debug: Try 2"_s;
}

void tst_ProgramRun::aSigtermDuringTheSearchEndsSoonAndKeepsTheChannelList()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<int>, silentPorts);
    QFETCH(QString, searching);
    QFETCH(QString, nextTry);

    ProgramRun run;
    // The stored port is gone (no such port), and stays stored when the close cuts the search short.
    run.store->write(u"Halvering"_s, u"Solvenar"_s, u"PortNum"_s, u"5"_s);
    QVERIFY(run.seedChannelList());
    SilentPorts ports;
    for (const int port : silentPorts)
        QVERIFY(ports.add(run.dir.filePath(u"serial"_s), port));
    QVERIFY(run.start(arguments, false));
    QVERIFY2(QTest::qWaitFor([&] { return run.logHas(searching); }, StartTimeoutMs),
             qPrintable(test::logMessages(run.logFile()).join(u'\n')));

    const qint64 took = run.terminateAndTime();
    QVERIFY2(took >= 0, "still running 15 s after the signal");
    QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process.exitCode(), 0);
    const QStringList messages = test::logMessages(run.logFile());
    QCOMPARE(messages.last(), u"Shutting Down"_s);
    QVERIFY(!run.logHas(nextTry));
    QCOMPARE(run.channelList(), SeededChannelList);
    QCOMPARE(run.setting(u"MainTop"_s), u"1500"_s);
    QCOMPARE(run.setting(u"Channel"_s), u"20"_s);
    QCOMPARE(run.setting(u"PortNum"_s), u"5"_s);
}

// The version file comes late, after the signal: no "Current Version" box waits for anybody.
void tst_ProgramRun::aSigtermDuringTheStartUpUpdateCheckShowsNothing()
{
    testing::LoopbackHttpServer server;
    server.route(u"/NewVersion.txt"_s, {200, "000.000.001\r\n", 3000, 0});
    ProgramRun run;
    run.store->write(u"Halvering"_s, u"Solvenar"_s, u"CheckUpdatesAtStartup"_s, u"True"_s);
    run.store->write(u"Halvering"_s, u"Solvenar"_s, u"UpdateServer"_s, server.base());
    QVERIFY(run.start());
    QVERIFY2(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, StartTimeoutMs),
             qPrintable(test::logMessages(run.logFile()).join(u'\n')));

    const qint64 took = run.terminateAndTime();
    QVERIFY2(took >= 0, "still running 15 s after the signal");
    QCOMPARE(run.process.exitCode(), 0);
    QCOMPARE(test::logMessages(run.logFile()).last(), u"Shutting Down"_s);
    QCOMPARE(run.captureFiles(), QStringList());
}

// A signal while the start-up check waits on the update server ends the fetch: the program ends
// within its usual close time (the power-off wait and tmrQuit), with the guide and the exit keys
// saved, and the fallback never asks again.
void tst_ProgramRun::aSigtermDuringTheStartUpUpdateCheckEndsWithinTheCloseTime_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("trickleMs");
    QTest::newRow("a server that never answers") << testing::LoopbackHttpServer::NeverMs << 0;
    QTest::newRow("a server that answers 8 s late") << 8000 << 0;
    QTest::newRow("a server that sends a byte every 5 s") << 0 << 5000;
}

void tst_ProgramRun::aSigtermDuringTheStartUpUpdateCheckEndsWithinTheCloseTime()
{
    QFETCH(int, delayMs);
    QFETCH(int, trickleMs);
    testing::LoopbackHttpServer server;
    for (const QString &path : {u"/NewVersion.txt"_s, u"/newversion.txt"_s})
        server.route(path, {200, "000.000.001\r\n", delayMs, trickleMs});
    ProgramRun run;
    QVERIFY(run.seedChannelList());
    run.store->write(u"Halvering"_s, u"Solvenar"_s, u"CheckUpdatesAtStartup"_s, u"True"_s);
    run.store->write(u"Halvering"_s, u"Solvenar"_s, u"UpdateServer"_s, server.base());
    QVERIFY(run.start());
    QVERIFY2(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, StartTimeoutMs),
             qPrintable(test::logMessages(run.logFile()).join(u'\n')));
    run.store->remove(u"Halvering"_s, u"Solvenar"_s, u"MainTop"_s); // read at start; written again at exit

    const qint64 took = run.terminateAndTime();
    QVERIFY2(took >= 0, "still running 15 s after the signal");
    // The close's own time is about 6.5 s: the receiver's power-off wait and tmrQuit.
    QVERIFY2(took < 9000, qPrintable(QString::number(took)));
    QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process.exitCode(), 0);
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(test::logMessages(run.logFile()).last(), u"Shutting Down"_s);
    QCOMPARE(run.captureFiles(), QStringList());
    QVERIFY(run.channelList().contains("20\tRadio Twenty\t"));
    QCOMPARE(run.setting(u"Channel"_s), u"20"_s);
    QCOMPARE(run.setting(u"PortNum"_s), u"4"_s);
    QCOMPARE(run.setting(u"TunesiftKill"_s), u"1"_s);
    QVERIFY(run.setting(u"MainTop"_s) != u"<none>"_s);
}

// A signal in the pause before the power-on on the saved port ends the pause: nothing is sent to the
// receiver, and the program ends within the close time, the stored port and channel list untouched.
void tst_ProgramRun::aSigtermDuringTheSettleOnTheSavedPortEndsWithinTheCloseTime()
{
    ProgramRun run;
    QVERIFY(run.seedChannelList());
    QVERIFY(run.start({u"/debug"_s}));
    QVERIFY2(QTest::qWaitFor([&] { return run.logHas(u"Debug: Try 1"_s); }, StartTimeoutMs),
             qPrintable(test::logMessages(run.logFile()).join(u'\n')));

    const qint64 took = run.terminateAndTime();
    QVERIFY2(took >= 0, "still running 15 s after the signal");
    QVERIFY2(took < 9000, qPrintable(QString::number(took)));
    QCOMPARE(run.process.exitCode(), 0);
    QCOMPARE(test::commandNames(run.receiver), QStringList());
    QCOMPARE(test::logMessages(run.logFile()).last(), u"Shutting Down"_s);
    QVERIFY(!run.logHas(u"Radio found on port"_s));
    QCOMPARE(run.channelList(), SeededChannelList);
    QCOMPARE(run.setting(u"PortNum"_s), u"4"_s);
    QCOMPARE(run.setting(u"Channel"_s), u"20"_s);
    QCOMPARE(run.setting(u"MainTop"_s), u"1500"_s);
}

// A second signal during start-up finishes the held close at once, wherever start-up waits: the
// program ends soon after it, the exit keys saved all the same.
void tst_ProgramRun::aSecondSigtermDuringStartUpFinishesTheCloseAtOnce_data()
{
    QTest::addColumn<QString>("waiting"); // "check", or the log line after which start-up waits
    QTest::addColumn<QList<int>>("silentPorts");
    QTest::addColumn<bool>("withReceiver");
    QTest::newRow("the update check") << u"check"_s << QList<int>() << true;
    QTest::newRow("the settle on the saved port") << u"Debug: Try 1"_s << QList<int>() << true;
    QTest::newRow("the search behind silent ports") << u"Debug: Opened port 2"_s << QList<int>{1, 2, 3} << false;
}

void tst_ProgramRun::aSecondSigtermDuringStartUpFinishesTheCloseAtOnce()
{
    QFETCH(QString, waiting);
    QFETCH(QList<int>, silentPorts);
    QFETCH(bool, withReceiver);
    testing::LoopbackHttpServer server;
    for (const QString &path : {u"/NewVersion.txt"_s, u"/newversion.txt"_s})
        server.route(path, {200, "000.000.001\r\n", testing::LoopbackHttpServer::NeverMs});
    ProgramRun run;
    QVERIFY(run.seedChannelList());
    if (waiting == u"check"_s) {
        run.store->write(u"Halvering"_s, u"Solvenar"_s, u"CheckUpdatesAtStartup"_s, u"True"_s);
        run.store->write(u"Halvering"_s, u"Solvenar"_s, u"UpdateServer"_s, server.base());
    }
    if (!withReceiver) // the stored port is gone: the search runs
        run.store->write(u"Halvering"_s, u"Solvenar"_s, u"PortNum"_s, u"5"_s);
    SilentPorts ports;
    for (const int port : silentPorts)
        QVERIFY(ports.add(run.dir.filePath(u"serial"_s), port));
    QVERIFY(run.start({u"/debug"_s}, withReceiver));
    QVERIFY2(QTest::qWaitFor([&] { return waiting == u"check"_s ? !server.requests().isEmpty() : run.logHas(waiting); },
                             StartTimeoutMs),
             qPrintable(test::logMessages(run.logFile()).join(u'\n')));

    run.terminate();
    QTest::qWait(300);
    const qint64 took = run.terminateAndTime();
    QVERIFY2(took >= 0, "still running 15 s after the second signal");
    QVERIFY2(took < 3000, qPrintable(QString::number(took)));
    QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process.exitCode(), 0);
    QCOMPARE(test::logMessages(run.logFile()).last(), u"Shutting Down"_s);
    QCOMPARE(run.setting(u"Channel"_s), u"20"_s);
    QCOMPARE(run.setting(u"PortNum"_s), withReceiver ? u"4"_s : u"5"_s);
    QCOMPARE(run.setting(u"TunesiftKill"_s), u"1"_s);
    QVERIFY(run.channelList().contains("20\tRadio Twenty\t"));
    QVERIFY(server.requests().size() <= 1);
}

// The listing and the log are off (a new user's log is), and an early end never shows the listing:
// the close stores no place for a window the run never showed, so that the first run that shows it
// places it as a window with nothing stored.
void tst_ProgramRun::aWindowNeverShownKeepsItsKeys_data()
{
    QTest::addColumn<bool>("early");
    QTest::newRow("a run that ends normally") << false;
    QTest::newRow("an end during the receiver search") << true;
}

void tst_ProgramRun::aWindowNeverShownKeepsItsKeys()
{
    QFETCH(bool, early);
    ProgramRun run;
    run.store->write(u"Halvering"_s, u"Solvenar"_s, u"RecordLog"_s, u"0"_s);
    run.store->write(u"Halvering"_s, u"Solvenar"_s, u"ScheduleTop"_s, u"1950"_s);
    SilentPorts ports;
    if (early) {
        QVERIFY(ports.add(run.dir.filePath(u"serial"_s), 3));
        QVERIFY(run.start({u"/debug"_s, u"/port"_s, u"3"_s}, false));
        QVERIFY2(QTest::qWaitFor([&] { return run.logHas(u"Debug: Try 1"_s); }, StartTimeoutMs),
                 qPrintable(test::logMessages(run.logFile()).join(u'\n')));
    } else {
        QVERIFY(run.start());
        QVERIFY2(run.recording(), qPrintable(test::logMessages(run.logFile()).join(u'\n')));
    }
    QVERIFY2(run.terminateAndTime() >= 0, "still running 15 s after the signal");
    QCOMPARE(run.process.exitCode(), 0);
    for (const QString &key : {u"ChannelTop"_s, u"ChannelLeft"_s, u"ChannelHeight"_s, u"LogTop"_s, u"LogLeft"_s,
                               u"LogHeight"_s, u"LogWidth"_s, u"BigFormTop"_s, u"BigFormLeft"_s, u"ConfigTop"_s,
                               u"ConfigLeft"_s, u"ScheduleLeft"_s})
        QVERIFY2(run.setting(key) == u"<none>"_s, qPrintable(key + u"="_s + run.setting(key)));
    QCOMPARE(run.setting(u"ScheduleTop"_s), u"1950"_s);
    // The main window was shown in a run that ended normally, and keeps its place.
    QCOMPARE(run.setting(u"MainTop"_s), u"1500"_s);
    QCOMPARE(run.setting(u"MainLeft"_s), u"1500"_s);
}

QTEST_MAIN(tst_ProgramRun)
#include "tst_ProgramRun.moc"
