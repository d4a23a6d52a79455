/*
 * Checks how capture files are named and numbered, through the naming functions called on a
 * CaptureRecord. NameSong fills the record's Dir, FullName, Ext, Artist and Song from a template
 * and the receiver's values, and creates the folders it names. CaptureFileName and FinalName then
 * build paths from those fields. FreeName counts the name up until no file with the final name
 * exists. Every case runs in a fresh temporary folder, so only the files a row creates are
 * present.
 */
#include "recorder/FileNaming.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace solvenar;

namespace {
// Turns a list of literals into a QStringList so each data row can name the files it needs present
// before FreeName runs.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << QString::fromUtf8(n);
    return out;
}
} // namespace

class tst_FileNaming : public QObject
{
    Q_OBJECT

private slots:
    void namesTheSongFromTheTemplate_data();
    void namesTheSongFromTheTemplate();
    void captureAndFinalNames();
    void emptyOutputFolderIsTheDefaultOne();
    void duplicateNumbering_data();
    void duplicateNumbering();
};

void tst_FileNaming::namesTheSongFromTheTemplate_data()
{
    QTest::addColumn<QString>("filenameFormat");
    QTest::addColumn<QString>("fileDir"); // appended to the test folder
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("song");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("genre");
    QTest::addColumn<int>("recorded");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("dir");  // below the test folder
    QTest::addColumn<QString>("name"); // the file name, no extension
    QTest::addColumn<QString>("ext");

    // The default template, with backslashes as folder breaks: the genre folder, then the channel
    // and station folder, then the artist and song file name.
    const QString def = QStringLiteral("%g\\%c - %t\\%a - %s");
    // Both ':' and '?' in values become '-', and the channel number 20 set by the test fills %c.
    QTest::newRow("the default template, forbidden characters become '-'")
        << def << "/Music/" << "Band: Live" << "What?" << "Station One" << "Rock" << 0 << "MP3"
        << "/Music/Rock/20 - Station One/" << "Band- Live - What-" << "mp3";
    // %d prints SessionStart as date and minutes with the seconds dropped, so 23:59:30 on the last
    // day of 2004 gives 20041231_2359, and %n pads Recorded to three digits, so 7 gives 007.
    QTest::newRow("every token, found without regard to case")
        << "%A_%S_%C_%T_%G_%D_%N" << "/" << "Art" << "Tit" << "Sta" << "Gen" << 7 << "WAV"
        << "/" << "Art_Tit_20_Sta_Gen_20041231_2359_007" << "wav";
    QTest::newRow("the counter keeps more than three digits")
        << "%n" << "/" << "" << "" << "" << "" << 1234 << "OGG" << "/" << "1234" << "ogg";
    // The artist holds fifteen characters that are not allowed in names, and one letter, so the
    // name comes out as fifteen dashes followed by x.
    QTest::newRow("all fifteen characters")
        << "%a" << "/" << "|<>^+=?/\":;*$%@x" << "" << "" << "" << 0 << "RAW"
        << "/" << "---------------x" << "raw";
    QTest::newRow("a backslash in a value never starts a folder")
        << "%a\\%s" << "/" << "AC\\DC" << "Back\\In Black" << "" << "" << 0 << "MP3"
        << "/AC-DC/" << "Back-In Black" << "mp3";
    // The tab, the \x01 and the newline are removed rather than replaced, so "A\tB" gives "AB" and
    // no folder break comes from them.
    QTest::newRow("control characters of the receiver are dropped, a tab makes no folder")
        << "%a - %s" << "/" << "A\tB" << "C\x01" "D\nE" << "" << "" << 0 << "MP3"
        << "/" << "AB - CDE" << "mp3";
    // Values are put in once and not scanned again for tokens, so "x%cy" in a title keeps no
    // channel number, and its '%' becomes '-' like any other character that is not allowed.
    QTest::newRow("a title holding a token's text goes in as it stands")
        << "%a - %s" << "/" << "Art" << "100%Natural x%cy" << "" << "" << 0 << "MP3" << "/"
        << "Art - 100-Natural x-cy" << "mp3";
    // The artist's "%s" is not filled with the song: its '%' becomes '-' and the text stays "-s".
    QTest::newRow("an artist holding an earlier token's text goes in as it stands")
        << "%n %a - %s" << "/" << "%s" << "Tit" << "" << "" << 3 << "MP3" << "/" << "003 -s - Tit" << "mp3";
    // The song value is empty, so the last part is empty, and the name comes out as "1", the same
    // result CountUp gives an empty FullName.
    QTest::newRow("an empty last part names the song 1")
        << "%a\\%s" << "/" << "A" << "" << "" << "" << 0 << "WAV" << "/A/" << "1" << "wav";
    QTest::newRow("a misspelt token's percent sign becomes '-'")
        << "%x %a" << "/" << "Art" << "" << "" << "" << 0 << "MP3" << "/" << "-x Art" << "mp3";
    QTest::newRow("a template without folders puts the song into the output folder")
        << "%a - %s" << "/Out/" << "Art" << "Tit" << "" << "" << 0 << "VOX" << "/Out/" << "Art - Tit" << "vox";
    // FileDir is joined to the first folder with nothing in between, so "/Music" plus "Rock"
    // becomes the single folder "MusicRock".
    QTest::newRow("an output folder without a final separator runs into the first folder")
        << "%g\\%a" << "/Music" << "Art" << "" << "" << "Rock" << 0 << "MP3" << "/MusicRock/" << "Art" << "mp3";
    QTest::newRow("a stored output folder with backslashes is a real path")
        << "%g\\%a" << "\\Music\\" << "Art" << "" << "" << "Rock" << 0 << "G726" << "/Music/Rock/" << "Art" << "g726";
    QTest::newRow("runs of separators shrink to one")
        << "%g\\\\\\%a" << "//Music//" << "Art" << "" << "" << "Rock" << 0 << "MP3" << "/Music/Rock/" << "Art" << "mp3";
    // The folder "  Spaced  " loses its blanks, but the file name "Art " keeps its trailing blank,
    // because only folder parts are trimmed.
    QTest::newRow("folder names are trimmed, and the song goes into the trimmed folder")
        << "%t\\%a" << "/" << "Art " << "" << "  Spaced  " << "" << 0 << "MP3" << "/Spaced/" << "Art " << "mp3";
    // Each of "..", " .. " and "." becomes "-", so all three parts stay below /Out/ instead of
    // walking up out of it.
    QTest::newRow("a '..' from the receiver cannot climb out of the output folder")
        << "%a\\%s\\%t" << "/Out/" << ".." << " .. " << "." << "" << 0 << "MP3" << "/Out/-/-/" << "-" << "mp3";
    QTest::newRow("a folder of blanks only is no folder")
        << "%g\\%a" << "/" << "Art" << "" << "" << "   " << 0 << "MP3" << "/" << "Art" << "mp3";
    // With every value empty, the genre folder is blank and dropped, the channel folder "20 - " is
    // trimmed to "20 -", and the untrimmed file name " - " is left.
    QTest::newRow("empty values leave their token empty")
        << def << "/" << "" << "" << "" << "" << 0 << "MP3" << "/20 -/" << " - " << "mp3";
}

