// Certificate pages: the scaling arithmetic, the drawn page, and PDF export.
#include "render/CertificateRenderer.h"
#include "render/CalibrationSheet.h"
#include "render/ItemGeometry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <climits>
#include <cmath>
#include <optional>

using namespace tsubasa;

namespace {

// ---- arithmetic ----------------------------------------------------------

struct ScaleCase {
    // The page width in device pixels and the resolution each way; the page height plays no part
    // in the scales.
    int width, dpiX, dpiY;
    long double scaleX, scaleY, fontScale;
};

TEST(PrintArithmetic, Scales)
{
    // The designer is 512 wide at 96 dpi. ScaleX is width / 512, so 4800 gives 9.375; ScaleY is
    // ScaleX x dpiY / dpiX, so half the resolution down gives 4.6875. FontScale is ScaleX x 96 /
    // dpiX: 9.375 x 96 / 600 = 1.5.
    const ScaleCase cases[] = {
        {4800, 600, 600, 9.375L, 9.375L, 1.5L},
        {4800, 600, 300, 9.375L, 4.6875L, 1.5L},
        {5120, 300, 600, 10, 20, 3.2L},
        {512, 96, 96, 1, 1, 1},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.width);
        const PrintScales s = ComputePrintScales(c.width, c.dpiX, c.dpiY);
        // The scales are long double, but the comparison works in double, so both sides are
        // narrowed first.
        EXPECT_NEAR(double(s.ScaleX), double(c.scaleX), 1e-12);
        EXPECT_NEAR(double(s.ScaleY), double(c.scaleY), 1e-12);
        EXPECT_NEAR(double(s.FontScale), double(c.fontScale), 1e-12);
    }
}

TEST(PrintArithmetic, ScaleTruncatesTowardZero)
{
    // Negative values tell truncation from rounding down: -9 x 9.375 = -84.375 must become -84,
    // not -85. They arise for items placed above the foot of the tool bar, whose 29 pixels are
    // taken off each y.
    struct Case {
        long double value, scale;
        int expected;
    } cases[] = {
        {41, 9.375L, 384},                                            // 384.375
        {10.9L, 1, 10},     {-10.9L, 1, -10}, {20 - 29, 9.375L, -84}, // an item above the background: -84.375
        {-167, 1.5L, -250},                                           // -250.5
        {449, 2, 898},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(double(c.value));
        EXPECT_EQ(ScaleTrunc(c.value, c.scale), c.expected);
    }
}

TEST(PrintArithmetic, ScaleHoldsResultsBeyondAnyPage)
{
    // Converting a value outside the range of int is undefined in C++, so the limit has to be
    // applied before the conversion. INT_MIN is widened before 29 is taken off for the same
    // reason: the subtraction would overflow as an int.
    struct Case {
        const char* what;
        long double value, scale;
        int expected;
    } cases[] = {
        {"largest int", INT_MAX, 9.375L, kDeviceLimit},
        {"smallest int above the tool bar", (long double)INT_MIN - 29, 9.375L, -kDeviceLimit},
        {"just inside", kDeviceLimit, 1, kDeviceLimit},
        {"not a number", std::nanl(""), 1, 0},
        {"infinite", HUGE_VALL, 1, kDeviceLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ScaleTrunc(c.value, c.scale), c.expected);
    }
    // The height has the opposite sign to the point size, so the largest size ends at the negative
    // limit and the smallest at the positive one.
    EXPECT_EQ(PrinterFontHeight(INT_MAX, 600), -kDeviceLimit);
    EXPECT_EQ(PrinterFontHeight(INT_MIN, 600), kDeviceLimit);
    // 999 x 600 / 72 = 8325 exactly, well inside the limit, so it passes unchanged.
    EXPECT_EQ(PrinterFontHeight(999, 600), -8325);
}

TEST(PrintArithmetic, PrinterFontHeightRoundsHalvesAwayFromZero)
{
    // The height is points x dpiY / 72 with its sign turned. The two halves are exact, 3 x 12 / 72
    // = 0.5 and 9 x 20 / 72 = 2.5; rounding to the even number would give 0 and -2 there.
    struct Case {
        int points, dpiY, expected;
    } cases[] = {
        {20, 600, -167},                                                                          // 166.67
        {20, 96, -27},   {30, 96, -40}, {12, 96, -16}, {16, 96, -21}, {14, 96, -19}, {3, 12, -1}, // exactly 0.5
        {9, 20, -3},                                                                              // exactly 2.5
        {0, 600, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << "pt at " << c.dpiY);
        EXPECT_EQ(PrinterFontHeight(c.points, c.dpiY), c.expected);
    }
}

// ---- pages drawn on an image ---------------------------------------------

constexpr int kWidth = 1024; // twice the designer's client width

