// The schedule as the main window reaches it: its box and menu item open and close the editor, every
// close reloads the entries, and the main loop's schedule check runs the executor.
#include "app/Companions.h"
#include "app/frmSolvenar.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "schedule/frmSchedule.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace solvenar;

class tst_ScheduleWiring : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Each test runs between a fresh init and cleanup, so every test gets its own temporary
    // folder, settings, log and window, and schedule entries written by one test never reach the
    // next.
    void cleanup();
    void boxOpensTheEditorAndEveryCloseReloads();
    void menuItemTogglesTheEditor();
    void scheduleCheckStartsAnActiveEntry();

private:
    // Holds both the data folder named in init and the settings store's config folder. It is reset
    // last in cleanup, after every object that may still write into it.
    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<AppLog> m_log;
    std::unique_ptr<frmSolvenar> m_window;
    std::unique_ptr<Companions> m_companions;
};

void tst_ScheduleWiring::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    // Set before the store, log and window exist, so any path they take from it points inside this
    // test's temporary folder.
    qputenv("XDG_DATA_HOME", (m_tmp->path() + QStringLiteral("/data")).toUtf8());
    m_store = std::make_unique<SettingsStore>(m_tmp->path() + QStringLiteral("/config"));
    m_log = std::make_unique<AppLog>(systemClock());
    m_window = std::make_unique<frmSolvenar>(*m_store, *m_log);
    // Companions is given the window when it is built, so it is made after the window here and
    // reset before it in cleanup.
    m_companions = std::make_unique<Companions>(*m_window);
}

void tst_ScheduleWiring::cleanup()
{
    // Teardown runs in the reverse order of init, so nothing outlives what it was built on.
    m_companions.reset();
    m_window.reset();
    m_log.reset();
    m_store.reset();
    m_tmp.reset();
}

void tst_ScheduleWiring::boxOpensTheEditorAndEveryCloseReloads()
{
    m_window->chkScheduleBox->setChecked(true);
    QPointer<frmSchedule> editor = m_companions->schedule();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QVERIFY(m_window->IsLoaded(QStringLiteral("frmSchedule")));
    QVERIFY(m_window->mnuSchedule->isChecked());

    // An entry edited on disk while the editor is open is what runs after it closes.
    SettingsSection &settings = *m_window->Settings();
    // Entry 3 is written straight to the settings while the editor is open; it appears as index 2
    // of ScheduleEntries below.
    QVERIFY(settings.write(QStringLiteral("ScheduleEnabled3"), QStringLiteral("1")));
    QVERIFY(settings.write(QStringLiteral("ScheduleChannel3"), QStringLiteral("42")));
    QVERIFY(settings.write(QStringLiteral("ScheduleStartDate3"), QStringLiteral("Jan 4, 1967 7:30 AM")));
    QVERIFY(settings.write(QStringLiteral("ScheduleDuration3"), QStringLiteral("2:15")));
    // Cancel saves nothing from the editor, yet the reload that follows the close still picks up
    // what was written to disk.
    editor->cmdCancel->click();
    QCOMPARE(m_window->chkScheduleBox->isChecked(), false);
    QCOMPARE(m_window->mnuSchedule->isChecked(), false);
    const ScheduleEntry &e = m_window->schedule().ScheduleEntries[2];
    QCOMPARE(e.Enabled, true);
    QCOMPARE(e.Channel, 42);
    // The end is the start plus the duration plus 59 seconds, the last second of the final minute:
    // 2:15 gives 2*3600 + 15*60 + 59 = 8159.
    QCOMPARE(e.StartDate.secsTo(e.EndDate), qint64(2 * 3600 + 15 * 60 + 59));
    // The editor is deleted only once the event loop runs, so its QPointer is polled until it
    // becomes null.
    QVERIFY(QTest::qWaitFor([&] { return editor.isNull(); }));
    QVERIFY(!m_window->IsLoaded(QStringLiteral("frmSchedule")));

    // Opened again, it is a new window that loads what is stored.
    m_window->chkScheduleBox->setChecked(true);
    QVERIFY(m_companions->schedule());
    QCOMPARE(m_companions->schedule()->row(2).chkEnabled->isChecked(), true);
    // The stored start date of Jan 4, 1967 falls on a Wednesday, so the reopened editor labels the
    // entry "Every Wednesday".
    QCOMPARE(m_companions->schedule()->row(2).cmdStartDate->text(), QStringLiteral("Every Wednesday"));
}

