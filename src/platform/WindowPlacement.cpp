#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <optional>

namespace solvenar::placement {

QRect fitted(const QRect &frame, const QRect &available)
{
    QRect r = frame;
    if (r.right() > available.right())
        r.moveRight(available.right());
    if (r.bottom() > available.bottom())
        r.moveBottom(available.bottom());
    if (r.left() < available.left())
        r.moveLeft(available.left());
    if (r.top() < available.top())
        r.moveTop(available.top());
    return r;
}

QPoint freePlace(const QSize &frame, const QList<QRect> &shown, const QRect &available)
{
    QList<QPoint> candidates;
    for (const QRect &r : shown)
        candidates << QPoint(r.right() + 1, r.top()) << QPoint(r.left(), r.bottom() + 1);
    for (const QRect &r : shown)
        candidates << QPoint(r.left() - frame.width(), r.top()) << QPoint(r.left(), r.top() - frame.height());
    candidates << available.topLeft();

    QPoint best = available.topLeft();
    qint64 leastOverlap = std::numeric_limits<qint64>::max();
    for (const QPoint &candidate : candidates) {
        const QRect place = fitted(QRect(candidate, frame), available);
        bool free = true;
        for (const QRect &r : shown)
            free = free && !place.intersects(r);
        if (free)
            return place.topLeft();
        const QRect over = place.intersected(shown.first());
        const qint64 overlap = qint64(over.width()) * over.height();
        if (overlap < leastOverlap) {
            leastOverlap = overlap;
            best = place.topLeft();
        }
    }
    return best;
}

namespace {

// The rooms (largest rectangles, corner to corner between the frames' edges) of `available` that
// none of `shown` covers.
QList<QRect> freeRooms(const QList<QRect> &shown, const QRect &available)
{
    QList<int> xs{available.left(), available.right() + 1};
    QList<int> ys{available.top(), available.bottom() + 1};
    for (const QRect &r : shown) {
        xs << std::clamp(r.left(), available.left(), available.right() + 1)
           << std::clamp(r.right() + 1, available.left(), available.right() + 1);
        ys << std::clamp(r.top(), available.top(), available.bottom() + 1)
           << std::clamp(r.bottom() + 1, available.top(), available.bottom() + 1);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    QList<QRect> rooms;
    for (qsizetype x1 = 0; x1 < xs.size(); ++x1)
        for (qsizetype x2 = x1 + 1; x2 < xs.size(); ++x2)
            for (qsizetype y1 = 0; y1 < ys.size(); ++y1)
                for (qsizetype y2 = y1 + 1; y2 < ys.size(); ++y2) {
                    const QRect room(QPoint(xs[x1], ys[y1]), QPoint(xs[x2] - 1, ys[y2] - 1));
                    if (std::none_of(shown.begin(), shown.end(), [&](const QRect &r) { return r.intersects(room); }))
                        rooms << room;
                }
    return rooms;
}

// The frame made as large as the largest of the rooms allows, but no smaller than `least`.
std::optional<QRect> largestFit(const QSize &frame, const QSize &least, const QList<QRect> &rooms)
{
    std::optional<QRect> best;
    qint64 bestArea = 0;
    for (const QRect &room : rooms) {
        if (room.width() < least.width() || room.height() < least.height())
            continue;
        const QSize size = frame.boundedTo(room.size());
        const qint64 area = qint64(size.width()) * size.height();
        if (area > bestArea) {
            bestArea = area;
            best = QRect(room.topLeft(), size);
        }
    }
    return best;
}

} // namespace

QRect roomFor(const QSize &frame, const QSize &least, const QList<QRect> &shown, const QRect &available)
{
    const QRect whole(freePlace(frame, shown, available), frame);
    if (shown.isEmpty() || std::none_of(shown.begin(), shown.end(), [&](const QRect &r) { return r.intersects(whole); }))
        return whole;
    const QSize smallest = least.boundedTo(frame);
    if (const std::optional<QRect> room = largestFit(frame, smallest, freeRooms(shown, available)))
        return *room;
    if (const std::optional<QRect> room = largestFit(frame, smallest, freeRooms({shown.first()}, available)))
        return *room;
    return whole;
}

namespace {

bool drawsFrames()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool framed(const QWidget &window)
{
    const Qt::WindowType type = window.windowType();
    return !(window.windowFlags() & Qt::FramelessWindowHint) && type != Qt::SplashScreen && type != Qt::Popup
           && type != Qt::ToolTip && type != Qt::Desktop;
}

// Under a desktop's window manager Qt may place the client area where a frame was asked for; on
// its own platforms (offscreen) a window's position is always its frame's.
bool placedByClient(const QWidget &window)
{
    return drawsFrames() && framed(window);
}

// The desktop frames its windows alike: the frame last seen around a shown window.
std::optional<QMargins> &seenFrame()
{
    static std::optional<QMargins> margins;
    return margins;
}

// The frame the desktop drew around the window (asked of the display, as Qt's own record of it can
// predate the frame), else the one it draws around the others, else an estimate.
QMargins frameMargins(const QWidget &window)
{
    if (!framed(window))
        return {};
    if (const QWindow *handle = window.windowHandle(); handle && (handle->isExposed() || !drawsFrames())) {
        const QMargins margins = handle->frameMargins();
        if (!margins.isNull())
            seenFrame() = margins;
    }
    if (!seenFrame()) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (const QWidget *other : windows) {
            const QWindow *handle = other->windowHandle();
            if (framed(*other) && handle && handle->isExposed() && !handle->frameMargins().isNull()) {
                seenFrame() = handle->frameMargins();
                break;
            }
        }
    }
    return seenFrame().value_or(drawsFrames() ? EstimatedFrame : QMargins());
}

// The size the window has, or will be given when first shown.
QSize windowSize(const QWidget &window)
{
    if (window.isVisible() || window.testAttribute(Qt::WA_Resized))
        return window.size();
    const QSize hint = window.sizeHint();
    if (!hint.isValid())
        return window.size();
    return hint.expandedTo(window.minimumSize()).boundedTo(window.maximumSize());
}

QRect frameRect(const QWidget &window)
{
    const QRect client(window.geometry().topLeft(), windowSize(window));
    return client.marginsAdded(frameMargins(window));
}

// Puts the client area at a point of the screen. Qt takes a point either as the client's or as the
// frame's, by whether and when the window was made and framed; made first and moved by the
// difference Qt reckons between the two, it is always the client's, and the desktop (which honours
// the static gravity Qt then asks for) puts it there.
void moveClient(QWidget &window, const QPoint &client)
{
    if (!window.testAttribute(Qt::WA_WState_Created))
        window.winId();
    window.move(client - (window.geometry().topLeft() - window.pos()));
}

// Checks the frame once the desktop has drawn it (the first window of a run is placed with an
// estimated one) and moves the window when the estimate was wrong.
class FrameCheck : public QObject
{
public:
    FrameCheck(QWidget &window, const QPoint &frameTopLeft) : QObject(&window), m_frameTopLeft(frameTopLeft)
    {
        setObjectName(QStringLiteral("FrameCheck"));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose)
            return false;
        auto &window = *static_cast<QWidget *>(parent());
        if (const QWindow *handle = window.windowHandle(); handle && handle == watched && handle->isExposed()) {
            const QMargins margins = handle->frameMargins();
            if (!margins.isNull()) {
                seenFrame() = margins;
                const QPoint client = m_frameTopLeft + QPoint(margins.left(), margins.top());
                if (window.geometry().topLeft() != client)
                    moveClient(window, client);
                watched->removeEventFilter(this);
                deleteLater();
                setObjectName(QString());
            }
        }
        return false;
    }

