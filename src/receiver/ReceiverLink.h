#pragma once

#include "receiver/LinkState.h"
#include "receiver/ReplyDecoder.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace solvenar {

class AppLog;
struct AppState;
class Clock;
class SerialPort;

// The link to the receiver: the serial port with its search, the send routine, the reply decoder,
// and the operations that power, tune, mute and question the receiver. The main window owns one.
// Everything runs on the user-interface thread; the waits block it in sleeps and let pending events
// run between them (the decoder runs there), so the operations may be re-entered from those events.
// Properties: Get is the name, Let is set<Name>.
class ReceiverLink : public QObject, private ReplyInput
{
    Q_OBJECT
public:
    ReceiverLink(AppState &state, AppLog &log, Clock &clock, QObject *parent = nullptr);
    ~ReceiverLink() override;

    // Where the decoder hands channel-information and signal replies (may be null).
    void setChannelInfoHandler(ChannelInfoHandler *handler);
    void setSignalQualityHandler(SignalQualityHandler *handler);

    // --- the port ---
    // Get asks the port for its open state; Let opens (true) or closes (false) it.
    bool pcrPortOpen();
    void setPcrPortOpen(bool open);
    // The port used by the next open; 0 when no receiver has been found.
    int pcrCOMPort() const { return m_comPort; }
    void setPcrCOMPort(int port) { m_comPort = port; }
    // The description of the error of the last open or close that failed.
    QString pcrLastError() const { return m_lastError; }
    // Tries COM1 to COM16 with the power-on sequence; success leaves the port open (pcrPortOpen).
    // stop, when given, is asked before each port: true ends the search with the port closed.
    void pcrFindPort(const std::function<bool()> &stop = {});
    // The bytes received and not yet read (reading removes them); empty when none wait. Never blocks.
    QByteArray readInput() override;

    // --- sending ---
    // Sends raw bytes when the port is open.
    void pcrSendBinary(const QByteArray &data);
    QByteArray pcrLastResponse() const { return m_link.pcrLastResponse; }
    int pcrNumBlockedCmds() const { return 0; }
    bool pcrWaitingForResponse() const { return m_link.pcrWaitingForResponse; }

    // --- operations ---
    bool pcrPowerOn(bool Reset);
    bool pcrPowerOff();
    QString pcrRadioID();
    bool pcrGetSignalLevels();
    bool pcrSelectChannel(int Channel);
    bool pcrGetChannelInfo(int Channel);
    bool pcrEnumerateChannels(int Channel);
    bool pcrMute(bool Mute);
    QString pcrVersion() const;

    // --- the latest replies ---
    int pcrChannel() const { return m_link.Channel; }
    QString pcrStation() const { return m_link.Station; }
    QString pcrGenre() const { return m_link.Genre; }
    QString pcrArtist() const { return m_link.Artist; }
    QString pcrSong() const { return m_link.Song; }
    int pcrSat1SignalQuality() const { return m_link.Sat1SignalQuality; }
    int pcrSat2SignalQuality() const { return m_link.Sat2SignalQuality; }
    int pcrTerSignalQuality() const { return m_link.TerSignalQuality; }

    // The link's state and decoder, for the start-up, the shutdown and tests.
    const LinkState &linkState() const { return m_link; }
    LinkState &linkState() { return m_link; }
    ReplyDecoder &decoder() { return *m_decoder; }

    // The receive handler of the serial port (also reached through the port's received signal).
    void pcrComm_OnComm();

    // Asked in every pass of a wait for an answer: true ends the wait unanswered (a close that is to
    // end now waits on no receiver). The commands are still sent.
    void setWaitsEnd(std::function<bool()> end) { m_waitsEnd = std::move(end); }

private:
    bool inputPortOpen() override;
    void SendCommand(const QByteArray &bytes) override;
    void sendText(const QString &commandText);
    // One wait of up to `passes` passes of `passMs`: pump, test, sleep, pump.
    template <typename Done> bool waitFor(int passes, int passMs, Done done);
    void pumpEvents();

    AppState &m_state;
    AppLog &m_log;
    Clock &m_clock;
    std::unique_ptr<SerialPort> m_port;
    LinkState m_link;
    std::unique_ptr<ReplyDecoder> m_decoder;
    int m_comPort = 0;
    bool m_portOpenState = false;
    bool m_receivePending = false;
    QString m_lastError;
    std::function<bool()> m_waitsEnd;
};

} // namespace solvenar
