/*
 * Turns the blank-separated hexadecimal command texts into bytes for sending and turns sent or
 * received bytes back into trace text. The commands that carry a channel are built by splicing
 * that channel's byte into fixed frame texts.
 */
#include "receiver/Frames.h"

namespace solvenar::frames {

namespace {

int digitValue(QChar c)
{
    // A digit's value is its index plus one, so '0' and any character not in the list both come
    // out 0: "1F" gives 16 × 1 + 15 = 31.
    static const QString digits = QStringLiteral("123456789ABCDEF");
    return static_cast<int>(digits.indexOf(c)) + 1; // 0 when not a digit
}

} // namespace

QByteArray HexToBytes(const QString &text)
{
    QString hex = text;
    hex.remove(QLatin1Char(' '));
    hex = hex.toUpper();
    QByteArray bytes;
    bytes.reserve(hex.size() / 2 + 1);
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        const int high = digitValue(hex.at(i));
        // An odd trailing character has no partner, so its low digit is 0: "A" alone gives 0xA0.
        const int low = i + 1 < hex.size() ? digitValue(hex.at(i + 1)) : 0;
        bytes.append(static_cast<char>(16 * high + low));
    }
    return bytes;
}

QString channelByte(int channel)
{
    // Masking keeps only the low byte, so channel 266 becomes "0A".
    return QStringLiteral("%1").arg(channel & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QString SelectChannelCmd(int channel)
{
    return QStringLiteral("5A A5 00 06 10 02 ") + channelByte(channel) + QStringLiteral(" 00 00 01 01 19");
}

QString ChannelInfoCmd(int channel)
{
    return QStringLiteral("5A A5 00 04 25 08 ") + channelByte(channel) + QStringLiteral(" 00 ED ED");
}

QString NextChannelInfoCmd(int channel)
{
    if (channel == 0)
        return NextChannelInfoFromStartCmd;
    return QStringLiteral("5A A5 00 04 25 09 ") + channelByte(channel) + QStringLiteral(" 00 ED ED");
}

QString MuteCmd(bool mute)
{
    return mute ? MuteOnCmd : MuteOffCmd;
}

QString traceHex(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char b : bytes) {
        out += QStringLiteral("%1").arg(static_cast<unsigned char>(b), 2, 16, QLatin1Char('0')).toUpper();
        out += QLatin1Char(' ');
    }
    return out;
}

} // namespace solvenar::frames
