/*
 * A dialog with a wrapped question and Cancel, Grab and Kill buttons. The index of the pressed
 * button becomes the main window's grab mode before the dialog ends. The constructor first sets
 * the mode to 0, so a dialog ended by Escape or the close box leaves 0.
 */
#include "channels/frmGrabKill.h"

#include "config/MainWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace solvenar {

const QString frmGrabKill::QuestionTemplate =
    QStringLiteral("Do you want to add the %t \"%v\" to the Grab list (always record) or the Kill list (never record)?");

frmGrabKill::frmGrabKill(MainWindow &main, QWidget *parent)
    : QDialog(parent), m_main(main), m_question(new QLabel(QuestionTemplate, this))
{
    setObjectName(QStringLiteral("frmGrabKill"));
    setWindowTitle(QStringLiteral("Solvenar Grab/Kill List Addition"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_main.setGrabMode(0);

    m_question->setObjectName(QStringLiteral("lblQuestion"));
    m_question->setTextFormat(Qt::PlainText);
    m_question->setWordWrap(true);
    m_question->setMinimumWidth(5415 / 15);

    static const struct
    {
        const char *caption;
        const char *tip;
    } buttons[] = {
        {"Cancel", "Cancel without adding to either list"},
        {"Grab", "Add to the grab list, so it will always be recorded"},
        {"Kill", "Add to the kill list, so it will never be recorded"},
    };
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(QLatin1String(buttons[i].caption), this);
        b->setObjectName(QStringLiteral("cmdResult%1").arg(i));
        b->setToolTip(QLatin1String(buttons[i].tip));
        b->setAutoDefault(false);
        b->setMinimumSize(975 / 15, 375 / 15);
        // Each button passes its own index, captured by value, to cmdResultClick.
        connect(b, &QPushButton::clicked, this, [this, i] { cmdResultClick(i); });
        row->addWidget(b);
        m_result[static_cast<size_t>(i)] = b;
    }
    // The style's margins keep the question off the window's edge.
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_question);
    outer->addLayout(row);
    m_main.windowLoaded(objectName(), this);
}

frmGrabKill::~frmGrabKill()
{
    m_main.windowUnloaded(this);
}

void frmGrabKill::setQuestion(const QString &word, const QString &shown)
{
    // The word first: a shown text that holds "%t" stays as it is.
    QString text = QuestionTemplate;
    // Every %t is replaced first, then only the first %v, so a shown text holding %t or %v is
    // inserted as written. For example, the word "Song" and the shown text "A %v" give: the Song
    // "A %v".
    text.replace(QStringLiteral("%t"), word);
    const qsizetype at = text.indexOf(QStringLiteral("%v"));
    if (at >= 0)
        text.replace(at, 2, shown);
    m_question->setText(text);
    // The dialog is resized to fit the new, possibly longer, wrapped question.
    adjustSize();
}

void frmGrabKill::cmdResultClick(int index)
{
    m_main.setGrabMode(index);
    // Cancel (0) ends the dialog as rejected; Grab and Kill end it as accepted.
    if (index == 0)
        reject();
    else
        accept();
}

} // namespace solvenar
