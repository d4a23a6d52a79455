#pragma once

#include <QObject>
#include <QString>

namespace solvenar {

class Clock;
struct CaptureSlots;
class frmSolvenar;

// The main window's status clock: every 100 ms tick of tmrClock blinks the recording status, keeps
// its "(Killed)"/"(Grabbed)" suffix (every 4 s of recording), shows the running capture's length and
// the time left of a running schedule entry, asks the receiver for its signal levels every 5 s, and
// applies the window-state rules. Those rules (Form_Resize) also run on the main window's own resize
// and state changes: a minimised main window goes to the tray or stays on the taskbar, and the
// companion windows follow it.
class StatusClock : public QObject
{
    Q_OBJECT
public:
    static constexpr int BlinkEvery = 5;   // ticks: 500 ms on, 500 ms off
    static constexpr int SuffixEvery = 40; // ticks of recording status
    static constexpr int SignalEvery = 50; // ticks, whatever the status

    explicit StatusClock(frmSolvenar &window);

    // The capture slots whose running one the elapsed clock shows (none until the engine exists).
    void setCaptureSlots(const CaptureSlots *captures) { m_slots = captures; }
    // The time source of the remaining time (the system clock unless a test sets another).
    void setClock(Clock &clock) { m_clock = &clock; }

    void tmrClock_Timer();
    void Form_Resize();

    // Seconds as "hh:mm:ss", the hours wrapping after 24.
    static QString clockText(qint64 seconds);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void minimisedRules();
    void statusSuffix();

    frmSolvenar &m_window;
    Clock *m_clock;
    const CaptureSlots *m_slots = nullptr;
    int m_blinkTicks = 0;
    int m_statusTicks = 0;
    int m_signalTicks = 0;
    bool m_inTick = false;
    bool m_inResize = false;
};

} // namespace solvenar
