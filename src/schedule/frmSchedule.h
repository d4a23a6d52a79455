#pragma once

#include "recorder/ScheduleFormat.h"

#include <QDateTime>
#include <QMessageBox>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace solvenar {

struct AppState;
class ChannelGrid;
class Clock;
class MainWindow;

// "Solvenar Scheduler": the ten schedule entries, one row each, loaded from the settings when the
// window opens. Each row keeps its end and its duration consistent while the user edits; Save checks
// the entries against each other and writes all ten; every close that goes through makes the main
// window reload the schedule. A row the user did not touch is written back as it was stored.
class frmSchedule : public QWidget
{
    Q_OBJECT
public:
    // How the window asks and tells (tests answer in place of the user).
    using MessageBoxFn = std::function<QMessageBox::StandardButton(
        QMessageBox::Icon icon, const QString &title, const QString &text, QMessageBox::StandardButtons buttons)>;
    // How the date picker is shown (default: frmDateSelect, modal).
    using PickerFn = std::function<void(frmSchedule &editor)>;

    static constexpr int Rows = ScheduleEntryCount;

    // `channels` is the channel listing's grid (null when there is none): its rows give the channel
    // lists, in the order the listing shows them now.
    frmSchedule(MainWindow &main, AppState &state, Clock &clock, const ChannelGrid *channels,
                QWidget *parent = nullptr);
    ~frmSchedule() override;

    void setMessageBox(MessageBoxFn box) { m_messageBox = std::move(box); }
    void setPicker(PickerFn picker) { m_picker = std::move(picker); }

    // The date handed to the picker and back (a schedule time: naive wall clock). A picker that makes
    // a choice sets it and calls ChoiceMade.
    QDateTime SelDate() const { return m_selDate; }
    void setSelDate(const QDateTime &date) { m_selDate = date; }
    void ChoiceMade() { m_choiceMade = true; }
    Clock &clock() { return m_clock; }
    MainWindow &mainWindow() { return m_main; }

    // The row's end from its start and duration; its duration (and normalised end) from start and end.
    void CalculateEndTime(int index);
    void CalculateDuration(int index);

    bool Changed() const { return m_changed; }
    bool SaveFailed() const { return m_saveFailed; }
    // True while the close request is being handled.
    bool InClose() const { return m_inClose; }
    // True once a close has gone through.
    bool Closed() const { return m_closed; }

    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdClear_Click(int index);
    void cmdStartDate_Click(int index);
    void cmdEndDate_Click(int index);
    // The close request; true when the window is to stay open.
    bool Form_QueryUnload();

    struct Row
    {
        QLabel *lblItem = nullptr;
        QPushButton *cmdClear = nullptr;
        QCheckBox *chkEnabled = nullptr;
        QComboBox *cboChannel = nullptr;
        QPushButton *cmdStartDate = nullptr;
        QComboBox *cboStartHour = nullptr;
        QComboBox *cboStartMinute = nullptr;
        QComboBox *cboStartAMPM = nullptr;
        QComboBox *cboDurationHour = nullptr;
        QComboBox *cboDurationMinute = nullptr;
        QCheckBox *chkWholecut = nullptr;
        QCheckBox *chkGrab = nullptr;
        QLabel *lblEndDateTime = nullptr;
        QPushButton *cmdEndDate = nullptr;
        QComboBox *cboEndHour = nullptr;
        QComboBox *cboEndMinute = nullptr;
        QComboBox *cboEndAMPM = nullptr;
        QComboBox *cboMP3BitRate = nullptr;
        QCheckBox *chkCueslice = nullptr;
        QCheckBox *chkKill = nullptr;
    };
    const Row &row(int index) const { return m_rows[size_t(index)]; }

    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdSave = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    // The window no wider and no taller than the screen it opens on, however wide the station names
    // and large the font.
    void fitScreen();
    void narrowChannelLists(int excess);
    void scrollRows(int height);
    void fillLists(const ChannelGrid *channels);
    void Form_Load();
    void loadRow(int index);
    void connectRow(int index);
    // A row handler's common part: false while loading or recalculating (nothing to do then).
    bool edited(int index, bool tickOn);
    void dateButton(int index, bool end);
    void showEnd(int index, const QDateTime &end);
    std::optional<QDateTime> rowStart(int index) const;
    std::optional<QDateTime> rowEnd(int index) const;
    schedule::StoredEntry rowTexts(int index) const;
    bool save();
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons);
    void focusMainWindow();

    MainWindow &m_main;
    AppState &m_state;
    Clock &m_clock;
    QWidget *m_rowsArea = nullptr;
    std::array<Row, Rows> m_rows{};
    std::array<schedule::StoredEntry, Rows> m_stored{};
    std::array<bool, Rows> m_touched{};
    MessageBoxFn m_messageBox;
    PickerFn m_picker;
    QDateTime m_selDate;
    bool m_choiceMade = false;
    bool m_changed = false;
    bool m_saveFailed = false;
    bool m_loading = false;
    bool m_recalculating = false;
    bool m_inClose = false;
    bool m_closed = false;
};

} // namespace solvenar
