#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace solvenar::placement {

void restorePosition(QWidget &window, int topTwips, int leftTwips)
{
    const QPoint wanted(twipsToPixels(leftTwips), twipsToPixels(topTwips));
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->geometry();
    const QScreen *primary = QGuiApplication::primaryScreen();
    window.move(onScreen(wanted, screens, primary ? primary->availableGeometry() : QRect()));
}

QSize withinDesktop(const QSize &wanted)
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? wanted.boundedTo(primary->virtualSize()) : wanted;
}

} // namespace solvenar::placement
