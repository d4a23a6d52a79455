#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace solvenar {

// The program's message boxes and questions. Windows take one by reference so that tests can
// answer the questions and read the messages; the program uses messageBoxes().
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    // Shows the box modally over `owner` and returns the button chosen.
    virtual QMessageBox::StandardButton show(QWidget *owner, const QString &title, const QString &text,
                                             QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton) = 0;

    // A message with OK only.
    void tell(QWidget *owner, const QString &title, const QString &text, QMessageBox::Icon icon)
    {
        show(owner, title, text, icon, QMessageBox::Ok, QMessageBox::Ok);
    }
    // A Yes/No question; true for Yes.
    bool ask(QWidget *owner, const QString &title, const QString &text, QMessageBox::Icon icon,
             QMessageBox::StandardButton defaultButton = QMessageBox::Yes)
    {
        return show(owner, title, text, icon, QMessageBox::Yes | QMessageBox::No, defaultButton) == QMessageBox::Yes;
    }
};

MessageBoxes &messageBoxes();

} // namespace solvenar