void tst_FileNaming::namesTheSongFromTheTemplate()
{
    QFETCH(QString, filenameFormat);
    QFETCH(QString, fileDir);
    QFETCH(QString, artist);
    QFETCH(QString, song);
    QFETCH(QString, station);
    QFETCH(QString, genre);
    QFETCH(int, recorded);
    QFETCH(QString, format);
    QFETCH(QString, dir);
    QFETCH(QString, name);
    QFETCH(QString, ext);

    // A fresh folder for each row, so the exists check below proves that NameSong itself created
    // the folders.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    NamingInputs in;
    in.FilenameFormat = filenameFormat;
    in.Artist = artist;
    in.Song = song;
    in.Channel = 20;
    in.Station = station;
    in.Genre = genre;
    in.SessionStart = QDateTime(QDate(2004, 12, 31), QTime(23, 59, 30));
    in.Recorded = recorded;
    in.FileDir = tmp.path() + fileDir;
    in.FileFormat = format;

    CaptureRecord slot;
    naming::NameSong(in, slot);
    QCOMPARE(slot.Dir, tmp.path() + dir);
    QCOMPARE(slot.FullName, tmp.path() + dir + name);
    QCOMPARE(slot.Ext, ext);
    QCOMPARE(slot.Artist, artist);
    QCOMPARE(slot.Song, song);
    QVERIFY2(QDir(slot.Dir).exists(), qPrintable(slot.Dir));
    // cleanPath folds any ".." still left in Dir, so this proves that the folder really stays
    // inside the temporary one.
    QVERIFY(QDir::cleanPath(slot.Dir).startsWith(tmp.path()));
}

void tst_FileNaming::captureAndFinalNames()
{
    CaptureRecord slot;
    // With Dir and Ext still empty, the capture name comes back empty rather than as a bare
    // "Capture0".
    QCOMPARE(naming::CaptureFileName(slot, 0), QString()); // a slot never named has no capture file
    slot.Dir = QStringLiteral("/m/Rock/");
    slot.FullName = QStringLiteral("/m/Rock/Art - Tit");
    slot.Ext = QStringLiteral("mp3");
    // The capture file is Dir plus "Capture", the slot number and the extension, and it ignores
    // FullName. The final name is FullName, then the suffix, then the extension.
    QCOMPARE(naming::CaptureFileName(slot, 1), QStringLiteral("/m/Rock/Capture1.mp3"));
    QCOMPARE(naming::FinalName(slot, QStringLiteral(" (Incomplete)")),
             QStringLiteral("/m/Rock/Art - Tit (Incomplete).mp3"));
}

