// The capture slots on the real recorder and the test sound card: a cut from one slot to the other,
// each capture file complete, in its format and tagged.
#include "recorder/CaptureControl.h"
#include "recorder/KitCapture.h"
#include "support/CaptureRig.h"
#include "support/FileSizeLimit.h"
#include "support/TestSoundCard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sndfile.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <sys/prctl.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <vector>

using namespace solvenar;

namespace {

using Host = test::CaptureHostStandIn;
using Rig = test::CaptureRig;

QString qs(const TagLib::String &s)
{
    return QString::fromStdString(s.to8Bit(true));
}

// The stereo frames of a WAV capture.
std::vector<short> wavFrames(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    SF_INFO info{};
    SNDFILE *wav = sf_open(name.constData(), SFM_READ, &info);
    if (!wav)
        return {};
    std::vector<short> frames(static_cast<size_t>(info.frames * 2));
    frames.resize(static_cast<size_t>(sf_readf_short(wav, frames.data(), info.frames) * 2));
    sf_close(wav);
    return frames;
}

} // namespace

class tst_CaptureEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aCutHandsTheInputFromOneSlotToTheOther();
    void aFullDiskCutsTheCaptureShort();
    void aSongWithoutAFileLeavesNothingToTheNext();
    void aCaptureThatBeganAfterItsSongIsIncomplete();
    void audioLostInAStallIsLoggedOnceAndCutsTheSongShort();
    void aStallIsChargedToTheSongThatHoldsIt();
    // Ends the sound card: the last test.
    void aLostCardIsLoggedWhenItHappens();

public:
    // The stalled captures of the stall tests, run in a process of their own: records into
    // `folder`, cuts to the other slot when a file "cut" appears there, and ends when a file "stop"
    // does.
    static int runCapturePeer(const QString &folder);
    static constexpr const char *PeerOption = "--capture-peer";
    static constexpr int StallSeconds = 30;

private:
    // Starts the capture peer recording into `folder`, then stops it for StallSeconds and lets it
    // run again. Failures are the calling test's (QTest::currentTestFailed()).
    static void recordAndStall(QProcess &peer, const QString &folder, QByteArray &out);

    test::TestSoundCard m_card;
};

void tst_CaptureEndToEnd::initTestCase()
{
    QVERIFY2(m_card.start(60), qPrintable(m_card.error()));
}

