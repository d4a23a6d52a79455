/*
 * Checks which recording options apply: those of the running schedule entry, or the user's own.
 * OptionsInForce is built from a ScheduleState and a UserRecordingOptions. A ScheduleIndex of 0
 * means no entry is running, and then the user's two flags and two boxes decide. Any other index
 * makes the entry's Active flags decide. Both sides are read at each call, so changes made after
 * construction show up at once.
 */
#include "recorder/OptionsInForce.h"

#include <QTest>

using namespace solvenar;

namespace {
// The user's side as the main window holds it: two option fields and two check boxes.
struct UserSide : UserRecordingOptions
{
    bool wholecut = false;
    bool cueslice = false;
    int grabBox = 0;
    int killBox = 0;
    bool userWholecut() const override { return wholecut; }
    bool userCueslice() const override { return cueslice; }
    // The two boxes return an int: the rows use 1 for ticked and 0 for unticked, and the expected
    // results treat 1 as on.
    int chkTunesiftGrabValue() const override { return grabBox; }
    int chkTunesiftKillValue() const override { return killBox; }
};
} // namespace

class tst_OptionsInForce : public QObject
{
    Q_OBJECT

private slots:
    void optionsInForce_data()
    {
        QTest::addColumn<int>("scheduleIndex");
        QTest::addColumn<bool>("userWholecut");
        QTest::addColumn<bool>("userCueslice");
        QTest::addColumn<int>("grabBox");
        QTest::addColumn<int>("killBox");
        QTest::addColumn<bool>("active"); // all four copies of the running entry
        QTest::addColumn<bool>("expected"); // all four functions

        // At index 0 the Active flags are ignored. In the second row they are all true, yet the
        // user's unticked options give false.
        QTest::newRow("no entry: the user's options, on") << 0 << true << true << 1 << 1 << false << true;
        QTest::newRow("no entry: the user's options, off") << 0 << false << false << 0 << 0 << true << false;
        QTest::newRow("entry 1 running, its options on") << 1 << false << false << 0 << 0 << true << true;
        // Index 10 still means a running entry. Its flags are off, so the user's ticked options
        // count for nothing.
        QTest::newRow("entry 10 running, its options off") << 10 << true << true << 1 << 1 << false << false;
    }
    void optionsInForce()
    {
        QFETCH(int, scheduleIndex);
        QFETCH(bool, userWholecut);
        QFETCH(bool, userCueslice);
        QFETCH(int, grabBox);
        QFETCH(int, killBox);
        QFETCH(bool, active);
        QFETCH(bool, expected);
        UserSide user;
        user.wholecut = userWholecut;
        user.cueslice = userCueslice;
        user.grabBox = grabBox;
        user.killBox = killBox;
        ScheduleState schedule;
        schedule.ScheduleIndex = scheduleIndex;
        schedule.ActiveWholecut = schedule.ActiveCueslice = schedule.ActiveMatchGrab = schedule.ActiveMatchKill = active;
        // The same expected value is checked through all four functions, so each one must follow
        // the same choice between the user's side and the entry.
        const OptionsInForce options(schedule, user);
        QCOMPARE(options.CheckWholecut(), expected);
        QCOMPARE(options.CheckCueslice(), expected);
        QCOMPARE(options.CheckGrab(), expected);
        QCOMPARE(options.CheckKill(), expected);
    }

    void tickingGrabListCountsAtOnce()
    {
        UserSide user;
        ScheduleState schedule;
        const OptionsInForce options(schedule, user);
        // The box is changed after OptionsInForce was built, and the result follows, so the box is
        // read at each call rather than copied.
        QCOMPARE(options.CheckGrab(), false);
        user.grabBox = 1;
        QCOMPARE(options.CheckGrab(), true);
        user.grabBox = 0;
        QCOMPARE(options.CheckGrab(), false);
    }

    void killBoxCountsAgainWhenTheEntryEnds()
    {
        UserSide user;
        user.killBox = 1;
        ScheduleState schedule;
        schedule.ScheduleIndex = 3;
        schedule.ActiveMatchKill = false;
        const OptionsInForce options(schedule, user);
        QCOMPARE(options.CheckKill(), false);
        // Setting ScheduleIndex back to 0 on the same ScheduleState hands the choice back to the
        // user's ticked box at once.
        schedule.ScheduleIndex = 0;
        QCOMPARE(options.CheckKill(), true);
    }

    void runningEntrysWholecutDecidesStop()
    {
        UserSide user;
        user.wholecut = false;
        ScheduleState schedule;
        schedule.ScheduleIndex = 2;
        schedule.ActiveWholecut = true;
        const OptionsInForce options(schedule, user);
        QCOMPARE(options.CheckWholecut(), true);
    }

    void everythingStartsEmpty()
    {
        const ScheduleState schedule;
        QCOMPARE(schedule.ScheduleIndex, 0);
        // A default ScheduleState holds ten entries. The last one, at position 9, is checked as
        // disabled with an empty MP3 rate.
        QCOMPARE(static_cast<int>(schedule.ScheduleEntries.size()), 10);
        QCOMPARE(schedule.ScheduleEntries[9].Enabled, false);
        QCOMPARE(schedule.ScheduleEntries[9].MP3BitRate, QString());
        QCOMPARE(schedule.ActiveWholecut || schedule.ActiveCueslice || schedule.ActiveMatchGrab || schedule.ActiveMatchKill, false);
    }
};

QTEST_GUILESS_MAIN(tst_OptionsInForce)
#include "tst_OptionsInForce.moc"
