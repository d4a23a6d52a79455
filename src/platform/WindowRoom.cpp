/*
 * Gives a resizable window a narrower width before its stored position is restored, so that its
 * frame ends at the screen's right edge instead of being moved left. narrowToFitAt builds the
 * frame from the stored corner, the window's size and its frame margins, and narrowedToFit decides
 * the new frame width.
 */
#include "platform/WindowRoom.h"

#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace solvenar::placement {

QRect narrowedToFit(const QRect &frame, int leastWidth, const QRect &available)
{
    QRect r = frame;
    if (r.left() >= available.left() && r.left() <= available.right() && r.right() > available.right())
        r.setRight(std::max(available.right(), r.left() + std::min(leastWidth, r.width()) - 1));
    return r;
}

void narrowToFitAt(QWidget &window, int topTwips, int leftTwips)
{
    const QPoint corner(twipsToPixels(leftTwips), twipsToPixels(topTwips));
    const QScreen *screen = QGuiApplication::screenAt(corner);
    // With no screen at the stored corner nothing is narrowed; restorePosition then moves the
    // window instead.
    if (!screen)
        return;
    // A window its layout keeps at one size is only moved.
    if (QLayout *layout = window.layout()) {
        if (layout->sizeConstraint() == QLayout::SetFixedSize)
            return;
        // The layout is activated so that the minimum size hint read below is current.
        layout->activate();
    }
    // A minimum width that reaches the maximum leaves no room to narrow.
    if (window.minimumWidth() >= window.maximumWidth())
        return;
    // Made first: a platform that knows its frames tells them from then on.
    if (!window.testAttribute(Qt::WA_WState_Created))
        window.winId();
    const QMargins margins = frameOf(window);
    const int sides = margins.left() + margins.right();
    const QSize size = sizeWhenShown(window);
    const QRect frame(corner, QSize(size.width() + sides, size.height()));
    // The side borders are added so that the least width is compared in frame terms, as the frame
    // width is.
    const int least = std::max(window.minimumWidth(), window.minimumSizeHint().width()) + sides;
    const QRect narrowed = narrowedToFit(frame, least, screen->availableGeometry());
    if (narrowed.width() != frame.width())
        window.resize(narrowed.width() - sides, size.height());
}

} // namespace solvenar::placement
