// The capture slots: setting up a slot's encoder, starting and stopping a slot, the recorder's events.
#include "recorder/CaptureControl.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>

#include <cerrno>
#include <functional>
#include <utility>

using namespace solvenar;

// Registers the std::function type with Qt's meta-type system, which QTest needs before a data
// column can hold the per-format encoder setups used by the format test.
Q_DECLARE_METATYPE(std::function<void(solvenar::audio::CaptureEncoder &)>)

namespace {

// Host whose every answer is a plain field, so a test can change one setting and then look for it
// in the recorder calls, the tags or the reported format string; the values 11, 22, 33 and 4 come
// back as "attack 11", "high 22", "low 33" and "input 4".
struct TestHost final : CaptureHost
{
    bool agcEnabled = true;
    int agcAttack = 11, agcHigh = 22, agcLow = 33, input = 4;
    // Read back in the ID3 comment frame as "Radio ID: RADIO123" when a capture is tagged at its
    // stop.
    QString radioId = QStringLiteral("RADIO123");
    QString fileFormat = QStringLiteral("MP3");
    MP3Options mp3 = MP3Options::defaults();
    OggOptions ogg = OggOptions::defaults();
    ScheduleState schedule;
    // Starts as "unset" so a test can tell that SetFileSpecs reported nothing, as for slot indices
    // 2 and -2 or after releaseKit.
    QString fileFormatString = QStringLiteral("unset");
    // Every DoLog message in order; tests compare the whole list to prove that each error is told
    // exactly once.
    QStringList log;

    bool AGCEnabled() const override { return agcEnabled; }
    int AGCAttackTime() const override { return agcAttack; }
    int AGCHighLevel() const override { return agcHigh; }
    int AGCLowLevel() const override { return agcLow; }
    int InputDevice() const override { return input; }
    QString RadioID() const override { return radioId; }
    // Together with VersionMinor this is written into the TSSE frame as "Solvenar 2.7".
    int VersionMajor() const override { return 2; }
    int VersionMinor() const override { return 7; }
    QString FileFormat() const override { return fileFormat; }
    // Each format's options, which the format test compares with reference encoders.
    G726Options g726{8000, 4};
    // The RAW reference is built as setupRaw(2, 11025, 1, 16) from these values, so the order of
    // the fields here is not the order of the encoder's arguments.
    RAWOptions raw{11025, 2, 1};
    VOXOptions vox{6000};
    WAVOptions wav{22050, 1, 8};
    G726Options G726Format() const override { return g726; }
    MP3Options MP3Format() const override { return mp3; }
    OggOptions OggFormat() const override { return ogg; }
    RAWOptions RAWFormat() const override { return raw; }
    VOXOptions VOXFormat() const override { return vox; }
    WAVOptions WAVFormat() const override { return wav; }
    // Returned by reference, so a test can edit the schedule between SetFileSpecs calls and the
    // control reads the new entry each time.
    const ScheduleState &Schedule() const override { return schedule; }
    void setFileFormatString(const QString &text) override { fileFormatString = text; }
    void DoLog(const QString &message) override { log << message; }
};

// Stands in for the sound card's recorder where its calls, their order and a failing start must be seen.
struct FakeRecorder final : CaptureRecorder
{
    // One line per call, in order; tests compare the exact sequence to check the order in which
    // the recorder is set up, started and stopped.
    QStringList calls;
    // Returned unchanged by start(), and RecordStart passes it back, so both 3 and -19 reach the
    // test.
    int startStatus = 0;
    // Taken and reset to 0 by takeOverruns, so a second stop finds nothing and logs nothing more.
    int overruns = 0;
    // Stall count and stalled milliseconds, handed over once by takeStalls and then reset to zero.
    std::pair<int, qint64> stalls{0, 0};
    // Unlike the two counters above, this is not reset when it is read, so a test sets it back
    // itself before the next capture.
    qint64 startDelay = 0;
    // Runs inside stop(), which lets a test see the encoder's state at the moment the recorder
    // stops.
    std::function<void()> onStop;