void tst_CaptureEndToEnd::aCutHandsTheInputFromOneSlotToTheOther()
{
    Rig rig;
    QTemporaryDir &dir = rig.dir;
    Host &host = rig.host;
    CaptureControl &control = rig.control;
    CaptureSlots &capture = control.capture();

    // Three captures as the main loop cuts them: stop the running slot, start the other, switch.
    const QStringList formats{QStringLiteral("WAV"), QStringLiteral("WAV"), QStringLiteral("MP3")};
    QStringList files;
    for (int n = 0; n < formats.size(); ++n) {
        const int k = n % 2;
        CaptureRecord &slot = capture.CaptureSlot[static_cast<size_t>(k)];
        slot.Dir = dir.path() + QLatin1Char('/') + QString::number(n) + QLatin1Char('/');
        QVERIFY(QDir().mkpath(slot.Dir));
        slot.Ext = formats[n].toLower();
        slot.Artist = QStringLiteral("Artist %1").arg(n);
        slot.Song = QStringLiteral("Song %1").arg(n);
        host.fileFormat = formats[n];
        if (n > 0)
            control.RecordStop(1 - k);
        QCOMPARE(control.RecordStart(k, control.captureFile(k)), 0);
        capture.CaptureIndex = k;
        files << control.captureFile(k);
        QTRY_VERIFY_WITH_TIMEOUT(slot.Length >= 1500, 30000);
    }
    control.RecordStop(0);
    QCOMPARE(host.log, QStringList());
    QCOMPARE(host.fileFormatString, QStringLiteral("MP3 160 kbps 44100 Hz Joint Stereo"));

    // The two WAV files hold the card's ramp without a gap or a repeat, across the cut.
    qint64 next = -1;
    for (int n = 0; n < 2; ++n) {
        const QByteArray name = QFile::encodeName(files[n]);
        SF_INFO info{};
        SNDFILE *wav = sf_open(name.constData(), SFM_READ, &info);
        QVERIFY(wav);
        QCOMPARE(info.samplerate, 44100);
        QCOMPARE(info.channels, 2);
        std::vector<short> frames(static_cast<size_t>(info.frames * 2));
        QCOMPARE(sf_readf_short(wav, frames.data(), info.frames), info.frames);
        sf_close(wav);
        QVERIFY(info.frames > 44100);
        if (n == 1)
            QCOMPARE(capture.CaptureSlot[1].Length, info.frames * 1000 / 44100);
        if (next < 0)
            next = test::TestSoundCard::frameIndexOf(frames[0], frames[1]);
        for (qint64 i = 0; i < info.frames; ++i, ++next) {
            const qint64 at = test::TestSoundCard::frameIndexOf(frames[static_cast<size_t>(2 * i)],
                                                                frames[static_cast<size_t>(2 * i + 1)]);
            if (at != next)
                QFAIL(qPrintable(QStringLiteral("file %1 frame %2 is ramp frame %3, expected %4")
                                     .arg(n).arg(i).arg(at).arg(next)));
        }
    }

    // Every capture carries the tags of the song it began with.
    for (int n = 0; n < files.size(); ++n) {
        const QByteArray name = QFile::encodeName(files[n]);
        TagLib::FileRef ref(name.constData());
        QVERIFY(!ref.isNull());
        QCOMPARE(qs(ref.tag()->artist()), QStringLiteral("Artist %1").arg(n));
        QCOMPARE(qs(ref.tag()->title()), QStringLiteral("Song %1").arg(n));
        QCOMPARE(qs(ref.tag()->comment()), QStringLiteral("Radio ID: E2E00001"));
    }

    // The MP3 decodes back to the length its slot recorded.
    const QString lame = QStandardPaths::findExecutable(QStringLiteral("lame"));
    if (lame.isEmpty())
        return;
    const QString raw = dir.filePath(QStringLiteral("decoded.raw"));
    QProcess p;
    p.start(lame, {QStringLiteral("--quiet"), QStringLiteral("--decode"), QStringLiteral("-t"), files[2], raw});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const qint64 decodedFrames = QFileInfo(raw).size() / 4;
    QCOMPARE(decodedFrames * 1000 / 44100, capture.CaptureSlot[0].Length);
}

void tst_CaptureEndToEnd::aFullDiskCutsTheCaptureShort()
{
    Rig rig;
    rig.nameSlots();
    CaptureRecord &slot = rig.control.capture().CaptureSlot[0];

    constexpr qint64 limitBytes = 256 * 1024; // about 1.5 s of 44100 Hz stereo
    test::FileSizeLimit full(limitBytes);
    QCOMPARE(rig.control.RecordStart(0, rig.control.captureFile(0)), 0);
    QTRY_VERIFY_WITH_TIMEOUT(slot.Fault != CaptureFault::None, 30000);
    const std::int64_t length = slot.Length;
    QTest::qWait(500);
    rig.control.RecordStop(0);
    QCOMPARE(slot.Length, length);
    QCOMPARE(slot.Fault, CaptureFault::Incomplete);
    QCOMPARE(rig.host.log, QStringList{QStringLiteral("Error -%1 writing output file").arg(EFBIG)});
    const qint64 size = QFileInfo(rig.control.captureFile(0)).size();
    QVERIFY(size <= limitBytes);
    QVERIFY2(length * 44100 * 4 / 1000 <= size,
             qPrintable(QStringLiteral("%1 ms counted, %2 bytes in the file").arg(length).arg(size)));
}

