/*
 * Shows three signal-quality bars, for two satellites and the ground, each beside a label in a
 * grid. Every bar paints one full-width gradient, and its widget width decides how much of it
 * shows, inside a frame of fixed size. SignalQualityReceived sets all three widths, logs the first
 * report once, and lets pending events run.
 */
#include "app/SignalBars.h"

#include "platform/AppLog.h"
#include "receiver/AppState.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace solvenar {

SignalBar::SignalBar(QWidget *parent)
    : QWidget(parent)
{
    // A width of zero hides the bar until the first level arrives.
    setFixedSize(0, BarHeight);
}

void SignalBar::paintEvent(QPaintEvent *)
{
    // The picture is always drawn whole; the widget's width shows as much of it as the level.
    QPainter p(this);
    // Red at the left through amber to green at full width, inset 3 px at the top and bottom.
    QLinearGradient bar(0, 0, FullWidth, 0);
    bar.setColorAt(0.0, QColor(0xc6, 0x28, 0x28));
    bar.setColorAt(0.5, QColor(0xf9, 0xa8, 0x25));
    bar.setColorAt(1.0, QColor(0x2e, 0x7d, 0x32));
    p.fillRect(QRect(0, 3, FullWidth, BarHeight - 6), bar);
}

SignalBars::SignalBars(AppState &state, AppLog &log, QWidget *parent)
    : QWidget(parent), m_state(state), m_log(log)
{
    setObjectName(QStringLiteral("SignalBars"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(2);
    const std::array<const char *, 3> captions{"Sat 1:", "Sat 2:", "Ground:"};
    for (int i = 0; i < 3; ++i) {
        auto *bar = new SignalBar(this);
        auto *frame = new QWidget(this); // the bar's place keeps the full width
        frame->setFixedSize(SignalBar::FullWidth, SignalBar::BarHeight);
        // Inside its frame, the bar can shrink while the frame keeps the column at full width.
        bar->setParent(frame);
        bar->move(0, 0);
        layout->addWidget(new QLabel(QLatin1String(captions[static_cast<size_t>(i)]), this), i, 0);
        layout->addWidget(frame, i, 1);
        if (i < 2) {
            bar->setObjectName(QStringLiteral("pbrSatSignal%1").arg(i));
            pbrSatSignal[static_cast<size_t>(i)] = bar;
        } else {
            bar->setObjectName(QStringLiteral("pbrTerSignal"));
            pbrTerSignal = bar;
        }
    }
    // The empty third column takes spare width, so the bars stay packed to the left.
    layout->setColumnStretch(2, 1);
}

void SignalBars::setLevel(SignalBar *bar, int level)
{
    // The clamp keeps the width between 0 and FullWidth whatever widthFor returns; the tooltip
    // shows the raw level.
    bar->setFixedWidth(std::clamp(widthFor(level), 0, SignalBar::FullWidth));
    bar->setToolTip(QString::number(level) + QLatin1Char('%'));
}

void SignalBars::SignalQualityReceived(int Sat1, int Sat2, int Ter)
{
    // Reports that arrive once quitting has begun change nothing.
    if (m_state.AppQuitting)
        return;
    setLevel(pbrSatSignal[0], Sat1);
    setLevel(pbrSatSignal[1], Sat2);
    setLevel(pbrTerSignal, Ter);
    // Only the first report this object receives is logged.
    if (!m_signalLogged) {
        m_log.doLog(QStringLiteral("Satellite 1 signal quality: ") + QString::number(Sat1) + QLatin1Char('%'));
        m_log.doLog(QStringLiteral("Satellite 2 signal quality: ") + QString::number(Sat2) + QLatin1Char('%'));
        m_log.doLog(QStringLiteral("Terrestrial signal quality: ") + QString::number(Ter) + QLatin1Char('%'));
        m_signalLogged = true;
    }
    // Lets the resized bars repaint now; other queued events can also run inside this call.
    QCoreApplication::processEvents();
}

} // namespace solvenar