QImage BlankPage(int dpiX, int dpiY, int height = 800)
{
    // A new QImage has undefined pixels, so it is filled with white before ink is looked for.
    QImage image(kWidth, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Images keep their resolution in dots per metre. 192 dpi is stored as 7559, which Qt turns
    // back into 192 when Render asks the image for its logical dpi.
    image.setDotsPerMeterX(int(std::lround(dpiX / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpiY / 0.0254)));
    return image;
}

CertificateSource FullSource()
{
    // The seven text items all have something to print, so an item missing from a page is missing
    // because of the layout and not for lack of text.
    CertificateSource source;
    source.SchoolLine = QStringLiteral("若葉市立若葉中学校長");
    source.PrincipalLine = QStringLiteral("学校長名");
    source.TermText = QStringLiteral("１学期");
    source.Era = QStringLiteral("平成");
    source.Year = 21;
    source.Month = 4;
    source.Day = 1;
    return source;
}

// Only what the caller passes is drawn: no fixed texts, no date, no term.
CertificateSource BareSource()
{
    CertificateSource source;
    source.SchoolLine.clear();
    source.PrincipalLine.clear();
    source.TermText.clear();
    // The date has no text of its own to clear. It is drawn as one text in the era label's font,
    // so striking out that font removes the whole date. The term has to be emptied instead,
    // because it prints even when struck out.
    source.Layout.DateLabels[DatePart::Era].Font.StrikeOut = true;
    return source;
}

QImage Render(const CertificateSource& source, QImage page, const QString& grade = QStringLiteral("第１学年２組"),
              const QString& name = QStringLiteral("山田　太郎"),
              const QString& body = QStringLiteral("本期間 学級委員 であることを認証する"))
{
    // The page comes in by value, so the painter draws on this function's own image and a blank
    // kept by the caller stays blank.
    QPainter painter(&page);
    const PrintScales scales = ComputePrintScales(page.width(), page.logicalDpiX(), page.logicalDpiY());
    DrawCertificatePage(painter, source, scales, grade, name, body);
    // The painter must let go of the image before it is returned, as Qt does not allow the image
    // to be handed on freely while it is being painted on.
    painter.end();
    return page;
}

// Bounding box of the pixels that match, within region (the whole page when empty).
template <typename Match>
QRect BoxOf(const QImage& image, Match match, QRect region = {})
{
    // An omitted region means the whole page; a given one is clipped to the page, so no pixel
    // outside the image is read.
    if (region.isNull())
        region = image.rect();
    region &= image.rect();
    // The bounds start turned inside out. If nothing matches they stay so, left > right, and the
    // result is a null QRect that callers test with isValid().
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (match(image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return left > right ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

bool IsInk(QRgb p)
{
    // The grey edges that smoothing leaves around a glyph count as ink when they are dark enough;
    // faint ones do not.
    return qGray(p) < 160;
}

// The top-left corner of an item's text on a page at twice the designer's size.
QRect TextCorner(QPoint designerPos)
{
    // Designer positions are counted from above the tool bar, so its height comes off y before
    // doubling. With the 29-pixel bar, (100, 129) becomes (200, 200). The 80 x 32 box covers the
    // start of a text, not its full length.
    return QRect(designerPos.x() * 2, (designerPos.y() - kToolBarHeight) * 2, 80, 32);
}

struct StrikeCase {
    const char* what;
    int item;           // 0-4 the certificate texts in record order, 5 the date (era label), 6 the term
    bool printedAnyway; // the term is printed even when struck out
};

// The positions are taken from an untouched layout, so the place searched stays the same when the
// item is struck out. The era label's position counts from the date panel, which is why the two
// are added.
QRect ItemCorner(const CertificateLayout& layout, int item)
{
    if (item < 5)
        return TextCorner(layout.Labels[kCertificateTexts[item]].Pos);
    if (item == 5)
        return TextCorner(layout.DatePanelPos + layout.DateLabels[DatePart::Era].Pos);
    return TextCorner(layout.Term.Pos);
}

// Returns a reference into the layout passed in, so the caller can change the font in place. The
// era label's font stands for the whole date.
LayoutFont& ItemFont(CertificateLayout& layout, int item)
{
    if (item < 5)
        return layout.Labels[kCertificateTexts[item]].Font;
    return item == 5 ? layout.DateLabels[DatePart::Era].Font : layout.Term.Font;
}

TEST(CertificatePage, StrikeOutLeavesAnItemOff)
{
    const StrikeCase cases[] = {
        {"grade and class", 0, false}, {"name", 1, false}, {"body text", 2, false}, {"school line", 3, false},
        {"principal line", 4, false},  {"date", 5, false}, {"term", 6, true},
    };
    const CertificateLayout plain;
    const QImage full = Render(FullSource(), BlankPage(192, 192));
    // Each item must show ink on the full page first; without that, an empty corner below would
    // prove nothing.
    for (int item = 0; item <= 6; ++item)
        ASSERT_TRUE(BoxOf(full, IsInk, ItemCorner(plain, item)).isValid()) << "item " << item << " not drawn";

    for (const StrikeCase& c : cases) {
        SCOPED_TRACE(c.what);
        CertificateSource source = FullSource();
        ItemFont(source.Layout, c.item).StrikeOut = true;
        const QImage page = Render(source, BlankPage(192, 192));
        // The other items are checked as well, so striking out one text cannot take a neighbour
        // with it unnoticed.
        for (int item = 0; item <= 6; ++item) {
            // The struck item is expected only if it is the term; the rest are always expected.
            const bool expected = item != c.item || c.printedAnyway;
            EXPECT_EQ(BoxOf(page, IsInk, ItemCorner(plain, item)).isValid(), expected) << "item " << item;
        }
    }
}

struct TextPlaceCase {
    int dpiX, dpiY;
    QPoint corner; // where the text's top-left must fall
    int em;        // the font's pixel size on the page
};

// The text hangs from its top-left corner (not from its baseline), at the
// font size scaled to the page, in the item's colour.
TEST(CertificatePage, TextHangsFromItsCornerAtTheScaledSize)
{
    // The em is points x dpiY / 72 x font scale: 30 pt at 192 dpi is 80 pixels, and at 96 dpi it
    // is 40 x 2, again 80. At 192 x 96 the font scale is 1 and the height 40, while y falls to
    // (129 - 29) x 1 = 100.
    const TextPlaceCase cases[] = {
        {192, 192, {200, 200}, 80}, // 30 pt at 192 dpi, font scale 1
        {96, 96, {200, 200}, 80},   // 30 pt at 96 dpi, font scale 2
        {192, 96, {200, 100}, 40},  // half the resolution down: half the height
    };
    for (const TextPlaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpiX << "x" << c.dpiY);
        CertificateSource source = BareSource();
        // 129 lies 100 below the foot of the tool bar, which gives round numbers for the corner.
        source.Layout.Labels[CertificateText::Name].Pos = QPoint(100, 129);
        source.Layout.Labels[CertificateText::Name].Font.SetSizePt(30);
        source.Layout.Labels[CertificateText::Name].Font.Color = 255; // red, as 0x00BBGGRR
        const QImage page = Render(source, BlankPage(c.dpiX, c.dpiY), QString(), QStringLiteral("田"), QString());

        // Anything not pure white counts here, so the faint outer edges of the glyph are within
        // the box too.
        const QRect ink = BoxOf(page, [](QRgb p) { return p != qRgb(255, 255, 255); });
        ASSERT_TRUE(ink.isValid());
        // A text placed by its baseline would have its ink above this corner. The upper bounds
        // leave room for the blank margin that a font keeps around a glyph: 32 pixels down and 16
        // across for an 80-pixel em.
        EXPECT_GE(ink.top(), c.corner.y());
        EXPECT_LE(ink.top(), c.corner.y() + c.em * 2 / 5);
        EXPECT_GE(ink.left(), c.corner.x() - 2);
        EXPECT_LE(ink.left(), c.corner.x() + c.em / 5);
        EXPECT_GE(ink.height(), c.em * 3 / 5);
        EXPECT_LE(ink.height(), c.em);

        // Only nearly pure red counts, since the smoothed edges are pink. Blue here would mean
        // that the colour's bytes were read in the wrong order.
        const QRect strong = BoxOf(page, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; });
        EXPECT_TRUE(strong.isValid()) << "text not drawn in the item's colour";
    }
}

// ---- where the items were drawn --------------------------------------------

TEST(ItemGeometry, TheDatesNumbersAreFoundInTheTextAsPrinted)
{
    // Year 1 of an era is written 元 and not as a digit, and kanji years of the western calendar go
    // digit by digit while months and days use 十. The three numbers therefore differ in length,
    // and a fixed position in the text would not find them.
    const struct {
        const char* era;
        int year, month, day;
        Numerals numerals;
        const char *year_, *month_, *day_;
    } cases[] = {
        {"令和", 8, 12, 18, Numerals::Arabic, "8", "12", "18"},
        {"令和", 1, 4, 1, Numerals::Arabic, "元", "4", "1"},
        {"平成", 31, 4, 30, Numerals::FullWidth, "３１", "４", "３０"},
        {"令和", 1, 5, 10, Numerals::Kanji, "元", "五", "十"},
        {"西暦", 2026, 11, 23, Numerals::Kanji, "二〇二六", "十一", "二十三"},
        {"西暦", 2026, 1, 2, Numerals::Arabic, "2026", "1", "2"},
    };
    for (const auto& c : cases) {
        const QString era = QString::fromUtf8(c.era);
        SCOPED_TRACE(era.toStdString() + " " + std::to_string(c.year));
        const DateTextSpans spans = DateSpans(era, c.year, c.month, c.day, c.numerals);
        // The spans are positions in a text, so that text must be the very one that gets printed,
        // or they would point at the wrong characters.
        EXPECT_EQ(spans.Text, DateText(era, c.year, c.month, c.day, c.numerals));
        const auto number = [&spans](DateField field) {
            const DateTextSpans::Span span = spans.Numbers[std::size_t(field)];
            return spans.Text.mid(span.From, span.Length);
        };
        EXPECT_EQ(number(DateField::Year), QString::fromUtf8(c.year_));
        EXPECT_EQ(number(DateField::Month), QString::fromUtf8(c.month_));
        EXPECT_EQ(number(DateField::Day), QString::fromUtf8(c.day_));
    }
}

// The box of each text holds its ink, and the box of each number of the
// date the ink of that number, across a line or down a column.
TEST(ItemGeometry, EachBoxHoldsTheInkDrawnForIt)
{
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        CertificateSource source = BareSource();
        LayoutFont& date = source.Layout.DateLabels[DatePart::Era].Font;
        // BareSource strikes the date out; this case needs it drawn.
        date.StrikeOut = false;
        date.Vertical = vertical;
        source.Layout.DatePanelPos = QPoint(40, 40);
        source.Layout.DateNumerals = vertical ? Numerals::Kanji : Numerals::Arabic;
        source.Era = QStringLiteral("令和");
        source.Year = 8;
        source.Month = 12;
        source.Day = 18;
        source.Layout.Labels[CertificateText::Name].Font.Vertical = vertical;
        source.Layout.Labels[CertificateText::Name].Pos = QPoint(300, 60);
        // Taller than the usual test page, to give the columns of vertical text room.
        const QImage blank = BlankPage(192, 192, 1600);
        const PrintScales scales = ComputePrintScales(blank.width(), 192, 192);
        // Preparing works out places, fonts and visibility without painting. ItemRects measures
        // from the same result that DrawPreparedPage paints from, so box and ink can be compared.
        const PageDrawing drawing = PreparePageDrawing(source, scales, 192);
        const QString name = QStringLiteral("山田　太郎");
        const PageItemRects rects = ItemRects(drawing, QString(), name, QString(),
                                              DateSpans(source.Era, 8, 12, 18, source.Layout.DateNumerals));
        // Paints one item on an empty page: it copies the prepared drawing, hides everything and
        // lets the caller show one item again. The ink found then belongs to that item, with no
        // neighbour inside its box.
        const auto drawnAlone = [&](const std::function<void(PageDrawing&)>& keep) {
            PageDrawing only = drawing;
            for (PageText& text : only.Labels)
                text.Visible = false;
            only.Date.Visible = false;
            keep(only);
            QImage page = blank;
            QPainter painter(&page);
            DrawPreparedPage(painter, only, QString(), name, QString());
            return page;
        };
        const auto isInk = [](QRgb p) { return qGray(p) < 128; };
        const QImage namePage = drawnAlone([](PageDrawing& d) { d.Labels[CertificateText::Name].Visible = true; });
        const QRect nameInk = BoxOf(namePage, isInk);
        ASSERT_TRUE(nameInk.isValid());
        EXPECT_TRUE(rects.Labels[CertificateText::Name].contains(nameInk));
        // The box starts at the text's own position, so it includes the blank margin before the
        // first stroke.
        EXPECT_EQ(rects.Labels[CertificateText::Name].topLeft(), drawing.Labels[CertificateText::Name].Pos);

        const QImage datePage = drawnAlone([](PageDrawing& d) { d.Date.Visible = true; });
        const QRect dateInk = BoxOf(datePage, isInk);
        ASSERT_TRUE(dateInk.isValid());
        EXPECT_TRUE(rects.Date.contains(dateInk));
        // Holds the box of the number before, to show that year, month and day follow each other
        // without overlapping. It is null for the year, which has nothing before it.
        QRect before;
        for (DateField field : kDateFields) {
            SCOPED_TRACE(int(field));
            const QRect number = rects.DateNumbers[std::size_t(field)];
            ASSERT_FALSE(number.isEmpty());
            EXPECT_TRUE(rects.Date.contains(number));
            EXPECT_TRUE(BoxOf(datePage, isInk, number).isValid()) << "its number is drawn there";
            if (!before.isNull()) {
                EXPECT_FALSE(before.intersects(number));
                // Reading order runs down the column for vertical text and to the right for
                // horizontal text.
                EXPECT_TRUE(vertical ? number.top() >= before.bottom() : number.left() >= before.right());
            }
            before = number;
        }
        // The source was given neither a seal nor a term, so their boxes must be empty and not sit
        // at the layout's default places.
        EXPECT_TRUE(rects.Seal.isEmpty()) << "no seal picture";
        EXPECT_TRUE(rects.Term.isEmpty()) << "no term text";
    }
}

struct PictureCase {
    const char* what;
    int dpiX, dpiY;
    QSize seal; // empty: no seal
    bool background;
    QRect sealRect;
    QRect backgroundRect;
};

// Takes a little tolerance for drawing, yet stays far enough from white and from the blue
// background to tell them apart.
bool IsRed(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}
bool IsBlue(QRgb p)
{
    return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
}

QImage Filled(QSize size, Qt::GlobalColor colour)
{
    // One flat colour, so a picture stretched to another size keeps its colour and its outer edge
    // can be measured exactly.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The seal takes its width from the control and its height from the picture's own proportions. At
// scale 2 it starts at (768, (100 - 29) x 2 = 142) and is 65 x 2 = 130 wide; a 100 x 200 picture
// makes it 260 high. With half the resolution down, y and height halve to 71 and 130 while the
// width stays.
TEST(CertificatePage, PicturesAreStretchedIntoTheirPlaces)
{
    // Seal control at (384, 100), 65 x 60 on the designer.
    const PictureCase cases[] = {
        {"a 100 x 200 seal prints twice as high as wide", 192, 192, {100, 200}, false, {768, 142, 130, 260}, {}},
        {"a square seal prints square whatever the control's height",
         192,
         192,
         {100, 100},
         false,
         {768, 142, 130, 130},
         {}},
        {"half the resolution down halves the seal's dots", 192, 96, {100, 200}, false, {768, 71, 130, 130}, {}},
        {"the background fills the area under the tool bar", 192, 192, {}, true, {}, {0, 0, 1024, 728}},
        {"the background follows the vertical scale", 192, 96, {}, true, {}, {0, 0, 1024, 364}},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        CertificateSource source = BareSource();
        source.Layout.SealPos = QPoint(384, 100);
        if (!c.seal.isEmpty())
            source.Seal = Filled(c.seal, Qt::red);
        // 10 x 7 pixels are far smaller than the area and of other proportions than 512 x 364, so
        // the exact rectangle shows that the background is stretched and not tiled or fitted.
        if (c.background)
            source.Background = Filled({10, 7}, Qt::blue);
        const QImage page = Render(source, BlankPage(c.dpiX, c.dpiY), QString(), QString(), QString());
        // A picture that is not set leaves no pixels of its colour, and BoxOf's null rectangle
        // then equals the empty one in the case.
        EXPECT_EQ(BoxOf(page, IsRed), c.sealRect);
        EXPECT_EQ(BoxOf(page, IsBlue), c.backgroundRect);
    }
}

// Places and sizes at the bounds a layout file may hold land where the
// arithmetic says, however far off the page; values no file can hold (set
// in code) are held at the device limit instead of overflowing.
TEST(CertificatePage, PlacesAtTheLayoutBoundsAreWorkedOutExactly)
{
    const PrintScales scales = ComputePrintScales(4800, 600, 600); // 9.375, font scale 1.5
    CertificateSource source = FullSource();
    CertificateLayout& layout = source.Layout;
    layout.Labels[CertificateText::GradeClass].Pos = QPoint(kMaxLayoutCoordinate, kMinLayoutCoordinate);
    layout.Labels[CertificateText::GradeClass].Font.SetSizePt(kMaxFontPoints);
    layout.DateLabels[DatePart::Era].Pos = QPoint(kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    layout.DateLabels[DatePart::Era].Font.SetSizePt(kMinFontPoints);
    layout.SealPos = QPoint(kMaxLayoutCoordinate, kMinLayoutCoordinate);
    source.Seal = QImage(10, 10, QImage::Format_RGB32);

    const PageDrawing drawing = PreparePageDrawing(source, scales, 600);
    const PageText& grade = drawing.Labels[CertificateText::GradeClass];
    EXPECT_TRUE(grade.Visible);
    // The fractions are dropped towards zero on both sides of it: 307190.6 becomes 307190 and
    // -307471.9 becomes -307471.
    EXPECT_EQ(grade.Pos, QPoint(307190, -307471));       // 32767 x 9.375; (-32768 - 29) x 9.375
    // 8325 x 1.5 is 12487.5 and is cut to 12487; the size in dots is rounded first and scaled
    // afterwards.
    EXPECT_EQ(grade.Font.pixelSize(), 12487);            // 999 pt: 8325 dots x 1.5
    // Panel and label are added before scaling: (32767 + 120) x 9.375 = 308315.6, and (32767 + 225
    // - 29) x 9.375 = 309028.1.
    EXPECT_EQ(drawing.Date.Pos, QPoint(308315, 309028)); // panel (120, 225) plus the era label
    EXPECT_EQ(drawing.Date.Font.pixelSize(), 12);        // 1 pt: 8 dots x 1.5
    // Cutting 65 x 9.375 = 609.4 on its own would give 609, so the size is not simply the
    // truncated product. The 10 x 10 picture makes the height equal to the width.
    EXPECT_EQ(drawing.SealRect, QRect(307190, -307471, 610, 610));

    layout.Labels[CertificateText::Name].Pos = QPoint(INT_MIN, INT_MAX);
    layout.Labels[CertificateText::Name].Font.Height = INT_MIN;
    // The panel is at the largest int and the era label still has a positive offset, so adding the
    // two as ints would overflow before any scaling.
    layout.DatePanelPos = QPoint(INT_MAX, INT_MAX);
    layout.SealPos = QPoint(INT_MAX, INT_MIN);
    const PageDrawing far = PreparePageDrawing(source, scales, 600);
    EXPECT_EQ(far.Labels[CertificateText::Name].Pos, QPoint(-kDeviceLimit, kDeviceLimit));
    EXPECT_EQ(far.Labels[CertificateText::Name].Font.pixelSize(), kDeviceLimit);
    EXPECT_EQ(far.Date.Pos, QPoint(kDeviceLimit, kDeviceLimit));
    EXPECT_EQ(far.SealRect.topLeft(), QPoint(kDeviceLimit, -kDeviceLimit));
    QImage page(64, 64, QImage::Format_RGB32);
    QPainter painter(&page);
    // No pixel is looked at; drawing places and font sizes at the device limit only has to come to
    // an end without failing.
    DrawPreparedPage(painter, far, QStringLiteral("第１学年１組"), QStringLiteral("山田"), QString());
}

// ---- source preparation --------------------------------------------------

enum class File { None, Good, Broken };

// None writes nothing, so the path names a file that does not exist. A failed assertion in here
// ends only this helper, and the caller carries on with the file missing.
void WritePicture(const QString& path, File kind, QSize size)
{
    if (kind == File::Good) {
        // The format is given explicitly, so BMP data also goes into the background's .jpg name.
        // Its loading therefore cannot depend on the name's ending.
        ASSERT_TRUE(Filled(size, Qt::red).save(path, "BMP"));
    } else if (kind == File::Broken) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the bytes contain zeros, where a plain C string would end.
        // The filler after them makes the file long enough not to be merely empty.
        f.write(QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) + QByteArray(200, 'x'));
    }
}

TEST(CertificateSource, PicturesAreLoadedWhenPresent)
{
    struct Case {
        const char* what;
        File seal, background;
        bool ok;
    } cases[] = {
        {"no pictures at all is no error", File::None, File::None, true},
        {"both pictures load", File::Good, File::Good, true},
        {"a seal that cannot be read stops the run", File::Broken, File::Good, false},
        {"a background that cannot be read stops the run", File::Good, File::Broken, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own for each case, so a picture written for one case is not found by the
        // next.
        QTemporaryDir dir;
        IniData data;
        data.SchoolLine = QStringLiteral("若葉中学校長");
        data.PrincipalLine = QStringLiteral("校長 太郎");
        data.Term = QStringLiteral("２学期");
        data.Era = QStringLiteral("令和");
        data.Year = 7;
        data.Month = 3;
        data.Day = 19;
        const QString sealPath = dir.filePath(QStringLiteral("stamp.bmp"));
        data.BackgroundFile = dir.filePath(QStringLiteral("背景.jpg"));
        WritePicture(sealPath, c.seal, {100, 200});
        WritePicture(data.BackgroundFile, c.background, {64, 40});
        CertificateLayout layout;
        layout.SealPos = QPoint(7, 8);

        CertificateSource source;
        // A marker from an earlier preparation, to see whether a failure changes the source.
        source.SchoolLine = QStringLiteral("前の値");
        QString error;
        ASSERT_EQ(PrepareCertificateSource(data, layout, sealPath, &source, &error), c.ok);
        if (!c.ok) {
            EXPECT_FALSE(error.isEmpty());
            // On failure the old source is left as it was. A caller can show the error and still
            // hold usable values, not a half-filled mixture.
            EXPECT_EQ(source.SchoolLine, QStringLiteral("前の値"));
            continue;
        }
        // An image that was never loaded has the size 0 x 0, which is what a missing file must
        // give without an error.
        EXPECT_EQ(source.Seal.size(), c.seal == File::Good ? QSize(100, 200) : QSize(0, 0));
        EXPECT_EQ(source.Background.size(), c.background == File::Good ? QSize(64, 40) : QSize(0, 0));
        EXPECT_EQ(source.SchoolLine, data.SchoolLine);
        EXPECT_EQ(source.PrincipalLine, data.PrincipalLine);
        EXPECT_EQ(source.TermText, data.Term);
        EXPECT_EQ(source.Era, data.Era);
        EXPECT_EQ(source.Year, 7);
        EXPECT_EQ(source.Month, 3);
        EXPECT_EQ(source.Day, 19);
        EXPECT_EQ(source.Layout.SealPos, QPoint(7, 8));
    }
}

// ---- PDF export ----------------------------------------------------------

PrintQueue FiveEntries()
{
    // The names end in the entry's number, so the text of a finished PDF tells which entries were
    // printed.
    PrintQueue queue;
    for (int i = 1; i <= 5; ++i)
        queue.Add(QStringLiteral("第１学年%1組").arg(i), QStringLiteral("生徒名前%1").arg(i),
                  QStringLiteral("本期間 委員 であることを認証する"));
    return queue;
}

QString RunTool(const QString& program, const QStringList& args)
{
    // Runs the program to its end and returns what it printed. A program that cannot start, takes
    // over a minute or ends with an error gives a null string, which callers see as empty output
    // and report as a failed expectation.
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PdfPages(const QString& path)
{
    // Reads the number after the six characters of "Pages:". If the tool failed or the line is
    // absent the result is -1, which no expected page count matches.
    const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

struct RangeCase {
    // The range as set in the queue; it may lie partly or wholly outside the entries.
    int from, to;
    std::optional<std::pair<int, int>> printed; // entries (1-based) on the pages; none: nothing printed
};

// ---- text that runs off the page -----------------------------------------

TEST(OverflowingText, TellsWhichTextsOfWhichPagesRunPastTheEdge)
{
    // Forty and sixty wide characters are too long for the page at the built-in font sizes. Entry
    // 1 fits, entry 2 has the long name, entry 3 the long body and entry 4 both.
    const QString longName = QString(40, QChar(0x5C71)); // 山 x 40
    const QString longBody = QStringLiteral("本期間 ") + QString(60, QChar(0x59D4))
                             + QStringLiteral(" であることを認証する");
    PrintQueue queue;
    queue.Add(QStringLiteral("第１学年１組"), QStringLiteral("山田　太郎"),
              QStringLiteral("本期間 委員 であることを認証する"));
    queue.Add(QStringLiteral("第１学年２組"), longName, QStringLiteral("本期間 委員 であることを認証する"));
    queue.Add(QStringLiteral("第２学年１組"), QStringLiteral("川田　花子"), longBody);
    queue.Add(QStringLiteral("第３学年１組"), longName, longBody);
    queue.FromPage = 1;
    queue.ToPage = queue.Count();

    // A page as a printer and the PDF have it: the same places at any size.
    for (const PageArea& area : {PageArea{QSize(kWidth, 800), 192, 192, {}}, PdfPageArea()}) {
        SCOPED_TRACE(area.Size.width());
        const QVector<OverflowingPage> pages = FindOverflowingPages(FullSource(), queue, area);
        // The loop is left here if the number is wrong, since the lines below index the first
        // three pages.
        ASSERT_EQ(pages.size(), 3);
        // Page numbers count from 1 in the queue, so the second entry is page 2 although it comes
        // first in the result.
        EXPECT_EQ(pages[0].Page, 2);
        EXPECT_EQ(pages[0].Grade, QStringLiteral("第１学年２組"));
        EXPECT_EQ(pages[0].Name, longName);
        EXPECT_EQ(pages[0].Items, QVector<PageItem>{PageItem::Name});
        EXPECT_EQ(pages[1].Page, 3);
        EXPECT_EQ(pages[1].Items, QVector<PageItem>{PageItem::Body});
        EXPECT_EQ(pages[2].Page, 4);
        EXPECT_EQ(pages[2].Items, (QVector<PageItem>{PageItem::Name, PageItem::Body}));
    }

    // Only the chosen range is looked at.
    queue.FromPage = 3;
    // Entry 3 alone is in range now, and of the three that overflow it is the one found.
    queue.ToPage = 3;
    EXPECT_EQ(FindOverflowingPages(FullSource(), queue, PdfPageArea()).size(), 1);

    // What the check calls cut is cut on the drawn page: ink reaches the
    // right edge exactly for the name that runs off.
    const QImage fits = Render(FullSource(), BlankPage(192, 192), queue.Entries[0].Grade, queue.Entries[0].Name,
                               queue.Entries[0].Body);
    const QImage cut = Render(FullSource(), BlankPage(192, 192), queue.Entries[1].Grade, queue.Entries[1].Name,
                              queue.Entries[1].Body);
    // The last column of pixels on the page. A text that fits leaves it white, while one cut off
    // by the edge still has strokes there.
    const QRect rightEdge(kWidth - 1, 0, 1, 800);
    EXPECT_FALSE(BoxOf(fits, IsInk, rightEdge).isValid());
    EXPECT_TRUE(BoxOf(cut, IsInk, rightEdge).isValid());
}

// An export measures its pages as it draws them, a long run in two parts
// each in a thread of its own: it tells the pages the whole run's check
// tells, with their page numbers in the whole run.
TEST(OverflowingText, TheExportTellsThePagesItCut)
{
    const QString body = QStringLiteral("本期間 委員 であることを認証する");
    const QString tooLong(40, QChar(0x5C71));
    PrintQueue longRun;
    for (int i = 1; i <= 40; ++i) {
        // Two pages near the ends and one in between, so a long run divided in two has cut pages
        // in both its early and its late pages.
        const bool cut = i == 2 || i == 30 || i == 40;
        longRun.Add(QStringLiteral("第１学年%1組").arg(i), cut ? tooLong : QStringLiteral("山田　太郎"), body);
    }
    struct Case {
        const char* what;
        bool vertical;
        int from, to;
    };
    // The range 2 to 38 would show page numbers counted from the start of the range instead of the
    // queue, since page 30 would be told as 29. The range 3 to 29 lies between the cut pages 2 and
    // 30, so nothing may be told.
    const Case cases[] = {
        {"horizontal, two parts", false, 1, 40}, {"vertical, one part", true, 1, 40},
        {"horizontal, short run", false, 1, 3},  {"a range past the first page", false, 2, 38},
        {"no page is cut", false, 3, 29},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CertificateSource source = FullSource();
        source.Layout.Labels[CertificateText::Name].Font.Vertical = c.vertical;
        // Confirms that the layout really takes the intended way, because vertical text is what
        // decides here whether a long run is divided.
        ASSERT_EQ(HasVerticalText(source.Layout), c.vertical);
        PrintQueue queue = longRun;
        queue.FromPage = c.from;
        queue.ToPage = c.to;
        // The check that draws nothing gives the expected answer, over the same page area the PDF
        // uses for this layout.
        const QVector<OverflowingPage> expected = FindOverflowingPages(source, queue, PdfPageArea(source.Layout));
        // Starts with a record from no real run. The export has to clear the list first, or page
        // 99 would remain in it, even in the case where nothing is cut.
        QVector<OverflowingPage> found{{99, QStringLiteral("left over"), QString(), {PageItem::Name}, QString()}};
        ASSERT_TRUE(ExportPdf(dir.filePath(QStringLiteral("out.pdf")), source, queue, {}, QString(), &found).ok);
        ASSERT_EQ(found.size(), expected.size());
        for (int i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].Page, expected[i].Page);
            EXPECT_EQ(found[i].Grade, expected[i].Grade);
            EXPECT_EQ(found[i].Items, expected[i].Items);
            // The export also records texts missing from the page, and those must agree with the
            // check as well.
            EXPECT_EQ(found[i].Missing, expected[i].Missing);
        }
    }

    // A cancelled run tells nothing.
    PrintQueue queue = longRun;
    queue.FromPage = 1;
    queue.ToPage = 40;
    QVector<OverflowingPage> found;
    // Returning false from the progress function at its first call stops the run. The pages cut so
    // far are not told, since the result would cover only a part of the range.
    const PrintRunResult cancelled = ExportPdf(
        dir.filePath(QStringLiteral("cancelled.pdf")), FullSource(), queue, [](int, int) { return false; }, QString(),
        &found);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(found.isEmpty());
}

TEST(OverflowingText, EveryItemMovedOffThePageIsNamed)
{
    CertificateSource source = FullSource();
    CertificateLayout& layout = source.Layout;
    // The pointers lead into this source's layout, so moving a place through one changes what the
    // next check sees. The source has to stay alive and in place while they are used.
    const std::pair<PageItem, QPoint*> places[] = {
        {PageItem::GradeClass, &layout.Labels[CertificateText::GradeClass].Pos},
        {PageItem::Name, &layout.Labels[CertificateText::Name].Pos},
        {PageItem::Body, &layout.Labels[CertificateText::Body].Pos},
        {PageItem::School, &layout.Labels[CertificateText::School].Pos},
        {PageItem::Principal, &layout.Labels[CertificateText::Principal].Pos},
        {PageItem::Term, &layout.Term.Pos},
        {PageItem::Date, &layout.DatePanelPos},
    };
    PrintQueue queue = FiveEntries();
    queue.FromPage = 1;
    queue.ToPage = 1;
    // With all texts inside at the start, an item found later can only come from the one move
    // made.
    ASSERT_TRUE(FindOverflowingPages(source, queue, PdfPageArea()).isEmpty()) << "the built-in layout fits";
    for (const auto& [item, place] : places) {
        // Kept so that the item goes back before the next is moved; otherwise the list would grow
        // with each round.
        const QPoint before = *place;
        // Over the right edge, over the left edge and below the foot. Five pixels from the right
        // is enough, because the texts are wider than that.
        for (const QPoint off :
             {QPoint(kClientWidth - 5, before.y()), QPoint(-40, before.y()), QPoint(before.x(), 2000)}) {
            *place = off;
            const QVector<OverflowingPage> pages = FindOverflowingPages(source, queue, PdfPageArea());
            ASSERT_EQ(pages.size(), 1) << int(item) << " at " << off.x() << "," << off.y();
            EXPECT_EQ(pages[0].Items, QVector<PageItem>{item}) << int(item);
        }
        *place = before;
    }
}

// The printer's correction moves the texts on the printable area: a text
// that only just fits runs off once the page is moved towards its edge.
TEST(OverflowingText, ThePrintersCorrectionIsCountedIn)
{
    CertificateSource source = FullSource();
    PrintQueue queue = FiveEntries();
    queue.FromPage = queue.ToPage = 1;
    const PageArea area = PdfPageArea();
    // The grade-and-class line as high as it fits.
    QPoint& place = source.Layout.Labels[CertificateText::GradeClass].Pos;
    // Zero is above the foot of the tool bar, so the line starts off the page. It is moved down a
    // designer pixel at a time until the check is content, and 300 keeps the loop from running on
    // for ever.
    place.setY(0);
    while (!FindOverflowingPages(source, queue, area).isEmpty() && place.y() < 300)
        place.ry()++;
    // Shows that the loop ended because the line fits and not because it reached its bound.
    ASSERT_LT(place.y(), 300);
    // One designer pixel on A4 landscape is 297 / 512, about 0.6 mm, so the line has less than
    // that to spare and 2 mm up must push it over the edge.
    const QVector<OverflowingPage> up = FindOverflowingPages(source, queue, area,
                                                             OffsetOnDevice({0, -20}, area.DpiX, area.DpiY));
    ASSERT_EQ(up.size(), 1) << "2 mm up";
    EXPECT_EQ(up[0].Items, QVector<PageItem>{PageItem::GradeClass});
    // Moving down takes the line away from its edge, so the sign of the correction matters and not
    // just its size.
    EXPECT_TRUE(FindOverflowingPages(source, queue, area, OffsetOnDevice({0, 20}, area.DpiX, area.DpiY)).isEmpty())
        << "2 mm down";
}

TEST(OverflowingText, TheWarningNamesPageGradeClassNameAndText)
{
    // No overflowing pages give an empty text, which lets a caller use the text itself to decide
    // whether to warn.
    EXPECT_TRUE(OverflowWarning({}).isEmpty());
    const QString one = OverflowWarning(
        {{2, QStringLiteral("第１学年２組"), QStringLiteral("山田　太郎"), {PageItem::Name, PageItem::Body}, {}}});
    EXPECT_EQ(one, QStringLiteral("次の認証状は、文字が用紙の端からはみ出します。はみ出した部分は印刷されません。\n"
                                  "\n　2 ページ　第１学年２組　山田　太郎（氏名・本文）"));

    QVector<OverflowingPage> many;
    // Three more than the ten that are listed, so the closing line must say 13 - 10 = 3 and page
    // 11 must not be named.
    for (int page = 1; page <= 13; ++page)
        many.append({page, QStringLiteral("第１学年１組"), QStringLiteral("生徒%1").arg(page), {PageItem::Date}, {}});
    const QString listed = OverflowWarning(many);
    EXPECT_TRUE(listed.contains(QStringLiteral("10 ページ　第１学年１組　生徒10（日付）")));
    EXPECT_FALSE(listed.contains(QStringLiteral("生徒11")));
    EXPECT_TRUE(listed.endsWith(QStringLiteral("\n　ほか 3 枚")));
}

TEST(ExportPdf, PrintsTheChosenPages)
{
    // Ends outside the queue are pulled in: 4 to 9 prints 4 and 5, and 0 to 1 prints 1. A reversed
    // range or one wholly past the end leaves no page and is refused.
    const RangeCase cases[] = {
        {2, 4, std::pair{2, 4}}, {3, 3, std::pair{3, 3}}, {1, 5, std::pair{1, 5}},
        {4, 9, std::pair{4, 5}}, // a range past the queue stops at its end
        {0, 1, std::pair{1, 1}}, {4, 2, std::nullopt},    {6, 8, std::nullopt},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "-" << c.to);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("認証状.pdf"));
        PrintQueue queue = FiveEntries();
        queue.FromPage = c.from;
        queue.ToPage = c.to;
        const PrintRunResult result = ExportPdf(path, FullSource(), queue);
        // An empty range is a failure with a message, and no file is made, so the user is not left
        // with an empty PDF.
        if (!c.printed) {
            EXPECT_FALSE(result.ok);
            EXPECT_FALSE(result.message.isEmpty());
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        const auto [first, last] = *c.printed;
        EXPECT_EQ(result.pagesPrinted, last - first + 1);
        EXPECT_EQ(PdfPages(path), last - first + 1);
        // The dash sends the text to standard output, where RunTool picks it up.
        const QString text = RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(text.contains(QStringLiteral("生徒名前%1").arg(i)), i >= first && i <= last) << "entry " << i;
        // The date stands once on each page, so counting it shows that each page was drawn in full
        // and none twice.
        EXPECT_EQ(text.count(QStringLiteral("平成 21 年 4 月 1 日")), last - first + 1);
        EXPECT_TRUE(text.contains(QStringLiteral("若葉市立若葉中学校"))) << text.toStdString();
    }
}

TEST(ExportPdf, PageIsA4Landscape)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a4.pdf"));
    PrintQueue queue = FiveEntries();
    queue.ToPage = 1;
    ASSERT_TRUE(ExportPdf(path, FullSource(), queue).ok);
    const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
    // 297 x 210 mm is 841.9 x 595.3 points; the pattern allows 841 or 842 because the exact figure
    // depends on how the page size was rounded.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts"))))
        << info.toStdString();
    // A PDF file is titled 認証状 (and its data file's name, when the export is given it).
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+認証状\n")))) << info.toStdString();
}

