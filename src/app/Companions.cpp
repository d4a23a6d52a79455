#include "app/Companions.h"

#include "app/frmSolvenar.h"
#include "platform/Clock.h"
#include "recorder/ScheduleExecutor.h"
#include "schedule/frmSchedule.h"

namespace solvenar {

Companions::Companions(frmSolvenar &main)
    : m_main(main)
{
    // The schedule: the executor runs on the main loop's twentieth tick; the box opens the editor.
    m_executor = std::make_unique<ScheduleExecutor>(main.schedule(), main.state(), main, systemClock());
    main.hooks().reloadSchedule = [this] { m_executor->ReloadSchedule(); };
    main.hooks().scheduleCheck = [this] { m_executor->Check(); };
    main.hooks().schedule = [this](bool shown) { showSchedule(shown); };
}

Companions::~Companions()
{
    m_main.hooks().reloadSchedule = {};
    m_main.hooks().scheduleCheck = {};
    m_main.hooks().schedule = {};
    delete m_schedule.data();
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

} // namespace solvenar
