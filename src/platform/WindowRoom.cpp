#include "platform/WindowRoom.h"

#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace solvenar::placement {

QRect narrowedToFit(const QRect &frame, int leastWidth, const QRect &available)
{
    QRect r = frame;
    if (r.left() >= available.left() && r.left() <= available.right() && r.right() > available.right())
        r.setRight(std::max(available.right(), r.left() + std::min(leastWidth, r.width()) - 1));
    return r;
}

namespace {

// The frame drawn (or to be drawn) around the window: its own once drawn, else the one around another
// shown window, else an estimate; none where no desktop draws frames.
QMargins frameOf(const QWidget &window)
{
    if (const QWindow *handle = window.windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *other : windows)
        if (const QWindow *handle = other->windowHandle(); handle && handle->isExposed() && !handle->frameMargins().isNull())
            return handle->frameMargins();
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal") ? QMargins() : EstimatedFrame;
}

} // namespace

void narrowToFitAt(QWidget &window, int topTwips, int leftTwips)
{
    const QPoint corner(twipsToPixels(leftTwips), twipsToPixels(topTwips));
    const QScreen *screen = QGuiApplication::screenAt(corner);
    if (!screen)
        return;
    // A window its layout keeps at one size is only moved.
    if (QLayout *layout = window.layout()) {
        if (layout->sizeConstraint() == QLayout::SetFixedSize)
            return;
        layout->activate();
    }
    if (window.minimumWidth() >= window.maximumWidth())
        return;
    // Made first: a platform that knows its frames tells them from then on.
    if (!window.testAttribute(Qt::WA_WState_Created))
        window.winId();
    const QMargins margins = frameOf(window);
    const int sides = margins.left() + margins.right();
    // The size it has, or will be given when first shown.
    QSize size = window.size();
    if (!window.isVisible() && !window.testAttribute(Qt::WA_Resized) && window.sizeHint().isValid())
        size = window.sizeHint().expandedTo(window.minimumSize()).boundedTo(window.maximumSize());
    const QRect frame(corner, QSize(size.width() + sides, size.height()));
    const int least = std::max(window.minimumWidth(), window.minimumSizeHint().width()) + sides;
    const QRect narrowed = narrowedToFit(frame, least, screen->availableGeometry());
    if (narrowed.width() != frame.width())
        window.resize(narrowed.width() - sides, size.height());
}

} // namespace solvenar::placement
