/*
 * Unit tests of RecordingEngine, run against fakes instead of a receiver and a sound card. A
 * Fixture builds the engine over an AppState, capture slots, fake settings, capture, link and
 * view, with a manual clock, so every wait the engine makes shows up as a jump in the clock's
 * time. Each test sets flags in the state or settings and calls tmrUpdate_Timer, cmdRecord_Click
 * or cmdStop_Click directly. It then reads what the fake capture was asked to do, the slot fields,
 * the view's labels and the log messages caught from AppLog. play grows the running slot's length
 * and ticks as the clock advances, so song lengths in log lines follow from the milliseconds
 * played. holdUp grows the length without a tick and stands for a process that stood still.
 */
#include "recorder/RecordingEngine.h"

#include "EngineFakes.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "receiver/AppState.h"
#include "recorder/Restrictions.h"
#include "recorder/Timing.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace solvenar;
using namespace solvenar::test;
using namespace Qt::StringLiterals;

namespace {

// The engine with fakes around it: channel 20 "Station One" tuned, one file per song, songs named
// "%a - %s" straight into the output folder.
struct Fixture
{
    // The output folder, removed with the fixture, so files() in each test sees only that test's
    // captures and songs.
    QTemporaryDir out;
    AppState st;
    // Shared slot table: the engine reads and names the slots, and the fake capture gets a pointer
    // to the same table in the constructor, so both see one CaptureIndex and one set of lengths.
    CaptureSlots captures;
    FakeSettings settings;
    FakeCapture capture;
    FakeLink link;
    Restrictions lists;
    // A fixed start time that moves only through advance, so a test can compare clock.now() with
    // an earlier value to see whether the engine waited, as the 600 ms song delay in
    // songChangeWaitsTheDelayAndNamesTheNextSong shows.
    ManualClock clock{QDateTime(QDate(2026, 12, 14), QTime(12, 0))};
    // Stamps each line with this clock; the handler in the constructor strips that stamp off
    // again.
    AppLog log{clock};
    FakeView view;
    // Declared after every member it takes by reference, because members are built in declaration
    // order; moving it up would hand it unconstructed objects.
    RecordingEngine engine{st, captures, settings, capture, link, lists, clock, log, view};
    // Log messages without their time stamp, in the order logged.
    QStringList logged;
    // Counts calls of the schedule-check callback set in the constructor.
    int scheduleChecks = 0;

    Fixture()
    {
        // Ends in a slash because the engine's paths are compared as this folder plus a relative
        // name, such as out.path() + "/Rock/20 - Station One/".
        settings.fileDir = out.path() + u"/"_s;
        // Artist, a dash, then the song, with no subfolder, so a kept song shows in files() as,
        // for example, "First - One.mp3".
        settings.filenameFormat = u"%a - %s"_s;
        // In seconds: a 20 s song is reported as "Not Recorded … Minimum length: 0:45" in
        // recordingWholeSongs, while 60 s and longer songs are kept.
        settings.minSongLength = 45;
        capture.captures = &captures;
        // The fake capture reports the same format text the settings hold, so a "Recorded" line
        // ends with settings.fileFormatString unless a test changes both.
        capture.format = settings.fileFormatString;
        // Table rows 1 and 2 are used; ChannelIndex maps a channel number to its table row, so
        // channel 20 is row 1 and channel 33 is row 2.
        st.table.ChannelCount = 2;
        st.table.Channels[1] = ChannelRecord{20, u"Station One"_s, u"Rock"_s, u"Art"_s, u"Tit"_s, true};
        st.table.ChannelIndex[20] = 1;
        st.table.Channels[2] = ChannelRecord{33, u"Other"_s, u"Jazz"_s, u"X"_s, u"Y"_s, true};
        st.table.ChannelIndex[33] = 2;
        st.CurrentChannel = 20;
        st.CurrentArtist = u"Art"_s;
        st.CurrentSong = u"Tit"_s;
        st.LastArtist = st.CurrentArtist;
        st.LastSong = st.CurrentSong;
        view.gridRows = 2;
        // The grid is in another order than the table: grid row 1 shows channel 33, grid row 2
        // channel 20. The engine must find a grid row by the number in column 0, which
        // cutRefreshesTheRowOfTheLastReply checks.
        view.grid[{1, 0}] = u"33"_s; // the user sorted the listing
        view.grid[{1, 1}] = u" Other"_s;
        view.grid[{2, 0}] = u"20"_s;
        // A cell holding only a space counts as empty: the station name is written into it at a
        // later cut, while the filled cell of row 1 is kept.
        view.grid[{2, 1}] = u" "_s;
        link.channel = 20;
        link.artist = u"Art"_s;
        link.song = u"Tit"_s;
        link.station = u"Station One"_s;
        link.state = &st;
        link.clock = &clock;
        // Nothing to run between steps of a tick; tickCannotReenterItself replaces this to call
        // the tick again from inside.
        engine.setPendingEvents([] {});
        // Counts the checks so scheduleCheckEveryTwentiethTick and settlingTakesChangesAsSeen can
        // see on which tick it ran.
        engine.setScheduleCheck([this] { ++scheduleChecks; });
        QObject::connect(&log, &AppLog::lineLogged, [this](const QString &line) {
            // Cuts off the stamp by the length of a stamp made for the current time, which works
            // only while that length does not depend on the time; the manual clock moves only by
            // advance.
            logged << line.mid(AppLog::logStamp(clock.now()).size());
        });
    }

    // The tuned channel changes its song, as the channel information reports it.
    void newSong(const QString &artist, const QString &song)
    {
        // The state, the table row of channel 20 and the link's last reply all get the new song,
        // so each place the engine may read agrees on the change.
        st.CurrentArtist = artist;
        st.CurrentSong = song;
        st.table.Channels[1].Artist = artist;
        st.table.Channels[1].Song = song;
        // Sets the reply back to channel 20, as a test may have pointed the link at another
        // channel before.
        link.channel = 20;
        link.artist = artist;
        link.song = song;
    }
    // The running slot records for a while, the main loop ticking as it does.
    void play(qint64 ms)
    {
        // The slot's length grows by the whole span up front: after a cut, play(30000), Record and
        // play(150000), the song is logged as 3:00, since the slot's length counts from its cut
        // and not from Record.
        captures.CaptureSlot[static_cast<size_t>(captures.CaptureIndex)].Length += ms;
        // One tick per update interval; the last step takes only what is left, so the clock moves
        // by exactly ms even when ms is no multiple of the interval.
        for (qint64 left = ms; left > 0; left -= recorder::UpdateIntervalMs) {
            clock.advance(std::min<qint64>(left, recorder::UpdateIntervalMs));
            engine.tmrUpdate_Timer();
        }
    }
    // The program stands still (stopped, swapping): time passes without a tick, while the slot's
    // input is kept for it.
    void holdUp(qint64 ms)
    {
        // The input keeps coming in while no tick runs, so the engine sees the gap only at the
        // next tick, through the clock.
        captures.CaptureSlot[static_cast<size_t>(captures.CaptureIndex)].Length += ms;
        clock.advance(ms);
    }
    QStringList files() const
    {
        // Sorted by name, so tests compare it with lists written in name order, with capitals
        // before lower case.
        return QDir(out.path()).entryList(QDir::Files, QDir::Name);
    }
};

} // namespace

