#pragma once

#include "recorder/ScheduleEntry.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace solvenar {

class SettingsSection;

// The schedule's stored form and its time arithmetic, shared by the editor and the executor so that
// what the editor shows is what runs. Dates and names are always English ("Jan", "Wednesday"),
// whatever the system language; times are naive wall-clock values.
namespace schedule {

// A start in the reference days of 1967 stands for a recurrence: January 1 to 7 (a Sunday to a
// Saturday) for every week on that weekday, January 15 for every day; any other date runs once.
enum class Kind { Weekly, Daily, OneOff };

// Schedule times are naive wall-clock values, held as UTC so that no daylight-saving change moves
// them; naive() takes a local time's wall clock, wallClock() gives it back as local time.
QDateTime naive(const QDateTime &wallClock);
QDateTime wallClock(const QDateTime &naiveTime);

QDateTime at1967(int day, int hour = 0, int minute = 0);
// January 15 to 16, 1967: the every-day reference day. January 20 closes the range of ends that
// belong to an every-day entry (an end can run up to 47:59 past its start).
inline QDateTime dailyDay() { return at1967(15); }
inline QDateTime afterDailyDay() { return at1967(16); }
inline QDateTime lastDailyEnd() { return at1967(20); }

// January 1 to 14, 1967 weekly (the second week folds onto the first), January 15 daily, any other
// date once.
Kind kindOf(const QDateTime &start);
// A weekly start in the second reference week moved back onto January 1 to 7.
QDateTime foldWeek(const QDateTime &start);

// English date texts: "Jan 5, 2004" and "Wednesday".
QString formatDate(const QDate &date);
QString weekdayName(const QDate &date);
// "MMM d, yyyy" followed by "h:mm AM"/"h:mm PM", or by a 24-hour "hh:mm"; seconds may follow the
// minutes. Nothing when the text is no such date and time.
std::optional<QDateTime> parseDateTime(const QString &text);

// The weekday number 1 (Sunday) to 7 (Saturday) of an English weekday name, blanks around it
// ignored, case counting; 1 when the name is none.
int DayFind(const QString &dayName);

// True when B's start or end lies within A (A's start included, its end excluded).
bool CheckConflict(const QDateTime &startA, const QDateTime &endA, const QDateTime &startB, const QDateTime &endB);

// The caption of a date button: "Every Day", "Every <weekday>" or "mmm d, yyyy".
QString dateCaption(const QDateTime &when);
// The caption an end shows: ends up to January 20, 1967 belong to an every-day entry, earlier ones
// to a weekly entry (folded back into the reference week), later ones are dates.
QString endCaption(const QDateTime &end);
// A caption and a time read back as a date-time: the recurrences give their reference day.
std::optional<QDateTime> captionDateTime(const QString &caption, const QString &time);
// The date part a start is stored with: the reference day of a recurrence, else the caption.
QString storedDatePart(const QString &caption);

// A time of day as the editor's lists show it: hour "1" to "12", minute "00" to "59", "AM"/"PM".
struct ClockTexts
{
    QString hour;
    QString minute;
    QString ampm;
};
ClockTexts clockTexts(const QTime &time);

// Start plus a duration, ends as the editor shows them.
QDateTime CalculateEnd(const QDateTime &start, int hours, int minutes);
// The duration between a start and an end as the editor takes it: the end is brought into the
// start's kind, wrapped past the start, capped at 47:59 and never 0:00. Gives the minutes and the
// end that results.
struct DurationResult
{
    int minutes = 0;
    QDateTime end;
};
DurationResult CalculateDuration(const QDateTime &start, const QDateTime &end);

// The MP3 rates an entry can choose ("8 Mono" to "192 Stereo").
const QStringList &rateTexts();

// The stored texts of one entry's nine keys, each missing or as stored.
struct StoredEntry
{
    std::optional<QString> enabled;
    std::optional<QString> channel;
    std::optional<QString> startDate;
    std::optional<QString> duration;
    std::optional<QString> wholecut;
    std::optional<QString> cueslice;
    std::optional<QString> matchGrab;
    std::optional<QString> matchKill;
    std::optional<QString> mp3BitRate;

    bool any() const;
};

// The key names, in the order they are written; key n of entry n (1 to 10) is the name and n.
const QStringList &keyNames();
StoredEntry readStoredEntry(const SettingsSection &settings, int n);
// Writes the keys that hold a text, in order; false when any write failed.
bool writeStoredEntry(SettingsSection &settings, int n, const StoredEntry &entry);

// One entry read with the schedule's defaults. A value that cannot be read takes its default; an
// entry whose channel is outside 1 to 255 or whose start or duration cannot be read is not
// runnable, and neither is one of 0:00 (the editor stores such an entry switched off).
struct EntryValues
{
    bool enabled = false;
    int channel = 1;
    QDateTime start;
    int hours = 1;
    int minutes = 0;
    bool wholecut = true;
    bool cueslice = true;
    bool matchGrab = false;
    bool matchKill = false;
    QString mp3BitRate; // one of rateTexts(), or empty (no override)
    bool channelRead = true;
    bool startRead = true;
    bool durationRead = true;
    bool lengthZero() const { return durationRead && hours == 0 && minutes == 0; }
    bool runnable() const { return channelRead && startRead && durationRead && !lengthZero(); }
};
// `now` is the local time, the default start.
EntryValues parseEntry(const StoredEntry &stored, const QDateTime &now);
// "H:MM" (hours 0 to 47, minutes 0 to 59) to hours and minutes.
std::optional<std::pair<int, int>> parseDuration(const QString &text);
// The entry as the executor holds it: EndDate is the start plus the duration plus 59 seconds; an
// entry that is not runnable is held switched off.
ScheduleEntry toScheduleEntry(const EntryValues &values);

} // namespace schedule
} // namespace solvenar
