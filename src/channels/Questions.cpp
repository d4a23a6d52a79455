/*
 * Shows the program's modal message boxes. askSaveChanges, askYesNo and tellFailure all go through
 * one helper that shows plain text and returns the clicked button. askSaveChanges maps the answer
 * to a SaveAnswer and leaves out Cancel when the program is quitting.
 */
#include "channels/Questions.h"

#include <QMessageBox>

namespace solvenar::questions {

namespace {

QMessageBox::StandardButton ask(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                const QString &text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons, parent);
    // Plain text keeps names or paths in the message from being read as rich-text markup.
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

SaveAnswer askSaveChanges(QWidget *parent, const QString &title, bool quitting)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    // Offers Cancel only when not quitting.
    if (!quitting)
        buttons |= QMessageBox::Cancel;
    switch (ask(parent, QMessageBox::Information, title,
                QStringLiteral("You have made changes, do you want to save your changes first?"), buttons)) {
    case QMessageBox::Yes:
        return SaveAnswer::Yes;
    case QMessageBox::No:
        return SaveAnswer::No;
    default:
        // Escape or the close box of a box without Cancel drops the edits.
        return quitting ? SaveAnswer::No : SaveAnswer::Cancel;
    }
}

bool askYesNo(QWidget *parent, const QString &title, const QString &text)
{
    // Escape or the close box counts as No here.
    return ask(parent, QMessageBox::Information, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void tellFailure(QWidget *parent, const QString &title, const QString &text)
{
    // The only button is OK, so the result is not needed.
    ask(parent, QMessageBox::Warning, title, text, QMessageBox::Ok);
}

} // namespace solvenar::questions
