/*
 * Handles preset presses and their keys. Every press, whether from a button, a Ctrl+F key or a
 * forwarded key, goes through press. press reads the preset's caption from the main window and
 * chooses among three outcomes: opening the editor, refusing with a sound while recording, or
 * tuning the channel. installKeys binds Ctrl+F1 to Ctrl+F12 on a window to a callback given the
 * zero-based index.
 */
#include "channels/Presets.h"

#include "config/MainWindow.h"
#include "platform/ChannelGrid.h"
#include "platform/SystemSound.h"
#include "receiver/Tuning.h"

#include <QShortcut>
#include <QWidget>

namespace solvenar::presets {

QString keyName(int n)
{
    return QStringLiteral("Preset%1").arg(n);
}

QString toolTip(int n)
{
    return QStringLiteral("Preset %1 (CTRL-F%1)").arg(n);
}

int channelOf(const QString &text)
{
    return ChannelGrid::numberOf(text);
}

void press(MainWindow &main, SystemSound &sound, int index, const std::function<void()> &openEditor)
{
    // Indexes outside 0 to Count - 1 are ignored.
    if (index < 0 || index >= Count)
        return;
    const QString caption = main.presetCaption(index);
    // The empty-caption check comes before the recording check, so an empty preset opens the
    // editor even while recording.
    if (caption.isEmpty()) {
        if (openEditor)
            openEditor();
        return;
    }
    if (main.GetRecordingStatus()) {
        sound.play(QStringLiteral("SystemAsterisk"));
        return;
    }
    // A hand-edited preset may name a channel no receiver carries; it tunes nothing.
    const int channel = channelOf(caption);
    if (channel >= Tuning::FirstChannel && channel <= Tuning::LastChannel)
        main.setChannelNumber(channel);
}

void installKeys(QWidget &window, const std::function<void(int)> &pressed)
{
    for (int i = 0; i < Count; ++i) {
        // Qt's F-key codes are consecutive, so i = 0 gives F1 and i = 11 gives F12.
        auto *key = new QShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier, static_cast<Qt::Key>(Qt::Key_F1 + i))),
                                  &window);
        key->setObjectName(QStringLiteral("presetKey%1").arg(i + 1));
        // Window context makes the key fire whichever of the window's controls has the focus.
        key->setContext(Qt::WindowShortcut);
        // The lambda holds its own copy of the callback, so the caller's function object need not
        // outlive the call.
        QObject::connect(key, &QShortcut::activated, &window, [pressed, i] { pressed(i); });
    }
}

} // namespace solvenar::presets
