// The schedule executor: which entry is active when, how a scheduled recording begins and ends, and
// what it logs, on a clock that moves only when told.
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "receiver/AppState.h"
#include "receiver/Frames.h"
#include "receiver/Tuning.h"
#include "recorder/OptionsInForce.h"
#include "recorder/ScheduleExecutor.h"
#include "support/MainWindowStandIn.h"
#include "support/ReceiverRig.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace solvenar;

namespace {

// June 1, 2030 is a Saturday.
const QDate Saturday(2030, 6, 1);

// Builds a local date and time at a whole second; rows that need milliseconds add them with
// addMSecs.
QDateTime on(const QDate &date, int h, int m, int s = 0)
{
    return QDateTime(date, QTime(h, m, s));
}

// The main window as the executor steers it: Record and Stop flip the two buttons as the real ones
// do, and every call is kept in order. Tuning goes to a real receiver link when a test gives one.
class ExecutorMain final : public test::MainWindowStandIn, private UserRecordingOptions
{
public:
    explicit ExecutorMain(const QString &folder)
        : MainWindowStandIn(folder)
    {
    }

    // When an AppState is attached, the channel is read from its CurrentChannel, which the tune
    // hook updates; otherwise it comes from the local channel field.
    int ChannelNumber() const override { return state ? state->CurrentChannel : channel; }
    void setChannelNumber(int c) override
    {
        // Each tune is recorded in calls before the tuning happens, so tests can check that tuning
        // comes before Record.
        calls << QStringLiteral("tune %1").arg(c);
        if (tune)
            tune(c);
        else
            channel = c;
    }
    // Recording counts as on while the Record button is disabled. cmdRecord_Click and
    // cmdStop_Click keep the two in step.
    bool GetRecordingStatus() const override { return !recordEnabled; }
    bool UpdateTimerEnabled() const override { return timer; }

    void cmdRecord_Click() override
    {
        calls << QStringLiteral("Record");
        recordEnabled = false;
        stopEnabled = true;
        timer = true;
    }
    void cmdStop_Click() override
    {
        // The label shows the complete-songs option in force at the moment of stopping. This lets
        // a test tell whether the entry's option or the user's option governed the stop.
        calls << (inForce.CheckWholecut() ? QStringLiteral("Stop wholecut") : QStringLiteral("Stop"));
        recordEnabled = true;
        stopEnabled = false;
        timer = true;
    }
    void DoLog(const QString &message) override { log << message; }
    bool cmdRecordEnabled() const override { return recordEnabled; }
    bool cmdStopEnabled() const override { return stopEnabled; }
    void setCmdStopEnabled(bool enabled) override { stopEnabled = enabled; }
    void setUpdateTimerEnabled(bool on) override { timer = on; }
    void setScheduledRecordingShown(bool shown) override { marks = shown; }
    // The bool is written as 0 or 1, the form the tests compare against.
    void setPctTimerVisible(bool visible) override { calls << QStringLiteral("pctTimer %1").arg(visible); }

    // One entry's keys (n = 1 to 10).
    void entry(int n, bool enabled, int ch, const QString &start, const QString &duration, bool wholecut = true,
               bool cueslice = true, bool grab = false, bool kill = false)
    {
        // Every key gets the entry number appended, for example ScheduleChannel4 when n is 4. A
        // failed write fails the test at that point.
        const auto put = [&](const QString &key, const QString &value) {
            QVERIFY(settings.write(key + QString::number(n), value));
        };
        // Flags are stored as the text 1 or 0.
        const auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
        put(QStringLiteral("ScheduleEnabled"), b(enabled));
        put(QStringLiteral("ScheduleChannel"), QString::number(ch));
        put(QStringLiteral("ScheduleStartDate"), start);
        put(QStringLiteral("ScheduleDuration"), duration);
        put(QStringLiteral("ScheduleWholecut"), b(wholecut));
        put(QStringLiteral("ScheduleCueslice"), b(cueslice));
        put(QStringLiteral("ScheduleMatchGrab"), b(grab));
        put(QStringLiteral("ScheduleMatchKill"), b(kill));
        put(QStringLiteral("ScheduleMP3BitRate"), QString());
    }

