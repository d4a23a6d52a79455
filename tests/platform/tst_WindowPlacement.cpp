// Where windows go: a restored frame moved wholly onto the screen, and the first screen's windows
// beside the main window rather than over it.
#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <memory>

using namespace solvenar;
using namespace solvenar::placement;

namespace {

// Formats a rect as "x,y wxh" so that a failing QVERIFY2 prints where the frame ended up.
QString text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Wants more room than Qt gives a window it sizes itself (two thirds of the screen at most).
class Wide : public QWidget
{
public:
    QSize sizeHint() const override { return {2000, 300}; }
    // The small minimum lets a layout holding this widget go far below its 2000-wide hint.
    QSize minimumSizeHint() const override { return {100, 50}; }
};

// The windows by how they get their size: set by the program, left to Qt, fixed by their content.
std::unique_ptr<QWidget> window(const QString &kind)
{
    // Each call builds a fresh top-level widget. Any kind other than the two named, such as
    // "fixed", takes the last branch.
    auto window = std::make_unique<QWidget>();
    if (kind == QLatin1String("sized")) {
        window->resize(300, 200);
    } else if (kind == QLatin1String("left to Qt")) {
        (new QVBoxLayout(window.get()))->addWidget(new Wide);
    } else {
        auto *layout = new QVBoxLayout(window.get());
        // SetFixedSize makes the window's size follow the 250x150 content plus the layout's
        // margins.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        auto *content = new QWidget;
        content->setFixedSize(250, 150);
        layout->addWidget(content);
    }
    return window;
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
    void aFrameStoredFlushAgainstAnEdgeOpensExactlyThere_data();
    void aFrameStoredFlushAgainstAnEdgeOpensExactlyThere();
    void onlyAWindowShownInTheRunHasAPlaceToSave();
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
    // 1000+600 ends 320 past the right edge at 1280, so x becomes 1280-600 = 680 and y is kept.
    QTest::newRow("past the right edge") << QRect(1000, 100, 600, 400) << screen << QPoint(680, 100);
    // 600+520 = 1120 is past 800, so y becomes 800-520 = 280.
    QTest::newRow("buttons below the bottom") << QRect(300, 600, 700, 520) << screen << QPoint(300, 280);
    QTest::newRow("past the bottom-right corner") << QRect(5000, 5000, 600, 400) << screen << QPoint(680, 400);
    QTest::newRow("title bar above the screen") << QRect(99, -20, 600, 400) << screen << QPoint(99, 0);
    QTest::newRow("left of the screen") << QRect(-200, 50, 480, 300) << screen << QPoint(0, 50);
    // The available area starts at y 30, so a frame at y 0 is pushed down to 30.
    QTest::newRow("under a panel") << QRect(10, 0, 600, 400) << belowPanel << QPoint(10, 30);
    // Too wide to fit: the left edge is pinned to the available left and the size is kept, so the
    // frame still overflows on the right.
    QTest::newRow("wider than the screen") << QRect(300, 100, 1500, 400) << screen << QPoint(0, 100);
    QTest::newRow("taller than the screen") << QRect(300, 100, 400, 900) << screen << QPoint(300, 0);
    QTest::newRow("larger than the screen") << QRect(-50, -50, 2000, 1000) << screen << QPoint(0, 0);
    // The second screen ends at 1280+1920 = 3200 across and at 1080 down. 3300 gives x = 3200-400
    // = 2800, and 1200 gives y = 1080-300 = 780.
    QTest::newRow("on a second screen") << QRect(2900, 900, 400, 300) << second << QPoint(2800, 780);
}

void tst_WindowPlacement::aFrameIsMovedWhollyOntoTheScreen()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, expected);
    // fitted moves the frame without resizing it; the next two checks hold it to that.
    const QRect placed = fitted(frame, available);
    QCOMPARE(placed.topLeft(), expected);
    QCOMPARE(placed.size(), frame.size());
    // Containment is checked only for a frame that fits; larger ones are only pinned to the
    // top-left edges.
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
    // With the main window at the top left, 560+640 = 1200 leaves room for the listing beside it.
    // Below the main window, 330+325 = 655 fits within 800 and 502 within 560, so room exists for
    // the log.
    QTest::newRow("default font") << screen << QSize(560, 330) << QSize(640, 495) << QSize(502, 325);
    // 760+500 = 1260 still fits across, and 450+325 = 775 fits down, so all three can still avoid
    // each other.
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
    // The main window opens at the available top-left, as on a first run, and fitted keeps it
    // inside.
    const QRect mainFrame = fitted(QRect(available.topLeft(), main), available);
    // freePlace returns only a top-left for the given size. Each later window avoids every frame
    // already placed.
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
    // Only 1280-1000 = 280 is free to the right and 800-700 = 100 below. A 480x300 window fits in
    // neither, so some overlap with the main window cannot be avoided.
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
    // True when roomFor has to return the log smaller than the size it asked for.
    QTest::addColumn<bool>("logShrinks");
    // The main window leaves 1280-392 = 888 free to its right, enough for the 602-wide listing and
    // the 812-wide log. Their heights, 496+265 = 761, also fit within 800, so the log need not
    // shrink.
    QTest::newRow("default font, first run") << QRect(0, 0, 392, 513) << QSize(602, 496) << QSize(812, 265) << false;
    // Moved to x 100, the main window leaves 1280-492 = 788 on its right and only 100 on its left.
    // Both are less than the log's 812, so it shrinks.
    QTest::newRow("default font, main moved in") << QRect(100, 100, 392, 513) << QSize(602, 496) << QSize(812, 265)
                                                 << true;
    // 1280-586 leaves 694 on the right, far below the log's 1208 width.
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
    // The smallest size roomFor may cut a window to; the loop checks both frames keep at least
    // this.
    const QSize least(141, 130);
    // Unlike freePlace, roomFor returns a whole frame, whose size may be smaller than the one
    // asked for.
    const QRect listingFrame = roomFor(listing, least, {main}, screen);
    const QRect logFrame = roomFor(log, least, {main, listingFrame}, screen);
    for (const QRect &frame : {listingFrame, logFrame}) {
        QVERIFY2(screen.contains(frame), qPrintable(text(frame)));
        QVERIFY2(!frame.intersects(main), qPrintable(text(frame) + QStringLiteral(" over ") + text(main)));
        QVERIFY2(frame.width() >= least.width() && frame.height() >= least.height(), qPrintable(text(frame)));
    }
    QCOMPARE(logFrame.size() != log, logShrinks);
    // A shrunk log is not required to stay clear of the listing; only one kept at full size is.
    if (!logShrinks)
        QVERIFY2(!logFrame.intersects(listingFrame), qPrintable(text(logFrame)));
}

