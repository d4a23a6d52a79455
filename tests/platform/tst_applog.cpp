/*
 * Tests AppLog, which appends stamped lines ending in CR LF to a log file in the XDG data folder,
 * reports each line through lineLogged, and keeps a separate trace file opened on demand. init
 * gives each test a fresh temporary XDG_DATA_HOME and a US English locale, and a ManualClock fixes
 * the time. File contents can therefore be compared byte for byte. Trace lines are written only
 * between openTrace and closeTrace, and debugPrint writes only after setDebugMode(true).
 */
#include "platform/AppLog.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace solvenar;

namespace {

// Returns empty both for an empty file and for a missing one, so tests that need absence use
// QFile::exists instead.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestAppLog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void lineCarriesDateAndTime();
    void clearEmptiesTheLogOnlyWhenExact_data();
    void clearEmptiesTheLogOnlyWhenExact();
    void aLastLineWithoutItsEndIsEndedFirst_data();
    void aLastLineWithoutItsEndIsEndedFirst();
    void unitsKeepSeparateLogs();
    void missingDataFolderIsCreated();
    void debugPrintWithoutDebugModeWritesNothing();
    void debugPrintWritesLogAndTrace();
    void traceStamp_data();
    void traceStamp();
    void traceIsInTheDataFolderAndOnDiskAfterEveryLine();
    void traceTruncatesAnOlderFileOfTheSameMinute();
    void traceNeverFollowsAPlantedLink();

private:
    // Replaced in each init. Resetting the pointer destroys the previous QTemporaryDir, which
    // removes the previous test's files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Where AppLog is expected to write: the XDG data home set in init, plus "/Solvenar".
    QString dataFolder() const { return m_dir->path() + QStringLiteral("/share/Solvenar"); }
};

void TestAppLog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Set before any AppLog is made, so its folder falls inside the temporary directory.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->path() + QStringLiteral("/share")));
    // Fixes the month name and date order checked in the expected lines.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestAppLog::lineCarriesDateAndTime()
{
    ManualClock clock(QDateTime(QDate(2004, 12, 3), QTime(7, 5, 9)));
    AppLog log(clock);
    QSignalSpy lines(&log, &AppLog::lineLogged);
    log.doLog(QStringLiteral("Shutting Down"));
    // On disk a line is date, time to the second, message, then CR LF. The signal carries the same
    // text without the CR LF.
    QCOMPARE(readAll(log.logFilePath()), QByteArray("Dec 3, 2004 07:05:09 Shutting Down\r\n"));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0][0].toString(), QStringLiteral("Dec 3, 2004 07:05:09 Shutting Down"));
    QCOMPARE(log.logFilePath(), dataFolder() + QStringLiteral("/Solvenar.log"));
}

void TestAppLog::clearEmptiesTheLogOnlyWhenExact_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("file");
    // Only the exact word empties the file. The signal still fires once, carrying the bare word
    // with no stamp.
    QTest::newRow("Clear") << QStringLiteral("Clear") << QByteArray();
    QTest::newRow("lower case") << QStringLiteral("clear")
                                << QByteArray("Dec 3, 2004 07:05:09 first\r\nDec 3, 2004 07:05:09 clear\r\n");
    QTest::newRow("trailing blank") << QStringLiteral("Clear ")
                                    << QByteArray("Dec 3, 2004 07:05:09 first\r\nDec 3, 2004 07:05:09 Clear \r\n");
}

void TestAppLog::clearEmptiesTheLogOnlyWhenExact()
{
    QFETCH(QString, message);
    QFETCH(QByteArray, file);
    ManualClock clock(QDateTime(QDate(2004, 12, 3), QTime(7, 5, 9)));
    AppLog log(clock);
    log.doLog(QStringLiteral("first"));
    // Made after "first" is logged, so it counts only the line under test.
    QSignalSpy lines(&log, &AppLog::lineLogged);
    log.doLog(message);
    QCOMPARE(readAll(log.logFilePath()), file);
    QCOMPARE(lines.size(), 1);
    if (file.isEmpty())
        QCOMPARE(lines[0][0].toString(), QStringLiteral("Clear"));
}

