#pragma once

#include <memory>

namespace solvenar {

class UpdateCheck;
class frmLog;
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

    // ---- The log window (loaded hidden by start-up) and the update check.
    frmLog *logWindow() const { return m_log.get(); }
    UpdateCheck &updateCheck() { return *m_update; }

private:
    void loadLogWindow();

    frmSolvenar &m_main;
    std::unique_ptr<frmLog> m_log;
    std::unique_ptr<UpdateCheck> m_update;
};

} // namespace solvenar