TEST(ExportPdf, FailuresAndCancelLeaveNoFileBehind)
{
    QTemporaryDir dir;
    PrintQueue queue = FiveEntries();
    queue.ToPage = 3;

    // The folder in this path is not created, so the file cannot be opened for writing.
    const QString missingFolder = dir.filePath(QStringLiteral("ない/認証状.pdf"));
    PrintRunResult result = ExportPdf(missingFolder, FullSource(), queue);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_FALSE(QFile::exists(missingFolder));

    // Cancelled after the first page: an earlier export of the same name stays whole.
    const QString path = dir.filePath(QStringLiteral("前回.pdf"));
    {
        // The inner block closes this file before the export writes to the same path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier export");
    }
    std::vector<std::pair<int, int>> calls;
    // Progress is told before the first page and after each one. Answering false at done = 1 stops
    // the run with one of three pages drawn, hence the two recorded calls.
    result = ExportPdf(path, FullSource(), queue, [&calls](int done, int total) {
        calls.emplace_back(done, total);
        return done < 1;
    });
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.pagesPrinted, 1);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}}));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The old content can only survive if the new PDF is put in its place after the run has
    // succeeded, and not written over it from the start.
    EXPECT_EQ(old.readAll(), QByteArray("earlier export"));
    // The folder listing also shows that a cancelled run leaves no temporary file beside the old
    // one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("前回.pdf")});

    // Not cancelled: the export replaces the earlier file.
    calls.clear();
    result = ExportPdf(path, FullSource(), queue, [&calls](int done, int total) {
        calls.emplace_back(done, total);
        return true;
    });
    EXPECT_TRUE(result.ok);
    // Three pages give four calls, the first with nothing done.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(PdfPages(path), 3);
}

} // namespace

