/*
 * Tests the Recorder against a test sound card that plays a known ramp, in which each stereo
 * frame's two samples identify that frame's index. initTestCase starts the one shared card. Each
 * test then builds its own Recorder, connects to bufferComplete, starts it, waits with a QTRY
 * macro for enough output, stops it and checks what arrived. Continuity checks get the index of
 * the first delivered frame from frameIndexOf and require every later frame to match expectedLeft
 * and expectedRight in turn. startSlot repeats the order of calls a recording slot makes: open the
 * encoder, set the format, set the buffer length, start.
 */
#include "platform/audio/Encoder.h"
#include "platform/audio/Recorder.h"
#include "support/TestSoundCard.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

#include <vector>

using namespace solvenar::audio;
using solvenar::test::TestSoundCard;

namespace {

// Timeout for every QTRY wait here; the waits return as soon as their condition holds, so a large
// value only costs time on failure.
constexpr int waitMs = 60000; // a loaded machine may be slow to start a capture

std::vector<std::int16_t> readWav(const QString &path, SF_INFO &info)
{
    // Reset first so a failed open leaves a zeroed header, which the callers' sample-rate and
    // channel checks then reject.
    info = SF_INFO{};
    SNDFILE *f = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    if (!f)
        return {};
    // Room for every interleaved sample: frames times channels, since sf_readf_short counts whole
    // frames, not samples.
    std::vector<std::int16_t> samples(static_cast<size_t>(info.frames * info.channels));
    sf_readf_short(f, samples.data(), info.frames);
    sf_close(f);
    return samples;
}

// Index of the first frame that is not the ramp frame `first + k`, or -1 when all are.
qint64 firstBreak(const std::vector<std::int16_t> &stereo, qint64 first)
{
    // Two samples per stereo frame; the k + 1 bound ignores a trailing odd sample, and an empty
    // vector returns -1. For example, with first = 100 a mismatch at k = 4 compares against frame
    // 102 and returns 2.
    for (size_t k = 0; k + 1 < stereo.size(); k += 2) {
        const qint64 frame = first + static_cast<qint64>(k / 2);
        if (stereo[k] != TestSoundCard::expectedLeft(frame) || stereo[k + 1] != TestSoundCard::expectedRight(frame))
            return static_cast<qint64>(k / 2);
    }
    return -1;
}

} // namespace

class tst_Recorder : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests in this class and started once in initTestCase, so the ramp keeps
    // running across tests and each capture begins partway through it.
    TestSoundCard m_card;
    // Holds the WAV files the encoders write; the paths are built with filePath.
    QTemporaryDir m_dir;

    // A capture slot as the recording engine drives it: encoder opened, format handed over,
    // buffer length set from the query, recorder started.
    int startSlot(Recorder &rec, FormatEncoder &enc, const QString &file)
    {
        // -1000 stands apart from the recorder's own start status, so an encoder that fails to
        // open also fails the caller's comparison with 0.
        if (enc.open(m_dir.filePath(file)) < 0)
            return -1000;
        // The recorder takes its format from the encoder, so the buffers it delivers match what
        // the encoder writes.
        rec.setFormat(enc.inputFormat());
        rec.setBufferLength(rec.bufferLengthFor(100));
        return rec.start();
    }

