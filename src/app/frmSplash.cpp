/*
 * Draws and shows a frameless, always-on-top splash that closes and deletes itself after DelayMs.
 * pictureSize works out the window size from the design size and the room the current fonts need,
 * using the same layoutFor that paintEvent later uses, so the painted title and version line fit
 * the size chosen. The constructor sizes the window, puts the web-site label in the bottom right
 * corner, places the window with placement and starts the close timer. Clicks on the label reach
 * eventFilter, which opens the site or, when that fails, shows the address in a message box.
 */
#include "app/frmSplash.h"

#include "app/ProgramInfo.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>

#include <algorithm>

namespace solvenar {

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Solvenar"));
    // With this attribute the timer's close below also destroys the widget, so nothing else has to
    // delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    const QSize picture = pictureSize();
    setFixedSize(picture);

    lblURL = new QLabel(program::webSite(), this);
    lblURL->setObjectName(QStringLiteral("lblURL"));
    lblURL->setCursor(Qt::PointingHandCursor);
    lblURL->setStyleSheet(QStringLiteral("color: #dfe9ff;"));
    lblURL->adjustSize();
    // Keeps the label 14 pixels from the right edge and 10 from the bottom; on a 423-pixel-wide
    // picture a 100-pixel label starts at x = 309.
    lblURL->move(picture.width() - lblURL->width() - 14, picture.height() - lblURL->height() - 10);
    // Lets eventFilter see the label's mouse releases, which is how a click on the address is
    // noticed.
    lblURL->installEventFilter(this);

    setGeometry(placement());

    m_tmrDelay.setSingleShot(true);
    m_tmrDelay.setInterval(DelayMs);
    connect(&m_tmrDelay, &QTimer::timeout, this, &QWidget::close);
    m_tmrDelay.start();
}

namespace {

// The picture's texts: where they go and in which font.
constexpr int TitleLeft = 110;
constexpr int TitleTop = 28;
constexpr int TitleHeight = 60;
constexpr int LineLeft = 112;
constexpr int LineHeight = 24;
constexpr int RightMargin = 10;
// The 14 is the label's right offset from the constructor, counted twice so the address also keeps
// that much room on its left.
constexpr int UrlMargins = 14 + 14;
// Matches the 10-pixel bottom offset the constructor gives the label.
constexpr int UrlBottom = 10;

QFont titleFont(QFont font)
{
    font.setPointSizeF(font.pointSizeF() * 2.6);
    font.setBold(true);
    return font;
}

QString versionLine()
{
    return QStringLiteral("Satellite radio recorder, version ") + program::versionText();
}

struct Layout
{
    QRect title;
    QRect line;
};

Layout layoutFor(const QFont &font, int width)
{
    // Each box grows past its design height only when the font is taller than it.
    const int titleHeight = std::max(TitleHeight, QFontMetrics(titleFont(font)).height());
    const int lineHeight = std::max(LineHeight, QFontMetrics(font).height());
    const QRect title(TitleLeft, TitleTop, width - TitleLeft - RightMargin, titleHeight);
    // The version line below the name, as in the design: 86 is 28 + 60 - 2.
    return {title, QRect(LineLeft, title.bottom() - 1, width - LineLeft - RightMargin, lineHeight)};
}

} // namespace

QSize frmSplash::pictureSize()
{
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    const QFontMetrics url(QApplication::font("QLabel"));
    // A pixel more than the text's advance: a text drawn in a box just as wide may still be cut.
    const int width = std::max({PictureWidth,
                                TitleLeft + QFontMetrics(titleFont(font)).horizontalAdvance(QStringLiteral("Solvenar"))
                                    + RightMargin + 2,
                                LineLeft + metrics.horizontalAdvance(versionLine()) + RightMargin + 2,
                                url.horizontalAdvance(program::webSite()) + UrlMargins + 2});
    const Layout layout = layoutFor(font, width);
    // Leaves room for the version line, the label and a 10-pixel gap above and below it. For
    // example, a line at 86 with height 24 ends at 109; 110 + a 16-pixel label + 20 gives 146, so
    // the design height of 171 wins.
    const int height = std::max(PictureHeight, layout.line.bottom() + 1 + url.height() + 2 * UrlBottom);
    return {width, height};
}

QRect frmSplash::placement()
{
    const QSize picture = pictureSize();
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen, the free area is the picture's own rectangle at the origin, so the splash
    // ends up at (0, 0).
    const QRect free = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), picture);
    QRect shown(QPoint(0, 0), picture);
    shown.moveCenter(free.center());
    // Raises the centred rectangle by half its height, but never above the free area's top. With a
    // free area from 0 to 1079 and a height of 171, the top goes from 454 to 369.
    shown.moveTop(std::max(free.top(), shown.top() - picture.height() / 2));
    return shown;
}

void frmSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x0b, 0x1d, 0x3a));
    sky.setColorAt(1, QColor(0x1d, 0x4e, 0x89));
    p.fillRect(rect(), sky);

    // A dish and its signal arcs.
    p.setPen(QPen(QColor(0xff, 0xc8, 0x57), 3));
    // Draws three arcs with radii 18, 36 and 54 around the dish at (40, 70). Angles are in
    // sixteenths of a degree, so each arc spans 60 degrees centred on the right-hand side.
    for (int r = 18; r <= 54; r += 18)
        p.drawArc(QRect(40 - r, 70 - r, 2 * r, 2 * r), -30 * 16, 60 * 16);
    p.setBrush(QColor(0xff, 0xc8, 0x57));
    p.drawEllipse(QPoint(40, 70), 6, 6);

    // Uses the same layout that pictureSize sized the window with, taken from the widget's font
    // and its actual width.
    const Layout layout = layoutFor(font(), width());
    p.setFont(titleFont(font()));
    p.setPen(Qt::white);
    p.drawText(layout.title, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Solvenar"));

    p.setFont(font());
    p.setPen(QColor(0xdf, 0xe9, 0xff));
    p.drawText(layout.line, Qt::AlignLeft | Qt::AlignVCenter, versionLine());
}

bool frmSplash::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblURL && event->type() == QEvent::MouseButtonRelease) {
        lblURL_Click();
        // Returning true consumes the release, so the label does no further handling of it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmSplash::lblURL_Click()
{
    // When the desktop cannot open the address, the box gives it to the user to type by hand.
    if (!QDesktopServices::openUrl(QUrl(program::webSite()))) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("WWW Error"),
                        QStringLiteral("An error occurred attempting to open the web site. Type the following URL "
                                       "into your browser: ")
                            + program::webSite(),
                        QMessageBox::Ok, this);
        box.exec();
    }
}

} // namespace solvenar
