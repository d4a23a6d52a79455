/*
 * Tests for the reply decoder that drive it through a receiver rig whose port talks to an
 * emulator, so replies arrive as real bytes, split, merged or mixed with noise. A Recorder
 * registered as both channel-info and signal-quality handler keeps every callback in arrival
 * order, and the tests compare those lists, the link's stored values, its state flags and the
 * trace lines against expected results. Each test builds its own DecoderRig, connects, makes the
 * emulator send, then polls with QTRY until the result shows or Patience runs out. The last tests
 * call ProperCase, SignalPercent and TerrestrialPercent directly, without a rig.
 */
#include "support/ReceiverRig.h"

#include "receiver/ReplyDecoder.h"
#include "receiver/ReplyHandler.h"

#include <QTest>

using namespace solvenar;
using solvenar::emulator::Channel;
using solvenar::emulator::ReceiverEmulator;
using solvenar::testing::ReceiverRig;

namespace {

// Upper bound in milliseconds for every QTRY wait; those return as soon as the condition holds, so
// a large value only costs time when a test fails.
constexpr int Patience = 20000;

// One channel-info callback as received, with its fields in the handler's argument order, so a
// test can check both the count and the order of decodes.
struct Info
{
    int channel;
    QString genre, name, artist, song;
};

// Appends each callback rather than keeping the latest, so a duplicate decode shows up as a second
// entry. Levels are stored as a three-element list so a test can compare them directly with a
// QList<int> data row.
class Recorder : public ChannelInfoHandler, public SignalQualityHandler
{
public:
    void ChannelInfoReceived(int Channel, const QString &Genre, const QString &Name, const QString &Artist,
                             const QString &Song) override
    {
        infos.append({Channel, Genre, Name, Artist, Song});
    }
    void SignalQualityReceived(int Sat1, int Sat2, int Ter) override { levels.append({Sat1, Sat2, Ter}); }

