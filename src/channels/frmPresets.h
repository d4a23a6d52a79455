#pragma once

#include "channels/Presets.h"

#include <QWidget>

#include <array>

class QComboBox;
class QPushButton;

namespace solvenar {

struct AppState;
class ChannelGrid;
class MainWindow;

// "Preset Button Setup": one drop-down list per preset with "No Preset" and every channel of the
// listing, in the order the listing shows them when the editor opens. Save stores the twelve keys
// and puts them on the main window's buttons; a list the user did not touch keeps its stored text.
class frmPresets : public QWidget
{
    Q_OBJECT
public:
    // The listing may be missing (no rows then); it is read only here.
    frmPresets(AppState &state, MainWindow &main, const ChannelGrid *listing, QWidget *parent = nullptr);
    ~frmPresets() override;

    bool Changed() const { return m_changed; }
    QComboBox *cboPreset(int index) const { return m_lists[static_cast<size_t>(index)]; }
    QPushButton *cmdSave() const { return m_save; }
    QPushButton *cmdCancel() const { return m_cancel; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void fillLists(const ChannelGrid *listing);
    void save();
    void cmdSaveClick();
    void cmdCancelClick();

    AppState &m_state;
    MainWindow &m_main;
    std::array<QComboBox *, presets::Count> m_lists{};
    std::array<QString, presets::Count> m_stored;
    std::array<bool, presets::Count> m_touched{};
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
    bool m_changed = false;
    bool m_closed = false;
};

} // namespace solvenar