    void setAgcEnabled(bool on) override { calls << QStringLiteral("agc %1").arg(on); }
    void setAgcAttackTime(int v) override { calls << QStringLiteral("attack %1").arg(v); }
    void setAgcHighLevel(int v) override { calls << QStringLiteral("high %1").arg(v); }
    void setAgcLowLevel(int v) override { calls << QStringLiteral("low %1").arg(v); }
    void selectInput(int i) override { calls << QStringLiteral("input %1").arg(i); }
    void setFormat(int a, int b) override { calls << QStringLiteral("format %1 %2").arg(a).arg(b); }
    // Always answers 4410, so the "length 4410" call that follows shows that the control passes
    // the queried length on to setBufferLength.
    int bufferLengthFor(int percent) override
    {
        calls << QStringLiteral("query %1").arg(percent);
        return 4410;
    }
    void setBufferLength(int n) override { calls << QStringLiteral("length %1").arg(n); }
    int start() override
    {
        calls << QStringLiteral("start");
        return startStatus;
    }
    void stop() override
    {
        calls << QStringLiteral("stop");
        if (onStop)
            onStop();
    }
    // Reports success, so opening ahead never adds a log line of its own.
    int openAhead() override
    {
        calls << QStringLiteral("open ahead");
        return 0;
    }
    // std::exchange hands over the count and leaves 0 behind, in a single step.
    int takeOverruns() override { return std::exchange(overruns, 0); }
    std::pair<int, qint64> takeStalls() override { return std::exchange(stalls, {0, 0}); }
    qint64 startDelayMs() override { return startDelay; }
    // Returns the ramp 0, 1, …, count-1, so the drawn samples show both how many were asked for
    // and that their order was kept.
    std::vector<std::int16_t> latestSamples(int count) override
    {
        calls << QStringLiteral("latest %1").arg(count);
        std::vector<std::int16_t> s(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            s[static_cast<size_t>(i)] = static_cast<std::int16_t>(i);
        return s;
    }
};

// Display that asks for 5 samples and keeps a copy of the last samples drawn.
struct TestDisplay final : CaptureDisplay
{
    int wanted = 5;
    std::vector<std::int16_t> drawn;
    int samplesWanted() const override { return wanted; }
    void draw(std::span<const std::int16_t> samples) override { drawn.assign(samples.begin(), samples.end()); }
};

// Converts a TagLib string to QString through UTF-8, so that tag text can be compared with
// QStringLiteral values.
QString qs(const TagLib::String &s)
{
    return QString::fromStdString(s.to8Bit(true));
}

} // namespace

// Each test gets a fresh host, recorder, control and temporary folder from init, and cleanup tears
// them down.
class tst_CaptureControl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void setFileSpecsSetsUpTheNamedSlot_data();
    void setFileSpecsSetsUpTheNamedSlot();
    void eachFormatTakesItsOwnOptions_data();
    void eachFormatTakesItsOwnOptions();
    void unknownFormatKeepsTheEncoderAndStillReportsIt();
    void scheduleEntryOverridesRateAndChannelsUntilItEnds();
    void recordStartSetsUpAndStartsTheRecorderInOrder();
    void recordStartWithAgcOffTouchesOnlyTheSwitch();
    void unopenableFileLogsOnceAndLeavesTheRecorderStopped();
    void recorderThatDoesNotStartLogsAndClosesTheEncoder();
    void buffersGoToTheSlotThatIsRecording();
    void recordStopStopsTheRecorderFirstAndTagsTheCapture();
    void recordStopOfAMissingCaptureWritesNoTags();
    void recordStopOfANeverNamedSlotTouchesNoFile();
    void recordStopAfterReleaseDoesNothing();
    void timerDrawsTheLatestSamples();
    void aFullDiskCutsTheCaptureShortWithOneLogLine();
    void aDiskAlreadyFullLeavesTheSongWithoutAFile();
    void aCaptureCutShortByAFullDiskKeepsItsAudioWhole();
    void aLostInputIsLoggedAndCutsTheCaptureShort();
    void overrunsAreLoggedOnceWithTheirCount();
    void audioLostOnTheWayIsLoggedOnceAndLeavesTheSongIncomplete_data();
    void audioLostOnTheWayIsLoggedOnceAndLeavesTheSongIncomplete();
    void openingTheInputAheadSelectsTheUsersInput();
    void eachSlotKeepsTheFormatItWasOpenedWith();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestHost> m_host;
    FakeRecorder *m_recorder = nullptr; // owned by m_control
    std::unique_ptr<CaptureControl> m_control;
};

void tst_CaptureControl::init()
{
    // Every test writes its capture files into a new temporary folder that is removed in cleanup.
    m_dir = std::make_unique<QTemporaryDir>();
    m_host = std::make_unique<TestHost>();
    // The raw pointer is taken before the move, because once ownership passes to the control the
    // unique_ptr is empty.
    auto recorder = std::make_unique<FakeRecorder>();
    m_recorder = recorder.get();
    m_control = std::make_unique<CaptureControl>(*m_host, std::move(recorder));
    // The trailing slash matters: slot 1's file is checked as Capture1.mp3 inside this folder, so
    // the file name is joined directly onto Dir.
    for (CaptureRecord &slot : m_control->capture().CaptureSlot) {
        slot.Dir = m_dir->path() + QLatin1Char('/');
        slot.Ext = QStringLiteral("mp3");
    }
}

void tst_CaptureControl::cleanup()
{
    // The control goes first, since it was built on *m_host and its files lie in m_dir; the
    // reverse order would leave it holding a host that is already gone.
    m_control.reset();
    m_host.reset();
    m_dir.reset();
}