namespace {

// ---- paper sizes and placement ---------------------------------------------

// The inked part of the first page of a PDF, as fractions of the page.
QRectF InkedPart(const QString& pdf)
{
    // Draws the page to a picture at 50 dpi, coarse but quick, and takes the box of its dark
    // pixels. The result is in fractions of the page, so the same numbers serve all the paper
    // sizes.
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, prefix});
    const QImage page(prefix + QStringLiteral(".png"));
    // If the page could not be drawn the result is empty, and the comparisons in the callers fail.
    if (page.isNull())
        return QRectF();
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return QRectF(double(ink.x()) / page.width(), double(ink.y()) / page.height(), double(ink.width()) / page.width(),
                  double(ink.height()) / page.height());
}

QSizeF PdfPageSizePoints(const QString& pdf)
{
    // Built once and kept, since the function is called for each paper and orientation. Without a
    // match the size is invalid and no expected paper comes near it.
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    const QRegularExpressionMatch match = size.match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

// A certificate whose background is black: its ink is the certificate.
CertificateSource BlackCertificate(PaperSize paper, PageOrientation orientation)
{
    CertificateSource source = FullSource();
    // The picture is stretched over the certificate's whole area, so its own size and shape do not
    // matter.
    source.Background = QImage(64, 64, QImage::Format_RGB32);
    source.Background.fill(Qt::black);
    source.Layout.SetOrientation(orientation);
    source.Layout.Paper = paper;
    return source;
}

PrintQueue OnePage()
{
    PrintQueue queue = FiveEntries();
    queue.ToPage = 1;
    return queue;
}

} // namespace

