/*
 * Adapts a QTableWidget to the grid's own row numbering: grid row 0 is the horizontal header and
 * grid row r is table row r - 1. The grid holds the current cell and selection corner itself (Row,
 * Col, RowSel, ColSel). applyState is the single place that changes them and emits RowColChange
 * and SelChange, and showSelection mirrors them into the view. m_syncing marks those mirrored
 * changes so that currentCellChanged leads to userMovedTo only for real user moves. The view never
 * selects on its own, because selectionCommand always returns NoUpdate. Sort, tool tips and row
 * heights measure or compare cell texts with the helpers below.
 */
#include "platform/ChannelGrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStringList>
#include <QToolTip>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace solvenar {

namespace {

constexpr Qt::ItemFlags CellFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;

// The value of a cell that holds a decimal numeral (sign, digits, a fraction; blanks around it).
// Words such as "Inf" or "NaN" and exponents are text, as a listing's reader sees them.
std::optional<double> numeralOf(const QString &cell)
{
    // Only the trimmed text is checked: a sign, then digits with at most one point. "-.5" gives
    // -0.5; ".", "+" and "1.2.3" are not numbers.
    const QString text = cell.trimmed();
    qsizetype i = 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digits)
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Orders two cells for Sort: numbers by value before texts, texts without regard to case.
int compareCells(const QString &a, const QString &b)
{
    const std::optional<double> an = numeralOf(a);
    const std::optional<double> bn = numeralOf(b);
    const bool aNumber = an.has_value();
    const bool bNumber = bn.has_value();
    const double av = an.value_or(0);
    const double bv = bn.value_or(0);
    // "10" against "9" compares 10 with 9, not as text, so "9" sorts first.
    if (aNumber && bNumber)
        return av < bv ? -1 : (av > bv ? 1 : 0);
    // A number sorts before text: "abc" against "5" gives 1.
    if (aNumber != bNumber)
        return aNumber ? -1 : 1;
    return QString::compare(a.trimmed(), b.trimmed(), Qt::CaseInsensitive);
}

} // namespace

// Starts with no table rows, so Rows() is 1. The header items are made here so that cell(0, c) is
// never null, which Clear relies on.
ChannelGrid::ChannelGrid(QWidget *parent) : QTableWidget(0, Columns, parent)
{
    for (int c = 0; c < Columns; ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Single items: the table then neither selects whole columns on a header press nor rows on
    // their own; the grid paints the selection it holds.
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setSortingEnabled(false);
    // Tab leaves the grid as on other desktop grids: walking its cells would move the selection,
    // and a moved selection tunes the receiver.
    setTabKeyNavigation(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fitRowsToFont();

    // Table rows become grid rows (+1). Changes made while the grid mirrors its own state are
    // ignored.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        if (!m_syncing && row >= 0 && col >= 0)
            userMovedTo(row + 1, col);
    });
    connect(this, &QTableWidget::cellClicked, this, [this](int, int) { emit Click(); });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int, int) { emit DblClick(); });
    // A press on the header reports row 0 and that column through MouseRow/MouseCol.
    connect(horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int col) {
        m_mouseRow = 0;
        m_mouseCol = col;
        emit MouseDown();
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        m_mouseRow = 0;
        m_mouseCol = col;
        emit Click();
    });
}

int ChannelGrid::Rows() const
{
    return rowCount() + 1;
}

void ChannelGrid::setRows(int rows)
{
    // The header row always stays, so fewer than 1 becomes 1.
    rows = std::max(rows, 1);
    {
        // Dropping rows can move the view's current cell; the guard keeps that from counting as a
        // user move.
        const QScopedValueRollback guard(m_syncing, true);
        setRowCount(rows - 1);
    }
    const int last = rows - 1;
    // Pulls the current cell and the selection corner back inside the new size. From Row 9,
    // setRows(5) leaves Row 4, and the signals fire if anything moved.
    applyState(std::min(m_row, last), m_col, std::min(m_rowSel, last), m_colSel);
}

void ChannelGrid::setFixedRows(int rows)
{
    // Any value other than 0 or 1 is ignored.
    if (rows == 0 || rows == 1)
        m_fixedRows = rows;
}

void ChannelGrid::setRow(int row)
{
    if (row >= 0 && row < Rows())
        applyState(row, m_col, row, m_col);
}

void ChannelGrid::setCol(int col)
{
    if (col >= 0 && col < Columns)
        applyState(m_row, col, m_row, col);
}

void ChannelGrid::setRowSel(int row)
{
    if (row >= 0 && row < Rows())
        applyState(m_row, m_col, row, m_colSel);
}

void ChannelGrid::setColSel(int col)
{
    if (col >= 0 && col < Columns)
        applyState(m_row, m_col, m_rowSel, col);
}

void ChannelGrid::selectChannelRow(int row)
{
    // The order matters: setCol collapses the selection onto the current cell, so setColSel must
    // come last to widen it to column 4. Each step may emit its own signals.
    setRow(row);
    setRowSel(row);
    setCol(1);
    setColSel(4);
}