    ScheduleState schedule;
    // While an entry runs, OptionsInForce reports that entry's options from schedule; otherwise it
    // reports the user's options from the private overrides below. schedule is declared first
    // because members are built in declaration order.
    OptionsInForce inForce{schedule, *this};
    // Fixture sets this. While it is null, ChannelNumber and setChannelNumber fall back to the
    // local channel field.
    AppState *state = nullptr;
    std::function<void(int)> tune;
    int channel = 1;
    // Both buttons start as they are when idle, with Record enabled and Stop disabled, so
    // GetRecordingStatus reports that nothing is recording.
    bool recordEnabled = true;
    bool stopEnabled = false;
    bool timer = false;
    bool marks = false;
    bool userWholecutOn = false;
    QStringList calls;
    QStringList log;

private:
    // The user's own choices: complete songs off, Cueslice on, grab value 0 and kill value 1. The
    // tests check that these are back in force once a scheduled entry ends.
    bool userWholecut() const override { return userWholecutOn; }
    bool userCueslice() const override { return true; }
    int chkTunesiftGrabValue() const override { return 0; }
    int chkTunesiftKillValue() const override { return 1; }
};

struct Fixture
{
    // Members are built in declaration order. dir must come before main, which takes its path, and
    // state and main must come before executor, which is bound to both.
    explicit Fixture(const QDateTime &start) : clock(start), main(dir.path())
    {
        main.state = &state;
        main.tune = [this](int c) { state.CurrentChannel = c; };
        state.table.ChannelCount = 1;
        // Channel 20 sits in table slot 1. Its playing artist and song are what a beginning entry
        // copies into LastArtist and CurrentSong.
        state.table.Channels[1] = ChannelRecord{20, QStringLiteral("Twenty"), QString(), QStringLiteral("Playing Artist"),
                                                QStringLiteral("Playing Song"), true};
        state.table.ChannelIndex[20] = 1;
    }
    void reload() { executor.ReloadSchedule(); }
    // One executor pass at a given time; returns the log lines it wrote.
    QStringList passAt(const QDateTime &t)
    {
        // Each pass clears calls but not log, so calls hold only one pass while the returned slice
        // of log holds only the lines this pass wrote.
        clock.set(t);
        const qsizetype before = main.log.size();
        main.calls.clear();
        executor.Check();
        return main.log.mid(before);
    }

    QTemporaryDir dir;
    ManualClock clock;
    AppState state;
    ExecutorMain main;
    ScheduleExecutor executor{main.schedule, state, main, clock};
};

} // namespace

class tst_ScheduleExecutor : public QObject
{
    Q_OBJECT

private slots:
    void entryIsActiveFromItsStartToItsEnd_data();
    void entryIsActiveFromItsStartToItsEnd();
    void entryBeginsRecordsWithItsOptionsAndEnds();
    void backToBackEntriesHandOverInOnePass();
    void lowerEntryTakesOverARunningHigherOne();
    void manualRecordingYieldsOnePassEarlier();
    void editsWhileRunningAreFollowed();
    void entryThatCannotRunIsSkippedAndLoggedOncePerReload();
    void entryOfNoLengthNeverRuns_data();
    void entryOfNoLengthNeverRuns();
    void entryTunesTheReceiver();
};

