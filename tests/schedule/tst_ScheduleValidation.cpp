// The checks before the schedule is saved: the first refusal, with its message, or none.
#include "schedule/ScheduleValidation.h"

#include <QTest>

using namespace solvenar::schedule;

// Holds a single data-driven test: each row fills the ten schedule rows and gives the one message
// FirstScheduleConflict must return, where an empty string means the schedule is accepted.
class tst_ScheduleValidation : public QObject
{
    Q_OBJECT

private slots:
    void firstRefusalDecides_data();
    void firstRefusalDecides();
};

namespace {

const QString Daily = QStringLiteral("Every Day");

// Turns a brace list of Latin-1 literals into a QStringList, so each data row can list its entries
// inline.
QStringList entries(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << QString::fromLatin1(t);
    return out;
}

// Builds the expected conflict text. The rows always pass the lower item number first, whichever
// entry starts earlier: item 3 at 8:00 PM against item 1 at 8:30 PM gives conflict(1, 3).
QString conflict(int low, int high)
{
    return QStringLiteral("Item %1 conflicts with item %2. Please correct before saving.").arg(low).arg(high);
}

// Builds the refusal for an every-day entry that would overlap its own next run. The rows refuse
// 24:00 and accept 23:59, and a weekly or one-off entry of 47:59 passes.
QString tooLong(int n)
{
    return QStringLiteral("Item %1 runs daily, but is set to run longer than one day, thereby overlapping itself. "
                          "Please correct before saving.")
        .arg(n);
}

} // namespace

