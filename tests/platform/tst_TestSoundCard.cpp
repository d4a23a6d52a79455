/*
 * Checks the TestSoundCard helper in two ways. First, the frame index of any ramp frame must be
 * recoverable from its left and right values, and interleaved sample numbering must agree with the
 * right channel. Second, half a second captured from the ALSA default device, with the card
 * started in initTestCase, must match the expected samples exactly.
 */
#include "support/TestSoundCard.h"

#include <QTest>

#include <alsa/asoundlib.h>

#include <memory>
#include <vector>

using solvenar::test::TestSoundCard;

class tst_TestSoundCard : public QObject
{
    Q_OBJECT

private:
    TestSoundCard m_card;

private slots:
    void initTestCase()
    {
        // start(20) must succeed before any test runs, and error() supplies the reason when it
        // does not.
        QVERIFY2(m_card.start(20), qPrintable(m_card.error()));
    }

    void rampFramesAreRecoverable_data()
    {
        QTest::addColumn<qint64>("frame");
        QTest::newRow("first") << qint64(0);
        // The rows probe the start, a wrap at 65536, a large index an hour in, and the largest
        // 32-bit index.
        QTest::newRow("wrap of the left ramp") << qint64(65536);
        QTest::newRow("an hour in") << qint64(44100) * 3600 + 17;
        QTest::newRow("last below 2^32") << qint64(0xFFFFFFFF);
    }

    void rampFramesAreRecoverable()
    {
        QFETCH(qint64, frame);
        QCOMPARE(TestSoundCard::frameIndexOf(TestSoundCard::expectedLeft(frame), TestSoundCard::expectedRight(frame)),
                 frame);
        // Interleaved sample 2 × frame + 1 is the right channel of that frame.
        QCOMPARE(TestSoundCard::expectedSample(2 * frame + 1), TestSoundCard::expectedRight(frame));
    }

    void defaultDeviceCapturesTheRampSampleExact()
    {
        snd_pcm_t *raw = nullptr;
        QCOMPARE(snd_pcm_open(&raw, "default", SND_PCM_STREAM_CAPTURE, 0), 0);
        std::unique_ptr<snd_pcm_t, decltype(&snd_pcm_close)> pcm(raw, &snd_pcm_close);
        // The device is set to S16_LE interleaved, with resampling allowed (1) and a latency of
        // 500000 µs.
        QCOMPARE(snd_pcm_set_params(pcm.get(), SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                                    TestSoundCard::channels, TestSoundCard::sampleRate, 1, 500000),
                 0);
        std::vector<std::int16_t> got(static_cast<size_t>(TestSoundCard::sampleRate / 2 * TestSoundCard::channels));
        snd_pcm_uframes_t done = 0;
        const snd_pcm_uframes_t want = got.size() / TestSoundCard::channels;
        while (done < want) {
            const auto n = snd_pcm_readi(pcm.get(), got.data() + done * TestSoundCard::channels, want - done);
            if (n < 0) {
                // An error from readi, such as an overrun, is recovered silently (last argument 1)
                // and the read retried; the recovery itself must return 0.
                QCOMPARE(snd_pcm_recover(pcm.get(), static_cast<int>(n), 1), 0);
                continue;
            }
            done += static_cast<snd_pcm_uframes_t>(n);
        }
        // Sample k must match the ramp from frame 0, so the capture has to begin at the ramp's
        // first frame with nothing dropped or changed.
        for (size_t k = 0; k < got.size(); ++k)
            QCOMPARE(got[k], TestSoundCard::expectedSample(static_cast<qint64>(k)));
    }
};

QTEST_GUILESS_MAIN(tst_TestSoundCard)
#include "tst_TestSoundCard.moc"
