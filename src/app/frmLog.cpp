/*
 * Shows the recording log as a list whose rows all share the width of the widest line seen, so
 * uniform item sizes still show each line whole. DoLog is the one way text gets in. "Load" reads
 * the tail of the log file, "Clear" empties the list and truncates the file, and any other text
 * appends one line. Each of these ends by fitting widths and selecting the last row. A close
 * request goes through Form_QueryUnload, which stores the geometry in twips and refuses the close
 * unless the quit flag is set. Double-clicks caught on the viewport copy the log with CR LF
 * endings to a private temporary file and hand it to m_opener.
 */
#include "app/frmLog.h"

#include "channels/KeyForwarding.h"
#include "config/Conversions.h"
#include "config/MainWindow.h"
#include "platform/AnsiText.h"
#include "platform/AppLog.h"
#include "platform/LastLines.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "platform/WaitCursor.h"
#include "platform/WindowPlacement.h"
#include "receiver/AppState.h"
#include "receiver/TextFields.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace solvenar {

namespace {

// Every geometry constant of the window is in twips; this turns one into pixels through the
// placement helpers.
int px(int twips)
{
    return placement::twipsToPixels(twips);
}

} // namespace

// Every line is as wide as the widest the list has held: the list keeps uniform sizes, which lays
// out 5000 lines at once, and still shows each of them whole.
class frmLog::WholeLines : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // True when the line widened the list.
    bool fit(int width)
    {
        // Only a strictly wider line counts. With m_width at 300, a line of 280 leaves it and
        // returns false; a line of 420 raises it to 420 and returns true.
        if (width <= m_width)
            return false;
        m_width = width;
        return true;
    }
    // Used by Clear, so that the next lines are measured from their natural width again.
    void reset() { m_width = 0; }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The style's own size, with its width raised to the widest line seen; the height is left
        // as the style gives it.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(std::max(size.width(), m_width));
        return size;
    }

private:
    // Zero until the first fit, then it only grows until reset.
    int m_width = 0;
};

namespace {

// A line too long for the list ends in the mark, never inside a character.
QString entryText(QString text, bool cut = false)
{
    // The limit counts UTF-16 units. If unit 4096 would be the first half of a surrogate pair,
    // only 4095 units are kept, so the pair is never split before the mark.
    if (text.size() > frmLog::MaxLineLength) {
        qsizetype keep = frmLog::MaxLineLength;
        if (text.at(keep - 1).isHighSurrogate())
            --keep;
        text.truncate(keep);
        cut = true;
    }
    // `cut` may already be true from the caller, for a line the file reader did not read to its
    // end, so the mark is added even when the text fits.
    if (cut)
        text += QChar(frmLog::CutMark);
    return text;
}

// A line read only in part may stop inside a UTF-8 character: the broken end is dropped, so that
// the rest still reads as UTF-8 and not in the 8-bit code page.
QString entryText(const lastlines::Line &line)
{
    QByteArrayView bytes(line.head);
    if (line.cut) {
        // Walks back from the last byte over continuation bytes (10xxxxxx), at most three of them,
        // to reach the lead byte of the final character.
        qsizetype lead = bytes.size() - 1;
        while (lead > 0 && bytes.size() - lead < 4 && (uchar(bytes.at(lead)) & 0xC0) == 0x80)
            --lead;
        // On an empty head, lead is -1 and first is 0, so length is 1 and 0 - (-1) = 1 is not less
        // than 1: nothing is truncated.
        const uchar first = lead >= 0 ? uchar(bytes.at(lead)) : 0;
        // The character length its lead byte announces: 0xF0 and up is 4 bytes, 0xE0 is 3, 0xC0 is
        // 2, anything else 1.
        const qsizetype length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        // If the head ends in E2 82, lead sits on E2 with 2 bytes present but 3 announced, so both
        // bytes go. If it ends in a whole E2 82 AC, 3 is not less than 3 and the character stays.
        if (bytes.size() - lead < length)
            bytes.truncate(lead);
    }
    // `line.cut` is passed on so that a line read in part ends in the mark.
    return entryText(ansi::decodeUtf8OrAnsi(bytes), line.cut);
}

} // namespace