void tst_ScheduleExecutor::entryIsActiveFromItsStartToItsEnd_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("end"); // invalid: not active
    const QDate sunday = Saturday.addDays(1);
    const QString daily = QStringLiteral("Jan 15, 1967 11:30 PM");
    // Going by the row names, a 1967 start repeats daily, or weekly for Jan 7, 1967, and a 2030
    // start runs once. The end is start plus duration plus 59 seconds: 11:30 PM plus 1:00 gives
    // 0:30:59 the next day.
    QTest::newRow("daily: before its start") << daily << QStringLiteral("1:00") << on(Saturday, 23, 29, 59)
                                             << QDateTime();
    QTest::newRow("daily: at its start") << daily << QStringLiteral("1:00") << on(Saturday, 23, 30)
                                         << on(sunday, 0, 30, 59);
    // At 0:30:58 on Sunday, the run that began the evening before is still active.
    QTest::newRow("daily: past midnight, the day before's") << daily << QStringLiteral("1:00") << on(sunday, 0, 30, 58)
                                                            << on(sunday, 0, 30, 59);
    // A run carried over from the day before is inactive in its end second, while the next pair of
    // rows shows a same-day run still active in its end second.
    QTest::newRow("daily: the day before's end excluded") << daily << QStringLiteral("1:00") << on(sunday, 0, 30, 59)
                                                          << QDateTime();
    const QString morning = QStringLiteral("Jan 15, 1967 10:00 AM");
    QTest::newRow("daily: the same day's end included") << morning << QStringLiteral("1:00")
                                                        << on(Saturday, 11, 0, 59) << on(Saturday, 11, 0, 59);
    QTest::newRow("daily: a second later") << morning << QStringLiteral("1:00") << on(Saturday, 11, 1, 0)
                                           << QDateTime();
    const QString saturdayNight = QStringLiteral("Jan 7, 1967 11:00 PM");
    QTest::newRow("weekly: Saturday night") << saturdayNight << QStringLiteral("2:00") << on(Saturday, 23, 0)
                                            << on(sunday, 1, 0, 59);
    QTest::newRow("weekly: into Sunday, the week before's") << saturdayNight << QStringLiteral("2:00")
                                                            << on(sunday, 1, 0, 58) << on(sunday, 1, 0, 59);
    QTest::newRow("weekly: its end excluded") << saturdayNight << QStringLiteral("2:00") << on(sunday, 1, 0, 59)
                                              << QDateTime();
    // Friday 23:30 lies outside the Saturday 23:00 to Sunday 1:00:59 run.
    QTest::newRow("weekly: another weekday") << saturdayNight << QStringLiteral("2:00") << on(Saturday.addDays(-1), 23, 30)
                                             << QDateTime();
    // The clock's milliseconds do not count: the end instant is a whole second.
    QTest::newRow("daily: the end's own second still counts") << morning << QStringLiteral("1:00")
                                                              << on(Saturday, 11, 0, 59).addMSecs(400)
                                                              << on(Saturday, 11, 0, 59);
    // At 23:00:02.700, the run that began at 23:00 is found, with its end unchanged.
    QTest::newRow("weekly: a pass between two seconds") << saturdayNight << QStringLiteral("2:00")
                                                        << on(Saturday, 23, 0, 2).addMSecs(700)
                                                        << on(sunday, 1, 0, 59);
    QTest::newRow("weekly: the week before's, between two seconds")
        << saturdayNight << QStringLiteral("2:00") << on(sunday, 0, 10, 3).addMSecs(250) << on(sunday, 1, 0, 59);
    // A one-off 0:30 run from 10:00 ends at 10:30:59 and, like a carried-over run, is inactive in
    // that second.
    QTest::newRow("one-off: at its start") << QStringLiteral("Jun 1, 2030 10:00 AM") << QStringLiteral("0:30")
                                           << on(Saturday, 10, 0) << on(Saturday, 10, 30, 59);
    QTest::newRow("one-off: its end excluded") << QStringLiteral("Jun 1, 2030 10:00 AM") << QStringLiteral("0:30")
                                               << on(Saturday, 10, 30, 59) << QDateTime();
    // A one-off start that is already past is never active.
    QTest::newRow("one-off: over, never") << QStringLiteral("May 31, 2030 10:00 AM") << QStringLiteral("0:30")
                                          << on(Saturday, 10, 0) << QDateTime();
}

void tst_ScheduleExecutor::entryIsActiveFromItsStartToItsEnd()
{
    QFETCH(QString, start);
    QFETCH(QString, duration);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, end);
    Fixture f(now);
    f.main.entry(4, true, 20, start, duration);
    f.reload();
    QDateTime found;
    // FindActive returns the active entry's number, or 0 when none is active, and sets found to
    // that run's end.
    const int index = f.executor.FindActive(now, found);
    QCOMPARE(index, end.isValid() ? 4 : 0);
    if (end.isValid())
        QCOMPARE(found, end);
}

