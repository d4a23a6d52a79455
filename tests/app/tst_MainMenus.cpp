/*
 * Tests the main window's menu items, option boxes and buttons offscreen: that every option is
 * written to the settings at once, the question asked before Wholecut is turned off, mute frames
 * sent to the receiver emulator only while not recording, the channel listing and reload items,
 * Record and Stop items that follow their buttons, companion windows reached through the window's
 * hooks, VU display cycling, and the statement and help items. Message boxes are scripted and
 * system sounds recorded through menus(), so no dialog blocks and no sound plays. ReceiverRig
 * supplies the temporary folder, log, clock and receiver link that each test builds its window on.
 */
#include "ScriptedMessageBoxes.h"
#include "support/ReceiverRig.h"

#include "app/MainMenus.h"
#include "app/frmSolvenar.h"
#include "channels/frmChannels.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/SystemSound.h"
#include "platform/audio/LevelDisplay.h"
#include "receiver/ChannelGuide.h"
#include "receiver/Frames.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace solvenar;
using solvenar::testing::ScriptedMessageBoxes;

namespace {

// Short helper that makes a QString from UTF-8 text.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Records the names of the sounds asked for instead of playing them.
class HeardSounds final : public SystemSound
{
public:
    void play(const QString &name) override { played << name; }
    QStringList played;
};

} // namespace

// The main window's menus and option boxes, offscreen, with the receiver emulator behind the link.
class tst_MainMenus : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyOptionIsWrittenAtOnce_data();
    void everyOptionIsWrittenAtOnce();
    void wholecutQuestion_data();
    void wholecutQuestion();
    void wholecutIsLeftAloneWhileLoading();
    void muteTalksToTheReceiverOnlyWhileIdle();
    void closingTheListingWritesItsBox();
    void reloadMakesTheExitSaveRemoveTheChannelList();
    void recordAndStopItemsFollowTheirButtons();
    void editorThatKeepsItselfOpenKeepsItsTick();
    void companionBoxesCallTheirWindows();
    void vuTypeCyclesThroughTheFiveDisplays();
    void statementOfIntentAndHelp();

private:
    SettingsSection &settings() { return *m_window->Settings(); }

    std::unique_ptr<testing::ReceiverRig> m_rig;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<frmSolvenar> m_window;
    ScriptedMessageBoxes m_boxes;
    HeardSounds m_sounds;
};

void tst_MainMenus::init()
{
    m_rig = std::make_unique<testing::ReceiverRig>();
    m_store = std::make_unique<SettingsStore>(m_rig->dir.path() + S("/config"));
    m_window = std::make_unique<frmSolvenar>(*m_store, m_rig->log);
    // Both helpers are members that outlive a single test, so replies, shown boxes and sounds from
    // the previous test are cleared here.
    m_boxes = {};
    m_sounds.played.clear();
    m_window->menus().setMessageBoxes(m_boxes);
    m_window->menus().setSystemSound(m_sounds);
}

void tst_MainMenus::cleanup()
{
    // Window first, then the store and rig it was built on.
    m_window.reset();
    m_store.reset();
    m_rig.reset();
}

void tst_MainMenus::everyOptionIsWrittenAtOnce_data()
{
    QTest::addColumn<QString>("control"); // a box is clicked, an item triggered
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // Boxes for Cueslice, Wholecut and RadioOnAtExit write True and False, the others 1 and 0; a
    // box and an item that share a key must write it the same way.
    QTest::newRow("Cueslice item") << S("mnuCueslice") << S("Cueslice") << S("True") << S("False");
    QTest::newRow("updates item") << S("mnuCheckUpdatesAtStartup") << S("CheckUpdatesAtStartup") << S("True") << S("False");
    QTest::newRow("radio box") << S("chkRadioOnAtExit") << S("RadioOnAtExit") << S("True") << S("False");
    QTest::newRow("radio item") << S("mnuRadioOnAtExit") << S("RadioOnAtExit") << S("True") << S("False");
    QTest::newRow("wholecut box") << S("chkWholecut") << S("Wholecut") << S("True") << S("False");
    QTest::newRow("log box") << S("chkRecordLog") << S("RecordLog") << S("1") << S("0");
    QTest::newRow("log item") << S("mnuLog") << S("RecordLog") << S("1") << S("0");
    QTest::newRow("now-playing box") << S("chkSolvenarNow") << S("SolvenarNow") << S("1") << S("0");
    QTest::newRow("listing item") << S("mnuChannels") << S("ChannelListing") << S("1") << S("0");
}

