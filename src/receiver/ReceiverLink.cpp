/*
 * Drives the receiver over a serial port. Each command is sent as bytes built from a frame text
 * and sets a flag that an answer is awaited. The reply decoder, fed through a queued call on the
 * port's received signal, sets acknowledgement fields in the shared link state, and the operations
 * poll those fields in waits that sleep and let events run. The port search keeps the first port
 * whose power-on is acknowledged.
 */
#include "receiver/ReceiverLink.h"

#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "receiver/AppState.h"
#include "receiver/Frames.h"
#include "receiver/Timing.h"

#include <QCoreApplication>

namespace solvenar {

ReceiverLink::ReceiverLink(AppState &state, AppLog &log, Clock &clock, QObject *parent)
    : QObject(parent), m_state(state), m_log(log), m_clock(clock), m_port(std::make_unique<SerialPort>()),
      m_decoder(std::make_unique<ReplyDecoder>(static_cast<ReplyInput &>(*this), m_link, state, log, clock))
{
    // Queued, so that the decoder never runs inside the serial port's own notification, and at most
    // one call waits at a time: a running call reads the input again before it ends, so a flood of
    // arrivals needs no more than one.
    connect(m_port.get(), &SerialPort::received, this, [this] {
        if (m_receivePending)
            return;
        m_receivePending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before decoding, so bytes that arrive while the decoder runs queue a
                // fresh call instead of being passed over.
                m_receivePending = false;
                pcrComm_OnComm();
            },
            Qt::QueuedConnection);
    });
    // The receiver vanished: the link reads as closed from now on, so no wait runs for an answer
    // that cannot come, and the program goes on without the receiver.
    connect(m_port.get(), &SerialPort::lost, this, [this](const QString &reason) {
        m_portOpenState = false;
        m_link.pcrWaitingForResponse = false;
        if (m_log.traceOpen())
            m_log.trace(QStringLiteral(" !PortLost ") + reason);
    });
}

ReceiverLink::~ReceiverLink() = default;

void ReceiverLink::setChannelInfoHandler(ChannelInfoHandler *handler)
{
    m_decoder->setChannelInfoHandler(handler);
}

void ReceiverLink::setSignalQualityHandler(SignalQualityHandler *handler)
{
    m_decoder->setSignalQualityHandler(handler);
}

void ReceiverLink::pumpEvents()
{
    QCoreApplication::processEvents();
}

template <typename Done> bool ReceiverLink::waitFor(int passes, int passMs, Done done)
{
    for (int pass = 0; pass < passes; ++pass) {
        // Pumping before the test lets a reply that has already arrived be decoded first, so an
        // answer already in hand ends the wait without any sleep.
        pumpEvents();
        if (done())
            return true;
        // A receiver that vanished answers nothing more.
        if (!m_port->isOpen() || (m_waitsEnd && m_waitsEnd()))
            return false;
        m_clock.sleep(passMs);
        pumpEvents();
    }
    return false;
}

// ---- the port ----

bool ReceiverLink::pcrPortOpen()
{
    m_portOpenState = m_port->isOpen();
    return m_portOpenState;
}

void ReceiverLink::setPcrPortOpen(bool open)
{
    // The comparison is with the last recorded state, not with the port itself, so a repeated open
    // or close does nothing.
    if (m_portOpenState == open)
        return;
    if (open) {
        // A port left open from before is closed so that the new port number takes effect.
        if (m_port->isOpen())
            m_port->close();
        m_port->setCommPort(m_comPort);
        if (!m_port->open()) {
            m_lastError = m_port->lastErrorString();
        } else {
            m_portOpenState = m_port->isOpen();
            // A pseudo-terminal has no modem lines; the port works without them.
            if (m_portOpenState)
                m_port->setModemLines(true);
        }
    } else {
        m_port->setModemLines(false);
        if (m_port->isOpen())
            m_port->close();
        // The state is read back rather than assumed, so a close that failed leaves the state open
        // and the modem lines raised again.
        m_portOpenState = m_port->isOpen();
        if (m_portOpenState)
            m_port->setModemLines(true);
    }
    m_link.pcrWaitingForResponse = false;
}

QByteArray ReceiverLink::readInput()
{
    return m_port->readAvailable();
}

bool ReceiverLink::inputPortOpen()
{
    return m_port->isOpen();
}

void ReceiverLink::pcrFindPort(const std::function<bool()> &stop)
{
    // The number and the cached ID are reset, so a search that finds nothing leaves no receiver
    // recorded, and the next ID request asks the receiver found here.
    m_comPort = 0;
    m_link.CachedRadioID.clear();
    for (int port = timing::FirstSearchPort; port <= timing::LastSearchPort; ++port) {
        setPcrPortOpen(false);
        if (stop && stop())
            break;
        m_comPort = port;
        setPcrPortOpen(true);
        if (pcrPortOpen()) {
            m_log.debugPrint(QStringLiteral("Opened port ") + QString::number(port));
            // Bytes already waiting on a freshly opened port are read and discarded until a pause
            // brings none. This keeps them from being taken as the answer to the power-on.
            while (!readInput().isEmpty()) {
                m_clock.sleep(timing::SearchDrainPauseMs);
                pumpEvents();
            }
            m_clock.sleep(timing::SearchSettleMs);
            pumpEvents();
            m_link.pcrWaitingForResponse = false;
            if (pcrPowerOn(false))
                return;
        }
        m_link.pcrWaitingForResponse = false;
        setPcrPortOpen(false);
    }
    // This point is reached only when no port answered or stop ended the search; each port was
    // closed before stop was asked.
    m_comPort = 0;
}

