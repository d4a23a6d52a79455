/*
 * Drives the main window's status clock one tick at a time and checks what each tick does. A tick
 * asks the receiver for signal levels, picks the recording label's suffix from the restriction
 * lists, blinks the recording label and schedule picture, shows elapsed and remaining time, and
 * keeps a minimised window reachable when no tray exists. Each test gets a fresh receiver rig,
 * settings store and window from init, and cleanup destroys them window first. ticks calls the
 * timer slot directly, so time moves only when a test says so.
 */
#include "support/ReceiverRig.h"

#include "app/StatusClock.h"
#include "app/frmSolvenar.h"
#include "platform/Paths.h"
#include "platform/TrayIcon.h"
#include "receiver/Frames.h"
#include "recorder/CaptureRecord.h"
#include "recorder/Restrictions.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace solvenar;

namespace {

// Turns a UTF-8 literal into a QString, keeping test data rows short.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// The status clock's ticks, driven one by one, and the window-state rules, offscreen.
class tst_StatusClock : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void signalLevelsAreAskedForEveryFiftyTicks();
    void suffix_data();
    void suffix();
    void onlyARecordingStatusBlinks();
    void elapsedClockShowsTheRunningCapture();
    void remainingTimeCountsDownToTheEntrysEnd();
    void remainingTimeCountsWholeSeconds_data();
    void remainingTimeCountsWholeSeconds();
    void clockTextWrapsAfterADay_data();
    void clockTextWrapsAfterADay();
    void minimisingWithoutATrayKeepsTheWindowReachable();

private:
    // Calls the clock's timer slot n times in a row; n of zero or less does nothing. By the signal
    // test's comment each call stands for one 100 ms tick, so ticks(50) is five seconds.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            m_window->statusClock().tmrClock_Timer();
    }

    std::unique_ptr<testing::ReceiverRig> m_rig;
    std::unique_ptr<SettingsStore> m_store;
    // The window is built from the store and the rig's log, so cleanup resets it before either of
    // them.
    std::unique_ptr<frmSolvenar> m_window;
};

void tst_StatusClock::init()
{
    m_rig = std::make_unique<testing::ReceiverRig>();
    m_store = std::make_unique<SettingsStore>(m_rig->dir.path() + S("/config"));
    m_window = std::make_unique<frmSolvenar>(*m_store, m_rig->log);
}

void tst_StatusClock::cleanup()
{
    m_window.reset();
    m_store.reset();
    m_rig.reset();
}

// Every 5 s of 100 ms ticks, also while nothing records.
void tst_StatusClock::signalLevelsAreAskedForEveryFiftyTicks()
{
    QVERIFY(m_rig->connect());
    m_window->setReceiverLink(m_rig->link.get());
    const QByteArray signal = frames::HexToBytes(frames::SignalCmd);
    const auto asked = [&] { return m_rig->sent().count(signal); };
    // Forty-nine ticks stay one short of the fifty-tick period. The 50 ms wait lets any queued
    // write reach the rig, so a count of zero means nothing was sent.
    ticks(49);
    QTest::qWait(50);
    QCOMPARE(asked(), 0);
    ticks(1);
    // Polls because the request reaches the rig only after the event loop has run.
    QTRY_COMPARE(asked(), 1);
    // This brings the total to 149 ticks: the second request falls at tick 100, and tick 150 is
    // not reached, so exactly two are expected.
    ticks(99);
    QTRY_COMPARE(asked(), 2);
    // The two level requests are all that was sent, so an idle tick sends nothing else.
    QCOMPARE(m_rig->sent().size(), 2);
}

void tst_StatusClock::suffix_data()
{
    QTest::addColumn<QString>("artist");
    QTest::addColumn<bool>("grab");
    QTest::addColumn<bool>("kill");
    QTest::addColumn<QString>("status");
    // The list file written in suffix puts Both Band on two lists and Grab Band on one. With both
    // boxes ticked the killed suffix beats the grabbed one.
    QTest::newRow("on both lists: killed wins") << S("Both Band") << true << true << S("Recording (Killed)");
    QTest::newRow("grab list only in force") << S("Both Band") << true << false << S("Recording (Grabbed)");
    QTest::newRow("on the grab list") << S("Grab Band") << true << true << S("Recording (Grabbed)");
    QTest::newRow("lists not in force") << S("Both Band") << false << false << S("Recording");
    QTest::newRow("on no list") << S("Other Band") << true << true << S("Recording");
}

