// The schedule editor as a user meets it: what it loads, what its rows do when edited, what Save
// writes or refuses, and how it closes.
#include "platform/Clock.h"
#include "platform/WholeEntryTip.h"
#include "receiver/AppState.h"
#include "schedule/ScheduleTestMain.h"
#include "schedule/frmDateSelect.h"
#include "schedule/frmSchedule.h"

#include <QApplication>
#include <QHelpEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QToolTip>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace solvenar;
using solvenar::test::ScheduleTestMain;

namespace {

// Saturday, June 1, 2030, 10:15 in the morning.
const QDateTime Now(QDate(2030, 6, 1), QTime(10, 15, 20));

// Records one call to the editor's message-box hook, so a test can check the icon, title, text and
// buttons without a real modal box.
struct Message
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

} // namespace

// Drives frmSchedule through its widgets and a few handlers called directly. It checks what gets
// into m_main's settings, the schedule box and the reload count, and what m_messages records.
class tst_frmSchedule : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loadsEachKindOfStoredEntry();
    void nothingStoredShowsTheDefaults();
    void savingWithoutEditsKeepsEveryKeyText();
    void editedRowIsWrittenInTheStoredForm();
    void rowHandlersMarkTheEditorAndTickOn();
    void clearResetsTheRowSwitchedOff();
    void refusedSaveWritesNothingAndStaysOpen();
    void pickerClosedWithoutAChoiceLeavesTheRow();
    void pickerChoicesBecomeCaptions();
    void escapeActsAsCancel();
    void closeQuestionAnswers_data();
    void closeQuestionAnswers();
    void closingWhileQuittingAlwaysCloses();
    void failedWriteSaysSoAndStaysOpen();
    void wideStationNamesKeepTheWindowOnTheScreen();
    void aScreenTooLowForAllRowsScrollsThem();

private:
    frmSchedule &open();
    void put(int n, const QString &name, const QString &value);
    void seed();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScheduleTestMain> m_main;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ChannelGrid> m_grid;
    AppState m_state;
    // A QPointer, because Save, Cancel and an accepted close destroy the editor, and the pointer
    // then turns null instead of dangling.
    QPointer<frmSchedule> m_editor;
    QList<Message> m_messages;
    // What the message-box hook answers. A test sets it before it triggers the question.
    QMessageBox::StandardButton m_answer = QMessageBox::Ok;
};

// QTest runs every test function on one object, so init must reset all state, including m_state,
// whose AppQuitting one test sets. The grid lists channels 20, 7 and 1 in that order.
void tst_frmSchedule::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_main = std::make_unique<ScheduleTestMain>(m_dir->path());
    m_clock = std::make_unique<ManualClock>(Now);
    m_grid = std::make_unique<ChannelGrid>();
    test::fillGrid(*m_grid, {{20, QStringLiteral("Twenty")}, {7, QStringLiteral("Seven")}, {1, QStringLiteral("One")}});
    m_state = AppState{};
    m_messages.clear();
    m_answer = QMessageBox::Ok;
}

void tst_frmSchedule::cleanup()
{
    // Deleting through data() covers both cases: an editor still open is deleted, and one that
    // already destroyed itself leaves a null pointer, whose delete does nothing.
    delete m_editor.data();
    m_grid.reset();
    m_main.reset();
    m_dir.reset();
}

// Every message the editor would show goes through this hook: it is recorded and answered with
// m_answer. The editor is shown before it is returned, so visibility checks and keyboard input
// work.
frmSchedule &tst_frmSchedule::open()
{
    m_editor = new frmSchedule(*m_main, m_state, *m_clock, m_grid.get());
    m_editor->setMessageBox([this](QMessageBox::Icon icon, const QString &title, const QString &text,
                                   QMessageBox::StandardButtons buttons) {
        m_messages << Message{icon, title, text, buttons};
        return m_answer;
    });
    m_editor->show();
    return *m_editor;
}

