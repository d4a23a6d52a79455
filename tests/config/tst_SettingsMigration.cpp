/*
 * Tests TransferSettings, which moves settings from the older application name Ketterby to
 * Halvering, and data files from the older data folder to the newer one. In these tests the move
 * runs when the older section holds a MainTop that is not -1, text that is not a number included,
 * or when the older settings file cannot be read; otherwise the whole tree stays byte for byte the
 * same. Each test points HOME and XDG_DATA_HOME into a fresh temporary folder and roots the store
 * in its config subfolder. It then compares tree snapshots, key order in the ini files and file
 * contents after one or more runs.
 */
#include "config/SettingsMigration.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace solvenar;

namespace {

// Older application name, whose settings and data are moved away.
const QString Old = QStringLiteral("Ketterby");
// Newer application name, which receives them.
const QString New = QStringLiteral("Halvering");
const QString Section = QStringLiteral("Solvenar");

// Creates any missing parent folders before writing; a failing QVERIFY records the failure but
// returns only from this helper.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Gives the text <missing> when the file cannot be opened, so a missing file and an empty file
// compare differently.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file below a folder with its contents, to compare a whole tree before and after.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> files;
    // Folders and hidden files are included, so a folder that is added or removed, even an empty
    // one, changes the snapshot.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Folders map to a fixed marker instead of to contents.
        files.insert(path, QFileInfo(path).isDir() ? QByteArray("<dir>") : readFile(path));
    }
    return files;
}

// The keys of a settings file in file order.
QStringList keysOf(const SettingsStore &store, const QString &app)
{
    // Reads the raw file rather than going through the store, so the order of keys on disk can be
    // checked; each line with = counts, and its key is the text before the first =.
    QStringList keys;
    const QList<QByteArray> lines = readFile(store.filePath(app, Section)).split('\n');
    for (const QByteArray &line : lines)
        if (line.contains('='))
            keys << QString::fromUtf8(line.left(line.indexOf('=')));
    return keys;
}

} // namespace

