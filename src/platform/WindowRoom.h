#pragma once

#include <QRect>

class QWidget;

namespace solvenar::placement {

// A window that may be made narrower, at a stored place whose left edge lies on the screen: its frame
// cut at the right edge of `available` (no narrower than `leastWidth`), rather than moved back left
// over the windows beside it. A frame that fits, or whose left edge is off the screen, is left as it is.
QRect narrowedToFit(const QRect &frame, int leastWidth, const QRect &available);

// Gives a window that may be made narrower the width that fits on the screen from a stored position
// (twips, the frame's top-left corner), no narrower than its least width. Called before the position
// itself is restored. Only the width changes: a stored height is the user's.
void narrowToFitAt(QWidget &window, int topTwips, int leftTwips);

} // namespace solvenar::placement
