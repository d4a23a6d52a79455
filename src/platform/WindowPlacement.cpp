#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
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

// Marks kept on each window: that it was shown in this run, and the frame the desktop drew around it
// (kept for when it is hidden, as the desktop then takes its frame away).
constexpr char ShownThisRun[] = "solvenarShownThisRun";
constexpr char DrawnFrame[] = "solvenarDrawnFrame";

// A desktop frames a window that cannot be resized otherwise than one that can (no handle to drag).
bool fixedSize(const QWidget &window)
{
    const QLayout *layout = window.layout();
    return window.minimumSize() == window.maximumSize()
           || (layout && layout->sizeConstraint() == QLayout::SetFixedSize);
}

// The frame last drawn around a window of each kind (fixed size, resizable): the best guess for a
// window of that kind that has not been drawn yet.
std::array<std::optional<QMargins>, 2> &lastFrames()
{
    static std::array<std::optional<QMargins>, 2> frames;
    return frames;
}

QWidget *widgetOf(const QWindow &handle)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto it = std::find_if(windows.begin(), windows.end(),
                                 [&](const QWidget *w) { return w->windowHandle() == &handle; });
    return it == windows.end() ? nullptr : *it;
}

// Sees every window of the program shown and drawn, from the start of the run: a window's marks
// cannot depend on which code showed it.
class WindowWatch : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            // Shown once it is still showing when the program lets events run: a window that start-up
            // shows and hides at once to set it up never was on the screen.
            auto *window = static_cast<QWidget *>(watched);
            if (window->isWindow() && !window->property(ShownThisRun).toBool())
                QMetaObject::invokeMethod(
                    window, [window] {
                        if (window->isVisible())
                            window->setProperty(ShownThisRun, true);
                    },
                    Qt::QueuedConnection);
        } else if (event->type() == QEvent::Expose && watched->isWindowType()) {
            const auto *handle = static_cast<const QWindow *>(watched);
            // The desktop frames a window before it shows it: drawn, its frame is known. A window
            // hidden again at once may still be drawn, as the desktop lets it go.
            if (QWidget *window = handle->isExposed() && drawsFrames() ? widgetOf(*handle) : nullptr;
                window && window->isVisible() && framed(*window)) {
                const QMargins margins = handle->frameMargins();
                window->setProperty(DrawnFrame, QVariant::fromValue(margins));
                lastFrames()[fixedSize(*window) ? 0 : 1] = margins;
            }
        }
        return false;
    }
};

void watchWindows()
{
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new WindowWatch(application));
}

} // namespace

// Made with the application object, before any window.
Q_COREAPP_STARTUP_FUNCTION(watchWindows)

namespace {

// The window's own frame: on Qt's own platforms known once the window is made, under a desktop once
// the desktop has drawn it.
std::optional<QMargins> ownFrame(const QWidget &window)
{
    if (!framed(window))
        return QMargins();
    const QWindow *handle = window.windowHandle();
    if (!drawsFrames())
        return handle ? std::optional(handle->frameMargins()) : std::nullopt;
    // Asked of the display while shown, as Qt's own record of it can predate the frame.
    if (handle && handle->isExposed() && window.isVisible())
        return handle->frameMargins();
    const QVariant drawn = window.property(DrawnFrame);
    return drawn.isValid() ? std::optional(drawn.value<QMargins>()) : std::nullopt;
}

// What the window surely has around it: its own frame, or none while that is not known.
QMargins leastFrame(const QWidget &window)
{
    return ownFrame(window).value_or(QMargins());
}

// The frame the window has, else the one last drawn around a window of its kind, else around any
// window, else an estimate.
QMargins frameMargins(const QWidget &window)
{
    if (const std::optional<QMargins> own = ownFrame(window))
        return *own;
    const auto &last = lastFrames();
    if (const std::optional<QMargins> &kind = last[fixedSize(window) ? 0 : 1])
        return *kind;
    for (const std::optional<QMargins> &other : last)
        if (other)
            return *other;
    return drawsFrames() ? EstimatedFrame : QMargins();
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

// The size the window surely has when shown: Qt sizes a window it is left to when it first shows it
// (and bounds it by the screen then), so before that only its least size is sure.
QSize leastSize(const QWidget &window)
{
    if (window.isVisible() || window.testAttribute(Qt::WA_Resized))
        return window.size();
    return window.minimumSize();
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

const QScreen *screenHolding(const QPoint &point)
{
    const QScreen *screen = QGuiApplication::screenAt(point);
    return screen ? screen : QGuiApplication::primaryScreen();
}

// Once the desktop has drawn the window's frame, puts that frame where it was meant to go, moved
// only as far as it must be to lie wholly on the screen: until then the window was placed by a
// frame taken for its own, and fitted only by what it surely covers.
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
        const QWindow *handle = window.windowHandle();
        if (handle && handle == watched && handle->isExposed() && window.isVisible()) {
            const QMargins margins = handle->frameMargins();
            QRect frame(m_frameTopLeft, window.size().grownBy(margins));
            if (const QScreen *screen = screenHolding(frame.topLeft()))
                frame = fitted(frame, screen->availableGeometry());
            const QPoint client = frame.topLeft() + QPoint(margins.left(), margins.top());
            if (window.geometry().topLeft() != client)
                moveClient(window, client);
            watched->removeEventFilter(this);
            deleteLater();
            setObjectName(QString());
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
    delete window.findChild<QObject *>(QStringLiteral("FrameCheck"), Qt::FindDirectChildrenOnly);
    if (ownFrame(window))
        return;
    // Exposure reaches the window's native handle, not the widget.
    if (QWindow *handle = window.windowHandle())
        handle->installEventFilter(new FrameCheck(window, topLeft));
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

// A window is fitted again when it is first shown, at the size it has then: Qt sizes a window it is
// left to, and a layout may make a window larger than it was made.
class FitAtShow : public QObject
{
public:
    explicit FitAtShow(QWidget &window) : QObject(&window) { setObjectName(QStringLiteral("FitAtShow")); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto &window = *static_cast<QWidget *>(watched);
            const QRect frame(frameTopLeft(window), window.size().grownBy(leastFrame(window)));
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

void fitAtShow(QWidget &window)
{
    if (!window.isVisible() && !window.findChild<QObject *>(QStringLiteral("FitAtShow"), Qt::FindDirectChildrenOnly))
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
        fitAtShow(window);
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

QMargins frameOf(const QWidget &window)
{
    return frameMargins(window);
}

QSize sizeWhenShown(const QWidget &window)
{
    return windowSize(window);
}

std::optional<TopLeft> savedPosition(const QWidget &window)
{
    if (!window.isVisible() && !window.property(ShownThisRun).toBool())
        return std::nullopt;
    const QPoint corner = frameTopLeft(window);
    return TopLeft{pixelsToTwips(corner.y()), pixelsToTwips(corner.x())};
}

void restorePosition(QWidget &window, int topTwips, int leftTwips)
{
    // Made, so that a frame known once the window is made is known now.
    if (!window.testAttribute(Qt::WA_WState_Created))
        window.winId();
    const QPoint wanted(twipsToPixels(leftTwips), twipsToPixels(topTwips));
    const QScreen *screen = screenHolding(wanted);
    // Fitted now only by what the window surely covers, and again once its size (when shown) and its
    // frame (when drawn) are known: a frame wholly on the screen is never moved by a guess.
    const QRect least(wanted, leastSize(window).grownBy(leastFrame(window)));
    moveFrame(window, screen ? fitted(least, screen->availableGeometry()).topLeft() : wanted);
    fitAtShow(window);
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
