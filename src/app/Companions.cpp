#include "app/Companions.h"

#include "app/UpdateCheck.h"
#include "app/frmLog.h"
#include "app/frmSolvenar.h"
#include "platform/AppLog.h"
#include "platform/MessageBoxes.h"

namespace solvenar {

Companions::Companions(frmSolvenar &main)
    : m_main(main)
{
    // ---- The log window and the update check.
    m_update = std::make_unique<UpdateCheck>(main, messageBoxes());
    WindowHooks &hooks = main.hooks();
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
}

Companions::~Companions() = default;

// Loaded hidden and filled from the log file once; every line logged from then on reaches it too.
void Companions::loadLogWindow()
{
    if (m_log)
        return;
    m_log = std::make_unique<frmLog>(m_main, m_main.state(), m_main.log(), messageBoxes());
    m_log->DoLog(QStringLiteral("Load"));
    QObject::connect(&m_main.log(), &AppLog::lineLogged, m_log.get(), &frmLog::DoLog);
}

} // namespace solvenar