// Writes one numbered key, e.g. name "ScheduleChannel" with n = 1 becomes "ScheduleChannel1". A
// failed write fails the test.
void tst_frmSchedule::put(int n, const QString &name, const QString &value)
{
    QVERIFY(m_main->settings.write(name + QString::number(n), value));
}

// Entries as the editor writes them, and some as only a hand or another release would.
void tst_frmSchedule::seed()
{
    // Writes the given texts to the keys in the order of names. Entries 7, 8 and 10 get no keys at
    // all.
    const auto entry = [this](int n, std::initializer_list<const char *> texts) {
        QStringList v;
        for (const char *t : texts)
            v << QString::fromLatin1(t);
        const char *names[] = {"ScheduleEnabled",   "ScheduleChannel",  "ScheduleStartDate",
                               "ScheduleDuration",  "ScheduleWholecut", "ScheduleCueslice",
                               "ScheduleMatchGrab", "ScheduleMatchKill", "ScheduleMP3BitRate"};
        for (int k = 0; k < v.size(); ++k)
            put(n, QString::fromLatin1(names[k]), v[k]);
    };
    // Jan 3, 1967 is a Tuesday in the weekday mapping and loads as "Every Tuesday". Its start of
    // 7:30 PM plus 2:15 gives an end of 9:45 PM.
    entry(1, {"1", "20", "Jan 3, 1967 7:30 PM", "2:15", "1", "0", "1", "0", "128 Stereo"});
    entry(2, {"1", "7", "Jan 15, 1967 12:00 AM", "1:00", "0", "1", "0", "1", ""});
    // A one-off date in the past: this entry is over.
    entry(3, {"1", "1", "May 1, 2004 11:45 PM", "1:00", "1", "1", "0", "0", "8 Mono"}); // over
    // Texts in other forms: "True" and "False" for the flags, a minute of "5" without its leading
    // zero, channel 99 that the grid does not list, and a rate that no item matches.
    entry(4, {"True", "99", "Jul 4, 2030 8:05 AM", "1:5", "True", "False", "0", "0", "0 Stereo"});
    // Stored switched off. Jan 11, 1967 maps to Wednesday.
    entry(5, {"0", "20", "Jan 11, 1967 6:00 AM", "0:30", "1", "1", "1", "1", "64 Mono"});
    entry(6, {"1", "300", "Jun 2, 2030 1:00 PM", "1:00", "1", "1", "0", "0", ""}); // cannot run
    entry(9, {"1", "20", "Jun 3, 2030 1:00 PM", "0:00", "1", "1", "0", "0", ""}); // stored by hand: cannot run
}

