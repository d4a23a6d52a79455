/*
 * Checks how Restrictions reads a restriction list file and matches an artist and a song against
 * it. Each test writes bytes to a file in a temporary folder, loads it with LoadFrom or
 * LoadRestrictions, and then queries IsInGrabList, IsInKillList or List. Going by the data rows, a
 * line's first character picks its list: 0 is grab artist, 1 grab song, 2 kill artist and 3 kill
 * song. The rest of the line, with its spaces kept, is the entry.
 */
#include "recorder/Restrictions.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace solvenar;

class tst_Restrictions : public QObject
{
    Q_OBJECT

private slots:
    void matching_data();
    void matching();
    void noListFileMeansEmptyLists();
    void aListTakesAtMostAThousandEntries();
    void loadsTheUnitsFileFromTheDataFolder();
};

namespace {

// Writes the bytes exactly as given, with no text-mode line-end conversion, so the CR LF and LF
// rows reach the parser unchanged; the file is closed when f goes out of scope.
void WriteFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

void tst_Restrictions::matching_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("song");
    QTest::addColumn<bool>("grab");
    QTest::addColumn<bool>("kill");

    // Each row gives the file bytes, the artist and song asked about, and the expected grab and
    // kill answers. A match is a case-insensitive substring, so "0beat" finds "THE BEATLES".
    QTest::newRow("a kill artist line, CR LF")
        << QByteArray("2Bad Band\r\n") << "Bad Band" << "Any" << false << true;
    QTest::newRow("LF line ends are read too")
        << QByteArray("3Awful Song\n0Good\n") << "Good" << "Awful Song" << true << true;
    QTest::newRow("case-insensitive substring, in the middle of a word")
        << QByteArray("0beat\r\n") << "THE BEATLES" << "" << true << false;
    QTest::newRow("a grab song entry")
        << QByteArray("1Yesterday\r\n") << "Someone" << "yesterday once more" << true << false;
    // "XBad", the empty line and "4Bad" each add nothing, so neither list matches "Bad".
    QTest::newRow("lines of letters and empty lines are skipped")
        << QByteArray("XBad\r\n\r\n4Bad\r\n") << "Bad" << "Bad" << false << false;
    // An empty entry is a substring of any non-empty text; the next row shows that it still does
    // not match an empty field.
    QTest::newRow("an empty grab-artist entry matches every artist that is not empty")
        << QByteArray("0\r\n") << "A" << "" << true << false;
    QTest::newRow("an empty entry does not match an empty artist")
        << QByteArray("0\r\n") << "" << "" << false << false;
    // {Blank}, written in exactly this case, stands for a field that is empty or holds only
    // spaces.
    QTest::newRow("{Blank} matches an artist of spaces")
        << QByteArray("2{Blank}\r\n") << "   " << "Song" << false << true;
    QTest::newRow("{Blank} matches an empty song")
        << QByteArray("3{Blank}\r\n") << "Art" << "" << false << true;
    QTest::newRow("{blank} in other case is no blank marker")
        << QByteArray("2{blank}\r\n") << "" << "" << false << false;
    QTest::newRow("{blank} in other case still matches as a text")
        << QByteArray("2{blank}\r\n") << "The {BLANK} Band" << "" << false << true;
    // The entry is " Band " with both spaces kept, and "The Band" does not contain it.
    QTest::newRow("the rest of the line is kept with its spaces")
        << QByteArray("2 Band \r\n") << "The Band" << "" << false << false;
    QTest::newRow("a non-empty entry is never found in an empty field")
        << QByteArray("1x\r\n3x\r\n") << "" << "" << false << false;
    // A line that is not valid UTF-8 is read in the 8-bit code page, and this is decided line by
    // line, as the third of these rows shows with both kinds in one file.
    QTest::newRow("a line an older release wrote in the 8-bit code page")
        << QByteArray("2Mot\xf6rhead\r\n") << QStringLiteral("Mot\u00f6rhead") << "" << false << true;
    QTest::newRow("an 8-bit line that ends in an accented letter keeps it")
        << QByteArray("2Beyonc\xe9\r\n") << "Beyonce" << "" << false << false;
    QTest::newRow("UTF-8 and 8-bit lines side by side")
        << QByteArray("0Caf\xc3\xa9\r\n2Mot\xf6rhead\r\n") << QStringLiteral("Caf\u00e9 & Mot\u00f6rhead") << ""
        << true << true;
    QTest::newRow("no list file entries match nothing")
        << QByteArray() << "Art" << "Song" << false << false;
}

