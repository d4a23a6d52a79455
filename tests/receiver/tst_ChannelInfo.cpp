/*
 * Tests ChannelInfo::ChannelInfoReceived and Tuning::setChannelNumber directly on a Rig run by a
 * ManualClock, with no port opened. reply() injects a receiver answer, and loadChannels seeds the
 * table and grid the way the list file leaves them. Each test then reads AppState, the
 * ListingForTests grid and counters, and the labels that ViewForTests captured. One temporary data
 * directory, set up once in initTestCase, serves all tests; it holds the list file that the end of
 * an enumeration saves or deletes.
 */
#include "receiver/Rig.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace solvenar;
using solvenar::test::Rig;

namespace {

// The ManualClock moves only through advance, so comparing LastPollTime with clock.now() is exact.
const QDateTime Start(QDate(2026, 3, 1), QTime(12, 0, 0, 500));

void reply(Rig &rig, int channel, const QString &name, const QString &genre = QStringLiteral("Genre"),
           const QString &artist = QStringLiteral("Artist"), const QString &song = QStringLiteral("Song"))
{
    // ChannelInfoReceived takes the genre before the name, while reply takes the name first; the
    // defaults give every channel the same genre, artist and song.
    rig.info.ChannelInfoReceived(channel, genre, name, artist, song);
}

// A table and grid of channels as the list file leaves them: rows in this order, none seen yet.
void loadChannels(Rig &rig, const QList<int> &numbers)
{
    for (int n : numbers) {
        ChannelTable &t = rig.state.table;
        // Rows are numbered from 1, since the count is raised before it is used; ChannelIndex maps
        // each channel number back to its row.
        const int row = ++t.ChannelCount;
        // Seen is false, so any row that no reply marks before the enumeration ends is pruned.
        t.Channels[static_cast<size_t>(row)] = ChannelRecord{n, QStringLiteral("Station %1").arg(n), QString(), {}, {}, false};
        t.ChannelIndex[static_cast<size_t>(n)] = row;
        t.Loaded = true;
        // Each text cell carries a leading space, and the artist and song cells hold just " ", as
        // the list file's rows show them.
        rig.listing.grid.AddItem(QStringLiteral("%1\t Station %1\t \t \t ").arg(n));
    }
}

QList<int> tableNumbers(const AppState &state)
{
    QList<int> numbers;
    // Reads rows in table order, which can differ from the grid's order once the grid is sorted.
    for (int r = 1; r <= state.table.ChannelCount; ++r)
        numbers << state.table.Channels[static_cast<size_t>(r)].Number;
    return numbers;
}

QStringList strings(const QList<int> &numbers)
{
    QStringList out;
    for (int n : numbers)
        out << QString::number(n);
    return out;
}

} // namespace

class tst_ChannelInfo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void channel2IsNeverStored();
    void channel0OutsideTheEnumerationChangesNothing();
    void newChannelIsAppendedAndOnlyTheTunedOneSelected_data();
    void newChannelIsAppendedAndOnlyTheTunedOneSelected();
    void channel1KeepsNoGenre();
    void unchangedReplyLeavesGridAndLabelsAlone();
    void refreshAfterAChannelChangeShowsTheTunedChannel();
    void ampersandsAreShownAsThemselves();
    void sortedGridStillShowsTheTunedChannelsOwnTexts();
    void firstEnumerationReplyEnablesTheListing();
    void endOfTheFirstPassStartsTheSecond();
    void pruningRemovesUnseenChannelsWithoutRetuning();
    void pruningLeavesNoUnseenRowOfADamagedListBehind();
    void enumerationEndHandsOverToRecording_data();
    void enumerationEndHandsOverToRecording();
    void fewerThanTenChannelsTunesChannel1AndDeletesTheList_data();
    void fewerThanTenChannelsTunesChannel1AndDeletesTheList();
    void tuningTheTunedChannelDoesNothing();
    void tuningAChannelWithoutARow();
    void channelsOutsideTheReceiversRangeAreNeverTuned_data();
    void channelsOutsideTheReceiversRangeAreNeverTuned();
    void aTuneAskedForDuringATuneFollowsIt();
    void quittingIgnoresReplies();

