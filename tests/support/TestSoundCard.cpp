/*
 * Provides a private PulseAudio server and an ALSA default device whose capture is a known stereo
 * ramp read from a file, so recording tests can check each sample they receive. start writes the
 * ramp and a .asoundrc into a fresh temporary folder, launches pulseaudio on a socket there, waits
 * for the socket, then points this process's HOME at that folder and makes ALSA drop its cached
 * configuration. expectedLeft, expectedRight and frameIndexOf let a test predict a sample or
 * recover the frame it came from. pause and resume freeze and thaw the server with signals, and
 * stop ends it on failure, on restart and on destruction.
 */
#include "support/TestSoundCard.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <alsa/asoundlib.h>
#include <sys/prctl.h>

#include <csignal>

#include <vector>

namespace solvenar::test {

namespace {
// Both limits are in milliseconds: start waits up to daemonStartMs for the process and again for
// its socket, and stop waits daemonStopMs after terminate and again after kill.
constexpr int daemonStartMs = 30000;
constexpr int daemonStopMs = 10000;
} // namespace

TestSoundCard::TestSoundCard() = default;

TestSoundCard::~TestSoundCard()
{
    stop();
}

// The frame number's low 16 bits read as signed, so frame 65535 gives -1 and frame 65536 wraps
// back to 0.
std::int16_t TestSoundCard::expectedLeft(qint64 frame)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(frame & 0xFFFF));
}

// Mixes in the high 16 bits so a left/right pair still tells frames apart after the left channel
// wraps: frame 70000 (high 1, low 4464) gives 3*70000+1 = 210001, masked to 13393.
std::int16_t TestSoundCard::expectedRight(qint64 frame)
{
    const auto f = static_cast<std::uint64_t>(frame);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((3 * f + (f >> 16)) & 0xFFFF));
}

// k counts interleaved samples: even k is the left sample and odd k the right sample of frame k/2.
std::int16_t TestSoundCard::expectedSample(qint64 k)
{
    return (k % 2) == 0 ? expectedLeft(k / 2) : expectedRight(k / 2);
}

// Inverts the two channel formulas for frames below 2^32, since 3*frame mod 65536 depends only on
// the low half; with left 4464 and right 13393 the high half is 13393-13392 = 1, giving frame
// 70000.
qint64 TestSoundCard::frameIndexOf(std::int16_t left, std::int16_t right)
{
    const std::uint32_t low = static_cast<std::uint16_t>(left);
    const std::uint32_t r = static_cast<std::uint16_t>(right);
    const std::uint32_t high = (r - 3 * low) & 0xFFFF;
    return static_cast<qint64>((high << 16) | low);
}

// Keeps the reason in m_error and ends any server, so each failing step of start returns false
// with a readable message; the folder stays.
bool TestSoundCard::fail(const QString &why)
{
    m_error = why;
    stop();
    return false;
}

bool TestSoundCard::running() const
{
    return m_daemon && m_daemon->state() == QProcess::Running;
}

// SIGSTOP holds the server so a test can make the device stall; returns false when no server runs
// or the signal fails.
bool TestSoundCard::pause()
{
    return running() && ::kill(static_cast<pid_t>(m_daemon->processId()), SIGSTOP) == 0;
}

bool TestSoundCard::resume()
{
    return running() && ::kill(static_cast<pid_t>(m_daemon->processId()), SIGCONT) == 0;
}

QString TestSoundCard::folder() const
{
    return m_dir ? m_dir->path() : QString();
}

QString TestSoundCard::inputFile() const
{
    return folder() + QStringLiteral("/input.raw");
}

