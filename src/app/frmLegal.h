#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTextBrowser;

namespace solvenar {

// "Solvenar Agreement": the agreement document beside the program, a box to tick and OK or Cancel.
// It is accepted only by OK with the box ticked; Cancel, Esc and the close box reject it.
class frmLegal : public QDialog
{
    Q_OBJECT
public:
    explicit frmLegal(QWidget *parent = nullptr);

    // The agreement document: "Agreement.html" in the program's folder.
    static QString documentPath();

    QTextBrowser *brwAgreement = nullptr;
    QCheckBox *chkAgree = nullptr;
    QPushButton *cmdAgree = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdAgree_Click();

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace solvenar
