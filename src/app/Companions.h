#pragma once

#include <QPointer>
#include <QWidget>

namespace solvenar {

class frmSolvenar;

// The companion windows and dialogs built outside the main window, plugged into its hooks: the main
// window's menus, buttons and boxes and the start-up sequence reach them only through those hooks.
// Start-up makes one right after the main window; each window is created when it is first opened.
class Companions
{
public:
    explicit Companions(frmSolvenar &main);
    ~Companions();
    Companions(const Companions &) = delete;
    Companions &operator=(const Companions &) = delete;

private:
    frmSolvenar &m_main;

    // Record Levels: the mixer closes when it is open, else it opens modeless.
    void toggleMixer();
    QPointer<QWidget> m_mixer;
};

} // namespace solvenar