    QList<Info> infos;
    QList<QList<int>> levels;
};

// A rig whose decoder hands over to a recorder, with the trace open and the port on the emulator.
struct DecoderRig : ReceiverRig
{
    // The recorder is attached in the constructor, before connect, so no reply can be decoded
    // without being recorded.
    DecoderRig() : ReceiverRig(10)
    {
        log.openTrace();
        link->setChannelInfoHandler(&recorder);
        link->setSignalQualityHandler(&recorder);
    }
    Recorder recorder;
};

// Builds the trace line expected for a received frame: " < " followed by each byte as two
// upper-case hex digits and a blank, e.g. bytes 5A A5 00 give " < 5A A5 00 ". The cast to unsigned
// char keeps bytes above 7F from being formatted as negative numbers.
QString traceOf(const QByteArray &frame)
{
    QString out = QStringLiteral(" < ");
    for (const char b : frame)
        out += QStringLiteral("%1 ").arg(static_cast<unsigned char>(b), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

// Makes a lineup entry for channel 32 with the station and genre the other tests expect for that
// channel, and only the artist and title varying.
Channel channel32(const QString &artist, const QString &title)
{
    return {32, QStringLiteral("Jazz Lounge"), QStringLiteral("Jazz"), artist, title};
}

} // namespace

// Each slot ending in _data supplies the rows for the test slot of the same name, which QtTest
// then runs once per row.
class TestReplyDecoder : public QObject
{
    Q_OBJECT
private slots:
    void replyInThreePiecesIsDecodedOnce();
    void twoRepliesInOneReadAreBothDecodedInOrder();
    void repliesHeldTogetherByTheReceiverAreBothDecoded();
    void threeGarbageBytesAreDropped();
    void eightGarbageBytesWithoutSyncAreCutAndNeverActedOn();
    void headerCutShortByALateSyncIsDecodedOnceItsRestArrives();
    void replies_data();
    void replies();
    void channelInfoFields_data();
    void channelInfoFields();
    void zeroPaddingIsRemoved();
    void signalReplyHandsOverTheLevels_data();
    void signalReplyHandsOverTheLevels();
    void bytesArrivingWhileQuittingStayInThePort();
    void properCase_data();
    void properCase();
    void satelliteCurve_data();
    void satelliteCurve();
    void terrestrialBands_data();
    void terrestrialBands();
};

// The emulator sends the channel-info reply in three pieces. The test checks that an incomplete
// frame stays in the buffer without a callback while a retry is pending, then that the reply is
// decoded exactly once and the buffer ends up empty.
void TestReplyDecoder::replyInThreePiecesIsDecodedOnce()
{
    DecoderRig rig;
    QVERIFY(rig.connect());
    rig.receiver.setSplitReplies(3, 400);
    QVERIFY(rig.link->pcrGetChannelInfo(32));
    // The first piece waits in the buffer with the retry armed.
    QTRY_VERIFY_WITH_TIMEOUT(rig.link->decoder().RxBuffer().size() > 6, Patience);
    QCOMPARE(rig.recorder.infos.size(), 0);
    QVERIFY(rig.link->decoder().retryPending());
    QTRY_COMPARE_WITH_TIMEOUT(rig.recorder.infos.size(), 1, Patience);
    // This pause gives a late retry or leftover bytes the chance to cause a second decode; the
    // count must still be 1 afterwards.
    QTest::qWait(100);
    QCOMPARE(rig.recorder.infos.size(), 1);
    QCOMPARE(rig.recorder.infos[0].channel, 32);
    QCOMPARE(rig.recorder.infos[0].name, QStringLiteral("Jazz Lounge"));
    QCOMPARE(rig.link->decoder().RxBuffer(), QByteArray());
}

// Two replies arrive in one raw write with no request sent, so the waiting flag is set by hand.
// Its being cleared shows that a reply was taken, and pcrChannel ending on the second reply's
// number shows the frames were handled in order.
void TestReplyDecoder::twoRepliesInOneReadAreBothDecodedInOrder()
{
    DecoderRig rig;
    QVERIFY(rig.connect());
    const auto lineup = ReceiverEmulator::defaultLineup();
    rig.link->linkState().pcrWaitingForResponse = true;
    rig.receiver.sendRaw(ReceiverEmulator::channelInfoReply(lineup[3]) + ReceiverEmulator::channelInfoReply(lineup[4]));
    QTRY_COMPARE_WITH_TIMEOUT(rig.recorder.infos.size(), 2, Patience);
    QCOMPARE(rig.recorder.infos[0].channel, lineup[3].number);
    QCOMPARE(rig.recorder.infos[1].channel, lineup[4].number);
    QVERIFY(!rig.link->pcrWaitingForResponse());
    QCOMPARE(rig.link->pcrChannel(), lineup[4].number);
}

// With coalescing on, the emulator answers both requests in one chunk; the callbacks must still
// come one per reply, in request order.
void TestReplyDecoder::repliesHeldTogetherByTheReceiverAreBothDecoded()
{
    DecoderRig rig;
    QVERIFY(rig.connect());
    rig.receiver.setCoalesceReplies(true);
    QVERIFY(rig.link->pcrGetChannelInfo(4));
    QVERIFY(rig.link->pcrGetChannelInfo(5));
    QTRY_COMPARE_WITH_TIMEOUT(rig.recorder.infos.size(), 2, Patience);
    QCOMPARE(rig.recorder.infos[0].channel, 4);
    QCOMPARE(rig.recorder.infos[1].channel, 5);
}

// Three noise bytes before a reply leave no trace line of their own: the trace holds only the
// request, the reply frame and its event line.
void TestReplyDecoder::threeGarbageBytesAreDropped()
{
    DecoderRig rig;
    QVERIFY(rig.connect());
    rig.receiver.setGarbageBeforeNextReply(QByteArray("\x11\x22\x33", 3));
    QVERIFY(rig.link->pcrGetChannelInfo(32));
    QTRY_COMPARE_WITH_TIMEOUT(rig.recorder.infos.size(), 1, Patience);
    QCOMPARE(rig.recorder.infos[0].channel, 32);
    const QStringList trace = rig.traceLines();
    QCOMPARE(trace.size(), 3); // the request, the reply, its event line
    QCOMPARE(trace[2], QStringLiteral(" !ChannelInfo 32"));
}

// Eight noise bytes with no sync pair get cut. The trace shows the first six bytes as one frame
// line and then an invalid-type event for 80, the byte at offset 4, which is where replies() also
// reads the type. The last two noise bytes leave no line, the real reply that follows is decoded
// normally, and PowerAck stays false.
void TestReplyDecoder::eightGarbageBytesWithoutSyncAreCutAndNeverActedOn()
{
    DecoderRig rig;
    QVERIFY(rig.connect());
    // The fifth garbage byte looks like a power answer: it must not count as one.
    const QByteArray garbage("\x01\x02\x03\x04\x80\x06\x07\x08", 8);
    const QByteArray reply = ReceiverEmulator::channelInfoReply(ReceiverEmulator::defaultLineup()[6]);
    rig.receiver.sendRaw(garbage + reply);
    QTRY_COMPARE_WITH_TIMEOUT(rig.recorder.infos.size(), 1, Patience);
    QCOMPARE(rig.recorder.infos[0].channel, 32);
    QVERIFY(!rig.link->linkState().PowerAck);
    const QStringList expected{traceOf(garbage.left(6)), QStringLiteral(" !InvalidMsgType 80"), traceOf(reply),
                               QStringLiteral(" !ChannelInfo 32")};
    QCOMPARE(rig.traceLines(), expected);
}

void TestReplyDecoder::headerCutShortByALateSyncIsDecodedOnceItsRestArrives()
{
    DecoderRig rig;
    QVERIFY(rig.connect());
    const QByteArray reply = ReceiverEmulator::channelInfoReply(ReceiverEmulator::defaultLineup()[6]);
    // Four bytes of noise, then only the sync pair and one length byte of a reply.
    rig.receiver.sendRaw(QByteArray("\x01\x02\x03\x04", 4) + reply.left(3));
    // The noise is dropped and the decoder keeps exactly the sync pair and the one length byte,
    // waiting for the rest.
    QTRY_COMPARE_WITH_TIMEOUT(rig.link->decoder().RxBuffer(), reply.left(3), Patience);
    // The retry armed here is a 40 ms one-shot: a loaded machine may already have run it by now, so only
    // what a user sees is checked, the reply decoded whole once its rest arrives.
    rig.receiver.sendRaw(reply.mid(3));
    QTRY_COMPARE_WITH_TIMEOUT(rig.recorder.infos.size(), 1, Patience);
    QCOMPARE(rig.recorder.infos[0].channel, 32);
}

// Each row is one raw reply, the event lines expected after its frame line, and the one LinkState
// flag expected to hold flagValue. Every other flag must be false, and an empty flag means all of
// them stay false.
void TestReplyDecoder::replies_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QStringList>("events"); // the trace lines after the received frame's own line
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("flagValue");
    const auto f = [](const char *hex) { return QByteArray::fromHex(hex); };
    const auto frame = [](const char *hex) { return ReceiverEmulator::frame(QByteArray::fromHex(hex)); };

    QTest::newRow("power on") << ReceiverEmulator::powerOnReply("RADIO123") << QStringList{QStringLiteral(" !PowerOn")}
                              << QStringLiteral("PowerAck") << true;
    QTest::newRow("power off") << ReceiverEmulator::powerOffReply() << QStringList{QStringLiteral(" !PowerOff")}
                               << QStringLiteral("PowerAck") << true;
    QTest::newRow("channel set") << ReceiverEmulator::channelSetReply(5)
                                 << QStringList{QStringLiteral(" !ChannelSetOK 5")} << QStringLiteral("ChannelSetAck")
                                 << true;
    QTest::newRow("channel set refused is traced")
        << ReceiverEmulator::channelSetReply(5, false) << QStringList{QStringLiteral(" !ChannelSetOK 5")}
        << QStringLiteral("ChannelSetAck") << false;
    // A channel-set frame holding only its type byte sets no acknowledgement and traces no event,
    // unlike the short mute and radio ID rows below, which still acknowledge.
    QTest::newRow("short channel set") << frame("90") << QStringList() << QStringLiteral("ChannelSetAck") << false;
    QTest::newRow("mute") << ReceiverEmulator::muteReply(1) << QStringList{QStringLiteral(" !Mute 1")}
                          << QStringLiteral("MuteAck") << true;
    QTest::newRow("short mute") << frame("93") << QStringList() << QStringLiteral("MuteAck") << true;
    QTest::newRow("radio ID") << ReceiverEmulator::radioIDReply("RADIO123")
                              << QStringList{QStringLiteral(" !RadioID RADIO123")} << QStringLiteral("RadioIDAck")
                              << true;
    QTest::newRow("short radio ID") << frame("B1") << QStringList{QStringLiteral(" !RadioID ")}
                                    << QStringLiteral("RadioIDAck") << true;
    QTest::newRow("refused while off") << ReceiverEmulator::powerIsOffReply()
                                       << QStringList{QStringLiteral(" !PowerIsOffCmdReject")}
                                       << QStringLiteral("PowerOffReject") << true;
    QTest::newRow("ignored E3") << ReceiverEmulator::ignoredReply() << QStringList() << QString() << false;
    QTest::newRow("unknown type") << ReceiverEmulator::unknownReply(0x7C)
                                  << QStringList{QStringLiteral(" !InvalidMsgType 7C")} << QString() << false;
    // The prefix is a sync pair with length 0x0401 = 1025. That header is given up, and the next
    // sync pair starts the only frame that is traced and kept.
    QTest::newRow("length above 1024 is skipped")
        << f("5AA50401") + ReceiverEmulator::unknownReply(0x7C) << QStringList{QStringLiteral(" !InvalidMsgType 7C")}
        << QString() << false;
    // Same as the row above with length 0x0081 = 129. The expected trace again covers only the
    // frame that follows.
    QTest::newRow("length above the longest reply is skipped")
        << f("5AA50081") + ReceiverEmulator::unknownReply(0x7C) << QStringList{QStringLiteral(" !InvalidMsgType 7C")}
        << QString() << false;
    // This is the one row whose type byte is F2. Its expected event is an outgoing " > " line, and
    // replies() also checks that the emulator received that exact frame.
    QTest::newRow("preamble request is answered")
        << ReceiverEmulator::preambleRequest() << QStringList{QStringLiteral(" > 5A A5 00 03 74 00 01 01 77 ")}
        << QString() << false;
}

// The test waits for the decoder to clear the waiting flag, then 50 ms more for any late events.
// The expected frame is cut from the last sync pair onward, so rows with a skipped prefix compare
// only the real reply, both in the trace and in pcrLastResponse.
void TestReplyDecoder::replies()
{
    QFETCH(QByteArray, raw);
    QFETCH(QStringList, events);
    QFETCH(QString, flag);
    QFETCH(bool, flagValue);
    DecoderRig rig;
    QVERIFY(rig.connect());
    rig.link->linkState().pcrWaitingForResponse = true;
    rig.receiver.sendRaw(raw);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.link->pcrWaitingForResponse(), Patience);
    QTest::qWait(50);

