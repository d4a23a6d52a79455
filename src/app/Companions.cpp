#include "app/Companions.h"

#include "app/frmSolvenar.h"
#include "config/frmConfig.h"

#include <QPushButton>

namespace solvenar {

Companions::Companions(frmSolvenar &main)
    : m_main(main)
{
    m_main.hooks().configuration = [this] { showConfiguration(false); };
    m_main.hooks().firstRunConfiguration = [this] { showConfiguration(true); };
}

Companions::~Companions() = default;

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

} // namespace solvenar
