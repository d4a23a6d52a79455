/*
 * Tests ChannelListFile's tab-separated, CR LF list file. The tests cover saving in channel-number
 * order, byte-exact round trips through its single-byte code page, the parsing of odd lines, the
 * row limit, the per-unit file name, and the cases in which SaveChannels deletes the file or
 * leaves it alone. init gives every test a fresh XDG_DATA_HOME with its Solvenar folder, so
 * filePath points into a clean directory. Tests that pass a ListingForTests also check the grid,
 * the selection and the IgnoreMove state that a load leaves behind.
 */
#include "receiver/AppState.h"
#include "receiver/ChannelListFile.h"
#include "receiver/ListingForTests.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace solvenar;
using solvenar::test::ListingForTests;

namespace {

void addRow(AppState &state, int number, const QString &name, const QString &genre)
{
    ChannelTable &t = state.table;
    const int row = ++t.ChannelCount;
    // Artist and song are filled and Seen is true, to show that a save writes neither of them: the
    // fields between name and genre stay empty.
    t.Channels[static_cast<size_t>(row)] = ChannelRecord{number, name, genre, QStringLiteral("Artist"),
                                                         QStringLiteral("Song"), true};
    t.ChannelIndex[static_cast<size_t>(number)] = row;
    t.Loaded = true; // as a receiver's answer leaves it
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A missing file reads as "<missing>", so a comparison fails with a readable value instead of
    // an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class tst_ChannelListFile : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void savesInChannelOrderByteForByte();
    void garbledTextsKeepOneLinePerChannel();
    void loadsWhatWasSaved();
    void keepsTheWindowsMarksByteForByte();
    void loadsLinesAsTheReceiverLinkKeepsThem_data();
    void loadsLinesAsTheReceiverLinkKeepsThem();
    void selectsTheTunedChannelsRow();
    void missingFileLeavesTheTableEmptyAndMovesIgnored();
    void readsNoMoreThanTheTableHolds();
    void garbageLoadsWithoutHarm();
    void unitSuffixNamesTheFile();
    void reloadDeletesInsteadOfSaving();
    void aTableNeverLoadedLeavesTheFileAsItWas();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_ChannelListFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qputenv("XDG_DATA_HOME", m_dir->path().toLocal8Bit());
    QVERIFY(QDir().mkpath(m_dir->path() + QStringLiteral("/Solvenar")));
}

void tst_ChannelListFile::savesInChannelOrderByteForByte()
{
    AppState state;
    // Rows are added as 5, 1, 44, 3 and must be written as 1, 3, 5, 44. The é is written as the
    // single byte 0xE9, "&" is kept, and channel 1 has an empty genre.
    addRow(state, 5, QStringLiteral("Five"), QStringLiteral("Pop"));
    addRow(state, 1, QStringLiteral("Preview"), QString());
    addRow(state, 44, QStringLiteral("Hits \xe9"), QStringLiteral("Top 40"));
    addRow(state, 3, QStringLiteral("Three"), QStringLiteral("Rock & Roll"));
    ChannelListFile file(state);
    file.SaveChannels();
    QCOMPARE(readAll(file.filePath()),
             QByteArray("1\tPreview\t\t\t\r\n3\tThree\t\t\tRock & Roll\r\n5\tFive\t\t\tPop\r\n44\tHits \xe9\t\t\tTop 40\r\n"));
    QCOMPARE(state.table.Channels[1].Number, 5); // the table itself keeps its order
}

void tst_ChannelListFile::garbledTextsKeepOneLinePerChannel()
{
    AppState state;
    addRow(state, 7, QStringLiteral("Odd\tName"), QStringLiteral("Pop\r\n9\tFake"));
    addRow(state, 8, QStringLiteral("Eight\n"), QStringLiteral("Jazz"));
    ChannelListFile file(state);
    file.SaveChannels();
    // Each tab, CR and LF inside a text becomes one space, so "Pop\r\n9\tFake" turns into "Pop  9
    // Fake" and cannot start a false line.
    QCOMPARE(readAll(file.filePath()), QByteArray("7\tOdd Name\t\t\tPop  9 Fake\r\n8\tEight \t\t\tJazz\r\n"));
}

void tst_ChannelListFile::loadsWhatWasSaved()
{
    AppState saved;
    addRow(saved, 20, QStringLiteral("Twenty"), QStringLiteral("Jazz"));
    addRow(saved, 8, QStringLiteral("Eight"), QStringLiteral("80s"));
    // Saved through a separate state; the load below starts from an empty table.
    ChannelListFile(saved).SaveChannels();

    AppState state;
    ListingForTests listing;
    ChannelListFile file(state, &listing);
    file.LoadChannels();
    QCOMPARE(state.table.ChannelCount, 2);
    QCOMPARE(state.table.recordOf(20).Name, QStringLiteral("Twenty"));
    QCOMPARE(state.table.recordOf(8).Genre, QStringLiteral("80s"));
    // Loaded records start unseen, with no artist or song; only number, name and genre come from
    // the file.
    QCOMPARE(state.table.recordOf(8).Seen, false);
    QCOMPARE(state.table.recordOf(8).Artist, QString());
    // Grid rows follow the file's line order, which the save made channel order.
    QCOMPARE(listing.column(0), (QStringList{QStringLiteral("8"), QStringLiteral("20")}));
    QCOMPARE(listing.column(1), (QStringList{QStringLiteral(" Eight"), QStringLiteral(" Twenty")}));
    QCOMPARE(listing.column(3), (QStringList{QStringLiteral(" "), QStringLiteral(" ")}));
    QCOMPARE(listing.column(4), (QStringList{QStringLiteral(" 80s"), QStringLiteral(" Jazz")}));
    QCOMPARE(listing.grid.FixedRows(), 1);
    // The header is set up once per load, and IgnoreMove is clear again once loading is done.
    QCOMPARE(listing.formSetups, 1);
    QCOMPARE(listing.ignoreMove, false);

    file.SaveChannels();
    // Saving what was loaded writes the same bytes again.
    QCOMPARE(readAll(file.filePath()), QByteArray("8\tEight\t\t\t80s\r\n20\tTwenty\t\t\tJazz\r\n"));
}

void tst_ChannelListFile::keepsTheWindowsMarksByteForByte()
{
    // High bytes of the code page; each one must come back as the same byte after a load and a
    // save.
    const QByteArray bytes("12\tDon\x92t Stop \x80\t\t\tR\x9A\x8F\xE9\r\n");
    AppState state;
    ChannelListFile file(state);
    writeAll(file.filePath(), bytes);
    file.LoadChannels();
    QCOMPARE(state.table.recordOf(12).Name, QStringLiteral("Don\u2019t Stop \u20AC"));
    // 0x8F has no character of its own and is kept as U+008F, so it too goes out as the same byte.
    QCOMPARE(state.table.recordOf(12).Genre, QStringLiteral("R\u0161\u008F\u00E9"));
    file.SaveChannels();
    QCOMPARE(readAll(file.filePath()), bytes);

    // What the code page cannot hold is written as "?".
    state.table.Channels[1].Name = QStringLiteral("\u2192 \U0001F3B5");
    file.SaveChannels();
    // The arrow becomes one "?", and so does the emoji, even though it takes two UTF-16 units.
    QCOMPARE(readAll(file.filePath()), QByteArray("12\t? ?\t\t\tR\x9A\x8F\xE9\r\n"));
}

void tst_ChannelListFile::loadsLinesAsTheReceiverLinkKeepsThem_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("genre");
    QTest::newRow("artist and title fields ignored")
        << QByteArray("44\tHits\tsome\ttext\tTop 40\r\n") << 1 << 44 << QStringLiteral("Hits") << QStringLiteral("Top 40");
    QTest::newRow("channel 1 keeps no genre") << QByteArray("1\tPreview\t\t\tInfo\r\n") << 1 << 1
                                              << QStringLiteral("Preview") << QString();
    QTest::newRow("short line leaves fields empty") << QByteArray("7\r\n") << 1 << 7 << QString() << QString();
    QTest::newRow("no number gives channel 0") << QByteArray("abc\tName\r\n") << 1 << 0 << QStringLiteral("Name")
                                               << QString();
    QTest::newRow("empty line gives channel 0") << QByteArray("\r\n") << 1 << 0 << QString() << QString();
    // 12.5 rounds to 12, the even neighbour.
    QTest::newRow("half rounds to even") << QByteArray("12.5\tX\r\n") << 1 << 12 << QStringLiteral("X") << QString();
    QTest::newRow("no final line end") << QByteArray("9\tNine\t\t\tG") << 1 << 9 << QStringLiteral("Nine")
                                                   << QStringLiteral("G");
    // Lines with a number above 1000 or below 0 add no row, so the table stays empty.
    QTest::newRow("number above 1000 skipped") << QByteArray("1001\tBig\r\n") << 0 << 0 << QString() << QString();
    QTest::newRow("negative number skipped") << QByteArray("-5\tNeg\r\n") << 0 << 0 << QString() << QString();
}