void tst_CaptureControl::setFileSpecsSetsUpTheNamedSlot_data()
{
    // The slot that is recording when SetFileSpecs is called.
    QTest::addColumn<int>("captureIndex");
    // The index passed to SetFileSpecs.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("configured"); // the slot set up, -1 for none
    // The rows show that -1 sets up whichever slot is not recording, while 2 and -2 set up nothing
    // and report nothing.
    QTest::newRow("slot 0") << 0 << 0 << 0;
    QTest::newRow("slot 1") << 0 << 1 << 1;
    QTest::newRow("-1 while slot 0 records: slot 1") << 0 << -1 << 1;
    QTest::newRow("-1 while slot 1 records: slot 0") << 1 << -1 << 0;
    QTest::newRow("2: nothing") << 0 << 2 << -1;
    QTest::newRow("-2: nothing") << 0 << -2 << -1;
}

void tst_CaptureControl::setFileSpecsSetsUpTheNamedSlot()
{
    QFETCH(int, captureIndex);
    QFETCH(int, index);
    QFETCH(int, configured);
    m_control->capture().CaptureIndex = captureIndex;
    // OGG differs from the MP3 that the encoders start with, so only the slot that was set up
    // changes its description.
    m_host->fileFormat = QStringLiteral("OGG");
    const QString ogg = QStringLiteral("OGG 160 kbps 44100 Hz Stereo");
    const QString mp3 = QStringLiteral("MP3 160 kbps 44100 Hz Joint Stereo");

    // The host is told the new description only when a slot was actually set up; otherwise
    // fileFormatString stays "unset".
    m_control->SetFileSpecs(index);

    QCOMPARE(m_control->encoder(0)->description(), configured == 0 ? ogg : mp3);
    QCOMPARE(m_control->encoder(1)->description(), configured == 1 ? ogg : mp3);
    QCOMPARE(m_host->fileFormatString, configured == -1 ? QStringLiteral("unset") : ogg);
}

void tst_CaptureControl::eachFormatTakesItsOwnOptions_data()
{
    using Setup = std::function<void(audio::CaptureEncoder &)>;
    QTest::addColumn<QString>("format");
    QTest::addColumn<Setup>("expected");
    // Each reference applies the matching host options from TestHost by hand, so the control's
    // mapping of host options to encoder setup is compared call for call.
    QTest::newRow("G726") << QStringLiteral("G726") << Setup([](audio::CaptureEncoder &e) { e.setupG726(8000, 4); });
    QTest::newRow("RAW") << QStringLiteral("RAW") << Setup([](audio::CaptureEncoder &e) { e.setupRaw(2, 11025, 1, 16); });
    QTest::newRow("VOX") << QStringLiteral("VOX") << Setup([](audio::CaptureEncoder &e) { e.setupVox(6000); });
    QTest::newRow("WAV") << QStringLiteral("WAV") << Setup([](audio::CaptureEncoder &e) { e.setupWav(22050, 1, 8); });
    QTest::newRow("OGG at 44100 stereo") << QStringLiteral("OGG")
                                         << Setup([](audio::CaptureEncoder &e) { e.setupOgg(44100, 2, 160, 0, 0, -1); });
    QTest::newRow("MP3") << QStringLiteral("MP3") << Setup([](audio::CaptureEncoder &e) {
        e.setupMp3(audio::Mp3Settings{});
    });
}

void tst_CaptureControl::eachFormatTakesItsOwnOptions()
{
    using Setup = std::function<void(audio::CaptureEncoder &)>;
    QFETCH(QString, format);
    QFETCH(Setup, expected);
    // A fresh encoder given the expected setup; the control's encoder must agree with it on
    // description and on both format values.
    audio::CaptureEncoder reference;
    expected(reference);
    m_host->fileFormat = format;
    m_control->SetFileSpecs(1);
    QCOMPARE(m_control->encoder(1)->description(), reference.description());
    QCOMPARE(m_control->encoder(1)->formatValue1(), reference.formatValue1());
    QCOMPARE(m_control->encoder(1)->formatValue2(), reference.formatValue2());
    QCOMPARE(m_host->fileFormatString, reference.description());
}

void tst_CaptureControl::unknownFormatKeepsTheEncoderAndStillReportsIt()
{
    m_host->fileFormat = QStringLiteral("OGG");
    m_control->SetFileSpecs(0);
    // A format name the control does not know.
    m_host->fileFormat = QStringLiteral("MP4");
    m_control->SetFileSpecs(0);
    // The OGG setup from the first call is kept, and its description is still reported to the
    // host.
    QCOMPARE(m_control->encoder(0)->description(), QStringLiteral("OGG 160 kbps 44100 Hz Stereo"));
    QCOMPARE(m_host->fileFormatString, QStringLiteral("OGG 160 kbps 44100 Hz Stereo"));
}