    // Where the frame goes, until the desktop has drawn it.
    QPoint frameTopLeft() const { return m_frameTopLeft; }

private:
    QPoint m_frameTopLeft;
};

void moveFrame(QWidget &window, const QPoint &topLeft)
{
    if (!placedByClient(window)) {
        window.move(topLeft);
        return;
    }
    const QMargins margins = frameMargins(window);
    moveClient(window, topLeft + QPoint(margins.left(), margins.top()));
    if (seenFrame())
        return;
    delete window.findChild<QObject *>(QStringLiteral("FrameCheck"), Qt::FindDirectChildrenOnly);
    // Exposure reaches the window's native handle, not the widget.
    if (QWindow *handle = window.windowHandle())
        handle->installEventFilter(new FrameCheck(window, topLeft));
}

const QScreen *screenHolding(const QPoint &point)
{
    const QScreen *screen = QGuiApplication::screenAt(point);
    return screen ? screen : QGuiApplication::primaryScreen();
}

// The frame's corner as placed or as drawn.
QPoint frameTopLeft(const QWidget &window)
{
    if (!placedByClient(window))
        return window.pos();
    if (const auto *check = static_cast<const FrameCheck *>(
            window.findChild<QObject *>(QStringLiteral("FrameCheck"), Qt::FindDirectChildrenOnly)))
        return check->frameTopLeft();
    const QMargins margins = frameMargins(window);
    return window.geometry().topLeft() - QPoint(margins.left(), margins.top());
}

// A window that Qt sizes when it is first shown is fitted again at that size.
class FitAtShow : public QObject
{
public:
    explicit FitAtShow(QWidget &window) : QObject(&window) { setObjectName(QStringLiteral("FitAtShow")); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto &window = *static_cast<QWidget *>(watched);
            const QRect frame(frameTopLeft(window), window.size().grownBy(frameMargins(window)));
            if (const QScreen *screen = screenHolding(frame.topLeft())) {
                const QRect placed = fitted(frame, screen->availableGeometry());
                if (placed != frame)
                    moveFrame(window, placed.topLeft());
            }
            watched->removeEventFilter(this);
            deleteLater();
            setObjectName(QString());
        }
        return false;
    }
};