void tst_ChannelListFile::loadsLinesAsTheReceiverLinkKeepsThem()
{
    QFETCH(QByteArray, line);
    QFETCH(int, rows);
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(QString, genre);
    AppState state;
    ListingForTests listing;
    ChannelListFile file(state, &listing);
    writeAll(file.filePath(), line);
    file.LoadChannels();
    QCOMPARE(state.table.ChannelCount, rows);
    // The grid has a header row on top of the data rows.
    QCOMPARE(listing.grid.Rows(), rows + 1);
    if (rows == 0)
        return;
    const ChannelRecord &record = state.table.Channels[1];
    QCOMPARE(record.Number, number);
    QCOMPARE(record.Name, name);
    QCOMPARE(record.Genre, genre);
    // The index of the loaded number points at row 1, even when the number is 0.
    QCOMPARE(state.table.ChannelIndex[static_cast<size_t>(number)], 1);
    QCOMPARE(listing.grid.TextMatrix(1, 0), QString::number(number));
}

void tst_ChannelListFile::selectsTheTunedChannelsRow()
{
    AppState state;
    state.CurrentChannel = 30;
    ListingForTests listing;
    ChannelListFile file(state, &listing);
    // Channel 30 is on two lines, and the tuned channel is 30.
    writeAll(file.filePath(), "10\tA\t\t\t\r\n30\tB\t\t\t\r\n30\tB again\t\t\t\r\n");
    file.LoadChannels();
    // A channel on two lines gives two rows; the index names the later one.
    QCOMPARE(state.table.ChannelCount, 3);
    QCOMPARE(state.table.rowOf(30), 3);
    QCOMPARE(listing.grid.Row(), 3);
    QCOMPARE(listing.grid.Col(), 1);
    // The selection spans columns 1 to 4 of the tuned row.
    QCOMPARE(listing.grid.ColSel(), 4);
}

