/*
 * Exercises the channel listing window as a real widget, beside a test main window and a sound
 * player that only records, by driving it with simulated mouse clicks, key presses and direct grid
 * calls. Each test builds a fresh Listing, whose constructor runs FormSetup, adds rows and shows
 * both the listing and the main window's key target. The test then reads back the grid text, the
 * channel-change timer, and the main window's recorded tunes, loads and settings. Tuning happens
 * later through a timer, so tune checks use QTRY waits bounded by PeerTimeoutMs. init points
 * XDG_DATA_HOME at a new temporary folder before every test.
 */
#include "channels/MainWindowForTests.h"
#include "channels/frmChannels.h"

#include "platform/AppLog.h"
#include "platform/ChannelGrid.h"
#include "platform/Clock.h"
#include "platform/SystemSound.h"
#include "receiver/AppState.h"
#include "receiver/ChannelInfo.h"
#include "receiver/ChannelListFile.h"
#include "receiver/ReceiverLink.h"
#include "receiver/TextFields.h"
#include "receiver/Tuning.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

using namespace solvenar;
using solvenar::test::MainWindowForTests;

namespace {

// Upper bound for every QTRY wait. The awaited events are expected far sooner (the tune timer is
// 300 ms), so this only limits how long a failing test hangs.
constexpr int PeerTimeoutMs = 10000;

// Stands in for the sound player by keeping each requested sound name in order, so tests can count
// alerts, such as one "SystemAsterisk" per action refused while recording.
class SoundsHeard : public SystemSound
{
public:
    void play(const QString &name) override { names << name; }
    QStringList names;
};

// A shown listing with channel rows in this order, and the main window it talks to.
struct Listing
{
    // Members are initialised in declaration order (state, sound, main, window), so window can
    // bind to the three before it. Channel n becomes the row "n\t Sn\t An\t Tn\t Gn", and the
    // leading spaces on the text fields are part of the cell text, which the Artist sort
    // expectation depends on.
    explicit Listing(const QString &folder, const QList<int> &channels = {}) : main(folder), window(state, main, sound)
    {
        window.FormSetup();
        for (int n : channels)
            window.grdChannels().AddItem(QStringLiteral("%1\t S%1\t A%1\t T%1\t G%1").arg(n));
        window.show();
        main.target.show();
    }

    // row counts data rows from 1, as TextMatrix does, while item() counts them from 0 without the
    // title row, hence row - 1. For example, clickCell(2, 3) hits the Song cell of the second data
    // row.
    void clickCell(int row, int col)
    {
        ChannelGrid &grid = window.grdChannels();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(row - 1, col)).center());
    }
    // Clicks the middle of header section col, in the header viewport's coordinates, as a user
    // sorting by that column would.
    void clickHeader(int col)
    {
        QHeaderView *header = window.grdChannels().horizontalHeader();
        const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // Row 0 of TextMatrix holds the column titles, including any sort marker such as "> CH".
    QStringList titles()
    {
        QStringList out;
        for (int c = 0; c < ChannelGrid::Columns; ++c)
            out << window.grdChannels().TextMatrix(0, c);
        return out;
    }
    // Channel numbers of the data rows in display order, so that comparisons see the effect of
    // sorting.
    QStringList channels()
    {
        QStringList out;
        for (int r = 1; r < window.grdChannels().Rows(); ++r)
            out << window.grdChannels().TextMatrix(r, 0);
        return out;
    }

    AppState state;
    SoundsHeard sound;
    MainWindowForTests main;
    frmChannels window;
};

// Formats expected channel numbers the way channels() returns them.
QStringList numbers(const QList<int> &list)
{
    QStringList out;
    for (int n : list)
        out << QString::number(n);
    return out;
}

} // namespace