void tst_frmSchedule::loadsEachKindOfStoredEntry()
{
    seed();
    frmSchedule &w = open();
    const auto row = [&](int i) { return w.row(i); };
    const auto time = [](QComboBox *h, QComboBox *m, QComboBox *ap) {
        return h->currentText() + QLatin1Char(':') + m->currentText() + QLatin1Char(' ') + ap->currentText();
    };
    QCOMPARE(row(0).cmdStartDate->text(), QStringLiteral("Every Tuesday"));
    QCOMPARE(time(row(0).cboStartHour, row(0).cboStartMinute, row(0).cboStartAMPM), QStringLiteral("7:30 PM"));
    QCOMPARE(row(0).cboDurationHour->currentText() + QLatin1Char(':') + row(0).cboDurationMinute->currentText(),
             QStringLiteral("2:15"));
    QCOMPARE(row(0).cmdEndDate->text(), QStringLiteral("Every Tuesday"));
    QCOMPARE(time(row(0).cboEndHour, row(0).cboEndMinute, row(0).cboEndAMPM), QStringLiteral("9:45 PM"));
    // The grid's station name already starts with a space (see fillGrid), which is why the channel
    // text has two spaces after the dash.
    QCOMPARE(row(0).cboChannel->currentText(), QStringLiteral(" 20 -  Twenty"));
    QCOMPARE(row(0).chkEnabled->isChecked(), true);
    QCOMPARE(row(0).chkCueslice->isChecked(), false);
    QCOMPARE(row(0).chkGrab->isChecked(), true);
    QCOMPARE(row(0).cboMP3BitRate->currentText(), QStringLiteral("128 Stereo"));

    // Every day at 12:00 AM shows its own end, not the filled default.
    QCOMPARE(row(1).cmdStartDate->text(), QStringLiteral("Every Day"));
    // A start of 12:00 AM plus 1:00 gives 1:00 AM, the same text a default row would show.
    QCOMPARE(time(row(1).cboEndHour, row(1).cboEndMinute, row(1).cboEndAMPM), QStringLiteral("1:00 AM"));
    QCOMPARE(row(1).cboChannel->currentData().toInt(), 7);
    // An entry that is over loads switched off, unmarked.
    QCOMPARE(row(2).cmdStartDate->text(), QStringLiteral("May 1, 2004"));
    QCOMPARE(row(2).chkEnabled->isChecked(), false);
    // Texts of another form read as the executor reads them; an unlisted channel shows no choice.
    QCOMPARE(row(3).chkEnabled->isChecked(), true);
    QCOMPARE(row(3).cboDurationMinute->currentText(), QStringLiteral("05"));
    // Channel 99 is not in the grid, so the box selects nothing rather than some other channel.
    QCOMPARE(row(3).cboChannel->currentIndex(), -1);
    QCOMPARE(row(3).cboMP3BitRate->currentIndex(), -1);
    QCOMPARE(row(4).cmdStartDate->text(), QStringLiteral("Every Wednesday"));
    // An entry that cannot run shows switched off, on the default channel.
    QCOMPARE(row(5).chkEnabled->isChecked(), false);
    // Channel 300 is not listed either, but this entry falls back to channel 1, unlike entry 4
    // with channel 99, which shows no choice.
    QCOMPARE(row(5).cboChannel->currentData().toInt(), 1);
    QCOMPARE(row(8).chkEnabled->isChecked(), false);
    QCOMPARE(row(8).cboDurationHour->currentText() + QLatin1Char(':') + row(8).cboDurationMinute->currentText(),
             QStringLiteral("0:00"));
    // Loading counts as no edit, so closing now would ask nothing.
    QCOMPARE(w.Changed(), false);
    QCOMPARE(w.windowTitle(), QStringLiteral("Solvenar Scheduler"));
}

// With nothing stored, every row takes today's date and the current time without seconds, 10:15
// AM, ends an hour later, is switched off and has no rate chosen.
void tst_frmSchedule::nothingStoredShowsTheDefaults()
{
    frmSchedule &w = open();
    for (int i = 0; i < frmSchedule::Rows; ++i) {
        const frmSchedule::Row &r = w.row(i);
        QCOMPARE(r.cboChannel->currentData().toInt(), 1);
        QCOMPARE(r.cmdStartDate->text(), QStringLiteral("Jun 1, 2030"));
        QCOMPARE(r.cboStartHour->currentText() + r.cboStartMinute->currentText() + r.cboStartAMPM->currentText(),
                 QStringLiteral("1015AM"));
        QCOMPARE(r.cboEndHour->currentText() + r.cboEndMinute->currentText() + r.cboEndAMPM->currentText(),
                 QStringLiteral("1115AM"));
        QCOMPARE(r.chkEnabled->isChecked(), false);
        QCOMPARE(r.chkWholecut->isChecked(), true);
        QCOMPARE(r.chkCueslice->isChecked(), true);
        QCOMPARE(r.chkGrab->isChecked(), false);
        QCOMPARE(r.chkKill->isChecked(), false);
        QCOMPARE(r.cboMP3BitRate->currentIndex(), -1);
        QCOMPARE(r.cboChannel->count(), 3);
    }
    // Item labels count from 1, so the tenth row reads "10".
    QCOMPARE(w.row(9).lblItem->text(), QStringLiteral("10"));
}

