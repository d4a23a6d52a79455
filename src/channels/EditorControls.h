#pragma once

#include <QString>
#include <QStringList>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace solvenar::editorcontrols {

// The "&Cancel" and "&Save" buttons at the bottom right of an editor (neither presses on Enter);
// Escape presses Cancel.
struct SaveCancelRow
{
    QPushButton *cancel = nullptr;
    QPushButton *save = nullptr;
    QHBoxLayout *layout = nullptr;
};
SaveCancelRow makeSaveCancelRow(QWidget &editor, const QString &cancelTip, const QString &saveTip, int widthTwips);

// A width that shows each caption whole on a button of `widget`'s style and font, with the style's
// own margins but without its usual least width, and never narrower than `leastTwips`.
int textButtonWidth(const QWidget &widget, const QStringList &captions, int leastTwips);

// An editor that closes itself gives the main window the focus first; hidden in the tray, the main
// window cannot take it and keeps none.
void giveFocusTo(QWidget *mainWindow);

} // namespace solvenar::editorcontrols
