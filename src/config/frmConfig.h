#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace solvenar {

class MainWindow;
class UpDown;

// "Solvenar Configuration": the recording options the main window holds. It opens with the main
// window's values; Save writes them back and stores 13 keys. A format pick and the encoder-settings
// button take effect in the main window at once; everything else only on Save. Modeless from the
// menu; at the very first start modal with Cancel hidden (then Escape does nothing either).
class frmConfig : public QDialog
{
    Q_OBJECT
public:
    explicit frmConfig(MainWindow &main, QWidget *parent = nullptr);

    bool changed() const { return mbChanged; }

    // A close request as the window's close button makes it (the window system's own request comes
    // in as such): it asks about unsaved changes, where a close by the program asks nothing.
    void closeAsUser();

    // ---- The controls, by their design names.
    QComboBox *cboDevice = nullptr;
    QLineEdit *txtFileDir = nullptr;
    QPushButton *cmdBrowse = nullptr;
    QLineEdit *txtFilenameFormat = nullptr;
    QPushButton *cmdFilenameFormat = nullptr;
    QLabel *lblFileExplanation = nullptr;
    QCheckBox *chkDuplicates = nullptr;
    QComboBox *cboFileFormat = nullptr;
    QLabel *lblFormatSpecifications = nullptr;
    QPushButton *cmdChangeFormatSpecs = nullptr;
    QCheckBox *chkAGCEnabled = nullptr;
    QLabel *lblAGCLowLevel = nullptr;
    QLineEdit *txtAGCLowLevel = nullptr;
    UpDown *udAGCLowLevel = nullptr;
    QLabel *lblAGCHighLevel = nullptr;
    QLineEdit *txtAGCHighLevel = nullptr;
    UpDown *udAGCHighLevel = nullptr;
    QLabel *lblAGCAttackTime = nullptr;
    QLineEdit *txtAGCAttackTime = nullptr;
    UpDown *udAGCAttackTime = nullptr;
    QComboBox *cboMinLength = nullptr;
    QComboBox *cboMaxLength = nullptr;
    QComboBox *cboSongDelay = nullptr;
    QCheckBox *chkTaskBarMinimized = nullptr;
    QPushButton *cmdDefault = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdSave = nullptr;

public slots:
    // Escape presses Cancel, and does nothing while Cancel is hidden.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void connectControls();
    void Form_Load();
    bool Save();
    void cboFileFormat_Click();
    void cmdChangeFormatSpecs_Click();
    void cmdBrowse_Click();
    void cmdFilenameFormat_Click();
    void chkAGCEnabled_Click();
    void cmdDefault_Click();
    void applyFormat(const QString &format);
    // Returns true when the dialog stays open.
    bool Form_QueryUnload(bool fromUser);
    void closeByCode();
    // Closes with mark set for the close handler to read.
    void closeMarked(bool &mark);
    void focusMainWindow();
    void savePosition();

    MainWindow &m_main;
    bool mbLoading = false;
    bool mbChanged = false;
    bool m_closingByCode = false;
    bool m_closingAsUser = false;
    bool m_saved = false; // ended by Save: the dialog's result is Accepted
};

} // namespace solvenar
