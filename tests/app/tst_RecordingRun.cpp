// Recording as the whole program does it, in this process against the receiver emulator and the test
// sound card: Record and Stop in mid-song with and without complete songs only, a format change while
// recording, a schedule entry taking over a manual recording, and one begun while the channels load.
#include "app/InProcessProgram.h"
#include "app/MainRecording.h"
#include "app/Startup.h"
#include "app/frmSolvenar.h"
#include "receiver/AppState.h"
#include "recorder/CaptureControl.h"
#include "support/TestSoundCard.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace solvenar;
using namespace solvenar::test;
using namespace Qt::StringLiterals;

namespace {

// The songs in the output folder, without the two capture files.
QStringList songFiles(const Run &run)
{
    QStringList songs = QDir(run.out()).entryList(QDir::Files, QDir::Name);
    songs.removeIf([](const QString &name) { return name.startsWith(u"Capture"_s); });
    return songs;
}

// The recording streams of the test sound card's server: one for each input the program holds open.
int openInputs(const TestSoundCard &card)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"PULSE_SERVER"_s, u"unix:"_s + card.folder() + u"/pa.sock"_s);
    p.setProcessEnvironment(env);
    p.start(u"pactl"_s, {u"list"_s, u"short"_s, u"source-outputs"_s});
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return -1;
    return static_cast<int>(QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size());
}

bool songAppears(const Run &run, const QString &name)
{
    return QTest::qWaitFor([&] { return QFile::exists(run.out() + name); }, PeerTimeoutMs);
}

// Started, the enumeration over and the capture running on the stored channel's song.
bool startRecordingRun(Run &run)
{
    run.receiver.setLineup(test::lineup());
    if (!run.receiver.start(run.serial(), 4) || run.program->startup().run() != Startup::Result::Done)
        return false;
    frmSolvenar &w = run.program->window();
    return QTest::qWaitFor([&] { return !w.state().ChannelsLoading; }, PeerTimeoutMs)
           && QTest::qWaitFor([&] { return !QDir(run.out()).entryList({u"Capture*"_s}, QDir::Files).isEmpty(); },
                              PeerTimeoutMs);
}

} // namespace

class tst_RecordingRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recordAndStopInMidSongKeepWhatWasRecorded();
    void withWholecutOnlyWholeSongsAreKept();
    void aScheduleEntryTakesOverAManualRecordingAndEnds();
    void anEntryBegunDuringTheChannelLoadKeepsItsCompleteSongsOnly();
    void aLoadWaitingOnASilentReceiverHoldsNoInput();

private:
    test::TestSoundCard m_card;
};

void tst_RecordingRun::initTestCase()
{
    QVERIFY2(m_card.start(600), qPrintable(m_card.error()));
}