private:
    // Shared by all tests, so a list file written by one test can still be there in the next; the
    // ten-channel test removes it first.
    QTemporaryDir m_dir;
};

void tst_ChannelInfo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_DATA_HOME", m_dir.path().toLocal8Bit());
    QVERIFY(QDir().mkpath(m_dir.path() + QStringLiteral("/Solvenar")));
}

void tst_ChannelInfo::channel2IsNeverStored()
{
    ManualClock clock(Start);
    Rig rig(clock);
    rig.state.ChannelsLoading = true;
    rig.state.LastChannelSeen = 1;
    // The clock moves first, so LastPollTime equal to now() shows that the reply itself set it.
    clock.advance(700);
    reply(rig, 2, QStringLiteral("Two"));
    // The reply for 2 still advances LastChannelSeen and LastPollTime, so the enumeration steps
    // past 2; only the row is held back, both while loading and after.
    QCOMPARE(rig.state.LastChannelSeen, 2);
    QCOMPARE(rig.state.LastPollTime, clock.now());
    QCOMPARE(rig.state.table.ChannelCount, 0);
    QCOMPARE(rig.listing.grid.Rows(), 1);
    rig.state.ChannelsLoading = false;
    reply(rig, 2, QStringLiteral("Two"));
    QCOMPARE(rig.state.LastChannelSeen, 2);
    QCOMPARE(rig.state.table.ChannelCount, 0);
}

void tst_ChannelInfo::channel0OutsideTheEnumerationChangesNothing()
{
    ManualClock clock(Start);
    Rig rig(clock);
    rig.state.LoadStage = 3;
    rig.state.LastChannelSeen = 4;
    // Outside an enumeration, a reply for channel 0 changes no stage and no channel, but it still
    // stamps LastPollTime and leaves InfoBusy clear.
    reply(rig, 0, QString());
    QCOMPARE(rig.state.LoadStage, 3);
    QCOMPARE(rig.state.LastChannelSeen, 4);
    QCOMPARE(rig.state.table.ChannelCount, 0);
    QCOMPARE(rig.state.LastPollTime, clock.now());
    QCOMPARE(rig.state.InfoBusy, false);
}

void tst_ChannelInfo::newChannelIsAppendedAndOnlyTheTunedOneSelected_data()
{
    QTest::addColumn<int>("tuned");
    QTest::addColumn<int>("selectedRow");
    // Channel 30 lands on row 3, after 10 and 20; tuned to 99, no row is selected (Row 0).
    QTest::newRow("tuned channel") << 30 << 3;
    QTest::newRow("another channel") << 99 << 0;
}

