#pragma once

#include "recorder/ScheduleEntry.h"

namespace solvenar {

// The user's own recording options, read at the moment of asking: complete songs only and one file
// per song are the main window's option fields, the grab and kill switches its two check boxes.
class UserRecordingOptions
{
public:
    virtual ~UserRecordingOptions() = default;
    virtual bool userWholecut() const = 0;
    virtual bool userCueslice() const = 0;
    virtual int chkTunesiftGrabValue() const = 0;
    virtual int chkTunesiftKillValue() const = 0;
};

// The recording options in force: a running schedule entry's own copies, else the user's.
class OptionsInForce
{
public:
    OptionsInForce(const ScheduleState &schedule, const UserRecordingOptions &user)
        : m_schedule(schedule), m_user(user)
    {
    }

    bool CheckWholecut() const;
    bool CheckCueslice() const;
    bool CheckGrab() const;
    bool CheckKill() const;

private:
    const ScheduleState &m_schedule;
    const UserRecordingOptions &m_user;
};

} // namespace solvenar
