#include "app/frmLegal.h"

#include "platform/Paths.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace solvenar {

frmLegal::frmLegal(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLegal"));
    setWindowTitle(QStringLiteral("Solvenar Agreement"));
    setModal(true);

    brwAgreement = new QTextBrowser(this);
    brwAgreement->setObjectName(QStringLiteral("brwAgreement"));
    brwAgreement->setOpenExternalLinks(true);
    brwAgreement->setSource(QUrl::fromLocalFile(documentPath()));

    chkAgree = new QCheckBox(QStringLiteral("I have read and agree to be bound by the above terms"), this);
    chkAgree->setObjectName(QStringLiteral("chkAgree"));
    chkAgree->setToolTip(QStringLiteral("Click to acknowledge you have read and agree to the above terms"));

    cmdAgree = new QPushButton(QStringLiteral("OK"), this);
    cmdAgree->setObjectName(QStringLiteral("cmdAgree"));
    cmdAgree->setToolTip(QStringLiteral("Click to continue once you have read and agreed to the above terms"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Click to cancel without continuing"));
    cmdAgree->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAgree);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(brwAgreement, 1);
    layout->addWidget(chkAgree);
    layout->addLayout(buttons);
    resize(620, 460);

    // The box is what the reader must act on: it has the keyboard when the agreement opens (Space
    // ticks it, Tab reaches OK), and the text still scrolls with the wheel.
    chkAgree->setFocus(Qt::OtherFocusReason);

    connect(cmdAgree, &QPushButton::clicked, this, &frmLegal::cmdAgree_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmLegal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shown at start-up while no window of the program is active yet: it asks for the focus itself.
    raise();
    activateWindow();
}

QString frmLegal::documentPath()
{
    return paths::programFolder() + QStringLiteral("/Agreement.html");
}

void frmLegal::cmdAgree_Click()
{
    if (!chkAgree->isChecked()) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Checkbox Not Checked"),
                        QStringLiteral("You must check the \"I Agree\" checkbox before proceeding."), QMessageBox::Ok,
                        this);
        box.setObjectName(QStringLiteral("CheckboxNotChecked"));
        box.exec();
        return;
    }
    accept();
}

} // namespace solvenar