    const QByteArray frame = raw.mid(raw.lastIndexOf(QByteArray("\x5A\xA5", 2)));
    QCOMPARE(rig.traceLines(), QStringList{traceOf(frame)} + events);
    QCOMPARE(rig.link->pcrLastResponse(), frame);
    const LinkState &s = rig.link->linkState();
    const QMap<QString, bool> flags{{QStringLiteral("PowerAck"), s.PowerAck},
                                    {QStringLiteral("ChannelSetAck"), s.ChannelSetAck},
                                    {QStringLiteral("MuteAck"), s.MuteAck},
                                    {QStringLiteral("RadioIDAck"), s.RadioIDAck},
                                    {QStringLiteral("PowerOffReject"), s.PowerOffReject}};
    // Each flag must equal (it is the row's flag) AND flagValue. For example, the power off row
    // expects PowerAck true and the other four false, and the refused channel set row expects all
    // five false.
    for (auto it = flags.cbegin(); it != flags.cend(); ++it)
        QCOMPARE(it.value(), it.key() == flag && flagValue);
    if (frame.at(4) == '\xF2') {
        QVERIFY(rig.receiver.waitForFrames(1, Patience));
        QCOMPARE(rig.sent(), QList<QByteArray>{QByteArray::fromHex("5AA500037400010177")});
    }
}