void tst_CaptureEndToEnd::aSongWithoutAFileLeavesNothingToTheNext()
{
    Rig rig;
    CaptureSlots &capture = rig.control.capture();
    rig.nameSlots();

    QCOMPARE(rig.control.RecordStart(0, rig.control.captureFile(0)), 0);
    QTRY_VERIFY_WITH_TIMEOUT(capture.CaptureSlot[0].Length >= 1000, 30000);
    // The next song's file cannot be made: it passes without a file.
    rig.control.RecordStop(0);
    const QString first = rig.dir.filePath(QStringLiteral("first.wav"));
    QVERIFY(QFile::rename(rig.control.captureFile(0), first));
    capture.CaptureSlot[1].Dir = rig.dir.filePath(QStringLiteral("missing/"));
    QCOMPARE(rig.control.RecordStart(1, rig.control.captureFile(1)), -ENOENT);
    capture.CaptureIndex = 1;
    QTest::qWait(1500);
    // The song after it starts within the time the device stays open after a stop.
    rig.control.RecordStop(1);
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(rig.control.RecordStart(0, rig.control.captureFile(0)), 0);
    capture.CaptureIndex = 0;
    QTRY_VERIFY_WITH_TIMEOUT(capture.CaptureSlot[0].Length >= 1000, 30000);
    rig.control.RecordStop(0);
    const qint64 ms = elapsed.elapsed();
    QCOMPARE(rig.host.log, QStringList{QStringLiteral("Error -%1 creating output file").arg(ENOENT)});

    // The file holds only what was played after its own start.
    const std::vector<short> before = wavFrames(first);
    const std::vector<short> after = wavFrames(rig.control.captureFile(0));
    QVERIFY(before.size() >= 2 && after.size() >= 2);
    const qint64 recordedMs = static_cast<qint64>(after.size() / 2) * 1000 / 44100;
    QVERIFY2(recordedMs <= ms + 300,
             qPrintable(QStringLiteral("%1 ms in the file, %2 ms recorded").arg(recordedMs).arg(ms)));
    const qint64 lastBefore = test::TestSoundCard::frameIndexOf(before[before.size() - 2], before.back());
    const qint64 firstAfter = test::TestSoundCard::frameIndexOf(after[0], after[1]);
    QVERIFY2(firstAfter != lastBefore + 1, "the file begins with the song that had no file");
    // The device ran on across the song without a file: the next song's capture began on time, and
    // its audio follows on from the last song's without the device having been opened again.
    QVERIFY2(rig.recorder.startDelayMs() <= 0, qPrintable(QString::number(rig.recorder.startDelayMs())));
    QCOMPARE(capture.CaptureSlot[0].Fault, CaptureFault::None);
    QVERIFY2(firstAfter > lastBefore, qPrintable(QStringLiteral("%1 after %2").arg(firstAfter).arg(lastBefore)));
}

// The capture that opens the device (the first one, or the first after the device went) begins
// some time after its start; when the sound server is slow to answer, the song's start is missed.
void tst_CaptureEndToEnd::aCaptureThatBeganAfterItsSongIsIncomplete()
{
    Rig rig;
    CaptureSlots &capture = rig.control.capture();
    rig.nameSlots();
    QVERIFY(m_card.pause());
    std::thread release([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        m_card.resume();
    });
    const int status = rig.control.RecordStart(0, rig.control.captureFile(0));
    release.join();
    QCOMPARE(status, 0);
    QTRY_VERIFY_WITH_TIMEOUT(capture.CaptureSlot[0].Length >= 1000, 30000);
    rig.control.RecordStop(0);
    QCOMPARE(capture.CaptureSlot[0].Fault, CaptureFault::LateStart);

    // The next song, cut on the running device, is whole.
    QCOMPARE(rig.control.RecordStart(1, rig.control.captureFile(1)), 0);
    capture.CaptureIndex = 1;
    QTRY_VERIFY_WITH_TIMEOUT(capture.CaptureSlot[1].Length >= 1000, 30000);
    rig.control.RecordStop(1);
    QCOMPARE(capture.CaptureSlot[1].Fault, CaptureFault::None);
    QCOMPARE(rig.host.log, QStringList());
}

void tst_CaptureEndToEnd::recordAndStall(QProcess &peer, const QString &folder, QByteArray &out)
{
    peer.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    peer.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(PeerOption), folder});
    QVERIFY(peer.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT((out += peer.readAllStandardOutput()).contains("recording\n"), 60000);
    const auto pid = static_cast<pid_t>(peer.processId());
    QCOMPARE(::kill(pid, SIGSTOP), 0);
    QTest::qWait(StallSeconds * 1000);
    QCOMPARE(::kill(pid, SIGCONT), 0);
}

