#pragma once

#include <QObject>
#include <QTimer>

namespace solvenar {

class Program;
class frmLog;

// Where a close request comes from. The user's (the close box, File > Exit, the update check) lets
// the editors ask about unsaved changes; the system's (a signal: logout, a service stop) asks
// nothing, and a further one while the close runs finishes it at once.
enum class CloseOrigin { User, System };

// Timing of the shutdown, in milliseconds.
namespace shutdown {
inline constexpr int QuitDelayMs = 2000;     // tmrQuit: from the first pass to the saving
inline constexpr int DrainPauseMs = 100;     // between reads of the serial input at close
inline constexpr int DrainLimitMs = 5000;    // a receiver that never stops sending holds nobody
inline constexpr int BusyRetryMs = 50;       // a close request during a main-loop tick is tried again
} // namespace shutdown

// The close in two passes with tmrQuit between them. The first close request stops the capture and
// deletes the capture files, stops the timers, removes the tray icon, sets AppQuitting, hides every
// window, switches the receiver off unless it stays on, and starts tmrQuit; tmrQuit saves the
// channel table and the exit keys, drains and closes the port and unloads the windows; the second
// pass closes the trace and ends the program. A request during start-up is held and stops start-up at
// its next step, one during a main-loop tick waits until the tick ends; a further one while the close
// is held, while the first pass runs or while tmrQuit is pending finishes the close at once: the waits
// on the receiver end, and tmrQuit's work follows the first pass without its delay. Nothing waits on
// the network once a close is held (closeComing). Dialogs and boxes still open when the windows are
// to go are ended first, and the windows go once their event loops have returned.
class Shutdown : public QObject
{
    Q_OBJECT
public:
    explicit Shutdown(Program &program);

    void requestClose(CloseOrigin origin = CloseOrigin::User);
    // Start-up has ended without a close of its own: a request held meanwhile is carried out now.
    void startupEnded();
    // A close is held or under way: nothing may wait for the user any more.
    bool closing() const;
    // A further request came while the close was held or its first pass ran: it is to end now.
    bool finishingNow() const { return m_quitNow; }

    // The second pass is under way: the main window's close goes through.
    bool finalClose() const { return m_finalClose; }
    bool held() const { return m_held; }
    QTimer &tmrQuit() { return m_tmrQuit; }

signals:
    // A close is held or begins: what waits on the network stops now.
    void closeComing();

private:
    void firstPass();
    void tmrQuit_Timer();
    void secondPass();
    void deleteCaptureFiles();
    void unloadCompanions();
    frmLog *logWindow();
    void unloadWhenNoDialogRuns();
    static bool endModalDialogs();

    Program &m_program;
    QTimer m_tmrQuit;
    bool m_held = false;
    bool m_inFirstPass = false;
    bool m_quitNow = false;   // a further request while held or during the first pass
    bool m_saving = false;    // tmrQuit's work has begun
    bool m_finalClose = false;
};

} // namespace solvenar
