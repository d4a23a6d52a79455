#pragma once

#include <QList>

namespace solvenar {

// The bit rates a slider offers, one per position from its first position on. A stored rate that is
// none of them stands at the nearest one (the lower on a tie), so the slider never shows a position
// outside its range.
class BitrateScale
{
public:
    BitrateScale(QList<int> rates, int firstPosition) : m_rates(std::move(rates)), m_first(firstPosition) {}

    int firstPosition() const { return m_first; }
    int lastPosition() const { return m_first + static_cast<int>(m_rates.size()) - 1; }
    // The rate of a position; 0 outside the slider's range.
    int IndexToBitrate(int position) const;
    // The position of the listed rate nearest to any rate.
    int nearestIndex(int rate) const;

private:
    QList<int> m_rates;
    int m_first;
};

} // namespace solvenar