TEST(ExportPdf, EachPaperSizeInEachOrientation)
{
    // Short and long side in millimetres; the orientation decides which becomes the width. B5 and
    // B4 are the JIS sizes, larger than the ISO ones of the same name.
    const struct {
        PaperSize paper;
        double shortMm, longMm;
    } papers[] = {
        {PaperSize::A4, 210, 297}, {PaperSize::B5, 182, 257},         {PaperSize::B4, 257, 364},
        {PaperSize::A3, 297, 420}, {PaperSize::Letter, 215.9, 279.4},
    };
    for (const auto& c : papers) {
        for (PageOrientation orientation : {PageOrientation::Landscape, PageOrientation::Portrait}) {
            SCOPED_TRACE(testing::Message() << PaperSizeName(c.paper).toStdString() << " "
                                            << (orientation == PageOrientation::Portrait ? "portrait" : "landscape"));
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("paper.pdf"));
            const CertificateSource source = BlackCertificate(c.paper, orientation);
            ASSERT_TRUE(ExportPdf(path, source, OnePage()).ok);

            const bool portrait = orientation == PageOrientation::Portrait;
            const QSizeF mm = portrait ? QSizeF(c.shortMm, c.longMm) : QSizeF(c.longMm, c.shortMm);
            const QSizeF points = PdfPageSizePoints(path);
            // A point is 1/72 inch, so 297 mm is 297 x 72 / 25.4 = 841.9 points.
            EXPECT_NEAR(points.width(), mm.width() * 72 / 25.4, 1);
            EXPECT_NEAR(points.height(), mm.height() * 72 / 25.4, 1);

            // The certificate spans the page's width from its top-left
            // corner, at its own proportions (cut at the foot where the
            // paper is shorter than that).
            const QSizeF certificate(source.Layout.BackgroundRect.size());
            // The part of the sheet's height that the certificate covers once it is as wide as the
            // sheet. Letter landscape: 279.4 x 364 / 512 = 198.6 mm of 215.9, so 0.92. A4
            // landscape needs 211.1 mm of 210 and is held at 1.
            const double heightPart = std::min(1.0,
                                               mm.width() * certificate.height() / certificate.width() / mm.height());
            const QRectF ink = InkedPart(path);
            EXPECT_NEAR(ink.left(), 0, 0.01);
            EXPECT_NEAR(ink.top(), 0, 0.01);
            EXPECT_NEAR(ink.width(), 1, 0.01);
            EXPECT_NEAR(ink.height(), heightPart, 0.01);
        }
    }
}

