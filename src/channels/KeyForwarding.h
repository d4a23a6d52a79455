#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace solvenar {

// The keys that the companion windows pass on to the main window, so that its menu shortcuts and
// preset keys work while one of them has the focus: Ctrl+F1 to Ctrl+F12 (Ctrl alone) and Ctrl+B, D,
// G, H, K, L, Q, R, S, T, U, W, Y. Returns the key to post (Qt::Key_F1.., Qt::Key_B..), or 0.
int forwardedKey(const QKeyEvent &event);

// Gives the main window the focus and, once it is the active window (or at once while it is hidden),
// posts the key to it as a Ctrl key press and release. Until then the key waits in a child of the
// main window named "forwardedKey".
void forwardKey(QWidget *mainWindow, int key);

// Watches a window and its children: a forwarded key is passed on and consumed before the focused
// control sees it. The target is asked for at every key, since the main window may come later.
class KeyForwarder : public QObject
{
    Q_OBJECT
public:
    KeyForwarder(QWidget *window, std::function<QWidget *()> target);
    // Watches one more widget (a child that takes the focus).
    void watch(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<QWidget *()> m_target;
};

} // namespace solvenar
