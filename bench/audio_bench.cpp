// CPU cost of the encoders: our MP3 and Ogg Vorbis paths against the command-line encoders on the
// same samples and settings, and the share of one core that recording in real time costs.
// Prints one line per figure, "name: value".
#include "platform/audio/Encoder.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <vector>

extern char **environ;

using namespace solvenar::audio;

namespace {

constexpr int Rate = 44100;
constexpr int Channels = 2;
constexpr int Seconds = 60;
constexpr int Runs = 7; // the best of seven, taken in turns, against the noise of a shared machine
constexpr int BlockFrames = 4410; // a recorder buffer of 100 ms

double processCpu()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double seconds(const timeval &tv)
{
    return double(tv.tv_sec) + double(tv.tv_usec) / 1e6;
}

// Music-like input: a few drifting tones, a beat and some noise, in both channels apart.
std::vector<std::int16_t> programme()
{
    std::vector<std::int16_t> samples(static_cast<size_t>(Rate) * Channels * Seconds);
    std::mt19937 noise(1234);
    std::normal_distribution<double> hiss(0.0, 600.0);
    for (size_t i = 0; i < samples.size() / Channels; ++i) {
        const double t = double(i) / Rate;
        const double beat = std::exp(-8.0 * std::fmod(t, 0.5));
        const double chord = 4000 * std::sin(2 * M_PI * 220 * t) + 3000 * std::sin(2 * M_PI * 277.2 * t + std::sin(t))
            + 2500 * std::sin(2 * M_PI * 329.6 * t) + 1500 * std::sin(2 * M_PI * 1760 * t) * beat;
        const double left = chord + 6000 * beat * std::sin(2 * M_PI * 60 * t) + hiss(noise);
        const double right = 0.8 * chord + 6000 * beat * std::sin(2 * M_PI * 62 * t) + hiss(noise);
        samples[i * 2] = static_cast<std::int16_t>(std::clamp(left, -32768.0, 32767.0));
        samples[i * 2 + 1] = static_cast<std::int16_t>(std::clamp(right, -32768.0, 32767.0));
    }
    return samples;
}

// CPU seconds (user and system) of our encoder over the whole programme, fed in recorder buffers.
double ourCpu(const std::function<std::unique_ptr<FormatEncoder>()> &make, const std::vector<std::int16_t> &pcm,
              const QString &path)
{
    auto encoder = make();
    const double start = processCpu();
    if (encoder->open(path) < 0)
        return -1;
    const size_t block = static_cast<size_t>(BlockFrames * Channels);
    for (size_t at = 0; at < pcm.size(); at += block)
        encoder->write(std::span<const std::int16_t>(pcm.data() + at, std::min(block, pcm.size() - at)));
    encoder->close();
    return processCpu() - start;
}

// CPU seconds of a command-line encoder, measured on the child alone.
double toolCpu(const QString &tool, const QStringList &args)
{
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty())
        return -1;
    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(exe));
    for (const QString &a : args)
        storage.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The best of several turns of both, so that a busy moment of the machine weighs on neither alone.
std::pair<double, double> bestOfTurns(const std::function<double()> &ours, const std::function<double()> &theirs)
{
    double a = 1e9, b = 1e9;
    for (int run = 0; run < Runs; ++run) {
        const double x = ours();
        const double y = theirs();
        if (x < 0 || y < 0)
            return {x < 0 ? -1 : std::min(a, x), y < 0 ? -1 : std::min(b, y)};
        a = std::min(a, x);
        b = std::min(b, y);
    }
    return {a, b};
}

void print(const char *name, double value)
{
    std::printf("%s: %.3f\n", name, value);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::vector<std::int16_t> pcm = programme();
    const QString raw = dir.filePath(QStringLiteral("programme.raw"));
    {
        QFile f(raw);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(reinterpret_cast<const char *>(pcm.data()), static_cast<qint64>(pcm.size() * sizeof(std::int16_t)));
    }

    // 128 kbit/s at quality 4, joint stereo, with LAME's own defaults for the expert switches,
    // exactly as the command line below runs it.
    Mp3Settings mp3;
    mp3.Bitrate = 128;
    mp3.Quality = 4;
    mp3.Frequency = Rate;
    mp3.Channels = Channels;
    mp3.TypeStereo = 2;
    mp3.ShortBlocks = true;
    mp3.DifferentBlockTypes = false;
    mp3.BitReservoir = true;
    mp3.VBRHeader = true;
    const auto [mp3Ours, mp3Cli] = bestOfTurns(
        [&] { return ourCpu([&] { return makeMp3Encoder(mp3); }, pcm, dir.filePath(QStringLiteral("ours.mp3"))); },
        [&] { return toolCpu(QStringLiteral("lame"),
                                  {QStringLiteral("--quiet"), QStringLiteral("-r"), QStringLiteral("-s"),
                                   QStringLiteral("44.1"), QStringLiteral("--bitwidth"), QStringLiteral("16"),
                                   QStringLiteral("--signed"), QStringLiteral("--little-endian"),
                                   QStringLiteral("-m"), QStringLiteral("j"), QStringLiteral("-b"),
                                   QStringLiteral("128"), QStringLiteral("-q"), QStringLiteral("4"), raw,
                                   dir.filePath(QStringLiteral("cli.mp3"))}); });

    // Nominal 128 kbit/s without hard limits, as oggenc -b runs it.
    const OggSetup ogg{Rate, Channels, 128, 0, 0, -1};
    const auto [oggOurs, oggCli] = bestOfTurns(
        [&] { return ourCpu([&] { return makeOggEncoder(ogg); }, pcm, dir.filePath(QStringLiteral("ours.ogg"))); },
        [&] { return toolCpu(QStringLiteral("oggenc"),
                                  {QStringLiteral("--quiet"), QStringLiteral("-r"), QStringLiteral("-B"),
                                   QStringLiteral("16"), QStringLiteral("-C"), QStringLiteral("2"),
                                   QStringLiteral("-R"), QStringLiteral("44100"), QStringLiteral("--raw-endianness"),
                                   QStringLiteral("0"), QStringLiteral("-b"), QStringLiteral("128"),
                                   QStringLiteral("-o"), dir.filePath(QStringLiteral("cli.ogg")), raw}); });

    print("mp3_cpu_seconds_ours", mp3Ours);
    print("mp3_cpu_seconds_lame_cli", mp3Cli);
    if (mp3Ours > 0 && mp3Cli > 0)
        print("mp3_ratio_ours_to_lame_cli", mp3Ours / mp3Cli);
    print("ogg_cpu_seconds_ours", oggOurs);
    print("ogg_cpu_seconds_oggenc", oggCli);
    if (oggOurs > 0 && oggCli > 0)
        print("ogg_ratio_ours_to_oggenc", oggOurs / oggCli);
    print("mp3_realtime_core_percent", 100.0 * mp3Ours / Seconds);

    const WavSetup wav{Rate, Channels, 16};
    double wavOurs = 1e9;
    for (int run = 0; run < Runs; ++run)
        wavOurs = std::min(wavOurs, ourCpu([&] { return makeWavEncoder(wav); }, pcm,
                                           dir.filePath(QStringLiteral("ours.wav"))));
    print("wav_cpu_seconds_ours", wavOurs);
    print("wav_realtime_core_percent", 100.0 * wavOurs / Seconds);
    return mp3Ours > 0 && oggOurs > 0 && wavOurs > 0 ? 0 : 1;
}