void tst_frmSchedule::savingWithoutEditsKeepsEveryKeyText()
{
    seed();
    const QStringList before = m_main->keys();
    frmSchedule &w = open();
    w.cmdSave->click();
    QCOMPARE(m_messages.size(), 0);
    const QStringList after = m_main->keys();
    // The seeded entries are kept to the byte; the missing ones are now stored.
    for (int k = 0; k < 6 * 9; ++k)
        QCOMPARE(after[k], before[k]);
    for (int k = 8 * 9; k < 9 * 9; ++k)
        QCOMPARE(after[k], before[k]);
    QVERIFY(!after.join(QLatin1Char('\n')).contains(QLatin1String("missing")));
    QCOMPARE(m_main->settings.value(QStringLiteral("ScheduleMatchGrab10")), std::optional<QString>(QStringLiteral("0")));
    // A successful save reloads the schedule once, sets the schedule box to 0 and closes the
    // editor, which then destroys itself.
    QCOMPARE(m_main->reloads, 1);
    QCOMPARE(m_main->scheduleBox, 0);
    QVERIFY(QTest::qWaitFor([&] { return m_editor.isNull(); }));
}

void tst_frmSchedule::editedRowIsWrittenInTheStoredForm()
{
    seed();
    frmSchedule &w = open();
    // row(3) is entry 4. Setting 9 PM keeps its minute of 05, which was read from "1:5", so the
    // stored start becomes 9:05 PM.
    const frmSchedule::Row &r = w.row(3); // its channel is not listed, its rate no item
    r.cboStartHour->setCurrentText(QStringLiteral("9"));
    r.cboStartAMPM->setCurrentText(QStringLiteral("PM"));
    r.cboDurationHour->setCurrentText(QStringLiteral("0"));
    r.cboDurationMinute->setCurrentText(QStringLiteral("45"));
    // row(6) is entry 7, which only has defaults. Setting its duration hour to 0 makes 0:00, and
    // the edit ticks it on.
    const frmSchedule::Row &z = w.row(6); // a row of defaults, set to 0:00
    z.cboDurationHour->setCurrentText(QStringLiteral("0"));
    QCOMPARE(z.chkEnabled->isChecked(), true);
    w.cmdSave_Click();
    QCOMPARE(m_messages.size(), 0);
    // A missing key reads as "?", so an unwritten key fails the comparisons instead of matching an
    // empty string.
    const auto value = [&](const char *key) { return m_main->settings.value(QString::fromLatin1(key)).value_or(QStringLiteral("?")); };
    QCOMPARE(value("ScheduleEnabled4"), QStringLiteral("1"));
    // Channel 99 is kept although the grid does not list it, "True" and "False" are written as "1"
    // and "0", and the unmatched rate text is kept as it was.
    QCOMPARE(value("ScheduleChannel4"), QStringLiteral("99"));
    QCOMPARE(value("ScheduleStartDate4"), QStringLiteral("Jul 4, 2030 9:05 PM"));
    QCOMPARE(value("ScheduleDuration4"), QStringLiteral("0:45"));
    QCOMPARE(value("ScheduleWholecut4"), QStringLiteral("1"));
    QCOMPARE(value("ScheduleCueslice4"), QStringLiteral("0"));
    QCOMPARE(value("ScheduleMP3BitRate4"), QStringLiteral("0 Stereo"));
    // An entry of length 0:00 is stored switched off.
    QCOMPARE(value("ScheduleEnabled7"), QStringLiteral("0"));
    QCOMPARE(value("ScheduleDuration7"), QStringLiteral("0:00"));
    QCOMPARE(value("ScheduleStartDate7"), QStringLiteral("Jun 1, 2030 10:15 AM"));
    QCOMPARE(value("ScheduleChannel7"), QStringLiteral("1"));
    QCOMPARE(value("ScheduleMP3BitRate7"), QString());
}

