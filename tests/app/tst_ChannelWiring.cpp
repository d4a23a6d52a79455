/*
 * Checks that the main window, the channel guide and the channel listing, all built on the
 * window's one state object, pass tuning, channel-info replies, the end of channel loading and key
 * presses to each other. init builds every object in dependency order over a temporary folder and
 * a manual clock, and joins the listing and guide to the window before FormSetup runs. cleanup
 * destroys them in reverse order, so each object goes before the objects passed to its
 * constructor.
 */
#include "app/frmSolvenar.h"
#include "channels/frmChannels.h"
#include "platform/AppLog.h"
#include "platform/ChannelGrid.h"
#include "platform/Clock.h"
#include "platform/SystemSound.h"
#include "receiver/ChannelGuide.h"
#include "receiver/ReceiverLink.h"

#include <QAction>
#include <QCheckBox>
#include <QSignalSpy>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace solvenar;

// The main window with the channel table's parts and the channel listing joined to it.
class tst_ChannelWiring : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tuningAndRepliesReachTheMainWindow();
    void enumerationEndPressesAPendingRecord();
    void channelListingBoxShowsAndHidesTheListing();
    void ctrlKeysInTheListingReachTheMainWindowsMenu();

private:
    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<AppLog> m_log;
    std::unique_ptr<frmSolvenar> m_window;
    std::unique_ptr<ReceiverLink> m_link;
    std::unique_ptr<ChannelGuide> m_guide;
    std::unique_ptr<frmChannels> m_listing;
};

void tst_ChannelWiring::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    // Points the platform's user data folder under the temporary directory, so files the program
    // writes land there rather than in the user's real data folder.
    qputenv("XDG_DATA_HOME", (m_tmp->path() + QStringLiteral("/data")).toUtf8());
    m_store = std::make_unique<SettingsStore>(m_tmp->path() + QStringLiteral("/config"));
    // A manual clock at a fixed moment keeps anything time-stamped the same from run to run.
    m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
    m_log = std::make_unique<AppLog>(*m_clock);
    m_window = std::make_unique<frmSolvenar>(*m_store, *m_log);
    m_link = std::make_unique<ReceiverLink>(m_window->state(), *m_log, *m_clock);
    m_guide = std::make_unique<ChannelGuide>(m_window->state(), *m_clock, *m_log, *m_link);
    m_listing = std::make_unique<frmChannels>(m_window->state(), *m_window, systemSound());
    m_window->setChannelListing(m_listing.get());
    m_window->setChannelGuide(m_guide.get());
    m_listing->FormSetup();
}

void tst_ChannelWiring::cleanup()
{
    // Reverse of the build order: the listing, guide and link hold parts of the window's state, so
    // they must go before the window, and the window before the log and store it was given.
    m_listing.reset();
    m_guide.reset();
    m_link.reset();
    m_window.reset();
    m_log.reset();
    m_clock.reset();
    m_store.reset();
    m_tmp.reset();
}

void tst_ChannelWiring::tuningAndRepliesReachTheMainWindow()
{
    // The first reply only puts channel 5 into the table, so the tuning below has a name to show;
    // the title stays bare because channel 5 was not yet current.
    m_guide->info().ChannelInfoReceived(5, QStringLiteral("Rock"), QStringLiteral("R&B Hits"), QStringLiteral("Band"),
                                        QStringLiteral("Tune"));
    m_window->setChannelNumber(5);
    QCOMPARE(m_window->ChannelNumber(), 5);
    QCOMPARE(m_window->lblChannel->text(), QStringLiteral("5: R&B Hits"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Solvenar"));
    // Channel 5 is the only channel the guide has heard of, so the listing's grid moves to its
    // row.
    QCOMPARE(m_listing->grdChannels().Row(), 1);

    // The same reply again, now that 5 is the tuned channel, is what fills the artist, song and
    // genre labels, the window title and the tray tip.
    m_guide->info().ChannelInfoReceived(5, QStringLiteral("Rock"), QStringLiteral("R&B Hits"), QStringLiteral("Band"),
                                        QStringLiteral("Tune"));
    QCOMPARE(m_window->lblArtist->text(), QStringLiteral("Band"));
    QCOMPARE(m_window->lblSong->text(), QStringLiteral("Tune"));
    QCOMPARE(m_window->lblGenre->text(), QStringLiteral("Rock"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Solvenar: Band"));
    QCOMPARE(m_window->tray().lastTip(), QStringLiteral("Solvenar: \r\nBand - Tune"));

    // Channel 0 is refused and the tuned number stays 5.
    m_window->setChannelNumber(0);
    QCOMPARE(m_window->ChannelNumber(), 5);

    // Before the channel table's parts are joined, a channel is only remembered, and only a real one.
    m_window->setChannelGuide(nullptr);
    // With no guide joined, 300 is refused, while 7 is remembered even though no reply for it was
    // ever received.
    m_window->setChannelNumber(300);
    QCOMPARE(m_window->ChannelNumber(), 5);
    m_window->setChannelNumber(7);
    QCOMPARE(m_window->ChannelNumber(), 7);
}

void tst_ChannelWiring::enumerationEndPressesAPendingRecord()
{
    int pressed = 0;
    // Counts presses of Record instead of starting a real recording.
    m_window->setRecordHandler([&] { ++pressed; });
    m_window->lblRecording->setText(QStringLiteral("Waiting for channel load"));
    // Puts the state where a Record press waits for the channel load, as the label says.
    m_window->state().ChannelsLoading = true;
    m_window->state().LoadStage = 2;
    // A reply for channel 0 with empty fields ends the enumeration: it presses the waiting Record
    // once and clears ChannelsLoading.
    m_guide->info().ChannelInfoReceived(0, {}, {}, {}, {});
    QCOMPARE(pressed, 1);
    QCOMPARE(m_window->state().ChannelsLoading, false);
}

void tst_ChannelWiring::channelListingBoxShowsAndHidesTheListing()
{
    m_window->chkChannelListingBox->setChecked(true);
    QVERIFY(m_listing->isVisible());
    // Closing the listing window by itself unticks the main window's box.
    m_listing->close();
    QCOMPARE(m_window->chkChannelListing(), 0);
    QVERIFY(!m_listing->isVisible());
}

void tst_ChannelWiring::ctrlKeysInTheListingReachTheMainWindowsMenu()
{
    // Both windows are really shown so that window activation and keyboard focus behave as they do
    // for a user.
    m_window->show();
    m_listing->show();
    m_listing->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_listing.get()));
    QSignalSpy record(m_window->mnuRecord, &QAction::triggered);
    m_listing->grdChannels().setFocus();
    // Ctrl+R typed into the listing's grid must reach the main window's Record item and bring the
    // main window to the front.
    QTest::keyClick(&m_listing->grdChannels(), Qt::Key_R, Qt::ControlModifier);
    // QTRY_COMPARE keeps the event loop running until the count matches or its default timeout
    // passes.
    QTRY_COMPARE(record.count(), 1);
    QVERIFY(m_window->isActiveWindow());
}

QTEST_MAIN(tst_ChannelWiring)
#include "tst_ChannelWiring.moc"
