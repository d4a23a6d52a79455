// The splash, the agreement, the radio-ID box and the signal bars.
#include "app/Companions.h"
#include "app/SignalBars.h"
#include "app/frmLegal.h"
#include "app/frmPleaseWait.h"
#include "app/frmRadioID.h"
#include "app/frmSolvenar.h"
#include "app/frmSplash.h"
#include "app/ProgramInfo.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "receiver/AppState.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace solvenar;
using namespace Qt::StringLiterals;

namespace {

// Runs `check` on the modal window that opens next, then closes it.
template <typename Check> void onNextModal(Check check)
{
    // Posted with zero delay, so the lambda runs once the caller has entered the modal's own event
    // loop. It polls for up to five seconds and leaves without calling check if no modal window
    // appears.
    QTimer::singleShot(0, [check] {
        QWidget *modal = nullptr;
        if (!QTest::qWaitFor([&] { return (modal = QApplication::activeModalWidget()) != nullptr; }, 5000))
            return;
        check(modal);
        // Closing the modal ends its event loop, so the call that opened it returns to the test.
        if (modal)
            modal->close();
    });
}

} // namespace

class tst_SmallWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void theSplashClosesItselfAfterThreeSeconds();
    void thePleaseWaitWindowIsNotUnderTheSplash();
    void theSplashShowsItsVersionWhole_data();
    void theSplashShowsItsVersionWhole();
    void theAgreementNeedsTheTickedBox();
    void escapeDeclinesTheAgreement();
    void theAgreementOpensWithTheFocusOnItsBox();
    void theRadioIDBoxShowsTheID();
    void signalBarsShowEachReply_data();
    void signalBarsShowEachReply();
    void onlyTheFirstReplyIsLoggedAndNoneAfterTheClose();

private:
    // One folder serves the whole class. Tests that build a store all use its config subfolder,
    // and init points the data path at its data subfolder.
    QTemporaryDir m_dir;
};

void tst_SmallWindows::init()
{
    // Runs before every test, so each window built afterwards takes its data path from this
    // folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(u"data"_s)));
}

void tst_SmallWindows::theSplashClosesItselfAfterThreeSeconds()
{
    SettingsStore store(m_dir.filePath(u"config"_s));
    AppLog log(systemClock());
    frmSolvenar window(store, log);
    Companions companions(window);
    // The About item opens the splash but returns no handle to it, so it is looked up among the
    // top-level widgets by type.
    window.mnuAbout->trigger();
    QPointer<QWidget> splash;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<frmSplash *>(w))
            splash = w;
    QVERIFY(splash);
    QVERIFY(splash->isVisible());
    QCOMPARE(splash->windowTitle(), u"Solvenar"_s);
    QTest::qWait(2500);
    // The splash is still up at 2.5 seconds; the wait below allows up to 5.5 seconds in all.
    QVERIFY(splash && splash->isVisible());
    // The QPointer goes null only when the widget is deleted, so this also checks that the splash
    // removes itself and not just hides.
    QTRY_VERIFY_WITH_TIMEOUT(!splash, 3000); // closed and gone
}

// The splash stays on top for three seconds; the please-wait window opens beside it, on the screen.
void tst_SmallWindows::thePleaseWaitWindowIsNotUnderTheSplash()
{
    frmPleaseWait wait;
    wait.show();
    // Allocated with new because, as the first test shows, a closed splash deletes itself.
    auto *splash = new frmSplash;
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(&wait));
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // On failure, the message gives the please-wait window's position and size.
    QVERIFY2(!wait.frameGeometry().intersects(splash->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(wait.x()).arg(wait.y()).arg(wait.width()).arg(wait.height())));
    QVERIFY(screen.contains(wait.frameGeometry()));
    QVERIFY(screen.contains(splash->frameGeometry()));
    splash->close();
}

void tst_SmallWindows::theSplashShowsItsVersionWhole_data()
{
    // Each row multiplies the application's font size; for example a 10-point font becomes 15 and
    // then 20 points.
    QTest::addColumn<double>("scale");
    QTest::newRow("default font") << 1.0;
    QTest::newRow("larger font") << 1.5;
    QTest::newRow("largest font") << 2.0;
}

// The name, the version line and the web site whole at any font; the please-wait window still
// clear of the picture.
void tst_SmallWindows::theSplashShowsItsVersionWhole()
{
    QFETCH(double, scale);
    const QFont usual = QApplication::font();
    QFont larger = usual;
    larger.setPointSizeF(usual.pointSizeF() * scale);
    QApplication::setFont(larger);
    // The guard restores the usual font even when a QVERIFY below returns early, so later tests
    // and rows start from it.
    const auto restore = qScopeGuard([&usual] { QApplication::setFont(usual); });

    frmPleaseWait wait;
    wait.show();
    auto *splash = new frmSplash;
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    // The version line begins 112 pixels in, as in the picture's design.
    const QString line = u"Satellite radio recorder, version "_s + program::versionText();
    const int needed = 112 + splash->fontMetrics().horizontalAdvance(line);
    QVERIFY2(needed < splash->width(), qPrintable(u"%1 >= %2"_s.arg(needed).arg(splash->width())));
    QVERIFY(splash->lblURL->geometry().left() >= 0);
    QVERIFY(splash->rect().contains(splash->lblURL->geometry()));
    QVERIFY(QTest::qWaitForWindowExposed(&wait));
    QVERIFY(!wait.frameGeometry().intersects(splash->frameGeometry()));
    splash->close();
}

