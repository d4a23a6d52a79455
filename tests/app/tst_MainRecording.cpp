// The recording engine wired into the main window: its timer runs the main loop, its buttons reach
// Record and Stop, its labels show what recording does, and it reads the grab and kill lists.
#include "app/MainRecording.h"
#include "app/frmSolvenar.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "receiver/ChannelGuide.h"
#include "receiver/ReceiverLink.h"
#include "recorder/CaptureControl.h"
#include "recorder/Restrictions.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace solvenar;

namespace {

// Stands in for the sound card: the wiring, not the audio, is under test here.
struct SilentRecorder final : CaptureRecorder
{
    // Counts start calls; the test checks that the main loop started capture once.
    int starts = 0;
    void setAgcEnabled(bool) override {}
    void setAgcAttackTime(int) override {}
    void setAgcHighLevel(int) override {}
    void setAgcLowLevel(int) override {}
    void selectInput(int) override {}
    void setFormat(int, int) override {}
    // A fixed buffer length, whatever the format asks for.
    int bufferLengthFor(int) override { return 4410; }
    void setBufferLength(int) override {}
    int start() override
    {
        ++starts;
        return 0;
    }
    void stop() override {}
    // Hands back count zero samples, that is silence.
    std::vector<std::int16_t> latestSamples(int count) override { return std::vector<std::int16_t>(size_t(count)); }
};

// Gives CaptureControl fixed default settings, except the file format, which follows the window,
// and passes the format string and log lines back to the window.
struct Host final : CaptureHost
{
    explicit Host(frmSolvenar &w) : window(w) {}
    frmSolvenar &window;
    ScheduleState schedule;
    bool AGCEnabled() const override { return false; }
    int AGCAttackTime() const override { return 0; }
    int AGCHighLevel() const override { return 0; }
    int AGCLowLevel() const override { return 0; }
    int InputDevice() const override { return 0; }
    QString RadioID() const override { return QStringLiteral("TESTRDIO"); }
    int VersionMajor() const override { return 1; }
    int VersionMinor() const override { return 0; }
    QString FileFormat() const override { return window.FileFormat(); }
    G726Options G726Format() const override { return G726Options::defaults(); }
    MP3Options MP3Format() const override { return MP3Options::defaults(); }
    OggOptions OggFormat() const override { return OggOptions::defaults(); }
    RAWOptions RAWFormat() const override { return RAWOptions::defaults(); }
    VOXOptions VOXFormat() const override { return VOXOptions::defaults(); }
    WAVOptions WAVFormat() const override { return WAVOptions{44100, 2, 16}; }
    const ScheduleState &Schedule() const override { return schedule; }
    void setFileFormatString(const QString &text) override { window.setFileFormatString(text); }
    void DoLog(const QString &message) override { window.DoLog(message); }
};

} // namespace

class tst_MainRecording : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void recordDuringTheChannelLoadOnlyWaits();
    void theTimerRunsTheMainLoop();
    void loadRestrictionsReadsTheUnitsLists();

private:
    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<AppLog> m_log;
    std::unique_ptr<frmSolvenar> m_window;
    std::unique_ptr<ReceiverLink> m_link;
    std::unique_ptr<ChannelGuide> m_guide;
    std::unique_ptr<Host> m_host;
    // Points into the recorder that m_capture owns after the move, so it is valid only while
    // m_capture lives.
    SilentRecorder *m_recorder = nullptr;
    std::unique_ptr<CaptureControl> m_capture;
    std::unique_ptr<MainRecording> m_recording;
};

void tst_MainRecording::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    qputenv("XDG_DATA_HOME", (m_tmp->path() + QStringLiteral("/data")).toUtf8());
    m_store = std::make_unique<SettingsStore>(m_tmp->path() + QStringLiteral("/config"));
    m_log = std::make_unique<AppLog>(systemClock());
    m_window = std::make_unique<frmSolvenar>(*m_store, *m_log);
    // The trailing slash matters: captured names are formed as this folder followed by the file
    // name.
    m_window->setFileDir(m_tmp->path() + QStringLiteral("/out/"));
    // With this pattern, artist Art and song Tit give the name checked below.
    m_window->setFilenameFormat(QStringLiteral("%a - %s"));
    m_window->setFileFormat(QStringLiteral("WAV"));
    m_link = std::make_unique<ReceiverLink>(m_window->state(), *m_log, systemClock()); // port closed
    m_guide = std::make_unique<ChannelGuide>(m_window->state(), systemClock(), *m_log, *m_link);
    m_host = std::make_unique<Host>(*m_window);
    auto recorder = std::make_unique<SilentRecorder>();
    m_recorder = recorder.get();
    m_capture = std::make_unique<CaptureControl>(*m_host, std::move(recorder));
    // Built last, once everything it joins exists; cleanup removes it first.
    m_recording = std::make_unique<MainRecording>(*m_window, *m_capture, *m_link, *m_guide, systemClock());
}

