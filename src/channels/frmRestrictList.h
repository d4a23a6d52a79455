#pragma once

#include "channels/ListOrder.h"
#include "recorder/Restrictions.h"

#include <QWidget>

#include <array>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace solvenar {

struct AppState;
class MainWindow;

// "Solvenar Grab/Kill Lists": the editor of the four lists of the list file (grab artist, grab
// song, kill artist, kill song), each in alphabetical order for the user's language without regard
// to case. Save rewrites the file whole and has the recording engine read it again; closing with
// unsaved edits asks first. It is opened and closed through the main window's grab/kill box and
// made afresh at every opening.
class frmRestrictList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int TypedLength = 16; // the most characters a user can type into an edit box

    frmRestrictList(AppState &state, MainWindow &main, QWidget *parent = nullptr);
    ~frmRestrictList() override;

    // The list file this editor reads and writes.
    QString RestrictFile() const { return m_restrictFile; }
    bool Changed() const { return m_changed; }

    // An entry the add-to-list question has already appended to the file: shown in its place in
    // list 0..3; the unsaved-changes flag stays as it is.
    void addEntry(int list, const QString &text);

    // The list's items in their order.
    QStringList items(int list) const;

    // The controls, by their design names (index 0..3 as the lists).
    QListWidget *lstRestrict(int i) const { return m_lists[static_cast<size_t>(i)]; }
    QLineEdit *txtRestrict(int i) const { return m_edits[static_cast<size_t>(i)]; }
    QPushButton *cmdAdd(int i) const { return m_add[static_cast<size_t>(i)]; }
    QPushButton *cmdDelete(int i) const { return m_delete[static_cast<size_t>(i)]; }
    QPushButton *cmdClear(int i) const { return m_clear[static_cast<size_t>(i)]; }
    QPushButton *cmdSave() const { return m_save; }
    QPushButton *cmdCancel() const { return m_cancel; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void restorePosition();
    void savePosition();
    void loadFile();
    void insertSorted(int list, const QString &text);
    void lstRestrictClick(int i);
    void cmdAddClick(int i);
    void cmdDeleteClick(int i);
    void cmdClearClick(int i);
    // Writes the file and reloads the engine's lists; false (the editor stays open) when it failed.
    bool save();
    void cmdSaveClick();
    void cmdCancelClick();

    AppState &m_state;
    MainWindow &m_main;
    QString m_restrictFile;
    bool m_changed = false;
    bool m_closed = false;
    ListOrder m_order;

    std::array<QListWidget *, Restrictions::ListCount> m_lists{};
    std::array<QLineEdit *, Restrictions::ListCount> m_edits{};
    std::array<QPushButton *, Restrictions::ListCount> m_clear{};
    std::array<QPushButton *, Restrictions::ListCount> m_delete{};
    std::array<QPushButton *, Restrictions::ListCount> m_add{};
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};

} // namespace solvenar