void tst_ChannelInfo::newChannelIsAppendedAndOnlyTheTunedOneSelected()
{
    QFETCH(int, tuned);
    QFETCH(int, selectedRow);
    ManualClock clock(Start);
    Rig rig(clock);
    rig.state.CurrentChannel = tuned;
    loadChannels(rig, {20, 10});
    // Sort(1) on column 0 orders the rows 10, 20. The new channel is then appended at row 3 and
    // the grid is not sorted again.
    rig.listing.grid.setCol(0);
    rig.listing.grid.Sort(1);
    reply(rig, 30, QStringLiteral("Thirty"), QStringLiteral("Rock"), QStringLiteral("Band"), QStringLiteral("Tune"));
    QCOMPARE(rig.listing.column(0), (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")}));
    QCOMPARE(rig.listing.grid.TextMatrix(3, 1), QStringLiteral(" Thirty"));
    QCOMPARE(rig.listing.grid.TextMatrix(3, 4), QStringLiteral(" Rock"));
    QCOMPARE(rig.listing.grid.FixedRows(), 1);
    // The selection set by the code is not counted as a user move, and the header stays the only
    // fixed row.
    QCOMPARE(rig.listing.grid.Row(), selectedRow);
    QCOMPARE(rig.listing.userMoves, 0);
    QCOMPARE(rig.state.table.recordOf(30).Seen, true);
    QCOMPARE(rig.state.table.rowOf(30), 3);
    // A new channel does not reach the labels, not even the tuned one.
    QCOMPARE(rig.view.lblArtist, QString());
    // Neither the labels nor CurrentArtist change on a channel's first reply, even for the tuned
    // channel.
    QCOMPARE(rig.state.CurrentArtist, QString());
}

void tst_ChannelInfo::channel1KeepsNoGenre()
{
    ManualClock clock(Start);
    Rig rig(clock);
    reply(rig, 1, QStringLiteral("Preview"), QStringLiteral("Info"));
    // Channel 1's genre is never stored, but its first reply still shows "Info" in the genre
    // column of the new row.
    QCOMPARE(rig.state.table.recordOf(1).Genre, QString());
    QCOMPARE(rig.listing.grid.TextMatrix(1, 4), QStringLiteral(" Info"));
    reply(rig, 1, QStringLiteral("Preview"), QStringLiteral("Info"), QStringLiteral("Other"));
    // The artist changed, so the row is redrawn and the genre cell comes back with only its
    // leading space.
    QCOMPARE(rig.listing.grid.TextMatrix(1, 4), QStringLiteral(" "));
    QCOMPARE(rig.listing.grid.TextMatrix(1, 2), QStringLiteral(" Other"));
}

void tst_ChannelInfo::unchangedReplyLeavesGridAndLabelsAlone()
{
    ManualClock clock(Start);
    Rig rig(clock);
    rig.state.CurrentChannel = 7;
    rig.state.CurrentArtist = QStringLiteral("Artist");
    rig.state.CurrentSong = QStringLiteral("Song");
    loadChannels(rig, {7});
    // The record already holds exactly what the defaults of reply send, with Seen false, so the
    // next reply changes nothing but Seen.
    rig.state.table.Channels[1] = ChannelRecord{7, QStringLiteral("Seven"), QStringLiteral("Genre"),
                                                QStringLiteral("Artist"), QStringLiteral("Song"), false};
    reply(rig, 7, QStringLiteral("Seven"));
    QCOMPARE(rig.state.table.recordOf(7).Seen, true);
    // Still the " " that loadChannels wrote: an unchanged reply does not redraw the row.
    QCOMPARE(rig.listing.grid.TextMatrix(1, 2), QStringLiteral(" "));
    QCOMPARE(rig.view.lblChannel, QString());
    QCOMPARE(rig.state.InfoBusy, false);
    // A change of any one text refreshes.
    reply(rig, 7, QStringLiteral("Seven"), QStringLiteral("Genre"), QStringLiteral("Artist"), QStringLiteral("Next"));
    QCOMPARE(rig.listing.grid.TextMatrix(1, 3), QStringLiteral(" Next"));
    QCOMPARE(rig.view.lblSong, QStringLiteral("Next"));
}

void tst_ChannelInfo::refreshAfterAChannelChangeShowsTheTunedChannel()
{
    ManualClock clock(Start);
    Rig rig(clock);
    rig.view.lblRecording = QStringLiteral("Recording");
    // Channels 8 and 9 become rows 1 and 2.
    reply(rig, 8, QStringLiteral("Eight"), QStringLiteral("Pop"), QStringLiteral("Old"), QStringLiteral("Hit"));
    reply(rig, 9, QStringLiteral("Nine"), QStringLiteral("Jazz"), QStringLiteral("Trio"), QStringLiteral("Blue"));
    rig.state.CurrentArtist = QStringLiteral("Before");
    rig.state.CurrentSong = QStringLiteral("Before");
    // The tune sets ForceRefresh and SkipSongDelay, and puts the caption and tray tip back to the
    // bare application name until the tuned channel answers.
    rig.tuning.setChannelNumber(9);
    QCOMPARE(rig.state.ForceRefresh, true);
    QCOMPARE(rig.view.caption, QStringLiteral("Solvenar"));
    QCOMPARE(rig.view.trayTip, QStringLiteral("Solvenar"));
    QCOMPARE(rig.state.SkipSongDelay, true);
    // Any channel's first reply refreshes its row; only the tuned one's reaches the labels.
    rig.listing.grid.setTextMatrix(1, 2, QStringLiteral("stale"));
    reply(rig, 8, QStringLiteral("Eight"), QStringLiteral("Pop"), QStringLiteral("Old"), QStringLiteral("Hit"));
    // The reply for 8 is unchanged, yet its row is redrawn while ForceRefresh is set, and the flag
    // stays set because 8 is not tuned.
    QCOMPARE(rig.listing.grid.TextMatrix(1, 2), QStringLiteral(" Old"));
    QCOMPARE(rig.state.ForceRefresh, true);
    reply(rig, 9, QStringLiteral("Nine"), QStringLiteral("Jazz"), QStringLiteral("Trio"), QStringLiteral("Blue"));
    QCOMPARE(rig.state.ForceRefresh, false);
    QCOMPARE(rig.state.CurrentArtist, QStringLiteral("Trio"));
    QCOMPARE(rig.view.lblChannel, QStringLiteral("9: Nine"));
    QCOMPARE(rig.view.lblGenre, QStringLiteral("Jazz"));
    QCOMPARE(rig.view.caption, QStringLiteral("Solvenar: Trio"));
    // The tip is the text of lblRecordingCaption, a CR LF, then the artist and song joined by " -
    // ".
    QCOMPARE(rig.view.trayTip, QStringLiteral("Solvenar: Recording\r\nTrio - Blue"));
    QCOMPARE(rig.listing.selectedChannel(), 9);
    QCOMPARE(rig.listing.userMoves, 0);
}

void tst_ChannelInfo::ampersandsAreShownAsThemselves()
{
    ManualClock clock(Start);
    Rig rig(clock);
    reply(rig, 12, QStringLiteral("R&B"), QStringLiteral("Soul & Funk"), QStringLiteral("Sam & Dave"),
          QStringLiteral("Hold On"));
    rig.tuning.setChannelNumber(12);
    // Set on the tune from the stored name, with the ampersand as it is.
    QCOMPARE(rig.view.lblChannel, QStringLiteral("12: R&B"));
    reply(rig, 12, QStringLiteral("R&B"), QStringLiteral("Soul & Funk"), QStringLiteral("Sam & Dave"),
          QStringLiteral("Hold On"));
    QCOMPARE(rig.view.lblArtist, QStringLiteral("Sam & Dave"));
    QCOMPARE(rig.view.lblGenre, QStringLiteral("Soul & Funk"));
    // The labels and caption are filled from the reply that follows the tune, while ForceRefresh
    // is set.
    QCOMPARE(rig.view.caption, QStringLiteral("Solvenar: Sam & Dave"));
    QCOMPARE(rig.listing.grid.TextMatrix(1, 2), QStringLiteral(" Sam & Dave"));
    QCOMPARE(rig.state.table.recordOf(12).Artist, QStringLiteral("Sam & Dave"));
}

void tst_ChannelInfo::sortedGridStillShowsTheTunedChannelsOwnTexts()
{
    ManualClock clock(Start);
    Rig rig(clock);
    for (int n : {30, 10, 20})
        reply(rig, n, QStringLiteral("S%1").arg(n), QStringLiteral("G"), QStringLiteral("A%1").arg(n));
    rig.listing.grid.setCol(0);
    // Sort(2) on column 0 orders the rows 30, 20, 10. Channel 10 stays at table row 2 but moves to
    // grid row 3, so the update below has to find its grid row by channel number.
    rig.listing.grid.Sort(2);
    rig.tuning.setChannelNumber(10);
    reply(rig, 10, QStringLiteral("S10"), QStringLiteral("G"), QStringLiteral("New10"));
    QCOMPARE(rig.view.lblArtist, QStringLiteral("New10"));
    QCOMPARE(rig.listing.column(2), (QStringList{QStringLiteral(" A30"), QStringLiteral(" A20"), QStringLiteral(" New10")}));
    // The tuned channel's row, 3 in the sorted grid, is selected.
    QCOMPARE(rig.listing.grid.Row(), 3);
}

void tst_ChannelInfo::firstEnumerationReplyEnablesTheListing()
{
    ManualClock clock(Start);
    Rig rig(clock);
    rig.listing.enabled = false;
    rig.state.ChannelsLoading = true;
    rig.state.LoadStage = 1;
    reply(rig, 4, QStringLiteral("Four"));
    // The first reply of stage 1 turns the listing back on.
    QCOMPARE(rig.listing.enabled, true);
    QCOMPARE(rig.state.LastChannelSeen, 4);
}

void tst_ChannelInfo::endOfTheFirstPassStartsTheSecond()
{
    ManualClock clock(Start);
    Rig rig(clock);
    rig.state.ChannelsLoading = true;
    rig.state.LoadStage = 1;
    reply(rig, 4, QStringLiteral("Four"));
    // Channel 0 in stage 1 ends the first pass. The stage becomes 2 and LastChannelSeen goes back
    // to 0, so the second pass walks the line-up from its start.
    reply(rig, 0, QString());
    QCOMPARE(rig.state.LoadStage, 2);
    QCOMPARE(rig.state.LastChannelSeen, 0);
    QCOMPARE(rig.state.ChannelsLoading, true);
}

void tst_ChannelInfo::pruningRemovesUnseenChannelsWithoutRetuning()
{
    ManualClock clock(Start);
    Rig rig(clock);
    QSignalSpy logged(&rig.log, &AppLog::lineLogged);
    rig.state.CurrentChannel = 40;
    // Six rows, none seen; the replies below mark only 10, 30 and 40.
    loadChannels(rig, {10, 20, 21, 30, 40, 50});
    rig.listing.grid.setCol(0);
    rig.listing.grid.Sort(2); // 50 40 30 21 20 10
    rig.state.ChannelsLoading = true;
    rig.state.LoadStage = 2;
    for (int n : {10, 30, 40})
        reply(rig, n, QStringLiteral("S%1").arg(n));
    // Puts the selection on 50, a channel about to be pruned, to show that the selection then
    // moves to the tuned channel without a counted move.
    rig.listing.grid.setRow(1);
    rig.listing.userMoves = 0;
    // Channel 0 in stage 2 ends the enumeration: the row count is logged before pruning (6), then
    // the unseen rows 20, 21 and 50 are removed.
    reply(rig, 0, QString());

    QCOMPARE(rig.state.ChannelsLoading, false);
    QCOMPARE(rig.state.LoadStage, 3);
    QCOMPARE(logged.count(), 1);
    QVERIFY2(logged.at(0).at(0).toString().endsWith(QStringLiteral("Channels loaded: 6")),
             qPrintable(logged.at(0).at(0).toString()));
    // The grid keeps its sorted order minus the removed rows, while the table closes its gaps in
    // its own order, and the index is rebuilt from the new rows.
    QCOMPARE(rig.listing.column(0), strings({40, 30, 10}));
    QCOMPARE(tableNumbers(rig.state), (QList<int>{10, 30, 40}));
    for (int n : {10, 30, 40})
        QCOMPARE(rig.state.table.Channels[static_cast<size_t>(rig.state.table.rowOf(n))].Number, n);
    for (int n : {20, 21, 50})
        QCOMPARE(rig.state.table.rowOf(n), 0);
    QCOMPARE(rig.listing.userMoves, 0);
    QCOMPARE(rig.listing.selectedChannel(), 40);

    // A removed channel that comes back gets a row of its own.
    reply(rig, 20, QStringLiteral("Back"));
    // Channel 20 returns after three rows remain, so it is appended as row 4.
    QCOMPARE(rig.state.table.rowOf(20), 4);
    QCOMPARE(rig.state.table.recordOf(10).Name, QStringLiteral("S10"));
}

void tst_ChannelInfo::pruningLeavesNoUnseenRowOfADamagedListBehind()
{
    ManualClock clock(Start);
    Rig rig(clock);
    rig.state.CurrentChannel = 30;
    // Three rows carry number 0 and the index holds only one of them; all three go, because none
    // is ever seen.
    loadChannels(rig, {0, 10, 0, 30, 0}); // lines without a number load as channel 0
    rig.state.ChannelsLoading = true;
    rig.state.LoadStage = 2;
    for (int n : {10, 30})
        reply(rig, n, QStringLiteral("S%1").arg(n));
    reply(rig, 0, QString());

    QCOMPARE(rig.listing.column(0), strings({10, 30}));
    QCOMPARE(tableNumbers(rig.state), (QList<int>{10, 30}));
    QCOMPARE(rig.state.table.rowOf(10), 1);
    QCOMPARE(rig.state.table.rowOf(30), 2);
    QCOMPARE(rig.state.table.rowOf(0), 0);
}

void tst_ChannelInfo::enumerationEndHandsOverToRecording_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("wholecut");
    QTest::addColumn<int>("recordClicks");
    QTest::addColumn<QString>("lastArtist");
    // Only the status text "Waiting for channel load" counts as a pending Record. In every row,
    // ForceSongCut is set and Record is clicked only when pending; the wholecut check then decides
    // whether LastArtist takes the current artist or keeps the earlier one.
    QTest::newRow("no Record pending") << QString() << true << 0 << QStringLiteral("xyzzy");
    QTest::newRow("Record pending, complete songs only")
        << QStringLiteral("Waiting for channel load") << true << 1 << QStringLiteral("Playing");
    QTest::newRow("Record pending, partial songs kept")
        << QStringLiteral("Waiting for channel load") << false << 1 << QStringLiteral("Earlier");
}

void tst_ChannelInfo::enumerationEndHandsOverToRecording()
{
    QFETCH(QString, status);
    QFETCH(bool, wholecut);
    QFETCH(int, recordClicks);
    QFETCH(QString, lastArtist);
    ManualClock clock(Start);
    Rig rig(clock);
    rig.view.lblRecording = status;
    rig.view.wholecut = wholecut;
    rig.state.CurrentArtist = QStringLiteral("Playing");
    rig.state.CurrentSong = QStringLiteral("Now");
    rig.state.LastArtist = QStringLiteral("Earlier");
    rig.state.ChannelsLoading = true;
    rig.state.LoadStage = 2;
    reply(rig, 0, QString());
    QCOMPARE(rig.state.ForceSongCut, true);
    QCOMPARE(rig.view.recordClicks, recordClicks);
    QCOMPARE(rig.state.LastArtist, lastArtist);
}

void tst_ChannelInfo::fewerThanTenChannelsTunesChannel1AndDeletesTheList_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("tuned");
    QTest::addColumn<bool>("fileKept");
    // Nine kept channels fall below ten, so channel 1 is tuned and the file deleted; with ten, the
    // tuned channel 5 stays and the list is saved.
    QTest::newRow("9 channels") << 9 << 1 << false;
    QTest::newRow("10 channels") << 10 << 5 << true;
}

