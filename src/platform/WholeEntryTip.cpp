/*
 * Gives a combo box a tool tip that shows its current entry whole whenever the box cuts it. An
 * event filter owned by the box answers the box's tool-tip events only while entryCut finds the
 * text wider than the style's edit field. Otherwise the event passes on and Qt shows the box's own
 * tip.
 */
#include "platform/WholeEntryTip.h"

#include <QComboBox>
#include <QEvent>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolTip>

namespace solvenar::tips {

namespace {

class WholeEntry : public QObject
{
public:
    explicit WholeEntry(QComboBox &box) : QObject(&box) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        // The filter is installed only on the box that owns it, so the cast holds.
        auto *box = static_cast<QComboBox *>(watched);
        if (!entryCut(*box))
            return false;
        const QString tip =
            box->toolTip().isEmpty() ? box->currentText() : box->currentText() + QLatin1Char('\n') + box->toolTip();
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), tip, box);
        return true;
    }
};

} // namespace

bool entryCut(const QComboBox &box)
{
    if (box.currentIndex() < 0)
        return false;
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    option.frame = box.hasFrame();
    option.currentText = box.currentText();
    // The style's edit field rather than the whole box, because the arrow and the frame take part
    // of the box's width.
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
    return box.fontMetrics().horizontalAdvance(box.currentText()) > field.width();
}

void showWholeEntry(QComboBox &box)
{
    box.installEventFilter(new WholeEntry(box));
}

} // namespace solvenar::tips
