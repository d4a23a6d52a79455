/*
 * Tests the main window's channel side against the receiver emulator: Ctrl+function-key preset
 * tuning, the preset editor (opening, saving, the close prompt, list widths), preset keys typed in
 * the channel listing, double-clicks that fill the kill and grab lists, and the now-playing window
 * at shutdown. Each test gets a fresh folder, settings store, log, emulator, main window, receiver
 * link, channel guide, listing and ChannelWindows from init; cleanup tears them down. Channels
 * reach the listing through the guide's info as if the receiver had reported them.
 * selectFramesSent reads back which tune commands reached the emulator.
 */
#include "app/ChannelWindows.h"
#include "app/frmSolvenar.h"
#include "support/Answers.h"
#include "channels/frmChannels.h"
#include "channels/frmPresets.h"
#include "channels/frmSolvenarNow.h"
#include "emulator/ReceiverEmulator.h"
#include "platform/AppLog.h"
#include "platform/ChannelGrid.h"
#include "platform/Clock.h"
#include "platform/SystemSound.h"
#include "receiver/ChannelGuide.h"
#include "receiver/Frames.h"
#include "receiver/ReceiverLink.h"
#include "receiver/TextFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace solvenar;
using solvenar::test::Answers;

// The main window with the receiver (the emulator), the channel listing and the grab/kill, preset
// and now-playing windows joined to it.
class tst_ChannelWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ctrlFunctionKeysTuneThePresetsChannel_data();
    void ctrlFunctionKeysTuneThePresetsChannel();
    void anEmptyPresetOpensTheEditorAlsoWhileRecording();
    void savingDuringAPartialListingKeepsUntouchedPresets();
    void closingTheEditorAfterAChoiceAsksFirst();
    void thePresetListsShowTheWidestEntryWhole();
    void aPresetKeyTypedInTheListingTunes();
    void doubleClicksAddToTheListsInForce();
    void theNowPlayingBoxSurvivesTheShutdown();

private:
    void addChannel(int number, const QString &station, const QString &artist, const QString &song);
    QList<QByteArray> selectFramesSent() const;

    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<AppLog> m_log;
    std::unique_ptr<emulator::ReceiverEmulator> m_receiver;
    std::unique_ptr<frmSolvenar> m_window;
    std::unique_ptr<ReceiverLink> m_link;
    std::unique_ptr<ChannelGuide> m_guide;
    std::unique_ptr<frmChannels> m_listing;
    std::unique_ptr<ChannelWindows> m_windows;
};

void tst_ChannelWindows::init()
{
    // A fresh temporary folder per test. The two environment variables send the serial folder and
    // the data folder (log, Restriction.txt) into it, so no test sees another's files.
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    const QString serial = m_tmp->path() + QStringLiteral("/serial");
    QDir().mkpath(serial);
    qputenv("SOLVENAR_SERIAL_DIR", QFile::encodeName(serial));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_tmp->path() + QStringLiteral("/data")));
    m_store = std::make_unique<SettingsStore>(m_tmp->path() + QStringLiteral("/config"));
    m_log = std::make_unique<AppLog>(systemClock());
    m_receiver = std::make_unique<emulator::ReceiverEmulator>();
    // The emulator serves port 3, the same number the link is given below; init stops here if the
    // emulator cannot start.
    QVERIFY(m_receiver->start(serial, 3));

    m_window = std::make_unique<frmSolvenar>(*m_store, *m_log);
    m_link = std::make_unique<ReceiverLink>(m_window->state(), *m_log, systemClock());
    m_link->setPcrCOMPort(3);
    m_link->setPcrPortOpen(true);
    QVERIFY(m_link->pcrPortOpen());
    m_guide = std::make_unique<ChannelGuide>(m_window->state(), systemClock(), *m_log, *m_link);
    m_listing = std::make_unique<frmChannels>(m_window->state(), *m_window, systemSound());
    m_window->setChannelGuide(m_guide.get());
    m_window->setReceiverLink(m_link.get());
    m_windows = std::make_unique<ChannelWindows>(*m_window);
    m_window->setChannelListing(m_listing.get()); // after the windows: they join it when it comes
    m_listing->FormSetup();
    m_window->tmrUpdate().start();
    m_window->show();
}

void tst_ChannelWindows::cleanup()
{
    // Torn down in reverse order of creation, so the windows and listing go before the main
    // window, guide and link they were built on. The emulator is stopped before it is destroyed.
    m_windows.reset();
    m_listing.reset();
    m_guide.reset();
    m_link.reset();
    m_window.reset();
    m_receiver->stop();
    m_receiver.reset();
    m_log.reset();
    m_store.reset();
    m_tmp.reset();
}

