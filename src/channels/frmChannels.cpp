/*
 * Shows the channel listing in a grid and turns the user's choice of a row into a tuning request
 * after a short delay. The grid's signals reach gridClick and gridRowColChange, which put the
 * chosen channel in m_pendingChannel and start m_tmrChannelChange. The timer hands the channel to
 * the main window only between main-loop ticks. While a recording is on, a move is refused with a
 * sound and the selection goes back to the tuned channel. m_ignoreMove marks moves the window
 * makes itself, such as sorting, which gridRowColChange then skips.
 */
#include "channels/frmChannels.h"

#include "channels/KeyForwarding.h"
#include "channels/Timing.h"
#include "config/Conversions.h"
#include "config/MainWindow.h"
#include "platform/ChannelGrid.h"
#include "platform/SettingsStore.h"
#include "platform/SystemSound.h"
#include "platform/WindowPlacement.h"
#include "platform/WindowRoom.h"
#include "receiver/AppState.h"
#include "receiver/TextFields.h"
#include "receiver/Tuning.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <optional>

namespace solvenar {

namespace {

constexpr int px(int twips)
{
    return twips / ChannelGrid::TwipsPerPixel;
}

const QString &asterisk()
{
    static const QString name = QStringLiteral("SystemAsterisk");
    return name;
}

const QString Titles[ChannelGrid::Columns] = {QStringLiteral("CH"), QStringLiteral("Station Name"),
                                              QStringLiteral("Artist"), QStringLiteral("Song"),
                                              QStringLiteral("Station Genre")};

// The widest channel number the receiver reports.
const QString WidestChannel = QStringLiteral("255");

} // namespace

// fitColumns runs before the first resize so that maximumWidth() already holds the full width the
// columns need. The position is restored last, once the size is known.
frmChannels::frmChannels(AppState &state, MainWindow &main, SystemSound &sound, QWidget *parent)
    : QWidget(parent, Qt::Window), m_state(state), m_main(main), m_sound(sound), m_grid(new ChannelGrid(this)),
      m_keys(new KeyForwarder(this, [this] { return m_main.window(); }))
{
    setObjectName(QStringLiteral("frmChannels"));
    setWindowTitle(QStringLiteral("Solvenar Channels"));
    m_keys->watch(m_grid);

    m_grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    fitColumns();
    setMinimumHeight(px(MinHeightTwips));
    resize(maximumWidth(), px(DefaultHeightTwips));
    m_grid->setGeometry(rect());

    m_tmrChannelChange.setInterval(timing::ChannelChangeDelayMs);
    connect(&m_tmrChannelChange, &QTimer::timeout, this, &frmChannels::tmrChannelChangeTimer);
    connect(m_grid, &ChannelGrid::MouseDown, this, &frmChannels::gridMouseDown);
    connect(m_grid, &ChannelGrid::MouseUp, this, [this] { m_inPress = false; });
    connect(m_grid, &ChannelGrid::Click, this, &frmChannels::gridClick);
    connect(m_grid, &ChannelGrid::DblClick, this, &frmChannels::gridDblClick);
    connect(m_grid, &ChannelGrid::RowColChange, this, &frmChannels::gridRowColChange);
    connect(m_grid, &ChannelGrid::SelChange, this, &frmChannels::gridSelChange);

    restorePosition();
    m_main.windowLoaded(objectName(), this);
}

frmChannels::~frmChannels() = default;

// Writes the titles into header row 0, refits the columns and sorts ascending by channel.
// m_markedColumn is reset because the fresh titles carry no marker, so markColumn must not strip
// two characters from them.
void frmChannels::FormSetup()
{
    // Held for the whole setup so that the cell moves of setRow, setCol and the sort are not taken
    // by gridRowColChange as a choice.
    m_ignoreMove = true;
    m_grid->setRow(0);
    for (int c = 0; c < ChannelGrid::Columns; ++c) {
        m_grid->setCol(c);
        m_grid->setText(Titles[c]);
    }
    fitColumns();
    m_grid->setCol(0);
    m_markedColumn = -1;
    m_sortColumn = -1;
    SortByColumn(0, false);
    m_ignoreMove = false;
}

void frmChannels::SortByColumn(int column, bool forceAscending)
{
    if (column < 0 || column >= ChannelGrid::Columns)
        return;
    m_grid->setUpdatesEnabled(false);
    m_grid->setCol(column);
    m_grid->setColSel(column);
    m_grid->setRow(0);
    m_grid->setRowSel(0);
    // Ascending unless the same column was last sorted ascending: sorting column 3 twice gives
    // ascending, then descending (1 and 2 for Sort). With forceAscending the order is always
    // ascending.
    const bool ascending = forceAscending || column != m_sortColumn || !m_sortAscending;
    m_grid->Sort(ascending ? 1 : 2);
    markColumn(column, ascending);
    m_sortColumn = column;
    m_sortAscending = ascending;
    m_grid->setUpdatesEnabled(true);
}

void frmChannels::markColumn(int column, bool ascending)
{
    // mid(2) drops the "> " or "< " marker added earlier. The old marker comes off before the new
    // one goes on, so marking the same column again does not stack markers.
    if (m_markedColumn >= 0)
        m_grid->setTextMatrix(0, m_markedColumn, m_grid->TextMatrix(0, m_markedColumn).mid(2));
    m_grid->setTextMatrix(0, column, (ascending ? QStringLiteral("> ") : QStringLiteral("< "))
                                         + m_grid->TextMatrix(0, column));
    m_markedColumn = column;
}

void frmChannels::fitColumns()
{
    // need[c] is the least pixel width of column c. It covers the title with either marker, the
    // three-digit channel for column 0, and a full-length field for the text columns.
    int need[ChannelGrid::Columns] = {};
    for (int c = 0; c < ChannelGrid::Columns; ++c) {
        for (const QString &marker : {QStringLiteral("> "), QStringLiteral("< ")})
            need[c] = std::max(need[c], m_grid->headerWidthFor(c, marker + Titles[c]));
    }
    need[0] = std::max(need[0], m_grid->cellWidthFor(WidestChannel));
    // The text columns show the receiver's full fields, whatever their titles (cells begin with a blank).
    const int field = m_grid->cellWidthFor(QLatin1Char(' ') + textfields::full());
    for (int c = 1; c < ChannelGrid::Columns; ++c)
        need[c] = std::max(need[c], field);

    const int bar = m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid->verticalScrollBar());
    const int chrome = 2 * m_grid->frameWidth() + bar;
    int needed = chrome;
    for (const int n : need)
        needed += n;
    const int windowWidth = std::max(px(WidthTwips), needed);
    // Narrower where the screen has no room for all of it (its columns then scroll sideways), but
    // never so narrow that the channel and its station name cannot be read.
    const bool wasFull = !testAttribute(Qt::WA_Resized) || width() >= maximumWidth();
    // The least width is the chrome plus the channel and station-name columns, capped at the full
    // width.
    setMinimumWidth(std::min(windowWidth, chrome + need[0] + need[1]));
    setMaximumWidth(windowWidth);
    if (wasFull)
        resize(windowWidth, height());

