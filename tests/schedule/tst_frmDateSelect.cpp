// The date picker: where it opens, what each choice hands back, and its month buttons.
#include "platform/Clock.h"
#include "receiver/AppState.h"
#include "schedule/ScheduleTestMain.h"
#include "schedule/frmDateSelect.h"
#include "schedule/frmSchedule.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace solvenar;
using solvenar::test::ScheduleTestMain;

namespace {

// Thursday, March 14, 2030, 9:41:05, held by a ManualClock, so "today" and "the time now" are the
// same in every run.
const QDateTime Now(QDate(2030, 3, 14), QTime(9, 41, 5));

// Builds a UTC date-time, so expected values compare equal to the editor's SelDate without any
// local offset.
QDateTime naive(const QDate &date, int h = 0, int m = 0, int s = 0)
{
    return QDateTime(date, QTime(h, m, s), Qt::UTC);
}

} // namespace

// Drives frmDateSelect against a real frmSchedule. The picker reads its starting date from the
// editor's SelDate and writes each choice back there.
class tst_frmDateSelect : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensOnTheDateOrOnToday_data();
    void opensOnTheDateOrOnToday();
    void choicesHandBackTheirDates_data();
    void choicesHandBackTheirDates();
    void closingChoosesNothing();
    void monthButtonsKeepTheDayWhereTheMonthHasIt_data();
    void monthButtonsKeepTheDayWhereTheMonthHasIt();
    void reopensWhereItWasClosed();
    void eachPositionKeyCountsOnItsOwn_data();
    void eachPositionKeyCountsOnItsOwn();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScheduleTestMain> m_main;
    std::unique_ptr<ManualClock> m_clock;
    AppState m_state;
    std::unique_ptr<frmSchedule> m_editor;
};

// Each test function gets a fresh temporary folder, settings section and clock at Now. The editor
// is built with a null channel grid, because only its SelDate is used here.
void tst_frmDateSelect::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_main = std::make_unique<ScheduleTestMain>(m_dir->path());
    m_clock = std::make_unique<ManualClock>(Now);
    m_editor = std::make_unique<frmSchedule>(*m_main, m_state, *m_clock, nullptr);
    // Closing must not delete the editor, because m_editor's unique_ptr still owns it and deletes
    // it in cleanup.
    m_editor->setAttribute(Qt::WA_DeleteOnClose, false);
}

// Tears down in the reverse order of creation, because the editor holds a reference to *m_main and
// m_main keeps its settings in m_dir.
void tst_frmDateSelect::cleanup()
{
    m_editor.reset();
    m_main.reset();
    m_dir.reset();
}

// A date after today opens the calendar on that date. A date before today, or today's date with
// the current time, opens it on today.
void tst_frmDateSelect::opensOnTheDateOrOnToday_data()
{
    QTest::addColumn<QDateTime>("selDate");
    QTest::addColumn<QDate>("shown");
    QTest::newRow("a future date") << naive(QDate(2030, 5, 2), 22, 0) << QDate(2030, 5, 2);
    QTest::newRow("a past date opens on today") << naive(QDate(2029, 12, 31)) << QDate(2030, 3, 14);
    QTest::newRow("a recurrence passes the time now") << naive(Now.date(), 9, 41, 5) << QDate(2030, 3, 14);
}

void tst_frmDateSelect::opensOnTheDateOrOnToday()
{
    QFETCH(QDateTime, selDate);
    QFETCH(QDate, shown);
    m_editor->setSelDate(selDate);
    frmDateSelect picker(*m_editor);
    // Both the selected date and the page of the calendar shown are checked, so a selection on a
    // month the calendar is not showing would fail.
    QCOMPARE(picker.cldDateSelect->selectedDate(), shown);
    QCOMPARE(picker.cldDateSelect->monthShown(), shown.month());
    QCOMPARE(picker.windowTitle(), QStringLiteral("Solvenar Date Select"));
}

// Today or an earlier day hands back today's date with the current time, while a later day hands
// back its own midnight. Weekday n hands back January 1 plus n days of 1967 (Sunday is 0, Saturday
// 6), and "every day" hands back January 15, 1967.
void tst_frmDateSelect::choicesHandBackTheirDates_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QDateTime>("result");
    QTest::newRow("today: the time now") << QStringLiteral("day 2030-03-14") << naive(Now.date(), 9, 41, 5);
    QTest::newRow("an earlier day: the time now") << QStringLiteral("day 2030-03-01") << naive(Now.date(), 9, 41, 5);
    QTest::newRow("a later day at midnight") << QStringLiteral("day 2030-03-20") << naive(QDate(2030, 3, 20));
    QTest::newRow("Sun") << QStringLiteral("weekday 0") << naive(QDate(1967, 1, 1));
    QTest::newRow("Sat") << QStringLiteral("weekday 6") << naive(QDate(1967, 1, 7));
    QTest::newRow("Record Every Day") << QStringLiteral("every day") << naive(QDate(1967, 1, 15));
}