void tst_MainMenus::everyOptionIsWrittenAtOnce()
{
    QFETCH(QString, control);
    QFETCH(QString, key);
    QFETCH(QString, first);
    QFETCH(QString, second);
    // A name not found as a check box is taken to be an action.
    const auto press = [&] {
        if (auto *box = m_window->findChild<QCheckBox *>(control))
            box->click();
        else
            m_window->findChild<QAction *>(control)->trigger();
    };
    press();
    // Values are read back at once, with no save or close in between, which is what proves the
    // write happens on the press itself.
    QCOMPARE(settings().value(key), std::optional<QString>(first));
    press();
    QCOMPARE(settings().value(key), std::optional<QString>(second));
}

void tst_MainMenus::wholecutQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("stored");
    QTest::newRow("No keeps complete songs only") << int(QMessageBox::No) << true << S("True");
    QTest::newRow("Yes turns it off") << int(QMessageBox::Yes) << false << S("False");
}

void tst_MainMenus::wholecutQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, on);
    QFETCH(QString, stored);
    frmSolvenar &w = *m_window;
    // Ticking the box asks nothing, as the next check confirms; the question comes only when the
    // item turns the option off.
    w.chkWholecut->setChecked(true);
    QCOMPARE(m_boxes.shown.size(), 0);
    // The queued answer is what the scripted box returns to that question.
    m_boxes.answers = {static_cast<QMessageBox::StandardButton>(answer)};
    w.mnuWholecut->trigger();
    QCOMPARE(m_boxes.titles(), QStringList{S("Disable Wholecut")});
    QCOMPARE(m_boxes.shown.first().icon, QMessageBox::Warning);
    QVERIFY(m_boxes.shown.first().text.startsWith(S("Unchecking this option will allow Solvenar to record songs")));
    QCOMPARE(w.chkWholecut->isChecked(), on);
    QCOMPARE(w.mnuWholecut->isChecked(), on);
    QCOMPARE(w.Wholecut(), on);
    QCOMPARE(settings().value(S("Wholecut")), std::optional<QString>(stored));
}

void tst_MainMenus::wholecutIsLeftAloneWhileLoading()
{
    frmSolvenar &w = *m_window;
    // While Loading is set, box changes neither ask, change the options nor write the settings.
    w.state().Loading = true;
    w.chkWholecut->setChecked(true);
    w.chkWholecut->setChecked(false);
    w.chkRadioOnAtExit->setChecked(true);
    QCOMPARE(m_boxes.shown.size(), 0);
    QCOMPARE(w.Wholecut(), false);
    QCOMPARE(w.RadioOnAtExit(), false);
    QCOMPARE(settings().value(S("Wholecut")), std::nullopt);
    QCOMPARE(settings().value(S("RadioOnAtExit")), std::nullopt);
}

void tst_MainMenus::muteTalksToTheReceiverOnlyWhileIdle()
{
    QVERIFY(m_rig->connect());
    frmSolvenar &w = *m_window;
    w.setReceiverLink(m_rig->link.get());
    // The expected frames are built from the same command constants the program uses.
    const QByteArray muteOn = frames::HexToBytes(frames::MuteOnCmd);
    const QByteArray muteOff = frames::HexToBytes(frames::MuteOffCmd);

    w.mnuMute->trigger();
    QCOMPARE(w.mnuMute->isChecked(), true);
    // The frame reaches the emulator asynchronously, so the check polls.
    QTRY_VERIFY(m_rig->sent().contains(muteOn));

    // While recording, Ctrl+D only sounds: no frame, the tick stays.
    m_rig->receiver.clearReceivedFrames();
    w.state().RecordOn1 = true;
    w.mnuMute->trigger();
    QCOMPARE(m_sounds.played, QStringList{S("SystemAsterisk")});
    QCOMPARE(w.mnuMute->isChecked(), true);
    // Gives any frame time to arrive before checking that none did.
    QTest::qWait(100);
    QCOMPARE(m_rig->sent(), QList<QByteArray>());

    w.state().RecordOn1 = false;
    w.mnuMute->trigger();
    QCOMPARE(w.mnuMute->isChecked(), false);
    QTRY_VERIFY(m_rig->sent().contains(muteOff));
}

