/*
 * Runs a full channel enumeration and the guide poll against a ReceiverEmulator, reached through a
 * Rig whose receiver link opens the emulator's serial device. Before each test, init points
 * XDG_DATA_HOME and SOLVENAR_SERIAL_DIR at a fresh temporary directory and starts the emulator on
 * Port there; cleanup then stops the emulator before it removes the directory. Tests run the main
 * loop by hand through tickUntil, which alternates one Tuning::RequestChannelInfo poll with a
 * short spell of event processing, so that the link can read the emulator's replies. requests()
 * turns the frames the emulator recorded into channel numbers, so that a test can check the order
 * of channel-information requests.
 */
#include "receiver/Rig.h"

#include "emulator/ReceiverEmulator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace solvenar;
using solvenar::emulator::ReceiverEmulator;
using solvenar::test::Rig;

namespace {

// The same number goes to the emulator's start and to the link's setPcrCOMPort; if the two differ,
// the link opens a device the emulator does not serve.
constexpr int Port = 3;
// Bounds every wait on the emulator, so a receiver that never answers fails the test instead of
// hanging it.
constexpr int PeerTimeoutMs = 30000;

emulator::Channel channel(int n)
{
    // Channel 1 gets an empty genre, which matches the saved list keeping none for it: the first
    // test expects "1\tStation 1\t\t\t" with nothing after the last tab.
    return {n, QStringLiteral("Station %1").arg(n), n == 1 ? QString() : QStringLiteral("Genre %1").arg(n),
            QStringLiteral("Artist %1").arg(n), QStringLiteral("Title %1").arg(n)};
}

QList<emulator::Channel> lineup(const QList<int> &numbers)
{
    QList<emulator::Channel> out;
    // Keeps the order of the numbers; an empty list gives an empty line-up.
    for (int n : numbers)
        out << channel(n);
    return out;
}

QList<int> range(int from, int to)
{
    QList<int> out;
    // Both ends are included: range(1, 12) gives 12 numbers, and from > to gives an empty list.
    for (int n = from; n <= to; ++n)
        out << n;
    return out;
}

// Main-loop ticks: the guide poll, then pending events (the receiver's replies), until done.
bool tickUntil(Rig &rig, const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        // The limit is wall-clock time since the first check; if done() already holds on entry,
        // the loop returns true without a single poll.
        if (timer.elapsed() > PeerTimeoutMs)
            return false;
        // The poll comes before the wait, as on the main loop; the reply to this request is read
        // only during the following qWait.
        rig.tuning.RequestChannelInfo();
        // qWait processes queued events for about 10 ms, and that is when the link takes in what
        // the emulator wrote.
        QTest::qWait(10);
    }
    return true;
}

// The channel each channel-information request named: "+n" for the channel after n, "n" for n.
QStringList requests(const QList<emulator::ReceivedFrame> &frames)
{
    QStringList out;
    for (const emulator::ReceivedFrame &f : frames) {
        const QByteArray &b = f.bytes;
        // At least seven bytes are needed so that indexes 4 to 6 exist; any frame with another
        // value at index 4 is not counted as a request.
        if (b.size() < 7 || static_cast<quint8>(b.at(4)) != 0x25)
            continue;
        const int n = static_cast<quint8>(b.at(6));
        // Index 5 picks the form: 0x09 gives "+n", any other value gives "n". So a frame ending
        // 0x25 0x09 0x05 yields "+5".
        out << (static_cast<quint8>(b.at(5)) == 0x09 ? QStringLiteral("+%1").arg(n) : QString::number(n));
    }
    return out;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failing QVERIFY here returns only from this helper; the calling test goes on. The QFile
    // destructor closes f, so the bytes are on disk before the caller loads them.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// The enumeration and the guide poll against the receiver emulator on a pseudo-terminal.
class tst_ChannelEnumeration : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void enumerationPrunesAVanishedChannelAndSavesTheList();
    void lineUpOfNineChannelsTunesChannel1AndDeletesTheList();
    void guidePollAlternatesRowsAndTheTunedChannelAfterTheEnumeration();
    void silentReceiverIsAskedAgainAfterTwoWholeSeconds();

private:
    void openLink(Rig &rig);

    // Held by pointer so that init can build a new directory for each test and cleanup can drop
    // it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ReceiverEmulator> m_emulator;
};