void tst_CaptureControl::scheduleEntryOverridesRateAndChannelsUntilItEnds()
{
    // Index 3 reads entry [2], so the schedule index counts from 1; when it is set back to 0
    // further down, no entry applies and the user's 160 kbps Stereo returns.
    m_host->schedule.ScheduleIndex = 3;
    // "64 Mono" gives a bitrate of 64 and one channel, shown both in the description and in
    // mp3Settings.
    m_host->schedule.ScheduleEntries[2].MP3BitRate = QStringLiteral("64 Mono");
    m_control->SetFileSpecs(0);
    QCOMPARE(m_host->fileFormatString, QStringLiteral("MP3 64 kbps 44100 Hz Mono"));
    QCOMPARE(m_control->mp3Settings().Bitrate, 64);
    QCOMPARE(m_control->mp3Settings().Channels, 1);

    m_host->schedule.ScheduleEntries[2].MP3BitRate = QString(); // an entry saved without a rate keeps the user's
    m_control->SetFileSpecs(0);
    QCOMPARE(m_host->fileFormatString, QStringLiteral("MP3 160 kbps 44100 Hz Joint Stereo"));
    m_host->schedule.ScheduleEntries[2].MP3BitRate = QStringLiteral("0 Mono"); // no rate of the list: the user's
    m_control->SetFileSpecs(0);
    QCOMPARE(m_host->fileFormatString, QStringLiteral("MP3 160 kbps 44100 Hz Joint Stereo"));

    m_host->fileFormat = QStringLiteral("OGG");
    // The entry's rate and channel count apply to OGG as well as MP3.
    m_host->schedule.ScheduleEntries[2].MP3BitRate = QStringLiteral("96 Mono");
    m_control->SetFileSpecs(1);
    QCOMPARE(m_host->fileFormatString, QStringLiteral("OGG 96 kbps 44100 Hz Mono"));

    m_host->schedule.ScheduleIndex = 0;
    m_control->SetFileSpecs(1);
    QCOMPARE(m_host->fileFormatString, QStringLiteral("OGG 160 kbps 44100 Hz Stereo"));
}

void tst_CaptureControl::recordStartSetsUpAndStartsTheRecorderInOrder()
{
    // A status that is not an error code, used only to show that start's result is returned
    // unchanged.
    m_recorder->startStatus = 3;
    CaptureRecord &slot = m_control->capture().CaptureSlot[1];
    // Set beforehand to show that RecordStart zeros the length left over from the last capture.
    slot.Length = 1234;
    QCOMPARE(m_control->RecordStart(1, m_control->captureFile(1)), 3);
    // AGC settings come first, then the input, then the format of 44100 Hz with 2 channels, then
    // the buffer length queried at 100 and set, and start comes last.
    QCOMPARE(m_recorder->calls,
             QStringList({QStringLiteral("agc 1"), QStringLiteral("attack 11"), QStringLiteral("high 22"),
                          QStringLiteral("low 33"), QStringLiteral("input 4"), QStringLiteral("format 44100 2"),
                          QStringLiteral("query 100"), QStringLiteral("length 4410"), QStringLiteral("start")}));
    QCOMPARE(slot.Length, 0);
    QVERIFY(m_control->encoder(1)->isOpen());
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("Capture1.mp3"))));
    QCOMPARE(m_host->fileFormatString, QStringLiteral("MP3 160 kbps 44100 Hz Joint Stereo"));
    QVERIFY(m_host->log.isEmpty());
}

void tst_CaptureControl::recordStartWithAgcOffTouchesOnlyTheSwitch()
{
    m_host->agcEnabled = false;
    QCOMPARE(m_control->RecordStart(0, m_control->captureFile(0)), 0);
    QCOMPARE(m_recorder->calls.first(), QStringLiteral("agc 0"));
    // With AGC off, only the switch is set; none of the three levels are sent to the recorder.
    QCOMPARE(m_recorder->calls.filter(QRegularExpression(QStringLiteral("^(attack|high|low) "))), QStringList());
}

void tst_CaptureControl::unopenableFileLogsOnceAndLeavesTheRecorderStopped()
{
    CaptureRecord &slot = m_control->capture().CaptureSlot[0];
    slot.Length = 777;
    // A folder that does not exist, so the capture file cannot be created.
    slot.Dir = m_dir->filePath(QStringLiteral("missing/"));
    // The failing status comes back negative, and the log line carries the same number.
    QCOMPARE(m_control->RecordStart(0, m_control->captureFile(0)), -ENOENT);
    QCOMPARE(m_host->log, QStringList{QStringLiteral("Error -2 creating output file")});
    // The recorder is never started for a capture with no file.
    QVERIFY(!m_recorder->calls.contains(QStringLiteral("start")));
    QCOMPARE(slot.Length, 0);
    QCOMPARE(slot.Fault, CaptureFault::NoFile);
    // What the device captures meanwhile belongs to a song without a file, never to the next one;
    // the device runs on, so that the next song's capture begins on time.
    QCOMPARE(m_recorder->calls.last(), QStringLiteral("open ahead"));

    // A configuration the encoder refuses reads the same, and leaves no file.
    m_host->log.clear();
    // A bitrate the encoder refuses; the error is reported exactly as a file that cannot be
    // created is.
    m_host->mp3.Bitrate = 0;
    slot.Dir = m_dir->path() + QLatin1Char('/');
    QVERIFY(m_control->RecordStart(0, m_control->captureFile(0)) < 0);
    QCOMPARE(m_host->log.size(), 1);
    QVERIFY(m_host->log.first().startsWith(QStringLiteral("Error -")));
    QVERIFY(m_host->log.first().endsWith(QStringLiteral(" creating output file")));
    // Nothing is left on disk for a configuration that was refused.
    QVERIFY(!QFile::exists(m_control->captureFile(0)));
}

