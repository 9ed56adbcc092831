/*
 * Measures, sizes, paints and empties table grids, and splits pasted text into cells. Widths and
 * heights are handled here without the grid line, while Qt's header sections include it, so the
 * line is added on the way into a grid and taken off on the way out. ShapeOf reads a live grid
 * into a GridShape, from which GridWidth and GridHeight reckon the outer size without touching a
 * widget. A size of -1 means a hidden column or row throughout.
 */
#include "entry/GridMetrics.h"

#include "data/CommaText.h"
#include "data/TextHelpers.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <numeric>

namespace tsubasa {

namespace {

int LineWidthOf(const QTableView& grid)
{
    return grid.showGrid() ? 1 : 0;
}

// With the as-needed policy, a maximum above 0 means there is something to scroll. This answers
// from the range instead of the bar's visibility, so it also holds while the window is not shown
// yet.
bool ShowsScrollBar(const QScrollBar* bar, Qt::ScrollBarPolicy policy)
{
    if (policy == Qt::ScrollBarAlwaysOff)
        return false;
    return policy == Qt::ScrollBarAlwaysOn || bar->maximum() > 0;
}

int RowCount(const QTableView& grid)
{
    return grid.model() ? grid.model()->rowCount() : 0;
}

int ColumnCount(const QTableView& grid)
{
    return grid.model() ? grid.model()->columnCount() : 0;
}

} // namespace

int GridWidth(const GridShape& shape, bool withScrollBar)
{
    const int columns = static_cast<int>(shape.ColumnWidths.size());
    int width = std::accumulate(shape.ColumnWidths.begin(), shape.ColumnWidths.end(), 0);
    // One line more than there are columns, for the outer edge. With a line width of 1 a hidden
    // column's -1 cancels its own line: widths 90, -1 and 50 with a bevel of 1 give 139 + 4 + 2 =
    // 145, the same as without that column.
    width += (columns + 1) * shape.LineWidth + 2 * shape.BevelWidth;
    if (withScrollBar && shape.VerticalScrollBarShown)
        width += shape.VerticalScrollBarWidth;
    return width;
}

int GridHeight(const GridShape& shape, bool withScrollBar)
{
    const int rows = static_cast<int>(shape.RowHeights.size());
    int height = std::accumulate(shape.RowHeights.begin(), shape.RowHeights.end(), 0);
    // A border adds one pixel above and one below: two rows of 20 with lines of 1 and a border
    // make 40 + 3 + 2 = 45.
    height += (rows + 1) * shape.LineWidth + (shape.SingleBorder ? 2 : 0);
    if (withScrollBar && shape.HorizontalScrollBarShown)
        height += shape.HorizontalScrollBarHeight;
    return height;
}

QVector<int> ParseColumnWidths(const QString& text, int columnCount)
{
    const QStringList items = SplitCommaText(text);
    QVector<int> widths;
    // There is one width per column whatever the text holds: extra items are ignored, value()
    // gives an empty string past the end instead of failing, and an item that is no integer
    // becomes 90.
    for (int i = 0; i < columnCount; ++i)
        widths.append(ParseInteger(items.value(i)).value_or(90));
    return widths;
}

QPoint CenteredTextPos(const QRect& cell, int textWidth, int textHeight)
{
    // QRect::right() is one short of the edge the grid measures to.
    const int right = cell.left() + cell.width();
    const int bottom = cell.top() + cell.height();
    // A text wider than the cell starts outside it and is cut on both sides: 70 in a cell of 50
    // begins (50 - 70) / 2 = -10 from its left edge.
    return QPoint(cell.left() + (right - cell.left() - textWidth) / 2,
                  cell.top() + (bottom - cell.top() - textHeight) / 2);
}

GridShape ShapeOf(QTableView& grid)
{
    // Brings the pending layout up to date first; otherwise the header sizes and scroll ranges
    // read below could be those from before the last change.
    grid.doItemsLayout();
    GridShape shape;
    const int line = LineWidthOf(grid);
    shape.LineWidth = line;
    // A visible row header counts as the first column, and a visible column header as the first
    // row, so the entries of the shape are then shifted by one against the grid's own indexes.
    if (!grid.verticalHeader()->isHidden())
        shape.ColumnWidths.append(grid.verticalHeader()->width() - line);
    for (int c = 0; c < ColumnCount(grid); ++c)
        shape.ColumnWidths.append(ColumnWidth(grid, c));
    if (!grid.horizontalHeader()->isHidden())
        shape.RowHeights.append(grid.horizontalHeader()->height() - line);
    for (int r = 0; r < RowCount(grid); ++r)
        shape.RowHeights.append(grid.isRowHidden(r) ? -1 : grid.rowHeight(r) - line);
    shape.BevelWidth = grid.frameWidth();
    shape.SingleBorder = grid.frameShape() != QFrame::NoFrame;
    shape.VerticalScrollBarShown = ShowsScrollBar(grid.verticalScrollBar(), grid.verticalScrollBarPolicy());
    shape.HorizontalScrollBarShown = ShowsScrollBar(grid.horizontalScrollBar(), grid.horizontalScrollBarPolicy());
    shape.VerticalScrollBarWidth = ScrollBarExtent(grid);
    shape.HorizontalScrollBarHeight = ScrollBarExtent(grid);
    return shape;
}

int GetGridWidth(QTableView& grid, bool withScrollBar)
{
    return GridWidth(ShapeOf(grid), withScrollBar);
}

int GetGridHeight(QTableView& grid, bool withScrollBar)
{
    return GridHeight(ShapeOf(grid), withScrollBar);
}

void SetGridTitles(const QStringList& titles, QTableWidget& grid)
{
    const int count = std::min(static_cast<int>(titles.size()), grid.columnCount());
    for (int i = 0; i < count; ++i) {
        // Titles go into the header when it is shown, or when there is no row to hold them.
        // Otherwise row 0 serves as the title row, and its cells may have no item yet.
        if (!grid.horizontalHeader()->isHidden() || grid.rowCount() == 0) {
            grid.setHorizontalHeaderItem(i, new QTableWidgetItem(titles.at(i)));
        } else {
            QTableWidgetItem* item = grid.item(0, i);
            if (!item) {
                item = new QTableWidgetItem;
                grid.setItem(0, i, item);
            }
            item->setText(titles.at(i));
        }
    }
}

void SetGridColWidths(const QString& text, QTableWidget& grid)
{
    const QVector<int> widths = ParseColumnWidths(text, grid.columnCount());
    for (int c = 0; c < widths.size(); ++c)
        SetColumnWidth(grid, c, widths.at(c));
}

void SetColumnWidth(QTableView& grid, int column, int width)
{
    // A negative width hides the column and leaves its size alone, so a -1 from ColumnWidth can be
    // given back here. A width of 90 with the grid shown is stored as a section of 91, which
    // ColumnWidth reads as 90 again.
    if (width < 0) {
        grid.setColumnHidden(column, true);
        return;
    }
    grid.setColumnHidden(column, false);
    grid.setColumnWidth(column, width + LineWidthOf(grid));
}

int ColumnWidth(const QTableView& grid, int column)
{
    if (grid.isColumnHidden(column))
        return -1;
    return grid.columnWidth(column) - LineWidthOf(grid);
}

void SetRowHeight(QTableView& grid, int height)
{
    const int section = height + LineWidthOf(grid);
    // The minimum goes first, since a row cannot be made lower than it. The default size serves
    // rows added later, and the loop those that already have a size of their own.
    grid.verticalHeader()->setMinimumSectionSize(section);
    grid.verticalHeader()->setDefaultSectionSize(section);
    for (int r = 0; r < RowCount(grid); ++r)
        grid.setRowHeight(r, section);
}

// Gives the selection in cells, x being the column and y the row, as the smallest rectangle round
// all ranges. Selecting column 0 of row 0 and column 2 of row 1 gives 3 by 2 cells, those between
// included. Without a selection it is the current cell, and without that an empty rectangle.
QRect GridSelectionRect(const QTableView& grid)
{
    QRect rect;
    if (grid.selectionModel()) {
        for (const QItemSelectionRange& range : grid.selectionModel()->selection())
            rect |= QRect(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom()));
    }
    const QModelIndex current = grid.currentIndex();
    if (rect.isEmpty() && current.isValid())
        rect = QRect(current.column(), current.row(), 1, 1);
    return rect;
}

