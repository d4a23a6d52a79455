// The program itself held up by a signal (as a debugger, a swapping machine or a paused virtual
// machine holds it) while the receiver's songs change, the sound server keeping the audio meanwhile
// as far as it can: which song is kept whole and which is marked, read from the kept audio.
#include "app/ProgramRig.h"
#include "platform/SettingsStore.h"
#include "support/TestSoundCard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sndfile.h>

#include <csignal>
#include <vector>

using namespace solvenar;
using namespace Qt::StringLiterals;

namespace {

constexpr int Port = 4;
constexpr int StartTimeoutMs = 90000; // a loaded machine may be slow

// The seconds of audio in a kept WAV file; -1 when it cannot be read.
double wavSeconds(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    SF_INFO info{};
    SNDFILE *wav = sf_open(name.constData(), SFM_READ, &info);
    if (!wav)
        return -1;
    sf_close(wav);
    return info.samplerate > 0 ? static_cast<double>(info.frames) / info.samplerate : -1;
}

// The program recording channel 20 through an every-day schedule entry that is running at start,
// against the receiver emulator and the test sound card, in a fresh home.
struct HeldRun
{
    explicit HeldRun(bool wholecut)
    {
        for (const char *sub : {"config", "data", "tmp", "serial", "out"})
            QDir().mkpath(dir.filePath(QLatin1String(sub)));
        SettingsStore store(dir.filePath(u"config"_s));
        QList<std::pair<QString, QString>> settings = test::configuredUser(out());
        const QString now = QLocale::c().toString(QTime::currentTime(), u"h:mm AP"_s);
        settings << std::pair{u"PortNum"_s, QString::number(Port)} << std::pair{u"ScheduleEnabled1"_s, u"1"_s}
                 << std::pair{u"ScheduleChannel1"_s, u"20"_s}
                 << std::pair{u"ScheduleStartDate1"_s, u"Jan 15, 1967 "_s + now}
                 << std::pair{u"ScheduleDuration1"_s, u"23:00"_s}
                 << std::pair{u"ScheduleWholecut1"_s, wholecut ? u"1"_s : u"0"_s}
                 << std::pair{u"ScheduleCueslice1"_s, u"1"_s} << std::pair{u"ScheduleMatchGrab1"_s, u"0"_s}
                 << std::pair{u"ScheduleMatchKill1"_s, u"0"_s} << std::pair{u"ScheduleMP3BitRate1"_s, QString()};
        for (const auto &[key, value] : settings)
            store.write(u"Halvering"_s, u"Solvenar"_s, key, value);
        receiver.setLineup(test::lineup());
    }
    ~HeldRun()
    {
        if (process.state() != QProcess::NotRunning) {
            resume();
            process.kill();
            process.waitForFinished(5000);
        }
        receiver.stop();
    }

    QString out() const { return dir.filePath(u"out"_s) + u"/"_s; }
    QStringList log() const { return test::logMessages(dir.filePath(u"data/Solvenar/Solvenar.log"_s)); }
    QStringList songs() const
    {
        QStringList names = QDir(out()).entryList({u"*.wav"_s}, QDir::Files, QDir::Name);
        names.removeIf([](const QString &name) { return name.startsWith(u"Capture"_s); });
        return names;
    }

    // Started, and the schedule entry recording.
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
        process.start(qEnvironmentVariable("SOLVENAR_BINARY_DIR") + u"/solvenar"_s);
        return process.waitForStarted()
               && QTest::qWaitFor([&] { return !log().filter(u"Scheduled event 1 beginning"_s).isEmpty(); },
                                  StartTimeoutMs);
    }
    bool hold() { return ::kill(static_cast<pid_t>(process.processId()), SIGSTOP) == 0; }
    bool resume() { return ::kill(static_cast<pid_t>(process.processId()), SIGCONT) == 0; }

    // Songs on channel 20: "Artist 03 - Long One" from 1 s on for `longS` seconds, then "Artist 04 -
    // Title 04" for 10 s, then "Artist 05 - Title 05". The program is held from `holdAtS` for
    // `heldS` seconds (all times from now). Returns once the third song has begun and the second
    // has been decided.
    bool play(double longS, double holdAtS, double heldS)
    {
        const int second = static_cast<int>((1 + longS) * 1000);
        receiver.setTimetable({{1000, 20, u"Artist 03"_s, u"Long One"_s},
                               {second, 20, u"Artist 04"_s, u"Title 04"_s},
                               {second + 10000, 20, u"Artist 05"_s, u"Title 05"_s}});
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(static_cast<int>(holdAtS * 1000));
        if (!hold())
            return false;
        QTest::qWait(static_cast<int>((holdAtS + heldS) * 1000 - static_cast<double>(clock.elapsed())));
        if (!resume())
            return false;
        return QTest::qWaitFor(
            [&] { return !log().filter(QRegularExpression(u"Recorded: Channel 20  \"Artist 04 - Title 04"_s)).isEmpty(); },
            second + 10000 + StartTimeoutMs - clock.elapsed());
    }

