#include "platform/audio/AudioInputs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using namespace solvenar;

namespace {

// The test sound card: a private PulseAudio daemon with a null sink behind ALSA's default PCM,
// whose captured samples come from a known file.
class TestSoundCard
{
public:
    bool start()
    {
        if (!m_dir.isValid())
            return false;
        const QString t = m_dir.path();
        for (const char *sub : {"run", "home", "norun"})
            QDir(t).mkpath(QLatin1String(sub));
        QFile::setPermissions(t + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile input(t + QStringLiteral("/input.raw"));
        if (!input.open(QIODevice::WriteOnly))
            return false;
        input.write(QByteArray(176400, '\0'));
        input.close();

        const QString socket = t + QStringLiteral("/pa.sock");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), t + QStringLiteral("/run"));
        env.insert(QStringLiteral("HOME"), t + QStringLiteral("/home"));
        m_daemon.setProcessEnvironment(env);
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_daemon.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"),
                        QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=radio"),
                        QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix socket=") + socket
                            + QStringLiteral(" auth-anonymous=1")});
        if (!m_daemon.waitForStarted(30000))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(socket)) {
            if (waited.elapsed() > 60000 || m_daemon.state() != QProcess::Running)
                return false;
            QThread::msleep(50);
        }

        QFile rc(t + QStringLiteral("/home/.asoundrc"));
        if (!rc.open(QIODevice::WriteOnly))
            return false;
        rc.write(QStringLiteral("pcm.!default {\n  type file\n  slave.pcm { type pulse; server \"unix:%1\" }\n"
                                "  file \"/dev/null\"\n  infile \"%2/input.raw\"\n  format \"raw\"\n}\n"
                                "ctl.!default { type pulse; server \"unix:%1\" }\n")
                     .arg(socket, t)
                     .toUtf8());
        rc.close();
        // ALSA reads the user's configuration from HOME; its own PulseAudio hook must find no server.
        qputenv("HOME", (t + QStringLiteral("/home")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", (t + QStringLiteral("/norun")).toUtf8());
        return true;
    }

    ~TestSoundCard()
    {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(10000))
                m_daemon.kill();
            m_daemon.waitForFinished(10000);
        }
    }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
};

} // namespace

class tst_AudioInputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_card = std::make_unique<TestSoundCard>();
        QVERIFY(m_card->start());
    }
    void cleanupTestCase() { m_card.reset(); }

    void defaultIsInputZeroAndOpensOnTheTestCard()
    {
        const std::vector<audio::AudioInput> inputs = audio::listAudioInputs();
        QVERIFY(!inputs.empty());
        QCOMPARE(inputs.front().pcmName, QStringLiteral("default"));
        QCOMPARE(inputs.front().name, QStringLiteral("default"));
        QCOMPARE(inputs.front().available, true);
    }

    void furtherInputsAreListedOnceWithSafeNames()
    {
        const std::vector<audio::AudioInput> inputs = audio::listAudioInputs();
        QSet<QString> seen;
        for (size_t i = 1; i < inputs.size(); ++i) {
            const audio::AudioInput &input = inputs[i];
            QVERIFY2(input.pcmName != QLatin1String("default") && input.pcmName != QLatin1String("null"),
                     qPrintable(input.pcmName));
            QVERIFY2(!seen.contains(input.pcmName), qPrintable(input.pcmName));
            seen.insert(input.pcmName);
            QVERIFY(!input.name.contains(QLatin1Char('#')));
            QVERIFY(!input.name.contains(QLatin1Char('%')));
            QCOMPARE(input.available, audio::captureOpens(input.pcmName));
        }
    }

    void unknownPcmDoesNotOpen()
    {
        QCOMPARE(audio::captureOpens(QStringLiteral("solvenar_no_such_pcm")), false);
    }

    void deviceListNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << QStringLiteral("USB Audio (hw:CARD=U0,DEV=0)") << QStringLiteral("USB Audio (hw:CARD=U0,DEV=0)");
        QTest::newRow("hash") << QStringLiteral("Card #2") << QStringLiteral("Card _2");
        QTest::newRow("percent") << QStringLiteral("100% Mic") << QStringLiteral("100_ Mic");
        QTest::newRow("both") << QStringLiteral("#%") << QStringLiteral("__");
    }
    void deviceListNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(audio::deviceListName(name), safe);
    }

private:
    std::unique_ptr<TestSoundCard> m_card;
};

QTEST_GUILESS_MAIN(tst_AudioInputs)
#include "tst_AudioInputs.moc"
