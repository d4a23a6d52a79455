#pragma once

class QComboBox;

namespace solvenar::tips {

// A list box narrower than its entries: when the entry it shows is cut, its tool tip shows that
// entry whole, above the box's own tip. The box's list shows every entry whole.
void showWholeEntry(QComboBox &box);

// True when the box cannot show its current entry whole.
bool entryCut(const QComboBox &box);

} // namespace solvenar::tips
