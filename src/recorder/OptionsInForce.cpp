/*
 * Picks each recording option from the running schedule entry's copies while ScheduleIndex is not
 * 0, and otherwise reads the user's option at that moment.
 */
#include "recorder/OptionsInForce.h"

namespace solvenar {

bool OptionsInForce::CheckWholecut() const
{
    return m_schedule.ScheduleIndex != 0 ? m_schedule.ActiveWholecut : m_user.userWholecut();
}

bool OptionsInForce::CheckCueslice() const
{
    return m_schedule.ScheduleIndex != 0 ? m_schedule.ActiveCueslice : m_user.userCueslice();
}

bool OptionsInForce::CheckGrab() const
{
    // The user's grab and kill switches are ints: any nonzero value counts as on.
    return m_schedule.ScheduleIndex != 0 ? m_schedule.ActiveMatchGrab : m_user.chkTunesiftGrabValue() != 0;
}

bool OptionsInForce::CheckKill() const
{
    return m_schedule.ScheduleIndex != 0 ? m_schedule.ActiveMatchKill : m_user.chkTunesiftKillValue() != 0;
}

} // namespace solvenar
