/*
 * Builds the "Radio ID" dialog: a caption, the ID label in a bold fixed-pitch font at 1.5 times
 * the system size, a wrapped note, and a centred OK button that accepts it.
 */
#include "app/frmRadioID.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace solvenar {

frmRadioID::frmRadioID(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRadioID"));
    setWindowTitle(QStringLiteral("Radio ID"));

    lblPCRIDIs = new QLabel(QStringLiteral("Your XM Radio ID is:"), this);
    lblPCRIDIs->setObjectName(QStringLiteral("lblPCRIDIs"));
    lblID = new QLabel(this);
    lblID->setObjectName(QStringLiteral("lblID"));
    // Plain text shows the ID exactly as given, and the user can select it with the mouse to copy
    // it.
    lblID->setTextFormat(Qt::PlainText);
    lblID->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(fixed.pointSizeF() * 1.5);
    fixed.setBold(true);
    lblID->setFont(fixed);
    lblID->setAlignment(Qt::AlignCenter);
    lblWarning = new QLabel(QStringLiteral("Please note that the letters I (eye) and O (oh) are never used in radio ID's."),
                            this);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setWordWrap(true);
    cmdOK = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // The default button, so Enter accepts the dialog.
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblPCRIDIs);
    layout->addWidget(lblID);
    layout->addWidget(lblWarning);
    layout->addLayout(buttons);
    // Half the note's one-line width plus 40 pixels. A note 500 pixels wide on one line gives a
    // minimum width of 290.
    setMinimumWidth(fontMetrics().horizontalAdvance(lblWarning->text()) / 2 + 40);
}

} // namespace solvenar