// Rows pin the text cleanup. Text that is all upper or all lower case is proper-cased, while mixed
// case is kept. Blanks at either end are trimmed. A tab, CR or LF each becomes one blank, so
// "One\r\nTwo" gives two blanks. The bytes 80 to 9F map to the Windows-1252 marks.
void TestReplyDecoder::channelInfoFields_data()
{
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artistOut");
    QTest::addColumn<QString>("titleOut");
    QTest::newRow("upper case is fixed") << QStringLiteral("THE BEATLES") << QStringLiteral("HELP")
                                         << QStringLiteral("The Beatles") << QStringLiteral("Help");
    QTest::newRow("mixed case is kept") << QStringLiteral("The Beatles") << QStringLiteral("hELP")
                                        << QStringLiteral("The Beatles") << QStringLiteral("hELP");
    QTest::newRow("lower case is fixed") << QStringLiteral("k.d. lang") << QStringLiteral("constant craving")
                                         << QStringLiteral("K.D. Lang") << QStringLiteral("Constant Craving");
    QTest::newRow("digits stay") << QStringLiteral("  Prince") << QStringLiteral(" 1999  2000 ")
                                 << QStringLiteral("Prince") << QStringLiteral("1999  2000");
    QTest::newRow("line breaks and tabs become blanks")
        << QStringLiteral("Ab\tCd") << QStringLiteral("One\r\nTwo") << QStringLiteral("Ab Cd")
        << QStringLiteral("One  Two");
    // The emulator sends each character below 256 as that byte: these are the bytes 80 to 9F.
    QString high;
    // Builds the 32 characters 0x80 to 0x9F; the first 16 go into the artist and the rest into the
    // title. In the expected strings, the five positions Windows-1252 leaves undefined (81, 8D,
    // 8F, 90, 9D) come through unchanged.
    for (int b = 0x80; b <= 0x9F; ++b)
        high += QChar(b);
    QTest::newRow("bytes 80 to 9F are the Windows marks")
        << high.left(16) << high.mid(16)
        << QStringLiteral("\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021"
                          "\u02C6\u2030\u0160\u2039\u0152\u008D\u017D\u008F")
        << QStringLiteral("\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014"
                          "\u02DC\u2122\u0161\u203A\u0153\u009D\u017E\u0178");
    QTest::newRow("a curly apostrophe")
        << QStringLiteral("DON\u0092T STOP") << QStringLiteral("\u0093Hey\u0094 \u0080 5")
        << QStringLiteral("Don\u2019T Stop") << QStringLiteral("\u201CHey\u201D \u20AC 5");
    QTest::newRow("empty") << QString() << QString() << QString() << QString();
}

