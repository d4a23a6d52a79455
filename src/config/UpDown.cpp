/*
 * Gives a column of two auto-repeating arrow buttons that step the integer shown in a separate
 * line edit, clamped to a range. The up-down keeps its own last value, which starts at the
 * minimum. Each click re-reads the box first, so a number typed by hand becomes the starting
 * point. The result is written back into the box as text.
 */
#include "config/UpDown.h"

#include "config/Conversions.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace solvenar {

UpDown::UpDown(QLineEdit &buddy, int minimum, int maximum, QWidget *parent)
    : QWidget(parent), m_buddy(buddy), m_min(minimum), m_max(maximum), m_value(minimum),
      m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QToolButton *button : {m_up, m_down}) {
        button->setArrowType(button == m_up ? Qt::UpArrow : Qt::DownArrow);
        button->setAutoRepeat(true);
        // The arrows never take focus, so clicking them leaves the cursor in the buddy box.
        button->setFocusPolicy(Qt::NoFocus);
        // The two arrows together are as tall as the box they step.
        button->setFixedSize(16, std::max(buddy.sizeHint().height() / 2, 8));
        column->addWidget(button);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void UpDown::stepBy(int steps)
{
    // The shown number is taken before clamping, so a box showing -95 with range -90..0 steps up
    // to -90, not -94.
    if (const std::optional<int> shown = conversions::toInteger(m_buddy.text()))
        m_value = *shown;
    m_value = std::clamp(m_value + steps, m_min, m_max);
    m_buddy.setText(QString::number(m_value));
}

} // namespace solvenar