// Rows are grouped by rule: end meeting start, wrap past midnight and across the week, which
// entries take part, and which refusal comes first when several apply.
void tst_ScheduleValidation::firstRefusalDecides_data()
{
    // Each row: "entry number|on|caption|start time|duration", entries not named are switched off.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("message");
    QTest::newRow("every day overlapping") << entries({"1|1|Every Day|8:00 PM|1:00", "2|1|Every Day|8:30 PM|1:00"})
                                           << conflict(1, 2);
    QTest::newRow("lower item named first") << entries({"1|1|Every Day|8:30 PM|1:00", "3|1|Every Day|8:00 PM|1:00"})
                                            << conflict(1, 3);
    // 7:00 PM plus 1:00 ends at exactly 8:00 PM, where item 2 starts, and that counts as a
    // conflict. The next row shortens item 1 to 0:59 and is accepted.
    QTest::newRow("touching intervals conflict")
        << entries({"1|1|Every Day|7:00 PM|1:00", "2|1|Every Day|8:00 PM|1:00"}) << conflict(1, 2);
    QTest::newRow("a one-minute gap does not") << entries({"1|1|Every Day|7:00 PM|0:59", "2|1|Every Day|8:00 PM|1:00"})
                                               << QString();
    QTest::newRow("every day past midnight") << entries({"1|1|Every Day|11:00 PM|2:00", "2|1|Every Day|12:30 AM|0:15"})
                                             << conflict(1, 2);
    // Saturday 11:00 PM plus 2:00 runs to Sunday 1:00 AM, so it covers the Sunday entry at 12:30
    // AM. This only conflicts if the week is treated as a cycle.
    QTest::newRow("Saturday night into Sunday")
        << entries({"1|1|Every Saturday|11:00 PM|2:00", "2|1|Every Sunday|12:30 AM|0:15"}) << conflict(1, 2);
    QTest::newRow("Sunday before Saturday night, either order")
        << entries({"4|1|Every Sunday|12:30 AM|0:15", "6|1|Every Saturday|11:00 PM|2:00"}) << conflict(4, 6);
    QTest::newRow("one-offs at one time on two days")
        << entries({"1|1|Jun 1, 2030|8:00 PM|1:00", "2|1|Jun 2, 2030|8:00 PM|1:00"}) << QString();
    QTest::newRow("every day 24:00 too long") << entries({"2|1|Every Day|8:00 PM|24:00"}) << tooLong(2);
    QTest::newRow("every day 23:59 accepted") << entries({"2|1|Every Day|8:00 PM|23:59"}) << QString();
    QTest::newRow("weekly and one-off 47:59 accepted")
        << entries({"2|1|Every Monday|8:00 PM|47:59", "3|1|Jun 1, 2030|8:00 PM|47:59"}) << QString();
    QTest::newRow("switched-off entries take no part")
        << entries({"1|0|Every Day|8:00 PM|1:00", "2|1|Every Day|8:30 PM|1:00", "3|0|Every Day|8:00 PM|24:00"})
        << QString();
    QTest::newRow("0:00 entry still conflicts by its start")
        << entries({"1|1|Every Day|8:00 PM|1:00", "2|1|Every Day|8:30 PM|0:00"}) << conflict(1, 2);
    // Item 3's 30:00 would be refused as too long, but the clash of items 1 and 2 is expected
    // first. The next row shows item 1's own length is reported before its conflict with item 2.
    QTest::newRow("conflict of 1 and 2 before 3's length")
        << entries({"1|1|Every Day|8:00 PM|1:00", "2|1|Every Day|8:30 PM|1:00", "3|1|Every Day|1:00 AM|30:00"})
        << conflict(1, 2);
    QTest::newRow("1's length before its conflicts")
        << entries({"1|1|Every Day|8:00 PM|25:00", "2|1|Every Day|8:30 PM|1:00"}) << tooLong(1);
    QTest::newRow("every day meets a weekly entry on its day")
        << entries({"1|1|Every Day|7:00 AM|1:00", "2|1|Every Wednesday|7:30 AM|1:00"}) << conflict(1, 2);
    QTest::newRow("every day wraps into a weekly entry")
        << entries({"1|1|Every Day|11:30 PM|1:00", "2|1|Every Saturday|12:15 AM|0:30"}) << conflict(1, 2);
    QTest::newRow("every day meets a one-off on its day")
        << entries({"5|1|Jul 4, 2030|7:30 AM|1:00", "9|1|Every Day|8:00 AM|0:30"}) << conflict(5, 9);
    QTest::newRow("every day misses a one-off") << entries({"5|1|Jul 4, 2030|7:30 AM|0:29", "9|1|Every Day|8:00 AM|0:30"})
                                                << QString();
    QTest::newRow("weekly meets a one-off on its weekday") // July 4, 2030 is a Thursday
        << entries({"1|1|Jul 4, 2030|7:30 AM|1:00", "2|1|Every Thursday|8:00 AM|0:30"}) << conflict(1, 2);
    QTest::newRow("weekly on another weekday than the one-off")
        << entries({"1|1|Jul 4, 2030|7:30 AM|1:00", "2|1|Every Friday|8:00 AM|0:30"}) << QString();
    QTest::newRow("one-off Saturday night into a weekly Sunday") // July 6, 2030 is a Saturday
        << entries({"1|1|Jul 6, 2030|11:00 PM|2:00", "2|1|Every Sunday|12:30 AM|0:15"}) << conflict(1, 2);
}

void tst_ScheduleValidation::firstRefusalDecides()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, message);
    // Every one of the ten rows first gets a switched-off default, so entries a data row does not
    // name still exist but take no part in the checks.
    std::array<RowForCheck, 10> rows;
    for (RowForCheck &r : rows)
        r = {false, QStringLiteral("Jun 1, 2030"), QStringLiteral("12:00 AM"), QStringLiteral("1"),
             QStringLiteral("00")};
    for (const QString &entry : entries) {
        const QStringList f = entry.split(QLatin1Char('|'));
        // The "H:MM" duration is split into its hour and minute texts, e.g. "30:00" into "30" and
        // "00", matching the last two fields of RowForCheck.
        const QStringList d = f[4].split(QLatin1Char(':'));
        // The entry number is one-based, so entry 4 fills rows[3]. Only the text "1" switches an
        // entry on.
        rows[size_t(f[0].toInt() - 1)] = {f[1] == QLatin1String("1"), f[2], f[3], d[0], d[1]};
    }
    QCOMPARE(FirstScheduleConflict(rows), message);
}

QTEST_MAIN(tst_ScheduleValidation)
#include "tst_ScheduleValidation.moc"
