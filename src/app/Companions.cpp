#include "app/Companions.h"

#include "app/ChannelWindows.h"
#include "app/frmSolvenar.h"

namespace solvenar {

Companions::Companions(frmSolvenar &main)
    : m_main(main)
    , m_channelWindows(std::make_unique<ChannelWindows>(main))
{
}

Companions::~Companions() = default;

} // namespace solvenar
