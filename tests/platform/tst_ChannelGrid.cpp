/*
 * Exercises ChannelGrid, a table widget whose row 0 is a header row and whose data rows are filled
 * from tab-separated text through AddItem. The tests cover cell access through TextMatrix and
 * setTextMatrix, removing and clearing rows, and sorting data rows by the current column. They
 * also check how setting the current row and column collapses or widens the selection and emits
 * RowColChange, that out-of-range indices are ignored, how numberOf parses text, and the order of
 * signals on a real mouse click. Most tests parent the grid to a QWidget on the stack, which
 * deletes it, while the click and scroll tests show a top-level grid.
 */
#include "platform/ChannelGrid.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace solvenar;

namespace {

// Builds a grid owned by parent with one data row per string, so the tests expect Rows() to be
// rows.size() + 1, counting the header row.
ChannelGrid *gridWith(const QStringList &rows, QWidget *parent)
{
    auto *grid = new ChannelGrid(parent);
    for (const QString &row : rows)
        grid->AddItem(row);
    return grid;
}

// Collects column col of the data rows only, starting at row 1 so the header cell is left out; a
// grid with no data rows gives an empty list.
QStringList column(const ChannelGrid &grid, int col)
{
    QStringList cells;
    for (int r = 1; r < grid.Rows(); ++r)
        cells << grid.TextMatrix(r, col);
    return cells;
}

} // namespace

class tst_ChannelGrid : public QObject
{
    Q_OBJECT
private slots:
    void addItemSplitsTabbedTextIntoCells();
    void removeItemMovesLaterRowsUp();
    void clearEmptiesEveryCellAndKeepsTheRows();
    void sortOrdersDataRows_data();
    void sortOrdersDataRows();
    void rowsAppendedAfterASortStayLast();
    void settingRowCollapsesTheSelectionAndTellsOfTheMove();
    void outOfRangeCellsAreIgnored();
    void numberOfReadsTheLeadingNumber_data();
    void numberOfReadsTheLeadingNumber();
    void userClickMovesTheCurrentCellThenClicks();
    void selectingFromCodeLeavesTheTopRow();
};

// Five tab-separated fields fill columns 0 to 4 as written, keeping the blank after each tab ("
// Genre"); a row with fewer fields leaves the remaining cells empty, and the header row can be
// written like any other.
void tst_ChannelGrid::addItemSplitsTabbedTextIntoCells()
{
    QWidget parent;
    ChannelGrid *grid = gridWith({QStringLiteral("44\t Station\t Artist\t Song\t Genre"), QStringLiteral("7\t Short")},
                                 &parent);
    QCOMPARE(grid->Rows(), 3);
    QCOMPARE(grid->TextMatrix(1, 0), QStringLiteral("44"));
    QCOMPARE(grid->TextMatrix(1, 4), QStringLiteral(" Genre"));
    QCOMPARE(grid->TextMatrix(2, 1), QStringLiteral(" Short"));
    QCOMPARE(grid->TextMatrix(2, 4), QString());
    grid->setTextMatrix(0, 0, QStringLiteral("CH"));
    QCOMPARE(grid->TextMatrix(0, 0), QStringLiteral("CH"));
}