// Each private slot is one test run by QtTest in this order; a slot ending in _data feeds rows to
// the slot of the same name without it.
class tst_RecordingEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tickGuards_data();
    void tickGuards();
    void cutRules_data();
    void cutRules();
    void songChangeWaitsTheDelayAndNamesTheNextSong();
    void cutAfterAChannelChangeDoesNotWait();
    void enumerationsForcedCutIsNoSongStart();
    void midSongRecordCutsWithoutSwitching_data();
    void midSongRecordCutsWithoutSwitching();
    void pendingStopClosesTheCaptureItKeeps();
    void cutRefreshesTheRowOfTheLastReply();
    void displayUpdateWritesOnlyChanges();
    void scheduleCheckEveryTwentiethTick();
    void settlingTakesChangesAsSeen();
    void quitTimerCallsDoNotRearm();
    void tickCannotReenterItself();
    void recordRows_data();
    void recordRows();
    void recordUnmutesOnlyAMutedReceiver();
    void stopRows_data();
    void stopRows();
    void recordingWholeSongs();
    void waitingForTheNextSong();
    void stopWithoutCompleteSongsKeepsTheRestIncomplete();
    void recordedLineNamesTheFormatTheSongWasRecordedIn();
    void aLoadWaitingOnASilentReceiverLetsTheInputGoUntilItMoves();
    void aSongChangeSeenAfterAHoldUpIsIncomplete_data();
    void aSongChangeSeenAfterAHoldUpIsIncomplete();
    void theLoopsOwnWaitsAreNoHoldUp();
    void aHoldUpBetweenThePollAndTheCutMakesItLate();
};

void tst_RecordingEngine::initTestCase()
{
    // Static so the folder lives until the process ends; pointing XDG_DATA_HOME at it makes Qt's
    // user data location a throwaway folder for the whole run.
    static QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
}

void tst_RecordingEngine::tickGuards_data()
{
    // The first three columns are the state a tick meets; the last three are what it leaves: polls
    // asked of the link, the update timer armed, and the tick counter.
    QTest::addColumn<bool>("appQuitting");
    QTest::addColumn<bool>("infoBusy");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<int>("polls");
    QTest::addColumn<bool>("timerAfter");
    QTest::addColumn<int>("tickAfter");

    // Quitting stops the timer and does nothing more: no poll and no tick counted.
    QTest::newRow("quitting: the timer goes off, nothing else") << true << false << false << 0 << false << 0;
    // A reply still being handled skips the tick without counting it, but re-arms the timer so the
    // tick comes again.
    QTest::newRow("a reply being handled: the tick simply comes again") << false << true << false << 0 << true << 0;
    // A load in progress counts the tick and re-arms, but asks the link nothing.
    QTest::newRow("loading: counted, re-armed, no poll") << false << false << true << 0 << true << 1;
    QTest::newRow("running: the poll asks") << false << false << false << 1 << true << 1;
}

void tst_RecordingEngine::tickGuards()
{
    QFETCH(bool, appQuitting);
    QFETCH(bool, infoBusy);
    QFETCH(bool, loading);
    QFETCH(int, polls);
    QFETCH(bool, timerAfter);
    QFETCH(int, tickAfter);

    Fixture fx;
    fx.st.AppQuitting = appQuitting;
    fx.st.InfoBusy = infoBusy;
    fx.st.Loading = loading;
    // Every row has a song change waiting, so any tick that polls also cuts and leaves calls on
    // the fake capture; this is what the last check relies on.
    fx.newSong(u"New"_s, u"Song"_s);
    fx.engine.tmrUpdate_Timer();
    QCOMPARE(fx.link.polls, polls);
    QCOMPARE(fx.view.timer, timerAfter);
    QCOMPARE(fx.engine.UpdateTick(), tickAfter);
    // Busy is cleared on every path out of the tick, including the early ones.
    QCOMPARE(fx.engine.UpdateBusy(), false);
    QCOMPARE(fx.capture.calls.isEmpty(), polls == 0);
}

void tst_RecordingEngine::cutRules_data()
{
    // Rows combine the reasons to cut: a song change, a pending stop or a mid-song start, the
    // forced cut, and the one-file-per-song setting (cueslice).
    QTest::addColumn<bool>("channelsLoading");
    QTest::addColumn<bool>("change");
    QTest::addColumn<QString>("forced"); // "", "stop" or "mid"
    QTest::addColumn<bool>("forceSongCut");
    QTest::addColumn<bool>("oneFilePerSong");
    QTest::addColumn<bool>("cut");

    // Even with every reason to cut present, a channel load blocks the cut.
    QTest::newRow("channels loading: never") << true << true << "stop" << true << true << false;
    QTest::newRow("no change, nothing pending") << false << false << "" << true << true << false;
    // With one file per song off, a song change alone does not cut; the next row adds the forced
    // cut, which does.
    QTest::newRow("change, one file per song off") << false << true << "" << false << false << false;
    QTest::newRow("change, one file per song off, forced cut") << false << true << "" << true << false << true;
    QTest::newRow("change, one file per song") << false << true << "" << false << true << true;
    // A pending stop or a mid-song start cuts with no song change at all.
    QTest::newRow("stop pending without change") << false << false << "stop" << false << false << true;
    QTest::newRow("mid-song start without change") << false << false << "mid" << false << false << true;
    // The forced cut needs a change beside it; enumerationsForcedCutIsNoSongStart gets that change
    // by setting the last song to NoSongSeen.
    QTest::newRow("forced cut alone does not cut") << false << false << "" << true << true << false;
}