    // The text columns share the room that is left, equally where their titles allow.
    const int room = windowWidth - chrome - need[0];
    const int textColumns = ChannelGrid::Columns - 1;
    const int widest = *std::max_element(need + 1, need + ChannelGrid::Columns);
    int widths[ChannelGrid::Columns] = {need[0]};
    // With enough room every text column gets an equal share. For example, room 800 and a widest
    // need of 150 over four columns gives 200 each.
    if (room >= widest * textColumns) {
        for (int c = 1; c < ChannelGrid::Columns; ++c)
            widths[c] = room / textColumns;
    } else {
        // Otherwise each column gets its own need plus an equal part of what is left over. spare
        // is never negative, because windowWidth is at least needed.
        const int spare = room - (needed - chrome - need[0]);
        for (int c = 1; c < ChannelGrid::Columns; ++c)
            widths[c] = need[c] + spare / textColumns;
    }
    int used = 0;
    for (int c = 0; c < ChannelGrid::Columns - 1; ++c)
        used += widths[c];
    // The last column takes whatever the integer divisions left over, so the widths add up exactly
    // to the width inside the frame and scroll bar.
    widths[ChannelGrid::Columns - 1] = windowWidth - chrome - used;
    for (int c = 0; c < ChannelGrid::Columns; ++c)
        m_grid->setColumnWidth(c, widths[c]);
}