class tst_frmChannels : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void setUpSortsByChannelNumberAndLaterRowsAreAppended();
    void headerClicksSortAndMoveTheMarker();
    void aChosenRowTunesOnce300msLater();
    void twoRowsChosenInQuickSuccessionTuneOnlyTheSecond();
    void nothingIsTunedWhileRecording();
    void aTuneWaitsForTheMainLoopsTick();
    void quitFlagDropsAPendingTune();
    void pruningTheEnumerationDoesNotRetune();
    void keysArePassedToTheMainWindow_data();
    void keysArePassedToTheMainWindow();
    void closingHidesUntilTheProgramQuits();
    void keepsItsWidthAndAMinimumHeight();
    void doubleClickOnAnArtistOffersIt();
    void aPositionOnNoScreenOpensOnThePrimaryScreen();
    void tabLeavesTheGridAlone();
    void fitsTheFontWithAFullLineUp();
    void textColumnsShowTheReceiversFullFields_data();
    void textColumnsShowTheReceiversFullFields();
    void aCutFieldShowsWholeInItsToolTip();
    void aStoredPlaceNearTheRightEdgeKeepsItsLeftEdgeNarrower();

private:
    // Replaced in init, so the previous test's folder is destroyed when the next test starts.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_frmChannels::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Redirects per-user data files into this test's own folder, so files written by one test are
    // not read by another.
    qputenv("XDG_DATA_HOME", m_dir->path().toLocal8Bit());
}

// Rows added before the second FormSetup come back in numeric order (5, 12, 40), not in insertion
// order and not in string order (12, 40, 5). The row added afterwards stays at the end. The form
// is expected to have registered its name with the main window exactly once.
void tst_frmChannels::setUpSortsByChannelNumberAndLaterRowsAreAppended()
{
    Listing l(m_dir->path());
    QCOMPARE(l.window.windowTitle(), QStringLiteral("Solvenar Channels"));
    QCOMPARE(l.main.loaded, QStringList{QStringLiteral("frmChannels")});
    for (int n : {40, 5, 12})
        l.window.grdChannels().AddItem(QString::number(n));
    l.window.FormSetup();
    // "> " on the channel title marks the ascending sort that FormSetup applies.
    QCOMPARE(l.titles(), (QStringList{QStringLiteral("> CH"), QStringLiteral("Station Name"), QStringLiteral("Artist"),
                                      QStringLiteral("Song"), QStringLiteral("Station Genre")}));
    QCOMPARE(l.channels(), numbers({5, 12, 40}));
    l.window.grdChannels().AddItem(QStringLiteral("7"));
    QCOMPARE(l.channels(), numbers({5, 12, 40, 7}));
    QCOMPARE(l.window.IgnoreMove(), false);
}

void tst_frmChannels::headerClicksSortAndMoveTheMarker()
{
    Listing l(m_dir->path(), {20, 3, 11});
    l.main.channel = 11;
    l.window.FormSetup();
    l.clickHeader(0);
    QCOMPARE(l.titles().at(0), QStringLiteral("> CH"));
    QCOMPARE(l.channels(), numbers({3, 11, 20}));
    // A second click on the same header reverses the order and turns the marker into "< ".
    l.clickHeader(0);
    QCOMPARE(l.titles().at(0), QStringLiteral("< CH"));
    QCOMPARE(l.channels(), numbers({20, 11, 3}));
    // After the descending sort, row 1 is channel 20; its Artist becomes " zz". String order is
    // then " A11" < " A3" < " zz", giving channels 11, 3, 20.
    l.window.grdChannels().setTextMatrix(1, 2, QStringLiteral(" zz"));
    l.clickHeader(2);
    // Only the sorted column carries a marker, so "CH" loses its own.
    QCOMPARE(l.titles().at(0), QStringLiteral("CH"));
    QCOMPARE(l.titles().at(2), QStringLiteral("> Artist"));
    QCOMPARE(l.channels(), numbers({11, 3, 20})); // " A11", " A3", " zz"
    // The tuned channel's row is selected again, and nothing is tuned.
    QCOMPARE(l.window.grdChannels().channelAt(l.window.grdChannels().Row()), 11);
    // Waits for any tune that sorting might have started. The loop then accepts only the tuned
    // channel 11, so a re-sort may at most re-tune the same channel.
    QTRY_COMPARE_WITH_TIMEOUT(l.window.tmrChannelChange().isActive(), false, PeerTimeoutMs);
    for (int tuned : l.main.tunes)
        QCOMPARE(tuned, 11);
}

