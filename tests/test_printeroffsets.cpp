// 位置の調整: the corrections by printer name, their millimetre texts, their
// dots on a device and their records in the settings file.
#include "data/IniData.h"
#include "data/PrinterOffsets.h"
#include "data/TextCodec.h"
#include "render/CertificateRenderer.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace tsubasa;
using namespace test_support;

namespace {

// Takes printer corrections from millimetre text to whole tenths, from tenths to device dots, and
// through a table keyed by printer name into the settings file and back. Tenths of a millimetre
// are the common unit: OffsetTenthsFromText and OffsetMmText convert text, and OffsetDots and
// OffsetOnDevice turn tenths into pixels for a resolution. The settings tests fill the table in an
// IniData, save it, look at the raw CP932 lines and load them into a fresh IniData. A zero
// correction and a missing one are the same thing throughout, so a printer set to zero leaves the
// table.
TEST(PrinterOffsetText, MillimetresWithOneDecimalAndBadTextsAsZero)
{
    // Texts past 20.0 mm either way read as zero and are not held at the bound, so 20.1 gives 0
    // and not 200. -0.05 mm is half a tenth and rounds away from zero to -1.
    const struct {
        const char* text;
        int tenths;
    } read[] = {
        {"2.0", 20}, {"-1.5", -15}, {" 0.3 ", 3}, {"-0.05", -1}, {"20", 200}, {"-20.0", -200}, {"20.1", 0}, {"-35", 0},
        {"abc", 0},  {"", 0},       {"2,5", 0},   {"nan", 0},    {"inf", 0},  {"1e400", 0},    {"0x10", 0},
    };
    for (const auto& c : read)
        EXPECT_EQ(OffsetTenthsFromText(QString::fromUtf8(c.text)), c.tenths) << c.text;

    const struct {
        int tenths;
        const char* text;
    } written[] = {{20, "2.0"}, {-15, "-1.5"}, {-5, "-0.5"}, {0, "0.0"}, {200, "20.0"}, {7, "0.7"}};
    // Each written text must read back to the same tenths, or a correction would drift a little
    // with each save and load.
    for (const auto& c : written) {
        EXPECT_EQ(OffsetMmText(c.tenths), QString::fromLatin1(c.text)) << c.tenths;
        EXPECT_EQ(OffsetTenthsFromText(OffsetMmText(c.tenths)), c.tenths);
    }
}

TEST(PrinterOffsetDots, TenthsTimesDpiOver254RoundedAwayFromZero)
{
    // An inch is 254 tenths of a millimetre, so dots are tenths x dpi / 254: 20 x 600 / 254 =
    // 47.24, which gives 47. The exact half at 127 dpi shows that negative values round away from
    // zero too.
    const struct {
        int tenths, dpi, dots;
    } cases[] = {
        {20, 600, 47},                   // 47.24
        {-15, 600, -35},                 // -35.43
        {20, 300, 24},                   // 23.62
        {-15, 1200, -71},                // -70.87
        {5, 254, 5},      {-5, 127, -3}, // -2.5
        {0, 600, 0},      {200, 9600, 7559},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OffsetDots(c.tenths, c.dpi), c.dots) << c.tenths << " at " << c.dpi;
    // Each axis uses its own resolution: -15 tenths at 300 dpi down is -17.7, so -18, where 600
    // dpi would give -35.
    EXPECT_EQ(OffsetOnDevice({20, -15}, 600, 300), QPoint(47, -18));
    // The product is far beyond an int, so it has to be worked out in a wider type and then held
    // at the limit.
    EXPECT_EQ(OffsetDots(INT_MAX, INT_MAX), kDeviceLimit);
}

TEST(PrinterOffsetTable, OneCorrectionPerPrinterNameAndNoneForZero)
{
    PrinterOffsetTable table;
    table.Set(QStringLiteral("Office"), {20, -15});
    table.Set(QStringLiteral("office"), {1, 1}); // names are told apart by case, as the system does
    // A second Set for the same name replaces the first, so the count stays at two.
    table.Set(QStringLiteral("Office"), {5, 0});
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Find(QStringLiteral("Office")), (PrinterOffset{5, 0}));
    EXPECT_EQ(table.Find(QStringLiteral("Nowhere")), PrinterOffset());
    table.Set(QStringLiteral("Office"), {0, 0});
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Find(QStringLiteral("Office")), PrinterOffset());
    // Set holds values beyond the bounds at the bounds, while the text reader above turns them
    // into zero.
    table.Set(QStringLiteral("Wide"), {999, -999});
    EXPECT_EQ(table.Find(QStringLiteral("Wide")), (PrinterOffset{kMaxOffsetTenths, -kMaxOffsetTenths}));
    table.Set(QString(), {10, 10});
    EXPECT_EQ(table.Count(), 2) << "a printer without a name is not kept";
}

