// One column of vertical text: which characters stand upright, which take
// their vertical forms and which lie on their side, the column's size, the
// fallback faces and what is drawn on an image and in a PDF.
#include "render/VerticalText.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace tsubasa;

namespace {

// The em size of the test fonts. Full-width characters advance by one em, so the expected heights
// and cell positions below are multiples of it.
constexpr int kPixels = 40;

// The size is set in pixels and not in points, so the em stays 40 units whatever the resolution of
// the device.
QFont Font(const QString& family, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(kPixels);
    font.setBold(bold);
    return font;
}

QFont Mincho()
{
    return Font(QStringLiteral("ＭＳ 明朝"));
}

// The glyph the face draws for c in horizontal text.
quint32 HorizontalGlyph(const QRawFont& raw, const QString& c)
{
    // This lookup goes through the face's character map alone, without any substitution for
    // vertical text. A vertical form therefore shows as a different index in the same face.
    const QList<quint32> glyphs = raw.glyphIndexesForString(c);
    // 0 is the index of the missing glyph. It also stands for text that does not map to exactly
    // one glyph.
    return glyphs.size() == 1 ? glyphs.first() : 0;
}

// Writes the runs in reading order, separated by bars, with a tilde before those lying on their
// side: "2026年" becomes "~2026|年". An upright pair of digits has no mark and shows only as a run
// of its own.
QString RunTexts(const VerticalLayout& layout)
{
    QStringList texts;
    for (const VerticalRun& run : layout.runs)
        texts.append((run.sideways ? QStringLiteral("~") : QString()) + run.text);
    return texts.join(QLatin1Char('|'));
}

// Judges a face by its family name. The fallback test asks this and IsGothicFace together, so a
// face whose name fits neither list fails there too.
bool IsMinchoFace(const QString& family)
{
    return family.contains(QLatin1String("Serif")) || family.contains(QLatin1String("Mincho"))
           || family.contains(QStringLiteral("明朝"));
}

bool IsGothicFace(const QString& family)
{
    return family.contains(QLatin1String("Sans")) || family.contains(QLatin1String("Gothic"))
           || family.contains(QStringLiteral("ゴシック"));
}

// ---- orientation -------------------------------------------------------------

enum class Expect { Upright, VerticalForm, SideBySide, Sideways };

struct OrientationCase {
    const char* text;
    Expect expect;
};

// The parameter is the family name, so each face gets its own run of the whole table.
class Orientation : public ::testing::TestWithParam<const char*>
{
};

TEST_P(Orientation, FollowsTheCharacterAndTheFace)
{
    const QFont font = Font(QString::fromUtf8(GetParam()));
    const OrientationCase cases[] = {
        {"漢字", Expect::Upright},    {"山", Expect::Upright},      {"ー", Expect::VerticalForm},
        {"「", Expect::VerticalForm}, {"」", Expect::VerticalForm}, {"（", Expect::VerticalForm},
        {"）", Expect::VerticalForm}, {"、", Expect::VerticalForm}, {"。", Expect::VerticalForm},
        {"〜", Expect::VerticalForm}, {"ッ", Expect::VerticalForm}, {"ょ", Expect::VerticalForm},
        {"12", Expect::SideBySide},   {"8", Expect::SideBySide},    {"2026", Expect::Sideways},
        {"ABC", Expect::Sideways},
    };
    for (const OrientationCase& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(text.toStdString());
        const VerticalLayout layout = LayOutVertical(font, text);
        // Each case is chosen to come out as one run, so the checks below can look at the first
        // run alone.
        ASSERT_EQ(layout.runs.size(), 1);
        const VerticalRun& run = layout.runs.first();
        const QList<quint32> glyphs = run.glyphs.glyphIndexes();
        const QList<QPointF> at = run.glyphs.positions();
        // One glyph for each UTF-16 unit. This holds because no text in the table has a surrogate
        // pair or a variation selector.
        ASSERT_EQ(glyphs.size(), text.size());
        EXPECT_EQ(run.sideways, c.expect == Expect::Sideways);
        switch (c.expect) {
        case Expect::Upright:
            // The comparison uses the face the run was laid out with, which may be a fallback.
            // Glyph indexes mean nothing across faces.
            for (int i = 0; i < text.size(); ++i)
                EXPECT_EQ(glyphs[i], HorizontalGlyph(run.glyphs.rawFont(), text.mid(i, 1)));
            break;
        case Expect::VerticalForm:
            // Differing from the horizontal glyph is not enough, because the missing glyph would
            // differ as well. Hence the check against 0.
            EXPECT_NE(glyphs.first(), HorizontalGlyph(run.glyphs.rawFont(), text));
            EXPECT_NE(glyphs.first(), 0u);
            break;
        case Expect::SideBySide:
            // Digits on one baseline, from left to right. For the single "8" the loop does not
            // run, and only the height of one cell is checked.
            for (int i = 1; i < text.size(); ++i) {
                EXPECT_EQ(at[i].y(), at[0].y());
                EXPECT_GT(at[i].x(), at[i - 1].x());
            }
            EXPECT_NEAR(layout.height, kPixels, 0.5);
            break;
        case Expect::Sideways:
            // A sideways run keeps its positions as in horizontal text, and the turn comes with
            // the drawing. That is why x grows here and not y.
            for (int i = 1; i < text.size(); ++i)
                EXPECT_GT(at[i].x(), at[i - 1].x()); // along the run, which reads downwards
            // Latin letters and digits advance by less than an em, so "2026" must take less than 4
            // * 40 of the column.
            EXPECT_LT(layout.height, kPixels * text.size());
            break;
        }
    }
}

// Noto's faces come from an OpenType collection with CFF outlines; IPA
// Mincho is a TrueType file of its own.
INSTANTIATE_TEST_SUITE_P(Faces, Orientation, ::testing::Values("ＭＳ 明朝", "ＭＳ ゴシック", "IPAMincho"));

// One or two ASCII digits stay upright in one cell, four of them are turned. A change between
// these kinds starts a new run, while kanji, kana and full-width digits stay together.
TEST(VerticalText, SplitsMixedTextIntoUprightSideBySideAndSidewaysRuns)
{
    const struct {
        const char* text;
        const char* runs;
    } cases[] = {
        {"第1学年2組", "第|1|学年|2|組"},
        {"令和8年12月15日", "令和|8|年|12|月|15|日"},
        {"2026年", "~2026|年"},
        {"ソフトボール部", "ソフトボール部"},
        {"ABC中学校", "~ABC|中学校"},
        {"第１学年２組", "第１学年２組"}, // full-width digits stand upright one by one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RunTexts(LayOutVertical(Mincho(), QString::fromUtf8(c.text))), QString::fromUtf8(c.runs));
    }
}

// ---- the column's size ------------------------------------------------------------

TEST(VerticalText, AdvancesAddUpToTheColumnHeight)
{
    // The full-width space takes a cell like any character: five cells of 40 give 200, and the
    // width is that of one cell.
    const VerticalLayout name = LayOutVertical(Mincho(), QStringLiteral("山田　太郎"));
    EXPECT_NEAR(name.height, 5 * kPixels, 0.5);
    EXPECT_NEAR(name.width, kPixels, 0.5);
    const QList<QPointF> at = name.runs.first().glyphs.positions();
    ASSERT_EQ(at.size(), 5);
    // Every step is one em, the two around the space included, so the space neither collapses nor
    // stretches.
    for (int i = 1; i < at.size(); ++i)
        EXPECT_NEAR(at[i].y() - at[i - 1].y(), kPixels, 0.5);

    // Each run starts where the one above it ends.
    for (const char* text : {"令和8年12月15日", "2026年ABC組", "「生徒会長」"}) {
        SCOPED_TRACE(text);
        const VerticalLayout layout = LayOutVertical(Mincho(), QString::fromUtf8(text));
        qreal top = 0;
        for (const VerticalRun& run : layout.runs) {
            // The loop compares the starts of the runs: none may lie above the one before it, give
            // or take half a pixel for rounding. After the loop, the column has to reach beyond
            // the start of its last run.
            const qreal y = run.origin.y();
            EXPECT_GE(y + 0.5, top) << run.text.toStdString();
            top = y;
        }
        EXPECT_GT(layout.height, top);
    }
    const VerticalLayout date = LayOutVertical(Mincho(), QStringLiteral("令和8年12月15日"));
    EXPECT_NEAR(date.height, 8 * kPixels, 0.5); // 令 和 8 年 12 月 15 日: eight em cells
}

// The calls vary the font under one text and the text under one font. A layout reused on the
// strength of the text alone, or of the font alone, would give a wrong height here: 200 for the
// name at 40 pixels, 100 at 20, and 40 for two characters at 20.
TEST(VerticalText, LaysOutEachFontAndTextOnItsOwn)
{
    QFont small = Mincho();
    small.setPixelSize(20);
    const QString text = QStringLiteral("山田　太郎");
    EXPECT_NEAR(LayOutVertical(Mincho(), text).height, 5 * kPixels, 0.5);
    EXPECT_NEAR(LayOutVertical(small, text).height, 5 * 20, 0.5);
    EXPECT_NEAR(LayOutVertical(small, QStringLiteral("山田")).height, 2 * 20, 0.5);
    QFont bold = Mincho();
    bold.setBold(true);
    // Bold has to come from a face of another style, not from the regular face again.
    EXPECT_NE(LayOutVertical(bold, text).runs.first().glyphs.rawFont().styleName(),
              LayOutVertical(Mincho(), text).runs.first().glyphs.rawFont().styleName());
}

// There is no run at all, not one empty run, so code that takes the first run has to check for an
// empty text before.
TEST(VerticalText, EmptyTextIsAnEmptyColumn)
{
    const VerticalLayout layout = LayOutVertical(Mincho(), QString());
    EXPECT_TRUE(layout.runs.isEmpty());
    EXPECT_EQ(layout.height, 0);
    EXPECT_TRUE(layout.missing.isEmpty());
}

// ---- what each glyph was drawn for --------------------------------------------------

TEST(VerticalText, RecordsTheCharactersEachGlyphWasDrawnFor)
{
    // The texts mix the kinds of run and add two characters longer than one UTF-16 unit: a kanji
    // with its variation selector, and 𠮷, which is a surrogate pair.
    for (const char* text : {"「生徒会長」", "山田　太郎", "2026年ABC", "第1学年12組", "葛\U000E0100城", "𠮷野"}) {
        SCOPED_TRACE(text);
        const QString source = QString::fromUtf8(text);
        const VerticalLayout layout = LayOutVertical(Mincho(), source);
        QString drawn;
        for (const VerticalRun& run : layout.runs) {
            // The start and the length of a run count UTF-16 units in the source text, as
            // QString::mid does. 𠮷 therefore counts as two.
            EXPECT_EQ(run.text, source.mid(run.from, run.length));
            // One entry for each glyph, in the same order, so the two lists can be walked with one
            // index.
            ASSERT_EQ(run.glyphTexts.size(), run.glyphs.glyphIndexes().size());
            drawn += run.glyphTexts.join(QString());
        }
        // Joined together, the entries give back the whole source, so no character is dropped,
        // doubled or moved, whichever run it landed in.
        EXPECT_EQ(drawn, source);
    }
    // A kanji with its variation selector is one glyph drawn for both.
    const VerticalLayout ivs = LayOutVertical(Mincho(), QString::fromUtf8("葛\U000E0100"));
    ASSERT_EQ(ivs.runs.size(), 1);
    EXPECT_EQ(ivs.runs.first().glyphTexts, QList<QString>{QString::fromUtf8("葛\U000E0100")});
}

// ---- faces for characters the face lacks -----------------------------------------------

TEST(VerticalText, FallbackFaceIsOfTheSameKind)
{
    // 𠮷 is in the Noto faces only, not in IPA's; 山 is in no DejaVu face.
    const struct {
        const char* family;
        const char* text;
        bool mincho;
    } cases[] = {
        {"IPAMincho", "𠮷", true},    {"IPAPMincho", "𠮷", true},   {"IPAGothic", "𠮷", false},
        {"DejaVu Serif", "山", true}, {"DejaVu Sans", "山", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        const QFont font = Font(QString::fromUtf8(c.family));
        const QString text = QString::fromUtf8(c.text);
        // Qt quietly substitutes another face for a family that is not installed. The raw font
        // tells which face was really taken, and with a substitute the row would prove nothing.
        if (QRawFont::fromFont(font).familyName() != font.family())
            GTEST_SKIP() << "face not installed";
        // The face has the A but not the character after it, so the first run shows that the
        // requested face is still used where it can be, and only the second has to fall back.
        const VerticalLayout layout = LayOutVertical(font, QStringLiteral("A") + text);
        EXPECT_TRUE(layout.missing.isEmpty());
        ASSERT_EQ(layout.runs.size(), 2);
        EXPECT_EQ(layout.runs[0].glyphs.rawFont().familyName(), font.family());
        const QString fallback = layout.runs[1].glyphs.rawFont().familyName();
        EXPECT_NE(fallback, font.family());
        // Both questions are asked, so that a fallback of unknown kind is not taken for a right
        // one. For IPAMincho the answers must be Mincho yes, Gothic no.
        EXPECT_EQ(IsMinchoFace(fallback), c.mincho) << fallback.toStdString();
        EXPECT_EQ(IsGothicFace(fallback), !c.mincho) << fallback.toStdString();
        // A face that lacks the character as well would give index 0.
        EXPECT_NE(layout.runs[1].glyphs.glyphIndexes().first(), 0u);
    }
}

TEST(VerticalText, ReportsCharactersNoFaceHas)
{
    // A private-use character (外字 of another machine) and an unassigned one.
    const VerticalLayout layout = LayOutVertical(Mincho(), QString::fromUtf8("山\uE000田\uE000\u0378"));
    // Each missing character is listed once, in the order it first appears, although U+E000 stands
    // in the text twice.
    EXPECT_EQ(layout.missing, QString::fromUtf8("\uE000\u0378"));
    // Two kanji and three missing characters make five cells, 200 pixels. The tolerance is wide
    // because the width of a missing glyph is the face's own affair.
    EXPECT_NEAR(layout.height, 2 * kPixels + 3 * kPixels, 0.5 * kPixels); // still take their places
    EXPECT_TRUE(LayOutVertical(Mincho(), QStringLiteral("山田　太郎")).missing.isEmpty());
}

// ---- drawing ----------------------------------------------------------------------------

QImage Draw(const QFont& font, const QString& text, QColor colour = Qt::black)
{
    const VerticalLayout layout = LayOutVertical(font, text);
    // The extra 40 pixels are a margin of 20 above and 20 below, so ink that strays out of the
    // column is caught by the bounds and not cut off by the image.
    QImage image(200, int(layout.height) + 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(colour);
    // The point is the top left corner of the column. The position checks below count from this 50
    // and 20.
    DrawVertical(painter, QPointF(50, 20), layout);
    return image;
}

bool IsInk(QRgb pixel)
{
    // The limit is high enough for coloured text: pure red has a grey value of 87 and counts as
    // ink.
    return qGray(pixel) < 160;
}

// The inked pixels of rect.
int Ink(const QImage& image, const QRect& rect)
{
    // The rectangle has to lie inside the image, since QImage::pixel has no valid result outside
    // it. bottom() and right() are the last row and column that belong to it, hence the <= in the
    // loops.
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ink += IsInk(image.pixel(x, y));
    return ink;
}

// Gives an empty rectangle when nothing is inked, so callers that go on to measure it should check
// for that first.
QRect InkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsInk(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST(VerticalText, DrawsOneNarrowColumnCellByCell)
{
    const QImage image = Draw(Mincho(), QStringLiteral("山田　太郎"));
    const QRect ink = InkBounds(image);
    EXPECT_GE(ink.left(), 50);
    // Unlike the turned runs further down, upright characters get no slack: their ink has to stay
    // between 50 and 90 across, and between 20 and 220 down.
    EXPECT_LE(ink.right(), 50 + kPixels);
    EXPECT_GE(ink.top(), 20);
    EXPECT_LE(ink.bottom(), 20 + 5 * kPixels);
    for (int cell = 0; cell < 5; ++cell) {
        SCOPED_TRACE(cell);
        // Cell 0 covers rows 20 to 59, cell 1 rows 60 to 99, and so on. Looking at each cell by
        // itself also catches characters drawn on top of each other, which the outer bounds alone
        // would miss.
        const int inCell = Ink(image, QRect(50, 20 + cell * kPixels, kPixels, kPixels));
        if (cell == 2)
            EXPECT_EQ(inCell, 0); // the ideographic space
        else
            EXPECT_GT(inCell, kPixels);
    }
}

TEST(VerticalText, SidewaysRunsLieInTheColumn)
{
    for (const char* text : {"ABC", "2026", "12"}) {
        SCOPED_TRACE(text);
        const VerticalLayout layout = LayOutVertical(Mincho(), QString::fromUtf8(text));
        const QRect ink = InkBounds(Draw(Mincho(), QString::fromUtf8(text)));
        ASSERT_FALSE(ink.isEmpty());
        // Two pixels of slack on every side allow for smoothed edges and rounding once the glyphs
        // are turned.
        EXPECT_GE(ink.left(), 50 - 2);
        EXPECT_LE(ink.right(), 50 + layout.width + 2);
        EXPECT_GE(ink.top(), 20 - 2);
        EXPECT_LE(ink.bottom(), 20 + layout.height + 2);
        // Turned text is taller than wide; a pair side by side is wider.
        if (QByteArray(text) == "12") {
            // Both digits share one cell, so together they are wider than they are high.
            EXPECT_GT(ink.width(), ink.height());
        } else {
            EXPECT_GT(ink.height(), ink.width());
        }
    }
}

TEST(VerticalText, DrawsBoldColourAndUnderline)
{
    const QString text = QStringLiteral("山田太郎");
    const QImage regular = Draw(Mincho(), text);
    const QImage bold = Draw(Font(QStringLiteral("ＭＳ 明朝"), true), text);
    // At least a tenth more ink, so that differences in smoothing alone do not pass for bold.
    EXPECT_GT(Ink(bold, bold.rect()), Ink(regular, regular.rect()) * 11 / 10);

    // Neither face has an italic: Qt slants it.
    for (const char* family : {"ＭＳ 明朝", "IPAMincho"}) {
        QFont italic = Font(QString::fromUtf8(family));
        italic.setItalic(true);
        const QImage upright = Draw(Font(QString::fromUtf8(family)), text);
        EXPECT_NE(Draw(italic, text), upright) << family;
        // Slanting changes the outlines but not the advances, so the column must keep exactly the
        // same height.
        EXPECT_EQ(LayOutVertical(italic, text).height, LayOutVertical(Font(QString::fromUtf8(family)), text).height);
    }

    const QImage red = Draw(Mincho(), text, Qt::red);
    const QRect ink = InkBounds(red);
    int reds = 0, others = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x) {
            // Smoothed edges mix the red with white: a half-covered pixel is about (255, 128, 128)
            // and counts among the others. So the test asks only for a majority of clear red,
            // which black or grey text could not give.
            const QRgb p = red.pixel(x, y);
            if (p == qRgb(255, 255, 255))
                continue;
            (qRed(p) > 200 && qGreen(p) < 120 && qBlue(p) < 120 ? reds : others) += 1;
        }
    EXPECT_GT(reds, others);

    QFont underlined = Mincho();
    underlined.setUnderline(true);
    const VerticalLayout layout = LayOutVertical(underlined, text);
    ASSERT_TRUE(layout.underline);
    // In a column the underline becomes a line down the right side. Further left it would run
    // through the characters.
    EXPECT_GT(layout.underlineX, kPixels); // right of the characters
    const QImage lined = Draw(underlined, text);
    const int x = 50 + int(layout.underlineX);
    // Samples every seventh row, keeping two pixels away from both ends, where rounding may
    // shorten the line.
    for (int y = 22; y < 20 + int(layout.height) - 2; y += 7)
        EXPECT_TRUE(IsInk(lined.pixel(x, y))) << y;
    // The same spot is blank without the underline, so what the loop found was the line and not
    // part of a glyph.
    EXPECT_FALSE(IsInk(regular.pixel(x, 20 + kPixels / 2)));
}

// ---- PDF --------------------------------------------------------------------------------

TEST(VerticalText, EveryGlyphIsDrawnInAPdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("column.pdf"));
    const QStringList texts{QStringLiteral("山田　太郎"), QStringLiteral("「生徒会長」"), QStringLiteral("ABC"),
                            QStringLiteral("12"), QStringLiteral("令和8年12月15日")};
    // At 72 dpi a writer unit is one point, and pdftoppm, given the same resolution, makes one
    // pixel of it. The same coordinates therefore serve for the PDF and for the image it is
    // compared with.
    const int dpi = 72;
    {
        // The block ends the painter and then the writer, which completes the file. pdftoppm must
        // not read it before that.
        QPdfWriter writer(pdf);
        writer.setResolution(dpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Without margins the origin is the corner of the sheet. With them every column would be
        // shifted against the image.
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        // The columns are 80 apart, twice their width. The fifth starts at 360, and the sheet is
        // about 595 wide.
        for (int i = 0; i < texts.size(); ++i)
            DrawVertical(painter, QPointF(40 + 80 * i, 40), LayOutVertical(Mincho(), texts[i]));
    }
    QProcess p;
    // With -singlefile the output is named page.png, without a page number, which is the name read
    // back below.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0);
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    // Each em cell of each column is inked in the PDF where it is on an image.
    QImage image(page.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The reference uses the same calls and places as the PDF, so the two can differ only in
        // how the glyphs were put on the page. Its painter has to end before the pixels are read.
        QPainter painter(&image);
        for (int i = 0; i < texts.size(); ++i)
            DrawVertical(painter, QPointF(40 + 80 * i, 40), LayOutVertical(Mincho(), texts[i]));
    }
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        const VerticalLayout layout = LayOutVertical(Mincho(), texts[i]);
        // For turned text such as "ABC" the height is no multiple of the em, so the last cell
        // reaches beyond the end of the column, onto blank paper in both pictures.
        for (int top = 0; top < layout.height; top += kPixels) {
            const QRect cell(40 + 80 * i, 40 + top, int(layout.width), kPixels);
            const int expected = Ink(image, cell);
            const int inked = Ink(page, cell);
            // The two renderers smooth differently, so exact counts are not compared. A cell blank
            // on the image, like the space in the name, may have up to four stray pixels. One with
            // more than 20 inked pixels needs over half as many in the PDF: 300 here asks for at
            // least 151 there. Counts from 1 to 20 are too few to judge and are left alone.
            if (expected == 0) {
                EXPECT_LT(inked, 5) << top;
            } else if (expected > 20) {
                EXPECT_GT(inked, expected / 2) << top;
            }
        }
    }
}

} // namespace