// The window flags leave out a maximize button. The key forwarder asks the main window for its
// target only when a key arrives.
frmLog::frmLog(MainWindow &main, AppState &state, AppLog &log, MessageBoxes &boxes, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_main(main), m_state(state), m_boxes(boxes), m_list(new QListWidget(this)),
      m_clear(new QPushButton(QStringLiteral("Clear"), this)), m_wholeLines(new WholeLines(this)),
      m_keys(new KeyForwarder(this, [this] { return m_main.window(); })),
      m_opener([](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); })
{
    setObjectName(QStringLiteral("frmLog"));
    setWindowTitle(QStringLiteral("Solvenar Recording Log"));
    m_list->setObjectName(QStringLiteral("lstLog"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every line is readable whole: a long one widens the list and brings a sideways scroll bar,
    // and no line ends in an ellipsis.
    m_list->setUniformItemSizes(true);
    // The delegate's widened size hint only takes effect once it is the list's delegate; together
    // with uniform sizes, the first row's hint sets the size of all rows.
    m_list->setItemDelegate(m_wholeLines);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_clear->setObjectName(QStringLiteral("cmdClear"));
    m_clear->setToolTip(QStringLiteral("Clear recording log"));
    // The Clear button is at least 1275 by 315 twips, or the style's own size where that is
    // larger.
    m_clear->setMinimumSize(std::max(px(1275), m_clear->sizeHint().width()), std::max(px(315), m_clear->sizeHint().height()));
    // Ctrl shortcuts pressed in the list or on the button are handed on to the main window.
    m_keys->watch(m_list);
    m_keys->watch(m_clear);

    auto *layout = new QVBoxLayout(this);
    // No left margin, 60 twips above and below, and 150 on the right.
    layout->setContentsMargins(0, px(60), px(150), px(60));
    layout->addWidget(m_list, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_clear);
    layout->addLayout(buttons);

    setMinimumSize(px(MinWidthTwips), px(MinHeightTwips));
    // Sets the defaults before restorePosition runs: a stored key that is missing or not a number
    // falls back to these current values.
    resize(defaultWidth(), px(DefaultHeightTwips));

    connect(m_clear, &QPushButton::clicked, this, &frmLog::cmdClear_Click);
    // Double-clicks land on the viewport, not on the list widget itself, so the filter sits on the
    // viewport.
    m_list->viewport()->installEventFilter(this);

    restorePosition();
    paths::ensureDataFolder();
    m_logFile = log.logFilePath();
    // Registers the window with the main window under its object name, "frmLog".
    m_main.windowLoaded(objectName(), this);
}

frmLog::~frmLog() = default;

// Measures the typical line through the list's style and adds the two frame widths, a vertical
// scroll bar and the layout's side margins. The result is at least DefaultWidthTwips.
int frmLog::defaultWidth() const
{
    // A kept song's line with a full artist and title, as the receiver sends its longest.
    static const QString typical = QStringLiteral("Dec 15, 2026 21:48:05 Recorded: Channel 245  \"")
                                   + textfields::full() + QStringLiteral(" - ") + textfields::full()
                                   + QStringLiteral("\"  Song length: 3:45 MP3 160 kbps 44100 Hz Joint Stereo");
    QStyleOptionViewItem option;
    option.initFrom(m_list);
    // Without HasDisplay the style would leave the text out of the measured size.
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = typical;
    const int line = m_list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), m_list).width();
    const int bar = m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list->verticalScrollBar());
    const QMargins margins = layout()->contentsMargins();
    const int wanted = std::max(px(DefaultWidthTwips), line + 2 * m_list->frameWidth() + bar + margins.left() + margins.right());
    // Never wider than the screen: the line then scrolls sideways.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen there is nothing to cap against, so the measured width is used as
    // it is.
    if (!screen)
        return wanted;
    const QMargins frame = placement::EstimatedFrame;
    // The DefaultWidthTwips floor wins over the screen cap, so on a very narrow screen the window
    // can still be wider than the room.
    return std::max(px(DefaultWidthTwips),
                    std::min(wanted, screen->availableGeometry().width() - frame.left() - frame.right()));
}