void tst_RecordingEngine::cutRules()
{
    QFETCH(bool, channelsLoading);
    QFETCH(bool, change);
    QFETCH(QString, forced);
    QFETCH(bool, forceSongCut);
    QFETCH(bool, oneFilePerSong);
    QFETCH(bool, cut);

    Fixture fx;
    fx.st.ChannelsLoading = channelsLoading;
    // The text column sets one of two flags; the empty text sets neither.
    fx.st.StopPending = forced == QLatin1String("stop");
    fx.st.StartedMidSong = forced == QLatin1String("mid");
    fx.st.ForceSongCut = forceSongCut;
    fx.settings.cueslice = oneFilePerSong;
    if (change)
        fx.newSong(u"New"_s, u"Song"_s);
    fx.engine.tmrUpdate_Timer();
    // Every cut names the idle slot; only a cut does.
    QCOMPARE(!fx.captures.CaptureSlot[1].Dir.isEmpty(), cut);
    // The poll runs in every row, even where the load blocks the cut.
    QCOMPARE(fx.link.polls, 1);
}

void tst_RecordingEngine::songChangeWaitsTheDelayAndNamesTheNextSong()
{
    Fixture fx;
    // The genre and the channel each make a subfolder, which is why the slot's folder below is
    // "Rock/20 - Station One/".
    fx.settings.filenameFormat = u"%g\\%c - %t\\%a - %s"_s;
    fx.newSong(u"Rock & Roll"_s, u"Live: Now"_s);
    const QDateTime before = fx.clock.now();
    fx.engine.tmrUpdate_Timer();

    // The clock moved by 600 ms during the tick: the song-change delay from the fake settings,
    // spent on the manual clock.
    QCOMPARE(fx.clock.now(), before.addMSecs(600));
    QCOMPARE(fx.st.SongStartSeen, true);
    // The song start is the moment after the delay, not the moment the change was polled.
    QCOMPARE(fx.st.SongStartTime, before.addMSecs(600));
    const QString dir = fx.out.path() + u"/Rock/20 - Station One/"_s;
    const CaptureRecord &slot = fx.captures.CaptureSlot[1];
    QCOMPARE(slot.Dir, dir);
    // The colon in "Live: Now" becomes a dash in the file name, while "&" stays as it is.
    QCOMPARE(slot.FullName, dir + u"Rock & Roll - Live- Now"_s);
    QCOMPARE(slot.Ext, u"mp3"_s);
    QCOMPARE(slot.Artist, u"Rock & Roll"_s);
    // The old slot is stopped before the other one starts, and the slots take turns: 0, then 1.
    QCOMPARE(fx.capture.calls, QStringList({u"stop 0"_s, u"start 1"_s}));
    // Until its cut, a capture is written as Capture plus its slot number, in the folder of its
    // song.
    QCOMPARE(fx.capture.files.value(1), dir + u"Capture1.mp3"_s);
    QCOMPARE(fx.captures.CaptureIndex, 1);
    QCOMPARE(fx.st.LastArtist, u"Rock & Roll"_s);
    QCOMPARE(fx.st.LastSong, u"Live: Now"_s);
    QCOMPARE(fx.view.lblArtist, u"Rock & Roll"_s); // a label shows "&" as it is
    QCOMPARE(fx.view.lblSong, u"Live: Now"_s);
    QCOMPARE(fx.view.caption, u"Solvenar: Rock & Roll"_s);
    // The tray tip puts "\r\n" between the status part, empty while not recording, and "artist -
    // song".
    QCOMPARE(fx.view.tray, u"Solvenar: \r\nRock & Roll - Live: Now"_s);
    QCOMPARE(fx.view.timer, true);

    // The next tick without a change does not cut again.
    fx.engine.tmrUpdate_Timer();
    QCOMPARE(fx.capture.calls.size(), 2);
    // A change of letter case alone is a change.
    fx.newSong(u"Rock & roll"_s, u"Live: Now"_s);
    fx.engine.tmrUpdate_Timer();
    // The second cut switches back from slot 1 to slot 0.
    QCOMPARE(fx.capture.calls, QStringList({u"stop 0"_s, u"start 1"_s, u"stop 1"_s, u"start 0"_s}));
    QCOMPARE(fx.captures.CaptureIndex, 0);
}

void tst_RecordingEngine::cutAfterAChannelChangeDoesNotWait()
{
    Fixture fx;
    // Set after a channel change: the next cut skips the song-change delay.
    fx.st.SkipSongDelay = true;
    fx.newSong(u"A"_s, u"B"_s);
    const QDateTime before = fx.clock.now();
    fx.engine.tmrUpdate_Timer();
    QCOMPARE(fx.clock.now(), before);
    // A cut taken without the delay is not a song start, and the flag is used up by that one cut.
    QCOMPARE(fx.st.SongStartSeen, false);
    QCOMPARE(fx.st.SkipSongDelay, false);
    QCOMPARE(fx.captures.CaptureIndex, 1);

    fx.newSong(u"C"_s, u"D"_s);
    fx.engine.tmrUpdate_Timer();
    // The next change waits the usual 600 ms again and counts as a song start.
    QCOMPARE(fx.clock.now(), before.addMSecs(600));
    QCOMPARE(fx.st.SongStartSeen, true);
}

void tst_RecordingEngine::enumerationsForcedCutIsNoSongStart()
{
    Fixture fx;
    // With no song seen before, the tuned song differs from the last one, which gives the forced
    // cut the change it needs.
    fx.st.LastArtist = NoSongSeen;
    fx.st.LastSong = NoSongSeen;
    fx.st.ForceSongCut = true;
    const QDateTime before = fx.clock.now();
    fx.engine.tmrUpdate_Timer();
    QCOMPARE(fx.capture.calls, QStringList({u"stop 0"_s, u"start 1"_s}));
    QCOMPARE(fx.clock.now(), before);
    QCOMPARE(fx.st.SongStartSeen, false);
    // The forced cut is used up, so the next tick does not cut again.
    QCOMPARE(fx.st.ForceSongCut, false);

    // Record during that first song waits for the next one.
    fx.settings.wholecut = true;
    fx.engine.cmdRecord_Click();
    QCOMPARE(fx.view.lblRecording, u"Waiting for next song"_s);
    QCOMPARE(fx.st.WaitingForNextSong, true);
}

void tst_RecordingEngine::midSongRecordCutsWithoutSwitching_data()
{
    QTest::addColumn<bool>("forceSongCut");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("indexAfter");
    // Without the forced cut, the mid-song start cuts in place: no capture calls, slot 0 runs on.
    QTest::newRow("without a forced cut the capture runs on") << false << QStringList() << 0;
    QTest::newRow("with the enumeration's forced cut the slots switch")
        << true << QStringList({u"stop 0"_s, u"start 1"_s}) << 1;
}

