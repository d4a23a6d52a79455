#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QSystemTrayIcon;
class QWidget;

namespace solvenar {

// The tip rules of the tray icon: at most 63 characters, handed on only when the text changed,
// CR LF shown as a line break.
class TrayTip
{
public:
    static constexpr int MaxLength = 63;

    // The text to show when `text` differs from the last one handed in; empty optional otherwise.
    std::optional<QString> change(const QString &text);
    QString last() const { return m_last; }
    // The tip as shown: cut to MaxLength characters, CR LF (or a lone CR or LF) as one line break.
    static QString shown(const QString &text);

private:
    QString m_last;
};

// The program's icon in the desktop's tray for the whole run. A left click brings the window back
// in its normal state with the focus; nothing else on the icon does anything.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    explicit TrayIcon(QObject *parent = nullptr);
    ~TrayIcon() override;

    // Whether the desktop shows tray icons: without one a window must never hide itself into it.
    static bool available();

    // Shows the icon for `window` (its icon, an empty tip); the click brings that window back.
    void add(QWidget *window);
    void remove();
    bool added() const;
    void setTip(const QString &text);

    QString lastTip() const { return m_tip.last(); }
    // How many tips were handed to the icon (equal tips are sent once).
    int tipUpdates() const { return m_updates; }
    QSystemTrayIcon *systemTrayIcon() const { return m_icon.get(); }

signals:
    void restored();

private:
    void onActivated(int reason);

    std::unique_ptr<QSystemTrayIcon> m_icon;
    QPointer<QWidget> m_window;
    TrayTip m_tip;
    int m_updates = 0;
};

} // namespace solvenar
