// Certificate pages with vertical items and portrait certificates: where a
// vertical text's ink goes, the portrait page's proportions, and what the
// teacher is told about vertical texts before printing.
#include "render/CertificateRenderer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace tsubasa;

namespace {

// Five characters, counting the full-width space. The height checks below rely on that number.
const QString kName = QStringLiteral("山田　太郎");

// A source with every text and a full date filled in, so that what a test finds missing from the
// page was left out by the layout's styles and not by an empty field.
CertificateSource Source()
{
    CertificateSource source;
    source.SchoolLine = QStringLiteral("若葉市立若葉中学校長");
    source.PrincipalLine = QStringLiteral("学校長名");
    source.TermText = QStringLiteral("１学期");
    source.Era = QStringLiteral("令和");
    source.Year = 8;
    source.Month = 12;
    source.Day = 15;
    return source;
}

// Only the name printed: every other text struck out (the term has no
// text).
CertificateSource NameOnly(PageOrientation orientation, bool vertical, QPoint place)
{
    CertificateSource source = Source();
    source.TermText.clear();
    // The orientation is set first, so that the styles and the place below are applied to the
    // layout it leaves behind.
    source.Layout.SetOrientation(orientation);
    for (LayoutItem& item : source.Layout.Labels)
        item.Font.StrikeOut = true;
    // The date hangs on its era label: striking that out keeps the date off the page, and the
    // kanji date test clears the flag again to bring it back.
    source.Layout.DateLabels[DatePart::Era].Font.StrikeOut = true;
    // A reference into the source's own layout, so the three changes below reach the source that
    // is returned. It has to come after the loop that strikes out every label.
    LayoutItem& name = source.Layout.Labels[CertificateText::Name];
    name.Font.StrikeOut = false;
    name.Font.Vertical = vertical;
    name.Pos = place;
    return source;
}

// The page drawn at the designer's own scale (1 page pixel = 1 designer
// pixel): the page is the background area.
QImage Render(const CertificateSource& source)
{
    // With the image exactly as large as the background area, a position measured in ink can be
    // compared with a layout position directly, apart from the tool bar's height.
    const QSize page = source.Layout.BackgroundRect.size();
    QImage image(page, QImage::Format_RGB32);
    // A new QImage has undefined pixels. InkOf needs a white ground to tell ink from paper.
    image.fill(Qt::white);
    QPainter painter(&image);
    const PrintScales scales = PrintScalesFor(source.Layout, page.width(), kScreenPpi, kScreenPpi);
    // Class, name and body text are handed over whatever the layout says. Which of them is drawn
    // depends on the strike-out flags that went into the prepared page.
    DrawPreparedPage(painter, PreparePageDrawing(source, scales, kScreenPpi), QStringLiteral("第１学年１組"), kName,
                     QStringLiteral("本文"));
    return image;
}

// The smallest rectangle around all pixels darker than mid-grey, or an empty one on a blank page.
// Dark pixels at (3, 4) and (7, 9) give a rectangle 5 wide and 6 high. The faint edges of smoothed
// glyphs do not count.
QRect InkOf(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST(VerticalPage, AVerticalItemIsATallNarrowColumnFromItsPlace)
{
    const QPoint place(100, 60); // designer pixels; the page starts below the tool bar
    for (PageOrientation orientation : {PageOrientation::Landscape, PageOrientation::Portrait}) {
        SCOPED_TRACE(int(orientation));
        const QRect vertical = InkOf(Render(NameOnly(orientation, true, place)));
        ASSERT_FALSE(vertical.isEmpty());
        EXPECT_GT(vertical.height(), 3 * vertical.width()) << "a column";
        // A glyph's ink starts a little inside its cell, so the place is met only within a few
        // pixels.
        EXPECT_NEAR(vertical.left(), place.x(), 8);
        EXPECT_NEAR(vertical.top(), place.y() - kToolBarHeight, 8);
        // The name is 40 pixels high: five characters down, one across.
        EXPECT_LE(vertical.width(), 42);
        // Five cells of 40 pixels make 200, but the first and the last character do not fill
        // theirs. 144 still rules out a column of fewer than four cells.
        EXPECT_GE(vertical.height(), 4 * 36);

        // The same name at the same place without the flag, to show that the flag alone turns the
        // line into a column.
        const QRect horizontal = InkOf(Render(NameOnly(orientation, false, place)));
        EXPECT_GT(horizontal.width(), 3 * horizontal.height()) << "a line";
    }
}

TEST(VerticalPage, StrikeOutStillMeansNotPrinted)
{
    CertificateSource source = NameOnly(PageOrientation::Portrait, true, QPoint(100, 100));
    // The name was the one text NameOnly left to print, so the page has to stay blank now. The
    // second half of the test builds on this: all ink found there belongs to the term.
    source.Layout.Labels[CertificateText::Name].Font.StrikeOut = true;
    EXPECT_TRUE(InkOf(Render(source)).isEmpty());

    // The term prints whatever its style, struck through if so, vertical too.
    source.TermText = QStringLiteral("１学期");
    source.Layout.Term.Font.Vertical = true;
    source.Layout.Term.Font.StrikeOut = true;
    source.Layout.Term.Pos = QPoint(200, 100);
    const QImage page = Render(source);
    const QRect ink = InkOf(page);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.height(), 2 * ink.width());
    // The strike runs down the whole column.
    const int middle = ink.center().x();
    // Counts the rows that are dark at the column's centre. Two neighbouring pixels are looked at,
    // because rounding can put a thin strike on either side of the centre. Glyph strokes alone
    // leave gaps between and inside the characters and would not reach nine tenths of the rows.
    int darkRows = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        darkRows += qGray(page.pixel(middle, y)) < 128 || qGray(page.pixel(middle + 1, y)) < 128;
    EXPECT_GT(darkRows, ink.height() * 9 / 10);
}

TEST(VerticalPage, ADateInKanjiIsOneColumnAtTheEraLabel)
{
    // The place does not matter here, as the name is struck out on the next line.
    CertificateSource source = NameOnly(PageOrientation::Portrait, false, QPoint(0, 0));
    source.Layout.Labels[CertificateText::Name].Font.StrikeOut = true;
    LayoutItem& era = source.Layout.DateLabels[DatePart::Era];
    era.Font.StrikeOut = false;
    era.Font.Vertical = true;
    source.Layout.DateNumerals = Numerals::Kanji;
    source.Layout.DatePanelPos = QPoint(150, 40);
    const QSize page = source.Layout.BackgroundRect.size();
    // The prepared page is inspected first, so that a wrong date text shows up as text and not
    // just as ink of the wrong shape. Year 8, month 12 and day 15 become 八, 十二 and 十五.
    const PageDrawing drawing = PreparePageDrawing(
        source, PrintScalesFor(source.Layout, page.width(), kScreenPpi, kScreenPpi), kScreenPpi);
    EXPECT_EQ(drawing.DateText, QStringLiteral("令和八年十二月十五日"));
    EXPECT_TRUE(drawing.Date.Vertical);

    const QRect ink = InkOf(Render(source));
    // The era label's position counts from the date panel, so the two are added. The tool bar's
    // height comes off only once, from the sum.
    EXPECT_NEAR(ink.left(), 150 + era.Pos.x(), 8);
    EXPECT_NEAR(ink.top(), 40 + era.Pos.y() - kToolBarHeight, 8);
    // The date has ten characters in one column, so its ink is nearly ten times as high as wide.
    // Eight leaves room for the space around the glyphs.
    EXPECT_GT(ink.height(), 8 * ink.width());
}

TEST(PortraitPage, TheDesignerWidthSpansThePortraitPage)
{
    CertificateLayout portrait;
    portrait.SetOrientation(PageOrientation::Portrait);
    EXPECT_EQ(portrait.ClientSize(), QSize(364, 541));
    EXPECT_EQ(CertificateLayout().ClientSize(), QSize(512, 393));

    const PageArea a4 = PdfPageArea(PageOrientation::Portrait);
    EXPECT_LT(a4.Size.width(), a4.Size.height());
    // Portrait and landscape have to be the same sheet turned, with width and height swapped and
    // nothing else changed.
    EXPECT_EQ(a4.Size.transposed(), PdfPageArea().Size);
    EXPECT_EQ(PaperOrientation(portrait), QPageLayout::Portrait);
    EXPECT_EQ(PaperOrientation(CertificateLayout()), QPageLayout::Landscape);

    // The same formulas: printable width over the client width.
    const PrintScales scales = PrintScalesFor(portrait, a4.Size.width(), a4.DpiX, a4.DpiY);
    // In portrait the divisor is the narrower client width, 364. Dividing by the landscape 512
    // would leave the page's right side unused.
    EXPECT_NEAR(double(scales.ScaleX), double(a4.Size.width()) / 364, 1e-12);
    CertificateSource source = Source();
    source.Layout = portrait;
    source.Background = QImage(10, 14, QImage::Format_RGB32);
    const PageDrawing drawing = PreparePageDrawing(source, scales, a4.DpiY);
    // The background fills the page's width, and its height keeps 364 : 512.
    EXPECT_NEAR(drawing.BackgroundRect.width(), a4.Size.width(), 1);
    // 512 / 364 is about 1.407. The tolerance allows for both sides being rounded to whole pixels.
    EXPECT_NEAR(double(drawing.BackgroundRect.height()) / drawing.BackgroundRect.width(), 512.0 / 364, 0.01);
    EXPECT_LE(drawing.BackgroundRect.height(), a4.Size.height());

    // A landscape layout on the same arithmetic as ever.
    const PrintScales landscape = PrintScalesFor(CertificateLayout(), 4800, 600, 600);
    // 4800 printable pixels over the landscape client width of 512 give 9.375.
    EXPECT_NEAR(double(landscape.ScaleX), 9.375, 1e-12);
}

TEST(VerticalPage, TextOffThePageAndCharactersNoFontHasAreTold)
{
    const PageArea area = PdfPageArea(PageOrientation::Portrait);
    PrintQueue queue;
    queue.Add(QStringLiteral("第１学年１組"), kName, QStringLiteral("本文"));
    queue.Add(QStringLiteral("第１学年２組"), QStringLiteral("山\u0378田"), QStringLiteral("本文"));
    // Both pages have to be in the range to print, since the second carries the character no font
    // has.
    queue.ToPage = 2;

    // Near the bottom, a vertical name runs off where a horizontal one fits.
    CertificateSource source = NameOnly(PageOrientation::Portrait, false, QPoint(20, 480));
    QVector<OverflowingPage> pages = FindOverflowingPages(source, queue, area);
    // The second name already holds U+0378 here and still nothing is reported: missing characters
    // are told for vertical text only.
    ASSERT_TRUE(pages.isEmpty());
    source.Layout.Labels[CertificateText::Name].Font.Vertical = true;
    pages = FindOverflowingPages(source, queue, area);
    // In designer pixels the page ends at 541. Starting at 480, the first name needs 5 * 40 and
    // reaches 680, the second needs 3 * 40 and reaches 600, so both run off. Set horizontally, a
    // name needs only one line of 40.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].Items, QVector<PageItem>{PageItem::Name});
    EXPECT_EQ(pages[1].Missing, QStringLiteral("\u0378"));

    // Where it fits, only the character no font has is told.
    source.Layout.Labels[CertificateText::Name].Pos = QPoint(20, 60);
    // From 60 the longer name ends at 260, well inside the page, so the first page drops out of
    // the list.
    pages = FindOverflowingPages(source, queue, area);
    ASSERT_EQ(pages.size(), 1);
    // Pages are counted from 1, as in the warning's text.
    EXPECT_EQ(pages[0].Page, 2);
    EXPECT_TRUE(pages[0].Items.isEmpty());
    const QString warning = OverflowWarning(pages);
    // The sentence about text running off the page may appear only when some page has such an
    // item.
    EXPECT_FALSE(warning.contains(QStringLiteral("はみ出します")));
    EXPECT_TRUE(warning.contains(QStringLiteral("どのフォントにもない文字があります"))) << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("2 ページ　第１学年２組　山\u0378田（\u0378）")))
        << warning.toStdString();

    // Struck out, the name is not printed: nothing to tell.
    source.Layout.Labels[CertificateText::Name].Font.StrikeOut = true;
    EXPECT_TRUE(FindOverflowingPages(source, queue, area).isEmpty());
}

// Returns what the program wrote to its standard output, waiting up to a minute. A program that
// cannot be started gives an empty string, so the caller's check on the text fails.
QString RunTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(ExportPdf, APortraitCertificateIsOnPortraitPaper)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tate.pdf"));
    PrintQueue queue;
    queue.Add(QStringLiteral("第１学年１組"), kName, QStringLiteral("本文"));
    queue.ToPage = 1;
    CertificateSource source = NameOnly(PageOrientation::Portrait, true, QPoint(150, 60));
    ASSERT_TRUE(ExportPdf(path, source, queue).ok);
    const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
    // A4 is 210 x 297 mm, about 595.28 x 841.89 points. The pattern takes 841 or 842 with or
    // without decimals, and since the width comes first, a landscape sheet does not match.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))))
        << info.toStdString();
}

} // namespace