void tst_ScheduleWiring::menuItemTogglesTheEditor()
{
    m_window->mnuSchedule->trigger();
    QVERIFY(m_companions->schedule());
    QVERIFY(m_window->chkScheduleBox->isChecked());
    QPointer<frmSchedule> editor = m_companions->schedule();
    // Unsaved edits and the close question answered Cancel: the box stays ticked.
    editor->setMessageBox([](QMessageBox::Icon, const QString &, const QString &, QMessageBox::StandardButtons) {
        return QMessageBox::Cancel;
    });
    editor->row(0).chkKill->setChecked(true);
    m_window->mnuSchedule->trigger();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QCOMPARE(m_window->chkScheduleBox->isChecked(), true);
    editor->setMessageBox([](QMessageBox::Icon, const QString &, const QString &, QMessageBox::StandardButtons) {
        return QMessageBox::No;
    });
    m_window->mnuSchedule->trigger();
    QCOMPARE(m_window->chkScheduleBox->isChecked(), false);
    QVERIFY(QTest::qWaitFor([&] { return editor.isNull(); }));
    // Answering No discards the edit, so row 0's kill box (entry 1) is never stored.
    QVERIFY(!m_window->Settings()->value(QStringLiteral("ScheduleMatchKill1")));
}

void tst_ScheduleWiring::scheduleCheckStartsAnActiveEntry()
{
    const QDateTime now = QDateTime::currentDateTime();
    SettingsSection &settings = *m_window->Settings();
    QVERIFY(settings.write(QStringLiteral("ScheduleEnabled1"), QStringLiteral("1")));
    QVERIFY(settings.write(QStringLiteral("ScheduleChannel1"), QStringLiteral("8")));
    QVERIFY(settings.write(QStringLiteral("ScheduleStartDate1"), QStringLiteral("Jan 15, 1967 12:00 AM")));
    QVERIFY(settings.write(QStringLiteral("ScheduleDuration1"), QStringLiteral("23:59")));
    m_window->ReloadSchedule();
    int records = 0;
    // Stands in for a real recording start and switches the buttons the way a running recording
    // would.
    m_window->setRecordHandler([&] {
        ++records;
        m_window->cmdRecord->setEnabled(false);
        m_window->cmdStop->setEnabled(true);
    });
    m_window->cmdRecord->setEnabled(true);
    // One synchronous pass of the executor; it must find entry 1 active and press Record.
    m_window->hooks().scheduleCheck();
    // The every-day entry covers 12:00 AM to 23:59:59, and the check above may fall just past that
    // end.
    if (now.time() >= QTime(23, 59, 50))
        QSKIP("too close to midnight");
    QCOMPARE(m_window->schedule().ScheduleIndex, 1);
    QCOMPARE(records, 1);
    QCOMPARE(m_window->ChannelNumber(), 8);
    // The handler enabled Stop, so a false here shows that the scheduled start turns it off again
    // after Record.
    QCOMPARE(m_window->cmdStop->isEnabled(), false);
    QCOMPARE(m_window->pctTimer->property("Tag").toString(), QStringLiteral("1"));
    QVERIFY(!m_window->pctTimer->isHidden());
    QVERIFY(!m_window->lblcRemaining->isHidden());
    QVERIFY(m_window->UpdateTimerEnabled());
}

QTEST_MAIN(tst_ScheduleWiring)
#include "tst_ScheduleWiring.moc"
