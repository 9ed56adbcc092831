// The grid helpers: the room a grid needs, titles and widths, emptying the
// selection, centred cell text and pasted spreadsheet cells.
#include "entry/GridMetrics.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace tsubasa;

namespace {

// Checks the sums of the grid helpers on plain numbers first and on real table widgets afterwards,
// so that a wrong sum can be told from a wrong reading of a widget. Shape describes a grid with no
// widget behind it and leaves all but the column widths and row heights at the defaults of
// GridShape. Grid builds a table whose cells hold their own column and row as text, which lets
// later checks see exactly which cells were changed. The case tables print a label or the input
// text when a case fails.
GridShape Shape(QVector<int> widths, QVector<int> heights = {24})
{
    GridShape shape;
    shape.ColumnWidths = std::move(widths);
    shape.RowHeights = std::move(heights);
    return shape;
}

// The text is column first, then row, so the cell at row 1, column 0 reads "0,1". The table owns
// the items given to setItem, and the caller owns the table.
std::unique_ptr<QTableWidget> Grid(int rows, int columns)
{
    auto grid = std::make_unique<QTableWidget>(rows, columns);
    // With both headers hidden, the table consists of cells, grid lines and frame alone, which is
    // what the expected sums count.
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    grid->setLineWidth(1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            grid->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1,%2").arg(c).arg(r)));
    return grid;
}

TEST(GridWidth, AddsLinesBevelAndTheScrollBarShown)
{
    struct Case {
        const char* what;
        GridShape shape;
        bool withScrollBar;
        int width;
    };
    GridShape scrolled = Shape({120, 120, 120});
    scrolled.VerticalScrollBarShown = true;
    GridShape thickBevel = Shape({120, 120, 120});
    thickBevel.BevelWidth = 2;
    GridShape noLines = Shape({120, 120, 120});
    noLines.LineWidth = 0;
    // A width is the columns, one line more than there are columns, and the bevel on both sides:
    // 360 + 4 + 2 = 366. A hidden column adds its -1 and still its line: 35 - 1 + 100 + 35 - 1 +
    // 100 = 268, and 268 + 7 + 2 = 277. A bevel of 2 adds 4 in place of 2, and a line width of 0
    // drops the 4.
    const Case cases[] = {
        {"three columns of 120", Shape({120, 120, 120}), false, 366},
        {"no scroll bar shown, none added", Shape({120, 120, 120}), true, 366},
        {"a 17-pixel scroll bar shown", scrolled, true, 383},
        {"the scroll bar left out when asked", scrolled, false, 366},
        {"hidden columns count -1", Shape({35, -1, 100, 35, -1, 100}), false, 277},
        {"a wider bevel", thickBevel, false, 368},
        {"no grid lines", noLines, false, 362},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridWidth(c.shape, c.withScrollBar), c.width) << c.what;
}

TEST(GridHeight, AddsLinesBorderAndOnlyTheScrollBarAskedFor)
{
    GridShape rows = Shape({100}, {24, 24, 24});
    EXPECT_EQ(GridHeight(rows, false), 3 * 24 + 4 + 2);
    rows.HorizontalScrollBarShown = true;
    EXPECT_EQ(GridHeight(rows, false), 78); // never with the scroll bar when not asked
    EXPECT_EQ(GridHeight(rows, true), 78 + 17);
    // Without the border its two pixels go, which leaves 72 + 4 = 76.
    rows.SingleBorder = false;
    EXPECT_EQ(GridHeight(rows, false), 76);
    // The vertical scroll bar is no part of a height.
    GridShape tall = Shape({100}, QVector<int>(16, 24));
    // The horizontal scroll bar is asked for but not marked as shown, so nothing is added for it.
    // The 17 in the sum is the lines around 16 rows, not a scroll bar.
    tall.VerticalScrollBarShown = true;
    EXPECT_EQ(GridHeight(tall, true), 16 * 24 + 17 + 2);
}

TEST(ParseColumnWidths, ReadsEveryColumnOr90)
{
    struct Case {
        QString text;
        int columns;
        QVector<int> widths;
    };
    // A part that is no number, a missing part and an empty text all give 90. Parts beyond the
    // column count are dropped, and -1 passes through because it marks a hidden column.
    const Case cases[] = {
        {QStringLiteral("35,-1,100,35,-1,100"), 6, {35, -1, 100, 35, -1, 100}},
        {QStringLiteral("35,x,100"), 3, {35, 90, 100}},
        {QStringLiteral("35"), 3, {35, 90, 90}},
        {QStringLiteral(" 35 , 40 "), 2, {35, 40}},
        {QStringLiteral("1,2,3,4"), 2, {1, 2}},
        {QString(), 2, {90, 90}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseColumnWidths(c.text, c.columns), c.widths) << c.text.toStdString();
}

TEST(CenteredTextPos, CentresAndTruncatesTowardZero)
{
    // Half of the room left over is added to the cell's corner: (120 - 100) / 2 = 10 gives x 110,
    // and (24 - 16) / 2 = 4 gives y 54. In the last case one spare pixel halves to 0, so x stays
    // 100.
    const QRect cell(100, 50, 120, 24);
    EXPECT_EQ(CenteredTextPos(cell, 100, 16), QPoint(110, 54));
    EXPECT_EQ(CenteredTextPos(cell, 140, 16), QPoint(90, 54)); // 20 wider: 10 left of the cell
    EXPECT_EQ(CenteredTextPos(cell, 123, 27), QPoint(99, 49)); // -3 / 2 is -1, not -2
    EXPECT_EQ(CenteredTextPos(cell, 119, 15), QPoint(100, 54));
}

TEST(GridOnScreen, MeasuresTheGridAsItIsLaidOut)
{
    auto roster = Grid(3, 6);
    // A width of -1 hides the column and is read back as -1, so the widget gives the same 277 as
    // this list does in the plain sum.
    SetGridColWidths(QStringLiteral("35,-1,100,35,-1,100"), *roster);
    EXPECT_TRUE(roster->isColumnHidden(1));
    EXPECT_TRUE(roster->isColumnHidden(4));
    EXPECT_EQ(ColumnWidth(*roster, 0), 35);
    EXPECT_EQ(ColumnWidth(*roster, 1), -1);
    EXPECT_EQ(ColumnWidth(*roster, 5), 100);
    EXPECT_EQ(GetGridWidth(*roster, false), 277);

    auto pad = Grid(15, 3);
    for (int c = 0; c < 3; ++c)
        SetColumnWidth(*pad, c, 120);
    SetRowHeight(*pad, 24);
    pad->resize(366, 200);
    pad->show();
    EXPECT_EQ(GetGridWidth(*pad, false), 366);
    // Fifteen rows do not fit in 200 pixels: the scroll bar counts.
    EXPECT_EQ(GetGridWidth(*pad, true), 366 + ScrollBarExtent(*pad));
    EXPECT_EQ(GetGridHeight(*pad, false), 15 * 24 + 16 + 2);
    // Three rows need 72 + 4 + 2 = 78 pixels and fit in 200. No event is processed before the next
    // call, so the measurement itself has to notice that the scroll bar is gone.
    pad->setRowCount(3);
    EXPECT_EQ(GetGridWidth(*pad, true), 366);
    // What the grid needs is what Qt needs to show it, give or take the
    // leading grid line Qt does not draw.
    pad->resize(GetGridWidth(*pad, true), GetGridHeight(*pad, false));
    // A scroll bar whose maximum is 0 has nowhere to scroll, so the whole grid is in view.
    EXPECT_EQ(pad->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(pad->verticalScrollBar()->maximum(), 0);
}

TEST(GridOnScreen, TitlesFillAsManyColumnsAsThereAre)
{
    auto grid = Grid(2, 4);
    // Six titles meet four columns: the last two are dropped, and only row 0 is written.
    SetGridTitles({QStringLiteral("番号"), QString(), QStringLiteral("氏　名"), QStringLiteral("番号"), QString(),
                   QStringLiteral("氏　名")},
                  *grid);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("番号"));
    EXPECT_EQ(grid->item(0, 1)->text(), QString());
    EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("番号"));
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("0,1"));

    SetGridTitles({QStringLiteral("A")}, *grid);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("A"));
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("氏　名")); // beyond the list: kept

    // A grid whose title row is its header gets the titles there.
    auto headed = Grid(2, 2);
    headed->horizontalHeader()->show();
    SetGridTitles({QStringLiteral("番号"), QStringLiteral("氏　名")}, *headed);
    EXPECT_EQ(headed->horizontalHeaderItem(1)->text(), QStringLiteral("氏　名"));
    EXPECT_EQ(headed->item(0, 1)->text(), QStringLiteral("1,0"));
}