void tst_SmallWindows::theAgreementNeedsTheTickedBox()
{
    frmLegal legal;
    legal.show();
    QString shown;
    onNextModal([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            shown = box->windowTitle() + u"|"_s + box->text();
    });
    // Clicking without the tick raises the message box; onNextModal records its title and text and
    // closes it.
    legal.cmdAgree->click();
    QCOMPARE(shown, u"Checkbox Not Checked|You must check the \"I Agree\" checkbox before proceeding."_s);
    QVERIFY(legal.isVisible());

    // The spy is attached only after the first click, so a count of 1 proves that the ticked click
    // accepts.
    QSignalSpy accepted(&legal, &QDialog::accepted);
    legal.chkAgree->setChecked(true);
    legal.cmdAgree->click();
    QCOMPARE(accepted.count(), 1);
    QVERIFY(!legal.isVisible());
}

void tst_SmallWindows::escapeDeclinesTheAgreement()
{
    frmLegal legal;
    legal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&legal));
    legal.chkAgree->setChecked(true);
    QSignalSpy rejected(&legal, &QDialog::rejected);
    // Escape rejects the dialog even when the box is ticked.
    QTest::keyClick(&legal, Qt::Key_Escape);
    QCOMPARE(rejected.count(), 1);
}

// The agreement takes the keyboard when it opens: Space ticks its box, Tab reaches OK.
void tst_SmallWindows::theAgreementOpensWithTheFocusOnItsBox()
{
    frmLegal legal;
    legal.show();
    // Waits for the window to become active, not merely exposed, because keyboard focus is only
    // given to an active window.
    QVERIFY(QTest::qWaitForWindowActive(&legal));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(legal.chkAgree));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(legal.chkAgree->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(legal.cmdAgree));
}

void tst_SmallWindows::theRadioIDBoxShowsTheID()
{
    SettingsStore store(m_dir.filePath(u"config"_s));
    AppLog log(systemClock());
    frmSolvenar window(store, log);
    Companions companions(window);
    window.setRadioID(u"K4XM9TZ2"_s);
    QString shown;
    onNextModal([&](QWidget *modal) {
        if (auto *box = qobject_cast<frmRadioID *>(modal))
            shown = box->windowTitle() + u"|"_s + box->lblID->text();
    });
    window.mnuRadioID->trigger();
    QCOMPARE(shown, u"Radio ID|K4XM9TZ2"_s);
}

void tst_SmallWindows::signalBarsShowEachReply_data()
{
    QTest::addColumn<int>("sat1");
    QTest::addColumn<int>("sat2");
    QTest::addColumn<int>("ter");
    QTest::newRow("none") << 0 << 0 << 0;
    // Covers both ends of the range, 0 and 100, plus values in between.
    QTest::newRow("mixed") << 99 << 75 << 100;
}

void tst_SmallWindows::signalBarsShowEachReply()
{
    QFETCH(int, sat1);
    QFETCH(int, sat2);
    QFETCH(int, ter);
    AppState state;
    AppLog log(systemClock());
    SignalBars bars(state, log);
    bars.SignalQualityReceived(sat1, sat2, ter);
    // 30 twips, that is 2 pixels, a percent.
    QCOMPARE(bars.pbrSatSignal[0]->width(), sat1 * 2);
    QCOMPARE(bars.pbrSatSignal[1]->width(), sat2 * 2);
    QCOMPARE(bars.pbrTerSignal->width(), ter * 2);
    QCOMPARE(bars.pbrSatSignal[0]->toolTip(), QString::number(sat1) + u"%"_s);
    QCOMPARE(bars.pbrSatSignal[1]->toolTip(), QString::number(sat2) + u"%"_s);
    QCOMPARE(bars.pbrTerSignal->toolTip(), QString::number(ter) + u"%"_s);
}

void tst_SmallWindows::onlyTheFirstReplyIsLoggedAndNoneAfterTheClose()
{
    AppState state;
    AppLog log(systemClock());
    QStringList lines;
    // Keeps the text from the fifth space-separated field on, dropping the log line's leading
    // fields.
    connect(&log, &AppLog::lineLogged, this, [&](const QString &line) { lines << line.section(u' ', 4); });
    SignalBars bars(state, log);
    bars.SignalQualityReceived(87, 60, 5);
    // The second reply updates the bars but adds no log lines, as the comparison below shows.
    bars.SignalQualityReceived(10, 20, 30);
    QCOMPARE(lines, (QStringList{u"Satellite 1 signal quality: 87%"_s, u"Satellite 2 signal quality: 60%"_s,
                                 u"Terrestrial signal quality: 5%"_s}));
    QCOMPARE(bars.pbrSatSignal[0]->toolTip(), u"10%"_s);

    // Once AppQuitting is set, replies are ignored: the tooltip stays at 10% and the terrestrial
    // bar keeps 30 * 2 = 60 pixels.
    state.AppQuitting = true;
    bars.SignalQualityReceived(50, 50, 50);
    QCOMPARE(bars.pbrSatSignal[0]->toolTip(), u"10%"_s);
    QCOMPARE(bars.pbrTerSignal->width(), 60);
}

QTEST_MAIN(tst_SmallWindows)
#include "tst_SmallWindows.moc"
