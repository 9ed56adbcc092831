// The certificate items with their built-in places and fonts, the size and
// colour conversions, and the Qt fonts the Windows face names become.
#include "layout/CertificateLayout.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <functional>

using namespace tsubasa;

namespace {

const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");

TEST(CertificateLayoutTest, BuiltInPlacesAndFonts)
{
    const CertificateLayout layout;
    struct {
        const char* item;
        // A reference into the layout above, not a copy, so the layout has to be declared before
        // the table and outlive it.
        const LayoutItem& actual;
        QPoint pos;
        QString face;
        // Negative heights are character heights in pixels at 96 per inch, as Windows has them:
        // -27 is 20 pt and -40 is 30 pt.
        int height;
        bool bold;
    } const cases[] = {
        {"grade and class", layout.Labels[CertificateText::GradeClass], QPoint(41, 68), kMincho, -27, false},
        {"name", layout.Labels[CertificateText::Name], QPoint(159, 101), kPGothic, -40, false},
        {"body", layout.Labels[CertificateText::Body], QPoint(56, 168), kMincho, -27, true},
        {"school", layout.Labels[CertificateText::School], QPoint(51, 316), kMincho, -16, false},
        {"principal", layout.Labels[CertificateText::Principal], QPoint(217, 307), kMincho, -27, true},
        {"era", layout.DateLabels[DatePart::Era], QPoint(6, 12), kMincho, -21, false},
        {"year", layout.DateLabels[DatePart::Year], QPoint(125, 12), kMincho, -21, false},
        {"month", layout.DateLabels[DatePart::Month], QPoint(196, 12), kMincho, -21, false},
        {"day", layout.DateLabels[DatePart::Day], QPoint(271, 12), kMincho, -21, false},
        {"termBox", layout.Term, QPoint(368, 72), kMincho, -19, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(c.actual.Pos, c.pos);
        EXPECT_EQ(c.actual.Font.Face, c.face);
        EXPECT_EQ(c.actual.Font.Height, c.height);
        EXPECT_EQ(c.actual.Font.Color, kWindowTextColor);
        EXPECT_EQ(c.actual.Font.Bold, c.bold);
        EXPECT_FALSE(c.actual.Font.Italic);
        EXPECT_FALSE(c.actual.Font.Underline);
        EXPECT_FALSE(c.actual.Font.StrikeOut);
    }
    EXPECT_EQ(layout.TermWidth, 129);
    EXPECT_EQ(layout.SealPos, QPoint(384, 288));
    EXPECT_EQ(layout.SealSize, QSize(65, 60));
    EXPECT_EQ(layout.DatePanelPos, QPoint(120, 225));
    EXPECT_EQ(layout.DatePanelSize, QSize(297, 41));
    EXPECT_EQ(layout.BackgroundRect, QRect(0, 29, 512, 364));
}

TEST(CertificateLayoutTest, FaceNamesAreTheWindowsSpelling)
{
    // Full-width letters with one half-width space: files from Windows
    // carry exactly these bytes.
    EXPECT_EQ(kMincho, QString::fromUtf8("\xEF\xBC\xAD\xEF\xBC\xB3\x20\xE6\x98\x8E\xE6\x9C\x9D"));
    // The constant was just compared with escaped bytes, which do not depend on the encoding of
    // this source. Comparing the built-in face with it extends that guarantee to the layout
    // itself.
    EXPECT_EQ(CertificateLayout().Labels[CertificateText::GradeClass].Font.Face, kMincho);
}

TEST(CertificateLayoutTest, EveryFieldTakesPartInEquality)
{
    const CertificateLayout base;
    // Each change must set something other than the built-in value, or the layouts stay equal and
    // the check fails. Bold is therefore switched on for the grade and class, not for the body,
    // which is bold already. A field added to the layout is covered here only once it has a change
    // of its own.
    const std::function<void(CertificateLayout&)> changes[] = {
        [](CertificateLayout& l) { l.Labels[CertificateText::Principal].Pos.rx() += 1; },
        [](CertificateLayout& l) { l.DateLabels[DatePart::Day].Font.Face = QStringLiteral("ＭＳ ゴシック"); },
        [](CertificateLayout& l) { l.Term.Font.Height = -20; },
        [](CertificateLayout& l) { l.Labels[CertificateText::GradeClass].Font.Color = 255; },
        [](CertificateLayout& l) { l.Labels[CertificateText::GradeClass].Font.Bold = true; },
        [](CertificateLayout& l) { l.Labels[CertificateText::GradeClass].Font.Italic = true; },
        [](CertificateLayout& l) { l.Labels[CertificateText::GradeClass].Font.Underline = true; },
        [](CertificateLayout& l) { l.Labels[CertificateText::GradeClass].Font.StrikeOut = true; },
        [](CertificateLayout& l) { l.SealPos.ry() += 1; },
        [](CertificateLayout& l) { l.SealSize.rheight() += 1; },
        [](CertificateLayout& l) { l.DatePanelPos.rx() += 1; },
        [](CertificateLayout& l) { l.TermWidth += 1; },
    };
    int index = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(index++);
        // Every round starts from a new copy. If the changes piled up, the first difference would
        // keep the layouts unequal and hide a later field left out of the comparison.
        CertificateLayout changed = base;
        change(changed);
        EXPECT_FALSE(changed == base);
    }
    EXPECT_TRUE(CertificateLayout() == base);
}

TEST(FontSizeTest, HeightsAndPointsAt96Ppi)
{
    // Points are -height * 72 / 96, rounded to the nearest whole number with halves away from
    // zero. So -27 gives 20.25 and then 20, while -21 gives 15.75 and then 16.
    struct {
        int height;
        int points;
    } const cases[] = {
        {-27, 20}, {-40, 30}, {-16, 12}, {-21, 16}, {-19, 14}, {-13, 10}, // 9.75 rounds up
        {-2, 2},                                                          // 1.5: half away from zero
        {-1, 1},                                                          // 0.75
        {0, 0},    {27, -20},                                             // a cell height gives a negative size
        {2, -2},                                                          // -1.5: half away from zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(PointsFromHeight(c.height), c.points);
        LayoutFont font;
        font.Height = c.height;
        EXPECT_EQ(font.SizePt(), c.points);
    }
}

TEST(FontSizeTest, PointsAndHeightsAt96Ppi)
{
    // Heights are -points * 96 / 72 with the same rounding: 20 pt gives 26.67, so -27, and 14 pt
    // gives 18.67, so -19. The largest int would need about -2.9 thousand million and is held at
    // the lowest int, written as a subtraction because 2147483648 alone does not fit an int.
    struct {
        int points;
        int height;
    } const cases[] = {
        {20, -27}, {30, -40}, {12, -16}, {16, -21},
        {14, -19}, {9, -12},  {10, -13},                                // 13.33
        {11, -15},                                                      // 14.67
        {3, -4},   {0, 0},    {-20, 27}, {2147483647, -2147483647 - 1}, // kept within range, no overflow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(HeightFromPoints(c.points), c.height);
        LayoutFont font;
        font.SetSizePt(c.points);
        EXPECT_EQ(font.Height, c.height);
    }
}

TEST(FontSizeTest, OtherResolutions)
{
    // The second argument is the resolution in pixels per inch, which the calls above leave at 96.
    // At 120 the sums are exact, 25 * 72 / 120 = 15, so both directions agree.
    EXPECT_EQ(PointsFromHeight(-25, 120), 15);
    EXPECT_EQ(HeightFromPoints(15, 120), -25);
    EXPECT_EQ(HeightFromPoints(20, 600), -167); // 166.67
    EXPECT_EQ(PointsFromHeight(-3, 144), 2);    // 1.5 away from zero
}

TEST(FontSizeTest, BuiltInHeightsSurviveAWriteAndARead)
{
    // Layout files hold points, not heights, so a built-in height must come back through the
    // rounding: -19 becomes 14 pt and then -19 again. Not every height does: -2 becomes 2 pt and
    // then -3. A new built-in height needs checking here first.
    for (int height : {-27, -40, -16, -21, -19})
        EXPECT_EQ(HeightFromPoints(PointsFromHeight(height)), height);
}

TEST(ColorTest, WindowsColorValues)
{
    // Plain values hold blue, green and red from the high byte down, so 0x00336699 has red 0x99.
    // With 0xFF or 0x80 in the top byte, the low byte is the number of a Windows system colour.
    // The casts are needed because these constants are unsigned and would not go into a qint32
    // inside braces.
    struct {
        qint32 win;
        QColor color;
    } const cases[] = {
        {kWindowTextColor, QColor(0, 0, 0)},
        {qint32(0x80000008), QColor(0, 0, 0)},          // window text, API spelling
        {qint32(0xFF000005), QColor(255, 255, 255)},    // window
        {qint32(0xFF00000F), QColor(0xF0, 0xF0, 0xF0)}, // button face
        {qint32(0xFF000012), QColor(0, 0, 0)},          // button text
        {qint32(0xFF00000E), QColor(255, 255, 255)},    // highlight text
        {0x000000FF, QColor(255, 0, 0)},
        {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF0000, QColor(0, 0, 255)},
        {0x00336699, QColor(0x99, 0x66, 0x33)},
        {0, QColor(0, 0, 0)},
        {0x00FFFFFF, QColor(255, 255, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.win);
        EXPECT_EQ(ColorFromWin(c.win), c.color);
    }
}

TEST(ColorTest, RgbColorsGoBackToTheSameValue)
{
    // Only plain RGB values make the round trip. A system colour turns into its RGB value on the
    // way, so 0xFF000005 and 0x00FFFFFF both become white and cannot be told apart afterwards.
    for (qint32 win : {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00336699, 0x00FFFFFF, 0})
        EXPECT_EQ(WinFromColor(ColorFromWin(win)), win);
    EXPECT_EQ(WinFromColor(QColor(Qt::red)), 255);
}

TEST(QtFontTest, StylesAndPixelSize)
{
    LayoutFont font;
    font.Face = kMincho;
    font.Bold = true;
    font.StrikeOut = true;
    // The pixel size comes from the second argument, not from font.Height, which this test never
    // sets: the same LayoutFont gives 27 pixels here and 108 below.
    const QFont bold = QtFontFor(font, -27);
    EXPECT_EQ(bold.family(), kMincho);
    EXPECT_EQ(bold.pixelSize(), 27);
    EXPECT_TRUE(bold.bold());
    EXPECT_FALSE(bold.italic());
    EXPECT_FALSE(bold.underline());
    EXPECT_TRUE(bold.strikeOut());

    // The two styles set before are cleared and the other two set, so each of the four is seen
    // both on and off, and a pair swapped in the conversion would show.
    font.Bold = false;
    font.StrikeOut = false;
    font.Italic = true;
    font.Underline = true;
    const QFont italic = QtFontFor(font, -108);
    EXPECT_EQ(italic.pixelSize(), 108);
    EXPECT_FALSE(italic.bold());
    EXPECT_TRUE(italic.italic());
    EXPECT_TRUE(italic.underline());
    EXPECT_FALSE(italic.strikeOut());

    // The sign is dropped, so a cell height of 30 gives the same size as -30 would. Zero must
    // still give a positive size, because QFont does not accept a pixel size of 0.
    EXPECT_EQ(QtFontFor(font, 30).pixelSize(), 30);
    EXPECT_GT(QtFontFor(font, 0).pixelSize(), 0);
}

bool Installed(const QString& family)
{
    // The family must match exactly as Qt lists it on this machine. The font tests use this to
    // skip where the fonts are not installed, since the result depends on the system and not only
    // on the code.
    return QFontDatabase::families().contains(family);
}

// The layout files name Windows faces; Qt must draw them with a Japanese
// face, not a Latin fallback without the kanji.
TEST(QtFontTest, WindowsFacesResolveToJapaneseFaces)
{
    if (!Installed(QStringLiteral("Noto Serif CJK JP")) && !Installed(QStringLiteral("IPAMincho")))
        GTEST_SKIP() << "neither Noto CJK nor IPA fonts are installed";
    // Mincho names must lead to a serif face and Gothic names to a sans one, also where the name
    // is spelled with half-width letters. Each row lists several families because either font set
    // may be the one installed.
    struct {
        QString face;
        QStringList expected;
    } const cases[] = {
        {kMincho, {QStringLiteral("Noto Serif CJK JP"), QStringLiteral("IPAMincho")}},
        {QStringLiteral("ＭＳ Ｐ明朝"),
         {QStringLiteral("Noto Serif CJK JP"), QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho")}},
        {QStringLiteral("ＭＳ ゴシック"), {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")}},
        {kPGothic, {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")}},
        {QStringLiteral("MS UI Gothic"),
         {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")}},
        {QStringLiteral("MS 明朝"), {QStringLiteral("Noto Serif CJK JP"), QStringLiteral("IPAMincho")}},
        {QStringLiteral("MS Pゴシック"),
         {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face.toStdString());
        LayoutFont font;
        font.Face = c.face;
        // QFont::family() would only repeat the name asked for. QFontInfo reports the family the
        // font matcher really chose.
        const QFontInfo info(QtFontFor(font, -27));
        EXPECT_TRUE(c.expected.contains(info.family())) << info.family().toStdString();
        EXPECT_EQ(info.pixelSize(), 27);
    }
}

TEST(QtFontTest, BoldUsesARealBoldFace)
{
    if (!Installed(QStringLiteral("Noto Serif CJK JP")))
        GTEST_SKIP() << "Noto Serif CJK JP is not installed";
    LayoutFont font;
    font.Face = kMincho;
    font.Bold = true;
    // QRawFont gives the font face in use, with its own weight and style name. Bold made by
    // thickening the regular face would still carry the regular face's style name and fail the
    // checks below.
    const QRawFont bold = QRawFont::fromFont(QtFontFor(font, -27));
    font.Bold = false;
    const QRawFont regular = QRawFont::fromFont(QtFontFor(font, -27));
    ASSERT_TRUE(bold.isValid());
    EXPECT_EQ(bold.familyName().compare(QStringLiteral("Noto Serif CJK JP"), Qt::CaseInsensitive), 0)
        << bold.familyName().toStdString();
    EXPECT_GE(bold.weight(), int(QFont::Bold));
    EXPECT_EQ(bold.styleName(), QStringLiteral("Bold"));
    // The same call without bold has to reach another face. Otherwise a setup that always picked
    // the bold one would pass.
    EXPECT_NE(regular.styleName(), QStringLiteral("Bold"));
}

} // namespace
