#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace solvenar {

// "Radio ID": the receiver's radio ID in a fixed-pitch font, which the caller puts into lblID.
class frmRadioID : public QDialog
{
    Q_OBJECT
public:
    explicit frmRadioID(QWidget *parent = nullptr);

    QLabel *lblPCRIDIs = nullptr;
    QLabel *lblID = nullptr;
    QLabel *lblWarning = nullptr;
    QPushButton *cmdOK = nullptr;
};

} // namespace solvenar