class tst_SettingsMigration : public QObject
{
    Q_OBJECT

private slots:
    // HOME and XDG_DATA_HOME are redirected so that the data folders the migration touches lie
    // inside the temporary folder.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("HOME", m_dir->filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")).toUtf8());
        m_store = std::make_unique<SettingsStore>(m_dir->filePath(QStringLiteral("config")));
    }
    // Releases the store before the folder it lives in.
    void cleanup()
    {
        m_store.reset();
        m_dir.reset();
    }

    // The list is compared as text, so Preset10 comes before Preset2 and ScheduleChannel10 before
    // ScheduleChannel2.
    void theKeyListKeepsTheOlderReleasesOrder()
    {
        const QStringList &keys = migratedKeys();
        QCOMPARE(keys.size(), 134);
        // removeDuplicates returns the number it removed, so 0 means every key is distinct.
        QCOMPARE(QStringList(keys).removeDuplicates(), 0);
        QCOMPARE(keys.at(0), QStringLiteral("AdsVisible"));
        QCOMPARE(keys.at(30), QStringLiteral("PortNum"));
        QCOMPARE(keys.mid(31, 5), (QStringList{QStringLiteral("Preset1"), QStringLiteral("Preset10"),
                                               QStringLiteral("Preset11"), QStringLiteral("Preset12"),
                                               QStringLiteral("Preset2")}));
        QCOMPARE(keys.at(48), QStringLiteral("ScheduleChannel1"));
        QCOMPARE(keys.at(49), QStringLiteral("ScheduleChannel10"));
        QCOMPARE(keys.at(50), QStringLiteral("ScheduleChannel2"));
        QCOMPARE(keys.at(78), QStringLiteral("ScheduleLeft"));
        QCOMPARE(keys.at(119), QStringLiteral("ScheduleStartDate1"));
        QCOMPARE(keys.at(133), QStringLiteral("UseRestrictions"));
    }

    // A missing MainTop, or one that reads as -1 even with blanks around it, counts as no marker.
    void withoutTheMarkerNothingChanges_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::newRow("missing") << QString();
        QTest::newRow("minus one") << QStringLiteral("-1");
        QTest::newRow("minus one with blanks") << QStringLiteral(" -1 ");
    }
    // A null marker means MainTop is not written at all; the snapshot covers both settings and
    // data, so any write, move or removal is caught.
    void withoutTheMarkerNothingChanges()
    {
        QFETCH(QString, marker);
        if (!marker.isNull())
            QVERIFY(m_store->write(Old, Section, QStringLiteral("MainTop"), marker));
        QVERIFY(m_store->write(Old, Section, QStringLiteral("FileDir"), QStringLiteral("D:\\Old")));
        writeFile(m_dir->filePath(QStringLiteral("data/Ketterby Solvenar/ChannelList.txt")), "1\tOld\r\n");
        const auto before = snapshot(m_dir->path());
        TransferSettings(*m_store);
        QCOMPARE(snapshot(m_dir->path()), before);
    }

    // Listed keys move into the newer section after the keys already there, in the list's order. A
    // non-empty older value replaces a newer one, but an empty one does not, and it still leaves
    // the older section. Unlisted keys such as MP3_Bitrate stay where they were.
    void keysMoveInOrderAndTheRestStays()
    {
        // Written out of order at the older place; an unlisted key and an empty one among them.
        QVERIFY(m_store->write(Old, Section, QStringLiteral("SongDelay"), QStringLiteral("800")));
        QVERIFY(m_store->write(Old, Section, QStringLiteral("MP3_Bitrate"), QStringLiteral("320")));
        QVERIFY(m_store->write(Old, Section, QStringLiteral("Preset10"), QStringLiteral("10 - Ten")));
        QVERIFY(m_store->write(Old, Section, QStringLiteral("MainTop"), QStringLiteral("1200")));
        QVERIFY(m_store->write(Old, Section, QStringLiteral("FileDir"), QString()));
        QVERIFY(m_store->write(Old, Section, QStringLiteral("Preset2"), QStringLiteral("2 - Two")));
        QVERIFY(m_store->write(Old, Section, QStringLiteral("Channel"), QStringLiteral("20")));
        // The newer place already holds two of them: an older value replaces one, an empty one does not.
        QVERIFY(m_store->write(New, Section, QStringLiteral("FileDir"), QStringLiteral("/srv/music/")));
        QVERIFY(m_store->write(New, Section, QStringLiteral("Channel"), QStringLiteral("44")));

        TransferSettings(*m_store);

        // FileDir and Channel keep their places; the moved keys follow in list order, not in the
        // order they were written.
        QCOMPARE(keysOf(*m_store, New),
                 (QStringList{QStringLiteral("FileDir"), QStringLiteral("Channel"), QStringLiteral("MainTop"),
                              QStringLiteral("Preset10"), QStringLiteral("Preset2"), QStringLiteral("SongDelay")}));
        QCOMPARE(m_store->read(New, Section, QStringLiteral("FileDir"), {}), QStringLiteral("/srv/music/"));
        QCOMPARE(m_store->read(New, Section, QStringLiteral("Channel"), {}), QStringLiteral("20"));
        QCOMPARE(m_store->read(New, Section, QStringLiteral("MainTop"), {}), QStringLiteral("1200"));
        QCOMPARE(m_store->read(New, Section, QStringLiteral("Preset2"), {}), QStringLiteral("2 - Two"));
        // The older section stays with what was not listed.
        QCOMPARE(keysOf(*m_store, Old), QStringList{QStringLiteral("MP3_Bitrate")});
        // Only the section of the unit without a suffix is written, whatever unit starts.
        const QStringList sections = QDir(m_dir->filePath(QStringLiteral("config/Halvering")))
                                         .entryList(QStringList{QStringLiteral("*.ini")}, QDir::Files);
        // Solvenar.ini is the only settings file in the newer folder.
        QCOMPARE(sections, QStringList{QStringLiteral("Solvenar.ini")});

        // The next start finds no marker and changes nothing.
        const auto after = snapshot(m_dir->path());
        // MainTop has moved, so the older section holds no marker and this run changes nothing.
        TransferSettings(*m_store);
        QCOMPARE(snapshot(m_dir->path()), after);
    }

    // Text that is not a number still counts as the marker; MainTop moves and leaves the older
    // section.
    void aMarkerThatIsNoNumberStartsTheMove()
    {
        QVERIFY(m_store->write(Old, Section, QStringLiteral("MainTop"), QStringLiteral("abc")));
        QVERIFY(m_store->write(Old, Section, QStringLiteral("PortNum"), QStringLiteral("3")));
        TransferSettings(*m_store);
        QCOMPARE(m_store->read(New, Section, QStringLiteral("PortNum"), {}), QStringLiteral("3"));
        QVERIFY(!m_store->value(Old, Section, QStringLiteral("MainTop")));
    }

    void anOlderStoreThatCannotBeReadStartsTheMove_data()
    {
        QTest::addColumn<bool>("folder"); // a folder in the store file's place, else a file nobody may read
        QTest::newRow("a folder in its place") << true;
        QTest::newRow("no read permission") << false;
    }
    // Even with the older settings unreadable, the data files move and the older data folder is
    // removed; the newer settings keep their values, and the unreadable file is noted under
    // UnreadableOlderSettings.
    void anOlderStoreThatCannotBeReadStartsTheMove()
    {
        QFETCH(bool, folder);
        const QString path = m_store->filePath(Old, Section);
        if (folder) {
            QVERIFY(QDir().mkpath(path));
        } else {
            // The superuser ignores file permissions, so a file it cannot read cannot be set up.
            if (::geteuid() == 0)
                QSKIP("the superuser reads any file");
            QVERIFY(m_store->write(Old, Section, QStringLiteral("MainTop"), QStringLiteral("1200")));
            // Only the owner's write bit is left, so the file can no longer be opened for reading.
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        }
        QVERIFY(m_store->write(New, Section, QStringLiteral("Channel"), QStringLiteral("44")));
        const QString older = m_dir->filePath(QStringLiteral("data/Ketterby Solvenar"));
        const QString data = m_dir->filePath(QStringLiteral("data/Solvenar"));
        writeFile(older + QStringLiteral("/ChannelList.txt"), "1\tOld station\r\n");

        TransferSettings(*m_store);

        QCOMPARE(readFile(data + QStringLiteral("/ChannelList.txt")), QByteArray("1\tOld station\r\n"));
        QVERIFY(!QFileInfo::exists(older));
        // Nothing could be read to copy, and the newer settings stay as they were, beside the note of
        // the file that could not be read.
        QCOMPARE(keysOf(*m_store, New), (QStringList{QStringLiteral("Channel"), QStringLiteral("UnreadableOlderSettings")}));
        QCOMPARE(m_store->read(New, Section, QStringLiteral("Channel"), {}), QStringLiteral("44"));
        // Gives the owner read permission again before the temporary folder is removed.
        if (!folder)
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // An older release wrote its settings in the 8-bit code page: accented folders and presets
    // arrive as the same text, not as replacement characters.
    void valuesInTheOlderCodePageKeepTheirText()
    {
        // Written as raw bytes rather than through the store, so the values are in the older
        // single-byte encoding and not in UTF-8.
        writeFile(m_store->filePath(Old, Section),
                  "[Solvenar]\r\nMainTop=15\r\nFileDir=/home/jos\xe9/M\xfasica\\\r\nPreset1=20 - Caf\xe9\r\n");
        TransferSettings(*m_store);
        QCOMPARE(m_store->read(New, Section, QStringLiteral("FileDir"), {}), QStringLiteral("/home/jos\u00e9/M\u00fasica\\"));
        QCOMPARE(m_store->read(New, Section, QStringLiteral("Preset1"), {}), QStringLiteral("20 - Caf\u00e9"));
    }

    // When the newer file cannot be written, keys that have values stay in the older section,
    // while the empty Stereo leaves it all the same.
    void keysWhoseWriteFailsStayAtTheOlderPlace()
    {
        QVERIFY(m_store->write(Old, Section, QStringLiteral("MainTop"), QStringLiteral("15")));
        QVERIFY(m_store->write(Old, Section, QStringLiteral("Wholecut"), QStringLiteral("True")));
        QVERIFY(m_store->write(Old, Section, QStringLiteral("Stereo"), QString()));
        // A folder where the newer settings file should be: every write fails.
        QVERIFY(QDir().mkpath(m_store->filePath(New, Section)));
        TransferSettings(*m_store);
        QCOMPARE(keysOf(*m_store, Old), (QStringList{QStringLiteral("MainTop"), QStringLiteral("Wholecut")}));
    }

    // A MainTop of 0 is enough to start the move. Every regular file moves, names without a dot
    // included, the newer folder is created as needed and the emptied older folder is removed.
    void dataFilesMove()
    {
        QVERIFY(m_store->write(Old, Section, QStringLiteral("MainTop"), QStringLiteral("0")));
        const QString older = m_dir->filePath(QStringLiteral("data/Ketterby Solvenar"));
        const QString data = m_dir->filePath(QStringLiteral("data/Solvenar"));
        writeFile(older + QStringLiteral("/ChannelList.txt"), "1\tOld station\r\n");
        writeFile(older + QStringLiteral("/Restriction.txt"), "0Someone\r\n");
        writeFile(older + QStringLiteral("/README"), "no dot in the name\n");
        // The data folder does not exist yet.
        TransferSettings(*m_store);
        QCOMPARE(readFile(data + QStringLiteral("/ChannelList.txt")), QByteArray("1\tOld station\r\n"));
        QCOMPARE(readFile(data + QStringLiteral("/Restriction.txt")), QByteArray("0Someone\r\n"));
        QCOMPARE(readFile(data + QStringLiteral("/README")), QByteArray("no dot in the name\n"));
        QVERIFY(!QFileInfo::exists(older));
        // Exactly three files means that no temporary copy was left behind.
        QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden).size(), 3); // no temporary copies left
    }

    // A hidden file, a name the newer folder already has and a name taken there by a folder all
    // stay in the older folder, so that folder survives; the keys move regardless.
    void whatCannotMoveStaysWithItsFolder()
    {
        QVERIFY(m_store->write(Old, Section, QStringLiteral("MainTop"), QStringLiteral("0")));
        const QString older = m_dir->filePath(QStringLiteral("data/Ketterby Solvenar"));
        const QString data = m_dir->filePath(QStringLiteral("data/Solvenar"));
        writeFile(older + QStringLiteral("/.hidden"), "hidden");
        writeFile(older + QStringLiteral("/Solvenar.log"), "older log");
        writeFile(older + QStringLiteral("/ChannelList.txt"), "older list");
        writeFile(data + QStringLiteral("/Solvenar.log"), "newer log");
        // A folder under the name of a file: the copy cannot replace it, and neither side changes.
        QVERIFY(QDir().mkpath(data + QStringLiteral("/ChannelList.txt")));
        TransferSettings(*m_store);
        // The user's own file is never replaced; the older one stays where it was.
        QCOMPARE(readFile(data + QStringLiteral("/Solvenar.log")), QByteArray("newer log"));
        QCOMPARE(readFile(older + QStringLiteral("/Solvenar.log")), QByteArray("older log"));
        QCOMPARE(readFile(older + QStringLiteral("/ChannelList.txt")), QByteArray("older list"));
        QVERIFY(QFileInfo(data + QStringLiteral("/ChannelList.txt")).isDir());
        QCOMPARE(readFile(older + QStringLiteral("/.hidden")), QByteArray("hidden"));
        // Nothing was added to the newer folder beside its own log.
        QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Solvenar.log")});
        // The keys moved all the same.
        QVERIFY(!m_store->value(Old, Section, QStringLiteral("MainTop")));
    }

    // The older release still in use keeps writing its lists: what this release already has is the
    // user's, and a migration never takes it away.
    void aFileThisReleaseHasIsNeverReplaced()
    {
        // A newer file wins even when the older one differs, and the older copy stays; a file with
        // no newer counterpart still moves.
        QVERIFY(m_store->write(Old, Section, QStringLiteral("MainTop"), QStringLiteral("0")));
        const QString older = m_dir->filePath(QStringLiteral("data/Ketterby Solvenar"));
        const QString data = m_dir->filePath(QStringLiteral("data/Solvenar"));
        writeFile(older + QStringLiteral("/Restriction.txt"), "0Older entry\r\n");
        writeFile(older + QStringLiteral("/ChannelList.txt"), "1\tOld station\r\n");
        writeFile(data + QStringLiteral("/Restriction.txt"), "0Older entry\r\n0New entry\r\n");
        TransferSettings(*m_store);
        QCOMPARE(readFile(data + QStringLiteral("/Restriction.txt")), QByteArray("0Older entry\r\n0New entry\r\n"));
        QCOMPARE(readFile(older + QStringLiteral("/Restriction.txt")), QByteArray("0Older entry\r\n"));
        QCOMPARE(readFile(data + QStringLiteral("/ChannelList.txt")), QByteArray("1\tOld station\r\n"));
        QVERIFY(!QFileInfo::exists(older + QStringLiteral("/ChannelList.txt")));
        QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("ChannelList.txt"), QStringLiteral("Restriction.txt")}));
    }

    // A folder stands in the older settings file's place: even the superuser cannot read it as a file.
    void anUnreadableOlderStoreIsTriedAndToldOnce()
    {
        // The first run returns a message naming the unreadable path and records that path, and
        // data files still move without replacing newer ones.
        const QString olderSettings = m_store->filePath(Old, Section);
        QVERIFY(QDir().mkpath(olderSettings));
        const QString older = m_dir->filePath(QStringLiteral("data/Ketterby Solvenar"));
        const QString data = m_dir->filePath(QStringLiteral("data/Solvenar"));
        writeFile(older + QStringLiteral("/ChannelList.txt"), "1\tOld station\r\n");
        writeFile(older + QStringLiteral("/Restriction.txt"), "0Older entry\r\n");
        writeFile(data + QStringLiteral("/Restriction.txt"), "0New entry\r\n");

        const QString told = QStringLiteral("Could not read the older settings file ") + olderSettings
                             + QStringLiteral("; its settings were not moved");
        QCOMPARE(TransferSettings(*m_store), told);
        QCOMPARE(readFile(data + QStringLiteral("/ChannelList.txt")), QByteArray("1\tOld station\r\n"));
        QCOMPARE(readFile(data + QStringLiteral("/Restriction.txt")), QByteArray("0New entry\r\n"));
        QCOMPARE(m_store->read(New, Section, QStringLiteral("UnreadableOlderSettings"), {}), olderSettings);

        // The older release writes again; while its settings stay unreadable, later starts leave it all.
        writeFile(older + QStringLiteral("/Restriction.txt"), "0Older entry\r\n0Another older entry\r\n");
        writeFile(older + QStringLiteral("/Solvenar.log"), "older log");
        const auto before = snapshot(m_dir->path());
        // While UnreadableOlderSettings names the file and it stays unreadable, each run returns
        // an empty message and changes nothing, data written since included.
        QCOMPARE(TransferSettings(*m_store), QString());
        QCOMPARE(TransferSettings(*m_store), QString());
        QCOMPARE(snapshot(m_dir->path()), before);

        // Readable again, with its marker: the usual move, and a later failure is news again.
        QVERIFY(QDir(olderSettings).removeRecursively());
        // A readable file with a marker moves as usual, clears the note and moves the data files
        // the newer folder lacks.
        QVERIFY(m_store->write(Old, Section, QStringLiteral("MainTop"), QStringLiteral("300")));
        QCOMPARE(TransferSettings(*m_store), QString());
        QCOMPARE(m_store->read(New, Section, QStringLiteral("MainTop"), {}), QStringLiteral("300"));
        QVERIFY(!m_store->value(New, Section, QStringLiteral("UnreadableOlderSettings")));
        QCOMPARE(readFile(data + QStringLiteral("/Solvenar.log")), QByteArray("older log"));
        QCOMPARE(readFile(data + QStringLiteral("/Restriction.txt")), QByteArray("0New entry\r\n"));
        // Once the note is cleared, making the file unreadable again brings the message back, for
        // one run only.
        QVERIFY(QFile::remove(olderSettings));
        QVERIFY(QDir().mkpath(olderSettings));
        QCOMPARE(TransferSettings(*m_store), told);
        QCOMPARE(TransferSettings(*m_store), QString());
    }

private:
    // Destroyed in reverse order: the store before the folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_store;
};

// Runs without a GUI application, since none of these tests opens a window.
QTEST_GUILESS_MAIN(tst_SettingsMigration)
#include "tst_SettingsMigration.moc"
