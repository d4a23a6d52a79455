/*
 * Shows the large now-playing window: three caption labels at the top and the twelve presets as
 * buttons in three columns of four, updated by a one-second timer started in the constructor.
 * refresh copies the captions from the main window and the button texts from the channel table,
 * setting only what differs, and lays the controls out again when a label changed. resizeEvent
 * lays them out too: the button rows are anchored to the bottom edge, then each label's point size
 * is fitted to the width and to a third of the room above the buttons. Keys pressed on the window
 * or its buttons pass through eventFilter. Geometry is read from the settings when the window
 * opens and written when it closes in its normal state.
 */
#include "channels/frmSolvenarNow.h"

#include "channels/KeyForwarding.h"
#include "channels/WindowPosition.h"
#include "config/MainWindow.h"
#include "platform/SettingsStore.h"
#include "platform/WindowPlacement.h"
#include "receiver/AppState.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace solvenar {

namespace {

constexpr int px(int twips)
{
    // Integer division: any part of a pixel is dropped.
    return twips / placement::TwipsPerPixel;
}

// Lines of a button: the label's room above the buttons, split in three, less a little air.
constexpr int LabelAirPx = 3;
// A label is narrowed once it reaches past the room it has, and grown only once it is this much
// narrower, so that a label near the limit does not change at every pass.
constexpr int LabelSlackPx = 20;

// A line too long for its button ends in "…" rather than being cut at both edges.
constexpr int ButtonPaddingPx = 10;

QString buttonText(const QPushButton &button, int channel, const ChannelRecord &record)
{
    // Each line is shortened with a trailing ellipsis to the button's width less ButtonPaddingPx,
    // measured in the button's font at the time of the call. Channel 12 named "Jazz" gives "12 -
    // Jazz" over the artist and the song.
    const QFontMetrics metrics(button.font());
    const int room = button.width() - ButtonPaddingPx;
    // A button shows "&" as an access key unless it is doubled.
    const auto shown = [&](const QString &line) {
        // Doubling "&" after eliding means each "&" is measured as the single character it shows
        // as.
        return metrics.elidedText(line, Qt::ElideRight, room).replace(QLatin1Char('&'), QStringLiteral("&&"));
    };
    return shown(QString::number(channel) + QStringLiteral(" - ") + record.Name) + QLatin1Char('\n')
           + shown(record.Artist) + QLatin1Char('\n') + shown(record.Song);
}

void setPointSize(QLabel &label, double size)
{
    QFont font = label.font();
    font.setPointSizeF(size);
    label.setFont(font);
    // The label is resized at once so that fitLabel's loops see the new font's width and height.
    label.adjustSize();
}

} // namespace

const QColor frmSolvenarNow::Tuned = QColor(0, 255, 0);

// CustomizeWindowHint shows only the hints listed, so the window gets a title, a system menu,
// maximize and close, but no minimize button.
frmSolvenarNow::frmSolvenarNow(AppState &state, MainWindow &main, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_state(state), m_main(main)
{
    setObjectName(QStringLiteral("frmSolvenarNow"));
    setWindowTitle(QStringLiteral("Solvenar Now"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(px(MinWidthTwips), px(MinHeightTwips));
    resize(px(MinWidthTwips), px(MinHeightTwips));
    installEventFilter(this);

    static const char *const labelNames[] = {"lblChannel", "lblArtist", "lblSong"};
    for (size_t i = 0; i < m_labels.size(); ++i) {
        auto *label = new QLabel(QStringLiteral(" "), this);
        label->setObjectName(QLatin1String(labelNames[i]));
        // Captions are shown as plain text, never read as markup.
        label->setTextFormat(Qt::PlainText);
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(LabelPointSize);
        label->setFont(font);
        label->move(px(MarginTwips), px(MarginTwips) + static_cast<int>(i) * px(300));
        label->adjustSize();
        m_labels[i] = label;
    }

    QFont big(QStringLiteral("Arial"));
    big.setPointSize(12);
    big.setBold(true);
    for (int i = 0; i < presets::Count; ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("cmdPresetStation%1").arg(i));
        button->setFont(big);
        button->setAutoDefault(false);
        button->resize(px(ButtonWidthTwips), px(ButtonHeightTwips));
        // The column is i / 4 and the row i % 4; for example, i = 5 is column 1, row 1.
        // layoutControls later replaces the top, while the left stays.
        button->move(px(MarginTwips) + (i / 4) * px(3180), px(1080) + (i % 4) * px(RowPitchTwips));
        // Tooltips are numbered from 1, while the click passes the 0-based index.
        button->setToolTip(presets::toolTip(i + 1));
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, i] { m_main.cmdPresetStation_Click(i); });
        m_buttons[static_cast<size_t>(i)] = button;
    }

    // The geometry is restored before the first refresh, and refresh runs at once, so the window
    // is filled without waiting a second for the timer.
    restoreGeometry();
    m_tmrUpdate.setInterval(1000);
    connect(&m_tmrUpdate, &QTimer::timeout, this, &frmSolvenarNow::refresh);
    m_tmrUpdate.start();
    refresh();
    m_main.windowLoaded(objectName(), this);
}

