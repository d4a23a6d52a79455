#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace solvenar {

class MainWindow;
class SystemSound;

// The twelve presets: the keys "Preset1" to "Preset12" hold the channel number, " - " and the
// station name as the listing showed them when saved, or nothing. Preset n is button index n - 1.
namespace presets {

constexpr int Count = 12;

QString keyName(int n);
// "Preset n (CTRL-Fn)".
QString toolTip(int n);
// The channel of a preset text: its leading decimal number, 0 when it has none.
int channelOf(const QString &text);

// The one handler of every preset press (button, Ctrl+F key, now-playing window): an empty
// preset opens the editor (also while recording); while recording the request is refused with the
// asterisk sound; otherwise the preset's channel is tuned, when the receiver can carry it.
void press(MainWindow &main, SystemSound &sound, int index, const std::function<void()> &openEditor);

// Ctrl+F1 to Ctrl+F12 (Ctrl alone) on a window, whichever of its controls has the focus, also
// when another window forwards them: press(index) with F1 as index 0.
void installKeys(QWidget &window, const std::function<void(int index)> &press);

} // namespace presets
} // namespace solvenar