void tst_CaptureControl::recorderThatDoesNotStartLogsAndClosesTheEncoder()
{
    // The recorder's start fails after the encoder has already opened its file.
    m_recorder->startStatus = -19;
    QCOMPARE(m_control->RecordStart(0, m_control->captureFile(0)), -19);
    QCOMPARE(m_host->log, QStringList{QStringLiteral("Error -19 recording input")});
    // The encoder is closed again, so the file that was opened is not left open.
    QVERIFY(!m_control->encoder(0)->isOpen());
    // Nothing of the song can reach its file: it passes without one, not as a song of 0:00.
    QCOMPARE(m_control->capture().CaptureSlot[0].Fault, CaptureFault::NoFile);
}

void tst_CaptureControl::buffersGoToTheSlotThatIsRecording()
{
    QCOMPARE(m_control->RecordStart(1, m_control->captureFile(1)), 0);
    // Set after RecordStart, as the main loop does at a cut; incoming buffers follow CaptureIndex,
    // not the slot that was started last.
    m_control->capture().CaptureIndex = 1;
    m_control->capture().CaptureSlot[0].Length = 55;
    // 44100 × 2 / 10 = 8820 samples, which is 4410 stereo frames or 100 ms, so two buffers make
    // 200 ms.
    const std::vector<std::int16_t> buffer(44100 * 2 / 10, 100); // 100 ms of stereo
    m_control->AudioRecord_EndArrayRecord(buffer);
    m_control->AudioRecord_EndArrayRecord(buffer);
    QCOMPARE(m_control->capture().CaptureSlot[1].Length, 200);
    // The idle slot's length is left alone, even though its value is stale.
    QCOMPARE(m_control->capture().CaptureSlot[0].Length, 55);
    QCOMPARE(m_control->encoder(1)->lengthMs(), 200);
    QVERIFY(!m_control->encoder(0)->isOpen());
}

void tst_CaptureControl::recordStopStopsTheRecorderFirstAndTagsTheCapture()
{
    CaptureRecord &slot = m_control->capture().CaptureSlot[0];
    slot.Artist = QStringLiteral("The Artist");
    slot.Song = QStringLiteral("The Song");
    QCOMPARE(m_control->RecordStart(0, m_control->captureFile(0)), 0);
    // 88200 samples of stereo at 44100 Hz is one second, which later reads back as a Length of
    // 1000.
    m_control->AudioRecord_EndArrayRecord(std::vector<std::int16_t>(44100 * 2, 0));
    bool openAtStop = false;
    // Captures by reference, so openAtStop records whether the encoder was still open when the
    // recorder stopped.
    m_recorder->onStop = [&] { openAtStop = m_control->encoder(0)->isOpen(); };

    m_control->RecordStop(0);

    // True means the recorder was stopped before the encoder closed, so the last audio still had
    // an open file to go to.
    QVERIFY(openAtStop);
    QVERIFY(!m_control->encoder(0)->isOpen());
    const QByteArray name = QFile::encodeName(m_control->captureFile(0));
    TagLib::MPEG::File file(name.constData());
    QVERIFY(file.hasID3v2Tag());
    QCOMPARE(qs(file.ID3v2Tag()->artist()), QStringLiteral("The Artist"));
    QCOMPARE(qs(file.ID3v2Tag()->title()), QStringLiteral("The Song"));
    QCOMPARE(qs(file.ID3v2Tag()->comment()), QStringLiteral("Radio ID: RADIO123"));
    // TSSE is read from the raw frame map because TagLib's generic tag interface has no field for
    // it.
    QCOMPARE(qs(file.ID3v2Tag()->frameListMap()["TSSE"].front()->toString()), QStringLiteral("Solvenar 2.7"));
    QCOMPARE(m_control->capture().CaptureSlot[0].Length, 1000); // kept after the stop
}