// Checks the same cleaned text twice: in the callback, and in the values the link keeps for
// pcrArtist, pcrSong and pcrStation.
void TestReplyDecoder::channelInfoFields()
{
    QFETCH(QString, artist);
    QFETCH(QString, title);
    QFETCH(QString, artistOut);
    QFETCH(QString, titleOut);
    DecoderRig rig;
    QVERIFY(rig.connect());
    rig.receiver.setSong(32, artist, title);
    QVERIFY(rig.link->pcrGetChannelInfo(32));
    QTRY_COMPARE_WITH_TIMEOUT(rig.recorder.infos.size(), 1, Patience);
    const Info info = rig.recorder.infos[0];
    QCOMPARE(info.channel, 32);
    QCOMPARE(info.name, QStringLiteral("Jazz Lounge"));
    QCOMPARE(info.genre, QStringLiteral("Jazz"));
    QCOMPARE(info.artist, artistOut);
    QCOMPARE(info.song, titleOut);
    QCOMPARE(rig.link->pcrArtist(), artistOut);
    QCOMPARE(rig.link->pcrSong(), titleOut);
    QCOMPARE(rig.link->pcrStation(), QStringLiteral("Jazz Lounge"));
}

// With NUL padding, the artist "Ab\0ba " comes out as "Abba": the embedded NUL is removed, not
// just padding at the end, and the trailing blank is trimmed.
void TestReplyDecoder::zeroPaddingIsRemoved()
{
    DecoderRig rig;
    QVERIFY(rig.connect());
    rig.receiver.setFieldPadding('\0');
    rig.receiver.setLineup({channel32(QString::fromLatin1("Ab\0ba ", 6), QStringLiteral("Waterloo"))});
    QVERIFY(rig.link->pcrEnumerateChannels(0));
    QTRY_COMPARE_WITH_TIMEOUT(rig.recorder.infos.size(), 1, Patience);
    QCOMPARE(rig.recorder.infos[0].artist, QStringLiteral("Abba"));
    QCOMPARE(rig.recorder.infos[0].song, QStringLiteral("Waterloo"));
    QCOMPARE(rig.recorder.infos[0].name, QStringLiteral("Jazz Lounge"));
    // After the last channel the receiver answers channel 0.
    QVERIFY(rig.link->pcrEnumerateChannels(32));
    QTRY_COMPARE_WITH_TIMEOUT(rig.recorder.infos.size(), 2, Patience);
    QCOMPARE(rig.recorder.infos[1].channel, 0);
    QCOMPARE(rig.recorder.infos[1].name, QString());
}

