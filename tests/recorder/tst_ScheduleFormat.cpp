// The schedule's stored form and time arithmetic, shared by the editor and the executor.
#include "config/Conversions.h"
#include "platform/SettingsStore.h"
#include "recorder/ScheduleFormat.h"

#include <QTemporaryDir>
#include <QTest>

using namespace solvenar;
using namespace solvenar::schedule;

namespace {

// Reads a caption and clock text into a moment. When captionDateTime cannot read them, the result
// is a default-constructed QDateTime, which Qt treats as invalid, so a bad row fails its
// comparison.
QDateTime at(const QString &caption, const QString &time)
{
    const std::optional<QDateTime> t = captionDateTime(caption, time);
    return t.value_or(QDateTime());
}

// An end as a row shows it: caption, hour, minute, AM/PM.
QString shown(const QDateTime &end)
{
    // Only the clock goes through clockTexts. The day or date part comes from endCaption, so a
    // weekly end that passes midnight shows the next weekday's caption.
    const ClockTexts t = clockTexts(end.time());
    return endCaption(end) + QLatin1Char(' ') + t.hour + QLatin1Char(':') + t.minute + QLatin1Char(' ') + t.ampm;
}

} // namespace

// QtTest fills a table from each slot ending in _data and runs the slot of the same name once per
// row. QFETCH reads the columns in the order they were added.
class tst_ScheduleFormat : public QObject
{
    Q_OBJECT

private slots:
    void dayFindTrimsAndCountsCase_data();
    void dayFindTrimsAndCountsCase();
    void conflictIncludesStartExcludesEnd_data();
    void conflictIncludesStartExcludesEnd();
    void endFromStartAndDuration_data();
    void endFromStartAndDuration();
    void durationFromStartAndEnd_data();
    void durationFromStartAndEnd();
    void storedStartsReadBackInTheirKind_data();
    void storedStartsReadBackInTheirKind();
    void entriesReadAlikeForEditorAndExecutor_data();
    void entriesReadAlikeForEditorAndExecutor();
    void keysRoundTripThroughTheStore();
};

void tst_ScheduleFormat::dayFindTrimsAndCountsCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("day");
    // Monday reads as 2 and Wednesday as 4. Blanks around a name are trimmed first, so the padded
    // Saturday gives 7.
    QTest::newRow("Wednesday") << QStringLiteral("Wednesday") << 4;
    QTest::newRow("Saturday in blanks") << QStringLiteral("  Saturday  ") << 7;
    // Names must match with their capitals. Lower-case sunday and monday, and an empty name, all
    // give 1.
    QTest::newRow("lower case is no name") << QStringLiteral("sunday") << 1;
    QTest::newRow("lower-case monday") << QStringLiteral("monday") << 1;
    QTest::newRow("Monday") << QStringLiteral("Monday") << 2;
    QTest::newRow("empty") << QString() << 1;
}

void tst_ScheduleFormat::dayFindTrimsAndCountsCase()
{
    QFETCH(QString, name);
    QFETCH(int, day);
    QCOMPARE(DayFind(name), day);
}

void tst_ScheduleFormat::conflictIncludesStartExcludesEnd_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("conflict");
    // Touching at A's end is no conflict: B starting at 9:00 PM when A ends at 9:00 PM gives
    // false, while B ending at A's 8:00 PM start gives true.
    QTest::newRow("B starts when A ends") << QStringLiteral("8:00 PM-9:00 PM") << QStringLiteral("9:00 PM-10:00 PM")
                                          << false;
    QTest::newRow("B ends when A starts") << QStringLiteral("8:00 PM-9:00 PM") << QStringLiteral("7:00 PM-8:00 PM")
                                          << true;
    QTest::newRow("B around A") << QStringLiteral("8:00 PM-9:00 PM") << QStringLiteral("7:00 PM-10:00 PM") << false;
    QTest::newRow("A around B") << QStringLiteral("7:00 PM-10:00 PM") << QStringLiteral("8:00 PM-9:00 PM") << true;
}

