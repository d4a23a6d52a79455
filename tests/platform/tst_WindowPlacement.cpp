// Where windows go: a restored frame moved wholly onto the screen, and the first screen's windows
// beside the main window rather than over it.
#include "platform/WindowPlacement.h"

#include <QtTest>

using namespace solvenar;
using namespace solvenar::placement;

namespace {

QString text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class tst_WindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void aFrameIsMovedWhollyOntoTheScreen_data();
    void aFrameIsMovedWhollyOntoTheScreen();
    void theFirstScreenShowsTheMainWindowAndItsCompanionsSideBySide_data();
    void theFirstScreenShowsTheMainWindowAndItsCompanionsSideBySide();
    void withoutRoomAWindowCoversAsLittleOfTheMainWindowAsItCan();
    void aWindowThatMayShrinkIsMadeSmallerRatherThanCoverTheMainWindow_data();
    void aWindowThatMayShrinkIsMadeSmallerRatherThanCoverTheMainWindow();
    void twipsArePixelsTimesFifteen();
};

void tst_WindowPlacement::aFrameIsMovedWhollyOntoTheScreen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("expected");
    const QRect screen(0, 0, 1280, 800);
    const QRect belowPanel(0, 30, 1280, 770);
    const QRect second(1280, 0, 1920, 1080);
    QTest::newRow("on the screen stays") << QRect(100, 100, 600, 400) << screen << QPoint(100, 100);
    QTest::newRow("touching the corner stays") << QRect(680, 400, 600, 400) << screen << QPoint(680, 400);
    QTest::newRow("past the right edge") << QRect(1000, 100, 600, 400) << screen << QPoint(680, 100);
    QTest::newRow("buttons below the bottom") << QRect(300, 600, 700, 520) << screen << QPoint(300, 280);
    QTest::newRow("past the bottom-right corner") << QRect(5000, 5000, 600, 400) << screen << QPoint(680, 400);
    QTest::newRow("title bar above the screen") << QRect(99, -20, 600, 400) << screen << QPoint(99, 0);
    QTest::newRow("left of the screen") << QRect(-200, 50, 480, 300) << screen << QPoint(0, 50);
    QTest::newRow("under a panel") << QRect(10, 0, 600, 400) << belowPanel << QPoint(10, 30);
    QTest::newRow("wider than the screen") << QRect(300, 100, 1500, 400) << screen << QPoint(0, 100);
    QTest::newRow("taller than the screen") << QRect(300, 100, 400, 900) << screen << QPoint(300, 0);
    QTest::newRow("larger than the screen") << QRect(-50, -50, 2000, 1000) << screen << QPoint(0, 0);
    QTest::newRow("on a second screen") << QRect(2900, 900, 400, 300) << second << QPoint(2800, 780);
}

void tst_WindowPlacement::aFrameIsMovedWhollyOntoTheScreen()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, expected);
    const QRect placed = fitted(frame, available);
    QCOMPARE(placed.topLeft(), expected);
    QCOMPARE(placed.size(), frame.size());
    if (frame.width() <= available.width() && frame.height() <= available.height())
        QVERIFY2(available.contains(placed), qPrintable(text(placed)));
}

void tst_WindowPlacement::theFirstScreenShowsTheMainWindowAndItsCompanionsSideBySide_data()
{
    // Frames (with the desktop's title bar and border) of the main window, the channel listing and
    // the log, as the program draws them at Qt's default font and at a larger one.
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("main");
    QTest::addColumn<QSize>("listing");
    QTest::addColumn<QSize>("log");
    const QRect screen(0, 0, 1280, 800);
    QTest::newRow("default font") << screen << QSize(560, 330) << QSize(640, 495) << QSize(502, 325);
    QTest::newRow("larger font") << screen << QSize(760, 450) << QSize(500, 495) << QSize(502, 325);
    QTest::newRow("under a panel") << QRect(0, 28, 1280, 772) << QSize(560, 330) << QSize(640, 495)
                                   << QSize(502, 325);
}

