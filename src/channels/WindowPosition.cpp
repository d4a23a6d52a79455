/*
 * Reads and writes a companion window's top-left corner as twips in a settings section, using the
 * placement helpers to convert to and from pixels. restoreTopLeft falls back to the default
 * placement beside the main window when neither key is stored. saveTopLeft writes nothing when
 * there is no section or no position to save.
 */
#include "channels/WindowPosition.h"

#include "config/Conversions.h"
#include "platform/SettingsStore.h"
#include "platform/WindowPlacement.h"

#include <QWidget>

#include <algorithm>

namespace solvenar::windowposition {

namespace {

int clampedTwips(double twips)
{
    // Stored numbers are limited to plus or minus 10,000,000 twips before the cast, so the cast to
    // int stays in range.
    return static_cast<int>(std::clamp(twips, -1.0e7, 1.0e7));
}

} // namespace

double storedTwips(const SettingsSection *settings, const QString &key, double current)
{
    if (!settings)
        return current;
    const std::optional<QString> stored = settings->value(key);
    const std::optional<double> number = stored ? conversions::toNumber(*stored) : std::nullopt;
    return number ? *number : current;
}

void restoreTopLeft(QWidget &window, const SettingsSection *settings, const QString &topKey, const QString &leftKey,
                    const QWidget *mainWindow)
{
    if (!settings || (!settings->value(topKey) && !settings->value(leftKey))) {
        placement::placeUnstored(window, mainWindow);
        return;
    }
    // When only one key is stored, the other coordinate keeps the window's present value.
    const double top = storedTwips(settings, topKey, placement::pixelsToTwips(window.y()));
    const double left = storedTwips(settings, leftKey, placement::pixelsToTwips(window.x()));
    placement::restorePosition(window, clampedTwips(top), clampedTwips(left));
}

void saveTopLeft(const QWidget &window, SettingsSection *settings, const QString &topKey, const QString &leftKey)
{
    const std::optional<placement::TopLeft> position = placement::savedPosition(window);
    if (!settings || !position)
        return;
    settings->write(topKey, QString::number(position->top));
    settings->write(leftKey, QString::number(position->left));
}

bool isNormal(const QWidget &window)
{
    return !(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
}

} // namespace solvenar::windowposition
