#include "app/frmSplash.h"

#include "app/ProgramInfo.h"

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
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(PictureWidth, PictureHeight);

    lblURL = new QLabel(program::webSite(), this);
    lblURL->setObjectName(QStringLiteral("lblURL"));
    lblURL->setCursor(Qt::PointingHandCursor);
    lblURL->setStyleSheet(QStringLiteral("color: #dfe9ff;"));
    lblURL->adjustSize();
    lblURL->move(PictureWidth - lblURL->width() - 14, PictureHeight - lblURL->height() - 10);
    lblURL->installEventFilter(this);

    setGeometry(placement());

    m_tmrDelay.setSingleShot(true);
    m_tmrDelay.setInterval(DelayMs);
    connect(&m_tmrDelay, &QTimer::timeout, this, &QWidget::close);
    m_tmrDelay.start();
}

QRect frmSplash::placement()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, PictureWidth, PictureHeight);
    QRect shown(0, 0, PictureWidth, PictureHeight);
    shown.moveCenter(free.center());
    shown.moveTop(std::max(free.top(), shown.top() - PictureHeight / 2));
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
    for (int r = 18; r <= 54; r += 18)
        p.drawArc(QRect(40 - r, 70 - r, 2 * r, 2 * r), -30 * 16, 60 * 16);
    p.setBrush(QColor(0xff, 0xc8, 0x57));
    p.drawEllipse(QPoint(40, 70), 6, 6);

    QFont title = font();
    title.setPointSizeF(title.pointSizeF() * 2.6);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(110, 28, width() - 120, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Solvenar"));

    QFont sub = font();
    p.setFont(sub);
    p.setPen(QColor(0xdf, 0xe9, 0xff));
    p.drawText(QRect(112, 86, width() - 122, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Satellite radio recorder, version ") + program::versionText());
}

bool frmSplash::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblURL && event->type() == QEvent::MouseButtonRelease) {
        lblURL_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmSplash::lblURL_Click()
{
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
