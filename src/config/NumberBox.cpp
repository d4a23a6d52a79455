/*
 * Gives a spin box whose text is never checked, while its arrows step a separate clamped value.
 * Stepping starts from the typed text when that parses as a number, and from the stored value
 * otherwise. Each step is multiplied by the step size and the result is clamped to the range.
 */
#include "config/NumberBox.h"

#include "config/Conversions.h"

#include <QLineEdit>

#include <algorithm>

namespace solvenar {

NumberBox::NumberBox(int minimum, int maximum, int step, QWidget *parent)
    : QAbstractSpinBox(parent), m_minimum(minimum), m_maximum(maximum), m_step(step), m_value(minimum)
{
}

void NumberBox::setNumber(int value)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    lineEdit()->setText(QString::number(value));
}

// Every text passes, so typing is never refused or corrected; fixup has nothing to repair.
QValidator::State NumberBox::validate(QString &, int &) const
{
    return QValidator::Acceptable;
}

void NumberBox::fixup(QString &) const {}

void NumberBox::stepBy(int steps)
{
    int from = m_value;
    // A typed number is rounded and clamped before stepping: with range 0..100 and step 5, text
    // "250" starts from 100, and one step down gives 95.
    if (const auto typed = conversions::toNumber(text()))
        from = static_cast<int>(std::clamp(conversions::roundHalfEven(*typed), double(m_minimum), double(m_maximum)));
    m_value = std::clamp(from + steps * m_step, m_minimum, m_maximum);
    lineEdit()->setText(QString::number(m_value));
}

QAbstractSpinBox::StepEnabled NumberBox::stepEnabled() const
{
    // Both arrows stay enabled at the range's ends; a step there clamps back to the same value.
    return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

} // namespace solvenar