TEST(PrintCertificates, PlacementOnAPrinterWithMargins)
{
    // A printer that cannot print within 12 mm of the sides and 8 mm of the
    // top and foot of an A4 landscape sheet.
    const double marginX = 12, marginY = 8;
    // Within the margins the width is 297 - 24 = 273 mm and the height 273 x 364 / 512 = 194.1 mm.
    // On the whole sheet the margins are ignored, and the certificate starts at the paper's
    // corner.
    const struct {
        Placement fit;
        QRectF inkMm; // where the certificate lands on the sheet
    } cases[] = {
        {Placement::PrintableArea, QRectF(marginX, marginY, 297 - 2 * marginX, (297 - 2 * marginX) * 364 / 512)},
        {Placement::Sheet, QRectF(0, 0, 297, 210)}, // 211 mm high, cut at the foot
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.fit));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("printer.pdf"));
        {
            // Device pixels start at the printable area's corner, as a printer's do.
            QPdfWriter printer(path);
            // The writer lives only in this block, so it is closed before the ink is measured.
            printer.setResolution(600);
            printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                              QMarginsF(marginX, marginY, marginX, marginY), QPageLayout::Millimeter));
            CertificateSource source = BlackCertificate(PaperSize::A4, PageOrientation::Landscape);
            source.Layout.Fit = c.fit;
            ASSERT_TRUE(PrintCertificates(printer, source, OnePage()).ok);
        }

        const QRectF ink = InkedPart(path);
        // Turns the fractions from InkedPart back into millimetres on an A4 landscape sheet. At 50
        // dpi a pixel is about 0.5 mm, so the tolerance of 1 mm is two pixels.
        const double mmPerPart = 297, mmPerHeight = 210;
        EXPECT_NEAR(ink.left() * mmPerPart, c.inkMm.left(), 1);
        EXPECT_NEAR(ink.top() * mmPerHeight, c.inkMm.top(), 1);
        EXPECT_NEAR(ink.width() * mmPerPart, c.inkMm.width(), 1);
        EXPECT_NEAR(ink.height() * mmPerHeight, c.inkMm.height(), 1);
    }
}

