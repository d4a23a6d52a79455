/*
 * Builds the shared parts of editor windows. These are a stretch-led row of Cancel and Save
 * buttons sized in twips, a button width wide enough for the widest caption, and a helper that
 * hands the focus back to the main window when it is visible.
 */
#include "channels/EditorControls.h"

#include "platform/WindowPlacement.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

#include <algorithm>

namespace solvenar::editorcontrols {

SaveCancelRow makeSaveCancelRow(QWidget &editor, const QString &cancelTip, const QString &saveTip, int widthTwips)
{
    constexpr int HeightTwips = 375;
    SaveCancelRow row;
    row.cancel = new QPushButton(QStringLiteral("&Cancel"), &editor);
    row.cancel->setObjectName(QStringLiteral("cmdCancel"));
    row.cancel->setToolTip(cancelTip);
    row.save = new QPushButton(QStringLiteral("&Save"), &editor);
    row.save->setObjectName(QStringLiteral("cmdSave"));
    row.save->setToolTip(saveTip);
    for (QPushButton *b : {row.cancel, row.save}) {
        b->setAutoDefault(false);
        // Both buttons share the same least size. widthTwips and the fixed 375-twip height are
        // converted to pixels for the screen.
        b->setMinimumSize(placement::twipsToPixels(widthTwips), placement::twipsToPixels(HeightTwips));
    }
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), &editor);
    // Escape clicks Cancel rather than closing the editor directly, so whatever handles Cancel's
    // click also handles Escape.
    QObject::connect(escape, &QShortcut::activated, row.cancel, &QPushButton::click);
    // The layout is returned without a parent; the caller must add it to the editor's own layout.
    row.layout = new QHBoxLayout;
    row.layout->addStretch();
    row.layout->addWidget(row.cancel);
    row.layout->addWidget(row.save);
    return row;
}

int textButtonWidth(const QWidget &widget, const QStringList &captions, int leastTwips)
{
    const QStyle *style = widget.style();
    // The margin on each side is the style's button margin plus its frame width, doubled for the
    // left and right.
    const int margins = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &widget)
                             + style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &widget));
    int width = placement::twipsToPixels(leastTwips);
    // The result is the least width or the widest caption plus margins, whichever is larger. An
    // empty list gives just the least width.
    for (const QString &caption : captions)
        width = std::max(width, widget.fontMetrics().horizontalAdvance(caption) + margins);
    return width;
}

void giveFocusTo(QWidget *mainWindow)
{
    // A null or hidden main window is left alone.
    if (mainWindow && mainWindow->isVisible()) {
        mainWindow->activateWindow();
        mainWindow->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace solvenar::editorcontrols