// Raw readings and the percentages expected from them. Satellite 0x44 = 68 gives 99 and 7 gives 1,
// as in satelliteCurve. Terrestrial 0x22 = 34 gives 100, 0x66 = 102 gives 80, and 0x9000 = 36864
// gives 0, as 0xFFFF does in terrestrialBands.
void TestReplyDecoder::signalReplyHandsOverTheLevels_data()
{
    QTest::addColumn<int>("sat");
    QTest::addColumn<int>("ter");
    QTest::addColumn<QList<int>>("levels");
    QTest::newRow("strong") << 0x44 << 0x22 << QList<int>{99, 99, 100};
    QTest::newRow("terrestrial 102 rounds to 80") << 0x44 << 0x66 << QList<int>{99, 99, 80};
    QTest::newRow("terrestrial above 8000 hex") << 7 << 0x9000 << QList<int>{1, 1, 0};
}

// Both satellites get the same raw value. The levels must agree in the callback, in the link
// getters and in the last trace line.
void TestReplyDecoder::signalReplyHandsOverTheLevels()
{
    QFETCH(int, sat);
    QFETCH(int, ter);
    QFETCH(QList<int>, levels);
    DecoderRig rig;
    QVERIFY(rig.connect());
    rig.receiver.setSignalRaw(sat, sat, ter);
    QVERIFY(rig.link->pcrGetSignalLevels());
    QTRY_COMPARE_WITH_TIMEOUT(rig.recorder.levels.size(), 1, Patience);
    QCOMPARE(rig.recorder.levels[0], levels);
    QCOMPARE(rig.link->pcrSat1SignalQuality(), levels[0]);
    QCOMPARE(rig.link->pcrSat2SignalQuality(), levels[1]);
    QCOMPARE(rig.link->pcrTerSignalQuality(), levels[2]);
    QCOMPARE(rig.traceLines().last(),
             QStringLiteral(" !Signal %1 %2 %3").arg(levels[0]).arg(levels[1]).arg(levels[2]));
}