void tst_ScheduleFormat::conflictIncludesStartExcludesEnd()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, conflict);
    // Splits a span such as 8:00 PM-9:00 PM at the hyphen and reads both halves on the Every Day
    // caption, giving the start and end that CheckConflict takes.
    const auto ends = [](const QString &span) {
        const QStringList parts = span.split(QLatin1Char('-'));
        return std::pair{at(QStringLiteral("Every Day"), parts[0]), at(QStringLiteral("Every Day"), parts[1])};
    };
    const auto [sa, ea] = ends(a);
    const auto [sb, eb] = ends(b);
    // CheckConflict takes A's start and end before B's. The nested rows show that the order
    // matters: A around B gives true, and B around A gives false.
    QCOMPARE(CheckConflict(sa, ea, sb, eb), conflict);
}

void tst_ScheduleFormat::endFromStartAndDuration_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("end");
    // 11:00 PM plus 2:00 is 1:00 AM the next day. An every-day caption stays Every Day.
    QTest::newRow("every day past midnight") << QStringLiteral("Every Day") << QStringLiteral("11:00 PM") << 2 << 0
                                             << QStringLiteral("Every Day 1:00 AM");
    // A weekly start moves to the next weekday when its end passes midnight, Saturday to Sunday.
    QTest::newRow("Saturday wraps to Sunday") << QStringLiteral("Every Saturday") << QStringLiteral("11:00 PM") << 2
                                              << 0 << QStringLiteral("Every Sunday 1:00 AM");
    // A dated start carries its date forward, here across the year's end: Dec 31, 2004 11:30 PM
    // plus one hour is Jan 1, 2005 12:30 AM.
    QTest::newRow("one-off over the new year") << QStringLiteral("Dec 31, 2004") << QStringLiteral("11:30 PM") << 1
                                               << 0 << QStringLiteral("Jan 1, 2005 12:30 AM");
    // 47:59 from 11:00 PM adds 2879 minutes and lands on 10:59 PM two days later, still shown as
    // Every Day.
    QTest::newRow("every day 47:59") << QStringLiteral("Every Day") << QStringLiteral("11:00 PM") << 47 << 59
                                     << QStringLiteral("Every Day 10:59 PM");
    // Noon shows as 12:00 PM. Midnight, in the next row, shows as 12:00 AM on the following date.
    QTest::newRow("11 AM to noon") << QStringLiteral("Jun 1, 2030") << QStringLiteral("11:00 AM") << 1 << 0
                                   << QStringLiteral("Jun 1, 2030 12:00 PM");
    QTest::newRow("11 PM to midnight") << QStringLiteral("Jun 1, 2030") << QStringLiteral("11:00 PM") << 1 << 0
                                       << QStringLiteral("Jun 2, 2030 12:00 AM");
    // A zero duration returns the start itself as the end.
    QTest::newRow("0:00 ends at the start") << QStringLiteral("Every Wednesday") << QStringLiteral("7:30 AM") << 0
                                            << 0 << QStringLiteral("Every Wednesday 7:30 AM");
    // 12:05 PM plus one hour is 13:05, which clockTexts gives as 1:05 PM.
    QTest::newRow("13:05 shows 1:05 PM") << QStringLiteral("Every Monday") << QStringLiteral("12:05 PM") << 1 << 0
                                         << QStringLiteral("Every Monday 1:05 PM");
}

// The end is compared as shown text, so the caption and the 12-hour clock must both agree.
void tst_ScheduleFormat::endFromStartAndDuration()
{
    QFETCH(QString, caption);
    QFETCH(QString, time);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(QString, end);
    QCOMPARE(shown(CalculateEnd(at(caption, time), hours, minutes)), end);
}