void tst_frmSchedule::rowHandlersMarkTheEditorAndTickOn()
{
    frmSchedule &w = open();
    const frmSchedule::Row &r = w.row(2);
    // Choosing a rate marks the editor changed but leaves the entry switched off.
    r.cboMP3BitRate->setCurrentIndex(5);
    QCOMPARE(w.Changed(), true);
    QCOMPARE(r.chkEnabled->isChecked(), false); // a rate alone does not switch the entry on
    // A start of 11:15 PM with a duration of 1:00 crosses midnight, so the end moves to Jun 2 at
    // 12:15 AM and the entry is ticked on.
    r.cboStartHour->setCurrentText(QStringLiteral("11"));
    r.cboStartAMPM->setCurrentText(QStringLiteral("PM"));
    QCOMPARE(r.chkEnabled->isChecked(), true);
    QCOMPARE(r.cmdEndDate->text(), QStringLiteral("Jun 2, 2030"));
    QCOMPARE(r.cboEndHour->currentText() + r.cboEndMinute->currentText() + r.cboEndAMPM->currentText(),
             QStringLiteral("1215AM"));
    // A new end gives a new duration.
    r.cboEndHour->setCurrentText(QStringLiteral("2"));
    QCOMPARE(r.cboDurationHour->currentText() + QLatin1Char(':') + r.cboDurationMinute->currentText(),
             QStringLiteral("3:00"));
    const frmSchedule::Row &other = w.row(4);
    // The entry is switched off again before each box, so every one of the four boxes has to tick
    // it on by itself.
    for (QCheckBox *box : {other.chkWholecut, other.chkCueslice, other.chkGrab, other.chkKill}) {
        other.chkEnabled->setChecked(false);
        box->setChecked(!box->isChecked());
        QCOMPARE(other.chkEnabled->isChecked(), true);
    }
}

// Clear resets a row to other values than an empty store gives: a start of 12:00 AM, a duration of
// 1:00, an end of 1:00 AM on today's date, the first channel in the grid (20, not 1) and "128
// Stereo".
void tst_frmSchedule::clearResetsTheRowSwitchedOff()
{
    seed();
    frmSchedule &w = open();
    const frmSchedule::Row &r = w.row(0);
    r.cmdClear->click();
    QCOMPARE(w.Changed(), true);
    QCOMPARE(r.chkEnabled->isChecked(), false);
    QCOMPARE(r.cmdStartDate->text(), QStringLiteral("Jun 1, 2030"));
    QCOMPARE(r.cboStartHour->currentText() + r.cboStartMinute->currentText() + r.cboStartAMPM->currentText(),
             QStringLiteral("1200AM"));
    QCOMPARE(r.cboDurationHour->currentText() + r.cboDurationMinute->currentText(), QStringLiteral("100"));
    QCOMPARE(r.cmdEndDate->text(), QStringLiteral("Jun 1, 2030"));
    QCOMPARE(r.cboEndHour->currentText() + r.cboEndMinute->currentText() + r.cboEndAMPM->currentText(),
             QStringLiteral("100AM"));
    QCOMPARE(r.chkGrab->isChecked(), false);
    QCOMPARE(r.chkCueslice->isChecked(), true);
    QCOMPARE(r.cboChannel->currentIndex(), 0);
    QCOMPARE(r.cboMP3BitRate->currentText(), QStringLiteral("128 Stereo"));
}

void tst_frmSchedule::refusedSaveWritesNothingAndStaysOpen()
{
    seed();
    frmSchedule &w = open();
    // Entry 5 (every Wednesday 6:00 AM) against entry 8 set to every day 6:15 AM.
    w.row(4).chkEnabled->setChecked(true);
    const frmSchedule::Row &r = w.row(7);
    r.cboStartHour->setCurrentText(QStringLiteral("6"));
    r.cboStartMinute->setCurrentText(QStringLiteral("15"));
    // Replaces the modal picker with a function that sets SelDate and calls ChoiceMade directly,
    // so no dialog opens. January 15, 1967 means "Every Day".
    m_editor->setPicker([](frmSchedule &editor) {
        editor.setSelDate(QDateTime(QDate(1967, 1, 15), QTime(0, 0), Qt::UTC));
        editor.ChoiceMade();
    });
    r.cmdStartDate->click();
    QCOMPARE(r.cmdStartDate->text(), QStringLiteral("Every Day"));
    // A snapshot of every key, so the check after the refused save shows nothing at all was
    // written.
    const QStringList before = m_main->keys();
    w.cmdSave->click();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].text, QStringLiteral("Item 5 conflicts with item 8. Please correct before saving."));
    QCOMPARE(m_messages[0].title, QStringLiteral("Schedule Conflict"));
    QCOMPARE(m_messages[0].icon, QMessageBox::Information);
    QCOMPARE(m_main->keys(), before);
    // A refused save keeps the editor open and changed, and does not reload the schedule.
    QCOMPARE(w.SaveFailed(), true);
    QCOMPARE(w.Changed(), true);
    QVERIFY(w.isVisible());
    QCOMPARE(m_main->reloads, 0);
}