void tst_StatusClock::suffix()
{
    QFETCH(QString, artist);
    QFETCH(bool, grab);
    QFETCH(bool, kill);
    QFETCH(QString, status);
    paths::ensureDataFolder();
    QFile list(Restrictions::ListFilePath(QString()));
    QVERIFY(list.open(QIODevice::WriteOnly));
    // Each line is a digit followed by the artist, with CR LF line ends.
    list.write("0Both Band\r\n2Both Band\r\n0Grab Band\r\n");
    list.close();
    frmSolvenar &w = *m_window;
    // Loads the lists after the file is written so the window reads these entries.
    w.LoadRestrictions();
    w.chkTunesiftGrab->setChecked(grab);
    w.chkTunesiftKill->setChecked(kill);
    w.setLblArtist(artist);
    w.setLblSong(S("Tune"));
    // The starting text matches one outcome, so the first 39 ticks can show the label is left
    // alone. The fortieth tick then rewrites it from the boxes and lists.
    w.lblRecording->setText(S("Recording (Grabbed)"));
    ticks(39);
    QCOMPARE(w.lblRecording->text(), S("Recording (Grabbed)"));
    ticks(1);
    QCOMPARE(w.lblRecording->text(), status);
}

void tst_StatusClock::onlyARecordingStatusBlinks()
{
    frmSolvenar &w = *m_window;
    w.lblRecording->setText(S("Waiting for next song"));
    w.lblRecording->setVisible(true);
    // A status that is not a recording never hides and keeps its text, however many ticks pass.
    ticks(45);
    QVERIFY(!w.lblRecording->isHidden());
    QCOMPARE(w.lblRecording->text(), S("Waiting for next song"));

    // The blink phase carries on from where the last recording left it: find the next flip.
    w.lblRecording->setText(S("Recording"));
    int flip = 0;
    // The loop is bounded at six ticks because a phase lasts five ticks, as the checks below show,
    // so the next flip must come within that.
    while (!w.lblRecording->isHidden() && flip < 6) {
        ticks(1);
        ++flip;
    }
    QVERIFY(w.lblRecording->isHidden());
    QVERIFY(w.pctTimer->isHidden());
    // A non-zero ScheduleIndex, 3 here, makes the timer picture follow the label's blink.
    w.schedule().ScheduleIndex = 3; // a schedule entry records: its picture blinks along
    // Counted from the flip, four more ticks keep the label hidden and the fifth shows it. Each
    // phase is therefore five ticks, half a second.
    ticks(4);
    QVERIFY(w.lblRecording->isHidden());
    ticks(1);
    QVERIFY(!w.lblRecording->isHidden());
    QVERIFY(!w.pctTimer->isHidden());
    ticks(5);
    QVERIFY(w.lblRecording->isHidden());
    QVERIFY(w.pctTimer->isHidden());
}

void tst_StatusClock::elapsedClockShowsTheRunningCapture()
{
    frmSolvenar &w = *m_window;
    CaptureSlots captures;
    w.statusClock().setCaptureSlots(&captures);
    // 3723999 ms is 1 h 2 min 3.999 s; the display drops the fraction and reads 01:02:03.
    captures.CaptureSlot[0].Length = 3723999;
    ticks(1);
    // A hidden clock label keeps its text, so the first tick writes nothing.
    QCOMPARE(w.lblClock->text(), QString()); // hidden: left alone
    w.lblClock->setVisible(true);
    ticks(1);
    QCOMPARE(w.lblClock->text(), S("01:02:03"));
    // A cut starts the other slot from zero.
    captures.CaptureIndex = 1;
    ticks(1);
    QCOMPARE(w.lblClock->text(), S("00:00:00"));
    // 25 h 5 s reads 01:00:05 because clockText wraps after a day.
    captures.CaptureSlot[1].Length = (25 * 3600 + 5) * 1000LL;
    ticks(1);
    QCOMPARE(w.lblClock->text(), S("01:00:05"));
}

void tst_StatusClock::remainingTimeCountsDownToTheEntrysEnd()
{
    frmSolvenar &w = *m_window;
    // A manual clock fixes now, so the time left is known exactly.
    ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0)));
    w.statusClock().setClock(clock);
    // The end lies one day, 1 h 30 min 10 s after now; the day wraps away and the label reads
    // 01:30:10.
    w.schedule().ScheduleEnd = QDateTime(QDate(2026, 3, 2), QTime(13, 30, 10));
    w.lblRemaining->setVisible(true);
    ticks(1);
    QCOMPARE(w.lblRemaining->text(), S("01:30:10"));
    clock.set(QDateTime(QDate(2026, 3, 2), QTime(13, 30, 10)));
    ticks(1);
    QCOMPARE(w.lblRemaining->text(), S("00:00:00"));
    // Five seconds past the end the label is not rewritten, so it keeps the 00:00:00 of the
    // previous tick.
    clock.advance(5000);
    ticks(1);
    QCOMPARE(w.lblRemaining->text(), S("00:00:00"));
}

