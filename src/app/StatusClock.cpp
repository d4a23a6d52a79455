/*
 * Drives the main window's status line from tmrClock ticks and keeps the window-state rules. Each
 * tick blinks the recording label, renews its Killed or Grabbed suffix, shows the length of the
 * running capture and the time left of a schedule entry, and asks the receiver for signal levels;
 * separate counters spread these out over different tick counts. Form_Resize runs after each tick
 * and, through the event filter, on the main window's resize and state changes. Minimised, it
 * hides all companion windows; otherwise it shows the wanted ones that are hidden. m_inTick and
 * m_inResize keep nested event handling from running either routine inside itself.
 */
#include "app/StatusClock.h"

#include "app/frmSolvenar.h"
#include "platform/Clock.h"
#include "receiver/ReceiverLink.h"
#include "recorder/CaptureRecord.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QScopedValueRollback>

namespace solvenar {

namespace {

// Built once and shared by the prefix test and the plain status text.
const QString &recordingWord()
{
    static const QString word = QStringLiteral("Recording");
    return word;
}

} // namespace

// The event filter routes the main window's own resize and state changes to Form_Resize.
StatusClock::StatusClock(frmSolvenar &window) : m_window(window), m_clock(&systemClock())
{
    connect(&window.tmrClock(), &QTimer::timeout, this, &StatusClock::tmrClock_Timer);
    window.installEventFilter(this);
}

QString StatusClock::clockText(qint64 seconds)
{
    // Keeps the result within one day even for negative input: -1 gives 86399, shown as 23:59:59,
    // and 90061 gives 3661, shown as 01:01:01.
    const qint64 s = ((seconds % 86400) + 86400) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// A tick that comes while one runs (the signal request lets window events run) is skipped.
void StatusClock::tmrClock_Timer()
{
    if (m_inTick)
        return;
    // m_inTick is reset on every return from the tick.
    QScopedValueRollback<bool> guard(m_inTick, true);
    frmSolvenar &w = m_window;

    // "Recording" is 9 characters, so the test matches the label with or without its suffix.
    if (w.lblRecording->text().left(9) == recordingWord()) {
        // Every 5th tick the label's visibility flips; the timer picture flips with it only while
        // a schedule entry is set.
        m_blinkTicks = (m_blinkTicks + 1) % BlinkEvery;
        if (m_blinkTicks == 0) {
            const bool scheduled = w.schedule().ScheduleIndex != 0;
            const bool show = w.lblRecording->isHidden();
            w.lblRecording->setVisible(show);
            if (scheduled)
                w.pctTimer->setVisible(show);
        }
        // Every 40th tick of recording status, the minimised rules run and the suffix is renewed.
        m_statusTicks = (m_statusTicks + 1) % SuffixEvery;
        if (m_statusTicks == 0) {
            minimisedRules();
            statusSuffix();
        }
    }

    // Shows slot 1 when CaptureIndex is 1, otherwise slot 0; Length is divided by 1000 to seconds,
    // so 65432 is shown as 00:01:05.
    if (!w.lblClock->isHidden() && m_slots) {
        const int index = m_slots->CaptureIndex == 1 ? 1 : 0;
        w.lblClock->setText(clockText(m_slots->CaptureSlot[static_cast<size_t>(index)].Length / 1000));
    }

    // Whole seconds on both sides: the entry's last second still shows one second left, and the
    // end's own second shows none.
    const QDateTime end = w.schedule().ScheduleEnd;
    if (!w.lblRemaining->isHidden() && end.isValid()) {
        // Once the end has passed, left is negative and the label keeps its last text.
        const qint64 left = end.toSecsSinceEpoch() - m_clock->now().toSecsSinceEpoch();
        if (left >= 0)
            w.lblRemaining->setText(clockText(left));
    }

    // Counts every tick, so the levels are asked for every 50 ticks, recording or not.
    m_signalTicks = (m_signalTicks + 1) % SignalEvery;
    if (m_signalTicks == 0) {
        if (ReceiverLink *link = w.receiverLink())
            link->pcrGetSignalLevels();
    }

    Form_Resize();
}

void StatusClock::statusSuffix()
{
    frmSolvenar &w = m_window;
    const QString artist = w.lblArtistCaption();
    const QString song = w.lblSongCaption();
    // A song in both lists shows as Killed.
    const bool killed = w.CheckKill() && w.restrictions().IsInKillList(artist, song);
    const bool grabbed = w.CheckGrab() && w.restrictions().IsInGrabList(artist, song);
    const QString wanted = killed ? QStringLiteral("Recording (Killed)")
                           : grabbed ? QStringLiteral("Recording (Grabbed)")
                                     : recordingWord();
    // The text is set only when it changes, so the test at the top of the tick sees a steady
    // value.
    if (w.lblRecording->text() != wanted)
        w.lblRecording->setText(wanted);
}

// Without a tray to come back from, a minimised main window never leaves the taskbar.
void StatusClock::minimisedRules()
{
    frmSolvenar &w = m_window;
    if (!w.isMinimized())
        return;
    // Minimised, the window hides when it may go to the tray, and is made visible again when it
    // may not.
    const bool toTray = w.mayHideIntoTray();
    if (w.isVisible() && toTray)
        w.hide();
    else if (w.isHidden() && !toTray)
        w.setVisible(true);
}

void StatusClock::Form_Resize()
{
    frmSolvenar &w = m_window;
    // m_inResize stops the show and hide calls below from re-entering this routine through the
    // event filter.
    if (w.state().Loading || w.state().AppQuitting || m_inResize)
        return;
    QScopedValueRollback<bool> guard(m_inResize, true);
    const auto companion = [&w](const char *name) {
        return qobject_cast<QWidget *>(w.Windows().find(QLatin1String(name)));
    };

    // Minimised, every companion window hides, whatever its checkbox says.
    if (w.isMinimized()) {
        minimisedRules();
        for (const char *name : {"frmChannels", "frmSchedule", "frmLog", "frmRestrictList", "frmPresets", "frmConfig",
                                 "frmSolvenarNow"}) {
            if (QWidget *window = companion(name))
                window->hide();
        }
        return;
    }

    if (w.isHidden())
        w.show();
    // Companions are only ever shown here, never hidden; the last three are shown whenever they
    // exist and are hidden.
    const std::array<std::pair<const char *, bool>, 7> followers{{
        {"frmChannels", w.chkChannelListing() == 1},
        {"frmSchedule", w.chkSchedule() == 1},
        {"frmLog", w.chkRecordLog() == 1},
        {"frmRestrictList", w.chkRestrictList() == 1},
        {"frmPresets", true},
        {"frmConfig", true},
        {"frmSolvenarNow", true},
    }};
    for (const auto &[name, shown] : followers) {
        QWidget *window = companion(name);
        if (window && shown && window->isHidden())
            window->show();
    }
}

bool StatusClock::eventFilter(QObject *watched, QEvent *event)
{
    // The event is always passed on, so the main window still handles it.
    if (watched == &m_window && (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Resize))
        Form_Resize();
    return QObject::eventFilter(watched, event);
}

} // namespace solvenar
