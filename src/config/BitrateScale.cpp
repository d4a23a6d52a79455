/*
 * Translates between slider positions and the listed bit rates: the list index is the position
 * minus the first position.
 */
#include "config/BitrateScale.h"

#include <cstdlib>

namespace solvenar {

int BitrateScale::IndexToBitrate(int position) const
{
    const int at = position - m_first;
    return at < 0 || at >= m_rates.size() ? 0 : m_rates.at(at);
}

int BitrateScale::nearestIndex(int rate) const
{
    int best = 0;
    // On a tie the strict < keeps the earlier entry; an empty list gives the first position.
    for (int i = 1; i < m_rates.size(); ++i)
        if (std::abs(static_cast<long>(m_rates.at(i)) - rate) < std::abs(static_cast<long>(m_rates.at(best)) - rate))
            best = i;
    return m_first + best;
}

} // namespace solvenar