void TestAppLog::aLastLineWithoutItsEndIsEndedFirst_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // The two lines this test logs at the clock's fixed time.
    const QByteArray next("Dec 15, 2026 02:43:57 Solvenar 1.0.0\r\nDec 15, 2026 02:43:57 Radio found on port 4\r\n");
    QTest::newRow("cut off in the middle of a write")
        << QByteArray("Dec 14, 2026 23:10:02 first\r\nDec 14, 2026 23:10:05 last line without end")
        << QByteArray("Dec 14, 2026 23:10:02 first\r\nDec 14, 2026 23:10:05 last line without end\r\n") + next;
    // Read from the rows: a file that ends in CR or LF, or is empty, gets nothing added. Any other
    // last byte gets CR LF before the new lines.
    QTest::newRow("cut off between CR and LF") << QByteArray("Dec 14, 2026 23:10:05 last\r")
                                               << QByteArray("Dec 14, 2026 23:10:05 last\r") + next;
    QTest::newRow("edited by hand, LF ends") << QByteArray("a note\n") << QByteArray("a note\n") + next;
    QTest::newRow("ended") << QByteArray("Dec 14, 2026 23:10:05 last\r\n")
                           << QByteArray("Dec 14, 2026 23:10:05 last\r\n") + next;
    QTest::newRow("empty") << QByteArray() << next;
    QTest::newRow("one blank") << QByteArray(" ") << QByteArray(" \r\n") + next;
}

void TestAppLog::aLastLineWithoutItsEndIsEndedFirst()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    ManualClock clock(QDateTime(QDate(2026, 12, 15), QTime(2, 43, 57)));
    AppLog log(clock);
    // The file is written before the first doLog, so AppLog appends to an existing file.
    QVERIFY(QDir().mkpath(dataFolder()));
    QFile file(log.logFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(before), before.size());
    file.close();

    QSignalSpy lines(&log, &AppLog::lineLogged);
    log.doLog(QStringLiteral("Solvenar 1.0.0"));
    log.doLog(QStringLiteral("Radio found on port 4"));
    QCOMPARE(readAll(log.logFilePath()), after);
    // Two signals for two messages: ending the old line is not reported.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0][0].toString(), QStringLiteral("Dec 15, 2026 02:43:57 Solvenar 1.0.0"));
}

void TestAppLog::unitsKeepSeparateLogs()
{
    ManualClock clock(QDateTime(QDate(2004, 12, 3), QTime(7, 5, 9)));
    AppLog main(clock);
    AppLog third(clock);
    // The unit goes into the file name, giving Solvenar3.log. Two logs on one clock thus write
    // separate files.
    third.setMultiUnit(QStringLiteral("3"));
    main.doLog(QStringLiteral("one"));
    third.doLog(QStringLiteral("three"));
    QCOMPARE(third.logFilePath(), dataFolder() + QStringLiteral("/Solvenar3.log"));
    QCOMPARE(readAll(main.logFilePath()), QByteArray("Dec 3, 2004 07:05:09 one\r\n"));
    QCOMPARE(readAll(third.logFilePath()), QByteArray("Dec 3, 2004 07:05:09 three\r\n"));
}

void TestAppLog::missingDataFolderIsCreated()
{
    ManualClock clock(QDateTime(QDate(2004, 12, 3), QTime(7, 5, 9)));
    AppLog log(clock);
    // The folder does not exist yet; the first doLog must create it.
    QVERIFY(!QDir(dataFolder()).exists());
    log.doLog(QStringLiteral("hello"));
    QVERIFY(QFile::exists(log.logFilePath()));
}

void TestAppLog::debugPrintWithoutDebugModeWritesNothing()
{
    ManualClock clock(QDateTime(QDate(2004, 12, 3), QTime(7, 5, 9)));
    AppLog log(clock);
    QSignalSpy lines(&log, &AppLog::lineLogged);
    log.debugPrint(QStringLiteral("Opened port 3"));
    QCOMPARE(lines.size(), 0);
    QVERIFY(!QFile::exists(log.logFilePath()));
}

