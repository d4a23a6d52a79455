/*
 * Tests CaptureFinisher: `FormatMinSec` turns seconds into text, and `Finish(0)` judges the
 * finished capture in slot 0 against AppState flags, length limits, grab and kill lists, duplicate
 * settings and capture faults. The data-driven test builds a fresh AppState, a slot in a temporary
 * output folder, fake settings and a restriction file for each row, then calls `Finish` once. It
 * compares the logged lines with their timestamp stripped, the files left in the folder, four
 * counters, the flags still set and the view's status text. A last test checks that a slot never
 * given a folder leaves the working directory's files alone.
 */
#include "recorder/CaptureFinisher.h"

#include "EngineFakes.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "receiver/AppState.h"
#include "recorder/Restrictions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace solvenar;
using namespace Qt::StringLiterals;
using namespace solvenar::test;

namespace {

// Keeps the given order. Expected file lists are compared with `entryList` sorted by name, so rows
// must list names already sorted.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << QString::fromUtf8(n);
    return out;
}

// The format the finished capture was opened with, and the one the next capture has just been
// opened with at the cut (after the user changed the options in mid-song).
const char *const Format = "MPEG 1.0 Layer 3, 160 kbps, 44100 Hz Joint Stereo";
// Settings get this format, but no expected log line contains it. The rows therefore show that the
// log uses the format stored in the slot, not the current settings.
const char *const NextFormat = "OGG Quality 3 44100 Hz Stereo";

} // namespace

// Each slot sets up its own objects, so no state carries from one row or test into the next except
// the environment set in `initTestCase`.
class tst_CaptureFinisher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formatMinSec_data();
    void formatMinSec();
    void judgesTheFinishedCapture_data();
    void judgesTheFinishedCapture();
    void slotNeverNamedTouchesNoFile();

private:
    // A member so that it lives as long as the test object; the directory and the path given to
    // XDG_DATA_HOME stay valid for every test.
    QTemporaryDir m_data;
};

void tst_CaptureFinisher::initTestCase()
{
    // Data paths that honour XDG_DATA_HOME then resolve inside the temporary directory instead of
    // the user's own data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
}

void tst_CaptureFinisher::formatMinSec_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    // Seconds are always padded to two digits: 183 gives 3 minutes and 3 seconds, "3:03".
    QTest::newRow("0") << 0 << "0:00";
    QTest::newRow("59") << 59 << "0:59";
    QTest::newRow("183") << 183 << "3:03";
    // Minutes are not folded into hours: 3600 s gives "60:00", not "1:00:00".
    QTest::newRow("3600") << 3600 << "60:00";
}

void tst_CaptureFinisher::formatMinSec()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(FormatMinSec(seconds), text);
}