void tst_ScheduleFormat::durationFromStartAndEnd_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("shownEnd");
    // An every-day end earlier in the day than its start is taken on the next day: 10:00 PM to
    // 2:00 AM is 4 hours, 240 minutes.
    QTest::newRow("every day across midnight") << QStringLiteral("Every Day|10:00 PM")
                                               << QStringLiteral("Every Day|2:00 AM") << 240
                                               << QStringLiteral("Every Day 2:00 AM");
    // An end equal to its start counts as a full day, 1440 minutes, not zero.
    QTest::newRow("end equal to start is 24:00") << QStringLiteral("Every Day|10:00 PM")
                                                 << QStringLiteral("Every Day|10:00 PM") << 1440
                                                 << QStringLiteral("Every Day 10:00 PM");
    // Saturday 11:00 PM to Sunday 1:00 AM is 120 minutes, the weekly captions being one day apart.
    QTest::newRow("Saturday to Sunday") << QStringLiteral("Every Saturday|11:00 PM")
                                        << QStringLiteral("Every Sunday|1:00 AM") << 120
                                        << QStringLiteral("Every Sunday 1:00 AM");
    // Longer spans are capped at 2879 minutes (47 × 60 + 59). The returned end moves back to start
    // plus 47:59, May 4, 2004 9:59 PM, instead of the May 5 end passed in.
    QTest::newRow("three days caps at 47:59") << QStringLiteral("May 2, 2004|10:00 PM")
                                              << QStringLiteral("May 5, 2004|10:00 PM") << 2879
                                              << QStringLiteral("May 4, 2004 9:59 PM");
    // A dated end before its start keeps only its clock time, placed after the start: 11:00 PM
    // follows 10:00 PM by 60 minutes and is shown on May 2.
    QTest::newRow("one-off end before start") << QStringLiteral("May 2, 2004|10:00 PM")
                                              << QStringLiteral("May 1, 2004|11:00 PM") << 60
                                              << QStringLiteral("May 2, 2004 11:00 PM");
    // The start's kind decides: a dated end after an every-day start is read by its clock time and
    // shown as Every Day.
    QTest::newRow("every-day start, dated end") << QStringLiteral("Every Day|10:00 PM")
                                                << QStringLiteral("May 1, 2004|11:00 PM") << 60
                                                << QStringLiteral("Every Day 11:00 PM");
}

void tst_ScheduleFormat::durationFromStartAndEnd()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, minutes);
    QFETCH(QString, shownEnd);
    // The start and end columns hold caption and time separated by a bar, because captions contain
    // spaces and commas.
    const QStringList s = start.split(QLatin1Char('|'));
    const QStringList e = end.split(QLatin1Char('|'));
    // DurationResult returns the minutes together with the end they lead to. That end can differ
    // from the one passed in, as the cap and one-off rows show.
    const DurationResult d = CalculateDuration(at(s[0], s[1]), at(e[0], e[1]));
    QCOMPARE(d.minutes, minutes);
    QCOMPARE(shown(d.end), shownEnd);
}

