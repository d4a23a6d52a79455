#include "app/Companions.h"

#include "app/ChannelWindows.h"
#include "app/UpdateCheck.h"
#include "app/frmLog.h"
#include "app/frmRadioID.h"
#include "app/frmSolvenar.h"
#include "app/frmSplash.h"
#include "config/frmMixer.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "receiver/ReceiverLink.h"
#include "recorder/ScheduleExecutor.h"

#include <QLabel>
#include <QPushButton>

namespace solvenar {

Companions::Companions(frmSolvenar &main)
    : m_main(main)
    , m_update(std::make_unique<UpdateCheck>(main, messageBoxes()))
    , m_executor(std::make_unique<ScheduleExecutor>(main.schedule(), main.state(), main, systemClock()))
    , m_channelWindows(std::make_unique<ChannelWindows>(main))
{
    WindowHooks &hooks = main.hooks();

    // The log window and the update check.
    hooks.loadLogWindow = [this] { loadLogWindow(); };
    hooks.recordLog = [this](bool shown) {
        if (!m_log)
            return;
        if (shown) {
            m_log->show();
            m_log->raise();
        } else {
            m_log->hide();
            m_log->Form_QueryUnload();
        }
    };
    hooks.updateCheck = [this](bool atStartup) { m_update->mnuCheckUpdate_Click(atStartup); };

    // The schedule: the executor runs on the main loop's twentieth tick; the box opens the editor.
    hooks.reloadSchedule = [this] { m_executor->ReloadSchedule(); };
    hooks.scheduleCheck = [this] { m_executor->Check(); };
    hooks.schedule = [this](bool shown) { showSchedule(shown); };

    hooks.configuration = [this] { showConfiguration(false); };
    hooks.firstRunConfiguration = [this] { return showConfiguration(true); };
    hooks.mixer = [this] { toggleMixer(); };

    // About: the splash, which closes itself.
    hooks.about = [] { (new frmSplash)->show(); };
    // My Radio ID: the receiver's radio ID, asked again when the start-up read none.
    hooks.radioID = [this] {
        frmRadioID box(&m_main);
        box.lblID->setText(m_main.receiverLink() ? m_main.receiverLink()->pcrRadioID() : m_main.RadioID());
        box.exec();
    };
}

Companions::~Companions()
{
    WindowHooks &hooks = m_main.hooks();
    hooks.loadLogWindow = {};
    hooks.recordLog = {};
    hooks.updateCheck = {};
    hooks.reloadSchedule = {};
    hooks.scheduleCheck = {};
    hooks.schedule = {};
    hooks.configuration = {};
    hooks.firstRunConfiguration = {};
    hooks.mixer = {};
    hooks.about = {};
    hooks.radioID = {};
    // These reach the main window: they must not outlive the composition.
    delete m_schedule.data();
    delete m_config.data();
    delete m_mixer.data();
}

// Loaded hidden and filled from the log file once; every line logged from then on reaches it too.
void Companions::loadLogWindow()
{
    if (m_log)
        return;
    m_log = std::make_unique<frmLog>(m_main, m_main.state(), m_main.log(), messageBoxes());
    m_log->DoLog(QStringLiteral("Load"));
    QObject::connect(&m_main.log(), &AppLog::lineLogged, m_log.get(), &frmLog::DoLog);
}

void Companions::showSchedule(bool shown)
{
    if (shown) {
        if (!m_schedule || m_schedule->Closed()) {
            const ChannelGrid *grid = m_main.channelListing() ? &m_main.channelListing()->grdChannels() : nullptr;
            m_schedule = new frmSchedule(m_main, m_main.state(), systemClock(), grid);
        }
        m_schedule->show();
        m_schedule->raise();
    } else if (m_schedule && !m_schedule->InClose() && !m_schedule->Closed()) {
        m_schedule->close();
    }
}

bool Companions::showConfiguration(bool firstRun)
{
    if (m_config && !firstRun) {
        m_config->show();
        m_config->raise();
        m_config->activateWindow();
        return false;
    }
    auto *config = new frmConfig(m_main, &m_main);
    config->setAttribute(Qt::WA_DeleteOnClose);
    m_config = config;
    if (!firstRun) {
        config->show();
        return false;
    }
    // The first start cannot be cancelled: the user saves a configuration or closes the window.
    config->cmdCancel->setVisible(false);
    return config->exec() == QDialog::Accepted;
}

void Companions::toggleMixer()
{
    if (m_mixer) {
        m_mixer->close();
        return;
    }
    audio::Recorder *recorder = m_main.AudioRecord();
    if (!recorder)
        return;
    m_mixer = new frmMixer(m_main, std::make_unique<RecorderMixerLines>(*recorder));
    m_mixer->show();
}

} // namespace solvenar