void tst_ChannelEnumeration::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString serial = m_dir->path() + QStringLiteral("/serial");
    QVERIFY(QDir().mkpath(serial));
    QVERIFY(QDir().mkpath(m_dir->path() + QStringLiteral("/Solvenar")));
    // ChannelListFile places its file under this directory, in the Solvenar folder made on the
    // line before.
    qputenv("XDG_DATA_HOME", m_dir->path().toLocal8Bit());
    // Set to the same directory the emulator starts in, so the link finds the emulator's port
    // there.
    qputenv("SOLVENAR_SERIAL_DIR", serial.toLocal8Bit());
    m_emulator = std::make_unique<ReceiverEmulator>();
    QVERIFY(m_emulator->start(serial, Port));
}

void tst_ChannelEnumeration::cleanup()
{
    // The emulator goes first, while the directory it was started in still exists.
    m_emulator.reset();
    m_dir.reset();
}

void tst_ChannelEnumeration::openLink(Rig &rig)
{
    rig.link.setPcrCOMPort(Port);
    rig.link.setPcrPortOpen(true);
    // Checks that the open succeeded; a test that goes on with a closed port would only time out
    // in tickUntil.
    QVERIFY(rig.link.pcrPortOpen());
}

// The file lists 1, 5 and 99; the line-up is 1 to 12. Before pruning the table holds 1, 5 and 99
// plus the nine channels 3, 4 and 6 to 12 that the replies add, 12 rows in all, and that is the
// count logged. Pruning drops 99, which no reply marks as seen, and channel 2 is never stored, so
// 11 rows remain.
void tst_ChannelEnumeration::enumerationPrunesAVanishedChannelAndSavesTheList()
{
    m_emulator->setLineup(lineup(range(1, 12)));
    Rig rig(systemClock());
    QSignalSpy logged(&rig.log, &AppLog::lineLogged);
    writeFile(rig.file.filePath(), "1\tPreview\t\t\t\r\n5\tOld Five\t\t\tOld\r\n99\tGone\t\t\tX\r\n");
    rig.state.CurrentChannel = 5;
    // The listing starts disabled, so the check below shows that the enumeration enables it.
    rig.listing.enabled = false;
    rig.file.LoadChannels();
    // Zeroed after the load, so only selection moves made during the enumeration are counted.
    rig.listing.userMoves = 0;
    openLink(rig);

    rig.startEnumeration();
    QVERIFY(tickUntil(rig, [&] { return !rig.state.ChannelsLoading; }));

    QCOMPARE(logged.count(), 1);
    QVERIFY2(logged.at(0).at(0).toString().endsWith(QStringLiteral("Channels loaded: 12")),
             qPrintable(logged.at(0).at(0).toString()));
    QCOMPARE(rig.listing.enabled, true);
    QStringList expectedRows{QStringLiteral("1"), QStringLiteral("5")};
    for (int n : QList<int>{3, 4, 6, 7, 8, 9, 10, 11, 12})
        expectedRows << QString::number(n);
    QCOMPARE(rig.listing.column(0), expectedRows);
    // The station name from the receiver replaces "Old Five" in the row the file created, with the
    // grid's leading space.
    QCOMPARE(rig.listing.grid.TextMatrix(2, 1), QStringLiteral(" Station 5"));
    QCOMPARE(rig.state.table.ChannelCount, 11);
    QCOMPARE(rig.state.table.rowOf(99), 0);
    QCOMPARE(rig.listing.selectedChannel(), 5);
    QCOMPARE(rig.listing.userMoves, 0);

    // The saved list is in channel order; each line has a name and a genre, with the artist and
    // song fields left empty.
    QByteArray expected = "1\tStation 1\t\t\t\r\n";
    for (int n = 3; n <= 12; ++n)
        expected += QStringLiteral("%1\tStation %1\t\t\tGenre %1\r\n").arg(n).toLatin1();
    QFile file(rig.file.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected);
    // No Record is pending (lblRecording is empty), and in that case the enumeration end leaves
    // LastArtist at this value.
    QCOMPARE(rig.state.LastArtist, QStringLiteral("xyzzy"));
}