void tst_ChannelInfo::fewerThanTenChannelsTunesChannel1AndDeletesTheList()
{
    QFETCH(int, channels);
    QFETCH(int, tuned);
    QFETCH(bool, fileKept);
    ManualClock clock(Start);
    Rig rig(clock);
    // The directory is shared, so a file left by an earlier test is removed; its existence then
    // reflects only this test.
    QFile::remove(rig.file.filePath());
    rig.state.CurrentChannel = 5;
    rig.state.ChannelsLoading = true;
    rig.state.LoadStage = 2;
    // Replies for 1 to channels + 1: channel 2 is dropped, so channels = 9 stores 1 and 3 to 10,
    // which is 9 rows.
    for (int n = 1; n <= channels + 1; ++n)
        reply(rig, n, QStringLiteral("S%1").arg(n)); // channel 2 is not kept
    reply(rig, 0, QString());
    QCOMPARE(rig.state.table.ChannelCount, channels);
    QCOMPARE(rig.state.CurrentChannel, tuned);
    QCOMPARE(rig.state.ReloadChannels, !fileKept);
    QCOMPARE(QFile::exists(rig.file.filePath()), fileKept);
}

void tst_ChannelInfo::tuningTheTunedChannelDoesNothing()
{
    ManualClock clock(Start);
    Rig rig(clock);
    rig.state.CurrentChannel = 6;
    rig.view.lblChannel = QStringLiteral("kept");
    rig.tuning.setChannelNumber(6);
    // Tuning the channel already tuned leaves the labels and ForceRefresh untouched.
    QCOMPARE(rig.view.lblChannel, QStringLiteral("kept"));
    QCOMPARE(rig.state.ForceRefresh, false);
    QCOMPARE(rig.tuning.ChannelNumber(), 6);
}

