// A window that may be made narrower, restored at its stored place: cut at the screen's right edge
// rather than moved back over the windows to its left (the main window, as the first screen placed it).
#include "platform/WindowRoom.h"

#include <QtTest>

using namespace solvenar;
using namespace solvenar::placement;

class tst_WindowRoom : public QObject
{
    Q_OBJECT

private slots:
    void aStoredPlaceKeepsItsLeftEdgeAndIsNarrower_data();
    void aStoredPlaceKeepsItsLeftEdgeAndIsNarrower();
};

void tst_WindowRoom::aStoredPlaceKeepsItsLeftEdgeAndIsNarrower_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<int>("least");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    const QRect screen(0, 0, 1280, 800);
    // The listing at a larger font (881 wide) beside a main window 579 wide, as the first screen put it.
    QTest::newRow("beside the main window") << QRect(579, 0, 881, 500) << 300 << screen << QRect(579, 0, 701, 500);
    QTest::newRow("fits whole") << QRect(100, 0, 881, 500) << 300 << screen << QRect(100, 0, 881, 500);
    QTest::newRow("flush right") << QRect(399, 0, 881, 500) << 300 << screen << QRect(399, 0, 881, 500);
    // No narrower than it may be: the rest is for the move onto the screen.
    QTest::newRow("least") << QRect(1100, 0, 881, 500) << 300 << screen << QRect(1100, 0, 300, 500);
    QTest::newRow("least wider than the frame") << QRect(1100, 0, 250, 500) << 300 << screen << QRect(1100, 0, 250, 500);
    // A left edge off the screen (damaged, or another monitor's): the window is moved, not cut.
    QTest::newRow("left of the screen") << QRect(-200, 0, 881, 500) << 300 << screen << QRect(-200, 0, 881, 500);
    QTest::newRow("right of the screen") << QRect(1300, 0, 881, 500) << 300 << screen << QRect(1300, 0, 881, 500);
    // The height is the user's: a frame below the screen is only moved.
    QTest::newRow("height kept") << QRect(579, 600, 881, 500) << 300 << screen << QRect(579, 600, 701, 500);
    QTest::newRow("panel on the right")
        << QRect(579, 0, 881, 500) << 300 << QRect(0, 0, 1180, 800) << QRect(579, 0, 1180 - 579, 500);
}

void tst_WindowRoom::aStoredPlaceKeepsItsLeftEdgeAndIsNarrower()
{
    QFETCH(QRect, frame);
    QFETCH(int, least);
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    QCOMPARE(narrowedToFit(frame, least, available), expected);
}

QTEST_MAIN(tst_WindowRoom)
#include "tst_WindowRoom.moc"
