#pragma once

#include "app/frmPleaseWait.h"

#include <QObject>
#include <QPointer>

namespace solvenar {

class Program;

// Timing of start-up, in milliseconds of the program's clock.
namespace startup {
inline constexpr int PowerOnTries = 2;        // on the saved or forced port
inline constexpr int PortSettleMs = 1500;     // before each power-on on that port
inline constexpr int PortSearches = 4;        // searches of all ports when no port was forced
inline constexpr int RadioIDTries = 10;
inline constexpr int RadioIDPauseMs = 200;    // after each empty radio ID
inline constexpr int SettleRounds = 8;        // after tuning: 8 x 500 ms with the window kept in front
inline constexpr int SettleRoundMs = 500;
inline constexpr double MinTempFreeBytes = 2048000000.0;
} // namespace startup

// The start-up sequence: one routine that runs once the event loop runs, in order, from the
// settings to the receiver, the channel list, the encoders and the channel enumeration. Its waits
// are nested event loops. Three checks end it early (the program is closing already, no usable
// sound-card input, no receiver), each handing the program to the shutdown; a declined agreement
// ends the program at once. A close requested meanwhile is held and stops it at its next step (its
// own pauses end at once, and the update check's fetch is cut off); a further request makes the
// receiver's waits end too, so that the close finishes at once.
class Startup : public QObject
{
    Q_OBJECT
public:
    enum class Result { Done, EarlyEnd, Declined };

    explicit Startup(Program &program);
    ~Startup() override;

    Result run();
    bool running() const { return m_running; }
    // Whether the run has ended, whichever way.
    bool finished() const { return m_finished; }

    frmPleaseWait *pleaseWait() const { return m_pleaseWait; }

private:
    Result steps();
    void findReceiver(int forcedPort);
    void keepWindowInFront();
    void setHourglass(bool on);
    void endEarly(const QString &title, const QString &text);
    void unloadPleaseWait();
    bool closeHeld() const;
    Result stopForClose();

    Program &m_program;
    bool m_running = false;
    bool m_finished = false;
    bool m_hourglass = false;
    QPointer<frmPleaseWait> m_pleaseWait;
};

} // namespace solvenar