void tst_ScheduleFormat::storedStartsReadBackInTheirKind_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("time");
    // Stored dates in January 1967 stand for repeating entries: Jan 15, 1967 reads back as Every
    // Day and Jan 4, 1967 as Every Wednesday.
    QTest::newRow("every day") << QStringLiteral("Jan 15, 1967 8:00 PM") << QStringLiteral("Every Day")
                               << QStringLiteral("8:00 PM");
    QTest::newRow("every Wednesday") << QStringLiteral("Jan 4, 1967 7:30 AM") << QStringLiteral("Every Wednesday")
                                     << QStringLiteral("7:30 AM");
    // Jan 11, 1967, a week after Jan 4, also reads as Every Wednesday once foldWeek has folded it.
    QTest::newRow("second reference week folds") << QStringLiteral("Jan 11, 1967 7:30 AM")
                                                 << QStringLiteral("Every Wednesday") << QStringLiteral("7:30 AM");
    // Jan 16, 1967 reads as an ordinary date, not a repeating one.
    QTest::newRow("January 16 is a date") << QStringLiteral("Jan 16, 1967 12:00 AM") << QStringLiteral("Jan 16, 1967")
                                          << QStringLiteral("12:00 AM");
    // 12:45 just after midnight is 12:45 AM, and just after noon it is 12:45 PM. Both must come
    // back unchanged.
    QTest::newRow("once, 12 AM") << QStringLiteral("May 1, 2004 12:45 AM") << QStringLiteral("May 1, 2004")
                                 << QStringLiteral("12:45 AM");
    QTest::newRow("once, 12 PM") << QStringLiteral("May 1, 2004 12:45 PM") << QStringLiteral("May 1, 2004")
                                 << QStringLiteral("12:45 PM");
    // parseDateTime also takes a 24-hour clock, and 23:45 comes back as 11:45 PM.
    QTest::newRow("24-hour form") << QStringLiteral("May 1, 2004 23:45") << QStringLiteral("May 1, 2004")
                                  << QStringLiteral("11:45 PM");
}

void tst_ScheduleFormat::storedStartsReadBackInTheirKind()
{
    QFETCH(QString, stored);
    QFETCH(QString, caption);
    QFETCH(QString, time);
    // A stored text that parseDateTime cannot read gives no value, and the row stops here.
    const std::optional<QDateTime> start = parseDateTime(stored);
    QVERIFY(start);
    // Only the folded start is captioned, so Jan 11 and Jan 4, 1967 end with the same caption and
    // clock text.
    const QDateTime folded = foldWeek(*start);
    QCOMPARE(dateCaption(folded), caption);
    const ClockTexts t = clockTexts(folded.time());
    // The round trip below skips two rows. The 23:45 row is written back in 12-hour form. The Jan
    // 11 row's Every Wednesday caption is stored as Jan 4, 1967, as the Jan 4 row proves.
    QCOMPARE(t.hour + QLatin1Char(':') + t.minute + QLatin1Char(' ') + t.ampm, time);
    // The caption and time are stored as the editor read them.
    if (!stored.contains(QLatin1String("23:45")) && !stored.contains(QLatin1String("Jan 11")))
        QCOMPARE(storedDatePart(caption) + QLatin1Char(' ') + time, stored);
}