void tst_ScheduleExecutor::entryBeginsRecordsWithItsOptionsAndEnds()
{
    Fixture f(on(Saturday, 9, 0));
    // Entry 2 sets complete songs on, Cueslice off, grab on and kill off, which differs from the
    // user's choices, so the test can tell which set is in force.
    f.main.entry(2, true, 20, QStringLiteral("Jan 15, 1967 10:00 AM"), QStringLiteral("0:30"), true, false, true,
                 false);
    f.reload();
    // Two seconds before the start, a pass writes no log lines and makes no calls.
    QCOMPARE(f.passAt(on(Saturday, 9, 59, 58)), QStringList());
    QCOMPARE(f.main.calls, QStringList());

    f.state.Recorded = 0;
    // The first pass after the start logs the beginning with the run's end, then one line for each
    // option: complete songs used, Grab/Kill used, Cueslice not used.
    QCOMPARE(f.passAt(on(Saturday, 10, 0, 2)),
             (QStringList{QStringLiteral("Scheduled event 2 beginning on channel 20 until Jun 1, 10:30:59 am"),
                          QStringLiteral("Scheduled event is utilizing Wholecut"),
                          QStringLiteral("Scheduled event is utilizing Grab/Kill lists"),
                          QStringLiteral("Scheduled event is NOT utilizing Cueslice")}));
    // The receiver is tuned before Record is pressed.
    QCOMPARE(f.main.calls, (QStringList{QStringLiteral("tune 20"), QStringLiteral("Record")}));
    QCOMPARE(f.main.schedule.ScheduleIndex, 2);
    QCOMPARE(f.main.schedule.ScheduleEnd, on(Saturday, 10, 30, 59));
    QCOMPARE(f.main.stopEnabled, false); // ended only by its schedule
    QCOMPARE(f.main.marks, true);
    QCOMPARE(f.main.timer, true);
    // After beginning, the state waits four settle ticks and for the next song, starting from what
    // the channel table shows as playing on channel 20.
    QCOMPARE(f.state.SettleTicks, 4);
    QCOMPARE(f.state.WaitingForNextSong, true);
    QCOMPARE(f.state.LastArtist, QStringLiteral("Playing Artist"));
    QCOMPARE(f.state.CurrentSong, QStringLiteral("Playing Song"));
    // The entry's options are in force while it runs.
    QCOMPARE(f.main.inForce.CheckWholecut(), true);
    QCOMPARE(f.main.inForce.CheckCueslice(), false);
    QCOMPARE(f.main.inForce.CheckGrab(), true);
    QCOMPARE(f.main.inForce.CheckKill(), false);

    // At 10:30:58, still inside the run, a pass does nothing.
    QCOMPARE(f.passAt(on(Saturday, 10, 30, 58)), QStringList());
    QCOMPARE(f.main.calls, QStringList());

    // The completion line reports Recorded as it stands when the run ends, which is 3 here.
    f.state.Recorded = 3;
    QCOMPARE(f.passAt(on(Saturday, 10, 31, 0)),
             QStringList{QStringLiteral("Scheduled event 2 completed - 3 songs recorded")});
    // Stop still followed the entry's complete-songs-only option; then the user's count again.
    QCOMPARE(f.main.calls, QStringList{QStringLiteral("Stop wholecut")});
    QCOMPARE(f.main.schedule.ScheduleIndex, 0);
    QCOMPARE(f.main.marks, false);
    QCOMPARE(f.main.inForce.CheckWholecut(), false);
    QCOMPARE(f.main.inForce.CheckKill(), true);
    QCOMPARE(f.main.recordEnabled, true);
}

void tst_ScheduleExecutor::backToBackEntriesHandOverInOnePass()
{
    Fixture f(on(Saturday, 9, 0));
    // Entry 1 runs 10:00 to 10:01:59. Entry 2 runs 10:01 to 10:02:59 with complete songs off. For
    // that shared minute both entries are active.
    f.main.entry(1, true, 20, QStringLiteral("Jun 1, 2030 10:00 AM"), QStringLiteral("0:01"));
    f.main.entry(2, true, 30, QStringLiteral("Jun 1, 2030 10:01 AM"), QStringLiteral("0:01"), false);
    f.reload();
    f.passAt(on(Saturday, 10, 0, 1));
    QCOMPARE(f.main.schedule.ScheduleIndex, 1);
    // Both active: the lower number keeps running.
    QCOMPARE(f.passAt(on(Saturday, 10, 1, 30)), QStringList());
    // At 10:01:59 entry 1's end second no longer counts. In one pass it stops under entry 1's
    // complete-songs option, tunes channel 30 and records for entry 2.
    QCOMPARE(f.passAt(on(Saturday, 10, 1, 59)),
             (QStringList{QStringLiteral("Scheduled event 1 completed - 0 songs recorded"),
                          QStringLiteral("Scheduled event 2 beginning on channel 30 until Jun 1, 10:02:59 am")}));
    QCOMPARE(f.main.calls, (QStringList{QStringLiteral("Stop wholecut"), QStringLiteral("tune 30"),
                                        QStringLiteral("Record")}));
    QCOMPARE(f.main.schedule.ScheduleIndex, 2);
    QCOMPARE(f.passAt(on(Saturday, 10, 3, 0)),
             QStringList{QStringLiteral("Scheduled event 2 completed - 0 songs recorded")});
}