void tst_CaptureControl::recordStopOfAMissingCaptureWritesNoTags()
{
    // Slot 1 was never started: the recorder is still stopped, but no file is made or tagged and
    // nothing is logged.
    m_control->RecordStop(1);
    QCOMPARE(m_recorder->calls, QStringList{QStringLiteral("stop")});
    QVERIFY(!QFile::exists(m_control->captureFile(1)));
    QVERIFY(m_host->log.isEmpty());
}

void tst_CaptureControl::recordStopOfANeverNamedSlotTouchesNoFile()
{
    // Before the first cut a slot has no folder: its capture name would be relative to wherever the
    // program runs, and a file lying there is not ours.
    const QString before = QDir::currentPath();
    // Moves the working directory into the temporary folder, so a relative "Capture0.mp3" would
    // resolve to the file created here.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    QFile stranger(QStringLiteral("Capture0.mp3"));
    QVERIFY(stranger.open(QIODevice::WriteOnly));
    // 4096 zero bytes, so that any tagging, truncation or rewriting by RecordStop would show up as
    // changed content.
    const QByteArray content(4096, '\0');
    stranger.write(content);
    stranger.close();
    CaptureRecord &slot = m_control->capture().CaptureSlot[0];
    // An empty Dir leaves the capture name relative.
    slot.Dir.clear();
    slot.Artist = QStringLiteral("Artist");
    m_control->RecordStop(0);
    QVERIFY(stranger.open(QIODevice::ReadOnly));
    const QByteArray after = stranger.readAll();
    stranger.close();
    // The directory is restored before the comparison, because a failing QCOMPARE returns at once
    // and would otherwise leave later tests in this folder.
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(after, content);
}

void tst_CaptureControl::recordStopAfterReleaseDoesNothing()
{
    // After release, every entry point below must leave no trace: no log line and no reported
    // format.
    m_control->releaseKit();
    QVERIFY(m_control->kitReleased());
    m_control->RecordStop(0);
    m_control->RecordStop(1);
    m_control->SetFileSpecs(0);
    m_control->AudioRecord_EndArrayRecord(std::vector<std::int16_t>(10, 0));
    m_control->AudioRecord_Timer();
    QVERIFY(m_host->log.isEmpty());
    QCOMPARE(m_host->fileFormatString, QStringLiteral("unset"));
}

void tst_CaptureControl::timerDrawsTheLatestSamples()
{
    TestDisplay display;
    m_control->setDisplay(&display);
    // The timer asks the display how many samples it wants, fetches that many from the recorder
    // and draws them.
    m_control->AudioRecord_Timer();
    QCOMPARE(m_recorder->calls, QStringList{QStringLiteral("latest 5")});
    QCOMPARE(display.drawn, (std::vector<std::int16_t>{0, 1, 2, 3, 4}));
}

void tst_CaptureControl::aFullDiskCutsTheCaptureShortWithOneLogLine()
{
    // At 160 kbps, that is 20000 bytes a second, 32768 / 20000 ≈ 1.64 s.
    constexpr qint64 limitBytes = 32 * 1024; // about 1.6 s at 160 kbps
    CaptureRecord &slot = m_control->capture().CaptureSlot[0];
    QCOMPARE(m_control->RecordStart(0, m_control->captureFile(0)), 0);
    QCOMPARE(slot.Fault, CaptureFault::None);
    const std::vector<std::int16_t> buffer(44100 * 2 / 10, 0); // 100 ms
    {
        // The limit lasts only for this block; the capture after the block depends on it being
        // gone.
        test::FileSizeLimit full(limitBytes);
        // Up to 600 buffers (60 s), stopping at the first buffer that sets a fault.
        for (int i = 0; i < 600 && slot.Fault == CaptureFault::None; ++i)
            m_control->AudioRecord_EndArrayRecord(buffer);
        // Once the disk is full, further buffers and the stop must not add to the counted length.
        const std::int64_t length = slot.Length;
        for (int i = 0; i < 10; ++i)
            m_control->AudioRecord_EndArrayRecord(buffer);
        QCOMPARE(slot.Length, length);
        m_control->RecordStop(0);
        QCOMPARE(slot.Length, length);
    }
    QCOMPARE(slot.Fault, CaptureFault::Incomplete);
    // One line, carrying -EFBIG, however many buffers failed.
    QCOMPARE(m_host->log, QStringList{QStringLiteral("Error -%1 writing output file").arg(EFBIG)});
    const qint64 size = QFileInfo(m_control->captureFile(0)).size();
    QVERIFY(size <= limitBytes);
    // The counted length may not exceed what the file holds at 20000 bytes per second, plus 100 ms
    // for one buffer; for example, 32768 bytes allows at most 1638 + 100 = 1738 ms.
    QVERIFY2(slot.Length <= size * 1000 / 20000 + 100,
             qPrintable(QStringLiteral("%1 ms counted, %2 bytes in the file").arg(slot.Length).arg(size)));

    // The next capture starts sound.
    QCOMPARE(m_control->RecordStart(0, m_control->captureFile(0)), 0);
    // A fault does not carry over: a new RecordStart clears it.
    QCOMPARE(slot.Fault, CaptureFault::None);
    m_control->AudioRecord_EndArrayRecord(buffer);
    m_control->RecordStop(0);
    QCOMPARE(m_host->log.size(), 1);
    // One 100 ms buffer, and still only the earlier log line.
    QCOMPARE(slot.Length, 100);
}