// A click on channel 8's Song cell does not tune at once. The selection still spans columns 1 to 4
// whichever cell was clicked, and a single tune of 8 follows once the 300 ms timer fires, after
// which the timer is stopped.
void tst_frmChannels::aChosenRowTunesOnce300msLater()
{
    Listing l(m_dir->path(), {4, 8, 15});
    l.clickCell(2, 3);
    QCOMPARE(l.main.tunes, QList<int>{});
    QCOMPARE(l.window.tmrChannelChange().interval(), 300);
    QCOMPARE(l.window.grdChannels().Col(), 1);
    QCOMPARE(l.window.grdChannels().ColSel(), 4);
    QTRY_COMPARE_WITH_TIMEOUT(l.main.tunes, QList<int>{8}, PeerTimeoutMs);
    QCOMPARE(l.window.tmrChannelChange().isActive(), false);
}

void tst_frmChannels::twoRowsChosenInQuickSuccessionTuneOnlyTheSecond()
{
    Listing l(m_dir->path(), {4, 8, 15});
    // Starts on channel 4, then moves through 8 to 15 before 300 ms pass. Requiring tunes to equal
    // exactly {15} proves that neither 4 nor 8 was tuned.
    l.clickCell(1, 1);
    l.window.grdChannels().setFocus();
    QTest::keyClick(&l.window.grdChannels(), Qt::Key_Down);
    QTest::keyClick(&l.window.grdChannels(), Qt::Key_Down);
    QCOMPARE(l.main.tunes, QList<int>{});
    QTRY_COMPARE_WITH_TIMEOUT(l.main.tunes, QList<int>{15}, PeerTimeoutMs);
    QCOMPARE(l.window.tmrChannelChange().isActive(), false);
}

// While recording, each attempt to change channel (a click, a header sort, the Down key) plays one
// alert, giving counts 1, 2, 3. The selection returns to the tuned channel 4 and nothing is tuned,
// but the header click still sorts.
void tst_frmChannels::nothingIsTunedWhileRecording()
{
    Listing l(m_dir->path(), {4, 8, 15});
    l.main.channel = 4;
    l.main.recording = true;
    l.clickCell(3, 2);
    QCOMPARE(l.sound.names, QStringList{QStringLiteral("SystemAsterisk")});
    QCOMPARE(l.window.grdChannels().channelAt(l.window.grdChannels().Row()), 4);
    QCOMPARE(l.window.tmrChannelChange().isActive(), false);
    l.clickHeader(0);
    QCOMPARE(l.sound.names.size(), 2);
    QCOMPARE(l.titles().at(0), QStringLiteral("> CH"));
    l.window.grdChannels().setFocus();
    QTest::keyClick(&l.window.grdChannels(), Qt::Key_Down);
    QCOMPARE(l.sound.names.size(), 3);
    QCOMPARE(l.window.grdChannels().channelAt(l.window.grdChannels().Row()), 4);
    QCOMPARE(l.main.tunes, QList<int>{});
}

void tst_frmChannels::aTuneWaitsForTheMainLoopsTick()
{
    Listing l(m_dir->path(), {4, 8, 15});
    // Reports the main loop as not having ticked yet. The listing is expected to switch its timer
    // to a 10 ms retry and tune nothing until updateTimer becomes true.
    l.main.updateTimer = false;
    l.clickCell(3, 1);
    QTRY_COMPARE_WITH_TIMEOUT(l.window.tmrChannelChange().interval(), 10, PeerTimeoutMs);
    QCOMPARE(l.main.tunes, QList<int>{});
    l.main.updateTimer = true;
    QTRY_COMPARE_WITH_TIMEOUT(l.main.tunes, QList<int>{15}, PeerTimeoutMs);
    QCOMPARE(l.window.tmrChannelChange().isActive(), false);
}