void tst_RecordingEngine::midSongRecordCutsWithoutSwitching()
{
    QFETCH(bool, forceSongCut);
    QFETCH(QStringList, calls);
    QFETCH(int, indexAfter);

    Fixture fx;
    fx.st.ForceSongCut = forceSongCut;
    // SongStartSeen is false and wholecut is off in a new fixture, so Record keeps the rest of the
    // current song, marked incomplete.
    fx.engine.cmdRecord_Click(); // no song start seen, complete songs only off
    QCOMPARE(fx.st.StartedMidSong, true);
    QCOMPARE(fx.st.CurrentIncomplete, true);
    const QDateTime before = fx.clock.now();
    fx.engine.tmrUpdate_Timer();
    QCOMPARE(fx.capture.calls, calls);
    QCOMPARE(fx.captures.CaptureIndex, indexAfter);
    // Neither kind of mid-song cut waits for the song delay.
    QCOMPARE(fx.clock.now(), before); // no delay for a forced cut
    QCOMPARE(fx.st.StartedMidSong, false);
    // The song stays marked incomplete after the cut, so its file will carry the "(Incomplete)"
    // suffix.
    QCOMPARE(fx.st.CurrentIncomplete, true);
    QCOMPARE(fx.st.SongStartSeen, false);
    // Nothing is logged: the part before Record is neither saved nor reported.
    QCOMPARE(fx.logged, QStringList());
    QCOMPARE(fx.view.lblRecording, u"Recording"_s);
    QCOMPARE(fx.view.lblClockVisible, true);
}

void tst_RecordingEngine::pendingStopClosesTheCaptureItKeeps()
{
    // Record mid-song and Stop before the next tick: the capture that is saved must be closed first.
    Fixture fx;
    fx.engine.cmdRecord_Click();
    fx.engine.cmdStop_Click();
    QCOMPARE(fx.st.StopPending, true);
    fx.engine.tmrUpdate_Timer();
    // Slot 0 is stopped before slot 1 starts, so the file kept for the pending stop is closed when
    // it is saved.
    QCOMPARE(fx.capture.calls, QStringList({u"stop 0"_s, u"start 1"_s}));
    QCOMPARE(fx.st.StopPending, false);
}

void tst_RecordingEngine::cutRefreshesTheRowOfTheLastReply()
{
    Fixture fx;
    fx.newSong(u"New"_s, u"Song"_s);
    // The last reply named another channel than the tuned one.
    fx.link.channel = 33;
    fx.link.artist = u"Other Artist"_s;
    fx.link.song = u"Other Song"_s;
    fx.link.station = u"Other Station"_s;
    fx.engine.tmrUpdate_Timer();
    // Table row 2 is channel 33 through ChannelIndex; in the grid the same channel is row 1, and
    // its cells get a leading space.
    QCOMPARE(fx.st.table.Channels[2].Artist, u"Other Artist"_s);
    QCOMPARE(fx.st.table.Channels[2].Song, u"Other Song"_s);
    QCOMPARE(fx.view.grid.value({1, 2}), u" Other Artist"_s);
    QCOMPARE(fx.view.grid.value({1, 3}), u" Other Song"_s);
    QCOMPARE(fx.view.grid.value({1, 1}), u" Other"_s); // the station only into an empty cell
    // Channel 20's grid row is left alone, although its song changed.
    QCOMPARE(fx.view.grid.value({2, 2}), QString());

    fx.link.channel = 20;
    fx.link.artist = u"A2"_s;
    fx.link.station = u"Station One"_s;
    fx.newSong(u"A2"_s, u"S2"_s);
    fx.engine.tmrUpdate_Timer();
    // The cell of row 2 that held a single space took the station name.
    QCOMPARE(fx.view.grid.value({2, 1}), u" Station One"_s);
    QCOMPARE(fx.view.grid.value({2, 2}), u" A2"_s);
}

void tst_RecordingEngine::displayUpdateWritesOnlyChanges()
{
    Fixture fx;
    // An "&" in names is shown as it is in both labels.
    fx.st.table.Channels[1].Name = u"R&B"_s;
    fx.st.table.Channels[1].Genre = u"Soul & Funk"_s;
    fx.st.Recorded = 3;
    fx.st.TooShort = 2;
    fx.engine.tmrUpdate_Timer();
    QCOMPARE(fx.view.lblChannel, u"20: R&B"_s);
    QCOMPARE(fx.view.lblGenre, u"Soul & Funk"_s);
    // Recorded and TooShort lead the counters; the two others are zero in a new fixture.
    QCOMPARE(fx.view.counters, QStringList({u"3"_s, u"2"_s, u"0"_s, u"0"_s}));

    // A tuned channel without a row leaves the labels alone.
    fx.st.CurrentChannel = 99;
    fx.view.lblChannel = u"kept"_s;
    fx.engine.tmrUpdate_Timer();
    QCOMPARE(fx.view.lblChannel, u"kept"_s);
}

void tst_RecordingEngine::scheduleCheckEveryTwentiethTick()
{
    Fixture fx;
    // Nineteen ticks, the twentieth in the next step.
    for (int i = 1; i < 20; ++i)
        fx.engine.tmrUpdate_Timer();
    QCOMPARE(fx.scheduleChecks, 0);
    fx.engine.tmrUpdate_Timer();
    QCOMPARE(fx.scheduleChecks, 1);
    QCOMPARE(fx.view.timer, true);
    QCOMPARE(fx.engine.UpdateBusy(), false);
    // The check ran on the twentieth tick and the counter went back to 0.
    QCOMPARE(fx.engine.UpdateTick(), 0);
}

void tst_RecordingEngine::settlingTakesChangesAsSeen()
{
    Fixture fx;
    for (int i = 1; i < 19; ++i)
        fx.engine.tmrUpdate_Timer();
    // The next four ticks are ticks 19 to 22, all settling, each with a new song.
    fx.st.SettleTicks = 4;
    for (int i = 0; i < 4; ++i) {
        fx.newSong(u"During"_s, QString::number(i));
        fx.engine.tmrUpdate_Timer();
    }
    // Each settling tick uses up one, and the polls add up to 18 + 4 = 22.
    QCOMPARE(fx.st.SettleTicks, 0);
    QCOMPARE(fx.link.polls, 22);
    // No cut: changes polled while settling are taken as seen, so LastSong follows them up to "3".
    QCOMPARE(fx.capture.calls, QStringList());
    QCOMPARE(fx.st.LastSong, u"3"_s);
    QCOMPARE(fx.scheduleChecks, 0); // the twentieth tick fell into the settling
    // After 22 ticks the counter reads 2, so it wrapped at the twentieth tick even though the
    // check was skipped.
    QCOMPARE(fx.engine.UpdateTick(), 2);
    QCOMPARE(fx.view.timer, true);
}

