// The main window's Record Levels button opens the record mixer over the recorder's card, and closes
// it when it is open.
#include "app/Companions.h"
#include "app/frmSolvenar.h"
#include "config/frmMixer.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "platform/audio/Recorder.h"
#include "support/TestSoundCard.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace solvenar;

class tst_MixerWiring : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(m_card.start(5), qPrintable(m_card.error()));
    }

    void recordLevelsTogglesTheMixer()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.path());
        ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
        AppLog log(clock);
        frmSolvenar window(store, log);
        Companions companions(window);

        // Before start-up made the recorder there is no mixer to show.
        window.cmdMixer->click();
        QVERIFY(!window.IsLoaded(QStringLiteral("frmMixer")));

        audio::Recorder recorder;
        window.setAudioRecord(&recorder);
        window.cmdMixer->click();
        QVERIFY(window.IsLoaded(QStringLiteral("frmMixer")));
        // A QPointer clears itself when the mixer is destroyed, which lets the close check further
        // down wait for that deletion.
        QPointer<frmMixer> mixer;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<frmMixer *>(w))
                mixer = m;
        QVERIFY(mixer);
        QVERIFY(mixer->isVisible());
        bool capture = false;
        // Strips run from 0 to lastLoaded inclusive; at least one must carry the card's Capture
        // control, showing the mixer was built over the recorder's card.
        for (int k = 0; k <= mixer->lastLoaded(); ++k)
            capture = capture || mixer->strip(k).Label->text() == QLatin1String("Capture");
        QVERIFY(capture);

        window.cmdMixer->click();
        // QTRY_VERIFY keeps the event loop running until the pointer clears, so a deletion that
        // lands after the click returns still passes.
        QTRY_VERIFY(mixer.isNull());
        QVERIFY(!window.IsLoaded(QStringLiteral("frmMixer")));
        // Closing the mixer stored its top position under the program's settings keys.
        QVERIFY(store.value(QStringLiteral("Halvering"), QStringLiteral("Solvenar"), QStringLiteral("MixerTop")));

        // A third click proves the toggle works again after a close, not only once.
        window.cmdMixer->click(); // and opens again
        QVERIFY(window.IsLoaded(QStringLiteral("frmMixer")));
    }

private:
    test::TestSoundCard m_card;
};

QTEST_MAIN(tst_MixerWiring)
#include "tst_MixerWiring.moc"
