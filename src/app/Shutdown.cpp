#include "app/Shutdown.h"

#include "app/MainRecording.h"
#include "app/Program.h"
#include "app/Startup.h"
#include "app/frmLog.h"
#include "app/frmSolvenar.h"
#include "channels/frmChannels.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "platform/WindowPlacement.h"
#include "receiver/AppState.h"
#include "receiver/ChannelGuide.h"
#include "receiver/ReceiverLink.h"
#include "recorder/CaptureControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <array>

namespace solvenar {

Shutdown::Shutdown(Program &program)
    : m_program(program)
{
    m_tmrQuit.setSingleShot(true);
    m_tmrQuit.setInterval(shutdown::QuitDelayMs);
    connect(&m_tmrQuit, &QTimer::timeout, this, &Shutdown::tmrQuit_Timer);
}

void Shutdown::requestClose(CloseOrigin origin)
{
    AppState &state = m_program.window().state();
    if (origin == CloseOrigin::System)
        state.CloseBySystem = true;
    if (m_program.startup().running()) {
        // A further request finishes the held close at once, as it does once the close runs.
        if (m_held)
            m_quitNow = true;
        m_held = true;
        emit closeComing();
        // A box or dialog that start-up waits on gives way, so that start-up can end.
        endModalDialogs();
        return;
    }
    if (!state.AppQuitting) {
        // A cut lets events run between stopping the song that ended and giving it its name: the
        // first pass would delete that capture file. It waits for the main loop's tick to end.
        if (MainRecording *recording = m_program.recording(); recording && recording->engine().UpdateBusy()) {
            QTimer::singleShot(shutdown::BusyRetryMs, this, [this, origin] { requestClose(origin); });
            return;
        }
        firstPass();
        return;
    }
    if (m_inFirstPass) {
        m_quitNow = true;
        return;
    }
    if (m_tmrQuit.isActive()) {
        m_tmrQuit.stop();
        tmrQuit_Timer();
        return;
    }
    // The windows are going: a question an editor asks the user (a close by the user) is answered
    // as No, and the editors still to go ask nothing.
    if (origin == CloseOrigin::System)
        endModalDialogs();
}

bool Shutdown::closing() const
{
    return m_held || m_program.window().state().AppQuitting;
}

void Shutdown::startupEnded()
{
    if (m_held) {
        m_held = false;
        requestClose();
    }
}

void Shutdown::firstPass()
{
    m_inFirstPass = true;
    emit closeComing();
    frmSolvenar &w = m_program.window();
    CaptureControl *capture = m_program.capture();
    if (capture) {
        capture->RecordStop(0);
        capture->RecordStop(1);
    }
    deleteCaptureFiles();

    w.tmrUpdate().stop();
    w.tmrClock().stop();
    if (frmChannels *listing = m_program.listing()) {
        listing->tmrChannelChange().stop();
        listing->setQuitFlag(true);
    }
    if (frmLog *log = logWindow())
        log->setQuitFlag(true);
    w.tray().remove();
    w.state().AppQuitting = true;

    for (const char *name : {"frmChannels", "frmSchedule", "frmLog", "frmRestrictList", "frmConfig", "frmPresets",
                             "frmSolvenarNow", "frmMixer"}) {
        if (auto *window = qobject_cast<QWidget *>(w.Windows().find(QLatin1String(name))))
            window->hide();
    }
    w.hide();

    // The receiver is told only over a port that is open; nothing waits on a closed one.
    ReceiverLink *link = m_program.link();
    if (!w.RadioOnAtExit() && link && link->pcrPortOpen()) {
        link->pcrMute(true);
        link->pcrPowerOff();
    }

    if (capture)
        capture->releaseKit();
    m_inFirstPass = false;
    if (m_quitNow)
        tmrQuit_Timer();
    else
        m_tmrQuit.start();
}

// Only a slot whose folder is set, and only inside that folder: a close before any capture began
// deletes nothing.
void Shutdown::deleteCaptureFiles()
{
    CaptureControl *capture = m_program.capture();
    if (!capture)
        return;
    const auto &captureSlots = capture->capture().CaptureSlot;
    const std::array<std::pair<int, int>, 4> patterns{{{0, 0}, {1, 1}, {1, 0}, {0, 1}}};
    for (const auto &[slot, number] : patterns) {
        const QString folder = captureSlots[static_cast<size_t>(slot)].Dir;
        if (folder.isEmpty())
            continue;
        QDir dir(folder);
        const QStringList names =
            dir.entryList({QStringLiteral("Capture%1.*").arg(number)}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : names)
            QFile::remove(dir.filePath(name));
    }
}

void Shutdown::tmrQuit_Timer()
{
    if (m_saving)
        return;
    m_saving = true;
    frmSolvenar &w = m_program.window();
    w.tmrUpdate().stop();
    if (ChannelGuide *guide = m_program.guide())
        guide->SaveChannels();
    w.DoLog(QStringLiteral("Shutting Down"));

    if (ReceiverLink *link = m_program.link()) {
        if (link->pcrPortOpen()) {
            const qint64 until = m_program.clock().elapsedMs() + shutdown::DrainLimitMs;
            while (!link->readInput().isEmpty() && m_program.clock().elapsedMs() < until)
                letEventsRunFor(m_program.clock(), shutdown::DrainPauseMs);
        }
        link->setPcrPortOpen(false);
    }

    frmChannels *listing = m_program.listing();
    frmLog *log = logWindow();
    if (listing)
        listing->setQuitFlag(true);
    if (log)
        log->setQuitFlag(true);
    if (listing)
        listing->close();
    if (log)
        log->close();

    SettingsSection &settings = *w.Settings();
    if (m_program.mainShown() && !(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        if (const std::optional<placement::TopLeft> position = placement::savedPosition(w)) {
            settings.write(QStringLiteral("MainTop"), QString::number(position->top));
            settings.write(QStringLiteral("MainLeft"), QString::number(position->left));
        }
    }
    settings.write(QStringLiteral("Channel"), QString::number(w.state().CurrentChannel));
    settings.write(QStringLiteral("TunesiftGrab"), w.chkTunesiftGrab->isChecked() ? QStringLiteral("1")
                                                                                   : QStringLiteral("0"));
    settings.write(QStringLiteral("TunesiftKill"), w.chkTunesiftKill->isChecked() ? QStringLiteral("1")
                                                                                   : QStringLiteral("0"));
    settings.write(QStringLiteral("PortNum"), QString::number(w.options().PortNum));

    unloadWhenNoDialogRuns();
}

// A close that comes in through a dialog's or a box's own event loop (a signal while one is open)
// runs on the stack of the window that opened it: that window must not be destroyed under it.
void Shutdown::unloadWhenNoDialogRuns()
{
    if (endModalDialogs()) {
        QTimer::singleShot(shutdown::BusyRetryMs, this, &Shutdown::unloadWhenNoDialogRuns);
        return;
    }
    unloadCompanions();
    secondPass();
}

// Ends every modal dialog and box that is open, changing nothing: a box as by Esc, else by No, else
// by its default button; a dialog as by Cancel, or hidden when it has none. True if one was open.
bool Shutdown::endModalDialogs()
{
    bool open = false;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(top);
        if (!dialog || !dialog->isVisible() || !dialog->isModal())
            continue;
        open = true;
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            QAbstractButton *answer = box->escapeButton();
            if (!answer)
                answer = box->button(QMessageBox::No);
            if (!answer)
                answer = box->defaultButton();
            if (answer) {
                answer->click();
                continue;
            }
        }
        dialog->reject();
        if (dialog->isVisible())
            dialog->hide();
    }
    return open;
}

frmLog *Shutdown::logWindow()
{
    return qobject_cast<frmLog *>(m_program.window().Windows().find(QStringLiteral("frmLog")));
}

void Shutdown::unloadCompanions()
{
    frmSolvenar &w = m_program.window();
    const QList<QObject *> loaded = w.Windows().windows();
    for (auto it = loaded.crbegin(); it != loaded.crend(); ++it) {
        if (*it == &w)
            continue;
        if (auto *window = qobject_cast<QWidget *>(*it))
            window->close();
    }
}

void Shutdown::secondPass()
{
    m_finalClose = true;
    frmSolvenar &w = m_program.window();
    unloadCompanions();
    w.state().Loading = true;
    w.tmrUpdate().stop();
    w.tmrClock().stop();
    m_program.log().closeTrace();
    w.close();
    m_program.endNow();
}

} // namespace solvenar