void fitAtShowWhenUnsized(QWidget &window)
{
    if (!window.isVisible() && !window.testAttribute(Qt::WA_Resized)
        && !window.findChild<QObject *>(QStringLiteral("FitAtShow"), Qt::FindDirectChildrenOnly))
        window.installEventFilter(new FitAtShow(window));
}

void placeBeside(QWidget &window, const QWidget *mainWindow)
{
    const QScreen *screen = mainWindow && mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins margins = frameMargins(window);
    const QSize frame = windowSize(window).grownBy(margins);
    if (!mainWindow) {
        moveFrame(window, fitted(QRect(available.topLeft(), frame), available).topLeft());
        fitAtShowWhenUnsized(window);
        return;
    }
    QList<QRect> shown{frameRect(*mainWindow)};
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *other : windows)
        if (other != &window && other != mainWindow && other->isVisible() && framed(*other))
            shown << frameRect(*other);
    // A window that may be made smaller is, rather than cover the main window's buttons.
    const QSize least = window.minimumSize().expandedTo(window.minimumSizeHint()).grownBy(margins);
    const QRect room = roomFor(frame, least, shown, available);
    if (room.size() != frame)
        window.resize(room.size().shrunkBy(margins));
    moveFrame(window, room.topLeft());
}

// Places a window beside the others when it is first shown: only then are they where they stay.
class FirstShowPlacement : public QObject
{
public:
    FirstShowPlacement(QWidget &window, const QWidget &mainWindow) : QObject(&window), m_main(&mainWindow) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            placeBeside(*static_cast<QWidget *>(watched), m_main.data());
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<const QWidget> m_main;
};

} // namespace

TopLeft savedPosition(const QWidget &window)
{
    const QPoint corner = frameTopLeft(window);
    return {pixelsToTwips(corner.y()), pixelsToTwips(corner.x())};
}

void restorePosition(QWidget &window, int topTwips, int leftTwips)
{
    const QPoint wanted(twipsToPixels(leftTwips), twipsToPixels(topTwips));
    const QScreen *screen = screenHolding(wanted);
    const QSize frame = windowSize(window).grownBy(frameMargins(window));
    moveFrame(window, screen ? fitted(QRect(wanted, frame), screen->availableGeometry()).topLeft() : wanted);
    fitAtShowWhenUnsized(window);
}

void placeUnstored(QWidget &window, const QWidget *mainWindow)
{
    if (!mainWindow || window.isVisible())
        placeBeside(window, mainWindow);
    else
        window.installEventFilter(new FirstShowPlacement(window, *mainWindow));
}

QSize withinDesktop(const QSize &wanted)
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? wanted.boundedTo(primary->virtualSize()) : wanted;
}

} // namespace solvenar::placement
