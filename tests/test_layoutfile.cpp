// Layout files: record format, field splitting, partial application and the
// start-up fallback from the current to the default file.
#include "layout/LayoutFile.h"

#include "data/CommaText.h"
#include "data/TextCodec.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <climits>

using namespace tsubasa;

namespace {

using test_support::FileBytes;
using test_support::Fixture;
using test_support::WriteBytes;

const QString kMincho = QStringLiteral("ＭＳ 明朝");

// What layout_custom.tsb holds, built by hand.
CertificateLayout CustomLayout()
{
    // Starts from the built-in layout, so what is not set here, such as the whole body item, keeps
    // its built-in value. The tests compare loaded fixtures with this, so it has to change
    // together with layout_custom.tsb.
    CertificateLayout l;
    l.Labels[CertificateText::GradeClass].Pos = QPoint(12, 34);
    // Files hold whole points, so the heights used here are ones that survive the conversion: -32
    // is 24 pt and the -20 of the era is 15 pt, and both convert back exactly.
    l.Labels[CertificateText::GradeClass].Font.Height = -32;
    l.Labels[CertificateText::GradeClass].Font.Face = QStringLiteral("ＭＳ ゴシック");
    l.Labels[CertificateText::GradeClass].Font.Italic = true;
    l.Labels[CertificateText::Name].Pos = QPoint(160, 100);
    l.Labels[CertificateText::Name].Font.Color = 255;
    l.Labels[CertificateText::Name].Font.Bold = true;
    l.Labels[CertificateText::Name].Font.Underline = true;
    l.Labels[CertificateText::Name].Font.StrikeOut = true;
    l.Labels[CertificateText::School].Pos = QPoint(-5, 316);
    // Colours are plain Windows values with blue in the high byte: 16711680 is 0xFF0000, full
    // blue, while the 255 above is full red and the 32768 below a half-strength green.
    l.Labels[CertificateText::School].Font.Color = 16711680;
    l.Labels[CertificateText::School].Font.StrikeOut = true;
    l.Labels[CertificateText::Principal].Font.Italic = true;
    l.Labels[CertificateText::Principal].Font.Underline = true;
    l.Labels[CertificateText::Principal].Font.StrikeOut = true;
    l.DateLabels[DatePart::Era].Pos = QPoint(7, 13);
    l.DateLabels[DatePart::Era].Font.Height = -20;
    l.DateLabels[DatePart::Year].Pos = QPoint(126, 14);
    l.DateLabels[DatePart::Month].Pos = QPoint(197, 15);
    l.DateLabels[DatePart::Day].Pos = QPoint(272, 16);
    l.DateLabels[DatePart::Day].Font.StrikeOut = true;
    l.Term.Pos = QPoint(370, 70);
    l.Term.Font.Color = 32768;
    l.Term.Font.Face = QStringLiteral("ＭＳ Ｐ明朝");
    l.Term.Font.Underline = true;
    l.SealPos = QPoint(400, 290);
    return l;
}

// gtest builds a new object for each test, so every test gets an empty folder of its own, deleted
// afterwards. A failed assertion in SetUp keeps the test body from running.
class LayoutFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST(LayoutRecordTest, RecordsAsTheWindowsProgramWroteThem)
{
    LayoutItem body = CertificateLayout().Labels[CertificateText::Body];
    // The fields are left, top, size in points, colour, quoted face and four style marks. The
    // height -27 is written as 20, and the window text colour 0xFF000008 as the signed number
    // -16777208.
    EXPECT_EQ(LayoutFontRecord(body), QStringLiteral("56,168,20,-16777208,\"ＭＳ 明朝\",B,x,x,x"));

