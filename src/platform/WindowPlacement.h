#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace solvenar::placement {

// Window positions are stored in twips: 15 to a logical pixel.
constexpr int TwipsPerPixel = 15;

inline int twipsToPixels(int twips)
{
    return twips / TwipsPerPixel;
}
inline int pixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

// Where a window whose stored top-left corner is `wanted` (pixels) goes: there when that corner lies
// on one of the screens, else at the top-left corner of the primary screen's free area, so that a
// position saved on a screen that is gone never leaves the window out of reach.
inline QPoint onScreen(const QPoint &wanted, const QList<QRect> &screens, const QRect &primaryAvailable)
{
    for (const QRect &screen : screens)
        if (screen.contains(wanted))
            return wanted;
    return primaryAvailable.topLeft();
}

// Moves a window to a stored position (twips), onto the primary screen when it lies on no screen.
// Every window that restores its position goes through here.
void restorePosition(QWidget &window, int topTwips, int leftTwips);

// A stored size (pixels) cut to the desktop's: a damaged value would otherwise give a window larger
// than any screen, its buttons out of reach and its drawing buffer gigabytes large.
QSize withinDesktop(const QSize &wanted);

} // namespace solvenar::placement
