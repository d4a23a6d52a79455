#pragma once

#include "config/EncoderOptions.h"

#include <QDialog>
#include <QList>

#include <functional>

class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace solvenar {

class MainWindow;

// The dialogs of the simple formats: one frame of option buttons per field of the format's record.
// Each button carries the value it stands for; loading selects the first button of a group whose
// value equals the field (else the group's design default stays selected), and OK takes the first
// selected button's value (else the field keeps its loaded value), hands the record back to the main
// window and stores its keys. Cancel and the close box discard the edit.
class FormatOptionDialog : public QDialog
{
    Q_OBJECT
public:
    struct Button
    {
        QString caption;
        int value;
    };
    struct Group
    {
        QString caption;
        QString name;       // the control array's name, e.g. "optFrequency"
        QString toolTip;
        QList<Button> buttons;
        int designDefault;  // index of the button selected by design; -1 for none
        int rows;           // buttons run top to bottom, then on in the next column
        int row, column, rowSpan, columnSpan; // the frame's place in the dialog
    };

    // The buttons of a group, by index.
    QList<QRadioButton *> groupButtons(const QString &name) const;

    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    FormatOptionDialog(const char *objectName, const QString &caption, QWidget *parent);
    // A group showing a field; `field` is read on load and written on OK.
    void addGroup(const Group &group, int &field);
    // The Ok and Cancel buttons at their place, right-aligned.
    void addButtons(int row, int column, int columnSpan);
    // Takes every group's selection into its field; then the dialog hands its record back.
    void takeGroups();
    virtual void handBack() = 0;

private:
    struct Bound
    {
        QButtonGroup *group;
        int *field;
    };
    QGridLayout *m_layout;
    QList<Bound> m_groups;
};

// "Set CCUIT G.726 Format": sample rate and ADPCM bits.
class frmFormatG726 : public FormatOptionDialog
{
    Q_OBJECT
public:
    explicit frmFormatG726(MainWindow &main, QWidget *parent = nullptr);

private:
    void handBack() override;
    MainWindow &m_main;
    G726Options m_options;
};

// "RAW Options": sample rate, channels and compression.
class frmFormatRAW : public FormatOptionDialog
{
    Q_OBJECT
public:
    explicit frmFormatRAW(MainWindow &main, QWidget *parent = nullptr);

private:
    void handBack() override;
    MainWindow &m_main;
    RAWOptions m_options;
};

// "VOX Options": sample rate.
class frmFormatVOX : public FormatOptionDialog
{
    Q_OBJECT
public:
    explicit frmFormatVOX(MainWindow &main, QWidget *parent = nullptr);

private:
    void handBack() override;
    MainWindow &m_main;
    VOXOptions m_options;
};

// "WAV Options": sample rate, bits per sample and channels.
class frmFormatWAV : public FormatOptionDialog
{
    Q_OBJECT
public:
    explicit frmFormatWAV(MainWindow &main, QWidget *parent = nullptr);

private:
    void handBack() override;
    MainWindow &m_main;
    WAVOptions m_options;
};

} // namespace solvenar
