#pragma once

#include <QWidget>

class QLabel;

namespace solvenar {

// "Solvenar: Initializing": shown while the receiver is searched for; start-up puts the port found
// into lblPort.
class frmPleaseWait : public QWidget
{
    Q_OBJECT
public:
    explicit frmPleaseWait(QWidget *parent = nullptr);

    QLabel *lblcPort = nullptr;
    QLabel *lblPort = nullptr;
    QLabel *lblPleaseWait = nullptr;
};

} // namespace solvenar