TEST(ClearGridSelection, EmptiesTheSelectedRectangleOrTheCurrentCell)
{
    auto grid = Grid(5, 3);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->item(2, 0)->setFlags(Qt::NoItemFlags); // a fixed cell is never emptied
    grid->setCurrentCell(2, 1);
    // The range is given as top, left, bottom, right and the rectangle as x, y, width, height, so
    // rows 2 to 3 and columns 1 to 2 become QRect(1, 2, 2, 2).
    grid->setRangeSelected(QTableWidgetSelectionRange(2, 1, 3, 2), true);
    EXPECT_EQ(GridSelectionRect(*grid), QRect(1, 2, 2, 2));
    ClearGridSelection(*grid);
    int emptied = 0;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            emptied += grid->item(r, c)->text().isEmpty() ? 1 : 0;
    EXPECT_EQ(emptied, 4);
    EXPECT_TRUE(grid->item(3, 2)->text().isEmpty());
    EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("0,2"));
    EXPECT_EQ(grid->item(4, 1)->text(), QStringLiteral("1,4"));

    grid->clearSelection();
    // NoUpdate moves the current cell without selecting it. The selection stays empty, and the
    // call below has to fall back on the current cell.
    grid->setCurrentCell(0, 2, QItemSelectionModel::NoUpdate);
    ClearGridSelection(*grid);
    EXPECT_TRUE(grid->item(0, 2)->text().isEmpty());
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("1,0"));
}

