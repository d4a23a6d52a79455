// The recording engine end to end: the receiver emulator changes songs on the tuned channel, the test
// sound card feeds a ramp, the real recorder and capture slots write WAV files, Record and Stop are
// pressed; every kept song is the ramp without a gap or a repeat, also across a cut.
#include "recorder/RecordingEngine.h"

#include "emulator/ReceiverEmulator.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "platform/audio/Recorder.h"
#include "receiver/AppState.h"
#include "receiver/ChannelGuide.h"
#include "receiver/ListingForTests.h"
#include "receiver/ReceiverLink.h"
#include "recorder/CaptureControl.h"
#include "recorder/KitCapture.h"
#include "recorder/RecordingAdapters.h"
#include "recorder/RecordingPorts.h"
#include "recorder/Restrictions.h"
#include "support/TestSoundCard.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sndfile.h>

#include <memory>

using namespace solvenar;
using namespace Qt::StringLiterals;
using solvenar::emulator::ReceiverEmulator;
using solvenar::test::TestSoundCard;

namespace {

constexpr int Port = 4;
constexpr int PeerTimeoutMs = 60000; // a loaded machine may be slow

// The main window as the engine, the channel table and the capture slots see it.
class Window final : public RecordingView, // the tuned channel's view included
                     public RecordingHandOver,
                     public CaptureHost,
                     public RecordingSettings
{
public:
    Window(AppLog &log, test::ListingForTests &listing) : m_log(log), m_listing(listing)
    {
        tmrUpdate.setInterval(200);
    }

    QTimer tmrUpdate;
    QString lblChannel, lblGenre, lblArtist, lblSong, caption, tray, lblRecording;
    QString fileDir;
    QString fileFormatString;

    // RecordingView and TunedChannelView
    bool UpdateTimerEnabled() const override { return tmrUpdate.isActive(); }
    void setUpdateTimerEnabled(bool on) override
    {
        if (on)
            tmrUpdate.start();
        else
            tmrUpdate.stop();
    }
    QString lblChannelCaption() const override { return lblChannel; }
    void setLblChannel(const QString &t) override { lblChannel = t; }
    QString lblGenreCaption() const override { return lblGenre; }
    void setLblGenre(const QString &t) override { lblGenre = t; }
    void setLblArtist(const QString &t) override { lblArtist = t; }
    void setLblSong(const QString &t) override { lblSong = t; }
    void setCaption(const QString &t) override { caption = t; }
    void TraySetTip(const QString &t) override { tray = t; }
    QString lblRecordingCaption() const override { return lblRecording; }
    void setLblRecordingCaption(const QString &t) override { lblRecording = t; }
    void setLblRecordingVisible(bool) override {}
    void setLblClockCaption(const QString &) override {}
    void setLblClockVisible(bool) override {}
    void setCmdRecordEnabled(bool) override {}
    void setCmdStopEnabled(bool) override {}
    void setCounterCaptions(const QString &, const QString &, const QString &, const QString &) override {}
    bool mnuMuteChecked() const override { return false; }
    void setMnuMuteChecked(bool) override {}
    QString gridText(int row, int col) const override
    {
        return row < m_listing.grid.Rows() ? m_listing.grid.TextMatrix(row, col) : QString();
    }
    void setGridText(int row, int col, const QString &text) override
    {
        if (row < m_listing.grid.Rows())
            m_listing.grid.setTextMatrix(row, col, text);
    }

    // RecordingHandOver (its CheckWholecut is the engine's below)
    void cmdRecord_Click() override {}

    // CaptureHost
    bool AGCEnabled() const override { return false; }
    int AGCAttackTime() const override { return 0; }
    int AGCHighLevel() const override { return 0; }
    int AGCLowLevel() const override { return 0; }
    int InputDevice() const override { return 0; }
    QString RadioID() const override { return u"TESTRDIO"_s; }
    int VersionMajor() const override { return 1; }
    int VersionMinor() const override { return 0; }
    QString FileFormat() const override { return u"WAV"_s; }
    G726Options G726Format() const override { return G726Options::defaults(); }
    MP3Options MP3Format() const override { return MP3Options::defaults(); }
    OggOptions OggFormat() const override { return OggOptions::defaults(); }
    RAWOptions RAWFormat() const override { return RAWOptions::defaults(); }
    VOXOptions VOXFormat() const override { return VOXOptions::defaults(); }
    WAVOptions WAVFormat() const override { return WAVOptions{44100, 2, 16}; }
    const ScheduleState &Schedule() const override { return m_schedule; }
    void setFileFormatString(const QString &text) override { fileFormatString = text; }
    void DoLog(const QString &message) override { m_log.doLog(message); }

    // RecordingSettings
    int MinSongLength() const override { return 3; }
    int MaxSongLength() const override { return 0; }
    int SongDelay() const override { return 600; }
    QString FileDir() const override { return fileDir; }
    QString FilenameFormat() const override { return u"%g\\%c - %t\\%a - %s"_s; }
    bool SaveDuplicates() const override { return true; }
    QString FileFormatString() const override { return fileFormatString; }
    bool CheckWholecut() const override { return false; }
    bool CheckCueslice() const override { return true; }
    bool CheckGrab() const override { return false; }
    bool CheckKill() const override { return false; }


private:
    AppLog &m_log;
    test::ListingForTests &m_listing;
    ScheduleState m_schedule;
};

struct Wav
{
    std::vector<std::int16_t> samples;
    qint64 frames = 0;
};

Wav ReadWav(const QString &path)
{
    SF_INFO info{};
    SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f)
        return {};
    Wav wav;
    wav.frames = info.frames;
    wav.samples.resize(static_cast<size_t>(info.frames * info.channels));
    sf_readf_short(f, wav.samples.data(), info.frames);
    sf_close(f);
    return wav;
}