// While quitting, the decoder must neither decode nor buffer arriving bytes: after 300 ms there is
// no callback and the buffer is empty. The reply stays in the port, where readInput finds it
// unchanged.
void TestReplyDecoder::bytesArrivingWhileQuittingStayInThePort()
{
    DecoderRig rig;
    QVERIFY(rig.connect());
    rig.state.AppQuitting = true;
    const QByteArray reply = ReceiverEmulator::channelInfoReply(ReceiverEmulator::defaultLineup()[6]);
    rig.receiver.sendRaw(reply);
    QTest::qWait(300);
    QCOMPARE(rig.recorder.infos.size(), 0);
    QCOMPARE(rig.link->decoder().RxBuffer(), QByteArray());
    QByteArray waiting;
    // The reads are added up because the reply may come out of the port in several pieces before
    // all its bytes are there.
    QTRY_VERIFY_WITH_TIMEOUT((waiting += rig.link->readInput()).size() >= reply.size(), Patience);
    QCOMPARE(waiting, reply);
}

// Rows pin the word rule: any letter after a non-letter such as "/", "'", a digit or "." is
// capitalized. Accented letters are lowered, but the letter after one is capitalized too, as in
// "MÖTLEY" giving "MöTley", while "CAFÉ" gives "Café" because nothing follows the É.
void TestReplyDecoder::properCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("proper");
    QTest::newRow("slash") << QStringLiteral("AC/DC") << QStringLiteral("Ac/Dc");
    QTest::newRow("apostrophe") << QStringLiteral("DON'T STOP") << QStringLiteral("Don'T Stop");
    QTest::newRow("digit") << QStringLiteral("2PAC") << QStringLiteral("2Pac");
    QTest::newRow("accent at the end of a word") << QStringLiteral("CAFÉ DEL MAR") << QStringLiteral("Café Del Mar");
    QTest::newRow("accent inside a word") << QStringLiteral("MÖTLEY CRÜE") << QStringLiteral("MöTley CrüE");
    QTest::newRow("dots") << QStringLiteral("k.d. lang") << QStringLiteral("K.D. Lang");
    QTest::newRow("blanks trimmed") << QStringLiteral("  abba  ") << QStringLiteral("Abba");
    QTest::newRow("empty") << QString() << QString();
}

void TestReplyDecoder::properCase()
{
    QFETCH(QString, text);
    QFETCH(QString, proper);
    QCOMPARE(ProperCase(text), proper);
}

// SignalPercent returns a fractional value, which the test floors. Raw 0 to 6 floor to 0, 7 gives
// 1, and both 68 and 255 give 99, so the result stops at 99.
void TestReplyDecoder::satelliteCurve_data()
{
    QTest::addColumn<int>("raw");
    QTest::addColumn<int>("percent");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("6") << 6 << 0;
    QTest::newRow("7") << 7 << 1;
    QTest::newRow("51") << 51 << 75;
    QTest::newRow("52") << 52 << 77;
    QTest::newRow("54") << 54 << 80;
    QTest::newRow("67") << 67 << 96;
    QTest::newRow("68") << 68 << 99;
    QTest::newRow("255") << 255 << 99;
}

void TestReplyDecoder::satelliteCurve()
{
    QFETCH(int, raw);
    QFETCH(int, percent);
    QCOMPARE(static_cast<int>(std::floor(SignalPercent(raw))), percent);
}

// Band edges: raw 0 to 34 give 100, 35 to 101 give 90, 102 to 170 give 80, 171 gives 70, 645 gives
// 10, and 646 and 0xFFFF give 0. Each row is named by its raw value.
void TestReplyDecoder::terrestrialBands_data()
{
    QTest::addColumn<int>("raw");
    QTest::addColumn<int>("percent");
    for (const auto &[raw, percent] : std::initializer_list<std::pair<int, int>>{
             {0, 100}, {34, 100}, {35, 90}, {101, 90}, {102, 80}, {170, 80}, {171, 70}, {645, 10}, {646, 0},
             {0xFFFF, 0}})
        QTest::newRow(qPrintable(QString::number(raw))) << raw << percent;
}

void TestReplyDecoder::terrestrialBands()
{
    QFETCH(int, raw);
    QFETCH(int, percent);
    QCOMPARE(TerrestrialPercent(raw), percent);
}

// QTEST_MAIN supplies main, which runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestReplyDecoder)
#include "tst_replydecoder.moc"
