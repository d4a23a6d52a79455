#pragma once

#include "app/Shutdown.h"
#include "platform/audio/AudioInputs.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace solvenar {

class AppLog;
class CaptureControl;
class ChannelGuide;
class Clock;
class Companions;
class KitDisplay;
class MainCaptureHost;
class MainRecording;
class Prompts;
class ReceiverLink;
class SettingsStore;
class SignalBars;
class Startup;
class frmChannels;
class frmSolvenar;
namespace audio {
class LevelDisplay;
class Recorder;
}

// Lets pending events run for ms milliseconds of the clock in a nested event loop: the user
// interface, the serial input and the timers go on meanwhile. stop, when given, ends the wait early.
void letEventsRunFor(Clock &clock, int ms, const std::function<bool()> &stop = {});

// The whole program: the main window and its companions, and the parts start-up makes and wires
// (the audio kit, the receiver link, the channel guide and listing, the recording engine, the signal
// bars). Start-up and shutdown run on it; ended() tells that the second close pass is done, or that
// the agreement was declined, and the process should end.
class Program : public QObject
{
    Q_OBJECT
public:
    // arguments: the command line after the program's name.
    Program(SettingsStore &store, AppLog &log, Clock &clock, Prompts &prompts, QStringList arguments,
            QObject *parent = nullptr);
    ~Program() override;

    // The recorder's inputs as start-up lists them (the sound card's own list unless replaced).
    void setInputLister(std::function<std::vector<audio::AudioInput>()> lister) { m_listInputs = std::move(lister); }

    // Runs start-up now; a close request that arrives meanwhile is carried out when it ends.
    void start();
    // A close request: the close box and the Exit menu are the user's, a signal the system's.
    void requestClose(CloseOrigin origin = CloseOrigin::User);

    frmSolvenar &window() { return *m_window; }
    Companions &companions() { return *m_companions; }
    Startup &startup() { return *m_startup; }
    Shutdown &shutdown() { return *m_shutdown; }
    // Null until start-up has made them.
    ReceiverLink *link() { return m_link.get(); }
    ChannelGuide *guide() { return m_guide.get(); }
    frmChannels *listing() { return m_listing.get(); }
    CaptureControl *capture() { return m_capture.get(); }
    MainRecording *recording() { return m_recording.get(); }
    SignalBars *signalBars() { return m_bars; }
    audio::Recorder *recorder() { return m_recorder.get(); }

    SettingsStore &store() { return m_store; }
    AppLog &log() { return m_log; }
    Clock &clock() { return m_clock; }
    Prompts &prompts() { return m_prompts; }
    const QStringList &arguments() const { return m_arguments; }
    std::vector<audio::AudioInput> listInputs() const { return m_listInputs(); }

    // The audio kit objects and the parts that hang on them and on the receiver link.
    void createParts();

    // Whether the main window has been shown in this run and a first run has offered its configuration
    // (the window's position is saved only then).
    bool mainShown() const { return m_mainShown; }
    void setMainShown() { m_mainShown = true; }

    // Ends the process without a close pass.
    void endNow() { emit ended(); }

signals:
    void ended();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SettingsStore &m_store;
    AppLog &m_log;
    Clock &m_clock;
    Prompts &m_prompts;
    QStringList m_arguments;
    std::function<std::vector<audio::AudioInput>()> m_listInputs;
    bool m_mainShown = false;

    std::unique_ptr<frmSolvenar> m_window;
    std::unique_ptr<Companions> m_companions;
    std::unique_ptr<audio::Recorder> m_recorder;
    std::unique_ptr<MainCaptureHost> m_captureHost;
    std::unique_ptr<CaptureControl> m_capture;
    audio::LevelDisplay *m_levelDisplay = nullptr; // a control of the main window
    std::unique_ptr<KitDisplay> m_kitDisplay;
    std::unique_ptr<ReceiverLink> m_link;
    std::unique_ptr<ChannelGuide> m_guide;
    std::unique_ptr<frmChannels> m_listing;
    std::unique_ptr<MainRecording> m_recording;
    SignalBars *m_bars = nullptr; // a control of the main window
    std::unique_ptr<Startup> m_startup;
    std::unique_ptr<Shutdown> m_shutdown;
};

} // namespace solvenar
