#include "app/frmPleaseWait.h"

#include <QGridLayout>
#include <QLabel>

namespace solvenar {

frmPleaseWait::frmPleaseWait(QWidget *parent)
    : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmPleaseWait"));
    setWindowTitle(QStringLiteral("Solvenar: Initializing"));
    setCursor(Qt::WaitCursor);

    lblcPort = new QLabel(QStringLiteral("Port:"), this);
    lblcPort->setObjectName(QStringLiteral("lblcPort"));
    lblPort = new QLabel(QStringLiteral("Searching..."), this);
    lblPort->setObjectName(QStringLiteral("lblPort"));
    lblPleaseWait = new QLabel(QStringLiteral("Please wait while your XM radio is found and initialized."), this);
    lblPleaseWait->setObjectName(QStringLiteral("lblPleaseWait"));

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setVerticalSpacing(12);
    layout->addWidget(lblPleaseWait, 0, 0, 1, 2);
    layout->addWidget(lblcPort, 1, 0);
    layout->addWidget(lblPort, 1, 1);
    layout->setColumnStretch(1, 1);
    setFixedSize(sizeHint());
}

} // namespace solvenar