void tst_RecordingEngine::quitTimerCallsDoNotRearm()
{
    Fixture fx;
    // A tick called from the quit timer polls once but leaves the update timer off.
    fx.st.InQuitTimer = true;
    fx.engine.tmrUpdate_Timer();
    QCOMPARE(fx.view.timer, false);
    QCOMPARE(fx.engine.UpdateBusy(), false);
    QCOMPARE(fx.link.polls, 1);
}

void tst_RecordingEngine::tickCannotReenterItself()
{
    Fixture fx;
    int inner = 0;
    bool timerDuringTick = true;
    fx.engine.setPendingEvents([&] {
        timerDuringTick = fx.view.timer;
        ++inner;
        // A call made while the tick is running returns at once; only the outer tick polls and
        // counts.
        fx.engine.tmrUpdate_Timer(); // a direct call while the tick runs
    });
    fx.engine.tmrUpdate_Timer();
    QCOMPARE(fx.link.polls, 1);
    QCOMPARE(fx.engine.UpdateTick(), 1);
    QVERIFY(inner > 0);
    // The timer is off while the tick runs and armed again after it, so the timer cannot fire into
    // a running tick.
    QCOMPARE(timerDuringTick, false);
    QCOMPARE(fx.view.timer, true);
    QCOMPARE(fx.engine.UpdateBusy(), false);
}

void tst_RecordingEngine::recordRows_data()
{
    QTest::addColumn<bool>("channelsLoading");
    QTest::addColumn<bool>("songStartSeen");
    QTest::addColumn<bool>("wholecut");
    QTest::addColumn<QString>("status");
    // The four flag letters are 0 or 1, in this order; RecordOn is 1 only when both RecordOn1 and
    // RecordOn2 are set.
    QTest::addColumn<QString>("flags"); // WaitingForNextSong StartedMidSong CurrentIncomplete RecordOn
    QTest::addColumn<bool>("clockShown");
    QTest::addColumn<bool>("sessionAtSongStart");
    QTest::addColumn<bool>("recordingStatus");

    // During a load, Record only sets the label and the buttons: flags, counters, the pending stop
    // and the timer stay as they were.
    QTest::newRow("during the channel load: only the label and the buttons")
        << true << false << false << "Waiting for channel load" << "0010" << false << false << false;
    // With a song start seen, the whole song counts: the session starts at that song start.
    QTest::newRow("a song start was seen: the whole song is kept")
        << false << true << true << "Recording" << "0001" << true << true << true;
    // Complete songs only and no start seen: the engine waits and sets RecordOn.
    QTest::newRow("complete songs only: wait for the next song")
        << false << false << true << "Waiting for next song" << "1011" << false << false << true;
    // The default case: the rest of the song, mid-song and incomplete.
    QTest::newRow("otherwise: the rest of the song, incomplete")
        << false << false << false << "Recording" << "0111" << false << false << true;
}

void tst_RecordingEngine::recordRows()
{
    QFETCH(bool, channelsLoading);
    QFETCH(bool, songStartSeen);
    QFETCH(bool, wholecut);
    QFETCH(QString, status);
    QFETCH(QString, flags);
    QFETCH(bool, clockShown);
    QFETCH(bool, sessionAtSongStart);
    QFETCH(bool, recordingStatus);

    Fixture fx;
    fx.st.ChannelsLoading = channelsLoading;
    fx.st.SongStartSeen = songStartSeen;
    // A song start 70 s back, so a session started at the song start differs from one started now.
    fx.st.SongStartTime = fx.clock.now().addSecs(-70);
    fx.st.CurrentIncomplete = true; // unchanged by the waiting row
    // A pending stop and nonzero counters, so each row shows whether Record clears them.
    fx.st.StopPending = true;
    fx.st.Recorded = 5;
    fx.st.TooShort = 4;
    fx.settings.wholecut = wholecut;
    // Off beforehand, so a row that re-arms the timer shows it.
    fx.view.timer = false;

    fx.engine.cmdRecord_Click();

    QCOMPARE(fx.view.lblRecording, status);
    QCOMPARE(fx.view.lblRecordingVisible, true);
    QCOMPARE(fx.view.cmdRecord, false);
    QCOMPARE(fx.view.cmdStop, true);
    // The flags as four digits in the column's order; "0111", for example, is not waiting,
    // mid-song, incomplete, recording.
    const QString got = QStringLiteral("%1%2%3%4")
                            .arg(int(fx.st.WaitingForNextSong))
                            .arg(int(fx.st.StartedMidSong))
                            .arg(int(fx.st.CurrentIncomplete))
                            .arg(int(fx.st.RecordOn1 && fx.st.RecordOn2));
    QCOMPARE(got, flags);
    QCOMPARE(fx.view.lblClockVisible, clockShown);
    QCOMPARE(fx.engine.GetRecordingStatus(), recordingStatus);
    if (channelsLoading) {
        QCOMPARE(fx.view.timer, false);
        QCOMPARE(fx.st.Recorded, 5);
        QCOMPARE(fx.st.StopPending, true);
        return;
    }
    QCOMPARE(fx.view.timer, true);
    // All four counters start again from zero.
    QCOMPARE(fx.st.Recorded + fx.st.TooShort + fx.st.TooLong + fx.st.Restricted, 0);
    QCOMPARE(fx.st.StopPending, false);
    QCOMPARE(fx.view.lblClock, QString());
    // The session starts at the song start only in the row where that start was seen; otherwise it
    // starts now.
    QCOMPARE(fx.st.SessionStart, sessionAtSongStart ? fx.st.SongStartTime : fx.clock.now());
    QCOMPARE(fx.view.tray, u"Solvenar: "_s + status + u"\r\nArt - Tit"_s);
}

void tst_RecordingEngine::recordUnmutesOnlyAMutedReceiver()
{
    Fixture fx;
    fx.engine.cmdRecord_Click();
    // The view was not muted, so nothing was sent to the link.
    QCOMPARE(fx.link.mutes, QList<bool>());
    fx.engine.cmdStop_Click();
    fx.view.mute = true;
    fx.engine.cmdRecord_Click();
    QCOMPARE(fx.view.mute, false);
    // A muted view is unchecked and one unmute is sent to the link.
    QCOMPARE(fx.link.mutes, QList<bool>({false}));
}