void tst_ChannelEnumeration::lineUpOfNineChannelsTunesChannel1AndDeletesTheList()
{
    // Channels 1 and 3 to 10 are kept: nine rows, one fewer than the ten the list needs to be
    // kept.
    m_emulator->setLineup(lineup(range(1, 10))); // channel 2 is not kept: 9 channels
    Rig rig(systemClock());
    writeFile(rig.file.filePath(), "7\tSeven\t\t\tG\r\n");
    rig.state.CurrentChannel = 7;
    rig.file.LoadChannels();
    openLink(rig);

    rig.startEnumeration();
    QVERIFY(tickUntil(rig, [&] { return !rig.state.ChannelsLoading; }));

    QCOMPARE(rig.state.table.ChannelCount, 9);
    QCOMPARE(rig.state.CurrentChannel, 1);
    QCOMPARE(rig.state.ReloadChannels, true);
    // The list file is deleted rather than saved, and ReloadChannels is set as well.
    QVERIFY(!QFile::exists(rig.file.filePath()));
    // The tune to channel 1 reaches the emulator only on later ticks, so the test polls on until
    // the emulator reports it.
    QVERIFY(tickUntil(rig, [&] { return m_emulator->tunedChannel() == 1; }));
}

void tst_ChannelEnumeration::guidePollAlternatesRowsAndTheTunedChannelAfterTheEnumeration()
{
    m_emulator->setLineup(lineup(range(1, 11)));
    Rig rig(systemClock());
    // No list file exists in the fresh directory, so the load leaves the table empty and the
    // enumeration fills it.
    rig.state.CurrentChannel = 6;
    rig.file.LoadChannels();
    openLink(rig);

    rig.startEnumeration();
    QVERIFY(tickUntil(rig, [&] { return !rig.state.ChannelsLoading; }));
    // The enumeration walks the line-up and steps over channel 2 like any other channel.
    QVERIFY(requests(m_emulator->receivedFrames()).contains(QStringLiteral("+2")));
    // The last request of the enumeration asks for the channel after 11, the highest in the
    // line-up.
    QCOMPARE(requests(m_emulator->receivedFrames()).last(), QStringLiteral("+11"));

    // A request of the enumeration may still be on its way; the guide's own requests name one channel.
    m_emulator->clearReceivedFrames();
    const auto guideRequests = [&] {
        QStringList named = requests(m_emulator->receivedFrames());
        named.removeIf([](const QString &r) { return r.startsWith(QLatin1Char('+')); });
        return named;
    };
    QVERIFY(tickUntil(rig, [&] { return guideRequests().size() >= 22; }));
    QStringList expected;
    // The ten rows 1, 3 to 11 in grid order, then a wrap back to row 1; each row's request is
    // followed by one for the tuned channel 6. That makes 11 pairs, 22 requests; channel 2 has no
    // row, so it is never named.
    for (int n : QList<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1})
        expected << QString::number(n) << QStringLiteral("6");
    QCOMPARE(guideRequests().mid(0, 22), expected);
}

void tst_ChannelEnumeration::silentReceiverIsAskedAgainAfterTwoWholeSeconds()
{
    // Half a second past a whole second. The resend rule goes by whole seconds, so the first
    // resend comes after 1.6 s rather than 2 s.
    ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0, 500)));
    Rig rig(clock);
    openLink(rig);
    m_emulator->setSilent(true);
    rig.state.ChannelsLoading = true;
    // With nothing heard, each resend asks for the channel after the last one seen, which here is
    // 5.
    rig.state.LastChannelSeen = 5;

    QList<int> sentAtTick;
    for (int tick = 0; tick < 20; ++tick) {
        const QDateTime before = rig.state.LastPollTime;
        rig.tuning.RequestChannelInfo();
        // A send is detected by LastPollTime changing; ticks that send nothing leave it as it was.
        if (rig.state.LastPollTime != before)
            sentAtTick << tick;
        clock.advance(200);
    }
    // 12:00:00.5, then 12:00:02.1 (the first tick two whole seconds on), then 12:00:04.1.
    QCOMPARE(sentAtTick, (QList<int>{0, 8, 18}));
    // The frames cross the serial device asynchronously, so the test waits for all three before it
    // reads them.
    QVERIFY(m_emulator->waitForFrames(3, PeerTimeoutMs));
    QCOMPARE(requests(m_emulator->receivedFrames()),
             (QStringList{QStringLiteral("+5"), QStringLiteral("+5"), QStringLiteral("+5")}));
}

QTEST_MAIN(tst_ChannelEnumeration)
#include "tst_ChannelEnumeration.moc"