void tst_RecordingRun::recordAndStopInMidSongKeepWhatWasRecorded()
{
    Run run;
    run.seed(test::configuredUser(run.out()));
    run.seed({{u"PortNum"_s, u"4"_s}, {u"Wholecut"_s, u"False"_s}, {u"MinSongLength"_s, u"0"_s}});
    QVERIFY(startRecordingRun(run));
    frmSolvenar &w = run.program->window();

    // Record in the middle of a song keeps it from where the capture began, marked incomplete.
    w.cmdRecord_Click();
    QCOMPARE(w.lblRecording->text(), u"Recording"_s);
    run.receiver.setTimetable({{1000, 20, u"Alpha"_s, u"First"_s}, {5000, 20, u"Bravo"_s, u"Second"_s},
                               {9000, 20, u"Charlie"_s, u"Third"_s}});
    QVERIFY2(songAppears(run, u"Intro - Song (Incomplete).wav"_s), qPrintable(run.messages().join(u'\n')));

    // Stop in the middle of a song keeps it up to the Stop, marked incomplete.
    QTest::qWait(1500);
    w.cmdStop_Click();
    QVERIFY2(songAppears(run, u"Alpha - First (Incomplete).wav"_s), qPrintable(run.messages().join(u'\n')));

    // Record at a seen song start keeps that song whole; another format stops it, keeping it as far as
    // it was recorded in the format it began in.
    QVERIFY(QTest::qWaitFor([&] { return w.state().LastArtist == u"Bravo"_s; }, PeerTimeoutMs));
    QVERIFY(w.state().SongStartSeen);
    w.cmdRecord_Click();
    QTest::qWait(1500);
    w.setFileFormat(u"MP3"_s);
    QVERIFY2(songAppears(run, u"Bravo - Second (Incomplete).wav"_s), qPrintable(run.messages().join(u'\n')));
    QVERIFY(QTest::qWaitFor([&] { return w.state().LastArtist == u"Charlie"_s; }, PeerTimeoutMs));

    QCOMPARE(songFiles(run), (QStringList{u"Alpha - First (Incomplete).wav"_s, u"Bravo - Second (Incomplete).wav"_s,
                                          u"Intro - Song (Incomplete).wav"_s}));
    const QStringList messages = run.messages();
    QVERIFY(indexOf(messages, u"Recorded: Channel 20  \"Intro - Song (Incomplete)\"  Song length: "_s) >= 0);
    QVERIFY(indexOf(messages, u"Recorded: Channel 20  \"Alpha - First (Incomplete)\"  Song length: "_s) >= 0);
    QVERIFY(indexOf(messages, u"Recorded: Channel 20  \"Bravo - Second (Incomplete)\"  Song length: "_s) >= 0);
    QCOMPARE(indexOf(messages, u"Not Recorded:"_s), -1);
    QVERIFY(run.close());
}

void tst_RecordingRun::withWholecutOnlyWholeSongsAreKept()
{
    Run run;
    run.seed(test::configuredUser(run.out()));
    run.seed({{u"PortNum"_s, u"4"_s}, {u"Wholecut"_s, u"True"_s}, {u"MinSongLength"_s, u"0"_s}});
    run.receiver.setLineup(test::lineup());
    QVERIFY(run.receiver.start(run.serial(), 4));
    QCOMPARE(run.program->startup().run(), Startup::Result::Done);
    frmSolvenar &w = run.program->window();
    const auto seen = [&](const QString &artist) {
        return QTest::qWaitFor([&] { return w.state().LastArtist == artist; }, PeerTimeoutMs);
    };

    // Record while the channels load waits for the load, then for the next song; Stop in the middle of
    // that song drops it.
    QVERIFY(w.state().ChannelsLoading);
    w.cmdRecord_Click();
    QCOMPARE(w.lblRecording->text(), u"Waiting for channel load"_s);
    QVERIFY(QTest::qWaitFor([&] { return !w.state().ChannelsLoading; }, PeerTimeoutMs));
    QCOMPARE(w.lblRecording->text(), u"Waiting for next song"_s);
    run.receiver.setTimetable({{1000, 20, u"Alpha"_s, u"First"_s}, {4000, 20, u"Bravo"_s, u"Second"_s},
                               {7000, 20, u"Charlie"_s, u"Third"_s}, {10000, 20, u"Delta"_s, u"Fourth"_s}});
    QVERIFY(seen(u"Alpha"_s));
    QCOMPARE(w.lblRecording->text(), u"Recording"_s);
    QTest::qWait(1000);
    w.cmdStop_Click();
    QVERIFY(seen(u"Bravo"_s));

    // Record right after a song start keeps the whole song and the ones after it.
    w.cmdRecord_Click();
    QCOMPARE(w.lblRecording->text(), u"Recording"_s);
    QVERIFY(seen(u"Charlie"_s));
    QVERIFY(seen(u"Delta"_s));
    QCOMPARE(songFiles(run), (QStringList{u"Bravo - Second.wav"_s, u"Charlie - Third.wav"_s}));
    QVERIFY(run.close());
}

