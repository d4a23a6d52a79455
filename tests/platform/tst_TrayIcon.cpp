/*
 * Tests the tray icon's tooltip and click handling. A table of texts checks how TrayTip::shown
 * cuts a tip to 63 characters and turns CR LF into LF. Whole TrayIcon objects then check that an
 * unchanged tip is not sent again and that only a left click brings the window back. Each TrayIcon
 * test builds its own icon and window and calls add before anything else. Clicks are driven by
 * emitting the QSystemTrayIcon's activated signal directly.
 */
#include "platform/TrayIcon.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

using namespace solvenar;

class tst_TrayIcon : public QObject
{
    Q_OBJECT

private slots:
    void tipAsShown_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString long64 = QString(64, QLatin1Char('x'));
        QTest::newRow("short") << QStringLiteral("Solvenar") << QStringLiteral("Solvenar");
        QTest::newRow("63 characters kept") << long64.left(63) << long64.left(63);
        // The row above keeps 63 characters, and this one drops the 64th, so 63 is the most a
        // shown tip holds.
        QTest::newRow("64 characters cut to 63") << long64 << long64.left(63);
        QTest::newRow("CR LF is a line break")
            << QStringLiteral("Solvenar: Recording\r\nArtist - Title")
            << QStringLiteral("Solvenar: Recording\nArtist - Title");
        QTest::newRow("empty status")
            << QStringLiteral("Solvenar: \r\nA - B") << QStringLiteral("Solvenar: \nA - B");
        const QString status = QStringLiteral("Solvenar: Recording (Grabbed)\r\n");
        const QString song = QStringLiteral("Sixteen Artist_ - Sixteen Title__");
        // The expected text cuts before it replaces. The status is 31 characters with its CR LF,
        // and the song is 33, so the text is 64 long. left(63) drops the last underscore, and
        // replacing CR LF with LF leaves 62 characters.
        QTest::newRow("long status with a 16-character artist and title")
            << status + song << QString(status + song).left(63).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // 62 letters and a CR make 63, so the cut falls between CR and LF; the lone CR left at the
        // end is shown as LF.
        QTest::newRow("cut between CR and LF")
            << QString(62, QLatin1Char('a')) + QStringLiteral("\r\nrest") << QString(62, QLatin1Char('a')) + QLatin1Char('\n');
    }
    void tipAsShown()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(TrayTip::shown(text), shown);
    }

    // tipUpdates counts only the tips actually sent. The check is against the last tip alone, so
    // going back to an earlier text counts again.
    void equalTipIsSentOnce()
    {
        TrayIcon tray;
        QWidget window;
        tray.add(&window);
        tray.setTip(QStringLiteral("Solvenar"));
        tray.setTip(QStringLiteral("Solvenar"));
        QCOMPARE(tray.tipUpdates(), 1);
        QCOMPARE(tray.systemTrayIcon()->toolTip(), QStringLiteral("Solvenar"));
        tray.setTip(QStringLiteral("Solvenar: Recording\r\nA - B"));
        QCOMPARE(tray.tipUpdates(), 2);
        QCOMPARE(tray.systemTrayIcon()->toolTip(), QStringLiteral("Solvenar: Recording\nA - B"));
        // lastTip keeps the text as given, with its CR LF, while the icon's tooltip holds the
        // shown form.
        QCOMPARE(tray.lastTip(), QStringLiteral("Solvenar: Recording\r\nA - B"));
        tray.setTip(QStringLiteral("Solvenar"));
        QCOMPARE(tray.tipUpdates(), 3);
    }

    void leftClickBringsTheWindowBack()
    {
        TrayIcon tray;
        QWidget window;
        tray.add(&window);
        // Minimized and then hidden, so a Trigger must both show the window and take it out of the
        // minimized state.
        window.showMinimized();
        window.hide();
        emit tray.systemTrayIcon()->activated(QSystemTrayIcon::Trigger);
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
    }

    void otherClicksDoNothing_data()
    {
        QTest::addColumn<int>("reason");
        QTest::newRow("right button") << static_cast<int>(QSystemTrayIcon::Context);
        QTest::newRow("double click") << static_cast<int>(QSystemTrayIcon::DoubleClick);
        QTest::newRow("middle button") << static_cast<int>(QSystemTrayIcon::MiddleClick);
    }
    void otherClicksDoNothing()
    {
        QFETCH(int, reason);
        TrayIcon tray;
        QWidget window;
        tray.add(&window);
        // The window was never shown, so any reason other than Trigger must leave it hidden.
        emit tray.systemTrayIcon()->activated(static_cast<QSystemTrayIcon::ActivationReason>(reason));
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(tst_TrayIcon)
#include "tst_TrayIcon.moc"