// The program stands still (stopped by a signal) longer than its sound server keeps audio for it:
// the audio that never came is told once, when the capture ends, and the song is not whole. Only a
// process of its own can be stopped so: the test runs itself as the capture.
void tst_CaptureEndToEnd::audioLostInAStallIsLoggedOnceAndCutsTheSongShort()
{
    QTemporaryDir dir;
    QProcess peer;
    QByteArray out;
    recordAndStall(peer, dir.path(), out);
    if (QTest::currentTestFailed())
        return;
    // Time to take the backlog the server kept, and for the loss to have lasted.
    QTest::qWait(8000);
    QFile stop(dir.filePath(QStringLiteral("stop")));
    QVERIFY(stop.open(QIODevice::WriteOnly));
    stop.close();
    QVERIFY(peer.waitForFinished(60000));
    out += peer.readAllStandardOutput();
    const QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList logged = lines.filter(QRegularExpression(QStringLiteral("^log: ")));
    QCOMPARE(logged.size(), 1);
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("^log: Recording input stalls: 1, (\\d+\\.\\d) s \\(audio was lost\\)$"))
              .match(logged.first());
    QVERIFY2(m.hasMatch(), qPrintable(logged.first()));
    qInfo("%s", qPrintable(logged.first()));
    // The sound server keeps some 24 s of audio for a reader that stands still.
    const double lostS = m.captured(1).toDouble();
    QVERIFY2(lostS >= 2 && lostS <= StallSeconds - 15, qPrintable(logged.first()));
    QVERIFY2(lines.contains(QStringLiteral("fault 0: %1").arg(int(CaptureFault::AudioLost))), qPrintable(lines.join(u'|')));
}

// The program stands still for 30 s and runs again half a second before a song change: the audio
// the server could not keep is missing from the song that was playing, and the song after the cut,
// whole, is not marked for it though the loss is told only once the input has been back a while.
void tst_CaptureEndToEnd::aStallIsChargedToTheSongThatHoldsIt()
{
    QTemporaryDir dir;
    QProcess peer;
    QByteArray out;
    recordAndStall(peer, dir.path(), out);
    if (QTest::currentTestFailed())
        return;
    QTest::qWait(500);
    const auto touch = [&](const char *name) {
        QFile file(dir.filePath(QLatin1String(name)));
        return file.open(QIODevice::WriteOnly);
    };
    QVERIFY(touch("cut"));
    QTest::qWait(8000);
    QVERIFY(touch("stop"));
    QVERIFY(peer.waitForFinished(60000));
    out += peer.readAllStandardOutput();
    const QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    qInfo("%s", qPrintable(lines.join(u'|')));
    const QStringList logged = lines.filter(QRegularExpression(QStringLiteral("^log: ")));
    QCOMPARE(logged.size(), 1);
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("^log: Recording input stalls: 1, (\\d+\\.\\d) s \\(audio was lost\\)$"))
              .match(logged.first());
    QVERIFY2(m.hasMatch(), qPrintable(logged.first()));
    const double lostS = m.captured(1).toDouble();
    QVERIFY2(lostS >= 2 && lostS <= StallSeconds - 15, qPrintable(logged.first()));
    QVERIFY2(lines.contains(QStringLiteral("fault 0: %1").arg(int(CaptureFault::AudioLost))), qPrintable(lines.join(u'|')));
    QVERIFY2(lines.contains(QStringLiteral("fault 1: %1").arg(int(CaptureFault::None))), qPrintable(lines.join(u'|')));

    // The audio says the same: the first file is short of the time it ran by what was lost, the
    // second holds all of its time, and the two join without a gap.
    const auto ran = [&](int k) {
        const QStringList found = lines.filter(QStringLiteral("ran %1: ").arg(k));
        return found.isEmpty() ? -1.0 : found.first().section(u' ', 2).toDouble() / 1000.0;
    };
    const std::vector<short> first = wavFrames(dir.filePath(QStringLiteral("Capture0.wav")));
    const std::vector<short> second = wavFrames(dir.filePath(QStringLiteral("Capture1.wav")));
    QVERIFY(!first.empty() && !second.empty());
    const double firstS = static_cast<double>(first.size()) / 2 / test::TestSoundCard::sampleRate;
    const double secondS = static_cast<double>(second.size()) / 2 / test::TestSoundCard::sampleRate;
    const QString figures = QStringLiteral("first %1 s of %2 s, second %3 s of %4 s, lost %5 s")
                                .arg(firstS).arg(ran(0)).arg(secondS).arg(ran(1)).arg(lostS);
    qInfo("%s", qPrintable(figures));
    QVERIFY2(std::abs(ran(0) - lostS - firstS) < 0.8, qPrintable(figures));
    QVERIFY2(std::abs(ran(1) - secondS) < 0.8, qPrintable(figures));
    const qint64 lastOfFirst = test::TestSoundCard::frameIndexOf(first[first.size() - 2], first.back());
    const qint64 firstOfSecond = test::TestSoundCard::frameIndexOf(second[0], second[1]);
    QCOMPARE(firstOfSecond, lastOfFirst + 1);
}