void tst_RecordingRun::aScheduleEntryTakesOverAManualRecordingAndEnds()
{
    if (QTime::currentTime() >= QTime(23, 50))
        QSKIP("too close to midnight for an every-day entry");
    Run run;
    run.seed(test::configuredUser(run.out()));
    run.seed({{u"PortNum"_s, u"4"_s}, {u"Wholecut"_s, u"False"_s}, {u"MinSongLength"_s, u"0"_s}});
    QVERIFY(startRecordingRun(run));
    frmSolvenar &w = run.program->window();

    w.cmdRecord_Click();
    run.receiver.setTimetable({{1000, 20, u"Alpha"_s, u"First"_s}});
    QVERIFY2(songAppears(run, u"Intro - Song (Incomplete).wav"_s), qPrintable(run.messages().join(u'\n')));
    QTest::qWait(1000);

    // An every-day entry on channel 5 with complete songs only becomes active: the manual recording
    // yields (kept as far as it went), then the entry records channel 5's next whole song.
    SettingsSection &settings = *w.Settings();
    settings.write(u"ScheduleEnabled1"_s, u"1"_s);
    settings.write(u"ScheduleChannel1"_s, u"5"_s);
    settings.write(u"ScheduleStartDate1"_s, u"Jan 15, 1967 12:00 AM"_s);
    settings.write(u"ScheduleDuration1"_s, u"23:59"_s);
    w.ReloadSchedule();
    QVERIFY2(songAppears(run, u"Alpha - First (Incomplete).wav"_s), qPrintable(run.messages().join(u'\n')));
    QVERIFY(QTest::qWaitFor([&] { return w.schedule().ScheduleIndex == 1; }, PeerTimeoutMs));
    QCOMPARE(run.receiver.tunedChannel(), 5);
    QCOMPARE(w.lblRecording->text(), u"Waiting for next song"_s);
    run.receiver.setTimetable({{1500, 5, u"Echo"_s, u"Fifth"_s}, {4000, 5, u"Foxtrot"_s, u"Sixth"_s}});
    QVERIFY2(songAppears(run, u"Echo - Fifth.wav"_s), qPrintable(run.messages().join(u'\n')));

    // The entry ends: with complete songs only the song in progress is not kept.
    settings.write(u"ScheduleEnabled1"_s, u"0"_s);
    w.ReloadSchedule();
    QVERIFY(QTest::qWaitFor([&] { return w.schedule().ScheduleIndex == 0; }, PeerTimeoutMs));
    QVERIFY(w.cmdRecord->isEnabled());
    run.receiver.setTimetable({{1000, 5, u"Golf"_s, u"Seventh"_s}});
    QVERIFY(QTest::qWaitFor([&] { return w.state().LastArtist == u"Golf"_s; }, PeerTimeoutMs));
    QCOMPARE(songFiles(run), (QStringList{u"Alpha - First (Incomplete).wav"_s, u"Echo - Fifth.wav"_s,
                                          u"Intro - Song (Incomplete).wav"_s}));
    QVERIFY(run.messages().contains(u"Scheduled event 1 completed - 1 songs recorded"_s));
    QVERIFY(run.close());
}