void tst_CaptureFinisher::judgesTheFinishedCapture_data()
{
    // situation: rec (Record on), stop (StopPending), mid (StartedMidSong), wait (WaitingForNextSong),
    //            inc (CurrentIncomplete), seen (SongStartSeen)
    // options: grab, kill, nodup (SaveDuplicates off), nocapture (no capture file), link (a dangling link
    //          under the final name), capname (the song is named "Capture1", a capture file's name),
    //          nofile (the capture never got a file), cut (a write failed or the input was lost),
    //          whole (complete songs only)
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("lengthMs");
    QTest::addColumn<int>("minLen");
    QTest::addColumn<int>("maxLen");
    QTest::addColumn<QString>("lastArtist");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("logLines");
    QTest::addColumn<QStringList>("filesAfter");
    // Each counter is one digit in these rows, so "0110" means TooShort 1 and TooLong 1.
    QTest::addColumn<QString>("counters"); // Recorded TooShort TooLong Restricted
    QTest::addColumn<QString>("flagsAfter");
    QTest::addColumn<QString>("status"); // lblRecording afterwards

    const QString head = QStringLiteral("Channel 20  \"Art - Tit\"  Song length: ");
    const QString kept = QStringLiteral("Recorded: ") + head;
    const QString dropped = QStringLiteral("Not Recorded: ") + head;
    // Only kept lines end in the format. Lines for dropped songs end in a reason instead.
    const QString fmt = QLatin1Char(' ') + QString::fromUtf8(Format);

    // No Record flag is set, so the capture file is removed, nothing is logged or counted, the
    // "seen" flag survives and the status stays empty.
    QTest::newRow("nobody records: the capture is deleted without a word")
        << "seen" << 183000 << 45 << 0 << "Art" << "" << QStringList() << QStringList() << QStringList()
        << "0000" << "seen" << "";
    // 183999 ms is shown as 3:03, so milliseconds are cut to whole seconds, not rounded up.
    QTest::newRow("recording: a song long enough is kept under its final name")
        << "rec" << 183999 << 45 << 0 << "Art" << "" << QStringList() << QStringList{kept + u"3:03"_s + fmt}
        << names({"Art - Tit.mp3"}) << "1000" << "" << "Recording";
    // 59999 ms becomes 59 s, under the 60 s minimum, and counts as TooShort.
    QTest::newRow("too short: 59,999 ms against a minimum of 60 s")
        << "rec" << 59999 << 60 << 0 << "Art" << "" << QStringList()
        << QStringList{dropped + u"0:59, Minimum length: 1:00"_s} << QStringList() << "0100" << "" << "Recording";
    QTest::newRow("exactly the minimum passes")
        << "rec" << 60000 << 60 << 0 << "Art" << "" << QStringList() << QStringList{kept + u"1:00"_s + fmt}
        << names({"Art - Tit.mp3"}) << "1000" << "" << "Recording";
    QTest::newRow("too long")
        << "rec" << 181000 << 45 << 180 << "Art" << "" << QStringList()
        << QStringList{dropped + u"3:01, Maximum length: 3:00"_s} << QStringList() << "0010" << "" << "Recording";
    // 180500 ms is 180 whole seconds and passes a 180 s maximum, so the limits are checked on
    // truncated seconds.
    QTest::newRow("exactly the maximum passes")
        << "rec" << 180500 << 45 << 180 << "Art" << "" << QStringList() << QStringList{kept + u"3:00"_s + fmt}
        << names({"Art - Tit.mp3"}) << "1000" << "" << "Recording";
    // 200 s is under a 300 s minimum and over a 100 s maximum: both reasons are logged and both
    // counters rise.
    QTest::newRow("a minimum above the maximum counts and logs both")
        << "rec" << 200000 << 300 << 100 << "Art" << "kill" << QStringList()
        << QStringList{dropped + u"3:20, Minimum length: 5:00"_s, dropped + u"3:20, Maximum length: 1:40"_s}
        << QStringList() << "0110" << "" << "Recording";
    // `slot.Artist` is always "Art"; the lists are tested against `LastArtist`, which this column
    // sets.
    QTest::newRow("grab list on, the artist seen last is not in it")
        << "rec" << 183000 << 45 << 0 << "Art" << "grab" << QStringList()
        << QStringList{dropped + u"3:03, not found in the grab list"_s} << QStringList() << "0001" << ""
        << "Recording";
    // "Grabbed Band" counts as in the list whose entry is "Grabbed".
    QTest::newRow("grab list on, the artist seen last is in it")
        << "rec" << 183000 << 45 << 0 << "Grabbed Band" << "grab" << QStringList()
        << QStringList{kept + u"3:03"_s + fmt} << names({"Art - Tit.mp3"}) << "1000" << "" << "Recording";
    QTest::newRow("kill list on, the artist seen last is in it")
        << "rec" << 183000 << 45 << 0 << "Killed" << "kill" << QStringList()
        << QStringList{dropped + u"3:03, found in the kill list"_s} << QStringList() << "0001" << ""
        << "Recording";
    // The artist is in the kill list, yet only TooShort is counted, so length is judged before the
    // lists.
    QTest::newRow("a song dropped as too short is not tested against the lists")
        << "rec" << 10000 << 45 << 0 << "Killed" << "kill" << QStringList()
        << QStringList{dropped + u"0:10, Minimum length: 0:45"_s} << QStringList() << "0100" << "" << "Recording";
    QTest::newRow("a song dropped by the grab list is not tested against the kill list")
        << "rec" << 183000 << 45 << 0 << "Killed" << "grab,kill" << QStringList()
        << QStringList{dropped + u"3:03, not found in the grab list"_s} << QStringList() << "0001" << ""
        << "Recording";
    // The older file is left as it was and the capture file is removed. No counter rises for a
    // duplicate.
    QTest::newRow("duplicates not saved: a taken name drops the song, no counter")
        << "rec" << 183000 << 45 << 0 << "Art" << "nodup" << names({"Art - Tit.mp3"})
        << QStringList{dropped + u"3:03, duplicate song in output directory"_s} << names({"Art - Tit.mp3"})
        << "0000" << "" << "Recording";
    // With duplicates saved, a number goes between the name and the extension: "Art - Tit1.mp3".
    QTest::newRow("duplicates saved: the song takes the counted name")
        << "rec" << 183000 << 45 << 0 << "Art" << "" << names({"Art - Tit.mp3"})
        << QStringList{kept + u"3:03"_s + fmt} << names({"Art - Tit.mp3", "Art - Tit1.mp3"}) << "1000" << ""
        << "Recording";
    // The incomplete flag adds " (Incomplete)" to both the file name and the logged title.
    QTest::newRow("an incomplete song is kept with its suffix")
        << "rec,inc" << 183000 << 45 << 0 << "Art" << "" << QStringList()
        << QStringList{u"Recorded: Channel 20  \"Art - Tit (Incomplete)\"  Song length: 3:03"_s + fmt}
        << names({"Art - Tit (Incomplete).mp3"}) << "1000" << "" << "Recording";
    // The suffix makes a different name, so an existing complete song is no duplicate.
    QTest::newRow("a complete song of the same name does not block an incomplete one")
        << "rec,inc" << 183000 << 45 << 0 << "Art" << "nodup" << names({"Art - Tit.mp3"})
        << QStringList{u"Recorded: Channel 20  \"Art - Tit (Incomplete)\"  Song length: 3:03"_s + fmt}
        << names({"Art - Tit (Incomplete).mp3", "Art - Tit.mp3"}) << "1000" << "" << "Recording";
    // A pending stop clears the stop, incomplete and seen flags. The status stays empty, so the
    // view is not set back to Recording.
    QTest::newRow("a pending stop saves the song as incomplete and ends the stop")
        << "stop,inc,seen" << 183000 << 45 << 0 << "Art" << "" << QStringList()
        << QStringList{u"Recorded: Channel 20  \"Art - Tit (Incomplete)\"  Song length: 3:03"_s + fmt}
        << names({"Art - Tit (Incomplete).mp3"}) << "1000" << "" << "";
    // Nothing is logged or renamed; Capture0.mp3 stays, the mid flag is cleared and the incomplete
    // flag is kept for the next capture.
    QTest::newRow("a mid-song start leaves the running capture alone and incomplete")
        << "rec,mid,inc" << 183000 << 45 << 0 << "Art" << "" << QStringList() << QStringList()
        << names({"Capture0.mp3"}) << "0000" << "inc" << "Recording";
    // The file is deleted and both the wait and incomplete flags are cleared, with no counter.
    QTest::newRow("waiting for the next song: the partial capture goes without a word")
        << "rec,wait,inc" << 183000 << 45 << 0 << "Art" << "" << QStringList() << QStringList() << QStringList()
        << "0000" << "" << "Recording";
    // A pending stop wins over waiting: the partial capture is judged and saved.
    QTest::newRow("waiting, then stopped: the capture is judged")
        << "stop,wait,inc" << 183000 << 45 << 0 << "Art" << "" << QStringList()
        << QStringList{u"Recorded: Channel 20  \"Art - Tit (Incomplete)\"  Song length: 3:03"_s + fmt}
        << names({"Art - Tit (Incomplete).mp3"}) << "1000" << "" << "";
    // No Capture0.mp3 is created, so the rename has nothing to move.
    QTest::newRow("a capture that never got a file could not be saved and is not counted")
        << "rec" << 183000 << 45 << 0 << "Art" << "nocapture" << QStringList()
        << QStringList{dropped + u"3:03, could not be saved"_s} << QStringList() << "0000" << "" << "Recording";
    // 0 ms is under the 45 s minimum, but the NoFile fault is reported instead of TooShort, so it
    // is checked before length.
    QTest::newRow("a song that got no file (full disk, read-only folder) could not be saved, whatever its length")
        << "rec" << 0 << 45 << 0 << "Art" << "nofile,nocapture" << QStringList()
        << QStringList{dropped + u"0:00, could not be saved"_s} << QStringList() << "0000" << "" << "Recording";
    // The Incomplete fault adds the suffix even though the incomplete flag is not set.
    QTest::newRow("a capture cut short is kept as incomplete")
        << "rec" << 120000 << 45 << 0 << "Art" << "cut" << QStringList()
        << QStringList{u"Recorded: Channel 20  \"Art - Tit (Incomplete)\"  Song length: 2:00"_s + fmt}
        << names({"Art - Tit (Incomplete).mp3"}) << "1000" << "" << "Recording";
    // 600 ms shows as 0:00 and is counted TooShort under the incomplete name.
    QTest::newRow("a capture cut short is judged by what reached its file")
        << "rec" << 600 << 45 << 0 << "Art" << "cut" << QStringList()
        << QStringList{u"Not Recorded: Channel 20  \"Art - Tit (Incomplete)\"  Song length: 0:00, Minimum length: 0:45"_s}
        << QStringList() << "0100" << "" << "Recording";
    // With complete songs only, each fault drops the song with its own reason and no counter.
    QTest::newRow("a capture cut short is dropped with complete songs only")
        << "rec" << 120000 << 45 << 0 << "Art" << "cut,whole" << QStringList()
        << QStringList{u"Not Recorded: Channel 20  \"Art - Tit (Incomplete)\"  Song length: 2:00, could not be written"_s}
        << QStringList() << "0000" << "" << "Recording";
    QTest::newRow("a capture that began after its song is kept as incomplete")
        << "rec" << 120000 << 45 << 0 << "Art" << "late" << QStringList()
        << QStringList{u"Recorded: Channel 20  \"Art - Tit (Incomplete)\"  Song length: 2:00"_s + fmt}
        << names({"Art - Tit (Incomplete).mp3"}) << "1000" << "" << "Recording";
    QTest::newRow("a capture that began after its song is dropped with complete songs only")
        << "rec" << 120000 << 45 << 0 << "Art" << "late,whole" << QStringList()
        << QStringList{u"Not Recorded: Channel 20  \"Art - Tit (Incomplete)\"  Song length: 2:00, beginning not recorded"_s}
        << QStringList() << "0000" << "" << "Recording";
    QTest::newRow("a capture whose input lost audio is kept as incomplete")
        << "rec" << 120000 << 45 << 0 << "Art" << "lost" << QStringList()
        << QStringList{u"Recorded: Channel 20  \"Art - Tit (Incomplete)\"  Song length: 2:00"_s + fmt}
        << names({"Art - Tit (Incomplete).mp3"}) << "1000" << "" << "Recording";
    QTest::newRow("a capture whose input lost audio is dropped with complete songs only")
        << "rec" << 120000 << 45 << 0 << "Art" << "lost,whole" << QStringList()
        << QStringList{u"Not Recorded: Channel 20  \"Art - Tit (Incomplete)\"  Song length: 2:00, audio was lost"_s}
        << QStringList() << "0000" << "" << "Recording";
    // Without duplicates, a broken link under the final name counts as taken, and the link stays.
    QTest::newRow("a dangling link under the final name is never replaced")
        << "rec" << 183000 << 45 << 0 << "Art" << "link,nodup" << QStringList()
        << QStringList{dropped + u"3:03, duplicate song in output directory"_s} << names({"Art - Tit.mp3"})
        << "0000" << "" << "Recording";
    // "Capture1" has the form of a capture file's name, so the song is saved as Capture2.mp3 even
    // without a clash. The log still shows "Art - Tit", taken from the slot's artist and song.
    QTest::newRow("a song named like a capture file is kept under the next name, never overwritten later")
        << "rec" << 183000 << 45 << 0 << "Art" << "capname,nodup" << QStringList()
        << QStringList{kept + u"3:03"_s + fmt} << names({"Capture2.mp3"}) << "1000" << "" << "Recording";
    // With duplicates saved, the broken link is stepped past to "Art - Tit1.mp3", and the link
    // stays.
    QTest::newRow("a dangling link under the final name is counted past")
        << "rec" << 183000 << 45 << 0 << "Art" << "link" << QStringList() << QStringList{kept + u"3:03"_s + fmt}
        << names({"Art - Tit.mp3", "Art - Tit1.mp3"}) << "1000" << "" << "Recording";
}