void tst_frmChannels::quitFlagDropsAPendingTune()
{
    Listing l(m_dir->path(), {4, 8, 15});
    l.clickCell(2, 1);
    // Setting the quit flag right after the click must stop the pending 300 ms tune. A later row
    // change must not start the timer again.
    l.window.setQuitFlag(true);
    QTRY_COMPARE_WITH_TIMEOUT(l.window.tmrChannelChange().isActive(), false, PeerTimeoutMs);
    QCOMPARE(l.main.tunes, QList<int>{});
    l.window.grdChannels().setRow(3);
    QCOMPARE(l.window.tmrChannelChange().isActive(), false);
}

void tst_frmChannels::pruningTheEnumerationDoesNotRetune()
{
    Listing l(m_dir->path());
    // A clock set by hand, so that log and link timing do not depend on the real time.
    ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
    AppLog log(clock);
    ReceiverLink link(l.state, log, clock);
    Tuning tuning(l.state, clock, log, link);
    ChannelListFile file(l.state, &l.window);
    ChannelInfo info(l.state, clock, log, link, tuning, file);
    // Both Tuning and ChannelInfo are given this listing, so enumeration results reach its grid.
    tuning.setListing(&l.window);
    info.setListing(&l.window);

    // Channels 1 and 3 to 12 from the list file, channel 5 tuned; the receiver reports all but 3 and 4.
    l.state.CurrentChannel = 5;
    l.main.channel = 5;
    for (int n : QList<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
        ChannelTable &t = l.state.table;
        // ChannelCount is incremented before use, so records fill slots from 1, and ChannelIndex
        // maps a channel number to its slot; for example, channel 3 lands in slot 2.
        t.Channels[static_cast<size_t>(++t.ChannelCount)] = ChannelRecord{n, QStringLiteral("S"), {}, {}, {}, false};
        t.ChannelIndex[static_cast<size_t>(n)] = t.ChannelCount;
        l.window.grdChannels().AddItem(QStringLiteral("%1\t S").arg(n));
    }
    // Grid row 2 is channel 3, so the usual delayed tune of 3 follows. The test waits for it and
    // then clears it, restoring channel 5 as the tuned one.
    l.window.grdChannels().setRow(2); // the selection sits on a row that pruning removes
    QTRY_COMPARE_WITH_TIMEOUT(l.main.tunes, QList<int>{3}, PeerTimeoutMs);
    l.main.tunes.clear();
    l.main.channel = 5;

    // Marks an enumeration in progress, so the ChannelInfoReceived calls below are treated as the
    // receiver's channel list.
    l.state.ChannelsLoading = true;
    l.state.LoadStage = 2;
    for (int n : QList<int>{1, 5, 6, 7, 8, 9, 10, 11, 12, 13})
        info.ChannelInfoReceived(n, QStringLiteral("G"), QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("T"));
    // Channel 0 with empty fields is expected to end the enumeration, as the ChannelsLoading check
    // below requires.
    info.ChannelInfoReceived(0, {}, {}, {}, {});
    QCOMPARE(l.state.ChannelsLoading, false);
    // The grid is expected to match the report: channels 3 and 4 gone, 13 added. The selection
    // moves to the tuned channel 5 without starting a tune, even though the row it sat on was
    // removed.
    QCOMPARE(l.channels(), numbers({1, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    QCOMPARE(l.window.grdChannels().channelAt(l.window.grdChannels().Row()), 5);
    QCOMPARE(l.window.tmrChannelChange().isActive(), false);
    QCOMPARE(l.main.tunes, QList<int>{});
}

void tst_frmChannels::keysArePassedToTheMainWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // The key the main window should receive, or 0 when the listing keeps the key.
    QTest::addColumn<int>("forwarded");
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("Ctrl+R") << int(Qt::Key_R) << ctrl << int(Qt::Key_R);
    QTest::newRow("Ctrl+H") << int(Qt::Key_H) << ctrl << int(Qt::Key_H);
    QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << ctrl << int(Qt::Key_Y);
    QTest::newRow("Ctrl+F1") << int(Qt::Key_F1) << ctrl << int(Qt::Key_F1);
    QTest::newRow("Ctrl+F12") << int(Qt::Key_F12) << ctrl << int(Qt::Key_F12);
    // Only Ctrl alone with R, H, Y or the function keys passes the key on. Other Ctrl letters, an
    // added Shift, and keys without Ctrl stay in the listing.
    QTest::newRow("Ctrl+P stays") << int(Qt::Key_P) << ctrl << 0;
    QTest::newRow("Ctrl+E stays") << int(Qt::Key_E) << ctrl << 0;
    QTest::newRow("Ctrl+Shift+F1 stays") << int(Qt::Key_F1) << (ctrl | int(Qt::ShiftModifier)) << 0;
    QTest::newRow("Backspace stays") << int(Qt::Key_Backspace) << 0 << 0;
    QTest::newRow("R alone stays") << int(Qt::Key_R) << 0 << 0;
    QTest::newRow("F1 alone stays") << int(Qt::Key_F1) << 0 << 0;
}

void tst_frmChannels::keysArePassedToTheMainWindow()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, forwarded);
    Listing l(m_dir->path(), {4});
    l.window.grdChannels().setFocus();
    QTest::keyClick(&l.window.grdChannels(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // A key to pass on is on its way from here on.
    const qsizetype onTheWay = l.main.target.findChildren<QObject *>(QStringLiteral("forwardedKey")).size();
    if (forwarded == 0) {
        QCOMPARE(onTheWay, 0);
        QCOMPARE(l.main.target.keys.size(), 0);
        return;
    }
    QCOMPARE(onTheWay, 1);
    // The forward is expected to arrive as a press followed by a release carrying only Ctrl, after
    // which the main window becomes active.
    QTRY_COMPARE_WITH_TIMEOUT(l.main.target.keys.size(), 2, PeerTimeoutMs);
    QCOMPARE(l.main.target.keys.at(0).type, QEvent::KeyPress);
    QCOMPARE(l.main.target.keys.at(1).type, QEvent::KeyRelease);
    QCOMPARE(l.main.target.keys.at(0).key, forwarded);
    QCOMPARE(l.main.target.keys.at(0).modifiers, Qt::KeyboardModifiers(Qt::ControlModifier));
    QTRY_VERIFY_WITH_TIMEOUT(l.main.target.isActiveWindow(), PeerTimeoutMs);
}

void tst_frmChannels::closingHidesUntilTheProgramQuits()
{
    Listing l(m_dir->path());
    l.window.move(30, 40);
    l.window.resize(l.window.width(), 300);
    // Without the quit flag, close() is refused and the window is expected only to hide: no
    // listing box is reported to the main window and no place is saved.
    QVERIFY(!l.window.close());
    QCOMPARE(l.main.channelListingBox, 0);
    QCOMPARE(l.main.settings.value(QStringLiteral("ChannelTop")), std::nullopt);

    l.window.setQuitFlag(true);
    QVERIFY(l.window.close());
    // With the quit flag, close succeeds and saves the position multiplied by 15. A height of 300
    // pixels is saved as 4500.
    QCOMPARE(l.main.settings.value(QStringLiteral("ChannelLeft")), QString::number(l.window.x() * 15));
    QCOMPARE(l.main.settings.value(QStringLiteral("ChannelTop")), QString::number(l.window.y() * 15));
    QCOMPARE(l.main.settings.value(QStringLiteral("ChannelHeight")), QStringLiteral("4500"));

    // The next run opens it where it was.
    frmChannels again(l.state, l.main, l.sound);
    QCOMPARE(again.height(), 300);
    QCOMPARE(again.pos(), l.window.pos());

    // A damaged height never makes it taller than the desktop.
    l.main.settings.write(QStringLiteral("ChannelHeight"), QStringLiteral("999999999"));
    // The huge stored height must be limited to the virtual desktop's height.
    frmChannels damaged(l.state, l.main, l.sound);
    QVERIFY(damaged.height() <= QGuiApplication::primaryScreen()->virtualSize().height());
}

void tst_frmChannels::keepsItsWidthAndAMinimumHeight()
{
    Listing l(m_dir->path());
    const int width = l.window.width();
    // The width is at least 8565 / 15 = 571 pixels. A resize request cannot change it, and the
    // height cannot go below 2000 / 15 = 133.
    QVERIFY(width >= 8565 / 15);
    l.window.resize(900, 50);
    QCOMPARE(l.window.width(), width);
    QCOMPARE(l.window.height(), 2000 / 15);
    l.window.resize(900, 400);
    QCOMPARE(l.window.grdChannels().geometry(), l.window.rect());
    l.window.showMaximized();
    // A maximise is expected to be undone by the window.
    QTRY_COMPARE_WITH_TIMEOUT(l.window.isMaximized(), false, PeerTimeoutMs);
}

void tst_frmChannels::doubleClickOnAnArtistOffersIt()
{
    Listing l(m_dir->path(), {4, 8});
    l.main.channel = 4;
    // Records each artistOrSongDoubleClicked emission, with its row and cell text as arguments.
    QSignalSpy offered(&l.window, &frmChannels::artistOrSongDoubleClicked);
    ChannelGrid &grid = l.window.grdChannels();
    // item(1, 2) is the Artist cell of the second data row (channel 8), so the signal should carry
    // row 2 and "A8". No tune must start even though the click picked another row.
    const QPoint artist = grid.visualItemRect(grid.item(1, 2)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, artist);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, artist);
    QCOMPARE(offered.count(), 1);
    QCOMPARE(offered.at(0).at(0).toInt(), 2);
    QCOMPARE(offered.at(0).at(1).toString(), QStringLiteral("A8"));
    QCOMPARE(l.window.tmrChannelChange().isActive(), false);
    // Elsewhere, the tuned channel's row is selected again.
    const QPoint station = grid.visualItemRect(grid.item(1, 1)).center();
    // Double-clicking a Station cell emits nothing and puts the selection back on the tuned
    // channel 4.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, station);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, station);
    QCOMPARE(offered.count(), 1);
    QCOMPARE(grid.channelAt(grid.Row()), 4);
}

void tst_frmChannels::aPositionOnNoScreenOpensOnThePrimaryScreen()
{
    Listing l(m_dir->path());
    // A damaged value, or a monitor unplugged since the last run.
    l.main.settings.write(QStringLiteral("ChannelTop"), QStringLiteral("-90000"));
    l.main.settings.write(QStringLiteral("ChannelLeft"), QStringLiteral("900000"));
    frmChannels again(l.state, l.main, l.sound);
    // Moved the least that puts the whole window on the screen: to its top-right corner.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    again.show();
    const QRect frame = again.frameGeometry();
    // The frame must be moved to the available area's top edge and right edge, the smallest move
    // that brings the whole window onto the screen.
    QCOMPARE(frame.top(), available.top());
    QCOMPARE(frame.right(), available.right());
}

void tst_frmChannels::tabLeavesTheGridAlone()
{
    Listing l(m_dir->path(), {4, 8, 15});
    l.main.channel = 4;
    ChannelGrid &grid = l.window.grdChannels();
    // Selecting row 1 with the move guard on is expected to start no tune timer.
    l.window.setIgnoreMove(true);
    grid.selectChannelRow(1);
    l.window.setIgnoreMove(false);
    grid.setFocus();
    // Tab and Shift+Tab must not move the current cell. The 400 ms wait outlasts the 300 ms tune
    // interval, so an unexpected tune would show up.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&grid, Qt::Key_Tab);
    QTest::keyClick(&grid, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(grid.Row(), 1);
    QCOMPARE(grid.Col(), 1);
    QCOMPARE(l.window.tmrChannelChange().isActive(), false);
    QTest::qWait(400);
    QCOMPARE(l.main.tunes, QList<int>{});
}

void tst_frmChannels::fitsTheFontWithAFullLineUp()
{
    QList<int> all;
    // 255 rows are enough to need the vertical scroll bar and include three-digit channels.
    for (int n = 1; n <= 255; ++n)
        all << n;
    Listing l(m_dir->path(), all);
    l.window.FormSetup();
    QVERIFY(QTest::qWaitForWindowExposed(&l.window));
    ChannelGrid &grid = l.window.grdChannels();
    QHeaderView *header = grid.horizontalHeader();
    QAbstractItemView &view = grid;
    QCoreApplication::processEvents();

    // At its width (the default one, or wider where the font needs it), every column is whole
    // beside the vertical scroll bar, and the grid fills the window.
    QVERIFY(l.window.width() >= 8565 / 15);
    // The grid fills the window. The columns fit beside the vertical bar, so no horizontal bar
    // appears.
    QCOMPARE(grid.geometry(), l.window.rect());
    QVERIFY(grid.verticalScrollBar()->isVisible());
    QVERIFY(!grid.horizontalScrollBar()->isVisible());
    int columns = 0;
    for (int c = 0; c < ChannelGrid::Columns; ++c)
        columns += grid.columnWidth(c);
    QVERIFY2(columns <= grid.viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(columns).arg(grid.viewport()->width())));

    // Each title has room for its sort marker, in either direction.
    const QStringList titles = l.titles();
    for (int c = 0; c < ChannelGrid::Columns; ++c) {
        // Column 0 already carries the "> " from the current sort, so mid(2) strips it before each
        // marker is tried.
        const QString title = c == 0 ? titles.at(c).mid(2) : titles.at(c);
        for (const QString &marker : {QStringLiteral("> "), QStringLiteral("< ")}) {
            grid.setTextMatrix(0, c, marker + title);
            const int needed = header->sectionSizeHint(c);
            QVERIFY2(needed <= grid.columnWidth(c),
                     qPrintable(QStringLiteral("%1: %2 > %3")
                                    .arg(marker + title)
                                    .arg(needed)
                                    .arg(grid.columnWidth(c))));
        }
    }

    // Three-digit channels are whole, and the rows are no higher than their text needs.
    grid.scrollToBottom();
    QCoreApplication::processEvents();
    QCOMPARE(grid.TextMatrix(255, 0), QStringLiteral("255"));
    QVERIFY2(view.sizeHintForColumn(0) <= grid.columnWidth(0),
             qPrintable(QStringLiteral("%1 > %2").arg(view.sizeHintForColumn(0)).arg(grid.columnWidth(0))));
    // Row 254 in the item view is channel 255, whose row height must equal its size hint.
    QCOMPARE(grid.rowHeight(254), view.sizeHintForRow(254));
}

void tst_frmChannels::textColumnsShowTheReceiversFullFields_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("default font") << 1.0;
    // Each case scales the window font before FormSetup, so column widths are computed at the
    // larger size.
    QTest::newRow("half as large again") << 1.5;
    QTest::newRow("twice as large") << 2.0;
}

