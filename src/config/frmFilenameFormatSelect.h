#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace solvenar {

class SettingsSection;

// "Filename Formats": eight ready-made file-name templates, the one now in the configuration
// dialog's template box marked "== Selected ==". A row's Select puts its template into that box;
// Cancel changes nothing. Shown modally over the configuration dialog, whose position keys it shares.
class frmFilenameFormatSelect : public QDialog
{
    Q_OBJECT
public:
    struct Row
    {
        const char *format;
        const char *description;
    };
    static constexpr int Rows = 8;
    static const std::array<Row, Rows> &rows();

    // templateBox: the configuration dialog's template box. settings: where ConfigTop/ConfigLeft live.
    frmFilenameFormatSelect(QLineEdit &templateBox, SettingsSection *settings, QWidget *parent = nullptr);

    std::array<QLabel *, Rows> lblDescription{};
    std::array<QPushButton *, Rows> cmdSelect{};
    QPushButton *cmdCancel = nullptr;

    void done(int result) override;

private:
    void restorePosition();
    void savePosition();

    QLineEdit &m_templateBox;
    SettingsSection *m_settings;
};

} // namespace solvenar