void tst_MainMenus::closingTheListingWritesItsBox()
{
    frmSolvenar &w = *m_window;
    // The listing lives on the stack and goes before the window at the end of the test.
    frmChannels listing(w.state(), w, m_sounds);
    w.setChannelListing(&listing);
    // Ticking through the setter both shows the listing and writes 1.
    w.setChkChannelListing(1);
    QVERIFY(listing.isVisible());
    QCOMPARE(settings().value(S("ChannelListing")), std::optional<QString>(S("1")));
    listing.close();
    QVERIFY(!listing.isVisible());
    QCOMPARE(w.chkChannelListing(), 0);
    QCOMPARE(w.mnuChannels->isChecked(), false);
    QCOMPARE(settings().value(S("ChannelListing")), std::optional<QString>(S("0")));
}

void tst_MainMenus::reloadMakesTheExitSaveRemoveTheChannelList()
{
    frmSolvenar &w = *m_window;
    ChannelGuide guide(w.state(), m_rig->clock, m_rig->log, *m_rig->link);
    w.setChannelGuide(&guide);
    ChannelTable &table = w.state().table;
    // A one-channel table: slot 1 holds channel 8, and ChannelIndex maps channel 8 back to slot 1.
    table.ChannelCount = 1;
    table.Channels[1] = ChannelRecord{8, S("Eights"), S("Pop"), {}, {}, true};
    table.ChannelIndex[8] = 1;
    table.Loaded = true;
    // The data folder must exist before SaveChannels can write the list.
    paths::ensureDataFolder();
    guide.SaveChannels();
    const QString file = guide.listFile().filePath();
    QVERIFY(QFile::exists(file));

    // Two triggers show the same notice twice and leave ReloadChannels set rather than toggling
    // it.
    for (int i = 0; i < 2; ++i)
        w.mnuReload->trigger();
    QCOMPARE(m_boxes.titles(), (QStringList{S("Reload Fresh Listing"), S("Reload Fresh Listing")}));
    QCOMPARE(m_boxes.shown.first().text, S("Channel listing will be reloaded next time Solvenar is started."));
    QCOMPARE(m_boxes.shown.first().icon, QMessageBox::NoIcon);
    QCOMPARE(w.state().ReloadChannels, true);

    // With ReloadChannels set, saving removes the list file instead of writing it.
    guide.SaveChannels();
    QVERIFY(!QFile::exists(file));
}

void tst_MainMenus::recordAndStopItemsFollowTheirButtons()
{
    frmSolvenar &w = *m_window;
    int recorded = 0;
    int stopped = 0;
    w.setRecordHandler([&] { ++recorded; });
    w.setStopHandler([&] { ++stopped; });
    // The Record item only acts while its button is enabled; the Stop button starts disabled, so
    // the first Stop does nothing.
    w.cmdRecord->setEnabled(false);
    w.mnuRecord->trigger();
    QCOMPARE(recorded, 0);
    w.cmdRecord->setEnabled(true);
    w.mnuRecord->trigger();
    QCOMPARE(recorded, 1);
    w.mnuStop->trigger();
    QCOMPARE(stopped, 0);
    w.cmdStop->setEnabled(true);
    w.mnuStop->trigger();
    QCOMPARE(stopped, 1);
}

// The list editor asked to close keeps itself open (its save question was cancelled): it sets the
// box back, and the box and its item end ticked with the editor shown.
void tst_MainMenus::editorThatKeepsItselfOpenKeepsItsTick()
{
    frmSolvenar &w = *m_window;
    QStringList calls;
    // Stands in for the list editor; when asked to close it ticks its box again, which reopens it.
    w.hooks().restrictList = [&](bool shown) {
        calls << (shown ? S("show") : S("unload"));
        if (!shown)
            w.setChkRestrictList(1);
    };
    w.mnuRestrictList->trigger();
    QCOMPARE(w.mnuRestrictList->isChecked(), true);
    // The second trigger asks the editor to close; the box it sets back shows it a third time, and
    // RestrictList ends with no value written.
    w.mnuRestrictList->trigger();
    QCOMPARE(calls, (QStringList{S("show"), S("unload"), S("show")}));
    QCOMPARE(w.chkRestrictList(), 1);
    QCOMPARE(w.mnuRestrictList->isChecked(), true);
    QCOMPARE(settings().value(S("RestrictList")), std::nullopt);
}

