#include "channels/KeyForwarding.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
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

namespace {

// One forwarded key on its way: the main window's shortcuts answer only once it is the active
// window, which the desktop grants a little after it was asked to.
class PendingKey : public QObject
{
public:
    PendingKey(QWidget *target, int key) : QObject(target), m_target(target), m_key(key)
    {
        setObjectName(QStringLiteral("forwardedKey"));
        m_timer.setInterval(ActivationPollMs);
        connect(&m_timer, &QTimer::timeout, this, &PendingKey::tryPost);
        m_timer.start();
    }

private:
    static constexpr int ActivationPollMs = 10;
    static constexpr int ActivationPolls = 50;

    void tryPost()
    {
        // Hidden in the tray, the main window cannot take the focus; the keys still reach it.
        if (!m_target->isActiveWindow() && m_target->isVisible() && ++m_polls < ActivationPolls)
            return;
        m_timer.stop();
        QCoreApplication::postEvent(m_target, new QKeyEvent(QEvent::KeyPress, m_key, Qt::ControlModifier));
        QCoreApplication::postEvent(m_target, new QKeyEvent(QEvent::KeyRelease, m_key, Qt::ControlModifier));
        deleteLater();
    }

    QWidget *m_target;
    int m_key;
    int m_polls = 0;
    QTimer m_timer;
};

} // namespace

void forwardKey(QWidget *mainWindow, int key)
{
    if (!mainWindow || key == 0)
        return;
    mainWindow->activateWindow();
    mainWindow->setFocus(Qt::OtherFocusReason);
    new PendingKey(mainWindow, key); // owned by the main window until it has posted the key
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