QTableWidgetItem *ChannelGrid::cell(int row, int col) const
{
    if (col < 0 || col >= Columns || row < 0 || row >= Rows())
        return nullptr;
    // A data cell that was never filled has no item, so this returns null and TextMatrix gives "".
    return row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
}

QString ChannelGrid::TextMatrix(int row, int col) const
{
    const QTableWidgetItem *c = cell(row, col);
    return c ? c->text() : QString();
}

void ChannelGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (col < 0 || col >= Columns || row < 0 || row >= Rows())
        return;
    if (QTableWidgetItem *c = cell(row, col)) {
        c->setText(text);
        return;
    }
    // Only data rows reach this point, since the header items always exist. The new item is
    // created under the guard so that the view's reaction is not treated as a user move.
    const QScopedValueRollback guard(m_syncing, true);
    auto *c = new QTableWidgetItem(text);
    c->setFlags(CellFlags);
    setItem(row - 1, col, c);
}

void ChannelGrid::setText(const QString &text)
{
    setTextMatrix(m_row, m_col, text);
}

void ChannelGrid::setColWidth(int col, int twips)
{
    if (col >= 0 && col < Columns && twips >= 0)
        setColumnWidth(col, twips / TwipsPerPixel);
}

void ChannelGrid::AddItem(const QString &text)
{
    // "5\tABC" fills columns 0 and 1 and leaves 2 to 4 empty; cells beyond the fifth are dropped.
    // The row is appended after the last one, and Row and Col stay as they are.
    const QStringList cells = text.split(QLatin1Char('\t'));
    const int row = rowCount();
    const QScopedValueRollback guard(m_syncing, true);
    insertRow(row);
    for (int c = 0; c < Columns; ++c) {
        auto *item = new QTableWidgetItem(c < cells.size() ? cells.at(c) : QString());
        item->setFlags(CellFlags);
        setItem(row, c, item);
    }
}

bool ChannelGrid::RemoveItem(int row)
{
    // The header row 0 cannot be removed.
    if (row < 1 || row >= Rows())
        return false;
    {
        const QScopedValueRollback guard(m_syncing, true);
        removeRow(row - 1);
    }
    // The same clamp as setRows, so removing the current last row moves Row up by one.
    const int last = Rows() - 1;
    applyState(std::min(m_row, last), m_col, std::min(m_rowSel, last), m_colSel);
    return true;
}

void ChannelGrid::Clear()
{
    // Cells that never got an item are skipped; no rows are removed.
    for (int c = 0; c < Columns; ++c)
        horizontalHeaderItem(c)->setText(QString());
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < Columns; ++c)
            if (QTableWidgetItem *i = item(r, c))
                i->setText(QString());
}

void ChannelGrid::Sort(int how)
{
    // Any other value leaves the rows as they are.
    if (how != 1 && how != 2)
        return;
    const int col = m_col;
    std::vector<QStringList> rows;
    // The texts are copied out through TextMatrix, so a missing item sorts as "". They are sorted,
    // then written back through setTextMatrix, which creates any missing items. Only the texts
    // move: Row and Col keep their positions, not their channels.
    rows.reserve(static_cast<size_t>(rowCount()));
    for (int r = 1; r < Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < Columns; ++c)
            cells << TextMatrix(r, c);
        rows.push_back(cells);
    }
    std::stable_sort(rows.begin(), rows.end(), [col, how](const QStringList &a, const QStringList &b) {
        const int order = compareCells(a.at(col), b.at(col));
        // Descending uses order > 0 rather than negating the ascending test, so equal cells keep
        // their order in both directions.
        return how == 1 ? order < 0 : order > 0;
    });
    for (int r = 1; r < Rows(); ++r)
        for (int c = 0; c < Columns; ++c)
            setTextMatrix(r, c, rows[static_cast<size_t>(r - 1)].at(c));
}

int ChannelGrid::cellWidthFor(const QString &text) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = text;
    const QSize size = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this);
    // The extra pixel is the grid line drawn beside each cell.
    return size.width() + (showGrid() ? 1 : 0);
}

int ChannelGrid::headerWidthFor(int col, const QString &title)
{
    // The header measures its own sections (margins, frame, font of the style): ask it with the title
    // in place.
    QTableWidgetItem *item = horizontalHeaderItem(col);
    if (!item)
        return 0;
    const QString shown = item->text();
    // Blocking the model's signals keeps the temporary title, and its removal, from reaching the
    // view as edits.
    const QSignalBlocker quiet(model());
    item->setText(title);
    const int width = horizontalHeader()->sectionSizeHint(col);
    item->setText(shown);
    return width;
}

QString ChannelGrid::cutTextAt(const QPoint &viewportPoint) const
{
    const QModelIndex at = indexAt(viewportPoint);
    if (!at.isValid())
        return {};
    const QString text = at.data(Qt::DisplayRole).toString();
    // A tip appears only when the text is wider than its column. A blank cell never gets one.
    if (text.trimmed().isEmpty() || cellWidthFor(text) <= columnWidth(at.column()))
        return {};
    return text.trimmed();
}

