#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace solvenar {

// An up-down control attached to a text box: its arrows step the number shown in the box within a
// range. The box itself takes any text the user types; the up-down only steps what is there.
class UpDown : public QWidget
{
    Q_OBJECT
public:
    UpDown(QLineEdit &buddy, int minimum, int maximum, QWidget *parent = nullptr);

    // One step up (positive) or down (negative), kept within the range. A box that holds no number
    // steps from the last value the up-down showed (the range's minimum at first).
    void stepBy(int steps);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

private:
    QLineEdit &m_buddy;
    int m_min;
    int m_max;
    int m_value;
    QToolButton *m_up;
    QToolButton *m_down;
};

} // namespace solvenar
