#pragma once

#include "channels/Presets.h"

#include <QColor>
#include <QTimer>
#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace solvenar {

struct AppState;
class MainWindow;

// "Solvenar Now": the tuned channel, its artist and its song in labels whose font follows the
// window's width, and the twelve presets as large buttons with what each plays now, the tuned
// channel's in green. It copies from the main window and the channel table once a second, writing
// only what changed. Its buttons press the main window's presets. Opened and closed through the
// main window's now-playing box; closing it by hand unticks that box.
class frmSolvenarNow : public QWidget
{
    Q_OBJECT
public:
    // Geometry in twips: the design's client area (also the least), the buttons and their rows.
    static constexpr int MinWidthTwips = 9585;
    static constexpr int MinHeightTwips = 5145;
    static constexpr int ButtonWidthTwips = 3135;
    static constexpr int ButtonHeightTwips = 975;
    static constexpr int RowPitchTwips = 1020;
    static constexpr int BottomRowFromBottomTwips = 1005; // top of the bottom row above the bottom edge
    static constexpr int MarginTwips = 60;
    static constexpr double LabelPointSize = 8.25;
    static constexpr double MinPointSize = 8;
    static constexpr double MaxPointSize = 72;

    static const QColor Tuned; // the background of the tuned channel's buttons

    frmSolvenarNow(AppState &state, MainWindow &main, QWidget *parent = nullptr);
    ~frmSolvenarNow() override;

    // Copies the labels, the preset captions and the tuned channel's colour from the main window
    // and the channel table, writing only what changed; the labels' fit runs when one changed.
    void refresh();
    // Keeps the least size, anchors the buttons to the bottom edge and fits the labels' fonts.
    void layoutControls();

    QLabel *lblChannel() const { return m_labels[0]; }
    QLabel *lblArtist() const { return m_labels[1]; }
    QLabel *lblSong() const { return m_labels[2]; }
    QPushButton *cmdPresetStation(int index) const { return m_buttons[static_cast<size_t>(index)]; }
    QTimer &tmrUpdate() { return m_tmrUpdate; }
    // The largest height a label may take (pixels).
    int LabelMaxHeight() const { return m_labelMaxHeight; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void restoreGeometry();
    void saveGeometry();
    void fitLabel(QLabel &label);

    AppState &m_state;
    MainWindow &m_main;
    std::array<QLabel *, 3> m_labels{};
    std::array<QPushButton *, presets::Count> m_buttons{};
    QTimer m_tmrUpdate;
    int m_labelMaxHeight = 0;
    bool m_closed = false;
};

} // namespace solvenar
