#pragma once

#include <QString>
#include <QTableWidget>

class QMouseEvent;

namespace solvenar {

// The channel listing's grid: five text columns, addressed the way the listing and the receiver link
// address it. Row 0 is the header (shown as the table's column header, so it stays in view while the
// rows scroll); rows 1 to Rows() - 1 are channels. Row, Col, RowSel and ColSel are the current cell
// and the far corner of the selected range. Out-of-range rows and columns are ignored on write and
// read as empty text, so a caller's failing step is simply skipped.
class ChannelGrid : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int Columns = 5;
    static constexpr int TwipsPerPixel = 15;

    explicit ChannelGrid(QWidget *parent = nullptr);

    // Number of rows, header included (at least 1). Setting it adds empty rows or drops the last ones.
    int Rows() const;
    void setRows(int rows);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);

    int Row() const { return m_row; }
    int Col() const { return m_col; }
    int RowSel() const { return m_rowSel; }
    int ColSel() const { return m_colSel; }
    // Setting Row or Col makes that cell current and collapses the selection onto it.
    void setRow(int row);
    void setCol(int col);
    void setRowSel(int row);
    void setColSel(int col);
    // Selects one channel's row from its station to its genre (Row, RowSel, Col 1, ColSel 4).
    void selectChannelRow(int row);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    // Writes the cell at Row, Col.
    void setText(const QString &text);
    void setColWidth(int col, int twips);
    // The width a column needs to show a cell's text whole, or a header title in column `col`, in
    // pixels at the grid's font and style.
    int cellWidthFor(const QString &text) const;
    int headerWidthFor(int col, const QString &title);
    // The tool tip of the cell at a point of the viewport: the cell's whole text where its column
    // is too narrow to show it (an ellipsis stands for the rest), else none.
    QString cutTextAt(const QPoint &viewportPoint) const;

    // Appends one row; the text's cells are separated by tab characters.
    void AddItem(const QString &text);
    // Removes a data row; the rows below move up.
    bool RemoveItem(int row);
    // Empties every cell, the header included; the number of rows stays.
    void Clear();
    // Sorts the data rows by the text of column Col: 1 ascending, 2 descending. Cells holding a number
    // compare as numbers and come before text; text compares without regard to case. Equal cells keep
    // their order, and the header stays first.
    void Sort(int how);

    // Row and column under the mouse at the last press (row 0 for the header).
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    // The channel number a cell shows: its leading decimal number, 0 when it has none or it does not
    // fit a 16-bit integer.
    static int numberOf(const QString &cell);
    int channelAt(int row) const { return numberOf(TextMatrix(row, 0)); }

signals:
    // A mouse button went down on a cell or a header, before the current cell follows it; and came
    // up again on the cells, after any Click.
    void MouseDown();
    void MouseUp();
    // The current cell changed, by the user or by code that set Row or Col.
    void RowColChange();
    // The selected range changed.
    void SelChange();
    // A cell or a header was clicked (MouseRow, MouseCol tell which).
    void Click();
    void DblClick();

protected:
    void changeEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

public:
    void keyboardSearch(const QString &search) override;

private:
    // Rows as high as one line of the font, and no higher.
    void fitRowsToFont();
    void userMovedTo(int tableRow, int col);
    void showSelection();
    void applyState(int row, int col, int rowSel, int colSel);
    QTableWidgetItem *cell(int row, int col) const;

    int m_fixedRows = 0;
    int m_row = 0;
    int m_col = 0;
    int m_rowSel = 0;
    int m_colSel = 0;
    int m_mouseRow = 0;
    int m_mouseCol = 0;
    // Set while the grid mirrors its own state into the view, so that the view's signals are not
    // taken for the user's moves.
    bool m_syncing = false;
};

} // namespace solvenar
