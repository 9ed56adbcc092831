#pragma once
// Helpers for the two name grids (the name input pad's and the roster's):
// the room a grid needs, its titles and column widths, emptying its selected
// cells, and painting a cell with centred text.
//
// Sizes follow the grid's own measure: a column of width 120 shows 120
// pixels of cell, and the grid line beside it comes on top (Qt's section is
// one line wider). A width of -1 means a hidden column.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

class QStyleOptionViewItem;

class QPainter;
class QTableView;
class QTableWidget;
class QWidget;

namespace tsubasa {

// What the measures look at, read off a grid by ShapeOf.
struct GridShape {
    QVector<int> ColumnWidths; // -1 for a hidden column
    QVector<int> RowHeights;   // a shown title header counts as the first row
    int LineWidth = 1;
    int BevelWidth = 1;
    bool SingleBorder = true;
    bool VerticalScrollBarShown = false;
    bool HorizontalScrollBarShown = false;
    int VerticalScrollBarWidth = 17;
    int HorizontalScrollBarHeight = 17;
};

// The width a grid needs to show all its columns: the column widths, a grid
// line on each side of every column, twice the bevel, and the vertical
// scroll bar when withScrollBar is set and the grid shows one.
int GridWidth(const GridShape& shape, bool withScrollBar);

// The height a grid needs to show all its rows: the row heights, a grid line
// on each side of every row, 2 for a single border, and the horizontal
// scroll bar when withScrollBar is set and the grid shows one.
int GridHeight(const GridShape& shape, bool withScrollBar);

// The widths "35,-1,100" stands for, one per column: an item that is
// missing or no whole number gives 90.
QVector<int> ParseColumnWidths(const QString& text, int columnCount);

// Where text of the given size starts when centred in cell; a text wider
// than the cell starts left of it.
QPoint CenteredTextPos(const QRect& cell, int textWidth, int textHeight);

struct CellTextStyle {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

// The shape of grid as it is laid out now (its scroll ranges brought up to
// date first).
GridShape ShapeOf(QTableView& grid);

int GetGridWidth(QTableView& grid, bool withScrollBar);
int GetGridHeight(QTableView& grid, bool withScrollBar);

// Titles into the title row, one per column from the left; titles beyond the
// last column are left out, columns beyond the last title keep theirs.
void SetGridTitles(const QStringList& titles, QTableWidget& grid);

// Column widths from comma-separated text (see ParseColumnWidths).
void SetGridColWidths(const QString& text, QTableWidget& grid);

// One column's width in the grid's measure (-1 hides it), and back.
void SetColumnWidth(QTableView& grid, int column, int width);
int ColumnWidth(const QTableView& grid, int column);

// The height of every row, in the grid's measure.
void SetRowHeight(QTableView& grid, int height);

// Empties every editable cell of the rectangle around the selection, or the
// current cell when nothing is selected.
void ClearGridSelection(QTableView& grid);

// The rectangle ClearGridSelection works on (columns x, rows y); empty when
// the grid has no current cell.
QRect GridSelectionRect(const QTableView& grid);

// Fills rect with background and writes text centred in it, measured with
// the painter's font as it is on entry and written in style.
void DrawCellText(QPainter& painter, const QRect& rect, const QString& text, const QColor& background,
                  const QColor& fontColor, const CellTextStyle& style);

// The raised edge of a fixed (title) cell: a line in the light colour up
// its left side and along its top.
void DrawFixedCellEdge(QPainter& painter, const QRect& rect, const QColor& light);

// The dotted frame of the focused cell.
void DrawCellFocus(QPainter& painter, const QRect& rect, const QColor& color);

// A name cell as the pad and the roster paint it: bold text centred on
// background in the option's font, then the focus frame when it has the
// focus. The caller chooses the colours.
void PaintNameCell(QPainter& painter, const QStyleOptionViewItem& option, const QString& text, const QColor& background,
                   const QColor& fontColor);

// The width of the system's vertical scroll bar for widget.
int ScrollBarExtent(const QWidget& widget);

// Cells copied from a spreadsheet: rows at line breaks, cells at tabs, a
// cell in double quotes may hold both. A single line break at the end is
// dropped, so one copied cell gives one cell.
QVector<QStringList> SplitPastedCells(const QString& text);

} // namespace tsubasa