void frmLog::DoLog(const QString &text)
{
    if (text == QLatin1String("Load")) {
        // Each line is appended and the first removed once 5000 are reached: a long log leaves 4999,
        // so only that many are read, from the file's end.
        constexpr qsizetype kept = MaxLines - 1;
        // The per-line byte limit handed to the reader is room for MaxLineLength characters at up
        // to four UTF-8 bytes each, plus four: 16388 bytes.
        constexpr qsizetype maxLineBytes = 4 * qsizetype(MaxLineLength) + 4;
        // An unreadable file gives no value, and the list is left as it was; the last row is still
        // selected below.
        if (const std::optional<QList<lastlines::Line>> lines = lastlines::read(m_logFile, kept, maxLineBytes)) {
            // If 4000 rows are shown and 1500 lines are read, 5500 is at least 5000 and 1500 is
            // below 4999. The 501 oldest rows go, leaving 3499 + 1500 = 4999.
            if (m_list->count() + lines->size() >= MaxLines) {
                if (lines->size() >= kept) {
                    m_list->clear();
                } else {
                    for (qsizetype extra = m_list->count() + lines->size() - kept; extra > 0; --extra)
                        delete m_list->takeItem(0);
                }
            }
            QStringList texts;
            texts.reserve(lines->size());
            for (const lastlines::Line &line : *lines)
                texts << entryText(line);
            // Only the newly added rows, from this index on, need measuring.
            const int first = m_list->count();
            m_list->addItems(texts);
            fitLines(first);
        }
    } else if (text == QLatin1String("Clear")) {
        m_list->clear();
        // The width floor goes with the lines, so later lines are not padded to a width that is
        // gone.
        m_wholeLines->reset();
        QFile file(m_logFile);
        // Opening with Truncate empties the file. If it cannot be opened, the file is kept as it
        // was and nothing is reported.
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.close();
    } else {
        m_list->addItem(entryText(text));
        // A full list of 5000 that gets one more line drops its first row and stays at 5000.
        while (m_list->count() > MaxLines)
            delete m_list->takeItem(0);
        fitLines(m_list->count() - 1);
    }
    selectLast();
}

void frmLog::fitLines(int from)
{
    bool wider = false;
    // Sizes come through the delegate, which never reports less than the current floor, so fit
    // returns true only for a row truly wider. `from` is held at zero or above.
    for (int row = std::max(0, from); row < m_list->count(); ++row)
        wider |= m_wholeLines->fit(m_list->sizeHintForIndex(m_list->model()->index(row, 0)).width());
    if (wider)
        m_list->doItemsLayout(); // the lines' common size is measured afresh
}

void frmLog::selectLast()
{
    // An empty list has no row to select.
    const int last = m_list->count() - 1;
    if (last < 0)
        return;
    m_list->setCurrentRow(last);
    m_list->scrollToItem(m_list->item(last));
}

void frmLog::cmdClear_Click()
{
    // Only a yes clears. Going through DoLog also resets the width floor.
    if (m_boxes.ask(this, QStringLiteral("Clear Log"), QStringLiteral("Are you sure you want to clear your log?"),
                    QMessageBox::Question))
        DoLog(QStringLiteral("Clear"));
}

