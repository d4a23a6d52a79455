#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace solvenar::test {

// A real-time sound card without hardware: a private PulseAudio daemon with a null sink paces the
// capture, and ALSA's file plugin replaces every captured frame with a known ramp read from a file.
// The process's ALSA "default" PCM becomes this card (HOME points at a folder holding its .asoundrc).
//
// Start it before the first ALSA call of the process (initTestCase is the place); one card per test
// process. The ramp is what the recorder captures at its fixed hardware format, 44100 Hz stereo S16:
// frame i holds left = low 16 bits of i and right = a second ramp from which i can be recovered, so
// no two frames within 2^32 are alike.
//
//     TestSoundCard card;
//     QVERIFY2(card.start(30), qPrintable(card.error()));
//     ... capture through ALSA "default" ...
//     QCOMPARE(samples[k], TestSoundCard::expectedSample(k));
class TestSoundCard
{
public:
    static constexpr int sampleRate = 44100;
    static constexpr int channels = 2;

    TestSoundCard();
    ~TestSoundCard();
    TestSoundCard(const TestSoundCard &) = delete;
    TestSoundCard &operator=(const TestSoundCard &) = delete;

    // Writes `seconds` of ramp as the card's input, starts the daemon and points HOME and
    // XDG_RUNTIME_DIR of this process at the card. False (with error()) when anything fails.
    // Once the input file is used up, a capture reads nothing more: give a generous length.
    bool start(double seconds);
    // Stops the daemon; the destructor does it too.
    void stop();

    bool running() const;
    // Holds the card's sound server still (SIGSTOP) and lets it go on (SIGCONT): a server that is
    // slow to answer, or a machine that stopped for a while.
    bool pause();
    bool resume();
    QString error() const { return m_error; }
    // The card's folder (daemon socket, input file, home folder).
    QString folder() const;
    QString inputFile() const;
    qint64 inputFrames() const { return m_frames; }

    // Interleaved sample k of the ramp (k = 2 * frame + channel).
    static std::int16_t expectedSample(qint64 k);
    static std::int16_t expectedLeft(qint64 frame);
    static std::int16_t expectedRight(qint64 frame);
    // The frame index a stereo pair of the ramp was taken from.
    static qint64 frameIndexOf(std::int16_t left, std::int16_t right);

private:
    bool fail(const QString &why);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_daemon;
    QString m_error;
    qint64 m_frames = 0;
};

} // namespace solvenar::test