// A disk that is full before the song begins lets its file be made but takes none of its audio: the
// song has no file, as when the file cannot be made at all, and is not judged by a length of 0:00.
void tst_CaptureControl::aDiskAlreadyFullLeavesTheSongWithoutAFile()
{
    CaptureRecord &slot = m_control->capture().CaptureSlot[0];
    const std::vector<std::int16_t> buffer(44100 * 2 / 10, 0); // 100 ms
    {
        // A limit of 0: the file can be created, but no audio can be written to it.
        test::FileSizeLimit full(0);
        // Creation succeeds, so the failure appears only at the first write.
        QCOMPARE(m_control->RecordStart(0, m_control->captureFile(0)), 0);
        for (int i = 0; i < 10; ++i)
            m_control->AudioRecord_EndArrayRecord(buffer);
        m_control->RecordStop(0);
    }
    QCOMPARE(slot.Length, 0);
    // NoFile rather than Incomplete, and a length of 0, because nothing of the song reached the
    // file.
    QCOMPARE(slot.Fault, CaptureFault::NoFile);
    QCOMPARE(m_host->log, QStringList{QStringLiteral("Error -%1 writing output file").arg(EFBIG)});
}

// Tags go in front of an MP3's audio, which moves the whole stream along: on a disk that has no
// room left that would cost the capture the end of what it did write.
void tst_CaptureControl::aCaptureCutShortByAFullDiskKeepsItsAudioWhole()
{
    constexpr qint64 limitBytes = 32 * 1024;
    CaptureRecord &slot = m_control->capture().CaptureSlot[0];
    slot.Artist = QStringLiteral("Artist");
    slot.Song = QStringLiteral("Song");
    const std::vector<std::int16_t> buffer(44100 * 2 / 10, 0); // 100 ms
    QByteArray written;
    {
        test::FileSizeLimit full(limitBytes);
        QCOMPARE(m_control->RecordStart(0, m_control->captureFile(0)), 0);
        for (int i = 0; i < 600 && slot.Fault == CaptureFault::None; ++i)
            m_control->AudioRecord_EndArrayRecord(buffer);
        // The fault is already set while the capture is still running, before the stop.
        QCOMPARE(slot.Fault, CaptureFault::Incomplete);
        // Reads the audio as it stands before RecordStop adds tags, so it can be compared with the
        // final file.
        QFile file(m_control->captureFile(0));
        QVERIFY(file.open(QIODevice::ReadOnly));
        written = file.readAll();
        m_control->RecordStop(0);
    }
    QFile file(m_control->captureFile(0));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray kept = file.readAll();
    QVERIFY(!written.isEmpty());
    // Whatever the stop puts in front, the audio written earlier must be the whole tail of the
    // file, byte for byte.
    QVERIFY2(kept.endsWith(written), qPrintable(QStringLiteral("%1 bytes written, %2 kept").arg(written.size()).arg(kept.size())));
}

void tst_CaptureControl::aLostInputIsLoggedAndCutsTheCaptureShort()
{
    QCOMPARE(m_control->RecordStart(1, m_control->captureFile(1)), 0);
    m_control->capture().CaptureIndex = 1;
    // A lost input is told when it happens, and only the slot that is recording is marked.
    m_control->AudioRecord_InputLost(-19);
    QCOMPARE(m_host->log, QStringList{QStringLiteral("Error -19 recording input")});
    QCOMPARE(m_control->capture().CaptureSlot[1].Fault, CaptureFault::Incomplete);
    QCOMPARE(m_control->capture().CaptureSlot[0].Fault, CaptureFault::None);
}

void tst_CaptureControl::overrunsAreLoggedOnceWithTheirCount()
{
    QCOMPARE(m_control->RecordStart(0, m_control->captureFile(0)), 0);
    // Set after the start, so the overruns fall within the capture and are taken at its stop.
    m_recorder->overruns = 3;
    m_control->RecordStop(0);
    // The second stop finds no overruns left, which keeps the log at one line.
    m_control->RecordStop(1);
    QCOMPARE(m_host->log, QStringList{QStringLiteral("Recording input overruns: 3 (audio was lost)")});
}