private slots:
    void initTestCase()
    {
        // An unstartable card fails the whole test case and prints the card's own error text.
        QVERIFY2(m_card.start(120), qPrintable(m_card.error()));
        QVERIFY(m_dir.isValid());
    }

    void bufferLengthQueryGivesFramesPerSpan_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("frames");
        QTest::newRow("CD stereo, 100 ms") << 44100 << 2 << 100 << 4410;
        QTest::newRow("8 kHz mono, 100 ms") << 8000 << 1 << 100 << 800;
        // Frames are truncated: 11025 * 100 / 1000 = 1102.5, which gives 1102.
        QTest::newRow("11025 Hz, 100 ms") << 11025 << 1 << 100 << 1102;
        // The result is in frames, not samples: one second of 48 kHz stereo is 48000 frames
        // whatever the channel count.
        QTest::newRow("48 kHz, 1 s") << 48000 << 2 << 1000 << 48000;
    }

    void bufferLengthQueryGivesFramesPerSpan()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, ms);
        QFETCH(int, frames);
        Recorder rec;
        rec.setFormat(rate, channels);
        QCOMPARE(rec.bufferLengthFor(ms), frames);
        // setFormat(rate, channels) must read back as the same PcmFormat.
        QCOMPARE(rec.format(), (PcmFormat{rate, channels}));
    }

    void twoConsecutiveCapturesHoldTheInputWithoutGapOrRepeat_data()
    {
        QTest::addColumn<int>("pauseMs");
        QTest::newRow("cut at once") << 0;
        // A 400 ms pause lets queued events run between the stop and the next start, so any late
        // buffer would reach the handler and be counted.
        QTest::newRow("events run between stop and start") << 400;
    }

    // The song cut: stop slot 0, start slot 1; the two files laid end to end are the ramp.
    void twoConsecutiveCapturesHoldTheInputWithoutGapOrRepeat()
    {
        QFETCH(int, pauseMs);
        Recorder rec;
        auto a = makeWavEncoder(WavSetup{44100, 2, 16});
        auto b = makeWavEncoder(WavSetup{44100, 2, 16});
        // One handler serves both slots; repointing current is the cut from file a to file b.
        FormatEncoder *current = a.get();
        qint64 afterStop = 0;
        bool stopped = false;
        connect(&rec, &Recorder::bufferComplete, this, [&](const QList<qint16> &s) {
            // Raised only after stop has returned, so buffers delivered from within the stop
            // itself are not counted and still go to file a.
            if (stopped)
                ++afterStop;
            current->write(std::span<const std::int16_t>(s.constData(), static_cast<size_t>(s.size())));
        });
        const QString nameA = QStringLiteral("a%1.wav").arg(pauseMs);
        const QString nameB = QStringLiteral("b%1.wav").arg(pauseMs);
        QCOMPARE(startSlot(rec, *a, nameA), 0);
        QVERIFY(rec.isRecording());
        // Wait until file a holds at least 700 ms of audio.
        QTRY_VERIFY_WITH_TIMEOUT(a->lengthMs() >= 700, waitMs);
        rec.stop();
        stopped = true;
        QVERIFY(!rec.isRecording());
        QCOMPARE(a->close(), 0);
        if (pauseMs > 0) {
            QTest::qWait(pauseMs);
            QCOMPARE(afterStop, qint64(0)); // a stopped recorder delivers nothing
        }
        QCOMPARE(startSlot(rec, *b, nameB), 0);
        current = b.get();
        stopped = false;
        QTRY_VERIFY_WITH_TIMEOUT(b->lengthMs() >= 700, waitMs);
        rec.stop();
        QCOMPARE(b->close(), 0);

        SF_INFO ia, ib;
        const auto sa = readWav(m_dir.filePath(nameA), ia);
        const auto sb = readWav(m_dir.filePath(nameB), ib);
        QCOMPARE(ia.samplerate, 44100);
        QCOMPARE(ia.channels, 2);
        QVERIFY(!sa.empty() && !sb.empty());
        // The first sample pair of file a names the ramp frame the capture began on.
        const qint64 first = TestSoundCard::frameIndexOf(sa[0], sa[1]);
        QCOMPARE(firstBreak(sa, first), qint64(-1));
        // File b must begin on the very next frame. For example, if a starts at frame 5000 and
        // holds 30870 frames, b's first frame must be 35870.
        const qint64 next = first + ia.frames;
        QCOMPARE(TestSoundCard::frameIndexOf(sb[0], sb[1]), next);
        QCOMPARE(firstBreak(sb, next), qint64(-1));
        // An overrun would mean lost input, which the continuity checks could also show as a
        // break.
        QCOMPARE(rec.overruns(), 0);
    }

    // A receiver that cuts (stop, then start) from inside the buffer event, as a handler that lets
    // events run might: the buffers still come in order, each once.
    void cutInsideTheBufferEventKeepsTheStreamWhole()
    {
        Recorder rec;
        // 2 ms buffers make deliveries frequent, so many cuts happen while earlier buffers are
        // still on their way.
        rec.setBufferLength(rec.bufferLengthFor(2));
        std::vector<std::int16_t> all;
        int buffers = 0;
        int cuts = 0;
        int failedStarts = 0;
        int changedUnderfoot = 0;
        // Short buffers and a cut at every second one: many cuts fall inside the delivery of a stop.
        connect(&rec, &Recorder::bufferComplete, this, [&](const QList<qint16> &s) {
            all.insert(all.end(), s.begin(), s.end());
            // Cut on every second buffer, with at most 40 cuts, so the wait below can finish.
            if (++buffers % 2 == 0 && cuts < 40) {
                ++cuts;
                // A copy of this handler's buffer, to show afterwards that the nested stop and
                // start did not change the list it was handed.
                const std::vector<std::int16_t> mine(s.begin(), s.end());
                rec.stop();
                failedStarts += rec.start() != 0 ? 1 : 0;
                // The stop delivered further buffers meanwhile; this handler's own buffer is unchanged.
                if (!std::equal(s.begin(), s.end(), mine.begin(), mine.end()))
                    ++changedUnderfoot;
            }
        });
        QCOMPARE(rec.start(), 0);
        // Buffers keep coming after the 40th cut; more than 100 of them must arrive.
        QTRY_VERIFY_WITH_TIMEOUT(cuts == 40 && buffers > 100, waitMs);
        QCOMPARE(failedStarts, 0);
        QCOMPARE(changedUnderfoot, 0);
        rec.stop();
        QVERIFY(all.size() > 2);
        const qint64 first = TestSoundCard::frameIndexOf(all[0], all[1]);
        // All buffers, taken end to end across the 40 cuts, must be one unbroken stretch of the
        // ramp.
        QCOMPARE(firstBreak(all, first), qint64(-1));
    }

    // A start and then a stop, both inside the last buffers a stop delivers: the recorder stays stopped.
    void stopAfterAStartInsideAStopsDeliveryHasTheLastWord()
    {
        Recorder rec;
        rec.setBufferLength(rec.bufferLengthFor(2));
        int buffers = 0;
        int tries = 0;
        // Marks buffers that arrive from inside the outer rec.stop() call, as opposed to ordinary
        // deliveries.
        bool inStop = false;
        bool startedAndStopped = false;
        connect(&rec, &Recorder::bufferComplete, this, [&](const QList<qint16> &) {
            ++buffers;
            if (inStop) {
                if (!startedAndStopped) {
                    // Done once: a start and then a stop inside the outer stop's delivery.
                    startedAndStopped = true;
                    rec.start();
                    rec.stop();
                }
                return;
            }
            // Outside a stop, try a cut on every third buffer, with at most 40 tries.
            if (buffers % 3 == 0 && !startedAndStopped && tries < 40) {
                ++tries;
                inStop = true;
                rec.stop();
                inStop = false;
                if (!startedAndStopped) // this stop had nothing left to deliver: go on, try again
                    rec.start();
            }
        });
        QCOMPARE(rec.start(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(startedAndStopped, waitMs);
        // After the outer stop returns, the inner stop still holds: the start between the two did
        // not leave the recorder running.
        QVERIFY(!rec.isRecording());
        const int delivered = buffers;
        QTest::qWait(300);
        // No buffer may arrive in the following 300 ms.
        QCOMPARE(buffers, delivered);
    }

    // With no start for a while the device is closed; a later start opens it again and records.
    void startAfterALongPauseRecordsAgain()
    {
        Recorder rec;
        QSignalSpy buffers(&rec, &Recorder::bufferComplete);
        QCOMPARE(rec.start(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(buffers.count() >= 2, waitMs);
        rec.stop();
        QTest::qWait(4000); // longer than the device is kept open after a stop
        buffers.clear();
        QCOMPARE(rec.start(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(buffers.count() >= 2, waitMs);
        rec.stop();
        // The spy was cleared before the second start, so this is the first buffer from the
        // reopened device.
        const auto s = buffers.first().first().value<QList<qint16>>();
        // The reopened device reads its input from the beginning again: still whole frames of the ramp.
        const qint64 first = TestSoundCard::frameIndexOf(s[0], s[1]);
        QCOMPARE(firstBreak(std::vector<std::int16_t>(s.begin(), s.end()), first), qint64(-1));
    }

    void buffersComeInTheHandedOverFormat_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("8000 Hz mono") << 8000 << 1;
        QTest::newRow("22050 Hz stereo") << 22050 << 2;
        QTest::newRow("48000 Hz stereo") << 48000 << 2;
        QTest::newRow("44100 Hz mono") << 44100 << 1;
    }

    void buffersComeInTheHandedOverFormat()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        Recorder rec;
        std::vector<qsizetype> sizes;
        QList<qint16> all;
        connect(&rec, &Recorder::bufferComplete, this, [&](const QList<qint16> &s) {
            sizes.push_back(s.size());
            all += s;
        });
        rec.setFormat(rate, channels);
        rec.setBufferLength(rec.bufferLengthFor(100));
        QCOMPARE(rec.start(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(sizes.size() >= 8, waitMs);
        rec.stop();
        // Samples in a full 100 ms buffer: rate / 10 frames times channels. For example, 22050 Hz
        // stereo gives 2205 * 2 = 4410.
        const qsizetype full = static_cast<qsizetype>(rate / 10 * channels);
        // Every buffer but the last must be full; the last may be the shorter remainder at the
        // stop.
        for (size_t i = 0; i + 1 < sizes.size(); ++i)
            QCOMPARE(sizes[i], full);
        QVERIFY(sizes.back() <= full);
        QCOMPARE(all.size() % channels, qsizetype(0));
        // finishedBuffer must be the same size as the last delivered buffer.
        QCOMPARE(rec.finishedBuffer().size(), sizes.back());
    }

    void formatHandedOverDuringACaptureWaitsForTheNextStart()
    {
        Recorder rec;
        std::vector<qsizetype> sizes;
        connect(&rec, &Recorder::bufferComplete, this, [&](const QList<qint16> &s) { sizes.push_back(s.size()); });
        rec.setFormat(8000, 1);
        rec.setBufferLength(rec.bufferLengthFor(100));
        QCOMPARE(rec.start(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(sizes.size() >= 2, waitMs);
        // Format and buffer length are changed while capturing; only the new length may take
        // effect before the next start.
        rec.setFormat(44100, 2);
        rec.setBufferLength(rec.bufferLengthFor(100));
        QTRY_VERIFY_WITH_TIMEOUT(sizes.size() >= 4, waitMs);
        rec.stop();
        // Still mono: a full buffer is 800 frames, or 4410 once the new length applies, never 8820.
        for (size_t i = 0; i + 1 < sizes.size(); ++i)
            QVERIFY2(sizes[i] == 800 || sizes[i] == 4410, qPrintable(QString::number(sizes[i])));
        const size_t firstCapture = sizes.size();
        QCOMPARE(rec.start(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(sizes.size() >= firstCapture + 2, waitMs);
        rec.stop();
        // The next start uses the format set earlier: 44100 / 10 frames times 2 channels is 8820
        // samples.
        QCOMPARE(sizes[firstCapture], qsizetype(8820));
    }

    void stoppedRecorderDeliversNothingAndRaisesNoTimer()
    {
        Recorder rec;
        QSignalSpy buffers(&rec, &Recorder::bufferComplete);
        // The timer signal is checked too: neither signal may fire once stopped.
        QSignalSpy ticks(&rec, &Recorder::timer);
        QCOMPARE(rec.start(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(buffers.count() >= 2 && ticks.count() >= 2, waitMs);
        rec.stop();
        const auto b = buffers.count();
        const auto t = ticks.count();
        QTest::qWait(500);
        QCOMPARE(buffers.count(), b);
        QCOMPARE(ticks.count(), t);
    }

    void latestSamplesAreTheNewestInput()
    {
        Recorder rec;
        QList<qint16> last;
        connect(&rec, &Recorder::bufferComplete, this, [&](const QList<qint16> &s) { last = s; });
        QCOMPARE(rec.start(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!last.isEmpty(), waitMs);
        rec.stop();
        // The newest 200 samples must equal the tail of the last buffer delivered before the stop.
        const QList<qint16> latest = rec.latestSamples(200);
        QCOMPARE(latest.size(), qsizetype(200));
        QCOMPARE(latest.mid(0), last.mid(last.size() - 200));
    }

    void listedInputZeroIsTheDefaultDevice()
    {
        Recorder rec;
        rec.refreshInputs();
        QVERIFY(rec.inputCount() >= 1);
        // Entry 0 of the refreshed list must have the PCM name "default".
        QCOMPARE(rec.inputs().front().pcmName, QStringLiteral("default"));
        rec.selectInput(0);
        // inputAvailable reports 1 for the selected entry 0.
        QCOMPARE(rec.inputAvailable(), 1);
        QSignalSpy buffers(&rec, &Recorder::bufferComplete);
        QCOMPARE(rec.start(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(buffers.count() >= 1, waitMs);
        rec.stop();
    }

    void anInputThatCannotOpenFailsTheStartWithANegativeStatus()
    {
        Recorder rec;
        // A one-entry list whose PCM name cannot be opened; its display name is still reported.
        rec.setInputs({AudioInput{QStringLiteral("Nowhere"), QStringLiteral("solvenar_no_such_pcm"), true}});
        rec.selectInput(0);
        QCOMPARE(rec.inputName(), QStringLiteral("Nowhere"));
        const int status = rec.start();
        QVERIFY2(status < 0, qPrintable(QString::number(status)));
        // status() keeps the value the failed start returned.
        QCOMPARE(rec.status(), status);
        QVERIFY(!rec.isRecording());
        // Index 3 is past the end of the one-entry list, so nothing is available and the name is
        // empty.
        rec.selectInput(3);
        QCOMPARE(rec.inputAvailable(), 0);
        QCOMPARE(rec.inputName(), QString());
    }

    void gainControlHoldsTheLevelUnderTheHighLevel_data()
    {
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        QTest::newRow("in order") << -10 << -40;
        // The high and low levels are swapped here, and the same peak bound must still hold.
        QTest::newRow("reversed") << -40 << -10;
    }

    void gainControlHoldsTheLevelUnderTheHighLevel()
    {
        QFETCH(int, high);
        QFETCH(int, low);
        Recorder rec;
        rec.setAgcEnabled(true);
        rec.setAgcAttackTime(4);
        rec.setAgcHighLevel(high);
        rec.setAgcLowLevel(low);
        qint64 delivered = 0;
        int peakLate = 0;
        connect(&rec, &Recorder::bufferComplete, this, [&](const QList<qint16> &s) {
            delivered += s.size();
            // 44100 samples from the start; output before this is not checked.
            if (delivered > 44100) // after the first half second the gain has settled
                for (const qint16 v : s)
                    peakLate = std::max(peakLate, std::abs(int(v)));
        });
        QCOMPARE(rec.start(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(delivered > 3 * 44100, waitMs);
        rec.stop();
        // The ramp reaches full scale; -10 dB is 10362, allow one dB for the attack.
        QVERIFY2(peakLate > 0 && peakLate < 11630, qPrintable(QString::number(peakLate)));
    }
};

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(tst_Recorder)
#include "tst_Recorder.moc"
