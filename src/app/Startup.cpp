/*
 * Runs the program's start-up once and turns its outcome into the program's next move. run() wraps
 * steps(), which goes in a fixed order: command line and log, audio inputs, agreement, the wait
 * and splash windows, the receiver search and radio ID, the main and channel windows, tuning,
 * schedule, file specs and channel enumeration. Every wait is a nested event loop, so between
 * steps the shutdown may hold a close; closeHeld() is checked after each wait, and stopForClose()
 * or endEarly() remove the tray icon before an early end. The please-wait window is tracked by a
 * QPointer, because it deletes itself when closed.
 */
#include "app/Startup.h"

#include "app/Program.h"
#include "app/ProgramInfo.h"
#include "app/Prompts.h"
#include "app/Shutdown.h"
#include "app/frmPleaseWait.h"
#include "app/frmSolvenar.h"
#include "app/frmSplash.h"
#include "channels/frmChannels.h"
#include "config/CommandLine.h"
#include "config/SettingsMigration.h"
#include "platform/AppLog.h"
#include "platform/FreeSpace.h"
#include "receiver/ChannelGuide.h"
#include "receiver/ReceiverLink.h"
#include "platform/audio/Recorder.h"
#include "receiver/AppState.h"
#include "receiver/SerialMouse.h"
#include "recorder/CaptureControl.h"

#include <QApplication>
#include <QDir>
#include <QLabel>

