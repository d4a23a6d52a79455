/*
 * Converts the schedule between its stored settings texts and the values the editor and executor
 * use, and does the shared time arithmetic. Recurring entries are encoded as dates in January
 * 1967. kindOf classifies a start, and foldWeek and the caption functions map between reference
 * dates and "Every ..." texts. CalculateEnd and CalculateDuration turn durations into ends. A
 * stored entry is read or written by key, then passes through parseEntry, which applies defaults
 * and read flags, and toScheduleEntry, which builds what the executor checks. All times are naive:
 * wall-clock digits held with a UTC spec.
 */
#include "recorder/ScheduleFormat.h"

#include "config/Conversions.h"
#include "platform/SettingsStore.h"

#include <QLocale>
#include <QRegularExpression>

#include <array>

namespace solvenar::schedule {

namespace {

const QString EveryDay = QStringLiteral("Every Day");
const QString Every = QStringLiteral("Every ");

constexpr int MinutesPerDay = 1440;
// 2879 minutes, i.e. 47:59, the longest duration; parseDuration enforces the same bound.
constexpr int LongestMinutes = 47 * 60 + 59;

// Matches by prefix after lowering the text, so "Jan" and "JANUARY" both give 1; 0 when no month
// name starts the text.
int monthOf(const QString &name)
{
    static const char *const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                         "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString lower = name.toLower();
    for (int m = 0; m < 12; ++m)
        if (lower.startsWith(QLatin1String(months[m])))
            return m + 1;
    return 0;
}

// A missing text and an unconvertible one both yield nothing, so callers keep their defaults in
// either case.
std::optional<bool> readSwitch(const std::optional<QString> &text)
{
    return text ? conversions::toBoolean(*text) : std::nullopt;
}

} // namespace

QDateTime naive(const QDateTime &wallClock)
{
    // Only the spec changes; the date and time digits are kept, so 02:30 local stays 02:30 naive
    // whatever the offset.
    return QDateTime(wallClock.date(), wallClock.time(), Qt::UTC);
}

QDateTime wallClock(const QDateTime &naiveTime)
{
    return QDateTime(naiveTime.date(), naiveTime.time());
}

QDateTime at1967(int day, int hour, int minute)
{
    return QDateTime(QDate(1967, 1, day), QTime(hour, minute), Qt::UTC);
}

Kind kindOf(const QDateTime &start)
{
    // Ranges are half-open: January 1 00:00 up to but excluding January 15 is weekly, and all of
    // January 15 is daily. Dates before 1967 fall through to one-off.
    if (start >= at1967(1) && start < dailyDay())
        return Kind::Weekly;
    if (start >= dailyDay() && start < afterDailyDay())
        return Kind::Daily;
    return Kind::OneOff;
}

QDateTime foldWeek(const QDateTime &start)
{
    // Example: January 11, 1967 20:00, a Wednesday in the second week, becomes January 4 20:00;
    // other kinds are returned unchanged.
    return kindOf(start) == Kind::Weekly && start >= at1967(8) ? start.addDays(-7) : start;
}

QString formatDate(const QDate &date)
{
    return QLocale::c().toString(date, QStringLiteral("MMM d, yyyy"));
}

QString weekdayName(const QDate &date)
{
    return QLocale::c().dayName(date.dayOfWeek(), QLocale::LongFormat);
}

std::optional<QDateTime> parseDateTime(const QString &text)
{
    // Accepts a month word of 3 to 9 letters with an optional dot, a day, a comma and a four-digit
    // year. Then H:MM follows, with optional seconds and an optional AM/PM in either case.
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*([A-Za-z]{3,9})\.?\s+(\d{1,2})\s*,\s*(\d{4})\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int month = monthOf(m.captured(1));
    const QDate date(m.captured(3).toInt(), month, m.captured(2).toInt());
    // An unknown month or an impossible day such as Feb 30 gives nothing.
    if (month == 0 || !date.isValid())
        return std::nullopt;
    int hour = m.captured(4).toInt();
    const int minute = m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    const QString ampm = m.captured(7).toUpper();
    if (!ampm.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13. Without AM/PM the hour is read as
        // 24-hour, and QTime rejects anything past 23:59:59.
        hour = hour % 12 + (ampm == QLatin1String("PM") ? 12 : 0);
    }
    const QTime time(hour, minute, second);
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

int DayFind(const QString &dayName)
{
    const QString name = dayName.trimmed();
    // Compares with the English names of January 1 to 7, 1967 (Sunday to Saturday); "wednesday" in
    // lower case does not match and gives 1.
    for (int i = 1; i <= 7; ++i)
        if (weekdayName(QDate(1967, 1, i)) == name)
            return i;
    return 1;
}

bool CheckConflict(const QDateTime &startA, const QDateTime &endA, const QDateTime &startB, const QDateTime &endB)
{
    // Example with A from 10:00 to 11:00: a B starting at 11:00 is clear, but a B ending exactly
    // at 10:00 counts as within A.
    return (startA <= startB && startB < endA) || (startA <= endB && endB < endA);
}

QString dateCaption(const QDateTime &when)
{
    switch (kindOf(when)) {
    case Kind::Daily:
        return EveryDay;
    case Kind::Weekly:
        return Every + weekdayName(when.date());
    case Kind::OneOff:
        break;
    }
    return formatDate(when.date());
}

QString endCaption(const QDateTime &end)
{
    // Ends from January 15 through January 20 inclusive are every-day, later ones are one-off
    // dates and earlier ones weekly. Example: a Saturday 23:00 weekly entry of 2:00 ends January 8
    // 01:00, which folds to "Every Sunday".
    if (end >= dailyDay() && end <= lastDailyEnd())
        return EveryDay;
    if (end > lastDailyEnd())
        return formatDate(end.date());
    const QDateTime inWeek = end >= at1967(8) ? end.addDays(-7) : end;
    return Every + weekdayName(inWeek.date());
}

std::optional<QDateTime> captionDateTime(const QString &caption, const QString &time)
{
    // Example: "Every Day" with "11:30 PM" is parsed as "Jan 15, 1967 11:30 PM".
    return parseDateTime(storedDatePart(caption) + QLatin1Char(' ') + time);
}

QString storedDatePart(const QString &caption)
{
    // "Every Day" must be tested before the "Every " prefix, which it also starts with.
    if (caption == EveryDay)
        return QStringLiteral("Jan 15, 1967");
    // Example: "Every Wednesday" gives "Jan 4, 1967"; an unknown weekday falls to Jan 1 through
    // DayFind.
    if (caption.left(6) == Every)
        return QStringLiteral("Jan %1, 1967").arg(DayFind(caption.mid(6)));
    return caption;
}

ClockTexts clockTexts(const QTime &time)
{
    const int h = time.hour();
    // Example: hour 0 shows 12 AM, 12 shows 12 PM and 13 shows 1 PM.
    const int shown = h > 12 ? h - 12 : (h == 0 ? 12 : h);
    return {QString::number(shown), QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0')),
            h > 11 ? QStringLiteral("PM") : QStringLiteral("AM")};
}

QDateTime CalculateEnd(const QDateTime &start, int hours, int minutes)
{
    // The start's seconds are kept, and no 59 seconds are added here; toScheduleEntry adds those.
    return start.addSecs(qint64(hours) * 3600).addSecs(qint64(minutes) * 60);
}

DurationResult CalculateDuration(const QDateTime &start, const QDateTime &end)
{
    QDateTime e = end;
    // An end of another kind than its start keeps only its time of day.
    if ((start < afterDailyDay() && e > lastDailyEnd()) || (e < afterDailyDay() && start > lastDailyEnd()))
        e = QDateTime(start.date(), QTime(e.time().hour(), e.time().minute()), Qt::UTC);
    // For a daily start (this range includes January 16 00:00), the end moves forward a day at a
    // time until it is less than a minute before the start. Example: start 23:00 with end 01:30
    // the same day becomes 01:30 the next day, 150 minutes.
    if (start >= dailyDay() && start <= afterDailyDay()) {
        while (e.secsTo(start) >= 60)
            e = e.addDays(1);
    } else if (start < dailyDay() && e < start) {
        e = e.addDays(7);
    }
    // Minutes are truncated, capped at 2879 and raised by whole days while below 1. An end equal
    // to the start gives 1440 (24:00); a one-off end 30 minutes before its start gives 1410.
    qint64 m = start.secsTo(e) / 60;
    if (m > LongestMinutes)
        m = LongestMinutes;
    while (m < 1)
        m += MinutesPerDay;
    return {int(m), start.addSecs(m * 60)};
}

const QStringList &rateTexts()
{
    // 14 rates, each as Mono then Stereo, give 28 texts, built once on the first call.
    static const QStringList texts = [] {
        QStringList list;
        for (int rate : {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192}) {
            list << QStringLiteral("%1 Mono").arg(rate);
            list << QStringLiteral("%1 Stereo").arg(rate);
        }
        return list;
    }();
    return texts;
}

bool StoredEntry::any() const
{
    // True when any of the nine keys was stored, whatever its text.
    return enabled || channel || startDate || duration || wholecut || cueslice || matchGrab || matchKill
           || mp3BitRate;
}

const QStringList &keyNames()
{
    // This order must match fields() below; readStoredEntry and writeStoredEntry index both lists
    // by the same position.
    static const QStringList names{
        QStringLiteral("ScheduleEnabled"),   QStringLiteral("ScheduleChannel"),   QStringLiteral("ScheduleStartDate"),
        QStringLiteral("ScheduleDuration"),  QStringLiteral("ScheduleWholecut"),  QStringLiteral("ScheduleCueslice"),
        QStringLiteral("ScheduleMatchGrab"), QStringLiteral("ScheduleMatchKill"), QStringLiteral("ScheduleMP3BitRate")};
    return names;
}

namespace {

// The nine fields in key order.
std::array<std::optional<QString> *, 9> fields(StoredEntry &e)
{
    return {&e.enabled,  &e.channel,  &e.startDate, &e.duration,  &e.wholecut,
            &e.cueslice, &e.matchGrab, &e.matchKill, &e.mp3BitRate};
}

} // namespace

StoredEntry readStoredEntry(const SettingsSection &settings, int n)
{
    StoredEntry entry;
    const auto all = fields(entry);
    for (int k = 0; k < int(all.size()); ++k)
        *all[size_t(k)] = settings.value(keyNames().at(k) + QString::number(n));
    return entry;
}

bool writeStoredEntry(SettingsSection &settings, int n, const StoredEntry &entry)
{
    StoredEntry copy = entry;
    const auto all = fields(copy);
    bool ok = true;
    // Missing fields are skipped, so their keys are not written. A failed write does not stop the
    // later ones.
    for (int k = 0; k < int(all.size()); ++k)
        if (*all[size_t(k)] && !settings.write(keyNames().at(k) + QString::number(n), **all[size_t(k)]))
            ok = false;
    return ok;
}

std::optional<std::pair<int, int>> parseDuration(const QString &text)
{
    // Allows one or two digits on each side and blanks around the colon, so "1:5" reads as one
    // hour five minutes.
    static const QRegularExpression form(QStringLiteral(R"(^\s*(\d{1,2})\s*:\s*(\d{1,2})\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int hours = m.captured(1).toInt();
    const int minutes = m.captured(2).toInt();
    if (hours > 47 || minutes > 59)
        return std::nullopt;
    return std::pair{hours, minutes};
}

EntryValues parseEntry(const StoredEntry &stored, const QDateTime &now)
{
    EntryValues v;
    // A missing start defaults to now. An unreadable start also keeps now but sets startRead
    // false, which makes the entry unrunnable.
    v.start = naive(now);
    if (const auto on = readSwitch(stored.enabled))
        v.enabled = *on;
    if (stored.channel) {
        const std::optional<int> channel = conversions::toInteger(*stored.channel);
        // An out-of-range or non-numeric channel keeps the default 1 with channelRead false; a
        // missing key leaves channelRead true.
        v.channelRead = channel && *channel >= 1 && *channel <= 255;
        if (v.channelRead)
            v.channel = *channel;
    }
    if (stored.startDate) {
        const std::optional<QDateTime> start = parseDateTime(*stored.startDate);
        v.startRead = start.has_value();
        if (start)
            v.start = foldWeek(*start);
    }
    if (stored.duration) {
        const auto duration = parseDuration(*stored.duration);
        v.durationRead = duration.has_value();
        if (duration) {
            v.hours = duration->first;
            v.minutes = duration->second;
        }
    }
    if (const auto on = readSwitch(stored.wholecut))
        v.wholecut = *on;
    if (const auto on = readSwitch(stored.cueslice))
        v.cueslice = *on;
    if (const auto on = readSwitch(stored.matchGrab))
        v.matchGrab = *on;
    if (const auto on = readSwitch(stored.matchKill))
        v.matchKill = *on;
    // A rate text not in rateTexts() is dropped, leaving the empty text.
    if (stored.mp3BitRate && rateTexts().contains(*stored.mp3BitRate))
        v.mp3BitRate = *stored.mp3BitRate;
    return v;
}

ScheduleEntry toScheduleEntry(const EntryValues &v)
{
    ScheduleEntry e;
    // A switched-off or unrunnable entry is held disabled, but its other fields are still filled.
    e.Enabled = v.enabled && v.runnable();
    e.Channel = v.channel;
    e.StartDate = v.start;
    // The extra 59 seconds keep the last minute inside the entry: a start of 20:00 with 1:00 ends
    // at 21:00:59.
    e.EndDate = CalculateEnd(v.start, v.hours, v.minutes).addSecs(59);
    e.Wholecut = v.wholecut;
    e.MatchGrab = v.matchGrab;
    e.MatchKill = v.matchKill;
    e.MP3BitRate = v.mp3BitRate;
    e.Cueslice = v.cueslice;
    return e;
}

} // namespace solvenar::schedule