void tst_MainMenus::companionBoxesCallTheirWindows()
{
    frmSolvenar &w = *m_window;
    QStringList calls;
    // The inner hook keeps the name pointer, which stays valid because only string literals are
    // passed.
    const auto note = [&](const char *name) {
        return [&calls, name](bool shown) { calls << S(name) + (shown ? S(" shown") : S(" closed")); };
    };
    w.hooks().recordLog = note("log");
    w.hooks().solvenarNow = note("now");
    w.hooks().schedule = note("schedule");
    w.hooks().presets = [&] { calls << S("presets"); };
    w.hooks().configuration = [&] { calls << S("configuration"); };
    w.hooks().mixer = [&] { calls << S("mixer"); };
    w.hooks().about = [&] { calls << S("about"); };
    w.hooks().radioID = [&] { calls << S("radio ID"); };
    w.hooks().updateCheck = [&](bool atStartup) { calls << (atStartup ? S("update at start") : S("update")); };

    // Item and box toggle the same window: the first opens it and the second closes it; the
    // schedule item works the same way when pressed twice.
    w.mnuLog->trigger();
    w.chkRecordLogBox->click();
    w.mnuSolvenarNow->trigger();
    w.setChkSolvenarNow(0);
    w.mnuSchedule->trigger();
    w.mnuSchedule->trigger();
    w.mnuPresets->trigger();
    w.mnuPreferences->trigger();
    // Two clicks on the mixer call it twice, as it has no shown state to toggle.
    w.cmdMixer->click();
    w.cmdMixer->click();
    w.mnuAbout->trigger();
    w.mnuRadioID->trigger();
    // The menu check passes false for atStartup.
    w.mnuCheckUpdate->trigger();
    QCOMPARE(calls, (QStringList{S("log shown"), S("log closed"), S("now shown"), S("now closed"), S("schedule shown"),
                                 S("schedule closed"), S("presets"), S("configuration"), S("mixer"), S("mixer"),
                                 S("about"), S("radio ID"), S("update")}));
    QCOMPARE(w.mnuLog->isChecked(), false);
    QCOMPARE(w.mnuSolvenarNow->isChecked(), false);
}

void tst_MainMenus::vuTypeCyclesThroughTheFiveDisplays()
{
    frmSolvenar &w = *m_window;
    // The display is parented to the host and put in its layout, where the VU button finds it.
    auto *display = new audio::LevelDisplay(w.AudioDisplayHost);
    w.AudioDisplayHost->layout()->addWidget(display);
    // Starting from 2, the five clicks give 3, 4, 0, 1 and 2: after the last type it wraps to 0
    // and returns to the start.
    display->setDisplayType(2);
    QList<int> seen;
    for (int i = 0; i < 5; ++i) {
        w.cmdVUType->click();
        seen << display->displayType();
    }
    QCOMPARE(seen, (QList<int>{3, 4, 0, 1, 2}));
}

void tst_MainMenus::statementOfIntentAndHelp()
{
    frmSolvenar &w = *m_window;
    w.mnuIntent->trigger();
    QCOMPARE(m_boxes.titles(), QStringList{S("Solvenar Statement of Intent")});
    QCOMPARE(m_boxes.shown.first().text,
             S("Solvenar is intended for use as a timeshifting utility for personal use only.\n"
               "Distributing or otherwise making available MP3 files created by Solvenar is a crime."));
    QCOMPARE(m_boxes.shown.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    QString opened;
    // A document opener is put in so that no viewer is launched; the test only records the path.
    w.menus().setDocumentOpener([&](const QString &path) { opened = path; });
    w.mnuHelpWith->trigger();
    QVERIFY(opened.endsWith(S("/Documentation/Solvenar.html")));
    // Help shows no message box, so only the statement's box is counted.
    QCOMPARE(m_boxes.shown.size(), 1);

    // The document is there, beside the program (the tests run two folders below it).
    const QDir programFolder(QCoreApplication::applicationDirPath() + S("/../.."));
    // The program itself must sit there as an executable, which confirms the folder is the right
    // one.
    QVERIFY(QFileInfo(programFolder.filePath(S("solvenar"))).isExecutable());
    QFile help(programFolder.filePath(S("Documentation/Solvenar.html")));
    QVERIFY(help.open(QIODevice::ReadOnly));
    QVERIFY(help.readAll().contains("<title>Solvenar Help</title>"));
}

QTEST_MAIN(tst_MainMenus)
#include "tst_MainMenus.moc"
