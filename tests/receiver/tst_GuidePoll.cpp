/*
 * Tests the guide poll, RequestChannelInfo, on a Rig driven by a ManualClock, so time moves only
 * when a test moves it. Each test sets up the rig's state first: the channel table, LastPollTime,
 * the link's waiting flag, and the start-up and quit flags. It then makes one or more poll calls.
 * Results are read back from LastPollTime, LastChannelSeen or the poll's trace lines. initTestCase
 * runs before any rig is built and points the data location into a temporary directory.
 */
#include "receiver/Rig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace solvenar;
using solvenar::test::Rig;

namespace {

// Every ManualClock here starts at this moment, so the millisecond offsets in the tests give exact
// times.
const QDateTime Start(QDate(2026, 3, 1), QTime(12, 0, 0, 0));

// A table of channels in row order, every one seen.
void fill(Rig &rig, const QList<int> &numbers)
{
    // Rows are numbered from 1 because the count is raised before it is used as the index. For
    // example, fill(rig, {4, 9}) puts channel 4 in row 1 and channel 9 in row 2.
    for (int n : numbers) {
        ChannelTable &t = rig.state.table;
        const int row = ++t.ChannelCount;
        t.Channels[static_cast<size_t>(row)] = ChannelRecord{n, QString(), QString(), {}, {}, true};
        // ChannelIndex is the reverse map, from channel number to row. It is indexed by the
        // channel number itself, so numbers must stay within its size.
        t.ChannelIndex[static_cast<size_t>(n)] = row;
    }
}

} // namespace

// The poll's choices, seen through its trace lines and LastPollTime; the port stays closed, so the
// requests themselves go nowhere (the receiver emulator's tests see them on the line).
class tst_GuidePoll : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void waitsTwoWholeSecondsForAMissingReply_data();
    void waitsTwoWholeSecondsForAMissingReply();
    void sendsNothingWhileStartingOrQuitting_data();
    void sendsNothingWhileStartingOrQuitting();
    void alternatesTableRowsWithTheTunedChannel();
    void enumerationAsksForTheChannelAfterTheLastSeen();
    void emptyTableAsksForNothing();

private:
    // Lives as long as the test object, so the directory set in initTestCase stays valid for every
    // test.
    QTemporaryDir m_dir;
};

void tst_GuidePoll::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set before any Rig exists, so anything resolved from the XDG data location during the tests
    // finds this directory.
    qputenv("XDG_DATA_HOME", m_dir.path().toLocal8Bit());
    QVERIFY(QDir().mkpath(m_dir.path() + QStringLiteral("/Solvenar")));
}

void tst_GuidePoll::waitsTwoWholeSecondsForAMissingReply_data()
{
    // A row gives the last poll and the present moment as offsets from Start, whether a reply is
    // still awaited, and whether the poll should send.
    QTest::addColumn<int>("lastPollMs");
    QTest::addColumn<int>("nowMs");
    QTest::addColumn<bool>("waiting");
    QTest::addColumn<bool>("sends");
    QTest::newRow("reply came") << 0 << 200 << false << true;
    QTest::newRow("one second") << 0 << 1000 << true << false;
    // 100 ms and 1900 ms lie in seconds 0 and 1, only one mark apart, so the poll keeps waiting
    // even though 1.8 s have passed.
    QTest::newRow("1.8 s across one second mark") << 100 << 1900 << true << false;
    QTest::newRow("two whole seconds") << 0 << 2000 << true << true;
    // 900 ms and 2000 ms lie in seconds 0 and 2, so only 1.1 s is enough to count as two seconds.
    QTest::newRow("1.1 s across two second marks") << 900 << 2000 << true << true;
    // A one-second step back still waits, while the hour back in the next row sends. A backwards
    // clock therefore neither blocks the poll for good nor makes it send at once.
    QTest::newRow("clock set back a second") << 2000 << 1000 << true << false;
    QTest::newRow("clock set back an hour") << 3600000 << 0 << true << true;
}