// The ramp frame a file begins with; -1 when the file is not the ramp without a gap or a repeat.
qint64 RampStart(const Wav &wav)
{
    if (wav.samples.size() < 2)
        return -1;
    const qint64 first = TestSoundCard::frameIndexOf(wav.samples[0], wav.samples[1]);
    for (size_t k = 0; k + 1 < wav.samples.size(); k += 2) {
        const qint64 frame = first + static_cast<qint64>(k / 2);
        if (wav.samples[k] != TestSoundCard::expectedLeft(frame)
            || wav.samples[k + 1] != TestSoundCard::expectedRight(frame))
            return -1;
    }
    return first;
}

emulator::Channel Channel(int n)
{
    return {n, u"Station %1"_s.arg(n), n == 1 ? QString() : u"Genre %1"_s.arg(n), u"Artist %1"_s.arg(n),
            u"Title %1"_s.arg(n)};
}

} // namespace

class tst_RecordingEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void songsAreCutKeptAndDroppedWithoutLosingASample();

private:
    TestSoundCard m_card;
    QTemporaryDir m_dir;
};

void tst_RecordingEndToEnd::initTestCase()
{
    // The card comes first: it points HOME at its own folder before ALSA is first used.
    QVERIFY2(m_card.start(180), qPrintable(m_card.error()));
    QVERIFY(m_dir.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(u"data"_s)));
    qputenv("SOLVENAR_SERIAL_DIR", QFile::encodeName(m_dir.filePath(u"serial"_s)));
    QVERIFY(QDir().mkpath(m_dir.filePath(u"serial"_s)));
    QVERIFY(QDir().mkpath(m_dir.filePath(u"out"_s)));
}

