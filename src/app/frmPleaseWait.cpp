/*
 * Builds a small fixed-size window with the wait message and a "Port:" row, whose value starts as
 * "Searching...". It is centred under the splash, or above it where there is no room below.
 */
#include "app/frmPleaseWait.h"

#include "app/frmSplash.h"

#include <QGridLayout>
#include <QLabel>
#include <QScreen>

#include <algorithm>

namespace solvenar {

frmPleaseWait::frmPleaseWait(QWidget *parent)
    : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmPleaseWait"));
    setWindowTitle(QStringLiteral("Solvenar: Initializing"));
    // The wait cursor shows whenever the pointer is over this window.
    setCursor(Qt::WaitCursor);

    lblcPort = new QLabel(QStringLiteral("Port:"), this);
    lblcPort->setObjectName(QStringLiteral("lblcPort"));
    lblPort = new QLabel(QStringLiteral("Searching..."), this);
    lblPort->setObjectName(QStringLiteral("lblPort"));
    lblPleaseWait = new QLabel(QStringLiteral("Please wait while your XM radio is found and initialized."), this);
    lblPleaseWait->setObjectName(QStringLiteral("lblPleaseWait"));

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setVerticalSpacing(12);
    layout->addWidget(lblPleaseWait, 0, 0, 1, 2);
    layout->addWidget(lblcPort, 1, 0);
    layout->addWidget(lblPort, 1, 1);
    layout->setColumnStretch(1, 1);
    // Fixed to the layout's natural size, so the placement below works from the final height.
    setFixedSize(sizeHint());

    // Below the splash, which stays on top of every window: its text is never hidden under it.
    const QRect splash = frmSplash::placement();
    // Without a screen, the splash's own rectangle bounds the room.
    const QRect free = screen() ? screen()->availableGeometry() : splash;
    const int gap = fontMetrics().height();
    int top = splash.bottom() + 1 + gap;
    // Splash bottom 500, gap 16, height 100 and free bottom 600: 517 + 100 + 32 exceeds 600. With
    // the splash top at 300, top becomes max(free top, 300 - 100 - 48) = 152.
    if (top + height() + 2 * gap > free.bottom())
        top = std::max(free.top(), splash.top() - height() - 3 * gap); // above it, title bar and all
    move(splash.center().x() - width() / 2, top);
}

} // namespace solvenar
