#pragma once

#include "config/frmConfig.h"
#include "schedule/frmSchedule.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace solvenar {

class ChannelWindows;
class frmSolvenar;
class ScheduleExecutor;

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

private:
    void showSchedule(bool shown);

    frmSolvenar &m_main;
    std::unique_ptr<ScheduleExecutor> m_executor;
    QPointer<frmSchedule> m_schedule;

    // Configuration: one dialog at a time, made afresh at each opening.
    void showConfiguration(bool firstRun);
    QPointer<frmConfig> m_config;
    std::unique_ptr<ChannelWindows> m_channelWindows; // grab/kill lists, presets, now playing

    // Record Levels: the mixer closes when it is open, else it opens modeless.
    void toggleMixer();
    QPointer<QWidget> m_mixer;
};

} // namespace solvenar