frmSolvenarNow::~frmSolvenarNow()
{
    m_main.windowUnloaded(this);
}

void frmSolvenarNow::refresh()
{
    // Only label changes trigger a new layout; new button texts do not.
    bool labelChanged = false;
    const QString captions[] = {m_main.lblChannelCaption(), m_main.lblArtistCaption(), m_main.lblSongCaption()};
    for (size_t i = 0; i < m_labels.size(); ++i) {
        if (m_labels[i]->text() != captions[i]) {
            m_labels[i]->setText(captions[i]);
            labelChanged = true;
        }
    }

    const QColor face = QApplication::palette().color(QPalette::Button);
    for (int i = 0; i < presets::Count; ++i) {
        QPushButton *button = m_buttons[static_cast<size_t>(i)];
        // A preset whose channel comes out as 0 gets empty text, and its colour is left as it was.
        const int channel = presets::channelOf(m_main.presetCaption(i));
        QString text;
        if (channel != 0) {
            const QColor wanted = channel == m_state.CurrentChannel ? Tuned : face;
            // The palette is compared first, so a button is only given a new palette when its
            // colour really changes.
            if (button->palette().color(QPalette::Button) != wanted) {
                QPalette palette = button->palette();
                palette.setColor(QPalette::Button, wanted);
                button->setPalette(palette);
            }
            text = buttonText(*button, channel, m_state.table.recordOf(channel));
        }
        if (button->text() != text)
            button->setText(text);
    }
    if (labelChanged)
        layoutControls();
}

void frmSolvenarNow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The least size is only a hint to a window manager, which may ignore it (or there is none):
    // a window made smaller grows back, so that no button is cut.
    const QSize least = size().expandedTo(minimumSize());
    if (least != size() && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
        // The resize brings a further resize event, which does the layout at the new size.
        resize(least);
        return;
    }
    layoutControls();
}

void frmSolvenarNow::layoutControls()
{
    // The buttons keep their lefts and sizes; their rows hang from the bottom edge.
    const int bottomTop = height() - px(BottomRowFromBottomTwips);
    for (int i = 0; i < presets::Count; ++i) {
        QPushButton *button = m_buttons[static_cast<size_t>(i)];
        // Row r = i % 4 sits (3 - r) pitches above the bottom row, so row 3 is the bottom row.
        button->move(button->x(), bottomTop - (3 - i % 4) * px(RowPitchTwips));
    }
    // m_buttons[0] is the top button of the first column. If its top is at 300, each label may be
    // up to 97 pixels high.
    m_labelMaxHeight = m_buttons[0]->y() / 3 - LabelAirPx;
    for (QLabel *label : m_labels)
        fitLabel(*label);
}

