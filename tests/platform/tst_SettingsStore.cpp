/*
 * Checks SettingsStore against the file contract its callers rely on. It covers defaults for
 * missing keys, values kept verbatim, case-blind keys that keep their first spelling, and a layout
 * of one section header followed by key=value lines. It also checks that lines no write addresses
 * survive byte for byte, that lines not in UTF-8 fall back to an 8-bit code page, and that values
 * the format cannot hold are refused. Concurrent stores and edits made on disk must agree. Every
 * test builds its store on m_dir, whose path follows m_tmp, a fresh QTemporaryDir that init()
 * makes before each test.
 */
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <unistd.h>

using namespace solvenar;

namespace {
const QString App = QStringLiteral("Halvering");
const QString Sec = QStringLiteral("Solvenar");

// Returns the file's raw bytes, or an empty array when it cannot be opened, so a missing file
// compares as empty instead of failing here.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class tst_SettingsStore : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row; replacing m_tmp destroys the previous
    // temporary folder with its files, so each test starts from an empty store.
    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
    }

    void missingKeyReadsTheDefault()
    {
        SettingsStore store(m_dir.path());
        // A key never written gives back the caller's default, while value() reports no value at
        // all instead of a default.
        QCOMPARE(store.read(App, Sec, QStringLiteral("Channel"), QStringLiteral("44")), QStringLiteral("44"));
        QVERIFY(!store.value(App, Sec, QStringLiteral("Channel")).has_value());
    }

    void valuesAreKeptVerbatim_data()
    {
        // Rows hold characters an INI reader could treat specially: backslashes, '=', surrounding
        // blanks, '%', '#', ';' and brackets, quotes, non-ASCII letters and the empty string.
        QTest::addColumn<QString>("value");
        QTest::newRow("template with backslashes") << QStringLiteral("%g\\%c - %t\\%a - %s");
        QTest::newRow("equals signs") << QStringLiteral("a=b==c");
        QTest::newRow("leading and trailing blanks") << QStringLiteral("  two blanks  ");
        QTest::newRow("percent and hash") << QStringLiteral("Card#1%Other#2%");
        QTest::newRow("empty") << QString();
        QTest::newRow("semicolon and bracket") << QStringLiteral(";[x]");
        QTest::newRow("non-ASCII") << QStringLiteral("Bj\u00f6rk \u2013 J\u00f3ga");
        QTest::newRow("quotes") << QStringLiteral("\"quoted\" 'single'");
    }
    void valuesAreKeptVerbatim()
    {
        QFETCH(QString, value);
        SettingsStore store(m_dir.path());
        QVERIFY(store.write(App, Sec, QStringLiteral("FilenameFormat"), value));
        // A separate store object on the same folder reads the value back, so the value must come
        // back unchanged through the file.
        QCOMPARE(SettingsStore(m_dir.path()).read(App, Sec, QStringLiteral("FilenameFormat"), QStringLiteral("x")), value);
    }

    void keysCompareWithoutCaseAndKeepTheFirstSpelling()
    {
        SettingsStore store(m_dir.path());
        QVERIFY(store.write(App, Sec, QStringLiteral("MainTop"), QStringLiteral("100")));
        // The second write uses another spelling of the same key, so it replaces the value; the
        // file check below shows one line that keeps the first spelling MainTop.
        QVERIFY(store.write(App, Sec, QStringLiteral("MAINTOP"), QStringLiteral("200")));
        QCOMPARE(store.read(App, Sec, QStringLiteral("maintop"), QString()), QStringLiteral("200"));
        QCOMPARE(fileBytes(store.filePath(App, Sec)), QByteArray("[Solvenar]\nMainTop=200\n"));
    }

    void fileLayoutIsSectionHeaderThenOneKeyPerLine()
    {
        SettingsStore store(m_dir.path());
        // The path is the base folder, then the app name as a folder, then the section name with
        // ".ini".
        QCOMPARE(store.filePath(App, Sec), m_dir.path() + QStringLiteral("/Halvering/Solvenar.ini"));
        QVERIFY(store.write(App, Sec, QStringLiteral("A"), QStringLiteral("1")));
        QVERIFY(store.write(App, Sec, QStringLiteral("B"), QStringLiteral("2")));
        QCOMPARE(fileBytes(store.filePath(App, Sec)), QByteArray("[Solvenar]\nA=1\nB=2\n"));
    }

    void handWrittenFilesAreRead()
    {
        SettingsStore store(m_dir.path());
        QDir().mkpath(m_dir.path() + QStringLiteral("/Halvering"));
        QFile f(store.filePath(App, Sec));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file has CRLF line ends, a comment line, a line without '=', a blank line, and one
        // key twice in two spellings.
        f.write("[Solvenar]\r\n; a comment=1\r\nno equals sign\r\n\r\nChannel=52\r\nchannel=60\r\n");
        f.close();
        // With duplicates the first matching line wins: CHANNEL finds Channel=52, not channel=60.
        QCOMPARE(store.read(App, Sec, QStringLiteral("CHANNEL"), QString()), QStringLiteral("52"));
        // A line that starts with ';' is a comment, so its text before '=' is no key and the
        // default comes back.
        QCOMPARE(store.read(App, Sec, QStringLiteral("; a comment"), QStringLiteral("d")), QStringLiteral("d"));
        // A write keeps the lines it does not address.
        QVERIFY(store.write(App, Sec, QStringLiteral("Other"), QStringLiteral("x")));
        // The rewrite turns CRLF into LF but keeps the comment, the stray line, the blank line and
        // both duplicates in order, and appends the new key at the end.
        QCOMPARE(fileBytes(store.filePath(App, Sec)),
                 QByteArray("[Solvenar]\n; a comment=1\nno equals sign\n\nChannel=52\nchannel=60\nOther=x\n"));
    }

    void linesNotAddressedStayByteForByte()
    {
        SettingsStore store(m_dir.path());
        QDir().mkpath(m_dir.path() + QStringLiteral("/Halvering"));
        QFile f(store.filePath(App, Sec));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One line holds a byte that is not valid UTF-8, on a line the write below does not
        // address.
        f.write("[Solvenar]\nPreset1=caf\xe9 latin-1\nChannel=1\n");
        f.close();
        QVERIFY(store.write(App, Sec, QStringLiteral("channel"), QStringLiteral("2")));
        // Only Channel's value changes, under its existing spelling; the 8-bit line is written
        // back with its byte unchanged instead of re-encoded.
        QCOMPARE(fileBytes(store.filePath(App, Sec)), QByteArray("[Solvenar]\nPreset1=caf\xe9 latin-1\nChannel=2\n"));
    }

    // A line that is not UTF-8 (an older release's 8-bit code page, an editor's Latin-1) keeps its
    // accented letters; the file's other lines read as they are.
    void linesNotInUtf8ReadInTheEightBitCodePage()
    {
        SettingsStore store(m_dir.path());
        QDir().mkpath(m_dir.path() + QStringLiteral("/Halvering"));
        QFile f(store.filePath(App, Sec));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first line is 8-bit, the second valid UTF-8 and the third has 8-bit letters in the
        // key itself; each must decode on its own.
        f.write("[Solvenar]\nFileDir=/home/jos\xe9/M\xfasica\nPreset1=20 - Caf\xc3\xa9\n\xc9t\xe9=1\n");
        f.close();
        QCOMPARE(store.read(App, Sec, QStringLiteral("FileDir"), QString()), QStringLiteral("/home/jos\u00e9/M\u00fasica"));
        QCOMPARE(store.read(App, Sec, QStringLiteral("Preset1"), QString()), QStringLiteral("20 - Caf\u00e9"));
        // Lookup also matches a key whose letters came from the 8-bit code page.
        QCOMPARE(store.read(App, Sec, QStringLiteral("\u00c9t\u00e9"), QString()), QStringLiteral("1"));
    }

    void sectionsAreKeptApart()
    {
        SettingsStore store(m_dir.path());
        const QString unit2 = QStringLiteral("Solvenar2");
        QVERIFY(store.write(App, Sec, QStringLiteral("Channel"), QStringLiteral("10")));
        QVERIFY(store.write(App, unit2, QStringLiteral("Channel"), QStringLiteral("20")));
        QCOMPARE(store.read(App, Sec, QStringLiteral("Channel"), QString()), QStringLiteral("10"));
        QCOMPARE(store.read(App, unit2, QStringLiteral("Channel"), QString()), QStringLiteral("20"));
        // Sections of one app are kept apart, and an app never written reads the default.
        QCOMPARE(store.read(QStringLiteral("Ketterby"), Sec, QStringLiteral("Channel"), QStringLiteral("-")), QStringLiteral("-"));
    }

    void removeDeletesTheKeyWhateverItsCase()
    {
        SettingsStore store(m_dir.path());
        QVERIFY(store.write(App, Sec, QStringLiteral("Preset1"), QStringLiteral("8 - Eighties")));
        QVERIFY(store.write(App, Sec, QStringLiteral("Preset2"), QStringLiteral("20")));
        // Removal matches the key without regard to case and leaves the other keys in place.
        QVERIFY(store.remove(App, Sec, QStringLiteral("PRESET1")));
        QCOMPARE(store.read(App, Sec, QStringLiteral("Preset1"), QStringLiteral("gone")), QStringLiteral("gone"));
        QCOMPARE(store.read(App, Sec, QStringLiteral("Preset2"), QString()), QStringLiteral("20"));
        // Removing a key that does not exist still reports success.
        QVERIFY(store.remove(App, Sec, QStringLiteral("NeverThere")));
    }

    void unreadableFileReadsDefaultsAndRefusesWrites()
    {
        SettingsStore store(m_dir.path());
        QVERIFY(store.write(App, Sec, QStringLiteral("Channel"), QStringLiteral("10")));
        const QString path = store.filePath(App, Sec);
        if (geteuid() == 0) {
            // Permissions do not stop the superuser: a folder in the file's place is unreadable to all.
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir().mkdir(path));
        } else {
            // Clearing every permission bit makes the file unreadable and unwritable to its owner.
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        }
        // An unreadable file reads as the default; the write and remove below report failure, and
        // the restored file still holds 10, so neither replaced the file's content.
        QCOMPARE(store.read(App, Sec, QStringLiteral("Channel"), QStringLiteral("44")), QStringLiteral("44"));
        QVERIFY(!store.write(App, Sec, QStringLiteral("Channel"), QStringLiteral("12")));
        QVERIFY(!store.remove(App, Sec, QStringLiteral("Channel")));
        // Only without root can the permissions be restored and the old value checked again.
        if (geteuid() != 0) {
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QCOMPARE(store.read(App, Sec, QStringLiteral("Channel"), QString()), QStringLiteral("10"));
        }
    }

    void linesTheFormatCannotHoldAreRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // A line break would split the value into a second line, here one that reads as key b; '='
        // in a key would move the split point; an empty key gives no key at all.
        QTest::newRow("line break in value") << QStringLiteral("K") << QStringLiteral("a\nb=c");
        QTest::newRow("carriage return in value") << QStringLiteral("K") << QStringLiteral("a\r");
        QTest::newRow("equals in key") << QStringLiteral("K=1") << QStringLiteral("v");
        QTest::newRow("empty key") << QString() << QStringLiteral("v");
    }
    void linesTheFormatCannotHoldAreRefused()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        SettingsStore store(m_dir.path());
        QVERIFY(!store.write(App, Sec, key, value));
        // A refused write creates no file at all.
        QVERIFY(!QFile::exists(store.filePath(App, Sec)));
    }

    void sectionNamesCannotLeaveTheStore()
    {
        SettingsStore store(m_dir.path());
        // Names with ".." would climb out of the base folder, so both a section name and an app
        // name of this kind are refused.
        QVERIFY(!store.write(App, QStringLiteral("../../evil"), QStringLiteral("K"), QStringLiteral("v")));
        QVERIFY(!store.write(QStringLiteral(".."), Sec, QStringLiteral("K"), QStringLiteral("v")));
    }

    void twoStoresWritingDifferentKeysKeepBoth()
    {
        SettingsStore first(m_dir.path());
        SettingsStore second(m_dir.path());
        bool firstOk = true;
        bool secondOk = true;
        // Two writers at the same time, as two units or two windows would be.
        std::unique_ptr<QThread> a(QThread::create([&] {
            for (int i = 0; i < 50; ++i)
                firstOk = first.write(App, Sec, QStringLiteral("First%1").arg(i), QString::number(i)) && firstOk;
        }));
        std::unique_ptr<QThread> b(QThread::create([&] {
            for (int i = 0; i < 50; ++i)
                secondOk = second.write(App, Sec, QStringLiteral("Second%1").arg(i), QString::number(-i)) && secondOk;
        }));
        a->start();
        b->start();
        // A two-minute limit per thread turns a deadlock into a failure instead of a hang.
        QVERIFY(a->wait(120000));
        QVERIFY(b->wait(120000));
        QVERIFY(firstOk);
        QVERIFY(secondOk);
        for (int i = 0; i < 50; ++i) {
            // Lower-case names also check case-blind lookup, and each store must read the other's
            // keys.
            QCOMPARE(first.read(App, Sec, QStringLiteral("second%1").arg(i), QString()), QString::number(-i));
            QCOMPARE(second.read(App, Sec, QStringLiteral("first%1").arg(i), QString()), QString::number(i));
        }
    }

    // A large file is read once for all the keys start-up asks for, and a write does not read it
    // again: the store keeps what it read and what it wrote.
    void aLargeFileIsReadOnce()
    {
        SettingsStore store(m_dir.path());
        const QString path = store.filePath(App, Sec);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QByteArray bytes = "[Solvenar]\r\n";
        for (int n = 0; n < 100000; ++n)
            bytes += "Leftover" + QByteArray::number(n) + "=some value\r\n";
        // After 100,000 short lines comes a value of 4 << 20 = 4,194,304 bytes, then duplicate
        // channel lines and an 8-bit path, so the reads must reach the file's tail.
        bytes += "Notes=" + QByteArray(4 << 20, 'x') + "\r\nchannel=52\r\nChannel=60\r\nFileDir=/home/jos\xe9\r\n";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        // Two rounds of reads, with 200 missing keys each, must all come from a single load;
        // fileLoads() counts how often the file was read.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(store.read(App, Sec, QStringLiteral("CHANNEL"), QString()), QStringLiteral("52"));
            QCOMPARE(store.read(App, Sec, QStringLiteral("FileDir"), QString()), QStringLiteral("/home/jos\u00e9"));
            QCOMPARE(store.read(App, Sec, QStringLiteral("leftover99999"), QString()), QStringLiteral("some value"));
            QCOMPARE(store.read(App, Sec, QStringLiteral("Notes"), QString()).size(), qsizetype(4 << 20));
            for (int n = 0; n < 200; ++n)
                QCOMPARE(store.read(App, Sec, QStringLiteral("Missing%1").arg(n), QStringLiteral("d")), QStringLiteral("d"));
        }
        QCOMPARE(store.fileLoads(), 1);

        // The store's own writes and removal must not trigger another load, which the second
        // fileLoads() check confirms.
        QVERIFY(store.write(App, Sec, QStringLiteral("channel"), QStringLiteral("20")));
        QVERIFY(store.write(App, Sec, QStringLiteral("MainTop"), QStringLiteral("1200")));
        QVERIFY(store.remove(App, Sec, QStringLiteral("Leftover5")));
        QCOMPARE(store.read(App, Sec, QStringLiteral("Channel"), QString()), QStringLiteral("20"));
        QCOMPARE(store.read(App, Sec, QStringLiteral("maintop"), QString()), QStringLiteral("1200"));
        QCOMPARE(store.read(App, Sec, QStringLiteral("Leftover5"), QStringLiteral("gone")), QStringLiteral("gone"));
        QCOMPARE(store.read(App, Sec, QStringLiteral("Leftover6"), QString()), QStringLiteral("some value"));
        QCOMPARE(store.fileLoads(), 1);

        // What reached the file is the file as it was, with the three changes, in LF lines.
        QByteArray expected = bytes;
        // The expected file is built from the input: CRLF becomes LF, the first duplicate
        // (lower-case channel) takes the new value while Channel=60 stays, Leftover5's line goes,
        // and MainTop is appended last.
        expected.replace("\r\n", "\n");
        expected.replace("\nchannel=52\n", "\nchannel=20\n");
        expected.replace("\nLeftover5=some value\n", "\n");
        expected += "MainTop=1200\n";
        QCOMPARE(fileBytes(path), expected);
        // A fresh store confirms that the new value reached the disk.
        QCOMPARE(SettingsStore(m_dir.path()).read(App, Sec, QStringLiteral("channel"), QString()), QStringLiteral("20"));
    }

    // What another unit, window or editor changed in the file is seen at the next read, also when
    // the file keeps its size or its place on disk.
    void changesOnDiskAreSeen()
    {
        SettingsStore store(m_dir.path());
        SettingsStore other(m_dir.path());
        const QString path = store.filePath(App, Sec);
        QVERIFY(store.write(App, Sec, QStringLiteral("Channel"), QStringLiteral("10")));
        QCOMPARE(store.read(App, Sec, QStringLiteral("Channel"), QString()), QStringLiteral("10"));

        QVERIFY(other.write(App, Sec, QStringLiteral("Channel"), QStringLiteral("11")));
        // Another store's write must show in this store's next read, although this store had
        // already read the file.
        QCOMPARE(store.read(App, Sec, QStringLiteral("Channel"), QString()), QStringLiteral("11"));

        // Rewritten in place, same size.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The trailing "11\n" of Channel=11 is overwritten with "12\n", so the file keeps its
        // size.
        QVERIFY(f.seek(f.size() - 3));
        f.write("12\n");
        f.close();
        QCOMPARE(store.read(App, Sec, QStringLiteral("Channel"), QString()), QStringLiteral("12"));

        // A write after another's keeps the other's key.
        QVERIFY(other.write(App, Sec, QStringLiteral("Preset1"), QStringLiteral("8 - Eighties")));
        // This store's write must carry over the other store's Preset1; the file shows Channel
        // updated in place and Preset1 still after it.
        QVERIFY(store.write(App, Sec, QStringLiteral("Channel"), QStringLiteral("13")));
        QCOMPARE(other.read(App, Sec, QStringLiteral("Preset1"), QString()), QStringLiteral("8 - Eighties"));
        QCOMPARE(fileBytes(path), QByteArray("[Solvenar]\nChannel=13\nPreset1=8 - Eighties\n"));

        QVERIFY(QFile::remove(path));
        // A deleted file reads as the default, and a file recreated under the same name is read
        // again.
        QCOMPARE(store.read(App, Sec, QStringLiteral("Channel"), QStringLiteral("gone")), QStringLiteral("gone"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Solvenar]\nChannel=14\n");
        f.close();
        QCOMPARE(store.read(App, Sec, QStringLiteral("Channel"), QString()), QStringLiteral("14"));
    }

    void sectionObjectAddressesItsSection()
    {
        SettingsStore store(m_dir.path());
        // The section object binds store, app and section, so its read and write take only a key;
        // its writes land in the file the store itself reads.
        SettingsSection section(store, App, QStringLiteral("Solvenar3"));
        QVERIFY(section.write(QStringLiteral("FileFormat"), QStringLiteral("OGG")));
        QCOMPARE(store.read(App, QStringLiteral("Solvenar3"), QStringLiteral("fileformat"), QString()), QStringLiteral("OGG"));
        QCOMPARE(section.read(QStringLiteral("Missing"), QStringLiteral("MP3")), QStringLiteral("MP3"));
    }

    void defaultBaseFollowsXdgConfigHome()
    {
        // An absolute XDG_CONFIG_HOME becomes the base folder; a relative one is ignored in favour
        // of ~/.config, as the XDG base directory rules require.
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        QCOMPARE(SettingsStore().baseFolder(), m_dir.path());
        qputenv("XDG_CONFIG_HOME", "relative/ignored");
        QCOMPARE(SettingsStore().baseFolder(), QDir::homePath() + QStringLiteral("/.config"));
        qunsetenv("XDG_CONFIG_HOME");
    }

private:
    // Holds a reference to m_tmp instead of a folder, so m_dir.path() always follows the
    // QTemporaryDir that init() made last.
    struct Dir
    {
        const std::unique_ptr<QTemporaryDir> &tmp;
        QString path() const { return tmp->path(); }
    };
    std::unique_ptr<QTemporaryDir> m_tmp;
    Dir m_dir{m_tmp};
};

QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_SettingsStore.moc"