void tst_WindowPlacement::twipsArePixelsTimesFifteen()
{
    // 1500 / 15 = 100, and 100 * 15 = 1500.
    QCOMPARE(twipsToPixels(1500), 100);
    QCOMPARE(pixelsToTwips(100), 1500);
}

void tst_WindowPlacement::aFrameStoredFlushAgainstAnEdgeOpensExactlyThere_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Qt::Edges>("edges");
    // Three kinds times five edge sets make fifteen rows, each named from its kind and its edges.
    for (const char *kind : {"sized", "left to Qt", "fixed"}) {
        QTest::addRow("%s, right", kind) << QString::fromLatin1(kind) << Qt::Edges(Qt::RightEdge);
        QTest::addRow("%s, bottom", kind) << QString::fromLatin1(kind) << Qt::Edges(Qt::BottomEdge);
        QTest::addRow("%s, left", kind) << QString::fromLatin1(kind) << Qt::Edges(Qt::LeftEdge);
        QTest::addRow("%s, top", kind) << QString::fromLatin1(kind) << Qt::Edges(Qt::TopEdge);
        QTest::addRow("%s, bottom right", kind) << QString::fromLatin1(kind) << (Qt::BottomEdge | Qt::RightEdge);
    }
}

// A frame that lies wholly on the screen, touching its edges, is not moved: the fit takes the size
// and the frame the window has when shown, not the size it asks for.
void tst_WindowPlacement::aFrameStoredFlushAgainstAnEdgeOpensExactlyThere()
{
    QFETCH(QString, kind);
    QFETCH(Qt::Edges, edges);
    // The frame size is measured on a first window, which is destroyed at the end of the block, so
    // the restored window is a fresh one.
    QSize frame;
    {
        const std::unique_ptr<QWidget> shown = window(kind);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        frame = shown->frameGeometry().size();
    }
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The flush position below only has meaning when the frame fits the available area.
    QVERIFY2(frame.width() <= available.width() && frame.height() <= available.height(), qPrintable(kind));
    // Each axis is taken separately. A left or top edge uses the area's start. A right or bottom
    // edge uses right()+1-width, since QRect::right() is left+width-1; for example, 0..1279 and
    // 300 wide give x 980. With no edge set on an axis, the frame is centered on it.
    const QPoint flush(edges & Qt::LeftEdge    ? available.left()
                       : edges & Qt::RightEdge ? available.right() + 1 - frame.width()
                                               : available.center().x() - frame.width() / 2,
                       edges & Qt::TopEdge      ? available.top()
                       : edges & Qt::BottomEdge ? available.bottom() + 1 - frame.height()
                                                : available.center().y() - frame.height() / 2);

    const std::unique_ptr<QWidget> restored = window(kind);
    // restorePosition takes the top first and then the left, both in twips.
    restorePosition(*restored, pixelsToTwips(flush.y()), pixelsToTwips(flush.x()));
    restored->show();
    QVERIFY(QTest::qWaitForWindowExposed(restored.get()));
    // The frame must be exactly the stored place, neither moved nor resized.
    QCOMPARE(restored->frameGeometry(), QRect(flush, frame));
    const std::optional<TopLeft> saved = savedPosition(*restored);
    QVERIFY(saved);
    // The saved place, read back in twips, must equal the twips that were restored.
    QCOMPARE(QPoint(saved->left, saved->top), QPoint(pixelsToTwips(flush.x()), pixelsToTwips(flush.y())));
}

