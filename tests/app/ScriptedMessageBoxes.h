#pragma once

#include "platform/MessageBoxes.h"

#include <QList>
#include <QStringList>

namespace solvenar::testing {

// Message boxes that show nothing: each question takes the next scripted answer (Yes when none is
// left) and every box is kept for the test to read.
class ScriptedMessageBoxes final : public MessageBoxes
{
public:
    struct Shown
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };

    QMessageBox::StandardButton show(QWidget *, const QString &title, const QString &text, QMessageBox::Icon icon,
                                     QMessageBox::StandardButtons buttons, QMessageBox::StandardButton) override
    {
        shown.append({title, text, icon, buttons});
        if (buttons == QMessageBox::Ok)
            return QMessageBox::Ok;
        return answers.isEmpty() ? QMessageBox::Yes : answers.takeFirst();
    }

    QStringList titles() const
    {
        QStringList out;
        for (const Shown &s : shown)
            out << s.title;
        return out;
    }

    QList<QMessageBox::StandardButton> answers;
    QList<Shown> shown;
};

} // namespace solvenar::testing