QString frmLog::lstLog_DblClick()
{
    // Every failure returns an empty path and opens nothing: no log file, no private temporary
    // folder, the log not readable, or the copy not made.
    if (!QFile::exists(m_logFile))
        return {};
    WaitCursor hourglass;
    QFile log(m_logFile);
    const QString folder = paths::privateTempFolder();
    if (folder.isEmpty() || !log.open(QIODevice::ReadOnly))
        return {};
    const QString path = folder + QStringLiteral("/SolvenarLog.txt");
    // NewOnly fails if the file still exists, so a copy left from before that could not be removed
    // is never opened as if it were fresh.
    QFile::remove(path);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !lastlines::copyWithCrLf(log, out))
        return {};
    // Closing writes the copy out completely before the viewer is started on it.
    out.close();
    m_opener(path);
    return path;
}

bool frmLog::Form_QueryUnload(int)
{
    // Minimized or maximized geometry is not the window's own, so it is not stored.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        savePosition();
    // With the quit flag set, false lets the close go on.
    if (m_quitFlag)
        return false;
    // Unticking the box runs its handler only if it was ticked, since assigning the same value
    // runs nothing.
    m_main.setChkRecordLog(0);
    return true;
}

void frmLog::closeEvent(QCloseEvent *event)
{
    // True from Form_QueryUnload means the close is refused.
    if (Form_QueryUnload())
        event->ignore();
    else
        event->accept();
}

void frmLog::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A maximize that reaches the window all the same is undone at once, so the window stays in
    // its normal state.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
}

// A double-click anywhere on the list, on a line or below the last one.
bool frmLog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick)
        lstLog_DblClick();
    // The event is passed on, so the list still handles the double-click in its own way as well.
    return QWidget::eventFilter(watched, event);
}

void frmLog::restorePosition()
{
    const SettingsSection *settings = m_main.Settings();
    // Without a settings section the default size and place stay.
    if (!settings)
        return;
    // A key that is missing or holds no number keeps the window's current value.
    const auto twips = [settings](const char *key, int current) {
        const std::optional<QString> stored = settings->value(QLatin1String(key));
        const std::optional<double> number = stored ? conversions::toNumber(*stored) : std::nullopt;
        // The stored number is held within ±1e9 before the cast, so a value such as 1e12 becomes
        // 1e9 and cannot overflow int.
        return number ? static_cast<int>(std::clamp(*number, -1.0e9, 1.0e9)) : current;
    };
    const int top = twips("LogTop", placement::pixelsToTwips(y()));
    const int left = twips("LogLeft", placement::pixelsToTwips(x()));
    const int height = twips("LogHeight", placement::pixelsToTwips(this->height()));
    const int width = twips("LogWidth", placement::pixelsToTwips(this->width()));
    // The stored size is raised to the minimum and then fitted to the desktop.
    resize(placement::withinDesktop(QSize(std::max(px(width), px(MinWidthTwips)), std::max(px(height), px(MinHeightTwips)))));
    // A place is restored when either key exists; a missing one falls back to the current value.
    // With neither, the window is placed by the main window.
    if (settings->value(QStringLiteral("LogTop")) || settings->value(QStringLiteral("LogLeft")))
        placement::restorePosition(*this, top, left);
    else
        placement::placeUnstored(*this, m_main.window());
}

void frmLog::savePosition()
{
    SettingsSection *settings = m_main.Settings();
    const std::optional<placement::TopLeft> position = placement::savedPosition(*this);
    // Without a position to save, the size is not written either, so all four keys stay a matching
    // set.
    if (!settings || !position)
        return;
    settings->write(QStringLiteral("LogTop"), QString::number(position->top));
    settings->write(QStringLiteral("LogLeft"), QString::number(position->left));
    settings->write(QStringLiteral("LogHeight"), QString::number(placement::pixelsToTwips(height())));
    settings->write(QStringLiteral("LogWidth"), QString::number(placement::pixelsToTwips(width())));
}

} // namespace solvenar