void frmChannels::gridMouseDown()
{
    m_inPress = true;
    m_refusedThisPress = false;
}

void frmChannels::refuse()
{
    // One press of the mouse moves the cell and then clicks: it is refused with one sound.
    if (!(m_inPress && m_refusedThisPress))
        m_sound.play(asterisk());
    m_refusedThisPress = true;
    // The refused move is undone by putting the selection back on the tuned channel's row.
    SelectCurrentChannel();
}

void frmChannels::gridClick()
{
    // With a recording on, a click is refused and the press ends here, before any header sort or
    // choice of a row.
    if (m_main.GetRecordingStatus()) {
        refuse();
        m_inPress = false;
        return;
    }
    m_inPress = false;
    const int row = m_grid->MouseRow();
    const int column = m_grid->MouseCol();
    if (row == 0 && column >= 0) {
        // Header clicks keep their own column and direction, apart from SortByColumn's state; a
        // second click on the same header reverses the order.
        const bool ascending = column != m_headerColumn || !m_headerAscending;
        m_headerColumn = column;
        m_headerAscending = ascending;
        {
            // Sorting moves rows under the current cell: that is no choice of a channel.
            const QScopedValueRollback ignore(m_ignoreMove, true);
            m_grid->setCol(column);
            m_grid->setColSel(column);
            m_grid->Sort(ascending ? 1 : 2);
            markColumn(column, ascending);
        }
        // The tuned channel's row may have moved in the sort, so the selection is put back on it.
        SelectCurrentChannel();
    } else if (row >= 1) {
        m_grid->selectChannelRow(row);
        m_pendingChannel = m_grid->channelAt(row);
        // The timer starts only when idle, so repeated clicks within the delay keep the first
        // deadline; gridRowColChange, by contrast, restarts it.
        if (!m_tmrChannelChange.isActive())
            m_tmrChannelChange.start();
    }
}

void frmChannels::gridDblClick()
{
    m_tmrChannelChange.stop();
    const int row = m_grid->MouseRow();
    const int column = m_grid->MouseCol();
    // Columns 2 and 3 hold the artist and the song. A double-click anywhere else only puts the
    // selection back on the tuned channel.
    if (row >= 1 && (column == 2 || column == 3)) {
        const QString text = m_grid->TextMatrix(row, column).trimmed();
        if (!text.isEmpty())
            emit artistOrSongDoubleClicked(column, text);
    } else {
        SelectCurrentChannel();
    }
}

void frmChannels::gridRowColChange()
{
    if (m_ignoreMove || m_quitFlag)
        return;
    if (m_main.GetRecordingStatus()) {
        // The window's own move back to the tuned channel, made inside SelectCurrentChannel,
        // raises no second refusal.
        if (!m_reselecting)
            refuse();
        return;
    }
    m_pendingChannel = m_grid->channelAt(m_grid->RowSel());
    // Each move restarts the full delay, so scrolling through rows tunes only the row where the
    // selection rests for 300 ms.
    m_tmrChannelChange.stop();
    m_tmrChannelChange.setInterval(timing::ChannelChangeDelayMs);
    m_tmrChannelChange.start();
}

void frmChannels::gridSelChange()
{
    // Keeps the selection to a single row by pulling the selected-row end back to the current row.
    if (m_grid->RowSel() != m_grid->Row())
        m_grid->setRowSel(m_grid->Row());
}