void tst_frmChannels::textColumnsShowTheReceiversFullFields()
{
    QFETCH(double, scale);
    Listing l(m_dir->path());
    QFont font = l.window.font();
    font.setPointSizeF(font.pointSizeF() * scale);
    l.window.setFont(font);
    l.window.FormSetup();
    ChannelGrid &grid = l.window.grdChannels();
    grid.AddItem(QStringLiteral("4\t Forties Gold\t GLENN HOLLOWAY\t MOONLIGHT WALTZ\t Decades"));
    grid.AddItem(QStringLiteral("1\t Preview\t Solvenar\t Channel Guide\t ") + textfields::full());
    QVERIFY(QTest::qWaitForWindowExposed(&l.window));
    QCoreApplication::processEvents();

    // Each text column takes a full field of the receiver at the grid's font, and its title.
    const int field = grid.cellWidthFor(QLatin1Char(' ') + textfields::full());
    int columns = 0;
    for (int c = 0; c < ChannelGrid::Columns; ++c) {
        columns += grid.columnWidth(c);
        if (c == 0)
            continue;
        // Every text column is at least one full field wide and wide enough for its own title. The
        // CH column is only summed into the total.
        QVERIFY2(grid.columnWidth(c) >= field,
                 qPrintable(QStringLiteral("column %1: %2 < %3").arg(c).arg(grid.columnWidth(c)).arg(field)));
        QVERIFY(grid.horizontalHeader()->sectionSizeHint(c) <= grid.columnWidth(c));
    }
    // Long names in capitals are whole, and every column is in view.
    QAbstractItemView &view = grid;
    for (int c = 1; c < ChannelGrid::Columns; ++c)
        QVERIFY2(view.sizeHintForColumn(c) <= grid.columnWidth(c),
                 qPrintable(QStringLiteral("column %1: %2 > %3").arg(c).arg(view.sizeHintForColumn(c)).arg(grid.columnWidth(c))));
    QVERIFY2(columns <= grid.viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(columns).arg(grid.viewport()->width())));
}