void tst_CaptureFinisher::judgesTheFinishedCapture()
{
    QFETCH(QString, situation);
    QFETCH(int, lengthMs);
    QFETCH(int, minLen);
    QFETCH(int, maxLen);
    QFETCH(QString, lastArtist);
    QFETCH(QString, options);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, logLines);
    QFETCH(QStringList, filesAfter);
    QFETCH(QString, counters);
    QFETCH(QString, flagsAfter);
    QFETCH(QString, status);

    // SkipEmptyParts makes an empty column an empty list rather than one empty token.
    const QStringList sit = situation.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList opt = options.split(QLatin1Char(','), Qt::SkipEmptyParts);

    QTemporaryDir out;
    AppState st;
    st.CurrentChannel = 20;
    // Both Record flags follow the one "rec" token.
    st.RecordOn1 = st.RecordOn2 = sit.contains(QStringLiteral("rec"));
    st.StopPending = sit.contains(QStringLiteral("stop"));
    st.StartedMidSong = sit.contains(QStringLiteral("mid"));
    st.WaitingForNextSong = sit.contains(QStringLiteral("wait"));
    st.CurrentIncomplete = sit.contains(QStringLiteral("inc"));
    st.SongStartSeen = sit.contains(QStringLiteral("seen"));
    st.LastArtist = lastArtist;
    st.LastSong = QStringLiteral("Tit");
    // The current song differs from the finished one; the tray check below expects "Next - Song",
    // so the view shows the song now playing.
    st.CurrentArtist = QStringLiteral("Next");
    st.CurrentSong = QStringLiteral("Song");

    CaptureSlots captures;
    // Slot 0 is the one that `Finish(0)` judges.
    CaptureRecord &slot = captures.CaptureSlot[0];
    // Ends in a slash because paths are built by plain concatenation with `Dir`.
    slot.Dir = out.path() + QLatin1Char('/');
    slot.FullName = slot.Dir + (opt.contains(QStringLiteral("capname")) ? QStringLiteral("Capture1")
                                                                          : QStringLiteral("Art - Tit"));
    slot.Ext = QStringLiteral("mp3");
    slot.Artist = QStringLiteral("Art");
    slot.Song = QStringLiteral("Tit");
    slot.Length = lengthMs;
    slot.Format = QString::fromUtf8(Format);
    // These checks run in order, so a later option overwrites an earlier fault.
    if (opt.contains(QStringLiteral("nofile")))
        slot.Fault = CaptureFault::NoFile;
    if (opt.contains(QStringLiteral("cut")))
        slot.Fault = CaptureFault::Incomplete;
    if (opt.contains(QStringLiteral("late")))
        slot.Fault = CaptureFault::LateStart;
    if (opt.contains(QStringLiteral("lost")))
        slot.Fault = CaptureFault::AudioLost;
    // Capture0.mp3 is the file `Finish` renames or deletes; its contents do not matter.
    if (!opt.contains(QStringLiteral("nocapture"))) {
        QFile f(slot.Dir + QStringLiteral("Capture0.mp3"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("song");
    }
    for (const QString &name : existing) {
        QFile f(slot.Dir + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("older");
    }
    if (opt.contains(QStringLiteral("link")))
        QVERIFY(QFile::link(slot.Dir + QStringLiteral("nowhere"), slot.Dir + QStringLiteral("Art - Tit.mp3")));

    FakeSettings settings;
    settings.minSongLength = minLen;
    settings.maxSongLength = maxLen;
    settings.grab = opt.contains(QStringLiteral("grab"));
    settings.kill = opt.contains(QStringLiteral("kill"));
    settings.saveDuplicates = !opt.contains(QStringLiteral("nodup"));
    settings.wholecut = opt.contains(QStringLiteral("whole"));
    settings.fileFormatString = QString::fromUtf8(NextFormat);

    QTemporaryDir listDir;
    const QString listFile = listDir.filePath(QStringLiteral("Restriction.txt"));
    {
        QFile f(listFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Two entries, each after a leading digit, with CRLF line ends.
        f.write("0Grabbed\r\n2Killed\r\n");
    }
    Restrictions lists;
    lists.LoadFrom(listFile);

    // A fixed clock gives every log stamp the same length, so the prefix can be cut off reliably.
    ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
    AppLog log(clock);
    QStringList logged;
    // Keeps only the text after the timestamp, which the expected lines hold.
    connect(&log, &AppLog::lineLogged, this, [&](const QString &line) { logged << line.mid(AppLog::logStamp(clock.now()).size()); });
    FakeView view;
    CaptureFinisher finisher(st, captures, settings, lists, log, view);
    finisher.Finish(0);

    QCOMPARE(logged, logLines);
    // QDir::System is needed to list a broken symlink; without it the "link" rows would not see
    // "Art - Tit.mp3".
    QStringList files = QDir(out.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QCOMPARE(files, filesAfter);
    // Joins the four counters as digits in the same order as the `counters` column.
    QCOMPARE(QStringLiteral("%1%2%3%4").arg(st.Recorded).arg(st.TooShort).arg(st.TooLong).arg(st.Restricted),
             counters);
    // Rebuilt in the same order and with the same tokens as the situation column, leaving out
    // "rec", which `Finish` does not change.
    QStringList flags;
    if (st.StopPending)
        flags << QStringLiteral("stop");
    if (st.StartedMidSong)
        flags << QStringLiteral("mid");
    if (st.WaitingForNextSong)
        flags << QStringLiteral("wait");
    if (st.CurrentIncomplete)
        flags << QStringLiteral("inc");
    if (st.SongStartSeen)
        flags << QStringLiteral("seen");
    QCOMPARE(flags.join(QLatin1Char(',')), flagsAfter);
    QCOMPARE(view.lblRecording, status);
    // Tray text and clock are checked only when the status says Recording.
    if (status == QLatin1String("Recording")) {
        QCOMPARE(view.tray, QStringLiteral("Solvenar: Recording\r\nNext - Song"));
        QCOMPARE(view.lblClockVisible, true);
    }
}

void tst_CaptureFinisher::slotNeverNamedTouchesNoFile()
{
    // Before the first cut a slot has no folder: nothing is deleted or renamed, wherever the
    // program runs.
    QTemporaryDir cwd;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(cwd.path()));
    // Names that could come from joining an empty folder, file name or extension with "Capture0"
    // and ".mp3" in the current directory.
    for (const char *name : {"Capture0.", "Capture0.mp3", ".mp3"}) {
        QFile f(QString::fromUtf8(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    AppState st;
    CaptureSlots captures;
    FakeSettings settings;
    Restrictions lists;
    ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
    AppLog log(clock);
    FakeView view;
    CaptureFinisher finisher(st, captures, settings, lists, log, view);
    // The default AppState has no Record flag set.
    finisher.Finish(0); // nobody records: the capture would be deleted
    st.RecordOn1 = st.RecordOn2 = true;
    // A zero minimum keeps length from being the reason nothing is renamed.
    settings.minSongLength = 0;
    finisher.Finish(0); // recording: the capture would be renamed
    // QDir::Hidden is needed to list ".mp3".
    const QStringList left = QDir(cwd.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // Restored before the comparisons, since a failed QCOMPARE returns and would leave the working
    // directory changed.
    QVERIFY(QDir::setCurrent(previous));
    QCOMPARE(left, names({".mp3", "Capture0.", "Capture0.mp3"}));
    // The rename path ran without counting a recorded song.
    QCOMPARE(st.Recorded, 0);
}

// Runs the tests with a QCoreApplication and no GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_CaptureFinisher)
#include "tst_CaptureFinisher.moc"
