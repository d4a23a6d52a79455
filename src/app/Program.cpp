/*
 * Builds the program's parts around the main window and wires them together. The constructor makes
 * the window, its companions, start-up and shutdown. createParts makes the audio kit, the receiver
 * link, the channel guide and listing, the signal bars and the recording engine, once. The
 * destructor unhooks them from the window and drops them before the window goes. An event filter
 * sends the close box through Shutdown, and letEventsRunFor gives a nested wait measured on the
 * program clock.
 */
#include "app/Program.h"

#include "app/Companions.h"
#include "app/MainRecording.h"
#include "app/ProgramInfo.h"
#include "app/Shutdown.h"
#include "app/SignalBars.h"
#include "app/Startup.h"
#include "app/UpdateCheck.h"
#include "app/frmSolvenar.h"
#include "channels/frmChannels.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "platform/SystemSound.h"
#include "platform/audio/LevelDisplay.h"
#include "platform/audio/Recorder.h"
#include "receiver/ChannelGuide.h"
#include "receiver/ReceiverLink.h"
#include "recorder/CaptureControl.h"
#include "recorder/KitCapture.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace solvenar {

// The deadline is fixed from the clock at entry. over() is checked before exec, so ms of 0 or
// less, or a stop that is already true, returns without entering the loop. For ms=100 the tick
// runs every 10 ms; for ms=0 the clamp gives 1.
void letEventsRunFor(Clock &clock, int ms, const std::function<bool()> &stop)
{
    const qint64 until = clock.elapsedMs() + ms;
    const auto over = [&] { return clock.elapsedMs() >= until || (stop && stop()); };
    QEventLoop loop;
    QTimer tick;
    // Short ticks: a clock that runs faster than the wall clock ends the wait early.
    tick.setInterval(std::clamp(ms, 1, 10));
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (over())
            loop.quit();
    });
    tick.start();
    if (!over())
        loop.exec();
}

// The main window as the capture slots read it.
class MainCaptureHost final : public CaptureHost
{
public:
    // Holds only a reference, so the window must outlive it; the destructor resets m_captureHost
    // before m_window.
    explicit MainCaptureHost(frmSolvenar &window) : m_window(window) {}

    bool AGCEnabled() const override { return m_window.AGCEnabled(); }
    int AGCAttackTime() const override { return m_window.AGCAttackTime(); }
    int AGCHighLevel() const override { return m_window.AGCHighLevel(); }
    int AGCLowLevel() const override { return m_window.AGCLowLevel(); }
    int InputDevice() const override { return m_window.InputDevice(); }
    QString RadioID() const override { return m_window.RadioID(); }
    // The version comes from the build constants, not from the window.
    int VersionMajor() const override { return program::VersionMajor; }
    int VersionMinor() const override { return program::VersionMinor; }
    QString FileFormat() const override { return m_window.FileFormat(); }
    G726Options G726Format() const override { return m_window.G726Format(); }
    MP3Options MP3Format() const override { return m_window.MP3Format(); }
    OggOptions OggFormat() const override { return m_window.OggFormat(); }
    RAWOptions RAWFormat() const override { return m_window.RAWFormat(); }
    VOXOptions VOXFormat() const override { return m_window.VOXFormat(); }
    WAVOptions WAVFormat() const override { return m_window.WAVFormat(); }
    const ScheduleState &Schedule() const override { return m_window.schedule(); }
    void setFileFormatString(const QString &text) override { m_window.setFileFormatString(text); }
    void DoLog(const QString &message) override { m_window.DoLog(message); }

private:
    frmSolvenar &m_window;
};

// Startup and Shutdown both take the whole Program. The update check's closing callback reads
// m_shutdown, which is already set when the callback is installed. closeComing cancels the update
// check's fetches as soon as a close is held or begins.
Program::Program(SettingsStore &store, AppLog &log, Clock &clock, Prompts &prompts, QStringList arguments,
                 QObject *parent)
    : QObject(parent), m_store(store), m_log(log), m_clock(clock), m_prompts(prompts),
      m_arguments(std::move(arguments)), m_listInputs(&audio::listAudioInputs)
{
    m_window = std::make_unique<frmSolvenar>(store, log);
    m_companions = std::make_unique<Companions>(*m_window);
    m_startup = std::make_unique<Startup>(*this);
    m_shutdown = std::make_unique<Shutdown>(*this);
    m_companions->updateCheck().setClosing([this] { return m_shutdown->closing(); });
    connect(m_shutdown.get(), &Shutdown::closeComing, &m_companions->updateCheck(), &UpdateCheck::cancelFetches);
    // The close box is a close request like any other; the window itself never just closes.
    m_window->installEventFilter(this);
}

