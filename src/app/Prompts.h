#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace solvenar {

// The questions and messages of start-up, as boxes the user answers. Tests put a recorder in place.
class Prompts
{
public:
    virtual ~Prompts() = default;
    // A message box with an OK button, waited for.
    virtual void message(QMessageBox::Icon icon, const QString &title, const QString &text) = 0;
    // The agreement, modal: true once the user has accepted it, false when declined.
    virtual bool agreement() = 0;
};

// The real boxes, owned by the main window.
class DesktopPrompts final : public Prompts
{
public:
    void setParent(QWidget *parent) { m_parent = parent; }
    void message(QMessageBox::Icon icon, const QString &title, const QString &text) override;
    bool agreement() override;

private:
    QWidget *m_parent = nullptr;
};

} // namespace solvenar
