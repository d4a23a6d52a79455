// The program itself, started as a user starts it: against the receiver emulator and the test sound
// card, with the settings of a configured user in a fresh home; ended by SIGTERM as the desktop
// ends it at logout.
#include "app/ProgramRig.h"
#include "platform/SettingsStore.h"
#include "support/TestSoundCard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace solvenar;
using namespace Qt::StringLiterals;

namespace {

constexpr int Port = 4;
constexpr int StartTimeoutMs = 90000; // a loaded machine may be slow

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

    bool start()
    {
        if (!receiver.start(dir.filePath(u"serial"_s), Port))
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
        process.start(qEnvironmentVariable("SOLVENAR_BINARY_DIR") + u"/solvenar"_s, {});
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

QTEST_MAIN(tst_ProgramRun)
#include "tst_ProgramRun.moc"