// Pointers the window holds to the parts are cleared before those parts are freed. The capture's
// display and the link's quality handler are detached before the objects they point to go. The
// level display and the bars are child widgets, so they go with the window, last.
Program::~Program()
{
    m_window->removeEventFilter(this);
    m_window->setChannelGuide(nullptr);
    m_window->setReceiverLink(nullptr);
    m_window->setAudioRecord(nullptr);
    m_window->setFileSpecsHandler({});
    m_shutdown.reset();
    m_startup.reset();
    m_recording.reset();
    m_window->setChannelListing(nullptr);
    m_listing.reset();
    m_guide.reset();
    if (m_link)
        m_link->setSignalQualityHandler(nullptr);
    m_link.reset();
    if (m_capture)
        m_capture->setDisplay(nullptr);
    m_kitDisplay.reset();
    m_capture.reset();
    m_captureHost.reset();
    m_recorder.reset();
    m_companions.reset();
    m_window.reset();
}

void Program::createParts()
{
    // A second call returns here, so the parts are made only once.
    if (m_recorder)
        return;
    frmSolvenar &w = *m_window;

    // The audio kit: the recorder, the capture slots with their encoders, the level display.
    m_recorder = std::make_unique<audio::Recorder>();
    w.setAudioRecord(m_recorder.get());
    m_captureHost = std::make_unique<MainCaptureHost>(w);
    // The capture wraps the recorder; the destructor frees the capture before the recorder.
    m_capture = std::make_unique<CaptureControl>(*m_captureHost, std::make_unique<KitRecorder>(*m_recorder));
    connectRecorderEvents(*m_recorder, *m_capture, this);
    // Parented to AudioDisplayHost, so the widget tree owns it, not Program.
    m_levelDisplay = new audio::LevelDisplay(w.AudioDisplayHost);
    w.AudioDisplayHost->layout()->addWidget(m_levelDisplay);
    m_kitDisplay = std::make_unique<KitDisplay>(*m_levelDisplay);
    m_capture->setDisplay(m_kitDisplay.get());
    // Does nothing while no capture exists.
    w.setFileSpecsHandler([this](int slot) {
        if (m_capture)
            m_capture->SetFileSpecs(slot);
    });

    // The receiver link, the channel table's parts and the listing.
    m_link = std::make_unique<ReceiverLink>(w.state(), m_log, m_clock);
    // The link's waits end once a further close request has asked the close to finish now.
    m_link->setWaitsEnd([this] { return m_shutdown->finishingNow(); });
    w.setReceiverLink(m_link.get());
    m_guide = std::make_unique<ChannelGuide>(w.state(), m_clock, m_log, *m_link);
    m_listing = std::make_unique<frmChannels>(w.state(), w, systemSound());
    w.setChannelListing(m_listing.get());
    w.setChannelGuide(m_guide.get());

    // The signal bars below the tuned channel's labels.
    m_bars = new SignalBars(w.state(), m_log, w.centralWidget());
    // The bars go at index 1 only when the central layout is a box layout; otherwise they are not
    // placed in any layout.
    if (auto *layout = qobject_cast<QBoxLayout *>(w.centralWidget()->layout()))
        layout->insertWidget(1, m_bars);
    m_link->setSignalQualityHandler(m_bars);

    // The recording engine on the main loop's timer; every twentieth tick checks the schedule.
    m_recording = std::make_unique<MainRecording>(w, *m_capture, *m_link, *m_guide, m_clock);
    // The hook is looked up on each call, so it can be set or replaced after this point.
    m_recording->engine().setScheduleCheck([&w] {
        if (w.hooks().scheduleCheck)
            w.hooks().scheduleCheck();
    });
}

void Program::start()
{
    m_startup->run();
}

void Program::requestClose(CloseOrigin origin)
{
    m_shutdown->requestClose(origin);
}

bool Program::eventFilter(QObject *watched, QEvent *event)
{
    // Only the window's Close events are taken, and only until the second pass sets finalClose.
    // The window's own close() in that pass then goes through.
    if (watched == m_window.get() && event->type() == QEvent::Close && !m_shutdown->finalClose()) {
        event->ignore();
        // Not inside the close event: the close passes let events run for seconds.
        QTimer::singleShot(0, this, [this] { requestClose(); });
        // Returning true keeps the window from seeing the ignored event.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace solvenar