TEST(DrawCellText, FillsTheCellAndWritesInsideIt)
{
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(16);
    painter.setFont(font);
    CellTextStyle bold;
    bold.Bold = true;
    const QRect cell(50, 5, 60, 24);
    // Ten wide characters at 16 pixels do not fit in a cell 60 wide, so the text must be cut at
    // the edges.
    DrawCellText(painter, cell, QStringLiteral("とても長い名前の生徒"), QColor(0, 0, 255), Qt::black, bold);
    painter.end();
    EXPECT_EQ(image.pixelColor(cell.topLeft()), QColor(0, 0, 255));
    // QRect::right() is left + width - 1, here 109, so this is the last pixel inside the cell and
    // not the first one beyond it.
    EXPECT_EQ(image.pixelColor(cell.right(), cell.bottom()), QColor(0, 0, 255));
    bool inked = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (!cell.contains(x, y)) {
                // ASSERT ends the test at the first stray pixel, where EXPECT would report
                // thousands of them.
                ASSERT_EQ(pixel, QColor(Qt::white)) << "drawn outside the cell at " << x << "," << y;
            } else if (pixel != QColor(0, 0, 255)) {
                inked = true;
            }
        }
    }
    EXPECT_TRUE(inked);
}

TEST(SplitPastedCells, ReadsRowsAndCellsAsSpreadsheetsCopyThem)
{
    struct Case {
        const char* what;
        QString text;
        QVector<QStringList> cells;
    };
    // A line end closes a row and does not open another, so "a\nb\n" is two rows, not three.
    // Quotes have a meaning only when they open the cell; there a doubled quote stands for one,
    // and line breaks are kept as text.
    const Case cases[] = {
        {"one cell", QStringLiteral("山田"), {{QStringLiteral("山田")}}},
        {"one copied cell with its line end", QStringLiteral("山田\n"), {{QStringLiteral("山田")}}},
        {"a block of 3 x 2",
         QStringLiteral("a\tb\r\nc\td\r\ne\tf\r\n"),
         {{QStringLiteral("a"), QStringLiteral("b")},
          {QStringLiteral("c"), QStringLiteral("d")},
          {QStringLiteral("e"), QStringLiteral("f")}}},
        {"a column", QStringLiteral("a\nb\n"), {{QStringLiteral("a")}, {QStringLiteral("b")}}},
        {"empty cells stay",
         QStringLiteral("a\t\tc\n\tb"),
         {{QStringLiteral("a"), QString(), QStringLiteral("c")}, {QString(), QStringLiteral("b")}}},
        {"a quoted cell may hold a line break",
         QStringLiteral("\"a\nb\"\tc"),
         {{QStringLiteral("a\nb"), QStringLiteral("c")}}},
        {"a quote inside a cell is text", QStringLiteral("a\"b\tc"), {{QStringLiteral("a\"b"), QStringLiteral("c")}}},
        {"a doubled quote in a quoted cell", QStringLiteral("\"a\"\"b\""), {{QStringLiteral("a\"b")}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitPastedCells(c.text), c.cells) << c.what;
}

} // namespace
