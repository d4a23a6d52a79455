#pragma once

#include "receiver/ReplyHandler.h"

#include <QWidget>

#include <array>

class QLabel;

namespace solvenar {

class AppLog;
struct AppState;

// One signal bar: the whole bar's picture, cut to the level by the widget's width (2 pixels a percent).
class SignalBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int FullWidth = 200; // 100 %
    static constexpr int BarHeight = 23;

    explicit SignalBar(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {width(), BarHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The quality of the receiver's two satellite signals and of its terrestrial signal: three bars with
// the level in percent as their tooltips. The first reply of a run is also written to the log.
class SignalBars : public QWidget, public SignalQualityHandler
{
    Q_OBJECT
public:
    SignalBars(AppState &state, AppLog &log, QWidget *parent = nullptr);

    // Bar width in pixels for a level in percent.
    static int widthFor(int level) { return level * SignalBar::FullWidth / 100; }

    void SignalQualityReceived(int Sat1, int Sat2, int Ter) override;

    std::array<SignalBar *, 2> pbrSatSignal{};
    SignalBar *pbrTerSignal = nullptr;

private:
    static void setLevel(SignalBar *bar, int level);

    AppState &m_state;
    AppLog &m_log;
    bool m_signalLogged = false;
};

} // namespace solvenar