void tst_ChannelListFile::missingFileLeavesTheTableEmptyAndMovesIgnored()
{
    AppState state;
    ListingForTests listing;
    // The listing already has a data row; a missing file must not clear it.
    listing.grid.AddItem(QStringLiteral("3\t untouched"));
    ChannelListFile(state, &listing).LoadChannels();
    QCOMPARE(state.table.ChannelCount, 0);
    // With no file, the load returns before IgnoreMove is cleared again, so it stays set.
    QCOMPARE(listing.ignoreMove, true);
    QCOMPARE(listing.grid.Rows(), 2);
}

void tst_ChannelListFile::readsNoMoreThanTheTableHolds()
{
    AppState state;
    ChannelListFile file(state);
    QByteArray lines;
    // 1005 lines whose numbers repeat modulo 256; the count must stop at MaxRows.
    for (int i = 0; i < 1005; ++i)
        lines += QByteArray::number(i % 256) + "\tS\r\n";
    writeAll(file.filePath(), lines);
    file.LoadChannels();
    QCOMPARE(state.table.ChannelCount, ChannelTable::MaxRows);
}

void tst_ChannelListFile::garbageLoadsWithoutHarm()
{
    AppState state;
    ListingForTests listing;
    ChannelListFile file(state, &listing);
    QByteArray bytes;
    quint32 seed = 12345;
    for (int i = 0; i < 65536; ++i) {
        // A fixed seed makes the 64 KiB of noise the same on every run; each byte is the top byte
        // of the state.
        seed = seed * 1103515245u + 12345u;
        bytes += static_cast<char>(seed >> 24);
    }
    writeAll(file.filePath(), bytes);
    file.LoadChannels();
    const ChannelTable &t = state.table;
    QVERIFY(t.ChannelCount >= 1 && t.ChannelCount <= ChannelTable::MaxRows);
    QCOMPARE(listing.grid.Rows(), t.ChannelCount + 1);
    for (int row = 1; row <= t.ChannelCount; ++row) {
        const int n = t.Channels[static_cast<size_t>(row)].Number;
        QVERIFY(n >= 0 && n <= ChannelTable::MaxRows);
        // Duplicate numbers leave the index on the later row, so a row's own index entry is at or
        // after it.
        QVERIFY(t.rowOf(n) >= row);
    }
    file.SaveChannels();
    // The table was loaded, so a save still writes a file after loading noise.
    QVERIFY(QFile::exists(file.filePath()));
}

