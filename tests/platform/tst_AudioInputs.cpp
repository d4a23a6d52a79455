/*
 * Checks how the list of recording inputs is built: ALSA's "default" PCM first, then each card's
 * capture devices, then the sound server's PCM while a server answers. The builder inputsFrom gets
 * fixed cards and an opener predicate. listAudioInputs runs against the test card and against ALSA
 * configurations written into temporary folders. One test sound card serves the whole run. The
 * configuration test resets HOME and ALSA_CONFIG_PATH at its end, so the tests after it see the
 * card's setup again.
 */
#include "platform/audio/AudioInputs.h"
#include "support/TestSoundCard.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace solvenar;

// Lets a vector of CardCapture be a QTest data column.
Q_DECLARE_METATYPE(std::vector<solvenar::audio::CardCapture>)

namespace {

// A PCM as the recorder would open it: its shown name, its ALSA name and whether it opens.
QStringList described(const std::vector<audio::AudioInput> &inputs)
{
    // Joins name and pcmName with " | " and adds " | busy" when the input does not open, so one
    // list comparison checks order, names and availability together.
    QStringList out;
    for (const audio::AudioInput &input : inputs)
        out << input.name + QStringLiteral(" | ") + input.pcmName + (input.available ? QString() : QStringLiteral(" | busy"));
    return out;
}

// Plugins of the kinds ALSA's packages install, each with the hint that lists it among ALSA's PCMs.
const char *const Plugins = R"alsa(
pcm.lavrate_like { type rate; slave.pcm "null"; hint { show on; description "Rate Converter Plugin Using Libav/FFmpeg Library" } }
pcm.upmix_like { type plug; slave.pcm "null"; hint { show on; description "Plugin for channel upmix (4,6,8)" } }
pcm.jack_like { type plug; slave.pcm "null"; hint { show on; description "JACK Audio Connection Kit" } }
pcm.oss_like { type plug; slave.pcm "null"; hint { show on; description "Open Sound System" } }
)alsa";

// Makes the process read a configuration of its own from here on: a top-level file of a new name
// (ALSA reads its configuration afresh when the list of its files changes), which takes in ALSA's
// own configuration and, through it, `home`/.asoundrc.
bool useConfiguration(const QString &folder, const QString &home, const QByteArray &asoundrc)
{
    // Writes home/.asoundrc and folder/alsa.conf, the latter only including the system
    // configuration, then sets HOME and ALSA_CONFIG_PATH; if any folder or file fails, it returns
    // false and leaves the environment as it was.
    QFile rc(home + QStringLiteral("/.asoundrc"));
    QFile top(folder + QStringLiteral("/alsa.conf"));
    if (!QDir().mkpath(folder) || !QDir().mkpath(home) || !rc.open(QIODevice::WriteOnly) || rc.write(asoundrc) != asoundrc.size()
        || !top.open(QIODevice::WriteOnly) || top.write("</usr/share/alsa/alsa.conf>\n") < 0)
        return false;
    // Closing flushes both files before ALSA reads them.
    rc.close();
    top.close();
    // Both variables are process-wide and stay set until the caller resets them.
    qputenv("HOME", home.toLocal8Bit());
    qputenv("ALSA_CONFIG_PATH", top.fileName().toLocal8Bit());
    return true;
}

} // namespace