namespace solvenar {

namespace {

// Lets queued events, painting of newly shown windows included, be handled before the next step
// goes on.
void letEventsRun()
{
    QCoreApplication::processEvents();
}

// Joins the lines of the message boxes' texts.
const QString CrLf = QStringLiteral("\r\n");

} // namespace

Startup::Startup(Program &program)
    : m_program(program)
{
}

// A Startup destroyed while its please-wait window is still open closes that window too.
Startup::~Startup()
{
    unloadPleaseWait();
}

// running() is true only while steps() runs, and finished() stays true afterwards, whichever
// result came back.
Startup::Result Startup::run()
{
    m_running = true;
    const Result result = steps();
    m_running = false;
    m_finished = true;
    // Clears the hourglass on every path, including the early returns that left it on.
    setHourglass(false);
    // A declined agreement ends the program at once; the other two results go through the
    // shutdown, as a close request or as the end of start-up.
    switch (result) {
    case Result::Declined:
        m_program.endNow();
        break;
    case Result::EarlyEnd:
        m_program.shutdown().requestClose();
        break;
    case Result::Done:
        m_program.shutdown().startupEnded();
        break;
    }
    return result;
}

Startup::Result Startup::steps()
{
    frmSolvenar &w = m_program.window();
    AppState &state = w.state();
    // A program already quitting stops before any part is created.
    if (state.AppQuitting)
        return Result::EarlyEnd;
    state.Loading = true;

    m_program.createParts();
    ReceiverLink &link = *m_program.link();
    // Its one line is logged once the unit's log is known.
    const QString migrationNote = TransferSettings(m_program.store());

    const CommandLine commandLine = CommandLine::parse(m_program.arguments());
    w.applyCommandLine(commandLine);
    if (w.hooks().loadLogWindow)
        w.hooks().loadLogWindow();
    w.DoLog(QStringLiteral("Solvenar ") + program::versionText());
    if (!w.MultiUnit().isEmpty())
        w.DoLog(QStringLiteral("Running as Multi-Unit ") + w.MultiUnit());
    if (!migrationNote.isEmpty())
        w.DoLog(migrationNote);
    if (commandLine.DebugMode) {
        w.DoLog(QStringLiteral("Debug mode enabled"));
        // The trace is opened only when it is not open yet.
        if (!m_program.log().traceOpen())
            m_program.log().openTrace();
    }
    if (commandLine.PortGiven)
        w.DoLog(QStringLiteral("Forced COM port to port ") + QString::number(commandLine.ForcedPort));

    w.tray().add(&w);
    w.tray().setTip(QStringLiteral("Solvenar"));
    w.LoadSettings();

    // The inputs are listed once and go to both the recorder and the main window's list, whose
    // report is added to the error text.
    const std::vector<audio::AudioInput> inputs = m_program.listInputs();
    if (audio::Recorder *recorder = w.AudioRecord())
        recorder->setInputs(inputs);
    const InputReport inputReport = w.ListInputs(inputs);
    // No available input ends start-up: the tray icon just added is removed again, and the box is
    // shown only while no close is held.
    if (inputReport.available < 1) {
        w.DoLog(QStringLiteral("No available audio input devices found"));
        if (!closeHeld())
            m_program.prompts().message(
                QMessageBox::Critical, QStringLiteral("Solvenar: Input Device Error"),
                QStringLiteral("There are no available audio input devices on this PC. There is no way") + CrLf
                    + QStringLiteral("for Solvenar to record. Have you configured your sound card correctly?") + CrLf
                    + QStringLiteral("Is another program currently recording from your sound card?")
                    + inputReport.report);
        w.tray().remove();
        return Result::EarlyEnd;
    }

    // The main window stays disabled under the hourglass for the whole load; keepWindowInFront
    // enables it only for the moment of activation.
    w.setEnabled(false);
    setHourglass(true);
    letEventsRun();

    // Asked only until the agreement has been accepted once; a close held meanwhile counts as a
    // refusal and ends the program without the shutdown.
    if (!w.options().LegalAgreement) {
        if (closeHeld() || !m_program.prompts().agreement())
            return Result::Declined;
        w.Settings()->write(QStringLiteral("LegalAgreement"), QStringLiteral("True"));
    }

    // Deleted when closed, so m_pleaseWait turns null if the user closes it, and every later use
    // checks it.
    m_pleaseWait = new frmPleaseWait;
    m_pleaseWait->setAttribute(Qt::WA_DeleteOnClose);
    m_pleaseWait->show();
    letEventsRun();
    (new frmSplash)->show();
    letEventsRun();

    w.LoadPresets();
    DisableSerialMouse();
    w.tmrUpdate().start();

    // Kept because findReceiver sets PortNum to 0 when the saved port does not answer.
    const int storedPort = w.options().PortNum;
    findReceiver(commandLine.ForcedPort);
    if (closeHeld()) {
        // A search cut short finds nothing out: the stored port stays, unless a receiver answered.
        w.options().PortNum = link.pcrPortOpen() ? link.pcrCOMPort() : storedPort;
        return stopForClose();
    }
    // The wait window and the hourglass go before the error box, so the box is not left under
    // either.
    if (!link.pcrPortOpen()) {
        unloadPleaseWait();
        setHourglass(false);
        endEarly(QStringLiteral("Error connecting to radio"),
                 QStringLiteral("An error has occurred attempting to connect to your satellite radio. Is it connected? "
                                "Is it turned on? Do you have any other satellite radio applications running at the "
                                "same time? Check the connections and try again."));
        return Result::EarlyEnd;
    }

    w.options().PortNum = link.pcrCOMPort();
    // The please-wait window may already have been closed and deleted.
    if (m_pleaseWait)
        m_pleaseWait->lblPort->setText(QString::number(link.pcrCOMPort()));
    w.DoLog(QStringLiteral("Radio found on port ") + QString::number(link.pcrCOMPort()));
    letEventsRun();

    QString radioID;
    // Up to 10 reads with a 200 ms pause after each empty one, so at most 2 s of pauses; an ID
    // still empty after the tries is set and logged as it is.
    for (int attempt = 0; attempt < startup::RadioIDTries && !closeHeld(); ++attempt) {
        radioID = link.pcrRadioID();
        if (!radioID.isEmpty())
            break;
        letEventsRunFor(m_program.clock(), startup::RadioIDPauseMs, [this] { return closeHeld(); });
    }
    if (closeHeld())
        return stopForClose();
    w.setRadioID(radioID);
    w.DoLog(QStringLiteral("Radio ID ") + radioID);

    w.tmrClock().start();
    // A first signal request before the window shows; the status clock repeats it later.
    link.pcrGetSignalLevels();
    unloadPleaseWait();

    w.show();
    keepWindowInFront();
    letEventsRun();

    // The channel list is shown once and hidden again, disabled and ignoring moves, before
    // FormSetup runs on it.
    frmChannels &listing = *m_program.listing();
    listing.show();
    listing.setIgnoreMove(true);
    listing.setEnabled(false);
    listing.hide();
    listing.FormSetup();
    letEventsRun();

    m_program.guide()->LoadChannels();
    letEventsRun();

    // The current channel is tuned with the song-start flag cleared, and then the sound is
    // unmuted.
    link.pcrSelectChannel(state.CurrentChannel);
    state.SongStartSeen = false;
    link.pcrMute(false);

    // 8 rounds of 500 ms, about 4 s, with the main window brought to the front after each; a held
    // close ends both the round and its pause.
    for (int round = 0; round < startup::SettleRounds && !closeHeld(); ++round) {
        letEventsRunFor(m_program.clock(), startup::SettleRoundMs, [this] { return closeHeld(); });
        keepWindowInFront();
        letEventsRun();
    }
    if (closeHeld())
        return stopForClose();

    // A first run counts only when its configuration was saved: otherwise the window's place is not
    // stored, so that the next start offers the configuration again.
    if (!w.options().FirstRun)
        m_program.setMainShown();
    else if (w.hooks().firstRunConfiguration && w.hooks().firstRunConfiguration())
        m_program.setMainShown();

    w.ReloadSchedule();
    w.LoadRestrictions();
    // File specs are set for both indices, 0 and 1.
    w.SetFileSpecs(0);
    w.SetFileSpecs(1);
    w.DoLog(QStringLiteral("Using file format: ") + w.FileFormatString());

    w.setEnabled(true);
    setHourglass(false);
    // Loading ends before the channel load starts at stage 1, so the enumeration below runs as a
    // later load stage.
    state.Loading = false;
    state.ChannelsLoading = true;
    state.LoadStage = 1;
    // The first cut comes at the end of the load: the input runs by then, so that its capture
    // (Record pressed during the load) misses nothing of its song.
    if (CaptureControl *capture = m_program.capture())
        capture->OpenInputAhead();
    link.pcrEnumerateChannels(0);

    // MinTempFreeBytes is 2,048,000,000 bytes; too little space only brings an information box,
    // and start-up goes on.
    if (GetFreeSpace(QDir::tempPath()) < startup::MinTempFreeBytes) {
        w.DoLog(QStringLiteral("Less than 2 gigabytes free on Temp drive"));
        if (!closeHeld())
            m_program.prompts().message(
                QMessageBox::Information, QStringLiteral("Drive Space"),
                QStringLiteral("You have less than two gigabytes free space on the hard drive containing") + CrLf
                    + QStringLiteral("your system TEMP directory. It is highly recommended you run with a minimum")
                    + CrLf
                    + QStringLiteral("of two gigabytes of free space."));
    }

    w.RestoreCompanionBoxes();
    // The update check runs only when it is enabled at start, its hook exists and no close is
    // held.
    if (w.CheckUpdatesAtStartup() && w.hooks().updateCheck && !closeHeld())
        w.hooks().updateCheck(true);
    return Result::Done;
}

// A forced port replaces the saved one. A non-zero port gets 2 tries: open it, wait 1500 ms, then
// power on. If none answers, PortNum becomes 0 and the port is closed. Only without an answer, a
// forced port or a held close do up to 4 full searches follow, stopping at the first open port.
void Startup::findReceiver(int forcedPort)
{
    frmSolvenar &w = m_program.window();
    ReceiverLink &link = *m_program.link();
    // A reference into the options, so the writes below change the stored port.
    int &portNum = w.options().PortNum;
    if (forcedPort != 0)
        portNum = forcedPort;

    bool answered = false;
    if (portNum != 0) {
        w.DebugPrint(QStringLiteral("Trying port ") + QString::number(portNum));
        for (int attempt = 1; attempt <= startup::PowerOnTries && !answered && !closeHeld(); ++attempt) {
            w.DebugPrint(QStringLiteral("Try ") + QString::number(attempt));
            link.setPcrCOMPort(portNum);
            link.setPcrPortOpen(true);
            if (link.pcrPortOpen()) {
                letEventsRunFor(m_program.clock(), startup::PortSettleMs, [this] { return closeHeld(); });
                // A close held meanwhile powers nothing on: the port is closed again untouched.
                if (!closeHeld())
                    answered = link.pcrPowerOn(true);
            }
        }
        if (!answered) {
            portNum = 0;
            link.setPcrPortOpen(false);
        }
    }
    // A forced port that does not answer is not followed by the search.
    if (answered || forcedPort != 0 || closeHeld())
        return;
    for (int attempt = 1; attempt <= startup::PortSearches && !closeHeld(); ++attempt) {
        w.DebugPrint(QStringLiteral("Looking for port try ") + QString::number(attempt));
        link.pcrFindPort([this] { return closeHeld(); });
        if (link.pcrPortOpen())
            break;
    }
}

// Over the main window only (the please-wait window has its own): the agreement and the first-run
// configuration wait for the user and show the normal pointer.
void Startup::setHourglass(bool on)
{
    // Repeated calls with the same state leave the cursor alone, so run() may clear it whether or
    // not it was set.
    if (on == m_hourglass)
        return;
    m_hourglass = on;
    frmSolvenar &w = m_program.window();
    if (on)
        w.setCursor(Qt::WaitCursor);
    else
        w.unsetCursor();
}

// The window is enabled for a moment because it stays disabled during the load, and is disabled
// again straight after activateWindow.
void Startup::keepWindowInFront()
{
    frmSolvenar &w = m_program.window();
    w.setEnabled(true);
    w.activateWindow();
    w.setEnabled(false);
}

// Shown only while no close is held; the tray icon is removed in both cases.
void Startup::endEarly(const QString &title, const QString &text)
{
    if (!closeHeld())
        m_program.prompts().message(QMessageBox::Critical, title, text);
    m_program.window().tray().remove();
}

// A close request is waiting for start-up to end: nothing more may wait for the user.
bool Startup::closeHeld() const
{
    // The shutdown owns the held state.
    return m_program.shutdown().held();
}

// A held close stops start-up at its next step; the shutdown does the rest.
Startup::Result Startup::stopForClose()
{
    // The please-wait window and the tray icon go here, because the shutdown takes over from this
    // point.
    unloadPleaseWait();
    m_program.window().tray().remove();
    return Result::EarlyEnd;
}

// close() makes the window delete itself, and the pointer is cleared in either case, so a second
// call does nothing.
void Startup::unloadPleaseWait()
{
    if (m_pleaseWait)
        m_pleaseWait->close();
    m_pleaseWait = nullptr;
}

} // namespace solvenar