    // A style that is off is written as x in its place, so the marks never shift. The strike-out
    // mark brings a comma after it and its x does not, and this has to stay so for files to match
    // the Windows ones byte for byte.
    struct {
        bool bold, italic, underline, strikeOut;
        const char* tail;
    } const cases[] = {
        {false, false, false, false, "x,x,x,x"},
        {true, false, false, true, "B,x,x,S,"},
        {false, true, true, false, "x,I,U,x"},
        {true, true, true, true, "B,I,U,S,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        LayoutItem item;
        item.Pos = QPoint(-3, 0);
        item.Font.Face = QStringLiteral("Arial");
        item.Font.Height = -40;
        item.Font.Color = 255;
        item.Font.Bold = c.bold;
        item.Font.Italic = c.italic;
        item.Font.Underline = c.underline;
        item.Font.StrikeOut = c.strikeOut;
        EXPECT_EQ(LayoutFontRecord(item), QStringLiteral("-3,0,30,255,\"Arial\",") + QLatin1String(c.tail));
    }
}

TEST_F(LayoutFileTest, BuiltInLayoutIsWrittenByteForByte)
{
    const QString path = Path(kNowLayoutFile);
    ASSERT_TRUE(SaveLayoutFile(path, CertificateLayout()));
    // The fixture is the reference for the whole file: encoding, line ends, record order and the
    // seal line. Comparing bytes catches differences that reading the file back would forgive,
    // such as blanks or a missing last line end.
    EXPECT_EQ(FileBytes(path), FileBytes(Fixture("layout_builtin.tsb")));
}

TEST_F(LayoutFileTest, ReadingAWrittenFileGivesItBack)
{
    CertificateLayout fromFile;
    ASSERT_TRUE(LoadLayoutFile(Fixture("layout_custom.tsb"), fromFile));
    // The loaded layout is compared with values built by hand and the written file with the
    // fixture. A round trip alone would pass if writer and reader shared a mistake, such as two
    // styles swapped in both.
    EXPECT_TRUE(fromFile == CustomLayout());

    const QString path = Path(QStringLiteral("custom.tsb"));
    ASSERT_TRUE(SaveLayoutFile(path, fromFile));
    EXPECT_EQ(FileBytes(path), FileBytes(Fixture("layout_custom.tsb")));

    CertificateLayout again;
    ASSERT_TRUE(LoadLayoutFile(path, again));
    EXPECT_TRUE(again == fromFile);
}

TEST_F(LayoutFileTest, OnlyPlacesAndFontsAreKept)
{
    CertificateLayout layout = CustomLayout();
    layout.DatePanelPos = QPoint(10, 10);
    layout.SealSize = QSize(65, 99);
    const QString path = Path(QStringLiteral("moved.tsb"));
    ASSERT_TRUE(SaveLayoutFile(path, layout));

    CertificateLayout restarted;
    ASSERT_TRUE(LoadLayoutFile(path, restarted));
    // The file has no field for the date panel's place or the seal's size, so both keep what the
    // layout had before loading, here the built-in values. The era's place is in the file and
    // comes back.
    EXPECT_EQ(restarted.DatePanelPos, QPoint(120, 225));
    EXPECT_EQ(restarted.SealSize, QSize(65, 60));
    EXPECT_EQ(restarted.DateLabels[DatePart::Era].Pos, QPoint(7, 13));
}

TEST_F(LayoutFileTest, FaceNamesOutsideTheCodePageSurvive)
{
    CertificateLayout layout;
    // 𠮷 is not in CP932, so the file cannot be written in that code page without losing the name.
    // The second face holds quotes of its own, which must be escaped on writing, or the field
    // would end at the first of them.
    layout.Labels[CertificateText::Name].Font.Face = QStringLiteral("𠮷野明朝");
    layout.Labels[CertificateText::GradeClass].Font.Face = QStringLiteral("Face \"Quoted\"");
    const QString path = Path(QStringLiteral("wide.tsb"));
    ASSERT_TRUE(SaveLayoutFile(path, layout));
    CertificateLayout read;
    ASSERT_TRUE(LoadLayoutFile(path, read));
    EXPECT_EQ(read.Labels[CertificateText::Name].Font.Face, QStringLiteral("𠮷野明朝"));
    EXPECT_EQ(read.Labels[CertificateText::GradeClass].Font.Face, QStringLiteral("Face \"Quoted\""));
}

TEST_F(LayoutFileTest, AFailedSaveKeepsTheOldFile)
{
    // Saving does not create the missing folder, it reports failure.
    EXPECT_FALSE(SaveLayoutFile(Path(QStringLiteral("no-such-folder/NowFont.tsb")), CertificateLayout()));

    // A folder standing where the file should go cannot be replaced.
    const QString blocked = Path(QStringLiteral("blocked.tsb"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    EXPECT_FALSE(SaveLayoutFile(blocked, CertificateLayout()));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

TEST_F(LayoutFileTest, StyleMarksAreExact)
{
    CertificateLayout unquoted;
    EXPECT_TRUE(LoadLayoutFile(Fixture("layout_unquoted_face.tsb"), unquoted));
    const LayoutFont& shifted = unquoted.Labels[CertificateText::Body].Font;
    EXPECT_EQ(shifted.Face, QStringLiteral("ＭＳ"));
    EXPECT_FALSE(shifted.Bold) << "the marks moved one field on";
    EXPECT_FALSE(shifted.Italic);
    EXPECT_FALSE(shifted.Underline);
    EXPECT_FALSE(shifted.StrikeOut);

    CertificateLayout lower;
    EXPECT_TRUE(LoadLayoutFile(Fixture("layout_lowercase_styles.tsb"), lower));
    // A lowercase b is not the bold mark. The body is bold in the built-in layout, so Bold being
    // false here shows that reading switches a style off and does not only switch it on.
    const LayoutFont& body = lower.Labels[CertificateText::Body].Font;
    EXPECT_FALSE(body.Bold);
    EXPECT_FALSE(body.Italic);
    EXPECT_FALSE(body.Underline);
    EXPECT_FALSE(body.StrikeOut);
    EXPECT_EQ(body.Face, kMincho);
}

TEST_F(LayoutFileTest, ShortFilesFailAfterApplyingWhatTheyHold)
{
    CertificateLayout noSeal;
    EXPECT_FALSE(LoadLayoutFile(Fixture("layout_no_seal.tsb"), noSeal));
    // The load reports failure because the seal line is missing, but nothing is rolled back. A
    // caller that must not see a half-applied layout has to load into a copy.
    CertificateLayout expected = CustomLayout();
    expected.SealPos = CertificateLayout().SealPos;
    EXPECT_TRUE(noSeal == expected) << "all ten font records applied, the seal kept";

    CertificateLayout broken;
    EXPECT_FALSE(LoadLayoutFile(Fixture("layout_broken_record3.tsb"), broken));
    // Records are applied in file order and field by field, up to the first bad field. The two
    // records before the broken one are custom, the third has only its new left, and all after it
    // keep what the layout held.
    const CertificateLayout custom = CustomLayout();
    const CertificateLayout builtIn;
    EXPECT_TRUE(broken.Labels[CertificateText::GradeClass] == custom.Labels[CertificateText::GradeClass]);
    EXPECT_TRUE(broken.Labels[CertificateText::Name] == custom.Labels[CertificateText::Name]);
    EXPECT_EQ(broken.Labels[CertificateText::Body].Pos, QPoint(70, 168)) << "the left before the bad top stays";
    EXPECT_TRUE(broken.Labels[CertificateText::Body].Font == builtIn.Labels[CertificateText::Body].Font);
    EXPECT_TRUE(broken.Labels[CertificateText::School] == builtIn.Labels[CertificateText::School]);
    EXPECT_TRUE(broken.DateLabels == builtIn.DateLabels);
    EXPECT_TRUE(broken.Term == builtIn.Term);
    EXPECT_EQ(broken.SealPos, builtIn.SealPos);
}

// One record of an otherwise complete file replaced; ASCII only, so the
// bytes are the same in CP932.
TEST_F(LayoutFileTest, BadFieldsStopTheRead)
{
    const QByteArray good = "1,2,20,255,\"Arial\",B,x,x,x\r\n";
    // The expected values show how far the read came, since every field is applied before the next
    // is looked at. With 30 pt in the record, a height of -40 means the size was taken before the
    // colour failed. With 20 pt the height says nothing, because -27 is also the built-in one.
    struct {
        const char* what;
        QByteArray record; // stands in line 1
        bool ok;
        QPoint pos; // of the grade-and-class label afterwards
        // Numbers are plain decimals: 0x14 is refused here, although the settings file store
        // accepts such a value. A leading plus is allowed, and the colour may use the full signed
        // 32-bit range: -2147483648 is read, -2147483649 is not.
        int height;
        qint32 color;
        bool bold;
        // An empty face is not an error: the old face stays and the read goes on to the style
        // marks. A record that ends before the face does fail, as does one with too few marks,
        // which has by then applied its face and the marks it has.
        const char* face;
    } const cases[] = {
        {"good", good, true, QPoint(1, 2), -27, 255, true, "Arial"},
        {"extra fields ignored", "1,2,20,255,\"Arial\",B,x,x,x,9,9,9\r\n", true, QPoint(1, 2), -27, 255, true, "Arial"},
        {"blanks around commas", "  1 , 2 ,20,\t255, \"Arial\" ,B,x,x,x\r\n", true, QPoint(1, 2), -27, 255, true,
         "Arial"},
        {"signed numbers", "+1,-2,20,-2147483648,\"Arial\",B,x,x,x\r\n", true, QPoint(1, -2), -27, qint32(0x80000000),
         true, "Arial"},
        {"empty face keeps the face", "1,2,20,255,\"\",B,x,x,x\r\n", true, QPoint(1, 2), -27, 255, true, "ＭＳ 明朝"},
        {"empty line", "\r\n", false, QPoint(41, 68), -27, kWindowTextColor, false, "ＭＳ 明朝"},
        {"left too large", "2147483648,2,20,255,\"Arial\",B,x,x,x\r\n", false, QPoint(41, 68), -27, kWindowTextColor,
         false, "ＭＳ 明朝"},
        {"top not a number", "1,top,20,255,\"Arial\",B,x,x,x\r\n", false, QPoint(1, 68), -27, kWindowTextColor, false,
         "ＭＳ 明朝"},
        {"top a decimal", "1,2.5,20,255,\"Arial\",B,x,x,x\r\n", false, QPoint(1, 68), -27, kWindowTextColor, false,
         "ＭＳ 明朝"},
        {"size in hex", "1,2,0x14,255,\"Arial\",B,x,x,x\r\n", false, QPoint(1, 2), -27, kWindowTextColor, false,
         "ＭＳ 明朝"},
        {"colour empty", "1,2,30,,\"Arial\",B,x,x,x\r\n", false, QPoint(1, 2), -40, kWindowTextColor, false,
         "ＭＳ 明朝"},
        {"colour too small", "1,2,30,-2147483649,\"Arial\",B,x,x,x\r\n", false, QPoint(1, 2), -40, kWindowTextColor,
         false, "ＭＳ 明朝"},
        {"no face", "1,2,30,255\r\n", false, QPoint(1, 2), -40, 255, false, "ＭＳ 明朝"},
        {"style fields missing", "1,2,30,255,\"Arial\",B,x\r\n", false, QPoint(1, 2), -40, 255, true, "Arial"},
        {"LF only", "1,2,20,255,\"Arial\",B,x,x,x\n", true, QPoint(1, 2), -27, 255, true, "Arial"},
    };
    const QByteArray builtIn = FileBytes(Fixture("layout_builtin.tsb"));
    // Everything after the first line feed, so the tested record brings its own line end. That
    // allows the case with a lone LF in front of records that end in CRLF.
    const QByteArray rest = builtIn.mid(builtIn.indexOf('\n') + 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Path(QStringLiteral("case.tsb"));
        ASSERT_TRUE(WriteBytes(path, c.record + rest));
        CertificateLayout layout;
        EXPECT_EQ(LoadLayoutFile(path, layout).ok(), c.ok);
        const LayoutItem& grade = layout.Labels[CertificateText::GradeClass];
        EXPECT_EQ(grade.Pos, c.pos);
        EXPECT_EQ(grade.Font.Height, c.height);
        EXPECT_EQ(grade.Font.Color, c.color);
        EXPECT_EQ(grade.Font.Bold, c.bold);
        EXPECT_EQ(grade.Font.Face, QString::fromUtf8(c.face));
        EXPECT_EQ(layout.SealPos, QPoint(384, 288));
    }
}

// Places and sizes beyond what a page can show break the file as a field
// that is no number does; at the bounds they are read.
TEST_F(LayoutFileTest, PlacesAndSizesOutOfBoundsBreakTheFile)
{
    // Places may run from -32768 to 32767 and sizes from 1 to 999. All numbers here fit a 32-bit
    // int, so those refused are refused for their range and not as unreadable. A refused field
    // leaves the built-in value, such as 20 pt, and the fields before it stay applied.
    struct {
        const char* what;
        const char* record; // stands in line 1
        bool ok;
        QPoint pos; // of the grade-and-class label afterwards
        int points;
    } const cases[] = {
        {"left far out", "677720808,2,20,255,\"Arial\",B,x,x,x", false, QPoint(41, 68), 20},
        {"size far out", "1,2,1700000000,255,\"Arial\",B,x,x,x", false, QPoint(1, 2), 20},
        {"top at the 32-bit minimum", "1,-2147483648,20,255,\"Arial\",B,x,x,x", false, QPoint(1, 68), 20},
        {"largest 32-bit left", "2147483647,2,20,255,\"Arial\",B,x,x,x", false, QPoint(41, 68), 20},
        {"places at the bounds", "-32768,32767,20,255,\"Arial\",B,x,x,x", true, QPoint(-32768, 32767), 20},
        {"left one below", "-32769,2,20,255,\"Arial\",B,x,x,x", false, QPoint(41, 68), 20},
        {"top one above", "1,32768,20,255,\"Arial\",B,x,x,x", false, QPoint(1, 68), 20},
        {"smallest size", "1,2,1,255,\"Arial\",B,x,x,x", true, QPoint(1, 2), 1},
        {"largest size", "1,2,999,255,\"Arial\",B,x,x,x", true, QPoint(1, 2), 999},
        {"size 0", "1,2,0,255,\"Arial\",B,x,x,x", false, QPoint(1, 2), 20},
        {"size 1000", "1,2,1000,255,\"Arial\",B,x,x,x", false, QPoint(1, 2), 20},
        {"negative size", "1,2,-20,255,\"Arial\",B,x,x,x", false, QPoint(1, 2), 20},
    };
    const QByteArray builtIn = FileBytes(Fixture("layout_builtin.tsb"));
    const QByteArray rest = builtIn.mid(builtIn.indexOf('\n') + 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Path(QStringLiteral("case.tsb"));
        // The record is made a QByteArray first because two C strings cannot be joined with a
        // plus.
        ASSERT_TRUE(WriteBytes(path, QByteArray(c.record) + "\r\n" + rest));
        CertificateLayout layout;
        EXPECT_EQ(LoadLayoutFile(path, layout).ok(), c.ok);
        EXPECT_EQ(layout.Labels[CertificateText::GradeClass].Pos, c.pos);
        EXPECT_EQ(layout.Labels[CertificateText::GradeClass].Font.SizePt(), c.points);
    }

    const QByteArray fonts = FileBytes(Fixture("layout_no_seal.tsb"));
    // The seal obeys the same bounds and is also applied one number at a time. With
    // "10,-2147483648" the 10 is already in place when the top is refused, leaving (10, 288),
    // while a refused left leaves both numbers alone.
    struct {
        const char* seal;
        bool ok;
        QPoint pos;
    } const seals[] = {
        {"-32768,32767", true, QPoint(-32768, 32767)},
        {"32768,20", false, QPoint(384, 288)},
        {"10,-2147483648", false, QPoint(10, 288)},
    };
    for (const auto& c : seals) {
        SCOPED_TRACE(c.seal);
        const QString path = Path(QStringLiteral("seal.tsb"));
        ASSERT_TRUE(WriteBytes(path, fonts + c.seal + "\r\n"));
        CertificateLayout layout;
        EXPECT_EQ(LoadLayoutFile(path, layout).ok(), c.ok);
        EXPECT_EQ(layout.SealPos, c.pos);
    }
}

// A layout holding more than a file may (a font typed larger than 999 pt)
// is written at the bounds, so the file it gives is never refused.
TEST_F(LayoutFileTest, WhatIsWrittenIsAlwaysRead)
{
    CertificateLayout layout;
    // Each value is moved to the nearest bound on writing: 40000 becomes 32767 and -40000 becomes
    // -32768. The extreme ints of the seal go the same way.
    layout.Labels[CertificateText::Name].Pos = QPoint(40000, -40000);
    layout.Labels[CertificateText::Name].Font.SetSizePt(1638);
    // Height 0 is 0 pt, below the smallest size a file may hold, so 1 is written. Read back, 1 pt
    // is a height of -1, which is 0.75 pt and rounds to 1 again.
    layout.Term.Font.Height = 0;
    layout.SealPos = QPoint(INT_MAX, INT_MIN);
    const QString path = Path(QStringLiteral("large.tsb"));
    ASSERT_TRUE(SaveLayoutFile(path, layout));

    CertificateLayout read;
    ASSERT_TRUE(LoadLayoutFile(path, read));
    EXPECT_EQ(read.Labels[CertificateText::Name].Pos, QPoint(32767, -32768));
    EXPECT_EQ(read.Labels[CertificateText::Name].Font.SizePt(), 999);
    EXPECT_EQ(read.Term.Font.SizePt(), 1);
    EXPECT_EQ(read.SealPos, QPoint(32767, -32768));
}

TEST_F(LayoutFileTest, SealRecord)
{
    const QByteArray fonts = FileBytes(Fixture("layout_no_seal.tsb"));
    struct {
        QByteArray tail;
        bool ok;
        QPoint seal;
    } const cases[] = {
        {"10,20\r\n", true, QPoint(10, 20)},
        {"10,20", true, QPoint(10, 20)},
        {" 10 , 20 ,30\r\nanything after line 11\r\n", true, QPoint(10, 20)},
        {"10\r\n", false, QPoint(10, 288)},
        {"x,20\r\n", false, QPoint(384, 288)},
        {"\r\n10,20\r\n", false, QPoint(384, 288)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail.constData());
        const QString path = Path(QStringLiteral("seal.tsb"));
        ASSERT_TRUE(WriteBytes(path, fonts + c.tail));
        CertificateLayout layout;
        EXPECT_EQ(LoadLayoutFile(path, layout).ok(), c.ok);
        EXPECT_EQ(layout.SealPos, c.seal);
    }
}

TEST_F(LayoutFileTest, MissingFileChangesNothing)
{
    // The layout starts with custom values, not built-in ones, so the comparison would also notice
    // a load that reset the layout before it found the file missing.
    CertificateLayout layout = CustomLayout();
    EXPECT_FALSE(LoadLayoutFile(Path(QStringLiteral("absent.tsb")), layout));
    EXPECT_TRUE(layout == CustomLayout());
}

TEST_F(LayoutFileTest, StartupFallsBackToTheDefaultFile)
{
    // In the third case the short current file has already put its ten records into the layout
    // when it fails. The default file holds every record and so replaces them all, which is why
    // the result is the plain built-in layout with nothing custom left.
    struct {
        const char* what;
        const char* now;     // fixture copied to NowFont.tsb, or null
        const char* initial; // fixture copied to IniFont.tsb, or null
        CertificateLayout expected;
    } const cases[] = {
        {"no files", nullptr, nullptr, CertificateLayout()},
        {"current file good", "layout_custom.tsb", "layout_builtin.tsb", CustomLayout()},
        {"current file short, default applied over it", "layout_no_seal.tsb", "layout_builtin.tsb",
         CertificateLayout()},
        {"current file missing", nullptr, "layout_custom.tsb", CustomLayout()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, since QFile::copy refuses to overwrite and a file left from
        // the case before would be read as this one's.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        if (c.now) {
            ASSERT_TRUE(QFile::copy(Fixture(c.now), folder.filePath(kNowLayoutFile)));
        }
        if (c.initial) {
            ASSERT_TRUE(QFile::copy(Fixture(c.initial), folder.filePath(kDefaultLayoutFile)));
        }
        CertificateLayout layout;
        LoadStartupLayout(folder.filePath(kNowLayoutFile), folder.filePath(kDefaultLayoutFile), layout);
        EXPECT_TRUE(layout == c.expected);
    }

    // A current file with a place no page can show is broken too: the default
    // file is applied whole over it.
    {
        QTemporaryDir folder;
        QByteArray far = FileBytes(Fixture("layout_custom.tsb"));
        // 12,34 is the place of the grade and class, in the first record. The new left is a valid
        // 32-bit number outside the allowed range, so the current file fails at its very first
        // field.
        far.replace(far.indexOf("12,34"), 5, "677720808,34");
        ASSERT_TRUE(WriteBytes(folder.filePath(kNowLayoutFile), far));
        ASSERT_TRUE(QFile::copy(Fixture("layout_builtin.tsb"), folder.filePath(kDefaultLayoutFile)));
        CertificateLayout layout;
        LoadStartupLayout(folder.filePath(kNowLayoutFile), folder.filePath(kDefaultLayoutFile), layout);
        EXPECT_TRUE(layout == CertificateLayout());
    }

    // A current file above the size limit is not read: the default file is
    // used and the user told which file was refused.
    {
        QTemporaryDir folder;
        QFile big(folder.filePath(kNowLayoutFile));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // The file begins with a complete, valid layout and is then stretched to one byte above
        // the limit. Its size is therefore the only reason to refuse it, and a result equal to the
        // built-in layout would mean it had been read after all.
        ASSERT_TRUE(big.write(FileBytes(Fixture("layout_builtin.tsb"))) > 0);
        ASSERT_TRUE(big.resize(kMaxReadFileSize + 1));
        big.close();
        ASSERT_TRUE(QFile::copy(Fixture("layout_custom.tsb"), folder.filePath(kDefaultLayoutFile)));
        CertificateLayout layout;
        // The returned text names the refused file, gives the reason and says that the default is
        // used.
        EXPECT_EQ(LoadStartupLayout(folder.filePath(kNowLayoutFile), folder.filePath(kDefaultLayoutFile), layout),
                  QStringLiteral("書式ファイル( NowFont.tsb )を読めませんでした。\n") + FileTooLargeReason()
                      + QStringLiteral("\n既定の書式を使います。"));
        EXPECT_TRUE(layout == CustomLayout());

        // QFile::copy does not replace an existing file, so the old default has to go before the
        // oversized file takes its place.
        ASSERT_TRUE(QFile::remove(folder.filePath(kDefaultLayoutFile)));
        ASSERT_TRUE(QFile::copy(folder.filePath(kNowLayoutFile), folder.filePath(kDefaultLayoutFile)));
        CertificateLayout neither;
        EXPECT_EQ(LoadStartupLayout(folder.filePath(kNowLayoutFile), folder.filePath(kDefaultLayoutFile), neither)
                      .count(QStringLiteral("を読めませんでした")),
                  2)
            << "both files named";
        // Neither file was read, so the layout is still exactly as constructed. The caller gets a
        // usable layout even when both files are refused.
        EXPECT_TRUE(neither == CertificateLayout());
    }

    // Both broken: the built-in values overlaid by what either applied.
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(Fixture("layout_broken_record3.tsb"), folder.filePath(kNowLayoutFile)));
    ASSERT_TRUE(QFile::copy(Fixture("layout_no_seal.tsb"), folder.filePath(kDefaultLayoutFile)));
    CertificateLayout layout;
    // The current file goes first and leaves two custom records and a body left of 70, then stops.
    // The default file then applies all ten font records over that, body included, and fails only
    // at its missing seal. So the 70 does not survive, and only the seal stays built-in.
    LoadStartupLayout(folder.filePath(kNowLayoutFile), folder.filePath(kDefaultLayoutFile), layout);
    CertificateLayout expected = CustomLayout();
    expected.SealPos = CertificateLayout().SealPos;
    EXPECT_TRUE(layout == expected);
}

} // namespace

namespace {

// The first n lines of a file's bytes, line ends included.
QByteArray FirstLines(const QByteArray& bytes, int n)
{
    // This is the position just after the last line feed found. For "a\nb\nc" and n = 2 it goes
    // from 0 to 2 to 4, and the first four bytes are returned. With n = 3 the third search finds
    // nothing, it turns negative, the loop ends, and all the bytes are returned.
    qsizetype end = 0;
    for (int i = 0; i < n && end >= 0; ++i) {
        end = bytes.indexOf('\n', end);
        if (end >= 0)
            ++end;
    }
    return end < 0 ? bytes : bytes.left(end);
}

} // namespace

TEST_F(LayoutFileTest, NumeralsAreKeptOnALineAfterTheRecords)
{
    // Arabic numerals are the default and write no line at all, so a layout that does not use the
    // setting still gives the Windows file unchanged.
    const struct {
        Numerals numerals;
        QByteArray extra; // what follows the eleven records
    } cases[] = {
        {Numerals::Arabic, QByteArray()},
        {Numerals::FullWidth, "Numerals=FullWidth\r\n"},
        {Numerals::Kanji, "Numerals=Kanji\r\n"},
    };
    const QByteArray windowsFile = FileBytes(Fixture("layout_custom.tsb"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra.toStdString());
        CertificateLayout layout = CustomLayout();
        layout.DateNumerals = c.numerals;
        const QString path = Path(QStringLiteral("numerals.tsb"));
        ASSERT_TRUE(SaveLayoutFile(path, layout));
        // The eleven records are the Windows program's file byte for byte;
        // the default writes nothing more.
        EXPECT_EQ(FileBytes(path), windowsFile + c.extra);

        CertificateLayout again;
        ASSERT_TRUE(LoadLayoutFile(path, again));
        EXPECT_TRUE(again == layout);

        // A reader that takes only the eleven records gets the same places
        // and fonts.
        const QString elevenLines = Path(QStringLiteral("eleven.tsb"));
        ASSERT_TRUE(WriteBytes(elevenLines, FirstLines(FileBytes(path), 11)));
        CertificateLayout windows;
        ASSERT_TRUE(LoadLayoutFile(elevenLines, windows));
        // The cut file has lost its numerals line, so the numerals are the default Arabic, which
        // is also what CustomLayout has. Everything else must have come from the eleven records.
        EXPECT_TRUE(windows == CustomLayout());
    }
}

TEST_F(LayoutFileTest, NumeralsLinesAsAPersonMightEditThem)
{
    // These lines are read more loosely than the records: case and blanks around the equals sign
    // do not matter, an empty line is skipped and other settings may come first. An unknown value
    // or a line without an equals sign does not make the load fail, it leaves the default.
    const struct {
        const char* extra;
        Numerals expected;
    } cases[] = {
        {"", Numerals::Arabic},
        {"Numerals=Kanji\r\n", Numerals::Kanji},
        {"numerals = kanji\r\n", Numerals::Kanji},
        {"Numerals=Kanji", Numerals::Kanji}, // no line end
        {"\r\nNumerals=FullWidth\r\n", Numerals::FullWidth},
        {"Numerals=Roman\r\n", Numerals::Arabic},
        {"Numerals\r\n", Numerals::Arabic},
        {"Orientation=Portrait\r\nNumerals=Kanji\r\n", Numerals::Kanji},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        const QString path = Path(QStringLiteral("edited.tsb"));
        ASSERT_TRUE(WriteBytes(path, FileBytes(Fixture("layout_custom.tsb")) + QByteArray(c.extra)));
        // Read over a layout that had other numerals: a file without the
        // line means the default.
        CertificateLayout layout;
        layout.DateNumerals = Numerals::FullWidth;
        ASSERT_TRUE(LoadLayoutFile(path, layout));
        // Compared as ints so that a failure prints plain numbers.
        EXPECT_EQ(int(layout.DateNumerals), int(c.expected));
    }

    // A broken file is abandoned before its settings lines: what was set stays.
    const QString broken = Path(QStringLiteral("broken.tsb"));
    ASSERT_TRUE(WriteBytes(broken, FirstLines(FileBytes(Fixture("layout_custom.tsb")), 10) + "Numerals=Kanji\r\n"));
    CertificateLayout layout;
    layout.DateNumerals = Numerals::FullWidth;
    EXPECT_FALSE(LoadLayoutFile(broken, layout));
    EXPECT_EQ(int(layout.DateNumerals), int(Numerals::FullWidth));
}

TEST(LayoutRecordTest, AVerticalItemHasATenthField)
{
    // The direction must be the tenth field whether or not the text is struck out. S already ends
    // in a comma, so V follows it directly, while after x a comma is added first: both "x,x,x,S,V"
    // and "x,x,x,x,V" have V in the same place.
    const struct {
        bool strikeOut, vertical;
        const char* tail;
    } cases[] = {
        {false, false, "x,x,x,x"},
        {true, false, "x,x,x,S,"},
        {false, true, "x,x,x,x,V"},
        {true, true, "x,x,x,S,V"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        LayoutItem item;
        item.Pos = QPoint(5, 6);
        item.Font.Face = QStringLiteral("Arial");
        item.Font.Height = -40;
        item.Font.Color = 255;
        item.Font.StrikeOut = c.strikeOut;
        item.Font.Vertical = c.vertical;
        EXPECT_EQ(LayoutFontRecord(item), QStringLiteral("5,6,30,255,\"Arial\",") + QLatin1String(c.tail));
    }
}

namespace {

// What the Windows program takes from a layout file: the first eleven
// lines, and of each the first nine fields.
QList<QStringList> WindowsView(const QByteArray& file)
{
    // Cutting each record to nine fields drops the V, and also the empty field that the comma
    // after S would give. The seal line has only two fields and passes whole. Two files with the
    // same view differ only in what the Windows program ignores.
    QList<QStringList> records;
    const QStringList lines = SplitFileLines(DecodeFileText(file));
    for (int i = 0; i < 11 && i < lines.size(); ++i)
        records.append(SplitCommaText(lines.at(i)).mid(0, 9));
    return records;
}

CertificateLayout VerticalPortraitLayout()
{
    CertificateLayout layout = CustomLayout();
    layout.Labels[CertificateText::Name].Font.Vertical = true; // struck out too
    layout.Labels[CertificateText::Body].Font.Vertical = true;
    for (LayoutItem& part : layout.DateLabels)
        part.Font.Vertical = true;
    layout.Term.Font.Vertical = true;
    layout.DateNumerals = Numerals::Kanji;
    // SetOrientation is called instead of setting the field because the background rectangle has
    // to turn with the page.
    layout.SetOrientation(PageOrientation::Portrait);
    return layout;
}

} // namespace

TEST_F(LayoutFileTest, VerticalItemsAndPortraitAreKeptWhereTheWindowsProgramDoesNotLook)
{
    const CertificateLayout layout = VerticalPortraitLayout();
    const QString path = Path(QStringLiteral("tate.tsb"));
    ASSERT_TRUE(SaveLayoutFile(path, layout));
    const QByteArray written = FileBytes(path);
    // The settings lines follow the eleven records, numerals before orientation. Landscape is the
    // default and writes no line, as the numerals test shows by matching the Windows file exactly.
    EXPECT_TRUE(written.endsWith("\r\nNumerals=Kanji\r\nOrientation=Portrait\r\n")) << written.toStdString();
    // In the custom layout only the name is bold, underlined and struck out but not italic, so
    // this text can come from no other record.
    EXPECT_TRUE(written.contains(",B,x,U,S,V\r\n")) << "the struck-out vertical name";

    CertificateLayout again;
    ASSERT_TRUE(LoadLayoutFile(path, again));
    EXPECT_TRUE(again == layout);
    // The rectangle is not in the file but follows from the orientation: the corner stays at (0,
    // 29) while 512 by 364 becomes 364 by 512.
    EXPECT_EQ(again.BackgroundRect, QRect(0, 29, 364, 512));

    // The Windows program reads the same places and fonts as from the file
    // it wrote itself.
    EXPECT_EQ(WindowsView(written), WindowsView(FileBytes(Fixture("layout_custom.tsb"))));

    // Without the lines after the records the certificate is landscape;
    // the records keep their directions.
    const QString elevenLines = Path(QStringLiteral("eleven.tsb"));
    ASSERT_TRUE(WriteBytes(elevenLines, FirstLines(written, 11)));
    // Loading starts from a portrait layout, so Landscape below can only come from the read
    // resetting it. The V marks stand inside the first eleven lines and are not lost by the cut.
    CertificateLayout windows = VerticalPortraitLayout();
    ASSERT_TRUE(LoadLayoutFile(elevenLines, windows));
    EXPECT_EQ(windows.Orientation, PageOrientation::Landscape);
    EXPECT_EQ(windows.BackgroundRect, CertificateLayout().BackgroundRect);
    EXPECT_TRUE(windows.Labels[CertificateText::Body].Font.Vertical);
}

TEST_F(LayoutFileTest, OrientationAndDirectionAsAPersonMightEditThem)
{
    // The settings lines ignore case, but the direction mark does not: a lowercase v in the tenth
    // field leaves the text horizontal, as the style marks are exact too. Fields after the tenth
    // are ignored.
    const struct {
        const char* extra;
        const char* nameTail; // the name record's style fields
        PageOrientation orientation;
        bool verticalName;
    } cases[] = {
        {"", "B,x,U,S,", PageOrientation::Landscape, false},
        {"Orientation=Portrait\r\n", "B,x,U,S,", PageOrientation::Portrait, false},
        {"orientation = portrait", "B,x,U,S,", PageOrientation::Portrait, false},
        {"Orientation=Landscape\r\n", "B,x,U,S,", PageOrientation::Landscape, false},
        {"Orientation=Sideways\r\n", "B,x,U,S,", PageOrientation::Landscape, false},
        {"", "B,x,U,S,V", PageOrientation::Landscape, true},
        {"", "B,x,U,S,v", PageOrientation::Landscape, false},
        {"", "B,x,U,S,V,more", PageOrientation::Landscape, true},
    };
    const QByteArray windowsFile = FileBytes(Fixture("layout_custom.tsb"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.extra) + " / " + c.nameTail);
        QByteArray file = windowsFile;
        // QByteArray::replace changes every match, so the searched text must belong to one record
        // only. In this fixture it is the name's, and the line end in the pattern makes sure the
        // whole tail is replaced.
        file.replace("B,x,U,S,\r\n", QByteArray(c.nameTail) + "\r\n");
        const QString path = Path(QStringLiteral("edited.tsb"));
        ASSERT_TRUE(WriteBytes(path, file + QByteArray(c.extra)));
        // Read over a layout that was vertical and portrait: what the file
        // does not say is the default.
        CertificateLayout layout = VerticalPortraitLayout();
        ASSERT_TRUE(LoadLayoutFile(path, layout));
        EXPECT_EQ(layout.Orientation, c.orientation);
        EXPECT_EQ(layout.BackgroundRect.size(),
                  c.orientation == PageOrientation::Portrait ? QSize(364, 512) : QSize(512, 364));
        EXPECT_EQ(layout.Labels[CertificateText::Name].Font.Vertical, c.verticalName);
        // The body was vertical before the load and its record has only nine fields. A missing
        // tenth field therefore has to switch the direction off and not leave it alone.
        EXPECT_FALSE(layout.Labels[CertificateText::Body].Font.Vertical);
    }
}