void tst_CaptureEndToEnd::aLostCardIsLoggedWhenItHappens()
{
    Rig rig;
    rig.nameSlots();
    CaptureRecord &slot = rig.control.capture().CaptureSlot[0];
    QCOMPARE(rig.control.RecordStart(0, rig.control.captureFile(0)), 0);
    QTRY_VERIFY_WITH_TIMEOUT(slot.Length >= 1000, 30000);
    m_card.stop();
    // Logged as it happens, not at the next cut, with the status a start would give.
    QTRY_COMPARE_WITH_TIMEOUT(rig.host.log.size(), 1, 10000);
    QCOMPARE(rig.host.log.first(), QStringLiteral("Error %1 recording input").arg(rig.recorder.status()));
    QVERIFY(rig.recorder.status() < 0);
    QCOMPARE(slot.Fault, CaptureFault::Incomplete);
    QVERIFY(!rig.recorder.isRecording());
    rig.control.RecordStop(0);
    QCOMPARE(rig.host.log.size(), 1);
}

int tst_CaptureEndToEnd::runCapturePeer(const QString &folder)
{
    Rig rig;
    rig.nameSlots(folder);
    CaptureSlots &capture = rig.control.capture();
    QElapsedTimer clock;
    clock.start();
    qint64 startMs = 0;
    qint64 cutMs = -1;
    // The input runs before the first capture, so that it begins on time, as a cut's does.
    rig.control.OpenInputAhead();
    QTest::qWait(2000);
    startMs = clock.elapsed();
    if (rig.control.RecordStart(0, rig.control.captureFile(0)) != 0)
        return 1;
    bool told = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!told && capture.CaptureSlot[0].Length >= 1000) {
            told = true;
            std::fputs("recording\n", stdout);
            std::fflush(stdout);
        }
        // A cut as the main loop makes it: stop the running slot, start the other, switch.
        if (cutMs < 0 && QFileInfo::exists(folder + QStringLiteral("/cut"))) {
            cutMs = clock.elapsed();
            rig.control.RecordStop(0);
            rig.control.RecordStart(1, rig.control.captureFile(1));
            capture.CaptureIndex = 1;
        }
        if (!QFileInfo::exists(folder + QStringLiteral("/stop")))
            return;
        rig.control.RecordStop(capture.CaptureIndex);
        const qint64 stopMs = clock.elapsed();
        for (const QString &line : std::as_const(rig.host.log))
            std::printf("log: %s\n", qPrintable(line));
        for (int k = 0; k <= capture.CaptureIndex; ++k)
            std::printf("fault %d: %d\n", k, int(capture.CaptureSlot[static_cast<size_t>(k)].Fault));
        // How long each capture ran, for the audio its file holds.
        if (cutMs < 0)
            std::printf("ran 0: %lld\n", static_cast<long long>(stopMs - startMs));
        else
            std::printf("ran 0: %lld\nran 1: %lld\n", static_cast<long long>(cutMs - startMs),
                        static_cast<long long>(stopMs - cutMs));
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    poll.start(100);
    return QCoreApplication::exec();
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], tst_CaptureEndToEnd::PeerOption) == 0)
        return tst_CaptureEndToEnd::runCapturePeer(QString::fromLocal8Bit(argv[2]));
    tst_CaptureEndToEnd test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_CaptureEndToEnd.moc"
