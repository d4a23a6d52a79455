#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

namespace solvenar {

class AppLog;
struct AppState;
class ChannelInfoHandler;
class Clock;
struct LinkState;
class SignalQualityHandler;

// What the decoder needs of the serial side: the port's open state, the waiting input, and the send
// routine (the decoder answers the receiver's preamble request itself).
class ReplyInput
{
public:
    virtual ~ReplyInput() = default;
    virtual bool inputPortOpen() = 0;
    // The bytes received and not yet read; empty when none wait. Must not block.
    virtual QByteArray readInput() = 0;
    virtual void SendCommand(const QByteArray &bytes) = 0;
};

// Capitalises the first letter of every word and lower-cases every other letter: a letter is
// capitalised after any character that is not one of a to z ("AC/DC" gives "Ac/Dc"). Trims blanks.
QString ProperCase(const QString &text);

// The satellite signal curve from the receiver's raw value, in percent (0 to 99.9).
double SignalPercent(int raw);
// The terrestrial level from its raw value: a multiple of 10 from 0 to 100.
int TerrestrialPercent(int raw);

// Collects the receiver's bytes, cuts them into frames, traces them, and turns each reply into link
// state and the two hand-offs. Runs on the user-interface thread and lets pending events run around
// every frame, so it re-enters itself: RxBusy makes such a call return at once.
class ReplyDecoder : public QObject
{
    Q_OBJECT
public:
    // A length field above this is garbage: the longest reply the receiver sends (channel
    // information) stays well below it, and a false header must not hold back the replies after it.
    static constexpr int MaxPayloadLength = 128;

    ReplyDecoder(ReplyInput &input, LinkState &link, AppState &state, AppLog &log, Clock &clock,
                 QObject *parent = nullptr);

    void setChannelInfoHandler(ChannelInfoHandler *handler) { m_channelInfo = handler; }
    void setSignalQualityHandler(SignalQualityHandler *handler) { m_signalQuality = handler; }

    // The receive handler: reads what waits and decodes every complete frame.
    void pcrComm_OnComm();
    // The one-shot retry of an incomplete frame.
    void tmrComm_Timer();

    bool RxBusy() const { return m_rxBusy; }
    const QByteArray &RxBuffer() const { return m_rxBuffer; }
    bool retryPending() const { return m_tmrComm.isActive(); }

private:
    void handleFrame(const QByteArray &frame, bool synced);
    void channelInfo(const QByteArray &frame);
    void signal(const QByteArray &frame);
    void trace(const QString &text);

    ReplyInput &m_input;
    LinkState &m_link;
    AppState &m_state;
    AppLog &m_log;
    Clock &m_clock;
    ChannelInfoHandler *m_channelInfo = nullptr;
    SignalQualityHandler *m_signalQuality = nullptr;

    QByteArray m_rxBuffer;
    bool m_rxBusy = false;
    QTimer m_tmrComm;
};

} // namespace solvenar