void ClearGridSelection(QTableView& grid)
{
    QAbstractItemModel* model = grid.model();
    const QRect rect = GridSelectionRect(grid);
    // An empty rectangle ends at -1, so neither loop runs; this also covers a grid without a
    // model, whose null pointer is then never used.
    for (int r = rect.top(); r <= rect.bottom(); ++r) {
        for (int c = rect.left(); c <= rect.right(); ++c) {
            const QModelIndex index = model->index(r, c);
            // Cells that cannot be edited keep their content even when they lie inside the
            // rectangle.
            if (index.isValid() && (index.flags() & Qt::ItemIsEditable))
                model->setData(index, QString());
        }
    }
}

void DrawCellText(QPainter& painter, const QRect& rect, const QString& text, const QColor& background,
                  const QColor& fontColor, const CellTextStyle& style)
{
    const QFontMetrics metrics(painter.font());
    const QPoint pos = CenteredTextPos(rect, metrics.horizontalAdvance(text), metrics.height());
    QFont font = painter.font();
    font.setBold(style.Bold);
    font.setItalic(style.Italic);
    font.setUnderline(style.Underline);
    font.setStrikeOut(style.StrikeOut);
    painter.setFont(font);
    painter.fillRect(rect, background);
    painter.setPen(fontColor);
    // The font and pen are set before this save and stay on the painter afterwards; only the clip
    // is undone. A caller that needs its own back saves the painter itself, as PaintNameCell does.
    painter.save();
    // Intersecting keeps whatever clip the painter already has, so a cell half scrolled out does
    // not paint beyond the view.
    painter.setClipRect(rect, Qt::IntersectClip);
    // The rectangle is made larger than the cell on purpose: the position is already worked out,
    // and the clip does the cutting.
    painter.drawText(QRect(pos, QSize(std::max(rect.width(), metrics.horizontalAdvance(text)) * 2, rect.height() * 2)),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.restore();
}

void DrawFixedCellEdge(QPainter& painter, const QRect& rect, const QColor& light)
{
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    painter.save();
    painter.setPen(light);
    painter.drawLine(rect.left(), bottom - 1, rect.left(), rect.top());
    // For a cell at left 10 and 50 wide this runs from 10 to 60, one pixel past the cell's last
    // column at 59.
    painter.drawLine(rect.left(), rect.top(), right, rect.top());
    painter.restore();
}

void DrawCellFocus(QPainter& painter, const QRect& rect, const QColor& color)
{
    painter.save();
    painter.setPen(QPen(color, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline is drawn one pixel wider and higher than its rectangle, so it is shrunk
    // by one to stay within the cell.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

void PaintNameCell(QPainter& painter, const QStyleOptionViewItem& option, const QString& text, const QColor& background,
                   const QColor& fontColor)
{
    painter.save();
    painter.setFont(option.font);
    CellTextStyle bold;
    bold.Bold = true;
    DrawCellText(painter, option.rect, text, background, fontColor, bold);
    if (option.state & QStyle::State_HasFocus)
        DrawCellFocus(painter, option.rect, fontColor);
    painter.restore();
}

int ScrollBarExtent(const QWidget& widget)
{
    return widget.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &widget);
}

QVector<QStringList> SplitPastedCells(const QString& text)
{
    QString rest = text;
    // One closing line break ends the last row and does not begin another: "a" with a break is one
    // row, but with two breaks it is followed by a row holding one empty cell.
    if (rest.endsWith(QStringLiteral("\r\n")))
        rest.chop(2);
    else if (rest.endsWith(QLatin1Char('\n')) || rest.endsWith(QLatin1Char('\r')))
        rest.chop(1);

    // There is a row from the start, so rows.last() is valid throughout and an empty text gives
    // one row with one empty cell.
    QVector<QStringList> rows(1);
    QString cell;
    bool quoted = false;
    bool cellStarted = false; // a quote counts as opening only at a cell's start
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest.at(i);
        // Inside quotes, tabs and line breaks belong to the cell, and a doubled quote stands for
        // one: "a""b" becomes a"b.
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < rest.size() && rest.at(i + 1) == QLatin1Char('"')) {
                    cell.append(c);
                    ++i;
                } else {
                    // cellStarted stays true after the closing quote, so what follows up to the
                    // next separator is added as it stands: "a"b becomes ab.
                    quoted = false;
                }
            } else {
                cell.append(c);
            }
            continue;
        }
        if (c == QLatin1Char('"') && !cellStarted) {
            quoted = true;
            cellStarted = true;
        } else if (c == QLatin1Char('\t')) {
            rows.last().append(cell);
            cell.clear();
            cellStarted = false;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // A carriage return with a line feed is one break; skipping the second character
            // avoids an empty row between.
            if (c == QLatin1Char('\r') && i + 1 < rest.size() && rest.at(i + 1) == QLatin1Char('\n'))
                ++i;
            rows.last().append(cell);
            cell.clear();
            cellStarted = false;
            rows.append(QStringList());
        } else {
            cell.append(c);
            cellStarted = true;
        }
    }
    // No separator follows the last cell, so it is added here, along with whatever a quote left
    // open has gathered.
    rows.last().append(cell);
    return rows;
}

} // namespace tsubasa