void tst_Restrictions::matching()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, artist);
    QFETCH(QString, song);
    QFETCH(bool, grab);
    QFETCH(bool, kill);

    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("Restriction.txt"));
    WriteFile(path, file);
    // A fresh Restrictions is built for every row, so no row sees lists loaded by another.
    Restrictions lists;
    lists.LoadFrom(path);
    QCOMPARE(lists.IsInGrabList(artist, song), grab);
    QCOMPARE(lists.IsInKillList(artist, song), kill);
}

void tst_Restrictions::noListFileMeansEmptyLists()
{
    QTemporaryDir tmp;
    Restrictions lists;
    const QString path = tmp.filePath(QStringLiteral("Restriction.txt"));
    WriteFile(path, "0A\r\n");
    lists.LoadFrom(path);
    QCOMPARE(lists.List(0).size(), 1);
    // Loading a path where no file exists clears the entry read before, so every list ends up
    // empty.
    lists.LoadFrom(tmp.filePath(QStringLiteral("missing.txt")));
    for (int code = 0; code < Restrictions::ListCount; ++code)
        QCOMPARE(lists.List(code).size(), 0);
    QCOMPARE(lists.IsInGrabList(QStringLiteral("A"), QString()), false);
}

void tst_Restrictions::aListTakesAtMostAThousandEntries()
{
    QByteArray content;
    // The file holds 1001 kill-artist lines. The first 1000 are kept in file order and Name1001 is
    // dropped. The kill-song line after them still reaches its own list.
    for (int i = 1; i <= 1001; ++i)
        content += "2Name" + QByteArray::number(i) + "\r\n";
    content += "3Song\r\n";
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("Restriction.txt"));
    WriteFile(path, content);
    Restrictions lists;
    lists.LoadFrom(path);
    QCOMPARE(lists.List(2).size(), 1000);
    QCOMPARE(lists.List(2).last(), QStringLiteral("Name1000"));
    QCOMPARE(lists.List(3), QStringList{QStringLiteral("Song")});
    QCOMPARE(lists.IsInKillList(QStringLiteral("Name1001x"), QString()), true); // "Name1" is in it
}

void tst_Restrictions::loadsTheUnitsFileFromTheDataFolder()
{
    QTemporaryDir tmp;
    // XDG_DATA_HOME points the data folder into the temporary directory, so ListFilePath resolves
    // under it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.path()));
    Restrictions lists;
    lists.LoadRestrictions(QStringLiteral("2")); // creates the data folder; no file yet
    QCOMPARE(lists.List(0).size(), 0);
    // The unit text sits between "Restriction" and ".txt", inside the Solvenar data folder.
    QCOMPARE(Restrictions::ListFilePath(QStringLiteral("2")), tmp.path() + QStringLiteral("/Solvenar/Restriction2.txt"));
    WriteFile(Restrictions::ListFilePath(QStringLiteral("2")), "0Unit Two\r\n");
    lists.LoadRestrictions(QStringLiteral("2"));
    QCOMPARE(lists.IsInGrabList(QStringLiteral("unit two"), QString()), true);
    // An empty unit loads another path, which holds no file here, so the unit-two entry is gone.
    lists.LoadRestrictions(QString());
    QCOMPARE(lists.IsInGrabList(QStringLiteral("unit two"), QString()), false);
}

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_Restrictions)
#include "tst_Restrictions.moc"