void tst_RecordingEndToEnd::songsAreCutKeptAndDroppedWithoutLosingASample()
{
    ReceiverEmulator receiver;
    QList<emulator::Channel> lineup;
    for (int n = 1; n <= 12; ++n)
        lineup << Channel(n);
    lineup << emulator::Channel{20, u"Radio Twenty"_s, u"Rock"_s, u"Intro"_s, u"Song"_s};
    receiver.setLineup(lineup);
    QVERIFY(receiver.start(m_dir.filePath(u"serial"_s), Port));

    Clock &clock = systemClock();
    AppState state;
    AppLog log(clock);
    test::ListingForTests listing;
    ReceiverLink link(state, log, clock);
    ChannelGuide guide(state, clock, log, link);
    Window window(log, listing);
    window.fileDir = m_dir.filePath(u"out"_s) + u"/"_s;
    guide.setListing(&listing);
    guide.setView(&window);
    guide.setHandOver(&window);

    audio::Recorder recorder;
    CaptureControl control(window, std::make_unique<KitRecorder>(recorder));
    connectRecorderEvents(recorder, control, this);
    control.SetFileSpecs(0);
    control.SetFileSpecs(1);
    QVERIFY(!window.fileFormatString.isEmpty());

    Restrictions lists;
    CaptureSlotSwitch slotSwitch(control);
    ReceiverForRecording receiverForRecording(link, guide);
    RecordingEngine engine(state, control.capture(), window, slotSwitch, receiverForRecording, lists, clock, log,
                           window);
    connect(&window.tmrUpdate, &QTimer::timeout, this, [&] { engine.tmrUpdate_Timer(); });

    QStringList songLines;
    connect(&log, &AppLog::lineLogged, this, [&](const QString &line) {
        const QString message = line.mid(AppLog::logStamp(clock.now()).size());
        if (message.startsWith(u"Recorded: "_s) || message.startsWith(u"Not Recorded: "_s))
            songLines << message;
    });

    // Start-up: the tuned channel, then the enumeration; the main loop runs from the beginning.
    state.CurrentChannel = 20;
    link.setPcrCOMPort(Port);
    link.setPcrPortOpen(true);
    QVERIFY(link.pcrPortOpen());
    state.ChannelsLoading = true;
    state.LoadStage = 1;
    link.pcrEnumerateChannels(0);
    window.tmrUpdate.start();

    // The end of the enumeration forces the first cut: slot 1 records the song already playing.
    QVERIFY(QTest::qWaitFor([&] { return recorder.isRecording() && control.capture().CaptureIndex == 1; },
                            PeerTimeoutMs));
    QCOMPARE(state.SongStartSeen, false);
    engine.cmdRecord_Click(); // mid-song: the rest of "Intro" is kept as incomplete
    QCOMPARE(window.lblRecording, u"Recording"_s);
    QVERIFY(QTest::qWaitFor([&] { return !state.StartedMidSong; }, PeerTimeoutMs));

    // Songs long enough to be seen on a slow machine; "Short" stays well below the minimum of 3 s.
    receiver.setTimetable({{4000, 20, u"Alpha"_s, u"First"_s},
                           {9500, 20, u"Bravo"_s, u"Short"_s},
                           {11500, 20, u"Charlie"_s, u"Third"_s},
                           {17000, 20, u"Delta"_s, u"Fourth"_s}});
    QVERIFY(QTest::qWaitFor([&] { return state.LastArtist == u"Delta"_s; }, PeerTimeoutMs));
    QTest::qWait(4500);
    engine.cmdStop_Click(); // without complete songs only: the rest of "Delta" is kept as incomplete
    QVERIFY(QTest::qWaitFor([&] { return songLines.size() >= 5; }, PeerTimeoutMs));
    receiver.setTimetable({{1500, 20, u"Echo"_s, u"Fifth"_s}});
    QVERIFY(QTest::qWaitFor([&] { return state.LastArtist == u"Echo"_s; }, PeerTimeoutMs));
    window.tmrUpdate.stop();
    control.RecordStop(control.capture().CaptureIndex);

    const QString folder = m_dir.filePath(u"out/Rock/20 - Radio Twenty/"_s);
    const QStringList kept{u"Intro - Song (Incomplete)"_s, u"Alpha - First"_s, u"Charlie - Third"_s,
                           u"Delta - Fourth (Incomplete)"_s};
    QStringList expectedFiles;
    for (const QString &name : kept)
        expectedFiles << name + u".wav"_s;
    expectedFiles << u"Capture%1.wav"_s.arg(control.capture().CaptureIndex); // the song playing now
    expectedFiles.sort();
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), expectedFiles);

    // Each kept song is the ramp; its log line gives its own length; neighbours continue the ramp.
    QList<qint64> starts;
    QList<qint64> ends;
    QStringList expectedLines;
    for (const QString &name : kept) {
        const Wav wav = ReadWav(folder + name + u".wav"_s);
        QVERIFY2(wav.frames > 3 * 44100, qPrintable(name));
        const qint64 start = RampStart(wav);
        QVERIFY2(start >= 0, qPrintable(name + u": not the ramp without a gap"_s));
        starts << start;
        ends << start + wav.frames;
        const QString length = FormatMinSec(wav.frames / 44100);
        expectedLines << u"Recorded: Channel 20  \""_s + name.section(u" - "_s, 0, 0) + u" - "_s
                             + name.section(u" - "_s, 1) + u"\"  Song length: "_s + length + u" "_s
                             + window.fileFormatString;
    }
    QCOMPARE(starts[1], ends[0]); // Intro, then Alpha: one cut, not one sample lost or repeated
    QCOMPARE(starts[3], ends[2]); // Charlie, then Delta
    QVERIFY(starts[2] > ends[1]);  // Bravo lay between them and was dropped

    QCOMPARE(songLines.size(), 5);
    QCOMPARE(songLines[0], expectedLines[0]);
    QCOMPARE(songLines[1], expectedLines[1]);
    QVERIFY2(QRegularExpression(u"^Not Recorded: Channel 20  \"Bravo - Short\"  Song length: 0:0[0-2], "
                                u"Minimum length: 0:03$"_s)
                 .match(songLines[2])
                 .hasMatch(),
             qPrintable(songLines[2]));
    QCOMPARE(songLines[3], expectedLines[2]);
    QCOMPARE(songLines[4], expectedLines[3]);
    QCOMPARE(state.Recorded, 4);
    QCOMPARE(state.TooShort, 1);
}

QTEST_MAIN(tst_RecordingEndToEnd)
#include "tst_RecordingEndToEnd.moc"
