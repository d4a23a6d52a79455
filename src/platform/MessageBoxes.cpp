/*
 * Supplies the program's message boxes: each call shows a modal QMessageBox, and messageBoxes()
 * returns one function-static instance for the whole run.
 */
#include "platform/MessageBoxes.h"

namespace solvenar {

namespace {

class DesktopMessageBoxes final : public MessageBoxes
{
public:
    QMessageBox::StandardButton show(QWidget *owner, const QString &title, const QString &text,
                                     QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton) override
    {
        QMessageBox box(icon, title, text, buttons, owner);
        box.setDefaultButton(defaultButton);
        // Plain text keeps any markup in titles or messages from being rendered.
        box.setTextFormat(Qt::PlainText);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }
};

} // namespace

MessageBoxes &messageBoxes()
{
    static DesktopMessageBoxes boxes;
    return boxes;
}

} // namespace solvenar