    QTemporaryDir dir;
    emulator::ReceiverEmulator receiver;
    QProcess process;
};

} // namespace

class tst_ProgramHeldUp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aCutMadeLateBecauseTheProgramWasHeldUpIsMarked_data();
    void aCutMadeLateBecauseTheProgramWasHeldUpIsMarked();
    void aStallIsChargedToTheSongThatHoldsIt();

private:
    test::TestSoundCard m_card;
};

void tst_ProgramHeldUp::initTestCase()
{
    QVERIFY2(m_card.start(600), qPrintable(m_card.error()));
    QVERIFY(QFile::exists(qEnvironmentVariable("SOLVENAR_BINARY_DIR") + u"/solvenar"_s));
}

// Held up across a song change, the program cuts when it runs again: the new song's first seconds
// are at the end of the song before (kept whole, and longer than it was), and the new song, whose
// beginning is not in its file, is kept marked, or with complete songs only not kept.
void tst_ProgramHeldUp::aCutMadeLateBecauseTheProgramWasHeldUpIsMarked_data()
{
    QTest::addColumn<bool>("wholecut");
    QTest::addColumn<double>("heldS");
    QTest::newRow("held 5 s") << false << 5.0;
    QTest::newRow("held 12 s, complete songs only") << true << 12.0;
}

void tst_ProgramHeldUp::aCutMadeLateBecauseTheProgramWasHeldUpIsMarked()
{
    QFETCH(bool, wholecut);
    QFETCH(double, heldS);
    HeldRun run(wholecut);
    QVERIFY2(run.start(), qPrintable(run.log().join(u'\n')));
    QTest::qWait(2000); // the entry has tuned and settled
    // A 20 s song, the change in the middle of the hold.
    const double longS = 20;
    QVERIFY2(run.play(longS, 1 + longS - heldS / 2, heldS), qPrintable(run.log().join(u'\n')));

    const QString log = run.log().join(u'\n');
    const double first = wavSeconds(run.out() + u"Artist 03 - Long One.wav"_s);
    const QString figures = u"first song kept at %1 s\n"_s.arg(first) + log;
    qInfo("%s", qPrintable(figures.section(u'\n', 0, 0)));
    QVERIFY2(first > longS + 1, qPrintable(figures));
    if (wholecut) {
        QVERIFY2(run.log().indexOf(QRegularExpression(
                     u"^Not Recorded: Channel 20  \"Artist 04 - Title 04 \\(Incomplete\\)\"  Song length: 0:0\\d, beginning not recorded$"_s))
                     >= 0,
                 qPrintable(log));
        QCOMPARE(run.songs(), QStringList{u"Artist 03 - Long One.wav"_s});
    } else {
        const double second = wavSeconds(run.out() + u"Artist 04 - Title 04 (Incomplete).wav"_s);
        QVERIFY2(second > 0 && second < 10 - heldS / 2 + 1, qPrintable(u"second song %1 s\n"_s.arg(second) + log));
        QCOMPARE(run.songs().filter(u"Artist"_s),
                 (QStringList{u"Artist 03 - Long One.wav"_s, u"Artist 04 - Title 04 (Incomplete).wav"_s}));
    }
}

// Held up for 30 s, longer than the sound server keeps audio for it, and running again half a
// second before a song change: the song playing has the gap and is marked; the next one, whole,
// is kept as whole although the loss is told only after its cut.
void tst_ProgramHeldUp::aStallIsChargedToTheSongThatHoldsIt()
{
    HeldRun run(false);
    QVERIFY2(run.start(), qPrintable(run.log().join(u'\n')));
    QTest::qWait(2000);
    const double longS = 40;
    const double heldS = 30;
    QVERIFY2(run.play(longS, 1 + longS - 0.5 - heldS, heldS), qPrintable(run.log().join(u'\n')));

    const QString log = run.log().join(u'\n');
    const double first = wavSeconds(run.out() + u"Artist 03 - Long One (Incomplete).wav"_s);
    const double second = wavSeconds(run.out() + u"Artist 04 - Title 04.wav"_s);
    const QString figures = u"first song kept at %1 s, second at %2 s\n"_s.arg(first).arg(second) + log;
    qInfo("%s", qPrintable(figures.section(u'\n', 0, 0)));
    QVERIFY2(run.log().indexOf(QRegularExpression(u"^Recording input stalls: 1, \\d+\\.\\d s \\(audio was lost\\)$"_s)) >= 0,
             qPrintable(figures));
    QVERIFY2(first > 0 && first < longS - 2, qPrintable(figures));
    QVERIFY2(std::abs(second - 10) < 1, qPrintable(figures));
    QCOMPARE(run.songs().filter(u"Artist"_s),
             (QStringList{u"Artist 03 - Long One (Incomplete).wav"_s, u"Artist 04 - Title 04.wav"_s}));
}

QTEST_MAIN(tst_ProgramHeldUp)
#include "tst_ProgramHeldUp.moc"
