#include "app/Companions.h"

#include "app/frmSolvenar.h"

namespace solvenar {

Companions::Companions(frmSolvenar &main)
    : m_main(main)
{
}

Companions::~Companions() = default;

} // namespace solvenar