void tst_frmSchedule::pickerClosedWithoutAChoiceLeavesTheRow()
{
    seed();
    frmSchedule &w = open();
    const frmSchedule::Row &r = w.row(0);
    bool sawPicker = false;
    // The click below opens the picker modally and blocks until it ends. This zero-time timer
    // fires inside the picker's own event loop and closes it there.
    QTimer::singleShot(0, this, [&] {
        auto *picker = qobject_cast<frmDateSelect *>(QApplication::activeModalWidget());
        sawPicker = picker != nullptr;
        if (picker)
            picker->close();
    });
    r.cmdStartDate->click();
    QVERIFY(sawPicker);
    // The caption, the changed flag and the row's switch are all unchanged.
    QCOMPARE(r.cmdStartDate->text(), QStringLiteral("Every Tuesday"));
    QCOMPARE(w.Changed(), false);
    QCOMPARE(w.row(2).chkEnabled->isChecked(), false);
}

void tst_frmSchedule::pickerChoicesBecomeCaptions()
{
    frmSchedule &w = open();
    const frmSchedule::Row &r = w.row(1);
    // Runs inside the picker's modal loop, like the timer above. cmdDay[3] is Wednesday.
    QTimer::singleShot(0, this, [] {
        if (auto *picker = qobject_cast<frmDateSelect *>(QApplication::activeModalWidget()))
            picker->cmdDay[3]->click();
    });
    r.cmdStartDate->click();
    QCOMPARE(r.cmdStartDate->text(), QStringLiteral("Every Wednesday"));
    QCOMPARE(r.cmdEndDate->text(), QStringLiteral("Every Wednesday"));
    QCOMPARE(r.chkEnabled->isChecked(), true);
    QCOMPARE(w.Changed(), true);

    // The end of an every-day row stays every day, whatever is chosen; the duration follows.
    m_editor->setPicker([](frmSchedule &editor) {
        editor.setSelDate(QDateTime(QDate(1967, 1, 15), QTime(0, 0), Qt::UTC));
        editor.ChoiceMade();
    });
    r.cmdStartDate->click();
    m_editor->setPicker([](frmSchedule &editor) {
        editor.setSelDate(QDateTime(QDate(2030, 6, 9), QTime(0, 0), Qt::UTC));
        editor.ChoiceMade();
    });
    r.cboEndHour->setCurrentText(QStringLiteral("9"));
    r.cmdEndDate->click();
    QCOMPARE(r.cmdEndDate->text(), QStringLiteral("Every Day"));
    QCOMPARE(r.cboDurationHour->currentText() + QLatin1Char(':') + r.cboDurationMinute->currentText(),
             QStringLiteral("23:00"));
}

// With no edits, Escape closes the editor without asking, reloads the schedule once, sets the
// schedule box to 0 and destroys the editor.
void tst_frmSchedule::escapeActsAsCancel()
{
    seed();
    frmSchedule &w = open();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(m_messages.size(), 0);
    QCOMPARE(m_main->reloads, 1);
    QCOMPARE(m_main->scheduleBox, 0);
    QVERIFY(QTest::qWaitFor([&] { return m_editor.isNull(); }));
}

// Cancel keeps the editor open. No closes without writing. Yes writes and closes, unless the save
// meets a conflict; then the editor stays open and nothing is written.
void tst_frmSchedule::closeQuestionAnswers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("conflict");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<bool>("written");
    QTest::newRow("Cancel keeps it open") << int(QMessageBox::Cancel) << false << true << false;
    QTest::newRow("No closes unsaved") << int(QMessageBox::No) << false << false << false;
    QTest::newRow("Yes saves and closes") << int(QMessageBox::Yes) << false << false << true;
    QTest::newRow("Yes with a conflict stays") << int(QMessageBox::Yes) << true << true << false;
}

