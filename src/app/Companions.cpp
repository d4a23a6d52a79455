#include "app/Companions.h"

#include "app/frmSolvenar.h"
#include "config/frmMixer.h"

namespace solvenar {

Companions::Companions(frmSolvenar &main)
    : m_main(main)
{
    m_main.hooks().mixer = [this] { toggleMixer(); };
}

Companions::~Companions()
{
    delete m_mixer.data(); // it reaches the main window: it must not outlive the composition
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
