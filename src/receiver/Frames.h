#pragma once

#include <QByteArray>
#include <QString>

namespace solvenar::frames {

// Frames in both directions: 5A A5, a big-endian 16-bit length N counting the type byte and the
// payload after it, the payload, and a two-byte trailer; N + 6 bytes in all. Commands are kept as
// texts of upper-case hexadecimal pairs separated by blanks and turned into bytes just before sending.

inline const QString PowerOnPreamble1 = QStringLiteral("5A A5 00 03 74 00 01 01 77");
inline const QString PowerOnPreamble2 = QStringLiteral("5A A5 00 02 74 0D 01 82");
inline const QString PowerOnCmd = QStringLiteral("5A A5 00 05 00 10 10 10 01 ED ED");
inline const QString PowerOnFollowUp1 = QStringLiteral("5A A5 00 04 74 02 01 01 01 7B");
inline const QString PowerOnFollowUp2 = QStringLiteral("5A A5 00 04 74 04 01 05 01 81");
inline const QString PowerOnFollowUp3 = QStringLiteral("5A A5 00 03 74 0B 01 01 82");
inline const QString PowerOnFollowUp4 = QStringLiteral("5A A5 00 01 40 01 40");
inline const QString PowerOffCmd = QStringLiteral("5A A5 00 02 01 00 ED ED");
inline const QString RadioIDCmd = QStringLiteral("5A A5 00 01 31 ED ED");
inline const QString SignalCmd = QStringLiteral("5A A5 00 01 43 ED ED");
inline const QString MuteOnCmd = QStringLiteral("5A A5 00 02 13 01 ED ED");
inline const QString MuteOffCmd = QStringLiteral("5A A5 00 02 13 00 ED ED");
inline const QString NextChannelInfoFromStartCmd = QStringLiteral("5A A5 00 04 25 09 00 00 ED ED");

// The bytes a command text stands for: blanks are skipped, each pair of characters is one byte, and a
// character that is not a hexadecimal digit counts 0. An odd last character is taken as the high digit.
QByteArray HexToBytes(const QString &text);

// The channel byte of a command: the two right-most characters of "00" and the channel number in
// upper-case hexadecimal (so the low byte of the number).
QString channelByte(int channel);

// Tuning always carries the trailer 01 19, whatever the channel.
QString SelectChannelCmd(int channel);
QString ChannelInfoCmd(int channel);
// Channel 0 asks for the first channel of the line-up.
QString NextChannelInfoCmd(int channel);
QString MuteCmd(bool mute);

// The bytes as upper-case hexadecimal pairs, each followed by one blank (the trace's form).
QString traceHex(const QByteArray &bytes);

} // namespace solvenar::frames