void tst_frmSchedule::closeQuestionAnswers()
{
    QFETCH(int, answer);
    QFETCH(bool, conflict);
    QFETCH(bool, staysOpen);
    QFETCH(bool, written);
    frmSchedule &w = open();
    m_answer = QMessageBox::StandardButton(answer);
    // Entry 1 now starts at 3:15 AM on today's date. With the conflict row, entry 2 starts at the
    // same time for 1:00, so they overlap.
    w.row(0).cboStartHour->setCurrentText(QStringLiteral("3"));
    if (conflict)
        w.row(1).cboStartHour->setCurrentText(QStringLiteral("3"));
    w.close();
    // value(0) returns an empty Message when nothing was recorded, so a missing question fails the
    // comparison instead of indexing out of range.
    QCOMPARE(m_messages.value(0).text, QStringLiteral("You have made changes, do you want to save your changes first?"));
    QCOMPARE(m_messages.value(0).title, QStringLiteral("Save Schedule Changes"));
    QCOMPARE(m_messages.value(0).buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (conflict)
        QCOMPARE(m_messages.value(1).text, QStringLiteral("Item 1 conflicts with item 2. Please correct before saving."));
    QCOMPARE(w.isVisible(), staysOpen);
    // The schedule box starts at 1 and is set to 0 only when the editor really closes.
    QCOMPARE(m_main->scheduleBox, staysOpen ? 1 : 0);
    QCOMPARE(m_main->reloads, staysOpen ? 0 : 1);
    // Nothing is seeded, so ScheduleEnabled1 exists only if the save went through.
    QCOMPARE(m_main->settings.value(QStringLiteral("ScheduleEnabled1")).has_value(), written);
    // The position is kept on every close request, also one that is refused.
    QVERIFY(m_main->settings.value(QStringLiteral("ScheduleTop")).has_value());
    QVERIFY(m_main->settings.value(QStringLiteral("ScheduleLeft")).has_value());
}

void tst_frmSchedule::closingWhileQuittingAlwaysCloses()
{
    frmSchedule &w = open();
    m_answer = QMessageBox::Yes;
    w.row(0).cboStartHour->setCurrentText(QStringLiteral("3"));
    w.row(1).cboStartHour->setCurrentText(QStringLiteral("3"));
    // While the application is quitting, the question offers only Yes and No. A conflict is still
    // reported, but the editor closes without writing and still reloads once.
    m_state.AppQuitting = true;
    w.close();
    QCOMPARE(m_messages.value(0).buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(m_messages.value(1).title, QStringLiteral("Schedule Conflict"));
    QCOMPARE(w.isVisible(), false);
    QCOMPARE(m_main->settings.value(QStringLiteral("ScheduleEnabled1")).has_value(), false);
    QCOMPARE(m_main->reloads, 1);
    QCOMPARE(m_main->scheduleBox, 0);
}

void tst_frmSchedule::failedWriteSaysSoAndStaysOpen()
{
    // A settings file that cannot be read (here a folder in its place) refuses every write.
    QVERIFY(QDir().mkpath(m_main->store.filePath(QStringLiteral("Halvering"), QStringLiteral("Solvenar"))));
    frmSchedule &w = open();
    w.row(0).cboStartHour->setCurrentText(QStringLiteral("3"));
    w.cmdSave->click();
    QCOMPARE(m_messages.size(), 1);
    // A failed write is reported, and the editor stays open, changed and without a reload.
    QCOMPARE(m_messages[0].text, QStringLiteral("The schedule could not be saved: the settings could not be written."));
    QVERIFY(w.isVisible());
    QCOMPARE(w.Changed(), true);
    QCOMPARE(m_main->reloads, 0);
}

void tst_frmSchedule::wideStationNamesKeepTheWindowOnTheScreen()
{
    frmSchedule &usual = open();
    QVERIFY(QTest::qWaitForWindowExposed(&usual));
    const int usualWidth = usual.frameGeometry().width();
    // The first editor is only measured and then deleted. m_editor turns null, so the next open()
    // starts fresh.
    delete m_editor.data();

    // The widest a receiver sends: full names of W and M, on channels of three digits. The window
    // is no wider for them (whether it fits a screen at a larger font is judged on one).
    test::fillGrid(*m_grid, {{255, QStringLiteral("WMWM MEW WOW MWM")}, {247, QStringLiteral("Wow Mmm Wave Mix")}});
    // Entry 1 on channel 255, so row 0's box shows the widest name.
    put(1, QStringLiteral("ScheduleChannel"), QStringLiteral("255"));
    frmSchedule &w = open();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY2(w.frameGeometry().width() <= usualWidth,
             qPrintable(QStringLiteral("%1 > %2").arg(w.frameGeometry().width()).arg(usualWidth)));

    // A name the box cuts shows whole in its tool tip, above what the box is for.
    QComboBox *channel = w.row(0).cboChannel;
    // With three digits, the text starts directly with the number, while channel 20 shows as "
    // 20". The name keeps the leading space fillGrid gives it.
    QVERIFY(channel->currentText().startsWith(QStringLiteral("255 - ")));
    QVERIFY(channel->currentText().endsWith(QStringLiteral("WMWM MEW WOW MWM")));
    QVERIFY(tips::entryCut(*channel));
    const QPoint at = channel->rect().center();
    // A tool-tip event is built at the box's centre, with its global position mapped from it, as a
    // hover would send.
    QHelpEvent help(QEvent::ToolTip, at, channel->mapToGlobal(at));
    QApplication::sendEvent(channel, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    // The tip is the whole entry, then a new line, then the box's own tip text.
    QCOMPARE(QToolTip::text(), channel->currentText() + QStringLiteral("\nSelect the channel to record from"));
    QToolTip::hideText();
}

// At a font too large for all ten rows on the screen: the rows scroll, Cancel and Save stay in view.
void tst_frmSchedule::aScreenTooLowForAllRowsScrollsThem()
{
    const QFont usual = QApplication::font();
    QFont larger = usual;
    larger.setPointSizeF(usual.pointSizeF() * 1.8);
    QApplication::setFont(larger);
    // The guard restores the usual font when the function returns, also when a failed check
    // returns early.
    const auto restore = qScopeGuard([&usual] { QApplication::setFont(usual); });
    frmSchedule &w = open();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Lets the pending layout and geometry events run before the frame is measured.
    QCoreApplication::processEvents();
    // (The test's screen is square: how wide the window may be is judged on a real one.)
    const QRect available = w.screen()->availableGeometry();
    QVERIFY2(w.frameGeometry().top() >= available.top() && w.frameGeometry().bottom() <= available.bottom(),
             qPrintable(QStringLiteral("%1x%2 at %3,%4").arg(w.frameGeometry().width()).arg(w.frameGeometry().height())
                            .arg(w.frameGeometry().x()).arg(w.frameGeometry().y())));
    // Cancel and Save must lie whole inside the window, not scroll out of view with the rows.
    for (QWidget *button : {static_cast<QWidget *>(w.cmdCancel), static_cast<QWidget *>(w.cmdSave)})
        QVERIFY(w.rect().contains(QRect(button->mapTo(&w, QPoint(0, 0)), button->size())));
    auto *scroll = w.findChild<QScrollArea *>();
    QVERIFY(scroll);
    // The last row is reached by scrolling, whole in width.
    QWidget *last = w.row(frmSchedule::Rows - 1).chkKill;
    scroll->ensureWidgetVisible(last);
    QCoreApplication::processEvents();
    const QRect seen(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
    QVERIFY(scroll->viewport()->rect().contains(seen));
    QVERIFY(scroll->viewport()->width() >= scroll->widget()->width());
}

QTEST_MAIN(tst_frmSchedule)
#include "tst_frmSchedule.moc"
