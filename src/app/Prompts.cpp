/*
 * Shows start-up's messages and the agreement as modal dialogs over the set parent, waiting for
 * each answer.
 */
#include "app/Prompts.h"

#include "app/frmLegal.h"

namespace solvenar {

void DesktopPrompts::message(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, m_parent);
    box.exec();
}

bool DesktopPrompts::agreement()
{
    frmLegal legal(m_parent);
    return legal.exec() == QDialog::Accepted;
}

} // namespace solvenar