// Removing data row 2 shifts row 3 into its place; the header row 0 and row 3, which no longer
// exists, are refused with false and leave Rows() at 3.
void tst_ChannelGrid::removeItemMovesLaterRowsUp()
{
    QWidget parent;
    ChannelGrid *grid = gridWith({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, &parent);
    QVERIFY(grid->RemoveItem(2));
    QCOMPARE(column(*grid, 0), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    QVERIFY(!grid->RemoveItem(0));
    QVERIFY(!grid->RemoveItem(3));
    QCOMPARE(grid->Rows(), 3);
}

// Clear blanks the header cells too but keeps the row count, so shrinking the grid takes a
// separate setRows call; setRows(1) leaves only the header.
void tst_ChannelGrid::clearEmptiesEveryCellAndKeepsTheRows()
{
    QWidget parent;
    ChannelGrid *grid = gridWith({QStringLiteral("1\t a"), QStringLiteral("2\t b")}, &parent);
    grid->setTextMatrix(0, 1, QStringLiteral("Station Name"));
    grid->Clear();
    QCOMPARE(grid->Rows(), 3);
    QCOMPARE(grid->TextMatrix(0, 1), QString());
    QCOMPARE(column(*grid, 1), (QStringList{QString(), QString()}));
    grid->setRows(1);
    QCOMPARE(grid->Rows(), 1);
}

// Each row gives the column-1 cells in input order, the Sort mode (1 ascending, 2 descending, as
// the expected lists show) and the expected column afterwards. Whole numbers compare by value (9 <
// 20 < 100), while " 80s", NaN, Inf and 1e3 count as text and follow the numbers in
// case-insensitive text order.
void tst_ChannelGrid::sortOrdersDataRows_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("how");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("numbers ascend by value") << QStringList{QStringLiteral("100"), QStringLiteral("9"), QStringLiteral("20")}
                                             << 1 << QStringList{QStringLiteral("9"), QStringLiteral("20"), QStringLiteral("100")};
    QTest::newRow("numbers descend by value") << QStringList{QStringLiteral("9"), QStringLiteral("100"), QStringLiteral("20")}
                                              << 2 << QStringList{QStringLiteral("100"), QStringLiteral("20"), QStringLiteral("9")};
    QTest::newRow("text ascends regardless of case")
        << QStringList{QStringLiteral(" beta"), QStringLiteral(" Alpha"), QStringLiteral(" gamma")} << 1
        << QStringList{QStringLiteral(" Alpha"), QStringLiteral(" beta"), QStringLiteral(" gamma")};
    QTest::newRow("numbers come before text")
        << QStringList{QStringLiteral(" Rock"), QStringLiteral(" 80s"), QStringLiteral(" 1999")} << 1
        << QStringList{QStringLiteral(" 1999"), QStringLiteral(" 80s"), QStringLiteral(" Rock")};
    QTest::newRow("words that spell numbers are text")
        << QStringList{QStringLiteral(" NaN"), QStringLiteral(" 5"), QStringLiteral(" Inf"), QStringLiteral(" 1e3"),
                       QStringLiteral(" 40")}
        << 1
        << QStringList{QStringLiteral(" 5"), QStringLiteral(" 40"), QStringLiteral(" 1e3"), QStringLiteral(" Inf"),
                       QStringLiteral(" NaN")};
}

// Column 0 holds each row's input index, so after sorting column 1 the loop can look up the
// original cell through it and prove that every row moved as a unit; the header cell must stay in
// row 0.
void tst_ChannelGrid::sortOrdersDataRows()
{
    QFETCH(QStringList, cells);
    QFETCH(int, how);
    QFETCH(QStringList, sorted);
    QWidget parent;
    ChannelGrid grid(&parent);
    grid.setTextMatrix(0, 1, QStringLiteral("Title"));
    for (int i = 0; i < cells.size(); ++i)
        grid.AddItem(QString::number(i) + QStringLiteral("\t") + cells.at(i));
    grid.setCol(1);
    grid.Sort(how);
    QCOMPARE(column(grid, 1), sorted);
    QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("Title"));
    // Whole rows move together.
    for (int r = 1; r < grid.Rows(); ++r)
        QCOMPARE(grid.TextMatrix(r, 1), cells.at(grid.TextMatrix(r, 0).toInt()));
}

// After Sort(1) on column 0, a newly added row goes to the bottom (5 after 30) rather than into
// sorted place, so sorting is not kept up as rows arrive.
void tst_ChannelGrid::rowsAppendedAfterASortStayLast()
{
    QWidget parent;
    ChannelGrid *grid = gridWith({QStringLiteral("30"), QStringLiteral("10"), QStringLiteral("20")}, &parent);
    grid->setCol(0);
    grid->Sort(1);
    grid->AddItem(QStringLiteral("5"));
    QCOMPARE(column(*grid, 0), (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
                                            QStringLiteral("5")}));
}