void tst_ScheduleFormat::entriesReadAlikeForEditorAndExecutor_data()
{
    QTest::addColumn<QStringList>("keys"); // "name=value" without the entry number
    QTest::addColumn<QString>("expected");  // enabled channel start h:mm wholecut cueslice grab kill rate runnable
    // Entries without a readable start are expected to start at this moment, the one handed to
    // parseEntry below.
    const QString now = QStringLiteral("Jun 1, 2030 10:15 AM");
    // With no keys stored, an entry is off, on channel 1, starts now and lasts 1:00. It has
    // wholecut and cueslice on, no rate, and can run.
    QTest::newRow("nothing stored: the defaults") << QStringList{}
                                                  << QStringLiteral("0 1 %1 1:00 1 1 0 0 [] 1").arg(now);
    QTest::newRow("as the editor writes it")
        << QStringList{QStringLiteral("ScheduleEnabled=1"),       QStringLiteral("ScheduleChannel=20"),
                       QStringLiteral("ScheduleStartDate=Jan 4, 1967 7:30 AM"), QStringLiteral("ScheduleDuration=2:15"),
                       QStringLiteral("ScheduleWholecut=0"),      QStringLiteral("ScheduleCueslice=0"),
                       QStringLiteral("ScheduleMatchGrab=1"),     QStringLiteral("ScheduleMatchKill=1"),
                       QStringLiteral("ScheduleMP3BitRate=128 Stereo")}
        << QStringLiteral("1 20 Jan 4, 1967 7:30 AM 2:15 0 0 1 1 [128 Stereo] 1");
    // True and true both read as on, and False as off.
    QTest::newRow("True and False read as 1 and 0")
        << QStringList{QStringLiteral("ScheduleEnabled=True"), QStringLiteral("ScheduleWholecut=False"),
                       QStringLiteral("ScheduleMatchKill=true")}
        << QStringLiteral("1 1 %1 1:00 0 1 0 1 [] 1").arg(now);
    // An out-of-range channel is read as 1 but stops the entry from running. Channels 0 and 256
    // both do this, while 20 runs.
    QTest::newRow("channel 0 cannot run") << QStringList{QStringLiteral("ScheduleEnabled=1"),
                                                         QStringLiteral("ScheduleChannel=0")}
                                          << QStringLiteral("1 1 %1 1:00 1 1 0 0 [] 0").arg(now);
    QTest::newRow("channel 256 cannot run") << QStringList{QStringLiteral("ScheduleChannel=256")}
                                            << QStringLiteral("0 1 %1 1:00 1 1 0 0 [] 0").arg(now);
    // An unreadable start falls back to now and also stops the entry from running.
    QTest::newRow("unreadable start cannot run") << QStringList{QStringLiteral("ScheduleStartDate=tomorrow")}
                                                 << QStringLiteral("0 1 %1 1:00 1 1 0 0 [] 0").arg(now);
    // A duration must be hours:minutes with minutes under 60. 90 and 2:60 both show the default
    // 1:00 and cannot run.
    QTest::newRow("duration without a colon cannot run") << QStringList{QStringLiteral("ScheduleDuration=90")}
                                                         << QStringLiteral("0 1 %1 1:00 1 1 0 0 [] 0").arg(now);
    QTest::newRow("duration of 60 minutes cannot run") << QStringList{QStringLiteral("ScheduleDuration=2:60")}
                                                       << QStringLiteral("0 1 %1 1:00 1 1 0 0 [] 0").arg(now);
    // A zero duration is kept as stored, 0:00, but cannot run, while 0:01 can.
    QTest::newRow("switched on with 0:00 cannot run")
        << QStringList{QStringLiteral("ScheduleEnabled=1"), QStringLiteral("ScheduleDuration=0:00")}
        << QStringLiteral("1 1 %1 0:00 1 1 0 0 [] 0").arg(now);
    QTest::newRow("0:01 runs") << QStringList{QStringLiteral("ScheduleEnabled=1"), QStringLiteral("ScheduleDuration=0:01")}
                               << QStringLiteral("1 1 %1 0:01 1 1 0 0 [] 1").arg(now);
    // Minutes need not have two digits: 1:5 reads as 1 hour 5 minutes.
    QTest::newRow("one-digit minutes read") << QStringList{QStringLiteral("ScheduleDuration=1:5")}
                                            << QStringLiteral("0 1 %1 1:05 1 1 0 0 [] 1").arg(now);
    // A rate that is not an offered item, or blank text, reads as no rate and does not stop the
    // entry from running.
    QTest::newRow("a rate that is no item: none") << QStringList{QStringLiteral("ScheduleMP3BitRate=0 Stereo")}
                                                  << QStringLiteral("0 1 %1 1:00 1 1 0 0 [] 1").arg(now);
    QTest::newRow("a blank rate: none") << QStringList{QStringLiteral("ScheduleMP3BitRate= ")}
                                        << QStringLiteral("0 1 %1 1:00 1 1 0 0 [] 1").arg(now);
}