namespace {

// The ink of page 1 of a PDF in millimetres from the sheet's corner, read
// at 254 dpi (a pixel is 0.1 mm); dark pixels only.
QRectF InkMm(const QString& pdf)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // Only the first page is drawn, in grey, and the single-file option gives the picture a name
    // without a page number.
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, prefix});
    // One byte per pixel lets the loop read whole rows directly, which counts at nearly 3000 x
    // 2100 pixels. If the tool failed there are no rows and the result is empty.
    const QImage page = QImage(prefix + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
    QRect ink;
    for (int y = 0; y < page.height(); ++y) {
        const uchar* row = page.constScanLine(y);
        for (int x = 0; x < page.width(); ++x)
            if (row[x] < 128)
                ink |= QRect(x, y, 1, 1);
    }
    // At ten pixels to the millimetre, dividing by 10 gives millimetres with one decimal.
    return QRectF(ink.x() / 10.0, ink.y() / 10.0, ink.width() / 10.0, ink.height() / 10.0);
}

// A printer-like page: 600 dpi, A4 landscape, device pixels starting at
// the corner of a printable area 6 mm in from the sides, 4 mm from top and foot.
void SetUpPrinterPage(QPdfWriter& writer)
{
    // At 600 dpi the 6 mm margin is about 142 dots and the 4 mm margin about 94, so a mix-up
    // between sheet and printable area is easy to measure.
    writer.setResolution(600);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(6, 4, 6, 4), QPageLayout::Millimeter));
}

} // namespace

// 位置の調整 moves every page's ink by the correction, in the printer's dots,
// whichever way the certificate is placed; without one the page is as before.
TEST(PrintCertificates, TheCorrectionMovesTheInkOfThePage)
{
    for (Placement fit : {Placement::PrintableArea, Placement::Sheet}) {
        SCOPED_TRACE(int(fit));
        CertificateSource source = FullSource();
        source.Layout.Fit = fit;
        QTemporaryDir dir;
        // Prints one page with the given adjustment and measures its ink. The file is read while
        // the writer still exists, so the print run itself has to complete it.
        const auto print = [&](const QString& name, const PageAdjust& adjust) {
            const QString path = dir.filePath(name);
            QPdfWriter writer(path);
            SetUpPrinterPage(writer);
            // An expectation and not an assertion, because the assertion macros return without a
            // value and cannot be used where a rectangle is returned.
            EXPECT_TRUE(PrintCertificates(writer, source, OnePage(), {}, nullptr, adjust).ok);
            return InkMm(path);
        };
        PageAdjust moved;
        moved.Shift = OffsetOnDevice({20, -15}, 600, 600);
        EXPECT_EQ(moved.Shift, QPoint(47, -35));
        const QRectF plain = print(QStringLiteral("plain.pdf"), PageAdjust());
        const QRectF shifted = print(QStringLiteral("moved.pdf"), moved);
        ASSERT_FALSE(plain.isEmpty());
        // 47 dots at 600 dpi are 1.99 mm and -35 dots are -1.48 mm. The tolerance is two pixels of
        // the measuring picture. All four edges are compared, so ink that was stretched or cut
        // would show, not only ink that stayed put.
        EXPECT_NEAR(shifted.left() - plain.left(), 2.0, 0.2);
        EXPECT_NEAR(shifted.top() - plain.top(), -1.5, 0.2);
        EXPECT_NEAR(shifted.right() - plain.right(), 2.0, 0.2);
        EXPECT_NEAR(shifted.bottom() - plain.bottom(), -1.5, 0.2);
        // A zero adjustment gives exactly the same box again, so the shifted run left nothing
        // behind in the source.
        EXPECT_EQ(print(QStringLiteral("zero.pdf"), PageAdjust()), plain);
    }
}