// The time left counts whole seconds on both sides: it reads 00:00:00 only in the end's own second.
void tst_StatusClock::remainingTimeCountsWholeSeconds_data()
{
    QTest::addColumn<QTime>("now"); // on the end's day, or the day before when after the end
    QTest::addColumn<bool>("dayBefore");
    QTest::addColumn<QString>("text");
    // At 12:00:00.001 the day before, 25 h 30 min 9.999 s are left. Rounded up to 25:30:10, that
    // wraps to 01:30:10.
    QTest::newRow("a day and a half ahead, .001 s in") << QTime(12, 0, 0, 1) << true << S("01:30:10");
    // 0.999 s left still counts as a whole second and reads 00:00:01.
    QTest::newRow("last second begun") << QTime(13, 30, 9, 1) << false << S("00:00:01");
    QTest::newRow("last second nearly over") << QTime(13, 30, 9, 999) << false << S("00:00:01");
    QTest::newRow("the end second") << QTime(13, 30, 10, 0) << false << S("00:00:00");
    QTest::newRow("within the end second") << QTime(13, 30, 10, 1) << false << S("00:00:00");
    // Beyond the end's own second the label is not written, so the text set by the test stays.
    QTest::newRow("past the end: unchanged") << QTime(13, 30, 11, 1) << false << S("unchanged");
}

void tst_StatusClock::remainingTimeCountsWholeSeconds()
{
    QFETCH(QTime, now);
    QFETCH(bool, dayBefore);
    QFETCH(QString, text);
    frmSolvenar &w = *m_window;
    ManualClock clock(QDateTime(QDate(2026, 3, dayBefore ? 1 : 2), now));
    w.statusClock().setClock(clock);
    w.schedule().ScheduleEnd = QDateTime(QDate(2026, 3, 2), QTime(13, 30, 10));
    w.lblRemaining->setVisible(true);
    // Gives the label a text no tick would produce, so the last row can prove no write happened.
    w.lblRemaining->setText(S("unchanged"));
    ticks(1);
    QCOMPARE(w.lblRemaining->text(), text);
}

void tst_StatusClock::clockTextWrapsAfterADay_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << S("00:00:00");
    QTest::newRow("one of each") << qint64(3661) << S("01:01:01");
    QTest::newRow("last second of a day") << qint64(86399) << S("23:59:59");
    // 86459 s minus one day of 86400 s leaves 59 s, hence 00:00:59.
    QTest::newRow("a day wraps") << qint64(86400 + 59) << S("00:00:59");
}

void tst_StatusClock::clockTextWrapsAfterADay()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(StatusClock::clockText(seconds), text);
}

// Offscreen there is no tray: the main window stays on the taskbar whatever the option says, and the
// companion windows hide with it and come back with it as their boxes say.
void tst_StatusClock::minimisingWithoutATrayKeepsTheWindowReachable()
{
    // Everything below depends on there being no tray, so the test stops here if one exists.
    QVERIFY(!TrayIcon::available());
    frmSolvenar &w = *m_window;
    w.setTaskBarMinimized(false);
    QWidget log;
    QWidget presets;
    QWidget schedule;
    // Registers the companion windows by name so the main window can hide and show them with
    // itself.
    w.windowLoaded(S("frmLog"), &log);
    w.windowLoaded(S("frmPresets"), &presets);
    w.windowLoaded(S("frmSchedule"), &schedule);
    // Routes the record-log visibility to the local log widget so the test can see its effect.
    w.hooks().recordLog = [&](bool shown) { log.setVisible(shown); };
    // Ticks the record-log box, so the log should return when the window is restored.
    w.setChkRecordLog(1);
    presets.show();
    schedule.show();
    w.show();
    // Waits until the window is mapped so that the state changes below act on a real window.
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // The state change itself applies the rules, before any tick.
    w.setWindowState(Qt::WindowMinimized);
    // The log hides from the state change alone, before any tick runs.
    QVERIFY(log.isHidden());
    ticks(1);
    // Minimised without a tray, the main window remains visible after a tick.
    QVERIFY(w.isVisible());
    QVERIFY(log.isHidden());
    QVERIFY(presets.isHidden());
    QVERIFY(schedule.isHidden());

    w.hide(); // however it got there, a hidden minimised window comes back to the taskbar
    ticks(1);
    QVERIFY(w.isVisible());

    w.setWindowState(Qt::WindowNoState);
    // Restoring shows the log at once, from the state change, before the tick.
    QVERIFY(log.isVisible());
    ticks(1);
    QVERIFY(log.isVisible());
    // The presets window comes back after the tick.
    QVERIFY(presets.isVisible());
    QVERIFY(schedule.isHidden()); // its box is not ticked
}

QTEST_MAIN(tst_StatusClock)
#include "tst_StatusClock.moc"
