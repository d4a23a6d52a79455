#include "app/Companions.h"

#include "app/ChannelWindows.h"
#include "app/frmSolvenar.h"
#include "config/frmConfig.h"
#include "config/frmMixer.h"
#include "platform/Clock.h"
#include "recorder/ScheduleExecutor.h"
#include "schedule/frmSchedule.h"

#include <QPushButton>

namespace solvenar {

Companions::Companions(frmSolvenar &main)
    : m_main(main)
    , m_channelWindows(std::make_unique<ChannelWindows>(main))
{
    // The schedule: the executor runs on the main loop's twentieth tick; the box opens the editor.
    m_executor = std::make_unique<ScheduleExecutor>(main.schedule(), main.state(), main, systemClock());
    main.hooks().reloadSchedule = [this] { m_executor->ReloadSchedule(); };
    main.hooks().scheduleCheck = [this] { m_executor->Check(); };
    main.hooks().schedule = [this](bool shown) { showSchedule(shown); };

    m_main.hooks().configuration = [this] { showConfiguration(false); };
    m_main.hooks().firstRunConfiguration = [this] { showConfiguration(true); };

    m_main.hooks().mixer = [this] { toggleMixer(); };
}

Companions::~Companions()
{
    m_main.hooks().reloadSchedule = {};
    m_main.hooks().scheduleCheck = {};
    m_main.hooks().schedule = {};
    m_main.hooks().configuration = {};
    m_main.hooks().firstRunConfiguration = {};
    m_main.hooks().mixer = {};
    delete m_schedule.data();
    delete m_mixer.data(); // it reaches the main window: it must not outlive the composition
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

void Companions::showConfiguration(bool firstRun)
{
    if (m_config && !firstRun) {
        m_config->show();
        m_config->raise();
        m_config->activateWindow();
        return;
    }
    auto *config = new frmConfig(m_main, &m_main);
    config->setAttribute(Qt::WA_DeleteOnClose);
    m_config = config;
    if (!firstRun) {
        config->show();
        return;
    }
    // The first start cannot be cancelled: the user saves a configuration or closes the window.
    config->cmdCancel->setVisible(false);
    config->exec();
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
