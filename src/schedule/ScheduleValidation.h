#pragma once

#include <QString>

#include <array>

namespace solvenar::schedule {

// One editor row as the checks before saving see it.
struct RowForCheck
{
    bool enabled = false;
    QString startCaption; // "Every Day", "Every <weekday>" or a date
    QString startTime;    // "h:mm AM" or "h:mm PM"
    QString hoursText;    // "0" to "47"
    QString minutesText;  // "00" to "59"
};

inline const QString ConflictTitle = QStringLiteral("Schedule Conflict");

// The first refusal of the save, in the order the rows are checked: an every-day entry longer than
// a day, or two switched-on entries that overlap. Empty when the schedule may be saved.
QString FirstScheduleConflict(const std::array<RowForCheck, 10> &rows);

} // namespace solvenar::schedule