void tst_ScheduleExecutor::lowerEntryTakesOverARunningHigherOne()
{
    Fixture f(on(Saturday, 9, 0));
    // Entry 5 runs 10:00 to 12:00:59. Entry 3 starts at 11:00, inside that run. From then on the
    // lower number wins, even though entry 5 has not ended.
    f.main.entry(5, true, 20, QStringLiteral("Jun 1, 2030 10:00 AM"), QStringLiteral("2:00"));
    f.main.entry(3, true, 30, QStringLiteral("Jun 1, 2030 11:00 AM"), QStringLiteral("0:30"));
    f.reload();
    f.passAt(on(Saturday, 10, 0, 1));
    QCOMPARE(f.main.schedule.ScheduleIndex, 5);
    const QStringList lines = f.passAt(on(Saturday, 11, 0, 3));
    QCOMPARE(lines.value(0), QStringLiteral("Scheduled event 5 completed - 0 songs recorded"));
    QCOMPARE(lines.value(1), QStringLiteral("Scheduled event 3 beginning on channel 30 until Jun 1, 11:30:59 am"));
    QCOMPARE(f.main.schedule.ScheduleIndex, 3);
}

void tst_ScheduleExecutor::manualRecordingYieldsOnePassEarlier()
{
    Fixture f(on(Saturday, 9, 0));
    f.main.entry(1, true, 20, QStringLiteral("Jun 1, 2030 10:00 AM"), QStringLiteral("1:00"));
    f.reload();
    // Pressing Record by hand disables the Record button, so the executor sees a recording it did
    // not start.
    f.main.cmdRecord_Click(); // the user records
    // At the start, the first pass only stops the manual recording, with the user's complete-songs
    // option off. It logs nothing, leaves the entry unstarted and keeps the timer on.
    QCOMPARE(f.passAt(on(Saturday, 10, 0, 2)), QStringList());
    QCOMPARE(f.main.calls, QStringList{QStringLiteral("Stop")});
    QCOMPARE(f.main.schedule.ScheduleIndex, 0);
    QCOMPARE(f.main.timer, true);
    // The next pass, four seconds later, finds nothing recording and begins entry 1.
    f.passAt(on(Saturday, 10, 0, 6));
    QCOMPARE(f.main.calls, (QStringList{QStringLiteral("tune 20"), QStringLiteral("Record")}));
    QCOMPARE(f.main.schedule.ScheduleIndex, 1);
}

void tst_ScheduleExecutor::editsWhileRunningAreFollowed()
{
    Fixture f(on(Saturday, 9, 0));
    f.main.entry(1, true, 20, QStringLiteral("Jan 15, 1967 10:00 AM"), QStringLiteral("1:00"));
    f.reload();
    f.passAt(on(Saturday, 10, 0, 2));

    // Entry 1 is rewritten with channel 25 and Cueslice off while it runs.
    f.main.entry(1, true, 25, QStringLiteral("Jan 15, 1967 10:00 AM"), QStringLiteral("1:00"), true, false);
    f.reload();
    // A channel change restarts the recording: stop under the old options, tune, record and hide
    // the pct timer. The new Cueslice choice takes effect, and Stop stays disabled as for any
    // scheduled run.
    QCOMPARE(f.passAt(on(Saturday, 10, 5, 0)),
             QStringList{QStringLiteral("Schedule changed, now recording channel 25")});
    QCOMPARE(f.main.calls, (QStringList{QStringLiteral("Stop wholecut"), QStringLiteral("tune 25"),
                                        QStringLiteral("Record"), QStringLiteral("pctTimer 0")}));
    QCOMPARE(f.main.schedule.ActiveCueslice, false);
    QCOMPARE(f.main.stopEnabled, false);
    QCOMPARE(f.main.schedule.ScheduleIndex, 1);

    // Only the duration changes, to 2:30.
    f.main.entry(1, true, 25, QStringLiteral("Jan 15, 1967 10:00 AM"), QStringLiteral("2:30"));
    f.reload();
    // A longer duration moves the end without any calls. The logged end, 12:30 pm, is shown
    // without seconds.
    QCOMPARE(f.passAt(on(Saturday, 10, 10, 0)),
             QStringList{QStringLiteral("Schedule changed, now recording until Jun 1, 12:30 pm")});
    QCOMPARE(f.main.calls, QStringList());
    // The change is logged once; a later pass is quiet.
    QCOMPARE(f.passAt(on(Saturday, 10, 14, 0)), QStringList());
}

