#include "platform/audio/AudioInputs.h"
#include "support/TestSoundCard.h"

#include <QSet>
#include <QTest>

#include <memory>

using namespace solvenar;

class tst_AudioInputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_card = std::make_unique<test::TestSoundCard>();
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
    std::unique_ptr<test::TestSoundCard> m_card;
};

QTEST_GUILESS_MAIN(tst_AudioInputs)
#include "tst_AudioInputs.moc"