void tst_MainRecording::cleanup()
{
    m_recording.reset();
    m_capture.reset();
    m_host.reset();
    m_guide.reset();
    m_link.reset();
    m_window.reset();
    m_log.reset();
    m_store.reset();
    m_tmp.reset();
}

void tst_MainRecording::recordDuringTheChannelLoadOnlyWaits()
{
    // With the channel load in progress, Record only waits: the label says so, the buttons swap
    // and nothing records.
    m_window->state().ChannelsLoading = true;
    m_window->cmdRecord->setEnabled(true);
    m_window->cmdRecord->click();
    QCOMPARE(m_window->lblRecording->text(), QStringLiteral("Waiting for channel load"));
    QCOMPARE(m_window->cmdRecord->isEnabled(), false);
    QCOMPARE(m_window->cmdStop->isEnabled(), true);
    QCOMPARE(m_window->state().RecordOn1, false);
    QCOMPARE(m_window->GetRecordingStatus(), false);

    // Stop clears the wait and puts the buttons back.
    m_window->cmdStop->click();
    QCOMPARE(m_window->lblRecording->text(), QString());
    QCOMPARE(m_window->cmdRecord->isEnabled(), true);
    QCOMPARE(m_window->cmdStop->isEnabled(), false);
}

void tst_MainRecording::theTimerRunsTheMainLoop()
{
    AppState &st = m_window->state();
    // One channel, number 20 in slot 1, whose current artist and song differ from the last ones
    // seen, with a song cut forced, so the first timer tick sees a new song to capture.
    st.table.ChannelCount = 1;
    st.table.Channels[1] = ChannelRecord{20, QStringLiteral("Station & One"), QStringLiteral("Rock"),
                                         QStringLiteral("Art"), QStringLiteral("Tit"), true};
    st.table.ChannelIndex[20] = 1;
    st.CurrentChannel = 20;
    st.CurrentArtist = QStringLiteral("Art");
    st.CurrentSong = QStringLiteral("Tit");
    st.LastArtist = QStringLiteral("xyzzy");
    st.LastSong = QStringLiteral("xyzzy");
    st.ForceSongCut = true;
    // No song delay, so the capture does not wait before it starts.
    m_window->setSongDelay(0);
    m_window->tmrUpdate().start();

    // Runs the event loop, up to 30 seconds, until the main loop has opened the first capture
    // slot.
    QVERIFY(QTest::qWaitFor([&] { return m_capture->capture().CaptureIndex == 1; }, 30000));
    QCOMPARE(m_recorder->starts, 1);
    // The slot keeps the final name without an extension, while the audio goes to a numbered
    // capture file.
    QCOMPARE(m_capture->capture().CaptureSlot[1].FullName, m_tmp->path() + QStringLiteral("/out/Art - Tit"));
    QVERIFY(QFile::exists(m_tmp->path() + QStringLiteral("/out/Capture1.wav")));
    // The labels show the receiver's "&" as one character, as the channel information shows it.
    QVERIFY(QTest::qWaitFor([&] { return m_window->lblChannel->text() == QStringLiteral("20: Station & One"); },
                            30000));
    QCOMPARE(m_window->lblArtist->text(), QStringLiteral("Art"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Solvenar: Art"));
    QCOMPARE(m_window->lblRecorded->text(), QStringLiteral("0"));
    // The timer reports enabled again once the main loop has finished its pass.
    QVERIFY(QTest::qWaitFor([&] { return m_window->UpdateTimerEnabled(); }, 30000));

    // Record with the song start not seen and complete songs only: wait for the next song.
    m_window->setWholecut(true);
    m_window->cmdRecord->click();
    QCOMPARE(m_window->lblRecording->text(), QStringLiteral("Waiting for next song"));
    QCOMPARE(m_window->GetRecordingStatus(), true);
    m_window->cmdStop->click();
    QCOMPARE(m_window->GetRecordingStatus(), false);
}

void tst_MainRecording::loadRestrictionsReadsTheUnitsLists()
{
    // The unit number chooses which list file Restrictions reads.
    m_window->setMultiUnit(QStringLiteral("3"));
    QFile f(Restrictions::ListFilePath(QStringLiteral("3")));
    QVERIFY(QDir().mkpath(QFileInfo(f).path()));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // One line with a CR LF ending, in the unit's list file.
    f.write("2Killed Band\r\n");
    f.close();
    // The file is read only by LoadRestrictions, so the band is not in the kill list until then.
    QCOMPARE(m_window->restrictions().IsInKillList(QStringLiteral("The Killed Band"), QString()), false);
    m_window->LoadRestrictions();
    QCOMPARE(m_window->restrictions().IsInKillList(QStringLiteral("The Killed Band"), QString()), true);
}

QTEST_MAIN(tst_MainRecording)
#include "tst_MainRecording.moc"