// HOME and XDG_CONFIG_HOME are pointed into a temporary folder, so the default output folder is
// created there and not in the real home.
void tst_FileNaming::emptyOutputFolderIsTheDefaultOne()
{
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    NamingInputs in;
    in.FilenameFormat = QStringLiteral("%a - %s");
    in.Artist = QStringLiteral("Art");
    in.Song = QStringLiteral("Tit");
    in.FileFormat = QStringLiteral("MP3");
    // A FileDir of one blank counts as empty, so NameSong falls back to the default folder below
    // HOME.
    in.FileDir = QStringLiteral(" ");
    CaptureRecord slot;
    naming::NameSong(in, slot);
    QVERIFY2(slot.Dir.startsWith(home.path() + QLatin1Char('/')), qPrintable(slot.Dir));
    QCOMPARE(slot.FullName, slot.Dir + QStringLiteral("Art - Tit"));
    QVERIFY(QDir(slot.Dir).exists());
}

// FreeName counts up with these rules: a last digit from 1 to 8 goes up by one in place, and any
// other last character (9, 0 or a non-digit) gets a "1" appended. So X, X1 through X9, then X91.
void tst_FileNaming::duplicateNumbering_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("existing"); // file names present
    QTest::addColumn<QString>("expected");     // the free final file name

    const QString inc = QStringLiteral(" (Incomplete)");
    QTest::newRow("a free name stays") << "X" << "" << names({"Y.mp3"}) << "X.mp3";
    QTest::newRow("a taken name gets 1") << "X" << "" << names({"X.mp3"}) << "X1.mp3";
    QTest::newRow("counted up to 9, then 91")
        << "X" << "" << names({"X.mp3", "X1.mp3", "X2.mp3", "X3.mp3", "X4.mp3", "X5.mp3", "X6.mp3",
                                    "X7.mp3", "X8.mp3", "X9.mp3"})
        << "X91.mp3";
    QTest::newRow("a final digit 1-8 counts up in place") << "Track 5" << "" << names({"Track 5.mp3"})
                                                           << "Track 6.mp3";
    QTest::newRow("8 becomes 9") << "Song8" << "" << names({"Song8.mp3"}) << "Song9.mp3";
    QTest::newRow("a final 9 gets 1 appended") << "Song9" << "" << names({"Song9.mp3"}) << "Song91.mp3";
    QTest::newRow("a final 0 gets 1 appended") << "Song0" << "" << names({"Song0.mp3"}) << "Song01.mp3";
    // The count goes before the suffix, so X with " (Incomplete)" becomes X1 (Incomplete), and the
    // check for an existing file is made on the name with the suffix.
    QTest::newRow("the suffix stays behind the count") << "X" << inc << names({"X (Incomplete).mp3"})
                                                        << "X1 (Incomplete).mp3";
    QTest::newRow("a complete song does not block an incomplete one") << "X" << inc << names({"X.mp3"})
                                                                       << "X (Incomplete).mp3";
    // A later capture into the folder would overwrite a song kept under a capture file's name.
    QTest::newRow("a song never takes a capture file's name") << "Capture" << "" << names({"Capture.mp3"})
                                                               << "Capture2.mp3";
    // Capture0 is counted up even in an empty folder, because it has a capture file's form, and a
    // final 0 gets a 1 appended.
    QTest::newRow("a song named like a capture file counts on") << "Capture0" << "" << QStringList()
                                                                 << "Capture01.mp3";
    // With a suffix, the final name "Capture1 (Incomplete)" no longer has a capture file's form,
    // so it stays as it is.
    QTest::newRow("an incomplete song is no capture file") << "Capture1" << inc << QStringList()
                                                            << "Capture1 (Incomplete).mp3";
}

void tst_FileNaming::duplicateNumbering()
{
    QFETCH(QString, base);
    QFETCH(QString, suffix);
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);

    QTemporaryDir tmp;
    // Each file only has to exist, so it is opened for writing and closed empty when the QFile
    // goes out of scope at the end of the loop body.
    for (const QString &name : existing) {
        QFile f(tmp.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    CaptureRecord slot;
    slot.Dir = tmp.path() + QLatin1Char('/');
    slot.FullName = slot.Dir + base;
    slot.Ext = QStringLiteral("mp3");
    naming::FreeName(slot, suffix);
    // FinalName is read after FreeName, which shows that FreeName writes the free name back into
    // the slot's FullName.
    QCOMPARE(naming::FinalName(slot, suffix), slot.Dir + expected);

    CaptureRecord empty;
    // CountUp on a record with an empty FullName appends the first count and gives "1".
    naming::CountUp(empty);
    QCOMPARE(empty.FullName, QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(tst_FileNaming)
#include "tst_FileNaming.moc"