bool ChannelGrid::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableWidget::viewportEvent(event);
    const auto *help = static_cast<const QHelpEvent *>(event);
    const QString tip = cutTextAt(help->pos());
    // With no cut text, any showing tip is hidden. True is still returned, so the base class never
    // shows an item's own tool tip.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(indexAt(help->pos())));
    }
    return true;
}

void ChannelGrid::fitRowsToFont()
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("0");
    // One line of a digit, plus the grid line. Setting both the minimum and the default makes
    // every row exactly this high.
    const int height = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height()
                       + (showGrid() ? 1 : 0);
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
}

void ChannelGrid::changeEvent(QEvent *event)
{
    QTableWidget::changeEvent(event);
    // New fonts and styles change the line height, so the rows are measured again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitRowsToFont();
}

int ChannelGrid::numberOf(const QString &cell)
{
    qsizetype i = 0;
    // Only blanks are skipped, then an optional sign. Only ASCII digits count, and reading stops
    // at the first other character: "12abc" gives 12, and "abc" or "-" gives 0.
    while (i < cell.size() && cell.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < cell.size() && (cell.at(i) == QLatin1Char('-') || cell.at(i) == QLatin1Char('+'))) {
        negative = cell.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < cell.size() && cell.at(i).isDigit() && cell.at(i).unicode() < 128; ++i) {
        value = value * 10 + (cell.at(i).unicode() - '0');
        // Stops as soon as the digits pass 32768, which also keeps a long run of digits from
        // overflowing. The check afterwards accepts -32768 but turns 32768 into 0.
        if (value > std::numeric_limits<qint16>::max() + 1)
            return 0;
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return 0;
    return static_cast<int>(value);
}

void ChannelGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    // Recorded before the base handler runs, so MouseDown fires before the current cell follows
    // the press. A press outside the cells gives -1, -1.
    m_mouseRow = at.isValid() ? at.row() + 1 : -1;
    m_mouseCol = at.isValid() ? at.column() : -1;
    emit MouseDown();
    QTableWidget::mousePressEvent(event);
}

void ChannelGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handler emits cellClicked on release, so Click comes before MouseUp.
    QTableWidget::mouseReleaseEvent(event);
    emit MouseUp();
}

QItemSelectionModel::SelectionFlags ChannelGrid::selectionCommand(const QModelIndex &, const QEvent *) const
{
    // The view never selects by itself; the grid paints Row..RowSel x Col..ColSel.
    return QItemSelectionModel::NoUpdate;
}

void ChannelGrid::keyboardSearch(const QString &)
{
    // Typed letters do not jump to rows: the listing's keys belong to the main window's shortcuts.
}

void ChannelGrid::userMovedTo(int row, int col)
{
    // The number column is never part of a selection: a move into it selects the station name.
    applyState(row, std::max(col, 1), row, std::max(col, 1));
    showSelection();
    if (m_row >= 1)
        scrollTo(model()->index(m_row - 1, m_col));
}

void ChannelGrid::applyState(int row, int col, int rowSel, int colSel)
{
    // RowColChange fires only when the current cell moves; SelChange fires when either corner
    // moves. Both fire after the view already shows the new state.
    const bool cellChanged = row != m_row || col != m_col;
    const bool rangeChanged = cellChanged || rowSel != m_rowSel || colSel != m_colSel;
    m_row = row;
    m_col = col;
    m_rowSel = rowSel;
    m_colSel = colSel;
    showSelection();
    if (cellChanged)
        emit RowColChange();
    if (rangeChanged)
        emit SelChange();
}

void ChannelGrid::showSelection()
{
    const QScopedValueRollback guard(m_syncing, true);
    QItemSelectionModel *model = selectionModel();
    if (!model)
        return;
    // Row 0 is the header, so it has no view selection; the view's selection is cleared.
    if (m_row < 1 || m_row >= Rows()) {
        model->clear();
        return;
    }
    // The program's own selections leave the rows in view where they are.
    const bool scrolls = hasAutoScroll();
    // Autoscroll is off only while the current index is set, so a selection set by code does not
    // scroll the view.
    setAutoScroll(false);
    model->setCurrentIndex(this->model()->index(m_row - 1, m_col), QItemSelectionModel::NoUpdate);
    setAutoScroll(scrolls);
    // The range is clamped to row 1 because the header has no table row. With Row 5, RowSel 2, Col
    // 1 and ColSel 4, table rows 1 to 4 and columns 1 to 4 are selected.
    const int top = std::max(std::min(m_row, m_rowSel), 1);
    const int bottom = std::max(m_row, m_rowSel);
    const int left = std::min(m_col, m_colSel);
    const int right = std::max(m_col, m_colSel);
    const QItemSelection range(this->model()->index(top - 1, left), this->model()->index(bottom - 1, right));
    model->select(range, QItemSelectionModel::ClearAndSelect);
}

} // namespace solvenar