void frmChannels::tmrChannelChangeTimer()
{
    m_tmrChannelChange.stop();
    if (m_quitFlag)
        return;
    // After a short retry the interval goes back to the full delay, so the next choice waits the
    // whole delay again.
    m_tmrChannelChange.setInterval(timing::ChannelChangeDelayMs);
    if (!m_main.UpdateTimerEnabled()) {
        // A main-loop tick is running: the channel changes only between ticks.
        m_tmrChannelChange.setInterval(timing::ChannelChangeRetryMs);
        m_tmrChannelChange.start();
        return;
    }
    // A pending value outside the tuning range is dropped without tuning.
    if (m_pendingChannel >= Tuning::FirstChannel && m_pendingChannel <= Tuning::LastChannel)
        m_main.setChannelNumber(m_pendingChannel);
}

void frmChannels::SelectCurrentChannel()
{
    const QScopedValueRollback guard(m_reselecting, true);
    const int channel = m_main.ChannelNumber();
    // Row 0 is the header. If no row shows the tuned channel, the selection stays where it is.
    for (int row = 1; row < m_grid->Rows(); ++row) {
        if (m_grid->channelAt(row) != channel)
            continue;
        m_grid->selectChannelRow(row);
        return;
    }
}

bool frmChannels::Form_QueryUnload(int)
{
    // When quitting, the position is saved only from the normal state, and false lets the window
    // close. Otherwise the channel-listing box is cleared and true cancels the close.
    if (m_quitFlag || m_state.AppQuitting) {
        if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
            savePosition();
        return false;
    }
    m_main.setChkChannelListing(0);
    return true;
}

void frmChannels::closeEvent(QCloseEvent *event)
{
    // Form_QueryUnload returns true to cancel the close, so true means the event is ignored.
    if (Form_QueryUnload())
        event->ignore();
    else
        event->accept();
}

void frmChannels::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    m_grid->setGeometry(rect());
}

void frmChannels::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitColumns();
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
}

void frmChannels::restorePosition()
{
    const SettingsSection *settings = m_main.Settings();
    if (!settings)
        return;
    // A key that is missing or holds no number leaves that part of the placement as it is.
    const auto twips = [settings](const QString &key, double current) {
        const std::optional<QString> stored = settings->value(key);
        const std::optional<double> number = stored ? conversions::toNumber(*stored) : std::nullopt;
        return number ? *number : current;
    };
    const auto whole = [](double t) { return static_cast<int>(std::clamp(t, -1.0e9, 1.0e9)); };
    const int top = whole(twips(QStringLiteral("ChannelTop"), placement::pixelsToTwips(y())));
    const int left = whole(twips(QStringLiteral("ChannelLeft"), placement::pixelsToTwips(x())));
    const int height = whole(twips(QStringLiteral("ChannelHeight"), DefaultHeightTwips));
    resize(placement::withinDesktop(QSize(width(), std::max(placement::twipsToPixels(height), px(MinHeightTwips)))));
    // The corner is restored only when at least one corner key is stored. With neither key, the
    // window goes to its default place beside the main window.
    if (settings->value(QStringLiteral("ChannelTop")) || settings->value(QStringLiteral("ChannelLeft"))) {
        // Narrower rather than moved back over the main window, where it was made so to fit.
        placement::narrowToFitAt(*this, top, left);
        placement::restorePosition(*this, top, left);
    }
    else
        placement::placeUnstored(*this, m_main.window());
}

void frmChannels::savePosition()
{
    SettingsSection *settings = m_main.Settings();
    const std::optional<placement::TopLeft> position = placement::savedPosition(*this);
    if (!settings || !position)
        return;
    settings->write(QStringLiteral("ChannelTop"), QString::number(position->top));
    settings->write(QStringLiteral("ChannelLeft"), QString::number(position->left));
    // The height is stored as pixels times TwipsPerPixel, matching the twipsToPixels conversion on
    // restore.
    settings->write(QStringLiteral("ChannelHeight"), QString::number(height() * ChannelGrid::TwipsPerPixel));
}

} // namespace solvenar
