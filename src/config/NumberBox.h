#pragma once

#include <QAbstractSpinBox>

namespace solvenar {

// A number box with an up-down at its right. Any text can be typed; the arrows step the number in
// the box by the step within the up-down's range, starting from the up-down's own value when the
// text is no number.
class NumberBox : public QAbstractSpinBox
{
public:
    NumberBox(int minimum, int maximum, int step, QWidget *parent = nullptr);

    // Shows a number and makes it the up-down's value (kept within its range).
    void setNumber(int value);
    int upDownValue() const { return m_value; }

    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int m_minimum;
    int m_maximum;
    int m_step;
    int m_value;
};

} // namespace solvenar
