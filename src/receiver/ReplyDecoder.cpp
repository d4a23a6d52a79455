/*
 * Turns bytes from the receiver into frames and acts on each frame. It sets the link state's
 * acknowledgement and reply fields, and it passes channel-information and signal replies on to
 * their handlers. pcrComm_OnComm reads all waiting input into a buffer and cuts frames of N + 6
 * bytes off its front. When a frame is still incomplete, it arms a single-shot timer that calls it
 * again. A busy flag stops it from being re-entered through the events it pumps, and text fields
 * are cleaned and signal bytes mapped to percentages.
 */
#include "receiver/ReplyDecoder.h"

#include "platform/AnsiText.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "receiver/AppState.h"
#include "receiver/Frames.h"
#include "receiver/LinkState.h"
#include "receiver/ReplyHandler.h"
#include "receiver/Timing.h"

#include <QCoreApplication>

#include <cmath>

namespace solvenar {

namespace {

constexpr char Sync1 = '\x5A';
constexpr char Sync2 = '\xA5';

void pumpEvents()
{
    QCoreApplication::processEvents();
}

// The byte at a frame position counted from 1; -1 when the frame is shorter.
int byteAt(const QByteArray &frame, int position)
{
    return position >= 1 && position <= frame.size() ? static_cast<unsigned char>(frame.at(position - 1)) : -1;
}

// The characters at positions first..first+count-1 (from 1), as far as the frame reaches.
QString textAt(const QByteArray &frame, int first, int count)
{
    // A field that starts past the end is empty, and one that runs past the end is cut short: 16
    // characters from position 11 of a 20-byte frame give 10.
    if (first > frame.size())
        return {};
    return ansi::decode(frame.mid(first - 1, count));
}

QChar lowerChar(QChar c)
{
    return c.toLower();
}

QChar upperChar(QChar c)
{
    return c.toUpper();
}

QString lowerText(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = lowerChar(c);
    return out;
}

QString upperText(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = upperChar(c);
    return out;
}

// Leading and trailing blanks only; other white space stays.
QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// A text field of a reply: the receiver pads it with zero bytes; line breaks and tabs would split
// the lines of the files the text ends up in, so they become blanks.
QString cleanField(QString text)
{
    text.remove(QChar(0));
    for (QChar &c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return trimBlanks(text);
}

QString caseFixed(const QString &text)
{
    // Mixed case is kept as sent. A text with no letters equals both forms, so it too goes through
    // ProperCase.
    if (text == lowerText(text) || text == upperText(text))
        return ProperCase(text);
    return text;
}

bool isLetterAtoZ(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

QString hexByte(int value)
{
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString ProperCase(const QString &text)
{
    // The leading blank puts the first letter after a non-letter, and the final trim removes the
    // blank again.
    QString s = QLatin1Char(' ') + lowerText(text);
    for (qsizetype i = 0; i + 1 < s.size(); ++i) {
        // Any character outside A–Z, including digits and accented letters, capitalizes the one
        // after it: "o'neil 3rd" becomes "O'Neil 3Rd".
        if (!isLetterAtoZ(s.at(i)))
            s[i + 1] = upperChar(s.at(i + 1));
    }
    return trimBlanks(s);
}

double SignalPercent(int raw)
{
    double x = raw - 6.0;
    if (x < 0)
        x = 0;
    const double q = std::nearbyint(x / 4.0); // halves to the even neighbour
    // Below q 12 the result is x × 80 / 48, so raw 30 (x 24, q 6) gives 40. Below q 16 it is 80 +
    // (x − 48) × 20 / 16, so raw 60 (x 54, q 13.5 rounded to 14) gives 87.5. From q 16 on it is
    // 99.9, and raw 6 or less gives 0.
    if (q < 12)
        return x * 80.0 / 12.0 / 4.0;
    if (q < 16)
        return (x - 48.0) * 20.0 / 4.0 / 4.0 + 80.0;
    return 99.9;
}

int TerrestrialPercent(int raw)
{
    // Each 68 raw steps, rounded, take 10 off 100: raw 340 gives 5 and 50 percent, raw 102 gives
    // 1.5 rounded to 2 and 80 percent, and raw 680 or more gives 0.
    const double r = std::nearbyint(raw / 68.0); // halves to the even neighbour
    const double level = 100.0 - 10.0 * r;
    return level <= 0 ? 0 : static_cast<int>(level);
}

ReplyDecoder::ReplyDecoder(ReplyInput &input, LinkState &link, AppState &state, AppLog &log, Clock &clock,
                           QObject *parent)
    : QObject(parent), m_input(input), m_link(link), m_state(state), m_log(log), m_clock(clock)
{
    m_tmrComm.setSingleShot(true);
    connect(&m_tmrComm, &QTimer::timeout, this, &ReplyDecoder::tmrComm_Timer);
}

void ReplyDecoder::tmrComm_Timer()
{
    m_tmrComm.stop();
    pcrComm_OnComm();
}

void ReplyDecoder::trace(const QString &text)
{
    if (m_log.traceOpen())
        m_log.trace(text);
}

void ReplyDecoder::pcrComm_OnComm()
{
    pumpEvents();
    // A call that arrives while a decode is under way, through the events pumped here or through
    // the timer, returns at once. The running call reads the input again before it ends.
    if (m_rxBusy)
        return;
    m_rxBusy = true;
    // Holds the payload length from the last synced header of this call. An unsynced block is cut
    // with it, which is 6 bytes when no header has come yet.
    int n = 0;

    for (;;) {
        // Read everything that waits.
        for (;;) {
            // Quitting or a closed port stops the decode and leaves the buffered bytes where they
            // are, with the busy flag clear for a later call.
            if (m_state.AppQuitting || !m_input.inputPortOpen()) {
                m_rxBusy = false;
                return;
            }
            const QByteArray in = m_input.readInput();
            if (in.isEmpty())
                break;
            m_rxBuffer += in;
            pumpEvents();
        }

        // Cut frames.
        while (m_rxBuffer.size() > 6) {
            pumpEvents();
            // The sync pair is looked for only within the first six bytes. When it is found past
            // the start, the bytes before it are dropped; when it is not found, the front is
            // handled as an unsynced block.
            const qsizetype p = m_rxBuffer.left(6).indexOf(QByteArrayView("\x5A\xA5", 2));
            if (p > 0)
                m_rxBuffer.remove(0, p);
            const bool synced = m_rxBuffer.size() >= 2 && m_rxBuffer.at(0) == Sync1 && m_rxBuffer.at(1) == Sync2;
            if (synced) {
                if (m_rxBuffer.size() < 4) {
                    // Dropping the bytes before a late sync pair can leave a header cut short: it is an
                    // incomplete frame like any other, so the retry brings the decoder back for it.
                    m_tmrComm.start(timing::CommRetryMs);
                    m_rxBusy = false;
                    return;
                }
                // The length is big-endian: bytes 00 04 give 4, so the whole frame is 4 + 6 = 10
                // bytes.
                const int length =
                    256 * static_cast<unsigned char>(m_rxBuffer.at(2)) + static_cast<unsigned char>(m_rxBuffer.at(3));
                if (length > MaxPayloadLength) {
                    // A corrupt length must not hold back the replies after it.
                    m_rxBuffer.remove(0, 1);
                    continue;
                }
                n = length;
            }
            if (m_rxBuffer.size() < n + 6) {
                m_tmrComm.start(timing::CommRetryMs);
                m_rxBusy = false;
                return;
            }
            const QByteArray frame = m_rxBuffer.left(n + 6);
            m_rxBuffer.remove(0, n + 6);
            handleFrame(frame, synced);
            // Every frame cut, synced or not, counts as the awaited answer.
            m_link.pcrWaitingForResponse = false;
            pumpEvents();
        }

        // Anything that came meanwhile starts another round.
        const QByteArray more = m_input.readInput();
        if (more.isEmpty())
            break;
        m_rxBuffer += more;
        pumpEvents();
    }
    m_rxBusy = false;
}

void ReplyDecoder::handleFrame(const QByteArray &frame, bool synced)
{
    trace(QStringLiteral(" < ") + frames::traceHex(frame));
    const int type = byteAt(frame, 5);
    m_link.pcrLastResponse = frame;

    // A block cut without a sync pair is line noise: a stray reply type inside it must not be acted on.
    if (!synced) {
        trace(QStringLiteral(" !InvalidMsgType ") + hexByte(type));
        return;
    }

    switch (type) {
    case 0x80:
        // The power reply also carries the radio ID at positions 24 to 31, so each power-on
        // refreshes the cached ID.
        m_link.CachedRadioID = textAt(frame, 24, 8);
        m_link.PowerAck = true;
        trace(QStringLiteral(" !PowerOn"));
        break;
    case 0x81:
        m_link.PowerAck = true;
        trace(QStringLiteral(" !PowerOff"));
        break;
    case 0x90: {
        static const QByteArray ok("\x5A\xA5\x00\x06\x90\x01\x00", 7);
        const int channel = byteAt(frame, 8);
        // Only a frame that starts with the seven-byte prefix above and reaches position 8
        // acknowledges the tuning; any other frame is only traced.
        if (frame.startsWith(ok) && channel >= 0) {
            m_link.ChannelSetNumber = channel;
            m_link.ChannelSetAck = true;
        }
        if (channel >= 0)
            trace(QStringLiteral(" !ChannelSetOK ") + QString::number(channel));
        break;
    }
    case 0x93: {
        m_link.MuteAck = true;
        const int value = byteAt(frame, 8);
        if (value >= 0)
            trace(QStringLiteral(" !Mute ") + QString::number(value));
        break;
    }
    case 0xA5:
        channelInfo(frame);
        break;
    case 0xB1:
        m_link.CachedRadioID = textAt(frame, 9, 8);
        m_link.RadioIDAck = true;
        trace(QStringLiteral(" !RadioID ") + m_link.CachedRadioID);
        break;
    case 0xC3:
        signal(frame);
        break;
    case 0xE3:
        break;
    case 0xF2:
        // The reply is answered at once, from inside the decoder, with the first power-on preamble
        // and a fixed pause. The awaiting flag this send sets is cleared again as soon as this
        // frame's handling ends.
        m_input.SendCommand(frames::HexToBytes(frames::PowerOnPreamble1));
        m_clock.sleep(timing::PreambleRequestPauseMs);
        break;
    case 0xFF:
        m_link.PowerOffReject = true;
        trace(QStringLiteral(" !PowerIsOffCmdReject"));
        break;
    default:
        trace(QStringLiteral(" !InvalidMsgType ") + hexByte(type));
        break;
    }
}

void ReplyDecoder::channelInfo(const QByteArray &frame)
{
    const int channel = qMax(byteAt(frame, 8), 0);
    const QString station = cleanField(textAt(frame, 11, 16));
    const QString genre = cleanField(textAt(frame, 29, 16));
    QString artist = cleanField(textAt(frame, 46, 16));
    QString song = cleanField(textAt(frame, 62, 16));
    trace(QStringLiteral(" !ChannelInfo ") + QString::number(channel));
    artist = caseFixed(artist);
    song = caseFixed(song);

    m_link.Channel = channel;
    m_link.Station = station;
    m_link.Genre = genre;
    m_link.Artist = artist;
    m_link.Song = song;
    if (m_channelInfo)
        m_channelInfo->ChannelInfoReceived(channel, genre, station, artist, song);
}

void ReplyDecoder::signal(const QByteArray &frame)
{
    int sat1 = 0;
    int sat2 = 0;
    int ter = 0;
    // A missing byte leaves its reading at 0. Percentages are cut down to whole numbers, so 87.5
    // becomes 87 and 99.9 becomes 99; the terrestrial raw value is the big-endian pair at
    // positions 21 and 22.
    if (const int raw = byteAt(frame, 29); raw >= 0)
        sat1 = static_cast<int>(std::floor(SignalPercent(raw)));
    if (const int raw = byteAt(frame, 30); raw >= 0)
        sat2 = static_cast<int>(std::floor(SignalPercent(raw)));
    const int high = byteAt(frame, 21);
    const int low = byteAt(frame, 22);
    if (high >= 0 && low >= 0)
        ter = TerrestrialPercent(256 * high + low);

    m_link.Sat1SignalQuality = sat1;
    m_link.Sat2SignalQuality = sat2;
    m_link.TerSignalQuality = ter;
    trace(QStringLiteral(" !Signal %1 %2 %3").arg(sat1).arg(sat2).arg(ter));
    if (m_signalQuality)
        m_signalQuality->SignalQualityReceived(sat1, sat2, ter);
}

} // namespace solvenar