void tst_RecordingEngine::stopRows_data()
{
    // The state Stop meets; the other columns are what it leaves.
    QTest::addColumn<QString>("before");  // "pending", "recording", "waiting" or "idle"
    QTest::addColumn<bool>("wholecut");
    QTest::addColumn<bool>("stopPending");
    QTest::addColumn<bool>("incomplete");
    QTest::addColumn<bool>("labelShown");
    QTest::addColumn<bool>("sessionNow");

    // A Record waiting for the load is taken back and nothing else moves: no pending stop, no new
    // session, the timer stays off.
    QTest::newRow("a Record waiting for the channel load is taken back")
        << "pending" << false << false << false << false << false;
    // Without complete songs only, the rest of the song is kept: Stop leaves a pending stop and
    // marks the song incomplete.
    QTest::newRow("recording without complete songs only: the rest is saved incomplete")
        << "recording" << false << true << true << true << true;
    // With complete songs only, the song being recorded is not kept, so no stop is left pending.
    QTest::newRow("recording with complete songs only: the song is not kept")
        << "recording" << true << false << false << true << true;
    QTest::newRow("waiting for the next song")
        << "waiting" << true << false << false << true << true;
    // Stop without Record keeps nothing and does not start a new session.
    QTest::newRow("nothing recorded: no song is saved that nobody asked for")
        << "idle" << false << false << false << true << false;
}

void tst_RecordingEngine::stopRows()
{
    QFETCH(QString, before);
    QFETCH(bool, wholecut);
    QFETCH(bool, stopPending);
    QFETCH(bool, incomplete);
    QFETCH(bool, labelShown);
    QFETCH(bool, sessionNow);

    Fixture fx;
    fx.settings.wholecut = wholecut;
    // Shown beforehand, so the pending row can show that Stop hides it.
    fx.view.lblRecordingVisible = true;
    if (before == QLatin1String("pending")) {
        fx.st.ChannelsLoading = true;
        fx.engine.cmdRecord_Click();
    } else if (before == QLatin1String("recording")) {
        fx.st.SongStartSeen = true;
        fx.engine.cmdRecord_Click();
    } else if (before == QLatin1String("waiting")) {
        fx.engine.cmdRecord_Click();
        QCOMPARE(fx.st.WaitingForNextSong, true);
    }
    // The session before Stop; with the 5 s advance after it, a session restarted by Stop differs
    // from it.
    const QDateTime session = fx.st.SessionStart;
    fx.clock.advance(5000);
    fx.view.timer = false;

    fx.engine.cmdStop_Click();

    QCOMPARE(fx.view.lblRecording, QString());
    QCOMPARE(fx.view.lblRecordingVisible, labelShown);
    QCOMPARE(fx.view.cmdRecord, true);
    QCOMPARE(fx.view.cmdStop, false);
    QCOMPARE(fx.st.RecordOn1 || fx.st.RecordOn2, false);
    QCOMPARE(fx.st.StopPending, stopPending);
    QCOMPARE(fx.st.CurrentIncomplete, incomplete);
    QCOMPARE(fx.engine.GetRecordingStatus(), false);
    QCOMPARE(fx.st.SessionStart, sessionNow ? fx.clock.now() : session);
    if (before != QLatin1String("pending")) {
        QCOMPARE(fx.view.timer, true);
        QCOMPARE(fx.view.tray, u"Solvenar: \r\nArt - Tit"_s);
        QCOMPARE(fx.view.lblClockVisible, false);
    } else {
        QCOMPARE(fx.view.timer, false);
    }
}

void tst_RecordingEngine::recordingWholeSongs()
{
    Fixture fx;
    // The cut after this change waits the delay, so the song start is seen and the song can be
    // kept whole.
    fx.newSong(u"First"_s, u"One"_s); // a song start is seen
    fx.engine.tmrUpdate_Timer();
    fx.play(30000);
    fx.engine.cmdRecord_Click();
    QCOMPARE(fx.view.lblRecording, u"Recording"_s);
    // 30 s before Record and 150 s after it: the slot holds 180 s, which is logged as 3:00.
    fx.play(150000);
    fx.newSong(u"Second"_s, u"Two"_s);
    fx.engine.tmrUpdate_Timer();
    QCOMPARE(fx.logged, QStringList({u"Recorded: Channel 20  \"First - One\"  Song length: 3:00 "_s
                                     + fx.settings.fileFormatString}));
    // The first song's capture got its song name; Capture0 is the second song, still running.
    QCOMPARE(fx.files(), QStringList({u"Capture0.mp3"_s, u"First - One.mp3"_s}));
    fx.play(20000);
    fx.newSong(u"Third"_s, u"Three"_s);
    fx.engine.tmrUpdate_Timer();
    // 20 s is below the 45 s minimum, so the song is reported with both lengths and not kept.
    QCOMPARE(fx.logged.last(), u"Not Recorded: Channel 20  \"Second - Two\"  Song length: 0:20, Minimum length: 0:45"_s);
    // Capture0 of the dropped song is gone, and Capture1 holds the third song.
    QCOMPARE(fx.files(), QStringList({u"Capture1.mp3"_s, u"First - One.mp3"_s}));
    QCOMPARE(fx.view.counters, QStringList({u"1"_s, u"1"_s, u"0"_s, u"0"_s}));
}

void tst_RecordingEngine::waitingForTheNextSong()
{
    Fixture fx;
    fx.settings.wholecut = true;
    fx.st.ForceSongCut = true;
    fx.st.LastArtist = NoSongSeen;
    fx.st.LastSong = NoSongSeen;
    // Slot 1 starts mid-song, with no song start seen.
    fx.engine.tmrUpdate_Timer(); // the enumeration's cut starts slot 1 mid-song
    fx.play(60000);
    fx.engine.cmdRecord_Click();
    QCOMPARE(fx.view.lblRecording, u"Waiting for next song"_s);
    fx.play(60000);
    fx.newSong(u"Whole"_s, u"Song"_s);
    fx.engine.tmrUpdate_Timer();
    // The part recorded while waiting goes at the cut with no log line and no file.
    QCOMPARE(fx.logged, QStringList()); // the partial song goes silently
    QCOMPARE(fx.view.lblRecording, u"Recording"_s);
    QCOMPARE(fx.st.WaitingForNextSong, false);
    // 200 s, logged below as 3:20.
    fx.play(200000);
    fx.newSong(u"After"_s, u"It"_s);
    fx.engine.tmrUpdate_Timer();
    QCOMPARE(fx.logged, QStringList({u"Recorded: Channel 20  \"Whole - Song\"  Song length: 3:20 "_s
                                     + fx.settings.fileFormatString}));
    // Slot 0 held the whole song and got its name; Capture1 is the song after it.
    QCOMPARE(fx.files(), QStringList({u"Capture1.mp3"_s, u"Whole - Song.mp3"_s}));
}