class tst_AudioInputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_card = std::make_unique<test::TestSoundCard>();
        // Started once; cleanupTestCase resets the pointer to stop the card before the application
        // ends.
        QVERIFY2(m_card->start(1), qPrintable(m_card->error()));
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
            // The listed availability must match a real open attempt, input by input.
            QCOMPARE(input.available, audio::captureOpens(input.pcmName));
        }
    }

    void inputsAreDefaultTheCardsCaptureDevicesAndTheServer_data()
    {
        using audio::CardCapture;
        QTest::addColumn<std::vector<CardCapture>>("cards");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QStringList>("inputs");
        // As the expected rows show, the first field goes into CARD=, the third into DEV=, and the
        // second and fourth form the shown name.
        const CardCapture analog{QStringLiteral("PCH"), QStringLiteral("HDA Intel PCH"), 0, QStringLiteral("ALC892 Analog")};
        const CardCapture alt{QStringLiteral("PCH"), QStringLiteral("HDA Intel PCH"), 2, QStringLiteral("ALC892 Alt Analog")};
        const CardCapture usb{QStringLiteral("U0x46d0x825"), QStringLiteral("USB Device 0x46d:0x825"), 0, QStringLiteral("USB Audio")};
        const CardCapture bare{QStringLiteral("Loopback"), QStringLiteral("Loopback"), 1, QStringLiteral("Loopback")};
        const CardCapture odd{QStringLiteral("X"), QStringLiteral("Card #2"), 0, QStringLiteral("100% Line")};
        const QString server = QStringLiteral("PulseAudio Sound Server");

        QTest::newRow("nothing but default") << std::vector<CardCapture>{} << QString()
                                             << QStringList{QStringLiteral("default | default")};
        QTest::newRow("a card") << std::vector<CardCapture>{analog} << QString()
                                << QStringList{QStringLiteral("default | default"),
                                               QStringLiteral("HDA Intel PCH: ALC892 Analog | hw:CARD=PCH,DEV=0")};
        QTest::newRow("two devices of a card, a second card and the server")
            << std::vector<CardCapture>{analog, alt, usb} << server
            << QStringList{QStringLiteral("default | default"),
                           QStringLiteral("HDA Intel PCH: ALC892 Analog | hw:CARD=PCH,DEV=0"),
                           QStringLiteral("HDA Intel PCH: ALC892 Alt Analog | hw:CARD=PCH,DEV=2"),
                           QStringLiteral("USB Device 0x46d:0x825: USB Audio | hw:CARD=U0x46d0x825,DEV=0 | busy"),
                           QStringLiteral("PulseAudio Sound Server | pulse")};
        // A device whose name equals its card's is shown by that name once, without "name: name".
        QTest::newRow("a device named as its card") << std::vector<CardCapture>{bare} << QString()
                                                    << QStringList{QStringLiteral("default | default"),
                                                                   QStringLiteral("Loopback | hw:CARD=Loopback,DEV=1")};
        // Only the shown name has '#' and '%' replaced by '_'; the hw name is left as it is.
        QTest::newRow("separators of the device list") << std::vector<CardCapture>{odd} << QString()
                                                       << QStringList{QStringLiteral("default | default"),
                                                                      QStringLiteral("Card _2: 100_ Line | hw:CARD=X,DEV=0")};
    }
    void inputsAreDefaultTheCardsCaptureDevicesAndTheServer()
    {
        QFETCH(std::vector<audio::CardCapture>, cards);
        QFETCH(QString, server);
        QFETCH(QStringList, inputs);
        // The USB card is in use by another program.
        const auto opens = [](const QString &pcm) { return !pcm.contains(QLatin1String("U0x46d0x825")); };
        QCOMPARE(described(audio::inputsFrom(cards, server, opens)), inputs);
    }

    // ALSA's plugins are not inputs; the sound server's device is one while a server answers there.
    void aConfigurationsPluginsAreNotInputs()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Overrides the pulse PCM to use the test card's socket, where a server answers.
        const QByteArray server = "pcm.!pulse { type pulse; server \"unix:" + m_card->folder().toLocal8Bit()
                                  + "/pa.sock\"; hint { show on; description \"PulseAudio Sound Server\" } }\n";
        // The card's own .asoundrc comes first, so its default PCM stays in place.
        QFile cardRc(m_card->folder() + QStringLiteral("/home/.asoundrc"));
        QVERIFY(cardRc.open(QIODevice::ReadOnly));
        QVERIFY(useConfiguration(dir.path(), dir.path() + QStringLiteral("/with"), cardRc.readAll() + Plugins + server));
        // Cards the kernel has (none on a build machine) are listed between the two.
        const size_t cards = audio::cardCaptures().size();
        std::vector<audio::AudioInput> inputs = audio::listAudioInputs();
        // Default, each kernel card, and the server; none of the plugins counts.
        QCOMPARE(inputs.size(), cards + 2);
        QCOMPARE(described({inputs.front()}), QStringList{QStringLiteral("default | default")});
        QCOMPARE(described({inputs.back()}), QStringList{QStringLiteral("PulseAudio Sound Server | pulse")});

        // No server: a configuration that names one, at a socket where none listens.
        const QByteArray noServer = "pcm.!default { type null }\npcm.!pulse { type pulse; server \"unix:"
                                    + dir.path().toLocal8Bit()
                                    + "/none.sock\"; hint { show on; description \"PulseAudio Sound Server\" } }\n";
        // A second new file name, since ALSA reloads only when its file list changes; the pulse
        // PCM here points at a socket with no listener, so it is left out.
        QVERIFY(useConfiguration(dir.path() + QStringLiteral("/b"), dir.path() + QStringLiteral("/without"),
                                 QByteArray(Plugins) + noServer));
        inputs = audio::listAudioInputs();
        QCOMPARE(inputs.size(), cards + 1);
        QCOMPARE(described({inputs.front()}), QStringList{QStringLiteral("default | default")});
        // Restores the card's configuration for the tests that follow.
        qunsetenv("ALSA_CONFIG_PATH");
        qputenv("HOME", (m_card->folder() + QStringLiteral("/home")).toLocal8Bit());
    }

    void unknownPcmDoesNotOpen()
    {
        QCOMPARE(audio::captureOpens(QStringLiteral("solvenar_no_such_pcm")), false);
    }

    void deviceListNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        // Brackets, colons, equals signs and commas all pass unchanged; only '#' and '%' are
        // replaced, each by '_'.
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
    std::unique_ptr<test::TestSoundCard> m_card;
};

QTEST_GUILESS_MAIN(tst_AudioInputs)
#include "tst_AudioInputs.moc"
