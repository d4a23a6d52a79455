/*
 * Tests the frame helpers: turning hex text into bytes, the fixed command texts, the texts built
 * for a given channel, the two-digit channel byte, and the hex shown in the trace. All of these
 * are pure functions on strings and byte arrays, so the test runs without an application object.
 */
#include "receiver/Frames.h"

#include <QTest>

using namespace solvenar;

class TestFrames : public QObject
{
    Q_OBJECT
private slots:
    void hexTextBecomesBytes_data();
    void hexTextBecomesBytes();
    void commandTexts_data();
    void commandTexts();
    void channelByte_data();
    void channelByte();
    void traceShowsEveryByteFollowedByABlank();
};

void TestFrames::hexTextBecomesBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("radio ID command") << QStringLiteral("5A A5 00 01 31 ED ED") << QByteArray::fromHex("5AA5000131EDED");
    QTest::newRow("lower case") << QStringLiteral("5a a5 00 01 31 ed ed") << QByteArray::fromHex("5AA5000131EDED");
    QTest::newRow("without blanks") << QStringLiteral("5AA5") << QByteArray::fromHex("5AA5");
    QTest::newRow("not a digit counts 0") << QStringLiteral("G1 1Z ?? FF") << QByteArray::fromHex("01100 0FF");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestFrames::hexTextBecomesBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(frames::HexToBytes(text), bytes);
}

void TestFrames::commandTexts_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");
    // Command texts are compared as text, with upper-case digits and single blanks. A change in
    // spacing or case fails these rows even if the bytes are the same.
    QTest::newRow("preamble 1") << frames::PowerOnPreamble1 << QStringLiteral("5A A5 00 03 74 00 01 01 77");
    QTest::newRow("preamble 2") << frames::PowerOnPreamble2 << QStringLiteral("5A A5 00 02 74 0D 01 82");
    QTest::newRow("power on") << frames::PowerOnCmd << QStringLiteral("5A A5 00 05 00 10 10 10 01 ED ED");
    QTest::newRow("follow-up 1") << frames::PowerOnFollowUp1 << QStringLiteral("5A A5 00 04 74 02 01 01 01 7B");
    QTest::newRow("follow-up 2") << frames::PowerOnFollowUp2 << QStringLiteral("5A A5 00 04 74 04 01 05 01 81");
    QTest::newRow("follow-up 3") << frames::PowerOnFollowUp3 << QStringLiteral("5A A5 00 03 74 0B 01 01 82");
    QTest::newRow("follow-up 4") << frames::PowerOnFollowUp4 << QStringLiteral("5A A5 00 01 40 01 40");
    QTest::newRow("power off") << frames::PowerOffCmd << QStringLiteral("5A A5 00 02 01 00 ED ED");
    QTest::newRow("radio ID") << frames::RadioIDCmd << QStringLiteral("5A A5 00 01 31 ED ED");
    QTest::newRow("signal") << frames::SignalCmd << QStringLiteral("5A A5 00 01 43 ED ED");
    QTest::newRow("mute on") << frames::MuteCmd(true) << QStringLiteral("5A A5 00 02 13 01 ED ED");
    QTest::newRow("mute off") << frames::MuteCmd(false) << QStringLiteral("5A A5 00 02 13 00 ED ED");
    QTest::newRow("select 1") << frames::SelectChannelCmd(1) << QStringLiteral("5A A5 00 06 10 02 01 00 00 01 01 19");
    // Only the channel byte changes with the channel: 1 gives 01 and 32 gives 20. The last two
    // bytes stay 01 19 rather than the ED ED that ends most other commands.
    QTest::newRow("select 32 keeps trailer 01 19")
        << frames::SelectChannelCmd(32) << QStringLiteral("5A A5 00 06 10 02 20 00 00 01 01 19");
    QTest::newRow("channel info 255") << frames::ChannelInfoCmd(255) << QStringLiteral("5A A5 00 04 25 08 FF 00 ED ED");
    // The next-channel request differs from the channel-info request only in the byte after 25 (09
    // instead of 08) and carries the channel it starts from, 0 included.
    QTest::newRow("next after 0") << frames::NextChannelInfoCmd(0) << QStringLiteral("5A A5 00 04 25 09 00 00 ED ED");
    QTest::newRow("next after 10") << frames::NextChannelInfoCmd(10) << QStringLiteral("5A A5 00 04 25 09 0A 00 ED ED");
}

void TestFrames::commandTexts()
{
    QFETCH(QString, command);
    QFETCH(QString, text);
    QCOMPARE(command, text);
}

void TestFrames::channelByte_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("byte");
    QTest::newRow("1") << 1 << QStringLiteral("01");
    QTest::newRow("10") << 10 << QStringLiteral("0A");
    QTest::newRow("32") << 32 << QStringLiteral("20");
    QTest::newRow("255") << 255 << QStringLiteral("FF");
    // 300 is 0x12C, so only the low byte 2C is kept. No error is raised for a channel above 255.
    QTest::newRow("300 gives its low byte") << 300 << QStringLiteral("2C");
}

void TestFrames::channelByte()
{
    QFETCH(int, channel);
    QFETCH(QString, byte);
    QCOMPARE(frames::channelByte(channel), byte);
}

void TestFrames::traceShowsEveryByteFollowedByABlank()
{
    // Every byte is followed by a blank, the last one included. The trailing blank shows up again
    // in the link's trace lines.
    QCOMPARE(frames::traceHex(QByteArray::fromHex("5AA5000131EDED")), QStringLiteral("5A A5 00 01 31 ED ED "));
}

// No QApplication is needed, because every function tested here works on plain values.
QTEST_APPLESS_MAIN(TestFrames)
#include "tst_frames.moc"