void frmSolvenarNow::fitLabel(QLabel &label)
{
    label.adjustSize();
    const int room = width() - 2 * px(MarginTwips);
    const auto size = [&label] { return label.font().pointSizeF(); };
    // Hysteresis: with 600 pixels of room, a 590-wide label takes the shrink branch but is not
    // shrunk, while a 570-wide label takes the grow branch.
    if (label.width() > room - LabelSlackPx) {
        while (label.width() > room && size() > MinPointSize)
            setPointSize(label, size() - 1);
    } else {
        while (label.width() <= room && label.height() <= m_labelMaxHeight && size() < MaxPointSize)
            setPointSize(label, size() + 1);
        // The last step may reach past the edge: it is taken back, so that no text is cut.
        if (label.width() > room && size() > MinPointSize)
            setPointSize(label, size() - 1);
    }
    // Labels 1 and 2 are stacked under the one before. Labels are fitted in order 0, 1, 2, so each
    // uses the height just fitted above it.
    if (&label == m_labels[1])
        label.move(label.x(), m_labels[0]->y() + m_labels[0]->height());
    else if (&label == m_labels[2])
        label.move(label.x(), m_labels[1]->y() + m_labels[1]->height());
    // After the move, the label is shrunk further if it is still taller than a third of the room
    // above the buttons.
    while (label.height() > m_labelMaxHeight && size() > MinPointSize)
        setPointSize(label, size() - 1);
}

bool frmSolvenarNow::eventFilter(QObject *watched, QEvent *event)
{
    // Accepting the ShortcutOverride stops a forwarded key from being taken as a shortcut, so it
    // arrives here as a KeyPress. A key for which forwardedKey gives 0 goes on as usual.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const int key = forwardedKey(*static_cast<QKeyEvent *>(event));
        if (key != 0) {
            if (event->type() == QEvent::KeyPress) {
                if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
                    // A preset key presses the main window's preset and leaves this window active.
                    m_main.cmdPresetStation_Click(key - Qt::Key_F1);
                    // Pending events are handled first, so the main window's response to the
                    // preset is done before this window takes activation back.
                    QCoreApplication::processEvents();
                    activateWindow();
                } else {
                    forwardKey(m_main.window(), key);
                }
            }
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmSolvenarNow::restoreGeometry()
{
    const SettingsSection *settings = m_main.Settings();
    const auto stored = [settings](const char *key, int currentPx) {
        const double twips = windowposition::storedTwips(settings, QLatin1String(key), placement::pixelsToTwips(currentPx));
        // The value is clamped before the cast, so a huge stored value cannot overflow int. A
        // missing value falls back to the current geometry in twips.
        return static_cast<int>(std::clamp(twips, -1.0e7, 1.0e7));
    };
    const int top = stored("BigFormTop", y());
    const int left = stored("BigFormLeft", x());
    const int height = stored("BigFormHeight", this->height());
    const int width = stored("BigFormWidth", this->width());
    // The stored size is never taken below the minimum, then kept within the desktop.
    resize(placement::withinDesktop(QSize(std::max(placement::twipsToPixels(width), minimumWidth()),
                                          std::max(placement::twipsToPixels(height), minimumHeight()))));
    // The stored position is used when either key has a value; otherwise the window is placed
    // against the main window.
    if (settings && (settings->value(QStringLiteral("BigFormTop")) || settings->value(QStringLiteral("BigFormLeft"))))
        placement::restorePosition(*this, top, left);
    else
        placement::placeUnstored(*this, m_main.window());
}

void frmSolvenarNow::saveGeometry()
{
    SettingsSection *settings = m_main.Settings();
    const std::optional<placement::TopLeft> position = placement::savedPosition(*this);
    // Nothing is written without a settings section or a position to save.
    if (!settings || !position)
        return;
    settings->write(QStringLiteral("BigFormTop"), QString::number(position->top));
    settings->write(QStringLiteral("BigFormLeft"), QString::number(position->left));
    settings->write(QStringLiteral("BigFormHeight"), QString::number(placement::pixelsToTwips(height())));
    settings->write(QStringLiteral("BigFormWidth"), QString::number(placement::pixelsToTwips(width())));
}

void frmSolvenarNow::closeEvent(QCloseEvent *event)
{
    // Every close is accepted; m_closed makes any later one do nothing more.
    event->accept();
    if (m_closed)
        return;
    m_closed = true;
    // The timer is stopped first, so refresh no longer runs on a closing window.
    m_tmrUpdate.stop();
    // The geometry is saved only in the normal state, so a maximized window leaves the stored
    // normal size as it was.
    if (windowposition::isNormal(*this))
        saveGeometry();
    m_main.windowUnloaded(this);
    // At the program's exit the box keeps the user's choice, so the window comes back next time.
    if (!m_state.AppQuitting)
        m_main.setChkSolvenarNow(0);
}

} // namespace solvenar