void tst_WindowPlacement::theFirstScreenShowsTheMainWindowAndItsCompanionsSideBySide()
{
    QFETCH(QRect, available);
    QFETCH(QSize, main);
    QFETCH(QSize, listing);
    QFETCH(QSize, log);
    const QRect mainFrame = fitted(QRect(available.topLeft(), main), available);
    const QRect listingFrame(freePlace(listing, {mainFrame}, available), listing);
    const QRect logFrame(freePlace(log, {mainFrame, listingFrame}, available), log);
    for (const QRect &frame : {mainFrame, listingFrame, logFrame})
        QVERIFY2(available.contains(frame), qPrintable(text(frame)));
    QVERIFY2(!listingFrame.intersects(mainFrame), qPrintable(text(listingFrame)));
    QVERIFY2(!logFrame.intersects(mainFrame), qPrintable(text(logFrame)));
    QVERIFY2(!logFrame.intersects(listingFrame), qPrintable(text(logFrame) + QStringLiteral(" / ") + text(listingFrame)));
}

void tst_WindowPlacement::withoutRoomAWindowCoversAsLittleOfTheMainWindowAsItCan()
{
    const QRect screen(0, 0, 1280, 800);
    const QRect main(0, 0, 1000, 700);
    const QSize window(480, 300);
    const QRect placed(freePlace(window, {main}, screen), window);
    QVERIFY2(screen.contains(placed), qPrintable(text(placed)));
    // Beside it, pushed back from the screen's edge: over the main window's right edge only.
    QCOMPARE(placed.topLeft(), QPoint(800, 0));
}

void tst_WindowPlacement::aWindowThatMayShrinkIsMadeSmallerRatherThanCoverTheMainWindow_data()
{
    // Frames as drawn under a window manager on a 1280x800 screen: the listing and the log open wide
    // enough for their lines, too wide to stand beside the main window at a larger font.
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QSize>("listing");
    QTest::addColumn<QSize>("log");
    QTest::addColumn<bool>("logShrinks");
    QTest::newRow("default font, first run") << QRect(0, 0, 392, 513) << QSize(602, 496) << QSize(812, 265) << false;
    QTest::newRow("default font, main moved in") << QRect(100, 100, 392, 513) << QSize(602, 496) << QSize(812, 265)
                                                 << true;
    QTest::newRow("larger font, first run") << QRect(0, 0, 586, 762) << QSize(893, 728) << QSize(1208, 389) << true;
    QTest::newRow("larger font, main moved in") << QRect(152, 10, 586, 762) << QSize(893, 728) << QSize(1208, 389)
                                                << true;
}

void tst_WindowPlacement::aWindowThatMayShrinkIsMadeSmallerRatherThanCoverTheMainWindow()
{
    QFETCH(QRect, main);
    QFETCH(QSize, listing);
    QFETCH(QSize, log);
    QFETCH(bool, logShrinks);
    const QRect screen(0, 0, 1280, 800);
    const QSize least(141, 130);
    const QRect listingFrame = roomFor(listing, least, {main}, screen);
    const QRect logFrame = roomFor(log, least, {main, listingFrame}, screen);
    for (const QRect &frame : {listingFrame, logFrame}) {
        QVERIFY2(screen.contains(frame), qPrintable(text(frame)));
        QVERIFY2(!frame.intersects(main), qPrintable(text(frame) + QStringLiteral(" over ") + text(main)));
        QVERIFY2(frame.width() >= least.width() && frame.height() >= least.height(), qPrintable(text(frame)));
    }
    QCOMPARE(logFrame.size() != log, logShrinks);
    if (!logShrinks)
        QVERIFY2(!logFrame.intersects(listingFrame), qPrintable(text(logFrame)));
}

void tst_WindowPlacement::twipsArePixelsTimesFifteen()
{
    QCOMPARE(twipsToPixels(1500), 100);
    QCOMPARE(pixelsToTwips(100), 1500);
}

QTEST_MAIN(tst_WindowPlacement)
#include "tst_WindowPlacement.moc"