void tst_ChannelListFile::unitSuffixNamesTheFile()
{
    AppState state;
    addRow(state, 12, QStringLiteral("Twelve"), QStringLiteral("Pop"));
    ChannelListFile file(state);
    file.setMultiUnit(QStringLiteral("2"));
    // Unit "2" is appended to the file name; no file without the suffix is created.
    QCOMPARE(file.filePath(), m_dir->path() + QStringLiteral("/Solvenar/ChannelList2.txt"));
    file.SaveChannels();
    QVERIFY(QFile::exists(file.filePath()));
    QVERIFY(!QFile::exists(m_dir->path() + QStringLiteral("/Solvenar/ChannelList.txt")));

    AppState other;
    ChannelListFile reader(other);
    reader.setMultiUnit(QStringLiteral("2"));
    reader.LoadChannels();
    // A reader given the same suffix finds the file.
    QCOMPARE(other.table.recordOf(12).Name, QStringLiteral("Twelve"));
}

void tst_ChannelListFile::reloadDeletesInsteadOfSaving()
{
    AppState state;
    addRow(state, 12, QStringLiteral("Twelve"), QStringLiteral("Pop"));
    state.ReloadChannels = true;
    ChannelListFile file(state);
    // With ReloadChannels set, a save deletes the file instead of writing one, and with no file it
    // does nothing.
    file.SaveChannels(); // no file yet: nothing to delete, nothing written
    QVERIFY(!QFile::exists(file.filePath()));
    writeAll(file.filePath(), "1\tOld\t\t\t\r\n");
    file.SaveChannels();
    QVERIFY(!QFile::exists(file.filePath()));
}

void tst_ChannelListFile::aTableNeverLoadedLeavesTheFileAsItWas()
{
    const QByteArray bytes("1\tPreview\t\t\t\r\n20\tTwenty\t\t\tJazz\r\n");
    AppState state;
    ChannelListFile file(state);
    writeAll(file.filePath(), bytes);
    // Loaded is still false, so the save returns without touching the file.
    file.SaveChannels(); // an early end: neither the file nor the receiver filled the table
    QCOMPARE(readAll(file.filePath()), bytes);

    // Once loaded, the table is saved again, also when it is unchanged.
    file.LoadChannels();
    QVERIFY(state.table.Loaded);
    QFile::remove(file.filePath());
    file.SaveChannels();
    // The file was removed, and the save writes the loaded table back as the same bytes.
    QCOMPARE(readAll(file.filePath()), bytes);
}

QTEST_MAIN(tst_ChannelListFile)
#include "tst_ChannelListFile.moc"
