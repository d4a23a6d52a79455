/*
 * Checks the main window from the outside, built over a fresh settings store in a temporary folder
 * and an AppLog on the system clock. Tests cover focus order, layout stability, the loading of
 * every stored setting and its mirroring onto check boxes and menu ticks, and the captions, tips
 * and shortcuts. Others cover the rules that accessors keep. Data-driven rows trace stored text
 * through LoadSettings: twips become pixels, out-of-range channels become 0 and a command line
 * picks another settings section. Placement helpers, the window registry, the tray and the input
 * list are checked directly, the last against both a fixed list and the system's real list.
 */
#include "platform/WindowPlacement.h"
#include "app/frmSolvenar.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/audio/AudioInputs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace solvenar;

namespace {
// Decodes literals as UTF-8.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

// Each slot gets its own temporary folder, store, log and window from init, so no state carries
// over between tests.
class tst_frmSolvenar : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
        // XDG_DATA_HOME points into the temporary folder, so data-folder paths differ per test.
        qputenv("XDG_DATA_HOME", (m_tmp->path() + QStringLiteral("/data")).toUtf8());
        m_store = std::make_unique<SettingsStore>(m_tmp->path() + QStringLiteral("/config"));
        // The real clock is enough, because no test here compares timestamps, only the ends of
        // logged lines.
        m_log = std::make_unique<AppLog>(systemClock());
        m_window = std::make_unique<frmSolvenar>(*m_store, *m_log);
    }
    void cleanup()
    {
        // Torn down in reverse order, so the window goes before the log and store it refers to.
        m_window.reset();
        m_log.reset();
        m_store.reset();
        m_tmp.reset();
    }

    // Tab goes as the eye reads the window: Record, Stop, Record Levels, VU Type, the presets row by
    // row, then the boxes.
    void tabFollowsTheVisualOrder()
    {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QStringList names;
        // Follows nextInFocusChain from cmdRecord and keeps only widgets that take Tab focus,
        // until there are 25 names: 4 buttons, 12 presets and 9 boxes.
        for (QWidget *focusable = m_window->cmdRecord; names.size() < 25; focusable = focusable->nextInFocusChain()) {
            if (focusable->focusPolicy() & Qt::TabFocus)
                names << focusable->objectName();
        }
        QStringList expected{S("cmdRecord"), S("cmdStop"), S("cmdMixer"), S("cmdVUType")};
        // Presets are numbered down columns of 4 rows across 3 columns, so index = column × 4 +
        // row; Tab therefore runs 0, 4, 8, then 1, 5, 9, and so on.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 3; ++column)
                expected << S("cmdPresetStation%1").arg(column * 4 + row);
        expected << S("chkChannelListing") << S("chkRecordLog") << S("chkSolvenarNow") << S("chkRestrictList")
                 << S("chkSchedule") << S("chkTunesiftGrab") << S("chkTunesiftKill") << S("chkWholecut")
                 << S("chkRadioOnAtExit");
        QCOMPARE(names, expected);
        // And the order is the visual one: each next control lies right of or below the last.
        for (qsizetype i = 1; i < expected.size(); ++i) {
            const QWidget *a = m_window->findChild<QWidget *>(expected[i - 1]);
            const QWidget *b = m_window->findChild<QWidget *>(expected[i]);
            const QPoint pa = a->mapTo(m_window.get(), QPoint());
            const QPoint pb = b->mapTo(m_window.get(), QPoint());
            // "Below" means a top lower by more than half the previous control's height. "Same
            // row" means the tops lie within that half height, and then the next control must lie
            // further right.
            QVERIFY2(pb.y() > pa.y() + a->height() / 2 || (qAbs(pb.y() - pa.y()) <= a->height() / 2 && pb.x() > pa.x()),
                     qPrintable(expected[i - 1] + S(" then ") + expected[i]));
        }
    }

    // The status row keeps its room: the window neither grows when a recording starts nor stays
    // grown after Stop.
    void theStatusRowNeverResizesTheWindow()
    {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QCoreApplication::processEvents();
        // Taken after the layout settles, as the baseline that every status text must leave
        // unchanged.
        const QSize before = m_window->size();
        const QSize hint = m_window->minimumSizeHint();
        // Three status texts of differing length, each with the clock, remaining time and timer
        // shown.
        for (const char *status : {"Recording", "Waiting for next song", "Waiting for channel load"}) {
            m_window->lblRecording->setText(S(status));
            m_window->lblRecording->setVisible(true);
            m_window->lblClock->setText(S("00:03:12"));
            m_window->lblClock->setVisible(true);
            m_window->lblcRemaining->setVisible(true);
            m_window->lblRemaining->setText(S("01:00:59"));
            m_window->lblRemaining->setVisible(true);
            m_window->pctTimer->setVisible(true);
            QCoreApplication::processEvents();
            QCOMPARE(m_window->size(), before);
            QCOMPARE(m_window->minimumSizeHint(), hint);
            // Each label gets at least its size hint, so the reserved room does not clip the
            // longest text.
            for (QWidget *w : std::initializer_list<QWidget *>{m_window->lblRecording, m_window->lblClock, m_window->lblRemaining})
                QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->objectName()));
        }
        // Hiding everything again must not shrink the window or its minimum either.
        for (QWidget *w : std::initializer_list<QWidget *>{m_window->lblRecording, m_window->lblClock, m_window->lblcRemaining,
                                                           m_window->lblRemaining, m_window->pctTimer})
            w->setVisible(false);
        QCoreApplication::processEvents();
        QCOMPARE(m_window->size(), before);
        QCOMPARE(m_window->minimumSizeHint(), hint);
    }

    void opensWithEverySettingLoaded()
    {
        // Written straight into the store under the window's default section, before anything
        // loads.
        SettingsSection s(*m_store, S("Halvering"), S("Solvenar"));
        // Values are in their stored text form: "True"/"False", twips for the position, a trailing
        // backslash on the folder and a fractional quality.
        const std::vector<std::pair<const char *, const char *>> keys{
            {"MainTop", "1500"}, {"MainLeft", "3000"}, {"Channel", "20"}, {"TunesiftGrab", "1"},
            {"TunesiftKill", "0"}, {"MinSongLength", "30"}, {"MaxSongLength", "900"}, {"SongDelay", "800"},
            {"FileDir", "/srv/radio\\"}, {"FileFormat", "OGG"}, {"RadioOnAtExit", "True"},
            {"FilenameFormat", "%a\\%s"}, {"SaveDuplicates", "False"}, {"TaskBarMinimized", "False"},
            {"Wholecut", "False"}, {"InputDevice", "1"}, {"AGCEnabled", "True"}, {"AGCLowLevel", "-5"},
            {"AGCHighLevel", "-30"}, {"AGCAttackTime", "7"}, {"PortNum", "3"}, {"Cueslice", "False"},
            {"CheckUpdatesAtStartup", "False"}, {"726_Frequency", "8000"}, {"726_Bits", "3"},
            {"MP3_Bitrate", "128"}, {"MP3_", "True"}, {"OGG_Quality", "5.5"}, {"RAW_Channels", "1"},
            {"VOX_Frequency", "8000"}, {"WAV_Bits", "8"}, {"LegalAgreement", "True"},
            {"ChannelListing", "0"}, {"RecordLog", "1"}, {"SolvenarNow", "0"}, {"Preset1", "20 - Decades"},
        };
        for (const auto &[k, v] : keys)
            QVERIFY(s.write(S(k), S(v)));

        frmSolvenar &w = *m_window;
        // Loading stays true across LoadSettings and LoadPresets and is cleared before the window
        // shows; RestoreCompanionBoxes runs once the window is exposed.
        w.state().Loading = true;
        w.LoadSettings();
        w.LoadPresets();
        w.state().Loading = false;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.RestoreCompanionBoxes();

        QCOMPARE(w.windowTitle(), S("Solvenar"));
        QCOMPARE(w.ChannelNumber(), 20);
        QCOMPARE(w.MinSongLength(), 30);
        QCOMPARE(w.MaxSongLength(), 900);
        QCOMPARE(w.SongDelay(), 800);
        // The folder already ends in a backslash, so it is kept as stored.
        QCOMPARE(w.FileDir(), S("/srv/radio\\"));
        QCOMPARE(w.FileFormat(), S("OGG"));
        QCOMPARE(w.FilenameFormat(), S("%a\\%s"));
        QCOMPARE(w.RadioOnAtExit(), true);
        QCOMPARE(w.SaveDuplicates(), false);
        QCOMPARE(w.TaskBarMinimized(), false);
        QCOMPARE(w.Wholecut(), false);
        QCOMPARE(w.InputDevice(), 1);
        QCOMPARE(w.AGCEnabled(), true);
        QCOMPARE(w.AGCLowLevel(), -5);
        QCOMPARE(w.AGCHighLevel(), -30);
        QCOMPARE(w.AGCAttackTime(), 7);
        QCOMPARE(w.options().PortNum, 3);
        QCOMPARE(w.Cueslice(), false);
        QCOMPARE(w.CheckUpdatesAtStartup(), false);
        // Read from the 726_Frequency and 726_Bits keys.
        QCOMPARE(w.G726Format(), (G726Options{8000, 3}));
        QCOMPARE(w.MP3Format().Bitrate, 128);
        // The "MP3_" key is the one that sets BitReservoir.
        QCOMPARE(w.MP3Format().BitReservoir, true);
        // The stored 5.5 reads back as 6, so the quality comes back as a whole number.
        QCOMPARE(w.OggFormat().Quality, 6);
        QCOMPARE(w.RAWFormat().Channels, 1);
        QCOMPARE(w.VOXFormat().Frequency, 8000);
        QCOMPARE(w.WAVFormat().Bits, 8);
        QCOMPARE(w.options().LegalAgreement, true);
        // False here, while an empty store gives true, as emptyStoreMirrorsTheDefaults shows.
        QCOMPARE(w.options().FirstRun, false);
        // Options mirrored on boxes and ticks.
        QCOMPARE(w.chkTunesiftGrab->isChecked(), true);
        QCOMPARE(w.mnuTunesiftGrab->isChecked(), true);
        QCOMPARE(w.chkTunesiftKill->isChecked(), false);
        QCOMPARE(w.chkWholecut->isChecked(), false);
        QCOMPARE(w.mnuWholecut->isChecked(), false);
        QCOMPARE(w.chkRadioOnAtExit->isChecked(), true);
        QCOMPARE(w.mnuRadioOnAtExit->isChecked(), true);
        QCOMPARE(w.mnuCueslice->isChecked(), false);
        QCOMPARE(w.mnuCheckUpdatesAtStartup->isChecked(), false);
        // The three window switches come back as ints, and RecordLog also ticks mnuLog.
        QCOMPARE(w.chkChannelListing(), 0);
        QCOMPARE(w.chkRecordLog(), 1);
        QCOMPARE(w.mnuLog->isChecked(), true);
        QCOMPARE(w.chkSolvenarNow(), 0);
        QCOMPARE(w.presetCaption(0), S("20 - Decades"));
        // Only Preset1 was stored, so slot 1 stays blank.
        QCOMPARE(w.presetCaption(1), QString());
        // Tips number presets from 1, so index 11 reads "Preset 12" with CTRL-F12.
        QCOMPARE(w.cmdPresetStation[11]->toolTip(), S("Preset 12 (CTRL-F12)"));
        // 1500 and 3000 twips are 100 and 200 pixels.
        QCOMPARE(w.pos(), QPoint(200, 100));
    }

    void emptyStoreMirrorsTheDefaults()
    {
        frmSolvenar &w = *m_window;
        w.state().Loading = true;
        w.LoadSettings();
        w.state().Loading = false;
        w.RestoreCompanionBoxes();
        // With nothing stored, the channel is 44 and the folder is the default output folder.
        // Wholecut, Cueslice, update checks and the channel listing are on, the other switches are
        // off, and FirstRun is set.
        QCOMPARE(w.ChannelNumber(), 44);
        QCOMPARE(w.FileDir(), paths::defaultOutputFolder());
        QCOMPARE(w.chkWholecut->isChecked(), true);
        QCOMPARE(w.mnuWholecut->isChecked(), true);
        QCOMPARE(w.mnuCueslice->isChecked(), true);
        QCOMPARE(w.mnuCheckUpdatesAtStartup->isChecked(), true);
        QCOMPARE(w.chkRadioOnAtExit->isChecked(), false);
        QCOMPARE(w.chkTunesiftGrab->isChecked(), false);
        QCOMPARE(w.chkTunesiftKill->isChecked(), false);
        QCOMPARE(w.chkChannelListing(), 1);
        QCOMPARE(w.mnuChannels->isChecked(), true);
        QCOMPARE(w.chkRecordLog(), 0);
        QCOMPARE(w.chkSolvenarNow(), 0);
        QCOMPARE(w.options().FirstRun, true);
        QCOMPARE(w.Bitrate(), QString());
        QCOMPARE(w.Stereo(), QString());
    }

    void checkBoxCaptionsAndTips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tip");
        QTest::newRow("chkChannelListing") << S("chkChannelListing") << S("Channel Listing") << S("Show/Hide channel listing");
        QTest::newRow("chkRecordLog") << S("chkRecordLog") << S("Recording Log") << S("Show/Hide songs recorded log");
        QTest::newRow("chkSolvenarNow") << S("chkSolvenarNow") << S("Solvenar Now") << S("Show/HideSolvenar Now Screen");
        QTest::newRow("chkRestrictList") << S("chkRestrictList") << S("Grab/Kill Lists") << S("Show/Hide grab/kill list screen");
        QTest::newRow("chkSchedule") << S("chkSchedule") << S("Timer Schedule") << S("Show/Hide timer schedule screen");
        QTest::newRow("chkTunesiftGrab") << S("chkTunesiftGrab") << S("Grab List On")
                                         << S("Check to cause Solvenar to record only those artists or songs which appear in the grab lists");
        QTest::newRow("chkTunesiftKill") << S("chkTunesiftKill") << S("Kill List On")
                                         << S("Check to cause Solvenar to never record those artists or songs which appear in the kill lists");
        QTest::newRow("chkWholecut") << S("chkWholecut") << S("Wholecut") << S("Ensure only complete songs are recorded");
        QTest::newRow("chkRadioOnAtExit") << S("chkRadioOnAtExit") << S("Radio On At Exit")
                                          << S("Check to cause Solvenar to leave the radio on and playing when exiting");
    }
    void checkBoxCaptionsAndTips()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, tip);
        const auto *box = m_window->findChild<QCheckBox *>(name);
        QVERIFY(box);
        QCOMPARE(box->text(), caption);
        QCOMPARE(box->toolTip(), tip);
        // On a window built without LoadSettings, every box starts unticked.
        QCOMPARE(box->isChecked(), false);
    }

    void buttonCaptions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tip");
        QTest::newRow("cmdRecord") << S("cmdRecord") << S("Record") << QString();
        QTest::newRow("cmdStop") << S("cmdStop") << S("Stop") << QString();
        QTest::newRow("cmdMixer") << S("cmdMixer") << S("Record Levels") << S("Show the recording mixer to adjust recording levels");
        QTest::newRow("cmdVUType") << S("cmdVUType") << S("VU Type") << S("Change type of VU meter");
        // Preset buttons have no caption or tip before presets load.
        QTest::newRow("first preset") << S("cmdPresetStation0") << QString() << QString();
        QTest::newRow("last preset") << S("cmdPresetStation11") << QString() << QString();
    }
    void buttonCaptions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, tip);
        const auto *button = m_window->findChild<QPushButton *>(name);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->toolTip(), tip);
    }

    void menuItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("mnuRecord") << S("mnuRecord") << S("&Record") << S("Ctrl+R") << false;
        QTest::newRow("mnuStop") << S("mnuStop") << S("&Stop") << S("Ctrl+S") << false;
        QTest::newRow("mnuExit") << S("mnuExit") << S("E&xit") << QString() << false;
        QTest::newRow("mnuChannels") << S("mnuChannels") << S("&Channel Listing") << S("Ctrl+H") << true;
        QTest::newRow("mnuReload") << S("mnuReload") << S("&Reload Channel Listing") << QString() << false;
        QTest::newRow("mnuLog") << S("mnuLog") << S("Recording &Log") << S("Ctrl+L") << true;
        QTest::newRow("mnuSchedule") << S("mnuSchedule") << S("&Timer Schedule") << S("Ctrl+T") << true;
        QTest::newRow("mnuSolvenarNow") << S("mnuSolvenarNow") << S("Solvenar &Now") << S("Ctrl+W") << true;
        QTest::newRow("mnuRestrictList") << S("mnuRestrictList") << S("Grab/Kill &Lists") << S("Ctrl+Q") << true;
        QTest::newRow("mnuWholecut") << S("mnuWholecut") << S("&Wholecut On") << S("Ctrl+Y") << true;
        QTest::newRow("mnuTunesiftGrab") << S("mnuTunesiftGrab") << S("&Grab List On") << S("Ctrl+U") << true;
        QTest::newRow("mnuTunesiftKill") << S("mnuTunesiftKill") << S("&Kill List On") << S("Ctrl+K") << true;
        QTest::newRow("mnuCueslice") << S("mnuCueslice") << S("&Cueslice On") << S("Ctrl+P") << true;
        QTest::newRow("mnuMute") << S("mnuMute") << S("Mute Au&dio") << S("Ctrl+D") << true;
        QTest::newRow("mnuRadioOnAtExit") << S("mnuRadioOnAtExit") << S("Radio On At E&xit") << S("Ctrl+E") << true;
        QTest::newRow("mnuPresets") << S("mnuPresets") << S("Edit &Presets") << S("Ctrl+B") << false;
        QTest::newRow("mnuCheckUpdatesAtStartup") << S("mnuCheckUpdatesAtStartup") << S("Check for &Updates at Startup") << QString() << true;
        QTest::newRow("mnuPreferences") << S("mnuPreferences") << S("&Configuration") << S("Ctrl+G") << false;
        QTest::newRow("mnuHelpWith") << S("mnuHelpWith") << S("Solvenar &Help") << QString() << false;
        QTest::newRow("mnuAbout") << S("mnuAbout") << S("&About") << QString() << false;
        QTest::newRow("mnuIntent") << S("mnuIntent") << S("&Statement of Intent") << QString() << false;
        QTest::newRow("mnuCheckUpdate") << S("mnuCheckUpdate") << S("Check for &Update") << QString() << false;
        QTest::newRow("mnuRadioID") << S("mnuRadioID") << S("My Radio &ID") << QString() << false;
    }
    void menuItems()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(bool, ticked);
        const auto *item = m_window->findChild<QAction *>(name);
        QVERIFY(item);
        QCOMPARE(item->text(), caption);
        // PortableText gives "Ctrl+R" on every platform, and an item without a shortcut gives an
        // empty string.
        QCOMPARE(item->shortcut().toString(QKeySequence::PortableText), shortcut);
        // The ticked column says which items are checkable; on a fresh window none is checked and
        // all are enabled.
        QCOMPARE(item->isCheckable(), ticked);
        QCOMPARE(item->isChecked(), false);
        QCOMPARE(item->isEnabled(), true);
    }

    void menuTwinFlipsItsBoxAndTheBoxKeepsTheTick()
    {
        frmSolvenar &w = *m_window;
        // Triggering the menu item flips the box and the tick together. Unticking the box clears
        // the tick, and setChkSchedule(1) ticks mnuSchedule.
        w.mnuTunesiftKill->trigger();
        QCOMPARE(w.chkTunesiftKill->isChecked(), true);
        QCOMPARE(w.mnuTunesiftKill->isChecked(), true);
        w.chkTunesiftKill->setChecked(false);
        QCOMPARE(w.mnuTunesiftKill->isChecked(), false);
        w.setChkSchedule(1);
        QCOMPARE(w.mnuSchedule->isChecked(), true);
    }

    void grabSwitchIsReadFromTheBoxLive()
    {
        frmSolvenar &w = *m_window;
        // CheckGrab reads the box on each call. A nonzero ScheduleIndex puts the schedule's
        // ActiveMatchGrab in charge: index 4 with it false gives false even though the box is
        // ticked. Index 0 hands control back to the box.
        QCOMPARE(w.CheckGrab(), false);
        w.chkTunesiftGrab->setChecked(true);
        QCOMPARE(w.CheckGrab(), true);
        w.schedule().ScheduleIndex = 4;
        w.schedule().ActiveMatchGrab = false;
        QCOMPARE(w.CheckGrab(), false);
        w.schedule().ScheduleIndex = 0;
        QCOMPARE(w.CheckGrab(), true);
    }

    void fileDirGetsItsTrailingSeparator_data()
    {
        // A backslash is appended unless the path already ends in one or in a slash, so
        // "/srv/radio" gains one. Empty input becomes the default output folder rather than a lone
        // separator.
        QTest::addColumn<QString>("assigned");
        QTest::addColumn<QString>("expected");
        QTest::newRow("without backslash") << S("/srv/radio") << S("/srv/radio\\");
        QTest::newRow("with backslash") << S("/srv/radio\\") << S("/srv/radio\\");
        QTest::newRow("with slash") << S("/srv/radio/") << S("/srv/radio/");
        QTest::newRow("empty becomes the default folder, not the root") << QString() << paths::defaultOutputFolder();
    }
    void fileDirGetsItsTrailingSeparator()
    {
        QFETCH(QString, assigned);
        QFETCH(QString, expected);
        m_window->setFileDir(assigned);
        QCOMPARE(m_window->FileDir(), expected);
    }

    void fileFormatChangeStopsRecording_data()
    {
        QTest::addColumn<QString>("assigned");
        QTest::addColumn<int>("stops");
        QTest::addColumn<QString>("kept");
        QTest::newRow("same format") << S("MP3") << 0 << S("MP3");
        QTest::newRow("same name in other case") << S("mp3") << 0 << S("MP3");
        QTest::newRow("other format") << S("OGG") << 1 << S("OGG");
        QTest::newRow("other format in other case") << S("wav") << 1 << S("WAV");
    }
    void fileFormatChangeStopsRecording()
    {
        QFETCH(QString, assigned);
        QFETCH(int, stops);
        QFETCH(QString, kept);
        frmSolvenar &w = *m_window;
        // Set before the stop handler is installed, so this first assignment is not counted.
        w.setFileFormat(S("MP3"));
        int stopped = 0;
        w.setStopHandler([&] { ++stopped; });
        // Names compare regardless of case and are kept in upper case. After MP3, "mp3" stops
        // nothing, while "wav" stops once and is stored as "WAV".
        w.setFileFormat(assigned);
        QCOMPARE(stopped, stops);
        QCOMPARE(w.FileFormat(), kept);
    }

    void recordAccessorsHandWholeCopies()
    {
        frmSolvenar &w = *m_window;
        // MP3Format hands out a copy: setting the copy to 320 leaves the window at the default 160
        // until setMP3Format takes the copy.
        w.setMP3Format(MP3Options::defaults());
        MP3Options copy = w.MP3Format();
        copy.Bitrate = 320;
        QCOMPARE(w.MP3Format().Bitrate, 160);
        w.setMP3Format(copy);
        QCOMPARE(w.MP3Format().Bitrate, 320);
        QCOMPARE(w.MP3Format(), copy);
    }

    void isLoadedComparesNamesExactly()
    {
        frmSolvenar &w = *m_window;
        // The main window is registered from the start. windowLoaded adds a name with its widget,
        // and names keep the order they were registered in.
        QCOMPARE(w.IsLoaded(S("frmSolvenar")), true);
        QCOMPARE(w.IsLoaded(S("frmChannels")), false);
        {
            QWidget channels;
            w.windowLoaded(S("frmChannels"), &channels);
            QWidget log;
            w.windowLoaded(S("frmLog"), &log);
            QCOMPARE(w.IsLoaded(S("frmChannels")), true);
            // Lookup is case-sensitive, so "frmchannels" is not found.
            QCOMPARE(w.IsLoaded(S("frmchannels")), false);
            QCOMPARE(w.Windows().names(), (QStringList{S("frmSolvenar"), S("frmChannels"), S("frmLog")}));
            // windowUnloaded removes the entry by its widget pointer.
            w.windowUnloaded(&log);
            QCOMPARE(w.IsLoaded(S("frmLog")), false);
        }
        // A destroyed window is no longer loaded.
        QCOMPARE(w.IsLoaded(S("frmChannels")), false);
        // channels was never unloaded by hand, yet leaving the block drops it from the registry.
        QCOMPARE(w.Windows().names(), QStringList{S("frmSolvenar")});
    }

    void recordingStatusFollowsTheFlags_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<bool>("expected");
        QTest::newRow("idle") << false << false << false;
        QTest::newRow("recording") << true << false << true;
        QTest::newRow("waiting for next song") << true << true << true;
    }
    void recordingStatusFollowsTheFlags()
    {
        QFETCH(bool, on);
        QFETCH(bool, waiting);
        QFETCH(bool, expected);
        AppState &st = m_window->state();
        // Both unit flags are set together. When on, the status is true whether or not the window
        // waits for the next song; when off, it is false.
        st.RecordOn1 = st.RecordOn2 = on;
        st.WaitingForNextSong = waiting;
        QCOMPARE(m_window->GetRecordingStatus(), expected);
    }

    void positionRestore_data()
    {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("onPrimary");
        QTest::addColumn<QPoint>("expected");
        // top is y and left is x. A top of -300 clamps to 0, a left of 150 twips is 10 pixels, and
        // 450 and 600 twips are 30 and 40.
        QTest::newRow("negative top becomes 0") << S("-300") << S("150") << false << QPoint(10, 0);
        QTest::newRow("twips to pixels") << S("450") << S("600") << false << QPoint(40, 30);
        // 15000000 twips is a million pixels, past every screen.
        QTest::newRow("on no screen") << S("15000000") << S("15000000") << true << QPoint();
    }
    void positionRestore()
    {
        QFETCH(QString, top);
        QFETCH(QString, left);
        QFETCH(bool, onPrimary);
        QFETCH(QPoint, expected);
        SettingsSection s(*m_store, S("Halvering"), S("Solvenar"));
        QVERIFY(s.write(S("MainTop"), top));
        QVERIFY(s.write(S("MainLeft"), left));
        m_window->LoadSettings();
        if (onPrimary) {
            // Moved onto the primary screen whole, at the edges it lay beyond.
            m_window->show();
            const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
            // The frame's bottom-right lands on the primary screen's available bottom-right, so
            // the window comes back inside the screen whole.
            QCOMPARE(m_window->frameGeometry().bottomRight(), available.bottomRight());
            return;
        }
        QCOMPARE(m_window->pos(), expected);
    }

    void placementKeepsPositionsOnAScreen()
    {
        const QRect second(1920, 0, 1280, 1024);
        const QRect primary(0, 30, 1920, 1050);
        // A rect already inside its screen is unchanged. A rect at 3300 with width 600 overruns a
        // screen that ends at 1920, so x becomes 1920 − 600 = 1320. A rect at (-5, 10) is pushed
        // to the available top-left (0, 30).
        QCOMPARE(placement::fitted(QRect(2000, 500, 600, 400), second).topLeft(), QPoint(2000, 500));
        QCOMPARE(placement::fitted(QRect(3300, 500, 600, 400), primary).topLeft(), QPoint(1320, 500));
        QCOMPARE(placement::fitted(QRect(-5, 10, 600, 400), primary).topLeft(), QPoint(0, 30));
        // 15 twips per pixel, in both directions.
        QCOMPARE(placement::twipsToPixels(1500), 100);
        QCOMPARE(placement::pixelsToTwips(100), 1500);
    }

    void storedChannelOutsideTheReceiversRangeIsNeverTuned_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("tuned");
        // 255 is kept, while a value above a byte, zero, a negative number or text all load as 0.
        QTest::newRow("in range") << S("255") << 255;
        QTest::newRow("above a byte") << S("300") << 0;
        QTest::newRow("zero") << S("0") << 0;
        QTest::newRow("negative") << S("-4") << 0;
        QTest::newRow("not a number") << S("abc") << 0;
    }
    void storedChannelOutsideTheReceiversRangeIsNeverTuned()
    {
        QFETCH(QString, stored);
        QFETCH(int, tuned);
        SettingsSection section(*m_store, S("Halvering"), S("Solvenar"));
        QVERIFY(section.write(S("Channel"), stored));
        m_window->LoadSettings();
        QCOMPARE(m_window->ChannelNumber(), tuned);
    }

    void unitSelectsItsOwnSection()
    {
        SettingsSection unit2(*m_store, S("Halvering"), S("Solvenar2"));
        QVERIFY(unit2.write(S("Channel"), S("8")));
        // Applied before LoadSettings, so loading reads unit 2's own section and its channel 8;
        // the log also learns the unit and the debug mode.
        CommandLine c = CommandLine::parse(S("/multi 2 /debug"));
        m_window->applyCommandLine(c);
        m_window->LoadSettings();
        QCOMPARE(m_window->MultiUnit(), S("2"));
        QCOMPARE(m_window->Settings()->section(), S("Solvenar2"));
        QCOMPARE(m_window->ChannelNumber(), 8);
        QCOMPARE(m_log->multiUnit(), S("2"));
        QCOMPARE(m_log->debugMode(), true);
    }

    void trayClickBringsTheMainWindowBack()
    {
        frmSolvenar &w = *m_window;
        // The window is registered with the tray, then minimised and hidden. A Trigger activation
        // must show it again, not minimised, with its tip kept.
        w.tray().add(&w);
        w.tray().setTip(S("Solvenar"));
        w.showMinimized();
        w.hide();
        emit w.tray().systemTrayIcon()->activated(QSystemTrayIcon::Trigger);
        QVERIFY(w.isVisible());
        QVERIFY(!w.isMinimized());
        QCOMPARE(w.tray().systemTrayIcon()->toolTip(), S("Solvenar"));
    }

    void withoutATrayTheWindowNeverHides()
    {
        frmSolvenar &w = *m_window;
        w.tray().add(&w);
        w.setTaskBarMinimized(false);
        // With TaskBarMinimized off, hiding into the tray depends on whether a tray exists; with
        // it on, the window never hides.
        QCOMPARE(w.mayHideIntoTray(), QSystemTrayIcon::isSystemTrayAvailable());
        w.setTaskBarMinimized(true);
        QCOMPARE(w.mayHideIntoTray(), false);
    }

    void devicesAndTheirLogLine()
    {
        QSignalSpy logged(m_log.get(), &AppLog::lineLogged);
        // Device 2 is chosen before listing.
        m_window->setInputDevice(2);
        const std::vector<audio::AudioInput> inputs{
            {S("default"), S("default"), true}, {S("Busy"), S("hw:0"), false}, {S("Card"), S("hw:1"), true}};
        const InputReport r = m_window->ListInputs(inputs);
        QCOMPARE(m_window->Devices(), S("default#0%Card#2%"));
        QCOMPARE(r.available, 2);
        // Exactly one log line, naming the chosen Card.
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged[0][0].toString().endsWith(S("Using input device: Card")), qPrintable(logged[0][0].toString()));
    }

    void devicesFromTheRealAlsaList()
    {
        // Whatever the system reports is used; only the shape of the result is checked.
        const std::vector<audio::AudioInput> inputs = audio::listAudioInputs();
        QSignalSpy logged(m_log.get(), &AppLog::lineLogged);
        m_window->ListInputs(inputs);
        QCOMPARE(logged.size(), 1);
        // With no device chosen, the line names default.
        QVERIFY(logged[0][0].toString().endsWith(S("Using input device: default")));
        // Devices starts with default#0% exactly when the first listed input is available.
        QCOMPARE(m_window->Devices().startsWith(S("default#0%")), inputs.front().available);
    }

private:
    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<AppLog> m_log;
    std::unique_ptr<frmSolvenar> m_window;
};

QTEST_MAIN(tst_frmSolvenar)
#include "tst_frmSolvenar.moc"