void tst_RecordingRun::anEntryBegunDuringTheChannelLoadKeepsItsCompleteSongsOnly()
{
    if (QTime::currentTime() >= QTime(23, 50))
        QSKIP("too close to midnight for an every-day entry");
    Run run;
    run.seed(test::configuredUser(run.out()));
    // The user's complete songs only is off, the entry's on; the entry is active from the start.
    run.seed({{u"PortNum"_s, u"4"_s}, {u"Wholecut"_s, u"False"_s}, {u"MinSongLength"_s, u"0"_s},
              {u"ScheduleEnabled1"_s, u"1"_s}, {u"ScheduleChannel1"_s, u"20"_s},
              {u"ScheduleStartDate1"_s, u"Jan 15, 1967 12:00 AM"_s}, {u"ScheduleDuration1"_s, u"23:59"_s},
              {u"ScheduleWholecut1"_s, u"1"_s}, {u"ScheduleCueslice1"_s, u"1"_s}});
    run.receiver.setLineup(test::lineup());
    QVERIFY(run.receiver.start(run.serial(), 4));
    QCOMPARE(run.program->startup().run(), Startup::Result::Done);
    frmSolvenar &w = run.program->window();
    const auto seen = [&](const QString &artist) {
        return QTest::qWaitFor([&] { return w.state().LastArtist == artist; }, PeerTimeoutMs);
    };

    // The entry begins while the channels load and waits for the load; then the song already playing
    // is not taken for a new one.
    QVERIFY(QTest::qWaitFor([&] { return w.schedule().ScheduleIndex == 1; }, PeerTimeoutMs));
    QVERIFY(w.state().ChannelsLoading);
    QCOMPARE(w.lblRecording->text(), u"Waiting for channel load"_s);
    QVERIFY(QTest::qWaitFor([&] { return !w.state().ChannelsLoading; }, PeerTimeoutMs));
    QTest::qWait(1000);
    QCOMPARE(w.lblRecording->text(), u"Waiting for next song"_s);
    run.receiver.setTimetable({{1000, 20, u"Alpha"_s, u"First"_s}, {4000, 20, u"Bravo"_s, u"Second"_s}});
    QVERIFY(seen(u"Alpha"_s));
    QVERIFY(seen(u"Bravo"_s));
    QVERIFY2(songAppears(run, u"Alpha - First.wav"_s), qPrintable(run.messages().join(u'\n')));
    QCOMPARE(songFiles(run), QStringList{u"Alpha - First.wav"_s});
    QCOMPARE(indexOf(run.messages(), u"Recorded: Channel 20  \"Intro - Song"_s), -1);
    QVERIFY(run.close());
}

void tst_RecordingRun::aLoadWaitingOnASilentReceiverHoldsNoInput()
{
    Run run;
    run.seed(test::configuredUser(run.out()));
    run.seed({{u"PortNum"_s, u"4"_s}});
    run.receiver.setLineup(test::lineup());
    QVERIFY(run.receiver.start(run.serial(), 4));
    QCOMPARE(run.program->startup().run(), Startup::Result::Done);
    frmSolvenar &w = run.program->window();
    const QString waiting = u"Channel load waiting: no answer from the radio for 2 seconds"_s;

    // The receiver falls silent in the middle of the channel load, which has opened the input ahead.
    run.receiver.setSilent(true);
    QVERIFY(w.state().ChannelsLoading);
    QVERIFY(QTest::qWaitFor([&] { return openInputs(m_card) == 1; }, PeerTimeoutMs));
    QVERIFY2(QTest::qWaitFor([&] { return run.messages().contains(waiting); }, PeerTimeoutMs),
             qPrintable(run.messages().join(u'\n')));
    QVERIFY(QTest::qWaitFor([&] { return openInputs(m_card) == 0; }, PeerTimeoutMs));
    // Said once, and nothing held, however long the silence lasts.
    QTest::qWait(4000);
    QCOMPARE(run.messages().count(waiting), 1);
    QCOMPARE(openInputs(m_card), 0);
    QVERIFY(w.state().ChannelsLoading);

    // The receiver answers again: the input is opened ahead once more, the load ends, and the
    // capture runs.
    run.receiver.setSilent(false);
    QVERIFY(QTest::qWaitFor([&] { return !w.state().ChannelsLoading || openInputs(m_card) == 1; }, PeerTimeoutMs));
    QVERIFY(QTest::qWaitFor([&] { return !w.state().ChannelsLoading; }, PeerTimeoutMs));
    QVERIFY(QTest::qWaitFor([&] { return !QDir(run.out()).entryList({u"Capture*"_s}, QDir::Files).isEmpty(); },
                            PeerTimeoutMs));
    QCOMPARE(openInputs(m_card), 1);
    QCOMPARE(run.messages().count(waiting), 1);
    QVERIFY(run.close());
}

QTEST_MAIN(tst_RecordingRun)
#include "tst_RecordingRun.moc"