void tst_ScheduleFormat::entriesReadAlikeForEditorAndExecutor()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, expected);
    // Each row gets a new temporary directory, so keys written by an earlier row are never read.
    QTemporaryDir dir;
    SettingsStore store(dir.path());
    SettingsSection settings(store, QStringLiteral("Halvering"), QStringLiteral("Solvenar"));
    for (const QString &key : keys) {
        // Each key is written under its name with entry number 7 appended, such as
        // ScheduleChannel7, the entry read back below.
        const int eq = int(key.indexOf(QLatin1Char('=')));
        QVERIFY(settings.write(key.left(eq) + QStringLiteral("7"), key.mid(eq + 1)));
    }
    // now carries 42 seconds, which the h:mm texts of the expected rows do not show.
    const QDateTime now(QDate(2030, 6, 1), QTime(10, 15, 42));
    // readStoredEntry gives the raw texts, and parseEntry turns them into values, using now for a
    // start it cannot read.
    const EntryValues v = parseEntry(readStoredEntry(settings, 7), now);
    const ClockTexts t = clockTexts(v.start.time());
    const auto b = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // The first arg call fills %1 to %9, and the second fills %10 to %12, the lowest placeholders
    // left. Minutes are padded to two digits, so 5 shows as 05.
    const QString got = QStringLiteral("%1 %2 %3 %4 %5:%6 %7 %8 %9 %10 [%11] %12")
                            .arg(b(v.enabled), QString::number(v.channel), formatDate(v.start.date()),
                                 t.hour + QLatin1Char(':') + t.minute + QLatin1Char(' ') + t.ampm,
                                 QString::number(v.hours), QStringLiteral("%1").arg(v.minutes, 2, 10, QLatin1Char('0')),
                                 b(v.wholecut), b(v.cueslice), b(v.matchGrab))
                            .arg(b(v.matchKill), v.mp3BitRate, b(v.runnable()));
    QCOMPARE(got, expected);
    // The executor holds an entry that cannot run switched off; its end has the 59 seconds.
    const ScheduleEntry e = toScheduleEntry(v);
    QCOMPARE(e.Enabled, v.enabled && v.runnable());
    // For the 2:15 row, the end is 2 × 3600 + 15 × 60 + 59 = 8159 seconds after the start.
    QCOMPARE(v.start.secsTo(e.EndDate), qint64(v.hours) * 3600 + v.minutes * 60 + 59);
}

void tst_ScheduleFormat::keysRoundTripThroughTheStore()
{
    QTemporaryDir dir;
    SettingsStore store(dir.path());
    SettingsSection settings(store, QStringLiteral("Halvering"), QStringLiteral("Solvenar"));
    // Every StoredEntry field is text, as kept in the store. These values match the editor row of
    // the table above.
    StoredEntry e;
    e.enabled = QStringLiteral("1");
    e.channel = QStringLiteral("20");
    e.startDate = QStringLiteral("Jan 4, 1967 7:30 AM");
    e.duration = QStringLiteral("2:15");
    e.wholecut = QStringLiteral("1");
    e.cueslice = QStringLiteral("0");
    e.matchGrab = QStringLiteral("0");
    e.matchKill = QStringLiteral("1");
    e.mp3BitRate = QString();
    // Written as entry 10, each key carries 10 at the end of its name, which the next check reads
    // directly.
    QVERIFY(writeStoredEntry(settings, 10, e));
    QCOMPARE(settings.value(QStringLiteral("ScheduleStartDate10")), e.startDate);
    // An empty rate is written as an empty value, so the key exists and value returns an empty
    // string instead of no value.
    QCOMPARE(settings.value(QStringLiteral("ScheduleMP3BitRate10")), std::optional<QString>(QString()));
    const StoredEntry back = readStoredEntry(settings, 10);
    QCOMPARE(back.enabled, e.enabled);
    QCOMPARE(back.matchKill, e.matchKill);
    QCOMPARE(back.duration, e.duration);
    // Entry 1 was never written, so any must be false for it.
    QVERIFY(!readStoredEntry(settings, 1).any());
}

// Generates main, which runs the private slots of the class in their declared order.
QTEST_MAIN(tst_ScheduleFormat)
#include "tst_ScheduleFormat.moc"