void tst_ScheduleExecutor::entryThatCannotRunIsSkippedAndLoggedOncePerReload()
{
    Fixture f(on(Saturday, 9, 0));
    // Entry 1's channel 300 and entry 2's start "soon" are each reported as unreadable. Entry 3 is
    // switched off and is skipped with no log line. Entry 4 is the only one that can run.
    f.main.entry(1, true, 300, QStringLiteral("Jun 1, 2030 10:00 AM"), QStringLiteral("1:00"));
    f.main.entry(2, true, 20, QStringLiteral("soon"), QStringLiteral("1:00"));
    f.main.entry(3, false, 20, QStringLiteral("Jun 1, 2030 10:00 AM"), QStringLiteral("1:00"));
    f.main.entry(4, true, 40, QStringLiteral("Jun 1, 2030 10:00 AM"), QStringLiteral("1:00"));
    f.reload();
    // The skip lines are written at reload, before any pass.
    QCOMPARE(f.main.log,
             (QStringList{QStringLiteral("Scheduled event 1 will not run: its channel, start or duration cannot be read"),
                          QStringLiteral("Scheduled event 2 will not run: its channel, start or duration cannot be read")}));
    const QStringList lines = f.passAt(on(Saturday, 10, 0, 2));
    QCOMPARE(lines.value(0), QStringLiteral("Scheduled event 4 beginning on channel 40 until Jun 1, 11:00:59 am"));
    f.passAt(on(Saturday, 10, 0, 6));
    // The count of 4 is the two skip lines plus the beginning line and the complete-songs line
    // that the beginning wrote.
    QCOMPARE(f.main.log.size(), 4); // no further skip lines between reloads
}

void tst_ScheduleExecutor::entryOfNoLengthNeverRuns_data()
{
    QTest::addColumn<QString>("start");
    QTest::newRow("once") << QStringLiteral("Jun 1, 2030 10:00 AM");
    QTest::newRow("every day") << QStringLiteral("Jan 15, 1967 10:00 AM");
    QTest::newRow("every Saturday") << QStringLiteral("Jan 7, 1967 10:00 AM");
}

// Stored by hand switched on: the editor stores such an entry switched off, and it never runs.
void tst_ScheduleExecutor::entryOfNoLengthNeverRuns()
{
    QFETCH(QString, start);
    Fixture f(on(Saturday, 9, 0));
    // A 0:00 duration is refused at reload with its own reason, for one-off, daily and weekly
    // starts alike, and no later pass begins the entry.
    f.main.entry(1, true, 20, start, QStringLiteral("0:00"));
    f.reload();
    QCOMPARE(f.main.log, QStringList{QStringLiteral("Scheduled event 1 will not run: its duration is 0:00")});
    QCOMPARE(f.passAt(on(Saturday, 10, 0, 2)), QStringList());
    QCOMPARE(f.passAt(on(Saturday, 10, 0, 30)), QStringList());
    QCOMPARE(f.main.calls, QStringList());
    QCOMPARE(f.main.schedule.ScheduleIndex, 0);
    QCOMPARE(f.main.log.size(), 1);
}

void tst_ScheduleExecutor::entryTunesTheReceiver()
{
    // ReceiverRig supplies a connected state, clock, log and link, and Tuning sends its frames
    // through that link.
    testing::ReceiverRig rig;
    QVERIFY(rig.connect());
    Tuning tuning(rig.state, rig.clock, rig.log, *rig.link);
    Fixture f(on(Saturday, 9, 0));
    f.main.state = &rig.state;
    f.main.tune = [&](int c) { tuning.setChannelNumber(c); };
    ScheduleExecutor executor(f.main.schedule, rig.state, f.main, f.clock);
    f.main.entry(1, true, 20, QStringLiteral("Jun 1, 2030 10:00 AM"), QStringLiteral("1:00"));
    executor.ReloadSchedule();
    f.clock.set(on(Saturday, 10, 0, 2));
    executor.Check();
    QCOMPARE(f.main.schedule.ScheduleIndex, 1);
    const QByteArray select = frames::HexToBytes(frames::SelectChannelCmd(20));
    // qWaitFor runs the event loop until the select-channel frame for channel 20 is among the
    // bytes the rig has sent, giving up after 10000 ms.
    QVERIFY(QTest::qWaitFor([&] { return rig.sent().contains(select); }, 10000));
    QCOMPARE(rig.state.CurrentChannel, 20);
}

QTEST_MAIN(tst_ScheduleExecutor)
#include "tst_ScheduleExecutor.moc"