void tst_RecordingEngine::stopWithoutCompleteSongsKeepsTheRestIncomplete()
{
    Fixture fx;
    fx.newSong(u"Kept"_s, u"Whole"_s);
    fx.engine.tmrUpdate_Timer();
    fx.engine.cmdRecord_Click();
    fx.play(100000);
    fx.engine.cmdStop_Click();
    // The tick cuts at once, with no delay and no song change, and the kept part is 100 s: "1:40
    // (Incomplete)".
    fx.engine.tmrUpdate_Timer(); // cuts at once, no delay, no change needed
    QCOMPARE(fx.logged, QStringList({u"Recorded: Channel 20  \"Kept - Whole (Incomplete)\"  Song length: 1:40 "_s
                                     + fx.settings.fileFormatString}));
    QCOMPARE(fx.st.StopPending, false);
    QCOMPARE(fx.st.CurrentIncomplete, false);
    // The capture after the stop starts with no song start seen.
    QCOMPARE(fx.st.SongStartSeen, false);
    // The capture started by that cut goes at the next cut, without a word.
    fx.play(90000);
    fx.newSong(u"Next"_s, u"One"_s);
    fx.engine.tmrUpdate_Timer();
    // The 90 s recorded after Stop go at the next cut without a log line or a file.
    QCOMPARE(fx.logged.size(), 1);
    QCOMPARE(fx.files(), QStringList({u"Capture1.mp3"_s, u"Kept - Whole (Incomplete).mp3"_s}));
}

void tst_RecordingEngine::recordedLineNamesTheFormatTheSongWasRecordedIn()
{
    Fixture fx;
    // The format before the change, expected in the line for the first song.
    const QString before = fx.capture.format;
    fx.newSong(u"First"_s, u"One"_s);
    fx.engine.tmrUpdate_Timer();
    fx.engine.cmdRecord_Click();
    fx.play(150000);
    // The user picks another format in mid-song: the cut opens the next capture with it.
    fx.capture.format = u"OGG Quality 3 44100 Hz Stereo"_s;
    fx.settings.fileFormatString = fx.capture.format;
    fx.newSong(u"Second"_s, u"Two"_s);
    fx.engine.tmrUpdate_Timer();
    // The line names the format the song was recorded in, not the one picked while it played.
    QCOMPARE(fx.logged, QStringList({u"Recorded: Channel 20  \"First - One\"  Song length: 2:30 "_s + before}));
}

void tst_RecordingEngine::aLoadWaitingOnASilentReceiverLetsTheInputGoUntilItMoves()
{
    Fixture fx;
    fx.st.ChannelsLoading = true;
    fx.st.LoadStage = 1;
    const QString waiting = u"Channel load waiting: no answer from the radio for 2 seconds"_s;
    // One tick per 200 ms and an advance after each, so ticksFor(ms) makes ms / 200 ticks.
    const auto ticksFor = [&](int ms) {
        for (int t = 0; t < ms; t += 200) {
            fx.engine.tmrUpdate_Timer();
            fx.clock.advance(200);
        }
    };

    // Answers a second and more apart keep the load moving.
    for (int channel = 1; channel <= 5; ++channel) {
        // Each answer comes 1800 ms after the one before, short of the wait, so the input is never
        // let go here.
        ticksFor(1800);
        fx.st.LastChannelSeen = channel;
    }
    ticksFor(1800);
    QCOMPARE(fx.capture.calls, QStringList());
    QCOMPARE(fx.logged, QStringList());

    // Silent for as long as the link lets a receiver be before it asks again: logged once, the input
    // let go, however long the silence lasts.
    ticksFor(400);
    QCOMPARE(fx.capture.calls, QStringList{u"close ahead"_s});
    // Another 30 s of silence adds no call and no log line.
    ticksFor(30000);
    QCOMPARE(fx.capture.calls, QStringList{u"close ahead"_s});
    QCOMPARE(fx.logged, QStringList{waiting});

    // The next answer opens the input ahead again; a later wait is a new one.
    fx.st.LastChannelSeen = 6;
    ticksFor(200);
    QCOMPARE(fx.capture.calls, (QStringList{u"close ahead"_s, u"open ahead"_s}));
    // A new stage with its own answers; after 2200 ms of ticks without one, the input is closed
    // and the wait logged again.
    fx.st.LastChannelSeen = 0;
    fx.st.LoadStage = 2;
    ticksFor(2200);
    QCOMPARE(fx.capture.calls, (QStringList{u"close ahead"_s, u"open ahead"_s, u"close ahead"_s}));
    QCOMPARE(fx.logged, (QStringList{waiting, waiting}));

    // The load ends while it waited: the input is opened ahead before the cut starts its capture.
    fx.st.ChannelsLoading = false;
    fx.st.ForceSongCut = true;
    fx.st.LastArtist = NoSongSeen;
    fx.st.LastSong = NoSongSeen;
    // The input is opened again before the forced cut stops slot 0 and starts slot 1, so the new
    // capture does not start on a closed input.
    fx.engine.tmrUpdate_Timer();
    QCOMPARE(fx.capture.calls, (QStringList{u"close ahead"_s, u"open ahead"_s, u"close ahead"_s, u"open ahead"_s,
                                            u"stop 0"_s, u"start 1"_s}));
}