void tst_CaptureControl::audioLostOnTheWayIsLoggedOnceAndLeavesTheSongIncomplete_data()
{
    QTest::addColumn<int>("overruns");
    QTest::addColumn<int>("stalls");
    QTest::addColumn<qint64>("stalledMs");
    QTest::addColumn<qint64>("startDelayMs");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("fault");
    // Start delays of -180 and 100 count as on time; 101 is the first value that marks LateStart.
    QTest::newRow("nothing lost, on time") << 0 << 0 << qint64(0) << qint64(-180) << QStringList()
                                           << int(CaptureFault::None);
    QTest::newRow("a start within the cut's own precision") << 0 << 0 << qint64(0) << qint64(100) << QStringList()
                                                            << int(CaptureFault::None);
    QTest::newRow("a start that missed the song's") << 0 << 0 << qint64(0) << qint64(101) << QStringList()
                                                    << int(CaptureFault::LateStart);
    // 6260 ms is logged rounded to one decimal, as "6.3 s".
    QTest::newRow("a stall") << 0 << 1 << qint64(6260) << qint64(0)
                             << QStringList{QStringLiteral("Recording input stalls: 1, 6.3 s (audio was lost)")}
                             << int(CaptureFault::AudioLost);
    // When audio was lost, that fault replaces LateStart even though the start was also late.
    QTest::newRow("two stalls and a late start")
        << 0 << 2 << qint64(1500) << qint64(700)
        << QStringList{QStringLiteral("Recording input stalls: 2, 1.5 s (audio was lost)")}
        << int(CaptureFault::AudioLost);
    QTest::newRow("overruns") << 3 << 0 << qint64(0) << qint64(0)
                              << QStringList{QStringLiteral("Recording input overruns: 3 (audio was lost)")}
                              << int(CaptureFault::AudioLost);
    // Both kinds of loss are logged, overruns first, each once.
    QTest::newRow("overruns and a stall")
        << 2 << 1 << qint64(3000) << qint64(0)
        << QStringList{QStringLiteral("Recording input overruns: 2 (audio was lost)"),
                       QStringLiteral("Recording input stalls: 1, 3.0 s (audio was lost)")}
        << int(CaptureFault::AudioLost);
}

// Told at the cut, once for the capture, however often it happened; the song is not whole.
void tst_CaptureControl::audioLostOnTheWayIsLoggedOnceAndLeavesTheSongIncomplete()
{
    QFETCH(int, overruns);
    QFETCH(int, stalls);
    QFETCH(qint64, stalledMs);
    QFETCH(qint64, startDelayMs);
    QFETCH(QStringList, log);
    QFETCH(int, fault);
    QCOMPARE(m_control->RecordStart(0, m_control->captureFile(0)), 0);
    // Set after the start, so all three are read at the stop.
    m_recorder->overruns = overruns;
    m_recorder->stalls = {stalls, stalledMs};
    m_recorder->startDelay = startDelayMs;
    m_control->RecordStop(0);
    QCOMPARE(m_host->log, log);
    QCOMPARE(int(m_control->capture().CaptureSlot[0].Fault), fault);
    // The next capture starts clean.
    m_recorder->startDelay = 0;
    QCOMPARE(m_control->RecordStart(1, m_control->captureFile(1)), 0);
    m_control->RecordStop(1);
    // An unchanged log shows that the second capture reported nothing more.
    QCOMPARE(m_host->log, log);
    QCOMPARE(m_control->capture().CaptureSlot[1].Fault, CaptureFault::None);
}

void tst_CaptureControl::openingTheInputAheadSelectsTheUsersInput()
{
    m_host->input = 2;
    // Selects the user's input before opening, so that the device opened ahead already uses the
    // right input.
    m_control->OpenInputAhead();
    QCOMPARE(m_recorder->calls, (QStringList{QStringLiteral("input 2"), QStringLiteral("open ahead")}));
}

void tst_CaptureControl::eachSlotKeepsTheFormatItWasOpenedWith()
{
    const QString mp3 = QStringLiteral("MP3 160 kbps 44100 Hz Joint Stereo");
    QCOMPARE(m_control->RecordStart(0, m_control->captureFile(0)), 0);
    QCOMPARE(m_control->capture().CaptureSlot[0].Format, mp3);
    // The user changes the format in mid-song; the next cut opens slot 1 with it.
    m_host->fileFormat = QStringLiteral("OGG");
    // With slot 0 recording, -1 sets up slot 1, so the format change waits for the next cut.
    m_control->SetFileSpecs(-1);
    m_control->RecordStop(0);
    // The extension is set per slot and is not derived from the format, so the test sets it to
    // match OGG.
    m_control->capture().CaptureSlot[1].Ext = QStringLiteral("ogg");
    QCOMPARE(m_control->RecordStart(1, m_control->captureFile(1)), 0);
    QCOMPARE(m_control->capture().CaptureSlot[1].Format, QStringLiteral("OGG 160 kbps 44100 Hz Stereo"));
    // Slot 0 keeps the MP3 format it was opened with after its stop and after slot 1 starts.
    QCOMPARE(m_control->capture().CaptureSlot[0].Format, mp3);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_CaptureControl)
#include "tst_CaptureControl.moc"
