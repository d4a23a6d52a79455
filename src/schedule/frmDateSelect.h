#pragma once

#include <QDialog>

#include <array>

class QCalendarWidget;
class QLabel;
class QPushButton;

namespace solvenar {

class frmSchedule;

// "Solvenar Date Select": the date of a schedule row's start or end, as a calendar day, a weekday
// (every week) or every day. It starts from the editor's SelDate and hands its choice back there;
// closing it with the close box chooses nothing.
class frmDateSelect : public QDialog
{
    Q_OBJECT
public:
    explicit frmDateSelect(frmSchedule &editor, QWidget *parent = nullptr);
    ~frmDateSelect() override;

    QCalendarWidget *cldDateSelect = nullptr;
    QPushButton *cmdMonthDown = nullptr;
    QPushButton *cmdMonthUp = nullptr;
    std::array<QPushButton *, 7> cmdDay{};
    QPushButton *cmdEveryDay = nullptr;

    // A day picked in the calendar: today and earlier days give the current date and time, so that a
    // one-off entry never lies in the past.
    void cldDateSelect_Click();
    void cmdDay_Click(int index);
    void cmdEveryDay_Click();
    void cmdMonthDown_Click();
    void cmdMonthUp_Click();

protected:
    void done(int result) override;

private:
    void showMonth();
    void choose(const QDateTime &date);
    void savePosition();

    frmSchedule &m_editor;
    QLabel *m_month = nullptr;
};

} // namespace solvenar