bool TestSoundCard::start(double seconds)
{
    // A second start first ends the earlier server and clears the previous error.
    stop();
    m_error.clear();
    // The daemon's socket path must stay short (sun_path), so the card lives right in /tmp or TMPDIR.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/card-XXXXXX"));
    if (!m_dir->isValid())
        return fail(QStringLiteral("cannot create the card's folder: ") + m_dir->errorString());
    const QString t = m_dir->path();
    const QString run = t + QStringLiteral("/run");
    const QString home = t + QStringLiteral("/home");
    const QString norun = t + QStringLiteral("/norun");
    const QString socket = t + QStringLiteral("/pa.sock");
    QDir d(t);
    if (!d.mkpath(run) || !d.mkpath(home) || !d.mkpath(norun))
        return fail(QStringLiteral("cannot create the card's folders"));
    // The daemon's runtime folder is limited to its owner before the daemon uses it.
    QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The ramp as the captured frames, written in slices to keep memory small.
    m_frames = static_cast<qint64>(seconds * sampleRate);
    {
        QFile f(inputFile());
        if (!f.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write the input file: ") + f.errorString());
        std::vector<std::int16_t> slice;
        constexpr qint64 sliceFrames = 65536;
        for (qint64 first = 0; first < m_frames; first += sliceFrames) {
            const qint64 n = std::min(sliceFrames, m_frames - first);
            slice.resize(static_cast<size_t>(n * channels));
            for (qint64 i = 0; i < n; ++i) {
                slice[static_cast<size_t>(2 * i)] = expectedLeft(first + i);
                slice[static_cast<size_t>(2 * i + 1)] = expectedRight(first + i);
            }
            const auto bytes = static_cast<qint64>(slice.size() * sizeof(std::int16_t));
            if (f.write(reinterpret_cast<const char *>(slice.data()), bytes) != bytes)
                return fail(QStringLiteral("cannot write the input file: ") + f.errorString());
        }
    }

    {
        QFile rc(home + QStringLiteral("/.asoundrc"));
        if (!rc.open(QIODevice::WriteOnly | QIODevice::Text))
            return fail(QStringLiteral("cannot write .asoundrc"));
        // Capture on the default device reads raw samples from the input file and playback goes to
        // /dev/null, both passing through the pulse plugin on this server's socket; the mixer
        // control uses the same server.
        const QString text = QStringLiteral(
                                 "pcm.!default {\n"
                                 "  type file\n"
                                 "  slave.pcm { type pulse; server \"unix:%1\" }\n"
                                 "  file \"/dev/null\"\n"
                                 "  infile \"%2\"\n"
                                 "  format \"raw\"\n"
                                 "}\n"
                                 "ctl.!default { type pulse; server \"unix:%1\" }\n")
                                 .arg(socket, inputFile());
        rc.write(text.toUtf8());
    }

    m_daemon = std::make_unique<QProcess>();
    // The daemon gets the card's own runtime folder and home, so its runtime files and
    // configuration stay inside the card's folder.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    env.insert(QStringLiteral("HOME"), home);
    m_daemon->setProcessEnvironment(env);
    m_daemon->setProcessChannelMode(QProcess::MergedChannels);
    m_daemon->setStandardOutputFile(t + QStringLiteral("/pulseaudio.log"));
    // A test that crashes takes its sound server with it.
    m_daemon->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -n skips the default startup script, so only the listed modules load: a null sink named
    // radio and the native protocol on the card's socket without authentication; idle exit is
    // disabled so the server stays up.
    m_daemon->start(QStringLiteral("pulseaudio"),
                    {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                     QStringLiteral("--disable-shm=yes"),
                     QStringLiteral("--use-pid-file=no"), QStringLiteral("-L"),
                     QStringLiteral("module-null-sink sink_name=radio"), QStringLiteral("-L"),
                     QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket)});
    if (!m_daemon->waitForStarted(daemonStartMs))
        return fail(QStringLiteral("pulseaudio does not start: ") + m_daemon->errorString());

    // The daemon is ready once it listens on its socket.
    QDeadlineTimer deadline(daemonStartMs);
    // Polls every 20 ms; if the process ends first, its merged output log becomes the error text.
    while (!QFileInfo::exists(socket)) {
        if (m_daemon->state() != QProcess::Running) {
            QFile log(t + QStringLiteral("/pulseaudio.log"));
            log.open(QIODevice::ReadOnly);
            return fail(QStringLiteral("pulseaudio ended: ") + QString::fromLocal8Bit(log.readAll()));
        }
        if (deadline.hasExpired())
            return fail(QStringLiteral("pulseaudio opened no socket"));
        QThread::msleep(20);
    }

    // ALSA finds ~/.asoundrc through HOME; the empty runtime folder keeps ALSA's own PulseAudio hook
    // from finding a server and overriding our default.
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", norun.toLocal8Bit());
    // Frees ALSA's cached global configuration so the next device open reparses it and finds the
    // new .asoundrc.
    snd_config_update_free_global();
    return true;
}

// Does nothing without a server; otherwise the process is asked to end, killed if it has not ended
// within daemonStopMs, then released, while the temporary folder is left in place.
void TestSoundCard::stop()
{
    if (m_daemon) {
        if (m_daemon->state() != QProcess::NotRunning) {
            resume(); // a held server would not hear the request to end
            m_daemon->terminate();
            if (!m_daemon->waitForFinished(daemonStopMs)) {
                m_daemon->kill();
                m_daemon->waitForFinished(daemonStopMs);
            }
        }
        m_daemon.reset();
    }
}

} // namespace solvenar::test