void tst_WindowPlacement::onlyAWindowShownInTheRunHasAPlaceToSave()
{
    QWidget never;
    never.resize(200, 100);
    // A restored place is not enough: a window never shown has nothing to save.
    restorePosition(never, 1500, 1500);
    QVERIFY(!savedPosition(never));

    // Shown and hidden again before the program let events run: never on the screen.
    QWidget setUp;
    setUp.resize(200, 100);
    setUp.show();
    setUp.hide();
    // Events run only after the hide, so the window was never exposed.
    QCoreApplication::processEvents();
    QVERIFY(!savedPosition(setUp));

    QWidget showing;
    showing.resize(200, 100);
    showing.move(30, 40);
    showing.show();
    // Saved at once after show, before exposure: 30 px * 15 = 450 twips.
    QCOMPARE(savedPosition(showing)->left, 450);

    // Hidden since, as the companion windows are before the close saves their places.
    QVERIFY(QTest::qWaitForWindowExposed(&showing));
    showing.hide();
    const std::optional<TopLeft> kept = savedPosition(showing);
    QVERIFY(kept);
    // The place of a window shown and then hidden is still kept: 30*15 = 450 and 40*15 = 600.
    QCOMPARE(QPoint(kept->left, kept->top), QPoint(450, 600));
}

QTEST_MAIN(tst_WindowPlacement)
#include "tst_WindowPlacement.moc"
