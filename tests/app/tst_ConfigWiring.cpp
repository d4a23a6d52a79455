/*
 * Tests that the Preferences item keeps a single configuration dialog open, that a file format
 * stored in any letter case opens as the matching upper-case choice without stopping a recording,
 * that an unknown stored format falls back to MP3 with one log line, and that the first-run
 * configuration is modal, hides Cancel and writes its choices to the settings store. Each test
 * gets a fresh temporary folder, settings store, log and shown window, with Companions built last
 * on that window. cleanup takes them down in reverse order.
 */
#include "app/Companions.h"
#include "app/frmSolvenar.h"
#include "config/frmConfig.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace solvenar;

namespace {

// Dialogs are found by scanning the visible top-level widgets, so the tests need not hold
// pointers; a dialog that is hidden but not yet deleted is not counted.
QList<frmConfig *> openDialogs()
{
    QList<frmConfig *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<frmConfig *>(w); c && c->isVisible())
            found << c;
    return found;
}

} // namespace

class tst_ConfigWiring : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", (m_tmp->path() + QStringLiteral("/data")).toUtf8());
        m_store = std::make_unique<SettingsStore>(m_tmp->path() + QStringLiteral("/config"));
        m_log = std::make_unique<AppLog>(systemClock());
        m_window = std::make_unique<frmSolvenar>(*m_store, *m_log);
        // Options are read from the empty store before the window shows, as at a fresh start.
        m_window->LoadSettings();
        m_window->show();
        // Companions is built on the finished window, and cleanup drops it before the window.
        m_companions = std::make_unique<Companions>(*m_window);
    }
    void cleanup()
    {
        m_companions.reset();
        m_window.reset();
        m_log.reset();
        m_store.reset();
        m_tmp.reset();
    }

    void theMenuOpensOneDialogAndBringsItBack()
    {
        m_window->mnuPreferences->trigger();
        QCOMPARE(openDialogs().size(), 1);
        frmConfig *dlg = openDialogs().first();
        QVERIFY(m_window->IsLoaded(QStringLiteral("frmConfig")));
        QVERIFY(dlg->cmdCancel->isVisible());
        // A second trigger while the dialog is open brings that same dialog back instead of
        // opening another.
        m_window->mnuPreferences->trigger();
        QCOMPARE(openDialogs(), QList<frmConfig *>{dlg});

        // Closed, it is gone; the next opening makes a new one.
        dlg->cmdCancel->click();
        // Lets the event loop run until the window stops reporting the dialog as loaded after
        // Cancel.
        QTRY_VERIFY(!m_window->IsLoaded(QStringLiteral("frmConfig")));
        m_window->mnuPreferences->trigger();
        QCOMPARE(openDialogs().size(), 1);
    }

    void aStoredFormatInOtherLetterCaseOpensUnchanged_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("format");
        // Each row stores a spelling in another letter case and gives the upper-case name the
        // window and the dialog's list should use.
        QTest::newRow("mp3") << QStringLiteral("mp3") << QStringLiteral("MP3");
        QTest::newRow("wav") << QStringLiteral("wav") << QStringLiteral("WAV");
        QTest::newRow("Ogg") << QStringLiteral("Ogg") << QStringLiteral("OGG");
    }
    void aStoredFormatInOtherLetterCaseOpensUnchanged()
    {
        QFETCH(QString, stored);
        QFETCH(QString, format);
        // Written straight into the store and reloaded, so the window sees the stored spelling
        // exactly as a settings file would hold it.
        m_window->Settings()->write(QStringLiteral("FileFormat"), stored);
        m_window->LoadSettings();
        QCOMPARE(m_window->FileFormat(), format);
        int stops = 0;
        // stops has to stay 0: neither opening the dialog nor setting the same name in another
        // case may press Stop.
        m_window->setStopHandler([&stops] { ++stops; });

        // Opening the configuration selects the format in force and changes nothing.
        m_window->mnuPreferences->trigger();
        QCOMPARE(openDialogs().size(), 1);
        frmConfig *dlg = openDialogs().first();
        QCOMPARE(dlg->cboFileFormat->currentText(), format);
        QCOMPARE(m_window->FileFormat(), format);
        QCOMPARE(stops, 0);
        dlg->cmdCancel->click();

        // The same name in another case from the program is no other format either.
        m_window->setFileFormat(stored);
        QCOMPARE(m_window->FileFormat(), format);
        QCOMPARE(stops, 0);
    }

    void anUnknownStoredFormatRecordsMP3AndIsLoggedOnce()
    {
        m_window->Settings()->write(QStringLiteral("FileFormat"), QStringLiteral("xyz"));
        m_window->LoadSettings();
        QCOMPARE(m_window->FileFormat(), QStringLiteral("MP3"));
        m_window->mnuPreferences->trigger();
        QCOMPARE(openDialogs().size(), 1);
        QCOMPARE(openDialogs().first()->cboFileFormat->currentText(), QStringLiteral("MP3"));
        openDialogs().first()->cmdCancel->click();

        // The log is found under the data folder that init set through XDG_DATA_HOME.
        QFile log(m_tmp->path() + QStringLiteral("/data/Solvenar/Solvenar.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(log.readAll());
        // Exactly one line, although the format was read at load and then shown again by the
        // dialog.
        QCOMPARE(text.count(QStringLiteral("Unknown file format \"xyz\", using MP3")), 1);
    }

    void theFirstRunSavesWhatTheNextCaptureUses()
    {
        // A fresh store leaves FirstRun set, which the first-run dialog depends on.
        QVERIFY(m_window->options().FirstRun);
        bool cancelShown = true;
        bool modal = false;
        // The first-run dialog is modal and blocks inside firstRunConfiguration, so a timer
        // polling every 20 ms acts on it from within its event loop and stops itself once it has
        // done so.
        QTimer watcher;
        watcher.setInterval(20);
        connect(&watcher, &QTimer::timeout, this, [&] {
            auto *dlg = qobject_cast<frmConfig *>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            watcher.stop();
            modal = true;
            cancelShown = dlg->cmdCancel->isVisible();
            // Escape is pressed first; the format, delay and Save that follow still have to take
            // effect for the checks after the call to pass.
            QTest::keyClick(dlg, Qt::Key_Escape);
            dlg->cboFileFormat->setCurrentIndex(dlg->cboFileFormat->findText(QStringLiteral("WAV")));
            dlg->cboSongDelay->setCurrentIndex(dlg->cboSongDelay->findText(QStringLiteral("1000")));
            dlg->cmdSave->click();
        });
        watcher.start();
        // Returns only once the modal dialog has closed.
        m_window->hooks().firstRunConfiguration();
        QVERIFY(modal);
        QVERIFY(!cancelShown);
        QCOMPARE(m_window->FileFormat(), QStringLiteral("WAV"));
        QCOMPARE(m_window->SongDelay(), 1000);
        // A new section over the same store shows the values were really written, not merely held
        // by the window.
        SettingsSection s(*m_store, QStringLiteral("Halvering"), QStringLiteral("Solvenar"));
        QCOMPARE(s.read(QStringLiteral("FileFormat"), {}), QStringLiteral("WAV"));
        QCOMPARE(s.read(QStringLiteral("SongDelay"), {}), QStringLiteral("1000"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<AppLog> m_log;
    std::unique_ptr<frmSolvenar> m_window;
    std::unique_ptr<Companions> m_companions;
};

QTEST_MAIN(tst_ConfigWiring)
#include "tst_ConfigWiring.moc"
