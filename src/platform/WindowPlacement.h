#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace solvenar::placement {

// Window positions are stored in twips: 15 to a logical pixel.
constexpr int TwipsPerPixel = 15;

inline int twipsToPixels(int twips)
{
    return twips / TwipsPerPixel;
}
inline int pixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

// The frame a window is taken to have before the desktop has drawn any: a title bar and a thin
// border. It decides only where the window is first put; once drawn, the window goes where its own
// frame belongs.
inline const QMargins EstimatedFrame(4, 30, 4, 8);

// A window's frame moved the least so that it lies wholly in `available`; a frame larger than
// `available` keeps its top-left corner there, so that the title bar stays in reach.
QRect fitted(const QRect &frame, const QRect &available);

// Where the frame of a window with no stored position goes: wholly in `available`, beside or below
// the frames already shown (the main window's first), over none of them where there is room, else
// over the least of the first.
QPoint freePlace(const QSize &frame, const QList<QRect> &shown, const QRect &available);

// Where and how large the frame of a window with no stored position goes, when it may be made as
// small as `least`: where freePlace finds room for the whole frame, there; else the frame made smaller
// to the largest room that the shown frames leave free (still over none of them), else to the largest
// room beside the main window alone; where not even `least` has room, freePlace's place at full size.
QRect roomFor(const QSize &frame, const QSize &least, const QList<QRect> &shown, const QRect &available);

// The frame around the window: its own once the desktop has drawn it, else the one last drawn around a
// window of its kind (fixed size or resizable), else an estimate; none where no desktop draws frames.
QMargins frameOf(const QWidget &window);

// The size the window has, or will be given when it is first shown.
QSize sizeWhenShown(const QWidget &window);

// A stored position: the window frame's top-left corner, in twips, as saved and as restored, so
// that a window reopens exactly where it was closed whatever the desktop's frame.
struct TopLeft
{
    int top = 0;
    int left = 0;
};

// The position to store for a window, or none for a window that was not shown in this run (neither
// showing now nor when the program last let events run): its stored keys (size keys too) stay as
// they are, so that the run that first shows it places it as a window with nothing stored. Every
// window that stores its position reads it here.
std::optional<TopLeft> savedPosition(const QWidget &window);

// Puts the window's frame at a stored position (twips), then moves it so that the whole frame lies on
// the available area of the screen holding that corner (the primary screen when none does), by the
// window's own size and frame: a frame that lies wholly there stays exactly where it was stored.
// Every window that restores its position goes through here, after its size is set.
void restorePosition(QWidget &window, int topTwips, int leftTwips);

// For a window with no stored position: placed by freePlace on the screen of `mainWindow` (or the
// primary one) when it is first shown, beside the windows shown then. Without `mainWindow` it is
// the main window itself, which goes to the top-left corner of the available area.
void placeUnstored(QWidget &window, const QWidget *mainWindow);

// A stored size (pixels) cut to the desktop's: a damaged value would otherwise give a window larger
// than any screen, its buttons out of reach and its drawing buffer gigabytes large.
QSize withinDesktop(const QSize &wanted);

} // namespace solvenar::placement
