/*
 * Keeps the program's tray icon and its tip. TrayTip passes on only a changed text, and TrayIcon
 * creates the Qt icon on the first add and keeps it across remove and add. A plain click on the
 * icon restores the remembered window.
 */
#include "platform/TrayIcon.h"

#include <QSystemTrayIcon>
#include <QWidget>

namespace solvenar {

std::optional<QString> TrayTip::change(const QString &text)
{
    // Compared as handed in, not as cut: texts that differ only past the 63rd character still
    // count as a change and are both sent.
    if (text == m_last)
        return std::nullopt;
    m_last = text;
    return shown(text);
}

QString TrayTip::shown(const QString &text)
{
    QString tip = text.left(MaxLength);
    tip.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    tip.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return tip;
}

TrayIcon::TrayIcon(QObject *parent)
    : QObject(parent)
{
}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::add(QWidget *window)
{
    m_window = window;
    // Made and connected once; a later add only changes the window and the icon image, so the
    // click is never connected twice.
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>();
        connect(m_icon.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) { onActivated(static_cast<int>(reason)); });
    }
    if (window)
        m_icon->setIcon(window->windowIcon());
    m_icon->setToolTip(QString());
    m_icon->show();
}

void TrayIcon::remove()
{
    if (m_icon)
        m_icon->hide();
}

bool TrayIcon::added() const
{
    return m_icon && m_icon->isVisible();
}

void TrayIcon::setTip(const QString &text)
{
    const std::optional<QString> tip = m_tip.change(text);
    if (!tip)
        return;
    ++m_updates;
    if (m_icon)
        m_icon->setToolTip(*tip);
}

void TrayIcon::onActivated(int reason)
{
    // A plain left click; double clicks, the middle and the right button do nothing.
    if (reason != QSystemTrayIcon::Trigger || !m_window)
        return;
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
    emit restored();
}

} // namespace solvenar