void ReceiverLink::pcrComm_OnComm()
{
    m_decoder->pcrComm_OnComm();
}

// ---- sending ----

void ReceiverLink::SendCommand(const QByteArray &bytes)
{
    if (m_log.traceOpen())
        m_log.trace(QStringLiteral(" > ") + frames::traceHex(bytes));
    // The flag is set before the write whatever the write's outcome, and only a cut frame or a
    // port change clears it again.
    m_link.pcrWaitingForResponse = true;
    // A closed or failing port skips the write without a word.
    m_port->write(bytes);
}

void ReceiverLink::sendText(const QString &commandText)
{
    SendCommand(frames::HexToBytes(commandText));
}

void ReceiverLink::pcrSendBinary(const QByteArray &data)
{
    if (pcrPortOpen())
        SendCommand(data);
}

// ---- operations ----

bool ReceiverLink::pcrPowerOn(bool Reset)
{
    if (!pcrPortOpen())
        return false;
    // Cleared before sending, so only an acknowledgement that arrives for this power-on can end
    // the wait.
    m_link.PowerAck = false;
    if (Reset)
        m_link.pcrWaitingForResponse = false;
    sendText(frames::PowerOnPreamble1);
    m_clock.sleep(timing::PowerOnPreamblePauseMs);
    sendText(frames::PowerOnPreamble2);
    m_clock.sleep(timing::PowerOnPreamblePauseMs);
    sendText(frames::PowerOnCmd);
    // The follow-up frames go out only after the power reply, with no wait for answers; the fixed
    // pauses between them do the pacing.
    if (waitFor(timing::PowerOnPasses, timing::PowerOnPassMs, [this] { return m_link.PowerAck; })) {
        for (const QString &followUp : {frames::PowerOnFollowUp1, frames::PowerOnFollowUp2, frames::PowerOnFollowUp3,
                                        frames::PowerOnFollowUp4}) {
            sendText(followUp);
            m_clock.sleep(timing::PowerOnFollowUpPauseMs);
        }
        return true;
    }
    return false;
}

bool ReceiverLink::pcrPowerOff()
{
    if (!pcrPortOpen())
        return false;
    m_link.PowerAck = false;
    sendText(frames::PowerOffCmd);
    return waitFor(timing::PowerOffPasses, timing::PowerOffPassMs, [this] { return m_link.PowerAck; });
}

QString ReceiverLink::pcrRadioID()
{
    // Once known, the ID is returned without touching the port. The port search clears it, and a
    // power reply or an ID reply replaces it.
    if (!m_link.CachedRadioID.isEmpty())
        return m_link.CachedRadioID;
    if (!pcrPortOpen())
        return {};
    m_link.RadioIDAck = false;
    m_link.PowerOffReject = false;
    sendText(frames::RadioIDCmd);
    for (int pass = 0; pass < timing::RadioIDPasses; ++pass) {
        pumpEvents();
        if (m_link.RadioIDAck || !m_port->isOpen())
            break;
        if (m_link.PowerOffReject) {
            // One power-on for each refusal: a receiver that stays silent must not hold the window
            // for ten power-on waits.
            m_link.PowerOffReject = false;
            // A successful power-on ends the loop, and the power reply itself may already have
            // filled the cached ID.
            if (pcrPowerOn(false))
                break;
        }
        m_clock.sleep(timing::RadioIDPassMs);
        pumpEvents();
    }
    return m_link.CachedRadioID;
}

bool ReceiverLink::pcrGetSignalLevels()
{
    if (!pcrPortOpen())
        return false;
    // There is no wait here: the levels arrive later through the decoder and its signal handler.
    sendText(frames::SignalCmd);
    return true;
}

bool ReceiverLink::pcrSelectChannel(int Channel)
{
    if (!pcrPortOpen())
        return false;
    // Channels outside 1 to 255 are refused before anything is sent.
    if (Channel < 1 || Channel > 255)
        return false;
    sendText(frames::SelectChannelCmd(Channel));
    // The acknowledgement must name this channel, because ChannelSetAck is never cleared and stays
    // true from any earlier tuning.
    return waitFor(timing::SelectChannelPasses, timing::SelectChannelPassMs,
                   [this, Channel] { return m_link.ChannelSetAck && m_link.ChannelSetNumber == Channel; });
}

bool ReceiverLink::pcrGetChannelInfo(int Channel)
{
    if (!pcrPortOpen())
        return false;
    if (Channel < 1 || Channel > 255)
        return false;
    sendText(frames::ChannelInfoCmd(Channel));
    return true;
}

bool ReceiverLink::pcrEnumerateChannels(int Channel)
{
    if (!pcrPortOpen())
        return false;
    // There is no range check here. Channel 0 asks from the start of the line-up, and channelByte
    // keeps only the low byte of any larger number.
    sendText(frames::NextChannelInfoCmd(Channel));
    return true;
}

bool ReceiverLink::pcrMute(bool Mute)
{
    if (!pcrPortOpen())
        return false;
    sendText(frames::MuteCmd(Mute));
    return waitFor(timing::MutePasses, timing::MutePassMs, [this] { return m_link.MuteAck; });
}

QString ReceiverLink::pcrVersion() const
{
    return QCoreApplication::applicationVersion();
}

} // namespace solvenar