void tst_GuidePoll::waitsTwoWholeSecondsForAMissingReply()
{
    QFETCH(int, lastPollMs);
    QFETCH(int, nowMs);
    QFETCH(bool, waiting);
    QFETCH(bool, sends);
    ManualClock clock(Start.addMSecs(nowMs));
    Rig rig(clock);
    fill(rig, {1, 3});
    const QDateTime lastPoll = Start.addMSecs(lastPollMs);
    rig.state.LastPollTime = lastPoll;
    rig.link.linkState().pcrWaitingForResponse = waiting;
    rig.tuning.RequestChannelInfo();
    QCOMPARE(rig.state.LastPollTime, sends ? clock.now() : lastPoll);
    // A poll that sends moves LastChannelSeen from 0 to 1, which is the first row of the table
    // filled above.
    QCOMPARE(rig.state.LastChannelSeen, sends ? 1 : 0);
}

void tst_GuidePoll::sendsNothingWhileStartingOrQuitting_data()
{
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("quitting");
    QTest::newRow("start-up") << true << false;
    QTest::newRow("shutting down") << false << true;
}

void tst_GuidePoll::sendsNothingWhileStartingOrQuitting()
{
    QFETCH(bool, loading);
    QFETCH(bool, quitting);
    ManualClock clock(Start);
    Rig rig(clock);
    fill(rig, {1});
    rig.state.Loading = loading;
    rig.state.AppQuitting = quitting;
    rig.tuning.RequestChannelInfo();
    // A default QDateTime shows that LastPollTime was never stamped, so the poll stopped before
    // choosing anything.
    QCOMPARE(rig.state.LastPollTime, QDateTime());
    QCOMPARE(rig.state.LastChannelSeen, 0);
}

void tst_GuidePoll::alternatesTableRowsWithTheTunedChannel()
{
    ManualClock clock(Start);
    Rig rig(clock);
    rig.log.openTrace();
    QVERIFY(rig.log.traceOpen());
    fill(rig, {4, 9, 12});
    rig.state.CurrentChannel = 9;
    // Calls come 200 ms apart with no reply awaited, so no call is held back by the two-second
    // wait.
    for (int i = 0; i < 7; ++i) {
        rig.tuning.RequestChannelInfo();
        clock.advance(200);
    }
    const QString path = rig.log.tracePath();
    rig.log.closeTrace();
    QFile trace(path);
    QVERIFY(trace.open(QIODevice::ReadOnly));
    QStringList texts;
    for (const QByteArray &line : trace.readAll().split('\n')) {
        // Only the text from " #" on is kept. This drops whatever each trace line carries before
        // it, such as a time.
        const qsizetype at = line.indexOf(" #");
        if (at >= 0)
            texts << QString::fromUtf8(line.mid(at)).trimmed();
    }
    // Enum counts rows, not channel numbers: 1, 2, 3 for channels 4, 9, 12, then back to 1 after
    // the last row. Between enumeration requests the poll asks for the tuned channel 9.
    QCOMPARE(texts, (QStringList{QStringLiteral("#RequestChannelInfo Enum 1"), QStringLiteral("#RequestChannelInfo 9"),
                                 QStringLiteral("#RequestChannelInfo Enum 2"), QStringLiteral("#RequestChannelInfo 9"),
                                 QStringLiteral("#RequestChannelInfo Enum 3"), QStringLiteral("#RequestChannelInfo 9"),
                                 QStringLiteral("#RequestChannelInfo Enum 1")}));
}

void tst_GuidePoll::enumerationAsksForTheChannelAfterTheLastSeen()
{
    ManualClock clock(Start);
    Rig rig(clock);
    rig.log.openTrace();
    rig.state.ChannelsLoading = true;
    rig.state.LastChannelSeen = 17;
    rig.tuning.RequestChannelInfo();
    const QString path = rig.log.tracePath();
    rig.log.closeTrace();
    QFile trace(path);
    QVERIFY(trace.open(QIODevice::ReadOnly));
    // While ChannelsLoading is set, the request carries LastChannelSeen unchanged and leaves the
    // counter as it was. The trace line ends in CR LF.
    QVERIFY(trace.readAll().endsWith(" #RequestChannelInfo InitEnum 17\r\n"));
    QCOMPARE(rig.state.LastChannelSeen, 17);
}

void tst_GuidePoll::emptyTableAsksForNothing()
{
    ManualClock clock(Start);
    Rig rig(clock);
    rig.tuning.RequestChannelInfo();
    // With no rows at all, the poll still advances the counter to 1 and stamps the time.
    QCOMPARE(rig.state.LastChannelSeen, 1);
    QCOMPARE(rig.state.LastPollTime, clock.now());
}

QTEST_MAIN(tst_GuidePoll)
#include "tst_GuidePoll.moc"
