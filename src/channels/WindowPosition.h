#pragma once

#include <QString>

class QWidget;

namespace solvenar {

class SettingsSection;

// The position keys of the companion windows: numbers of twips as decimal text. A key that is
// missing or holds no number leaves that part of the placement as it is.
namespace windowposition {

// With neither key stored the window is placed beside the main window when first shown.
void restoreTopLeft(QWidget &window, const SettingsSection *settings, const QString &topKey, const QString &leftKey,
                    const QWidget *mainWindow);
void saveTopLeft(const QWidget &window, SettingsSection *settings, const QString &topKey, const QString &leftKey);

// Whether the window is in the normal state (neither minimised nor maximised), the only state whose
// position is kept.
bool isNormal(const QWidget &window);

// The stored number of twips, or `current` when the key is missing or holds no number.
double storedTwips(const SettingsSection *settings, const QString &key, double current);

} // namespace windowposition
} // namespace solvenar