void tst_frmChannels::aCutFieldShowsWholeInItsToolTip()
{
    Listing l(m_dir->path());
    ChannelGrid &grid = l.window.grdChannels();
    // The widest letters the receiver sends: wider than the columns are made for.
    grid.AddItem(QStringLiteral("4\t WMWM MEW WOW MWM\t MWM WOMEN MOWERS\t WHOM WE MOW DOWN\t Decades"));
    QVERIFY(QTest::qWaitForWindowExposed(&l.window));
    QVERIFY(grid.cellWidthFor(grid.TextMatrix(1, 3)) > grid.columnWidth(3));
    // Hides any current tip and waits for it to disappear, then sends a tooltip help event at the
    // centre of data row 0 in column col. It returns the tip's text, or an empty string if no tip
    // appears within one second.
    const auto tipAt = [&grid](int col) -> QString {
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000))
            return QStringLiteral("<tip stays>");
        const QPoint at = grid.visualItemRect(grid.item(0, col)).center();
        QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &help);
        return QTest::qWaitFor([] { return QToolTip::isVisible(); }, 1000) ? QToolTip::text() : QString();
    };
    // Cut-off Song and Artist cells show their text without the leading space.
    QCOMPARE(tipAt(3), QStringLiteral("WHOM WE MOW DOWN"));
    QCOMPARE(tipAt(2), QStringLiteral("MWM WOMEN MOWERS"));
    // A field shown whole has no tip.
    QCOMPARE(tipAt(4), QString());
    QCOMPARE(tipAt(0), QString());
}