// The program stood still (a stopped process, a machine swapping) while the song changed: the cut
// comes when it runs again, so the new song's beginning is in the previous song's file. A change
// seen after a pause of more than five polls is a song whose beginning was not recorded, unless the
// receiver, asked after the pause, still reported the old song.
void tst_RecordingEngine::aSongChangeSeenAfterAHoldUpIsIncomplete_data()
{
    QTest::addColumn<bool>("wholecut");
    // Milliseconds with no tick; for rows that are not confirmed, the song change falls in the
    // middle of them.
    QTest::addColumn<int>("heldMs");      // no tick for this long
    QTest::addColumn<bool>("confirmed");  // the old song was reported after the pause, then it changed
    QTest::addColumn<bool>("answering");  // the receiver answers the polls after the pause
    QTest::addColumn<QString>("outcome"); // of the second song

    // The lengths are 1:00, from the play(60000) before each cut.
    const QString kept = u"Recorded: Channel 20  \"Second - Two\"  Song length: 1:00 MP3"_s;
    const QString incomplete = u"Recorded: Channel 20  \"Second - Two (Incomplete)\"  Song length: 1:00 MP3"_s;
    const QString dropped
        = u"Not Recorded: Channel 20  \"Second - Two (Incomplete)\"  Song length: 1:00, beginning not recorded"_s;
    // 1000 ms stays within the limit given above, so the song is whole.
    QTest::newRow("a tick late: whole") << false << 1000 << false << true << kept;
    // 1200 ms is past the limit, so the second song's beginning lies in the first song's file.
    QTest::newRow("held up 1.2 s across the change: incomplete") << false << 1200 << false << true << incomplete;
    QTest::newRow("held up 5 s across the change: incomplete") << false << 5000 << false << true << incomplete;
    // With complete songs only, a song whose beginning was not recorded is reported and dropped.
    QTest::newRow("held up 12 s, complete songs only: not kept") << true << 12000 << false << true << dropped;
    QTest::newRow("held up, the old song reported after it: whole") << false << 5000 << true << true << kept;
    // With no answer after the pause, the old song was never confirmed, so the two seconds of
    // ticks do not help.
    QTest::newRow("held up, no answer since: incomplete however many ticks")
        << false << 5000 << true << false << incomplete;
}

void tst_RecordingEngine::aSongChangeSeenAfterAHoldUpIsIncomplete()
{
    QFETCH(bool, wholecut);
    QFETCH(int, heldMs);
    QFETCH(bool, confirmed);
    QFETCH(bool, answering);
    QFETCH(QString, outcome);

    Fixture fx;
    fx.settings.wholecut = wholecut;
    // A low minimum keeps every 60 s song; no delay, so only play and holdUp move the clock.
    fx.settings.minSongLength = 2;
    fx.settings.songDelay = 0;
    // The format text is set on both so the lines end in "MP3".
    fx.settings.fileFormatString = fx.capture.format = u"MP3"_s;
    fx.newSong(u"First"_s, u"One"_s);
    fx.engine.tmrUpdate_Timer();
    fx.engine.cmdRecord_Click();
    fx.play(60000);
    if (!answering)
        fx.link.state = nullptr;
    if (confirmed) {
        // Stood still with the old song playing, then ran on a while.
        fx.holdUp(heldMs);
        // Ticks after the hold-up, while the old song is still reported.
        fx.play(2000);
        fx.newSong(u"Second"_s, u"Two"_s);
    } else {
        fx.holdUp(heldMs / 2);
        fx.newSong(u"Second"_s, u"Two"_s);
        fx.holdUp(heldMs - heldMs / 2);
    }
    fx.engine.tmrUpdate_Timer();
    // The receiver answers again, so the third change is seen the usual way.
    fx.link.state = &fx.st;
    fx.play(60000);
    fx.newSong(u"Third"_s, u"Three"_s);
    fx.engine.tmrUpdate_Timer();

    // The song before is whole: it holds its own end and the beginning of the next.
    QCOMPARE(fx.logged.size(), 2);
    // The first song's length varies with the row; only the start of its line is checked.
    QVERIFY2(fx.logged[0].startsWith(u"Recorded: Channel 20  \"First - One\"  Song length: "_s),
             qPrintable(fx.logged[0]));
    QCOMPARE(fx.logged[1], outcome);
}

// The song-change delay and a stop that waits for the input are the loop's own waits: the songs
// after them are whole.
void tst_RecordingEngine::theLoopsOwnWaitsAreNoHoldUp()
{
    Fixture fx;
    fx.settings.minSongLength = 2;
    fx.settings.songDelay = 3000;
    fx.settings.fileFormatString = fx.capture.format = u"MP3"_s;
    // Each stop holds the loop for 1.5 s inside the capture's stop call.
    fx.capture.onStop = [&] { fx.clock.advance(1500); };
    // The receiver does not answer: only the loop's own clock tells.
    fx.link.state = nullptr;
    fx.newSong(u"First"_s, u"One"_s);
    fx.engine.tmrUpdate_Timer();
    fx.engine.cmdRecord_Click();
    // Each change follows 10 s of play, and each cut adds 3 s of delay and 1.5 s of stop without a
    // tick; all three songs are still whole at 0:10.
    for (const auto &[artist, song] : {std::pair{u"Second"_s, u"Two"_s}, {u"Third"_s, u"Three"_s}, {u"Fourth"_s, u"Four"_s}}) {
        fx.play(10000);
        fx.newSong(artist, song);
        fx.engine.tmrUpdate_Timer();
    }
    QCOMPARE(fx.logged, (QStringList{u"Recorded: Channel 20  \"First - One\"  Song length: 0:10 MP3"_s,
                                     u"Recorded: Channel 20  \"Second - Two\"  Song length: 0:10 MP3"_s,
                                     u"Recorded: Channel 20  \"Third - Three\"  Song length: 0:10 MP3"_s}));
}

// The program stands still after the poll that shows the change and before the cut (in the
// song-change delay, say): the cut is late all the same.
void tst_RecordingEngine::aHoldUpBetweenThePollAndTheCutMakesItLate()
{
    Fixture fx;
    fx.settings.minSongLength = 2;
    // A short delay, so it alone stays below what counts as a hold-up.
    fx.settings.songDelay = 500;
    fx.settings.fileFormatString = fx.capture.format = u"MP3"_s;
    fx.newSong(u"First"_s, u"One"_s);
    fx.engine.tmrUpdate_Timer();
    fx.engine.cmdRecord_Click();
    fx.play(30000);
    fx.newSong(u"Second"_s, u"Two"_s);
    // The 5 s pause falls inside the poll that sees the change, so it comes after the poll and
    // before the cut.
    fx.link.onPoll = [&] { fx.clock.advance(5000); };
    fx.engine.tmrUpdate_Timer();
    // Later polls take no time, so only the second song is affected.
    fx.link.onPoll = nullptr;
    fx.play(30000);
    fx.newSong(u"Third"_s, u"Three"_s);
    fx.engine.tmrUpdate_Timer();
    QCOMPARE(fx.logged.size(), 2);
    // Late cut: the second song is kept but marked incomplete, with its 30 s of play.
    QCOMPARE(fx.logged[1], u"Recorded: Channel 20  \"Second - Two (Incomplete)\"  Song length: 0:30 MP3"_s);
}

// The tests need no widgets, so the test runs with a core application only.
QTEST_GUILESS_MAIN(tst_RecordingEngine)
#include "tst_RecordingEngine.moc"