void tst_frmDateSelect::choicesHandBackTheirDates()
{
    QFETCH(QString, choice);
    QFETCH(QDateTime, result);
    // Starts from March 16, so each choice has to change SelDate to pass.
    m_editor->setSelDate(naive(QDate(2030, 3, 16)));
    frmDateSelect picker(*m_editor);
    picker.show();
    if (choice.startsWith(QLatin1String("day "))) {
        // Sets the date and then calls the click handler directly, as a click on that calendar day
        // would.
        picker.cldDateSelect->setSelectedDate(QDate::fromString(choice.mid(4), Qt::ISODate));
        picker.cldDateSelect_Click();
    } else if (choice.startsWith(QLatin1String("weekday "))) {
        // cmdDay is indexed by weekday number, from 0 for Sunday to 6 for Saturday, as the data
        // rows give them.
        picker.cmdDay[size_t(choice.mid(8).toInt())]->click();
    } else {
        picker.cmdEveryDay->click();
    }
    QCOMPARE(m_editor->SelDate(), result);
    // Any choice accepts the dialog and hides it.
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QVERIFY(!picker.isVisible());
}

// Closing the window without a choice leaves SelDate as it was and rejects the dialog.
void tst_frmDateSelect::closingChoosesNothing()
{
    const QDateTime before = naive(QDate(2030, 4, 1));
    m_editor->setSelDate(before);
    frmDateSelect picker(*m_editor);
    picker.show();
    picker.close();
    QCOMPARE(m_editor->SelDate(), before);
    QCOMPARE(picker.result(), int(QDialog::Rejected));
}

// Moving a month keeps the day if the new month has it, and otherwise takes its last day. March 31
// goes to April 30 and to February 28, or to February 29 in the leap year 2032. December 15 goes
// to January 15 of the next year.
void tst_frmDateSelect::monthButtonsKeepTheDayWhereTheMonthHasIt_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QDate>("to");
    QTest::newRow("> from March 31") << QDate(2030, 3, 31) << true << QDate(2030, 4, 30);
    QTest::newRow("< from March 31") << QDate(2030, 3, 31) << false << QDate(2030, 2, 28);
    QTest::newRow("< from March 31 of a leap year") << QDate(2032, 3, 31) << false << QDate(2032, 2, 29);
    QTest::newRow("> from December") << QDate(2030, 12, 15) << true << QDate(2031, 1, 15);
}

void tst_frmDateSelect::monthButtonsKeepTheDayWhereTheMonthHasIt()
{
    QFETCH(QDate, from);
    QFETCH(bool, up);
    QFETCH(QDate, to);
    m_editor->setSelDate(naive(from));
    frmDateSelect picker(*m_editor);
    picker.show();
    (up ? picker.cmdMonthUp : picker.cmdMonthDown)->click();
    QCOMPARE(picker.cldDateSelect->selectedDate(), to);
    QCOMPARE(picker.cldDateSelect->monthShown(), to.month());
    // A month button only moves the calendar: the picker stays open and nothing is chosen.
    QVERIFY(picker.isVisible());
}

// Closing the picker stores its position, 15 per pixel: x = 120 is stored as "1800". A later
// picker opens at the same point.
void tst_frmDateSelect::reopensWhereItWasClosed()
{
    m_editor->setSelDate(naive(QDate(2030, 4, 1)));
    {
        // The inner block destroys the first picker before the second is built, so the second can
        // only know the position from the settings.
        frmDateSelect picker(*m_editor);
        picker.show();
        picker.move(120, 90);
        picker.close();
    }
    frmDateSelect again(*m_editor);
    QCOMPARE(m_main->settings.value(QStringLiteral("DateSelectLeft")), std::optional<QString>(QStringLiteral("1800")));
    QCOMPARE(again.pos(), QPoint(120, 90));
}

// Each stored key places its own axis. A missing key, or one whose text is not a number, leaves
// that axis where an unplaced picker opens. With the factor of 15, "1500" gives y = 100 and "1800"
// gives x = 120.
void tst_frmDateSelect::eachPositionKeyCountsOnItsOwn_data()
{
    QTest::addColumn<QString>("top");  // "-": not stored
    QTest::addColumn<QString>("left");
    QTest::addColumn<int>("y");        // -1: where it opens with nothing stored
    QTest::addColumn<int>("x");
    QTest::newRow("both") << QStringLiteral("1500") << QStringLiteral("1800") << 100 << 120;
    QTest::newRow("top alone") << QStringLiteral("1500") << QStringLiteral("-") << 100 << -1;
    QTest::newRow("left alone") << QStringLiteral("-") << QStringLiteral("1800") << -1 << 120;
    QTest::newRow("top, left no number") << QStringLiteral("1500") << QStringLiteral("abc") << 100 << -1;
    QTest::newRow("left, top no number") << QStringLiteral("x7") << QStringLiteral("1800") << -1 << 120;
}

void tst_frmDateSelect::eachPositionKeyCountsOnItsOwn()
{
    QFETCH(QString, top);
    QFETCH(QString, left);
    QFETCH(int, y);
    QFETCH(int, x);
    m_editor->setSelDate(naive(QDate(2030, 4, 1)));
    // This temporary picker is built and destroyed before any key is written, so its position is
    // the one the picker takes with nothing stored.
    const QPoint unplaced = frmDateSelect(*m_editor).pos();
    if (top != QLatin1String("-"))
        QVERIFY(m_main->settings.write(QStringLiteral("DateSelectTop"), top));
    if (left != QLatin1String("-"))
        QVERIFY(m_main->settings.write(QStringLiteral("DateSelectLeft"), left));
    frmDateSelect picker(*m_editor);
    QCOMPARE(picker.pos(), QPoint(x < 0 ? unplaced.x() : x, y < 0 ? unplaced.y() : y));
}

QTEST_MAIN(tst_frmDateSelect)
#include "tst_frmDateSelect.moc"