void tst_ChannelInfo::tuningAChannelWithoutARow()
{
    ManualClock clock(Start);
    Rig rig(clock);
    reply(rig, 8, QStringLiteral("Eight"));
    rig.tuning.setChannelNumber(8);
    QCOMPARE(rig.listing.grid.Row(), 1);
    rig.tuning.setChannelNumber(77);
    QCOMPARE(rig.state.CurrentChannel, 77);
    // Channel 77 has no row, so the label shows its number with an empty name, the artist stays
    // empty and the selection stays on row 1.
    QCOMPARE(rig.view.lblChannel, QStringLiteral("77: "));
    QCOMPARE(rig.view.lblArtist, QString());
    QCOMPARE(rig.listing.grid.Row(), 1);
}

void tst_ChannelInfo::channelsOutsideTheReceiversRangeAreNeverTuned_data()
{
    QTest::addColumn<int>("channel");
    // The rows cover zero, one past 255, and a negative; each must leave CurrentChannel and the
    // label as they were.
    QTest::newRow("0") << 0;
    QTest::newRow("256") << 256;
    QTest::newRow("negative") << -3;
}

void tst_ChannelInfo::channelsOutsideTheReceiversRangeAreNeverTuned()
{
    QFETCH(int, channel);
    ManualClock clock(Start);
    Rig rig(clock);
    rig.state.CurrentChannel = 6;
    rig.tuning.setChannelNumber(channel);
    QCOMPARE(rig.state.CurrentChannel, 6);
    QCOMPARE(rig.view.lblChannel, QString());
}

void tst_ChannelInfo::aTuneAskedForDuringATuneFollowsIt()
{
    ManualClock clock(Start);
    Rig rig(clock);
    // The labels are set before the tune waits for its window events; a second tune arrives there.
    QTimer::singleShot(0, &rig.log, [&] { rig.tuning.setChannelNumber(30); });
    rig.tuning.setChannelNumber(20);
    // The later request wins and no tune is left marked in progress.
    QCOMPARE(rig.state.CurrentChannel, 30);
    QCOMPARE(rig.tuning.TuneInProgress(), false);
    QCOMPARE(rig.view.lblChannel, QStringLiteral("30: "));
}

void tst_ChannelInfo::quittingIgnoresReplies()
{
    ManualClock clock(Start);
    Rig rig(clock);
    rig.state.AppQuitting = true;
    // While quitting, the reply adds no row, but LastPollTime is still stamped.
    reply(rig, 5, QStringLiteral("Five"));
    QCOMPARE(rig.state.table.ChannelCount, 0);
    QCOMPARE(rig.state.LastPollTime, clock.now());
}

QTEST_MAIN(tst_ChannelInfo)
#include "tst_ChannelInfo.moc"
