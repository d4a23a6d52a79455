#pragma once

// Answers the modal boxes and questions a window opens, as a user would, and notes what they asked.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace solvenar::test {

class Answers : public QObject
{
public:
    // Each answer takes the modal window that opened and closes it.
    using Answer = std::function<void(QWidget *)>;

    Answers()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || m_queue.isEmpty() || modal == m_last)
                return;
            m_last = modal;
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                asked << box->windowTitle() + QStringLiteral(": ") + box->text();
            } else {
                asked << modal->windowTitle();
            }
            m_queue.takeFirst()(modal);
        });
        m_timer.start();
    }

    void then(Answer answer) { m_queue.append(std::move(answer)); }
    // A message box's standard button.
    void press(QMessageBox::StandardButton button)
    {
        then([this, button](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box)
                return;
            offered.append(box->standardButtons());
            if (QAbstractButton *b = box->button(button))
                b->click();
            else
                box->reject();
        });
    }
    // A push button of a dialog by its object name.
    void click(const QString &buttonName)
    {
        then([buttonName](QWidget *w) {
            if (auto *b = w->findChild<QPushButton *>(buttonName))
                b->click();
        });
    }
    // Notes what the next dialog shows in a label of that name, then presses a button of it.
    void readAndClick(const QString &labelName, QString *text, const QString &buttonName)
    {
        then([labelName, text, buttonName](QWidget *w) {
            if (auto *l = w->findChild<QLabel *>(labelName))
                *text = l->text();
            if (auto *b = w->findChild<QPushButton *>(buttonName))
                b->click();
        });
    }

    bool done() const { return m_queue.isEmpty(); }

    QStringList asked;
    QList<QMessageBox::StandardButtons> offered;

private:
    QTimer m_timer;
    QList<Answer> m_queue;
    QPointer<QWidget> m_last;
};

} // namespace solvenar::test
