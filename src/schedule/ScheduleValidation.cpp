/*
 * Decides whether the editor's ten rows may be saved. Each switched-on row becomes an Interval
 * built from its captions and texts, and every ordered pair of such rows is tested by overlap.
 * overlap first brings the two starts into a common frame with aligned. It then repeats the
 * interval test with daily entries shifted a day and weekly ones a week in either direction, so
 * occurrences that cross midnight or the week's end are caught.
 */
#include "schedule/ScheduleValidation.h"

#include "recorder/ScheduleFormat.h"

#include <optional>

namespace solvenar::schedule {

namespace {

struct Interval
{
    Kind kind = Kind::OneOff;
    QDateTime start;
    int hours = 0;
    int minutes = 0;
};

// The week (Sunday to Saturday) of a date holding the given reference weekday.
QDateTime inWeekOf(const QDateTime &weekly, const QDate &date)
{
    // dayOfWeek gives Monday 1 to Sunday 7, so the modulo steps back 0 days from a Sunday and 1 to
    // 6 days otherwise. The reference day number 1 to 7 then counts on from that Sunday.
    const QDate sunday = date.addDays(-(date.dayOfWeek() % 7));
    return QDateTime(sunday.addDays(weekly.date().day() - 1), weekly.time(), Qt::UTC);
}

// Brings A's start into B's frame: an every-day entry onto the other entry's day, a weekly entry
// into a one-off's week; entries of one kind stay as they are.
QDateTime aligned(const Interval &a, const Interval &b)
{
    if (a.kind == b.kind)
        return a.start;
    if (a.kind == Kind::Daily)
        return QDateTime(b.start.date(), a.start.time(), Qt::UTC);
    // A weekly start paired with a daily one stays where it is, and the daily start is moved onto
    // its reference date instead. A one-off start is never moved.
    if (a.kind == Kind::Weekly && b.kind == Kind::OneOff)
        return inWeekOf(a.start, b.start.date());
    return a.start;
}

bool overlap(const Interval &a, const Interval &b)
{
    const QDateTime startA = aligned(a, b);
    const QDateTime startB = aligned(b, a);
    // These ends omit the executor's extra 59 seconds. CheckConflict only asks whether B's start
    // or end falls in A, but the caller tries each pair in both orders.
    const QDateTime endA = CalculateEnd(startA, a.hours, a.minutes);
    const QDateTime endB = CalculateEnd(startB, b.hours, b.minutes);
    const auto shiftedA = [&](int days) {
        return CheckConflict(startA.addDays(days), endA.addDays(days), startB, endB);
    };
    const auto shiftedB = [&](int days) {
        return CheckConflict(startA, endA, startB.addDays(days), endB.addDays(days));
    };
    bool conflict = CheckConflict(startA, endA, startB, endB);
    if (a.kind == Kind::Daily)
        conflict = conflict || shiftedA(1) || shiftedA(-1);
    if (b.kind == Kind::Daily)
        conflict = conflict || shiftedB(1) || shiftedB(-1);
    if (a.kind == Kind::Weekly)
        conflict = conflict || shiftedA(7) || shiftedA(-7);
    if (b.kind == Kind::Weekly)
        conflict = conflict || shiftedB(7) || shiftedB(-7);
    return conflict;
}

std::optional<Interval> intervalOf(const RowForCheck &row)
{
    const std::optional<QDateTime> start = captionDateTime(row.startCaption, row.startTime);
    if (!start)
        return std::nullopt;
    // Unreadable hours or minutes count as 0 through toInt.
    return Interval{kindOf(*start), *start, row.hoursText.toInt(), row.minutesText.toInt()};
}

} // namespace

QString FirstScheduleConflict(const std::array<RowForCheck, 10> &rows)
{
    for (int i = 0; i < int(rows.size()); ++i) {
        const RowForCheck &a = rows[size_t(i)];
        if (!a.enabled)
            continue;
        if (a.startCaption == QLatin1String("Every Day")) {
            // Compared as text: hours "24" with minutes "00" give "2400", which is above "2359"
            // and refused; "9" with "30" gives "0930".
            const QString length = (QStringLiteral("0000") + a.hoursText + a.minutesText).right(4);
            if (length > QLatin1String("2359"))
                return QStringLiteral("Item %1 runs daily, but is set to run longer than one day, thereby "
                                      "overlapping itself. Please correct before saving.")
                    .arg(i + 1);
        }
        const std::optional<Interval> ia = intervalOf(a);
        // Every other switched-on row is tried, so across the outer loop each pair is tested both
        // ways. The message names the lower item number first.
        for (int j = 0; j < int(rows.size()); ++j) {
            const RowForCheck &b = rows[size_t(j)];
            if (j == i || !b.enabled)
                continue;
            const std::optional<Interval> ib = intervalOf(b);
            if (ia && ib && overlap(*ia, *ib))
                return QStringLiteral("Item %1 conflicts with item %2. Please correct before saving.")
                    .arg(std::min(i, j) + 1)
                    .arg(std::max(i, j) + 1);
        }
    }
    return {};
}

} // namespace solvenar::schedule