// Feeds the guide as though the receiver had reported this channel; the genre is always "Pop".
void tst_ChannelWindows::addChannel(int number, const QString &station, const QString &artist, const QString &song)
{
    m_guide->info().ChannelInfoReceived(number, QStringLiteral("Pop"), station, artist, song);
}

// Keeps, in the order received, each frame that equals the select command for some channel from 1
// to 255; power, mute and other frames are dropped.
QList<QByteArray> tst_ChannelWindows::selectFramesSent() const
{
    QList<QByteArray> out;
    for (const auto &frame : m_receiver->receivedFrames()) {
        for (int channel = 1; channel <= 255; ++channel) {
            if (frame.bytes == frames::HexToBytes(frames::SelectChannelCmd(channel)))
                out << frame.bytes;
        }
    }
    return out;
}

// Only plain Ctrl with recording off tunes. Adding Shift or Alt, or recording on, must send no
// select frame and leave the channel at 0.
void tst_ChannelWindows::ctrlFunctionKeysTuneThePresetsChannel_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("recording");
    QTest::addColumn<bool>("tunes");
    QTest::newRow("Ctrl") << int(Qt::ControlModifier) << false << true;
    QTest::newRow("Ctrl+Shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << false << false;
    QTest::newRow("Ctrl+Alt") << int(Qt::ControlModifier | Qt::AltModifier) << false << false;
    QTest::newRow("while recording") << int(Qt::ControlModifier) << true << false;
}

void tst_ChannelWindows::ctrlFunctionKeysTuneThePresetsChannel()
{
    QFETCH(int, modifiers);
    QFETCH(bool, recording);
    QFETCH(bool, tunes);
    // Preset 3 holds "44 - X", so the channel to tune is 44, the number before " - ".
    m_window->Settings()->write(QStringLiteral("Preset3"), QStringLiteral("44 - X"));
    m_window->LoadPresets();
    QCOMPARE(m_window->cmdPresetStation[2]->toolTip(), QStringLiteral("Preset 3 (CTRL-F3)"));
    m_window->state().RecordOn1 = recording;
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Cleared so that only frames caused by the key press below are counted.
    m_receiver->clearReceivedFrames();

    // The key goes to the Record button, not the window, so the shortcut must work whichever
    // control has focus.
    QTest::keyClick(m_window->cmdRecord, Qt::Key_F3, Qt::KeyboardModifiers(modifiers));
    if (tunes) {
        QVERIFY(m_receiver->waitForFrames(1, 5000));
        QCOMPARE(selectFramesSent(), QList<QByteArray>{frames::HexToBytes(frames::SelectChannelCmd(44))});
        QCOMPARE(m_window->ChannelNumber(), 44);
    } else {
        // Gives any stray select frame 200 ms to arrive before checking that none did.
        QTest::qWait(200);
        QCOMPARE(selectFramesSent(), QList<QByteArray>());
        QCOMPARE(m_window->ChannelNumber(), 0);
    }
    // A preset that holds a channel tunes or does nothing; it never opens the editor.
    QVERIFY(!m_windows->presetEditor());
}

void tst_ChannelWindows::anEmptyPresetOpensTheEditorAlsoWhileRecording()
{
    // Preset 8 (index 7) was never stored, so its button opens the editor even though recording is
    // on.
    m_window->LoadPresets();
    m_window->state().RecordOn1 = true;
    m_window->cmdPresetStation[7]->click();
    QVERIFY(m_windows->presetEditor());
    QVERIFY(m_windows->presetEditor()->isVisible());
    frmPresets *editor = m_windows->presetEditor();
    // The Presets menu brings up the editor that is already open instead of making a second one.
    m_window->mnuPresets->trigger();
    QCOMPARE(m_windows->presetEditor(), editor);
    QCOMPARE(selectFramesSent(), QList<QByteArray>());
}