// setRow and setCol each emit RowColChange once when the value changes, while setRowSel and
// setColSel widen the selection without emitting it, so rows 2 to 2 by columns 1 to 4 select 4
// cells. Setting the row again to the same value emits nothing but collapses ColSel back to Col.
void tst_ChannelGrid::settingRowCollapsesTheSelectionAndTellsOfTheMove()
{
    QWidget parent;
    ChannelGrid *grid = gridWith({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, &parent);
    QSignalSpy moved(grid, &ChannelGrid::RowColChange);
    QSignalSpy ranged(grid, &ChannelGrid::SelChange);
    grid->setRow(2);
    grid->setRowSel(2);
    grid->setCol(1);
    grid->setColSel(4);
    QCOMPARE(grid->Row(), 2);
    QCOMPARE(grid->RowSel(), 2);
    QCOMPARE(grid->Col(), 1);
    QCOMPARE(grid->ColSel(), 4);
    QCOMPARE(moved.count(), 2); // Row, then Col
    QCOMPARE(grid->selectedItems().size(), 4);
    moved.clear();
    grid->setRow(2);
    QCOMPARE(moved.count(), 0);
    QCOMPARE(grid->ColSel(), 1);
    // Removing the row under the current cell keeps the index where it can.
    grid->RemoveItem(3);
    // With the current row at 2, removing row 3 leaves it at 2, and removing row 2 then leaves row
    // 1, the only data row left; SelChange must have fired at least once during the test.
    grid->RemoveItem(2);
    QCOMPARE(grid->Row(), 1);
    QVERIFY(ranged.count() > 0);
}

// Writes outside the grid are dropped without growing it, and setRow(9) and setCol(-1) leave the
// current cell at 0,0.
void tst_ChannelGrid::outOfRangeCellsAreIgnored()
{
    QWidget parent;
    ChannelGrid *grid = gridWith({QStringLiteral("1")}, &parent);
    grid->setTextMatrix(5, 0, QStringLiteral("x"));
    grid->setTextMatrix(1, 7, QStringLiteral("x"));
    grid->setRow(9);
    grid->setCol(-1);
    QCOMPARE(grid->TextMatrix(5, 0), QString());
    QCOMPARE(grid->Rows(), 2);
    QCOMPARE(grid->Row(), 0);
    QCOMPARE(grid->Col(), 0);
}

// numberOf reads the digits after an optional leading blank and ignores any text after them; no
// digits, an empty string or a value past 16 bits such as 99999 all give 0.
void tst_ChannelGrid::numberOfReadsTheLeadingNumber_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("number");
    QTest::newRow("plain") << QStringLiteral("44") << 44;
    QTest::newRow("leading blank and text after") << QStringLiteral(" 12 - Hits") << 12;
    QTest::newRow("no number") << QStringLiteral("CH") << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("too large for 16 bits") << QStringLiteral("99999") << 0;
}

void tst_ChannelGrid::numberOfReadsTheLeadingNumber()
{
    QFETCH(QString, cell);
    QFETCH(int, number);
    QCOMPARE(ChannelGrid::numberOf(cell), number);
}

// Clicking the centre of item(1, 3) must first move the current cell there, emitting RowColChange,
// and only then emit Click; the grid reports that item as row 2 because its own numbering counts
// the header as row 0.
void tst_ChannelGrid::userClickMovesTheCurrentCellThenClicks()
{
    ChannelGrid grid;
    grid.AddItem(QStringLiteral("1\t a\t b\t c\t d"));
    grid.AddItem(QStringLiteral("4\t e\t f\t g\t h"));
    // The grid is shown and exposed so that visualItemRect returns real geometry and the mouse
    // event reaches the viewport.
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QStringList order;
    connect(&grid, &ChannelGrid::RowColChange, this, [&] { order << QStringLiteral("move"); });
    connect(&grid, &ChannelGrid::Click, this, [&] { order << QStringLiteral("click"); });
    const QRect cell = grid.visualItemRect(grid.item(1, 3));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(order, (QStringList{QStringLiteral("move"), QStringLiteral("click")}));
    QCOMPARE(grid.MouseRow(), 2);
    QCOMPARE(grid.MouseCol(), 3);
    QCOMPARE(grid.Row(), 2);
    QCOMPARE(grid.Col(), 3);
}

// Setting the current row from code must not scroll: with 200 rows in a 200-pixel-high view, row
// 150 lies far below the visible area, yet the vertical scroll bar must stay at 0.
void tst_ChannelGrid::selectingFromCodeLeavesTheTopRow()
{
    ChannelGrid grid;
    for (int n = 1; n <= 200; ++n)
        grid.AddItem(QString::number(n));
    grid.resize(300, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setRow(150);
    // Running pending events lets any deferred scroll request take effect before the scroll bar is
    // read.
    QCoreApplication::processEvents();
    QCOMPARE(grid.verticalScrollBar()->value(), 0);
}

QTEST_MAIN(tst_ChannelGrid)
#include "tst_ChannelGrid.moc"
