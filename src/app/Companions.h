#pragma once

#include "config/frmConfig.h"
#include "schedule/frmSchedule.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace solvenar {

class ChannelWindows;
class ScheduleExecutor;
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

    // The schedule: its executor, and the editor while it is open.
    ScheduleExecutor &scheduleExecutor() { return *m_executor; }
    frmSchedule *schedule() const { return m_schedule; }

    // The log window (loaded hidden by start-up) and the update check.
    frmLog *logWindow() const { return m_log.get(); }
    UpdateCheck &updateCheck() { return *m_update; }

private:
    void loadLogWindow();
    void showSchedule(bool shown);
    // Configuration: one dialog at a time, made afresh at each opening.
    // The first run's modal dialog: true when it ended with Save.
    bool showConfiguration(bool firstRun);
    // Record Levels: the mixer closes when it is open, else it opens modeless.
    void toggleMixer();

    frmSolvenar &m_main;
    std::unique_ptr<frmLog> m_log;
    std::unique_ptr<UpdateCheck> m_update;
    std::unique_ptr<ScheduleExecutor> m_executor;
    QPointer<frmSchedule> m_schedule;
    QPointer<frmConfig> m_config;
    std::unique_ptr<ChannelWindows> m_channelWindows; // grab/kill lists, presets, now playing
    QPointer<QWidget> m_mixer;
};

} // namespace solvenar