void TestAppLog::debugPrintWritesLogAndTrace()
{
    // 5.5 s after midnight, which the trace shows as "5.5".
    ManualClock clock(QDateTime(QDate(2004, 12, 3), QTime(0, 0, 5, 500)));
    AppLog log(clock);
    log.setDebugMode(true);
    // The trace is opened before debugPrint. The log line gets a "Debug: " prefix, and the trace
    // line gets only the stamp and the message.
    log.openTrace();
    QVERIFY(log.traceOpen());
    log.debugPrint(QStringLiteral("Opened port 3"));
    QCOMPARE(readAll(log.logFilePath()), QByteArray("Dec 3, 2004 00:00:05 Debug: Opened port 3\r\n"));
    QCOMPARE(readAll(log.tracePath()), QByteArray("5.5 Opened port 3\r\n"));
}

void TestAppLog::traceStamp_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("stamp");
    QTest::newRow("midnight") << QTime(0, 0) << QStringLiteral("0");
    QTest::newRow("5.5 s") << QTime(0, 0, 5, 500) << QStringLiteral("5.5");
    QTest::newRow("whole") << QTime(0, 5, 0) << QStringLiteral("300");
    // 7 h 5 m 9.61 s is 25200+300+9.61 = 25509.61 seconds since midnight.
    QTest::newRow("seven digits") << QTime(7, 5, 9, 610) << QStringLiteral("25509.61");
    // 86399.999 s shows as 86400.
    QTest::newRow("single precision") << QTime(23, 59, 59, 999) << QStringLiteral("86400");
    // 16777.235 s is pinned to "16777.23".
    QTest::newRow("rounded once") << QTime(4, 39, 37, 235) << QStringLiteral("16777.23");
}

void TestAppLog::traceStamp()
{
    QFETCH(QTime, time);
    QFETCH(QString, stamp);
    QCOMPARE(AppLog::traceStamp(time), stamp);
}

void TestAppLog::traceIsInTheDataFolderAndOnDiskAfterEveryLine()
{
    ManualClock clock(QDateTime(QDate(2004, 12, 3), QTime(7, 5, 9, 610)));
    AppLog log(clock);
    log.openTrace();
    // The trace name holds the date and the hour and minute of the clock when it was opened.
    QCOMPARE(log.tracePath(), dataFolder() + QStringLiteral("/Solvenar2004-12-03_0705.txt"));
    // The stamp is followed directly by the text, so the text's leading space is what separates
    // them.
    log.trace(QStringLiteral(" > 5A A5 "));
    // Read back without closing, so each line must already be on disk.
    QCOMPARE(readAll(log.tracePath()), QByteArray("25509.61 > 5A A5 \r\n"));
    log.trace(QStringLiteral(" !Mute 1"));
    QCOMPARE(readAll(log.tracePath()), QByteArray("25509.61 > 5A A5 \r\n25509.61 !Mute 1\r\n"));
    log.closeTrace();
    QVERIFY(!log.traceOpen());
    // After closeTrace, trace writes nothing; the file keeps its two lines.
    log.trace(QStringLiteral(" later"));
    QCOMPARE(readAll(log.tracePath()).count('\n'), 2);
}

void TestAppLog::traceTruncatesAnOlderFileOfTheSameMinute()
{
    ManualClock clock(QDateTime(QDate(2004, 12, 3), QTime(7, 5, 9)));
    QDir().mkpath(dataFolder());
    const QString path = dataFolder() + QStringLiteral("/Solvenar2004-12-03_0705.txt");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older run\r\n");
    old.close();
    AppLog log(clock);
    log.openTrace();
    QVERIFY(log.traceOpen());
    // A file of the same minute left by an earlier run is emptied, not appended to.
    QCOMPARE(readAll(path), QByteArray());
}

void TestAppLog::traceNeverFollowsAPlantedLink()
{
    ManualClock clock(QDateTime(QDate(2004, 12, 3), QTime(7, 5, 9)));
    QDir().mkpath(dataFolder());
    const QString victim = m_dir->path() + QStringLiteral("/victim.txt");
    QFile file(victim);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    // A link stands at the trace's path. openTrace refuses it, and the linked file keeps its
    // content even after trace is called.
    QVERIFY(QFile::link(victim, dataFolder() + QStringLiteral("/Solvenar2004-12-03_0705.txt")));
    AppLog log(clock);
    log.openTrace();
    QVERIFY(!log.traceOpen());
    log.trace(QStringLiteral(" > 5A"));
    QCOMPARE(readAll(victim), QByteArray("keep me"));
}

QTEST_GUILESS_MAIN(TestAppLog)
#include "tst_applog.moc"