void tst_ChannelWindows::savingDuringAPartialListingKeepsUntouchedPresets()
{
    // Channel 200 is not in the listing, and the value has trailing spaces and an ampersand.
    // Preset 2's stored name differs from the listing's "X" for channel 44.
    const QString far = QStringLiteral("200 - Far & Away  ");
    m_window->Settings()->write(QStringLiteral("Preset1"), far);
    m_window->Settings()->write(QStringLiteral("Preset2"), QStringLiteral("44 - Old Name"));
    m_window->Settings()->write(QStringLiteral("Preset3"), QStringLiteral("45 - Y"));
    addChannel(45, QStringLiteral("Y"), QStringLiteral("A"), QStringLiteral("S"));
    addChannel(44, QStringLiteral("X"), QStringLiteral("B"), QStringLiteral("T"));
    m_window->LoadPresets();
    m_windows->showPresets();
    frmPresets *editor = m_windows->presetEditor();
    QComboBox *first = editor->cboPreset(0);
    QCOMPARE(first->count(), 3);
    // Three entries: "No Preset", then 45 and 44 in the order the channels were added to the
    // listing, not by number.
    QCOMPARE(first->itemText(1), QStringLiteral("45 - Y")); // in the listing's order
    QCOMPARE(first->currentText(), QStringLiteral("No Preset"));
    QCOMPARE(editor->cboPreset(1)->currentText(), QStringLiteral("44 - X"));

    // The user picks 44 for preset 4 and "No Preset" for preset 3.
    editor->cboPreset(3)->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to stand in
    // for the user's choice and mark the editor changed.
    emit editor->cboPreset(3)->activated(2);
    editor->cboPreset(2)->setCurrentIndex(0);
    emit editor->cboPreset(2)->activated(0);
    QVERIFY(editor->Changed());
    editor->cmdSave()->click();

    // Presets the user did not touch are written back exactly as stored, even ones the listing
    // lacks or names differently. A preset set to "No Preset" is stored as an empty string.
    QCOMPARE(m_window->Settings()->value(QStringLiteral("Preset1")), std::optional<QString>(far));
    QCOMPARE(m_window->Settings()->value(QStringLiteral("Preset2")), std::optional<QString>(QStringLiteral("44 - Old Name")));
    QCOMPARE(m_window->Settings()->value(QStringLiteral("Preset3")), std::optional<QString>(QString()));
    QCOMPARE(m_window->Settings()->value(QStringLiteral("Preset4")), std::optional<QString>(QStringLiteral("44 - X")));
    QCOMPARE(m_window->presetCaption(0), far);
    // On the button the ampersand is doubled so it shows literally instead of marking a shortcut
    // letter.
    QCOMPARE(m_window->cmdPresetStation[0]->text(), QStringLiteral("200 - Far && Away  "));
    QCOMPARE(m_window->presetCaption(3), QStringLiteral("44 - X"));
    // The editor goes away after saving, but not necessarily at once, hence the retrying check.
    QTRY_VERIFY(!m_windows->presetEditor());
}

// Each list shows the highest channel with a full station name whole.
void tst_ChannelWindows::thePresetListsShowTheWidestEntryWhole()
{
    // Channel 255 with a full-length station name gives the widest entry each list must show.
    addChannel(150, QStringLiteral("Comedy Hour"), QStringLiteral("A"), QStringLiteral("S"));
    addChannel(255, textfields::full(), QStringLiteral("B"), QStringLiteral("T"));
    m_windows->showPresets();
    frmPresets *editor = m_windows->presetEditor();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    for (int i = 0; i < 12; ++i) {
        QComboBox *list = editor->cboPreset(i);
        QStyleOptionComboBox option;
        option.initFrom(list);
        // The style's edit-field rectangle excludes the frame and the drop-down arrow, so the text
        // width is compared with the space the text really gets.
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        for (const QString &entry : {QStringLiteral("150 - Comedy Hour"), QStringLiteral("255 - ") + textfields::full()})
            QVERIFY2(list->fontMetrics().horizontalAdvance(entry) <= field.width(),
                     qPrintable(QStringLiteral("%1: %2 > %3").arg(entry).arg(list->fontMetrics().horizontalAdvance(entry)).arg(field.width())));
    }
    editor->close();
}

void tst_ChannelWindows::closingTheEditorAfterAChoiceAsksFirst()
{
    addChannel(45, QStringLiteral("Y"), QStringLiteral("A"), QStringLiteral("S"));
    m_window->mnuPresets->trigger();
    frmPresets *editor = m_windows->presetEditor();
    QVERIFY(editor);
    editor->cboPreset(4)->setCurrentIndex(1);
    emit editor->cboPreset(4)->activated(1);
    Answers answers;
    // Answers are queued before the prompt appears and are given to it in turn.
    answers.press(QMessageBox::Cancel);
    editor->close();
    QCOMPARE(answers.asked, QStringList{QStringLiteral("Save Preset Changes: You have made changes, do you want to save "
                                                       "your changes first?")});
    // Cancel at the prompt keeps the editor open with the user's choice still in place.
    QVERIFY(m_windows->presetEditor() && editor->isVisible());
    QCOMPARE(editor->cboPreset(4)->currentText(), QStringLiteral("45 - Y"));
    // No at the second prompt closes without saving: Preset5 stays unwritten, while the window
    // position (PresetTop) is still stored.
    answers.press(QMessageBox::No);
    editor->cmdCancel()->click();
    QTRY_VERIFY(!m_windows->presetEditor());
    QVERIFY(!m_window->Settings()->value(QStringLiteral("Preset5")).has_value());
    QVERIFY(m_window->Settings()->value(QStringLiteral("PresetTop")).has_value());
}