// The preview's mark of the printable area: a grey hairline along its edge,
// drawn only when asked.
TEST(PrintCertificates, ThePrintableEdgeIsAGreyHairlineOnlyWhenAsked)
{
    CertificateSource source = BareSource();
    source.Layout.Fit = Placement::Sheet;
    for (bool edge : {false, true}) {
        SCOPED_TRACE(edge);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("edge.pdf"));
        {
            QPdfWriter writer(path);
            SetUpPrinterPage(writer);
            PageAdjust adjust;
            adjust.PrintableEdge = edge;
            PrintQueue queue;
            // An entry with empty texts still makes a page. With the bare source nothing else is
            // drawn on it, so grey found on the page belongs to the edge line.
            queue.Add(QString(), QString(), QString());
            queue.FromPage = queue.ToPage = 1;
            ASSERT_TRUE(PrintCertificates(writer, source, queue, {}, nullptr, adjust).ok);
        }
        const QString prefix = dir.filePath(QStringLiteral("page"));
        // Drawn in colour this time, since the test must tell grey from a tinted line.
        RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-singlefile"),
                                             QStringLiteral("-png"), path, prefix});
        const QImage page(prefix + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull());
        // 6 mm in from the left, 4 mm down from the top: the printable area's corner.
        const auto greyAt = [&page](int x, int y) {
            // Searches two pixels each way, 0.2 mm, because a hairline may land a pixel aside when
            // the PDF is turned into a picture. Equal red, green and blue below 230 count as grey,
            // which leaves out the white paper.
            for (int dx = -2; dx <= 2; ++dx)
                for (int dy = -2; dy <= 2; ++dy) {
                    const QColor c = page.pixelColor(x + dx, y + dy);
                    if (c.red() < 230 && c.red() == c.green() && c.green() == c.blue())
                        return true;
                }
            return false;
        };
        // A pixel is 0.1 mm, so 60 is the 6 mm side margin and 40 the 4 mm one at top and foot.
        // The right edge and the foot are counted back from the sheet's 2970 x 2100.
        EXPECT_EQ(greyAt(60, 1000), edge) << "left edge";
        EXPECT_EQ(greyAt(1500, 40), edge) << "top edge";
        EXPECT_EQ(greyAt(2970 - 60, 1000), edge) << "right edge";
        EXPECT_EQ(greyAt(1500, 2100 - 40), edge) << "foot";
        // The middle of the sheet stays white in both runs: the mark is an outline and not a
        // filled area.
        EXPECT_FALSE(greyAt(1500, 1000)) << "nothing inside";
    }
}

// The calibration sheet is drawn from the sheet's own corner, not the
// printable area's: on a printer with margins the cross still lies 50 mm
// from the paper's left and top edges, moved by the correction only.
TEST(CalibrationSheet, TheCrossLiesFiftyMillimetresFromTheSheetsCorner)
{
    const int dpi = 254; // a pixel is 0.1 mm
    const struct {
        const char* what;
        // Minus 63 and minus 42 put the sheet's corner 6.3 mm left of and 4.2 mm above the
        // painter's origin.
        QPoint sheetCorner; // in device pixels: left of and above the printable area
        QPoint shift;
    } cases[] = {
        {"whole sheet printable", QPoint(0, 0), QPoint()},
        {"printer margins", QPoint(-63, -42), QPoint()},
        {"with a correction", QPoint(-63, -42), QPoint(20, -15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The image is the whole sheet; the painter's origin is the printable area's corner.
        QImage sheet(2970, 2100, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        {
            QPainter painter(&sheet);
            // Moves the origin to the printable area's corner, for instance to pixel (63, 42). The
            // sheet rectangle that starts at (-63, -42) then begins at the image's first pixel, so
            // the checks below can count from the paper's edge.
            painter.translate(-c.sheetCorner);
            // These values are only the words printed on the sheet. The movement comes from the
            // shift argument alone, which is why the first two cases stay unmoved despite the same
            // correction here.
            CalibrationSheet info{QStringLiteral("A4（横）"), QStringLiteral("Office"), {20, -15}};
            DrawCalibrationSheet(painter, QRect(c.sheetCorner, QSize(2970, 2100)), dpi, dpi, info, c.shift);
        }
        const auto dark = [&sheet](QPoint p) { return qGray(sheet.pixel(p)) < 128; };
        // 50 mm is 500 pixels. At 254 dpi a tenth of a millimetre is exactly one dot, so the
        // correction {20, -15} is also the shift in pixels.
        const QPoint centre = QPoint(500, 500) + c.shift;
        for (QPoint along : {QPoint(-100, 0), QPoint(100, 0), QPoint(0, -100), QPoint(0, 100)})
            EXPECT_TRUE(dark(centre + along)) << "the cross's lines 10 mm from its centre";
        // Ten pixels off each arm must be white, which tells a thin cross from a dark block that
        // would pass the check before it.
        for (QPoint beside : {QPoint(-100, 10), QPoint(100, -10), QPoint(10, -100), QPoint(-10, 100)})
            EXPECT_FALSE(dark(centre + beside)) << "1 mm beside its lines";
        // Rulers along the top and left edges: the 10 mm ticks (6 mm long) from the edges.
        EXPECT_TRUE(dark(QPoint(100, 30) + c.shift)) << "top ruler, 10 mm";
        // The rulers move with the correction just like the cross. The points lie 3 mm in from the
        // edge, half way along the 6 mm ticks, and so still meet them after the shift.
        EXPECT_TRUE(dark(QPoint(30, 1000) + c.shift)) << "left ruler, 100 mm";
        // 10.5 mm lies between two marks, so the ruler is made of separate ticks at this depth.
        EXPECT_FALSE(dark(QPoint(105, 30) + c.shift)) << "between ticks";
    }
}

TEST(CalibrationSheet, PrintsOnePageSayingWhatItIs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    {
        QPdfWriter writer(path);
        writer.setResolution(600);
        // Portrait and without margins, so this test covers what is printed and not where it lies.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::JisB5), QPageLayout::Portrait, QMarginsF()));
        const CalibrationSheet info{QStringLiteral("JIS B5（縦）"), QStringLiteral("職員室=2F"), {20, -15}};
        ASSERT_TRUE(PrintCalibrationSheet(writer, info, QPoint()).ok);
    }
    EXPECT_EQ(PdfPages(path), 1);
    // Text taken from a PDF may have spaces between pieces drawn apart, so they are removed and
    // the expected texts are written without them.
    const QString text = RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).remove(QLatin1Char(' '));
    // The printer's name appears as it is, with its equals sign and not in the escaped form of the
    // settings file. Positive corrections carry a plus sign, so the direction can be read off the
    // sheet.
    for (const char* expected : {"プリンタ：職員室=2F", "右へ+2.0mm、下へ-1.5mm", "50.0mm"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}