// Names that mean something in a settings file, or that its code page
// cannot write, come back as they were, and the file stays plain CP932.
TEST(PrinterOffsetSettings, AnyPrinterNameSurvivesTheSettingsFile)
{
    const QStringList names = {
        QStringLiteral("職員室=2F"),     QStringLiteral("[学年]"),
        QStringLiteral("プリンタ;1"),
        QStringLiteral("Büro ☃ 𠮷野家"), // no CP932 characters for these
        QStringLiteral("a,b,c"),         QStringLiteral(" 空白で始まる "),
        QStringLiteral("100%"),          QStringLiteral("ipp://server/printers/office"),
    };
    IniData data;
    // Each name gets its own pair, from {1, -1} to {8, -8}, so corrections swapped between
    // printers would show up.
    for (int i = 0; i < names.size(); ++i)
        data.PrinterOffsets.Set(names[i], {i + 1, -(i + 1)});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tsubasa.ini"));
    ASSERT_TRUE(SaveSettings(data, QPoint(10, 10), path));

    const QByteArray bytes = FileBytes(path);
    // Decoding and encoding again gives the same bytes only if each byte pair is proper CP932,
    // which the snowman and the rare kanji have no place in.
    EXPECT_EQ(EncodeCp932(DecodeFileText(bytes)), bytes) << "written in the settings file's own code page";
    const QStringList lines = DecodeFileText(bytes).split(QStringLiteral("\r\n"));
    const qsizetype section = lines.indexOf(QStringLiteral("[位置の調整]"));
    ASSERT_GE(section, 0);
    EXPECT_EQ(lines.value(section + 1), QStringLiteral("count=8"));
    for (int i = 0; i < names.size(); ++i) {
        const QString line = lines.value(section + 2 + i);
        EXPECT_TRUE(line.startsWith(QStringLiteral("printer%1=").arg(i + 1))) << line.toStdString();
        // Takes all that follows the first equals sign, so a second one left unescaped in the name
        // would still be in the value.
        const QString value = line.section(QLatin1Char('='), 1);
        EXPECT_FALSE(value.contains(QLatin1Char('='))) << line.toStdString();
        EXPECT_FALSE(value.contains(QLatin1Char(';'))) << line.toStdString();
        EXPECT_FALSE(value.contains(QLatin1Char('['))) << line.toStdString();
        EXPECT_FALSE(value.contains(QLatin1Char(' '))) << line.toStdString();
    }

    IniData loaded;
    QPoint place;
    LoadSettings(loaded, path, place);
    // Comparing whole tables also catches extra printers; the loop after it tells which name went
    // wrong.
    EXPECT_EQ(loaded.PrinterOffsets, data.PrinterOffsets);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(loaded.PrinterOffsets.Find(names[i]), (PrinterOffset{i + 1, -(i + 1)})) << names[i].toStdString();
}

TEST(PrinterOffsetSettings, AHandEditedListReadsBadValuesAsZero)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tsubasa.ini"));
    // Record 3 is out of range on both axes, so it becomes zero and is dropped; record 4 has no
    // name and record 5 no fields. Record 6 repeats Office and must not replace record 1. That
    // leaves Office and "Bad right", whose unreadable first number counts as 0 while its 1.0 is
    // kept as 10.
    ASSERT_TRUE(WriteCp932Lines(
        path, {
                  QStringLiteral("[位置の調整]"), QStringLiteral("count=7"), QStringLiteral("printer1=2.0,-1.5,Office"),
                  QStringLiteral("printer2=abc,1.0,Bad%20right"), QStringLiteral("printer3=99,99,Too%20far"),
                  QStringLiteral("printer4=1.0,1.0,"), QStringLiteral("printer5=garbage"),
                  QStringLiteral("printer6=0.5,0.5,Office"),
                  // printer7 missing
              }));
    IniData data;
    QPoint place;
    LoadSettings(data, path, place);
    EXPECT_EQ(data.PrinterOffsets.Find(QStringLiteral("Office")), (PrinterOffset{20, -15})) << "the first one counts";
    EXPECT_EQ(data.PrinterOffsets.Find(QStringLiteral("Bad right")), (PrinterOffset{0, 10}));
    EXPECT_EQ(data.PrinterOffsets.Find(QStringLiteral("Too far")), PrinterOffset());
    EXPECT_EQ(data.PrinterOffsets.Count(), 2);

    // A count beyond reason reads no more than the records there are.
    ASSERT_TRUE(WriteCp932Lines(path, {QStringLiteral("[位置の調整]"), QStringLiteral("count=99999999"),
                                       QStringLiteral("printer1=1.0,0.0,A")}));
    IniData many;
    LoadSettings(many, path, place);
    EXPECT_EQ(many.PrinterOffsets.Count(), 1);
}

TEST(PrinterOffsetSettings, RemovedCorrectionsLeaveAnEmptyList)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tsubasa.ini"));
    IniData data;
    data.PrinterOffsets.Set(QStringLiteral("A"), {10, 0});
    data.PrinterOffsets.Set(QStringLiteral("B"), {0, 10});
    ASSERT_TRUE(SaveSettings(data, QPoint(), path));
    // An empty correction removes the printer. The second save goes over the first file, so the
    // old printer lines must not come back when it is loaded.
    data.PrinterOffsets.Set(QStringLiteral("A"), {});
    data.PrinterOffsets.Set(QStringLiteral("B"), {});
    ASSERT_TRUE(SaveSettings(data, QPoint(), path));
    IniData loaded;
    QPoint place;
    LoadSettings(loaded, path, place);
    EXPECT_TRUE(loaded.PrinterOffsets.IsEmpty());
    EXPECT_TRUE(DecodeFileText(FileBytes(path)).contains(QStringLiteral("[位置の調整]\r\ncount=0")));
}

} // namespace