void tst_ChannelWindows::aPresetKeyTypedInTheListingTunes()
{
    m_window->Settings()->write(QStringLiteral("Preset12"), QStringLiteral("7 - Seven"));
    m_window->LoadPresets();
    m_listing->show();
    m_listing->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_listing.get()));
    m_listing->grdChannels().setFocus();
    // Ctrl+F12 typed in the listing's grid tunes preset 12's channel 7; tuning is not immediate,
    // so the check retries.
    QTest::keyClick(&m_listing->grdChannels(), Qt::Key_F12, Qt::ControlModifier);
    QTRY_COMPARE(m_window->ChannelNumber(), 7);
    QVERIFY(m_receiver->waitForFrames(1, 5000));
    QCOMPARE(selectFramesSent(), QList<QByteArray>{frames::HexToBytes(frames::SelectChannelCmd(7))});
}

void tst_ChannelWindows::doubleClicksAddToTheListsInForce()
{
    addChannel(5, QStringLiteral("Rock"), QStringLiteral("Band"), QStringLiteral("Tune"));
    addChannel(6, QStringLiteral("Jazz"), QStringLiteral("Trio"), QStringLiteral("Blue"));
    m_window->setChannelNumber(5);
    QVERIFY(!m_window->restrictions().IsInKillList(QStringLiteral("Band"), QString()));

    Answers answers;
    // Answering with cmdResult2 when the artist of tuned channel 5 is double-clicked puts "Band"
    // in the kill list.
    answers.click(QStringLiteral("cmdResult2"));
    QTest::mouseDClick(m_window->lblArtist, Qt::LeftButton);
    QVERIFY(answers.done());
    QVERIFY(m_window->restrictions().IsInKillList(QStringLiteral("Band"), QString()));

    // A song cell of the listing: the tuned channel's row is selected again.
    m_listing->show();
    ChannelGrid &grid = m_listing->grdChannels();
    // channelAt counts grid rows from 1, while item() counts from 0, hence row - 1; column 3 holds
    // the song.
    int row = 1;
    while (grid.channelAt(row) != 6)
        ++row;
    answers.click(QStringLiteral("cmdResult1"));
    const QPoint song = grid.visualItemRect(grid.item(row - 1, 3)).center();
    // A single click first selects channel 6's row, then the double-click asks; cmdResult1 puts
    // the song "Blue" in the grab list.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, song);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, song);
    QTRY_VERIFY(answers.done());
    QVERIFY(m_window->restrictions().IsInGrabList(QString(), QStringLiteral("Blue")));
    // After the dialog the listing selects tuned channel 5's row again, and the 400 ms wait shows
    // that no tune to channel 6 follows.
    QCOMPARE(grid.channelAt(grid.Row()), 5);
    QTest::qWait(400);
    QCOMPARE(m_window->ChannelNumber(), 5);

    QFile file(m_tmp->path() + QStringLiteral("/data/Solvenar/Restriction.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // One line per entry, ended by CR LF, in the order added: the kill entry "Band" with prefix 2,
    // then the grab entry "Blue" with prefix 1.
    QCOMPARE(file.readAll(), QByteArrayLiteral("2Band\r\n1Blue\r\n"));
}

void tst_ChannelWindows::theNowPlayingBoxSurvivesTheShutdown()
{
    // Ticking the box opens the now-playing window and stores "1".
    m_window->chkSolvenarNowBox->setChecked(true);
    QVERIFY(m_windows->solvenarNow());
    QCOMPARE(m_window->Settings()->value(QStringLiteral("SolvenarNow")), std::optional<QString>(QStringLiteral("1")));
    // A close during shutdown leaves the tick and the stored "1" as they were, so the window
    // returns at the next start; its position is still saved.
    m_window->state().AppQuitting = true;
    m_windows->solvenarNow()->close();
    QCOMPARE(m_window->chkSolvenarNow(), 1);
    QCOMPARE(m_window->Settings()->value(QStringLiteral("SolvenarNow")), std::optional<QString>(QStringLiteral("1")));
    QVERIFY(m_window->Settings()->value(QStringLiteral("BigFormTop")).has_value());

    // The user's own close unticks the box.
    m_window->state().AppQuitting = false;
    // Waits until the shutdown-closed window is gone before opening it again by unticking and
    // ticking the box.
    QTRY_VERIFY(!m_windows->solvenarNow());
    m_window->setChkSolvenarNow(0);
    m_window->setChkSolvenarNow(1);
    QVERIFY(m_windows->solvenarNow());
    // A close by the user, not during shutdown, unticks the box and stores "0".
    m_windows->solvenarNow()->close();
    QCOMPARE(m_window->chkSolvenarNow(), 0);
    QCOMPARE(m_window->Settings()->value(QStringLiteral("SolvenarNow")), std::optional<QString>(QStringLiteral("0")));
}

QTEST_MAIN(tst_ChannelWindows)
#include "tst_ChannelWindows.moc"