void tst_frmChannels::aStoredPlaceNearTheRightEdgeKeepsItsLeftEdgeNarrower()
{
    Listing l(m_dir->path(), {4, 8});
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const int full = l.window.width();
    // Placed so by the first screen, beside a main window that left it less room than its width.
    const QPoint stored(available.right() + 1 - full * 3 / 4, available.top() + 40);
    l.main.settings.write(QStringLiteral("ChannelLeft"), QString::number(stored.x() * 15));
    l.main.settings.write(QStringLiteral("ChannelTop"), QString::number(stored.y() * 15));
    frmChannels again(l.state, l.main, l.sound);
    again.FormSetup();
    for (int n : {4, 8})
        again.grdChannels().AddItem(QStringLiteral("%1\t S%1\t A%1\t T%1\t G%1").arg(n));
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCoreApplication::processEvents();
    // Where it was, narrower, with its columns scrolling sideways; as wide again once there is room.
    QCOMPARE(again.frameGeometry().topLeft(), stored);
    QCOMPARE(again.frameGeometry().right(), available.right());
    QVERIFY(again.width() < full);
    QTRY_VERIFY(again.grdChannels().horizontalScrollBar()->isVisible());
    QVERIFY(again.grdChannels().horizontalScrollBar()->maximum() > 0);
    QVERIFY(again.minimumWidth() >= again.grdChannels().columnWidth(0) + again.grdChannels().columnWidth(1));
    // A resize past full width is limited to full, which brings every column back and removes the
    // sideways scroll.
    again.resize(full + 100, again.height());
    QCOMPARE(again.width(), full);
    QTRY_VERIFY(!again.grdChannels().horizontalScrollBar()->isVisible());
}

// Creates the application and runs every private slot as a test. The .moc include supplies the
// meta-object code for the Q_OBJECT class defined in this .cpp file.
QTEST_MAIN(tst_frmChannels)
#include "tst_frmChannels.moc"
