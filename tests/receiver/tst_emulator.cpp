/*
 * Tests the receiver emulator that the link tests rely on. A ReceiverRig connects a link to the
 * emulator, and a local handler records every channel-info reply the link passes on. Tests drive
 * the emulator's knobs (timetable, rotation, pacing, dropped replies) and check the results
 * through the handler, the link's cached artist, song and station, or the emulator's list of
 * received frames. Replies come in asynchronously, so the checks poll with a generous timeout.
 */
#include "support/ReceiverRig.h"

#include "receiver/ReplyHandler.h"

#include <QTest>

using namespace solvenar;
using solvenar::emulator::ReceiverEmulator;
using solvenar::emulator::SongChange;
using solvenar::testing::ReceiverRig;

namespace {

// Timeout in milliseconds for each wait on a reply, long enough for a slow machine.
constexpr int Patience = 20000;

// Keeps each reply's channel, artist and song in three parallel lists, in the order the replies
// arrive.
class Infos : public ChannelInfoHandler
{
public:
    void ChannelInfoReceived(int Channel, const QString &, const QString &, const QString &Artist,
                             const QString &Song) override
    {
        channels.append(Channel);
        artists.append(Artist);
        songs.append(Song);
    }
    QList<int> channels;
    QStringList artists;
    QStringList songs;
};

struct Rig : ReceiverRig
{
    // Registers the handler in the constructor body. By then the infos member is built, so the
    // link is handed a live object.
    Rig() { link->setChannelInfoHandler(&infos); }
    Infos infos;
};

} // namespace

// The emulator as the other tests rely on it.
class TestEmulator : public QObject
{
    Q_OBJECT
private slots:
    void nextChannelWalksTheLineupAndEndsWithZero();
    void songsChangeOnTheTimetable();
    void songsChangeOnRotation();
    void pacedRepliesArriveWhole();
    void droppedReplyNeverComes();
    void framesAreLoggedInOrderWithTimes();
};

void TestEmulator::nextChannelWalksTheLineupAndEndsWithZero()
{
    Rig rig;
    QVERIFY(rig.connect());
    QList<int> expected;
    for (const auto &c : ReceiverEmulator::defaultLineup())
        expected.append(c.number);
    expected.append(0);
    int last = 0;
    // Each request asks for the channel after the one the previous reply named, starting from 0.
    // The walk follows the default lineup and ends with a reply for channel 0.
    for (int i = 0; i < expected.size(); ++i) {
        QVERIFY(rig.link->pcrEnumerateChannels(last));
        QTRY_COMPARE_WITH_TIMEOUT(rig.infos.channels.size(), i + 1, Patience);
        last = rig.infos.channels.last();
    }
    QCOMPARE(rig.infos.channels, expected);
}

void TestEmulator::songsChangeOnTheTimetable()
{
    Rig rig;
    QVERIFY(rig.connect());
    rig.receiver.setTimetable({{50, 32, QStringLiteral("Next Artist"), QStringLiteral("Next Song")}});
    // The comma expression sends a request for channel 32, waits 20 ms for the reply, and only
    // then reads the cached artist. It repeats until the timetable entry shows up.
    QTRY_VERIFY_WITH_TIMEOUT((rig.link->pcrGetChannelInfo(32), QTest::qWait(20), rig.link->pcrArtist())
                                 == QStringLiteral("Next Artist"),
                             Patience);
    QCOMPARE(rig.link->pcrSong(), QStringLiteral("Next Song"));
}

void TestEmulator::songsChangeOnRotation()
{
    Rig rig;
    QVERIFY(rig.connect());
    rig.receiver.setRotation(50);
    // With rotation on, the artist text for channel 45 takes the form "Artist 45-" followed by a
    // changing part.
    QTRY_VERIFY_WITH_TIMEOUT((rig.link->pcrGetChannelInfo(45), QTest::qWait(20), rig.link->pcrArtist())
                                 .startsWith(QStringLiteral("Artist 45-")),
                             Patience);
}

void TestEmulator::pacedRepliesArriveWhole()
{
    Rig rig;
    QVERIFY(rig.connect());
    rig.receiver.setPacing(true);
    QVERIFY(rig.link->pcrGetChannelInfo(247));
    // With pacing on, the reply still reaches the handler as a single call carrying all its
    // fields.
    QTRY_COMPARE_WITH_TIMEOUT(rig.infos.channels.size(), 1, Patience);
    QCOMPARE(rig.infos.channels[0], 247);
    QCOMPARE(rig.link->pcrStation(), QStringLiteral("Classical"));
}

void TestEmulator::droppedReplyNeverComes()
{
    Rig rig;
    QVERIFY(rig.connect());
    // The reply to the request for channel 4 is lost, and only the reply for 5 arrives.
    rig.receiver.dropNextReplies(1);
    QVERIFY(rig.link->pcrGetChannelInfo(4));
    QVERIFY(rig.link->pcrGetChannelInfo(5));
    QTRY_COMPARE_WITH_TIMEOUT(rig.infos.channels.size(), 1, Patience);
    // This leaves time for a late reply to 4 to show up before the list is checked.
    QTest::qWait(100);
    QCOMPARE(rig.infos.channels, QList<int>{5});
}

void TestEmulator::framesAreLoggedInOrderWithTimes()
{
    Rig rig;
    QVERIFY(rig.connect());
    rig.link->pcrGetSignalLevels();
    rig.link->pcrGetChannelInfo(8);
    QVERIFY(rig.receiver.waitForFrames(2, Patience));
    const auto frames = rig.receiver.receivedFrames();
    // The fifth byte is 43 in the signal request and 25 in the channel-info request, as the frame
    // tests show. The frames are therefore recorded in the order they were sent.
    QCOMPARE(frames[0].bytes.at(4), '\x43');
    QCOMPARE(frames[1].bytes.at(4), '\x25');
    QVERIFY(frames[0].elapsedMs <= frames[1].elapsedMs);
    QVERIFY(frames[0].time.isValid());
}

QTEST_MAIN(TestEmulator)
#include "tst_emulator.moc"
