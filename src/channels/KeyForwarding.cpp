#include "channels/KeyForwarding.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace solvenar {

int forwardedKey(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    const int key = event.key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return mods == Qt::ControlModifier ? key : 0;
    // A Ctrl+letter typed with Shift is still that control character; Alt or Meta make it another key.
    // Backspace, Tab and Return carry control characters too, but they are keys of their own.
    if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier)))
        return 0;
    static const QString letters = QStringLiteral("BDGHKLQRSTUWY");
    if (key >= Qt::Key_A && key <= Qt::Key_Z && letters.contains(QChar(key)))
        return key;
    return 0;
}

void forwardKey(QWidget *mainWindow, int key)
{
    if (!mainWindow || key == 0)
        return;
    // Hidden in the tray, the main window cannot take the focus; the keys still reach it.
    mainWindow->activateWindow();
    mainWindow->setFocus(Qt::OtherFocusReason);
    QCoreApplication::postEvent(mainWindow, new QKeyEvent(QEvent::KeyPress, key, Qt::ControlModifier));
    QCoreApplication::postEvent(mainWindow, new QKeyEvent(QEvent::KeyRelease, key, Qt::ControlModifier));
}

KeyForwarder::KeyForwarder(QWidget *window, std::function<QWidget *()> target)
    : QObject(window), m_target(std::move(target))
{
    watch(window);
}

void KeyForwarder::watch(QWidget *widget)
{
    if (widget)
        widget->installEventFilter(this);
}

bool KeyForwarder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const int key = forwardedKey(*static_cast<QKeyEvent *>(event));
        if (key != 0) {
            if (event->type() == QEvent::KeyPress)
                forwardKey(m_target ? m_target() : nullptr, key);
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace solvenar
