// The small text operations the certificate, the data file and the windows share.
#include "data/TextHelpers.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace tsubasa;

// Each row goes through InsertPostName once. For "A□  B" with 会長, the placeholder and one of the
// two blanks after it go, leaving "A会長 B". An empty name still takes the placeholder and that one
// blank away.
TEST(InsertPostName, PutsTheNameAtTheFirstPlaceholderAndDropsOnlyABlankAfterIt)
{
    struct Case {
        QString text;
        QString name;
        QString result;
    };
    const Case cases[] = {
        // A blank after the placeholder goes: ASCII or full-width.
        {QStringLiteral("本期間 □ であることを認証する"), QStringLiteral("学級委員"),
         QStringLiteral("本期間 学級委員であることを認証する")},
        {QStringLiteral("本期間 □ であることを認証する"), QString(), QStringLiteral("本期間 であることを認証する")},
        {QStringLiteral("本期間　□　である"), QStringLiteral("学級委員"), QStringLiteral("本期間　学級委員である")},
        {QStringLiteral("A□  B"), QStringLiteral("会長"), QStringLiteral("A会長 B")},
        {QStringLiteral("A□ "), QStringLiteral("会長"), QStringLiteral("A会長")},
        // Any other character belongs to the sentence and stays.
        {QStringLiteral("あなたは本学期の□であることを認証します"), QStringLiteral("学級委員長"),
         QStringLiteral("あなたは本学期の学級委員長であることを認証します")},
        {QStringLiteral("A□B"), QStringLiteral("会長"), QStringLiteral("A会長B")},
        {QStringLiteral("□□x"), QStringLiteral("会長"), QStringLiteral("会長□x")},
        {QStringLiteral("A□\tB"), QStringLiteral("会長"), QStringLiteral("A会長\tB")},
        {QStringLiteral("A□𠮷B"), QStringLiteral("会長"), QStringLiteral("A会長𠮷B")},
        // Only the first placeholder; none in the name is searched again.
        {QStringLiteral("□ と □ "), QStringLiteral("会長"), QStringLiteral("会長と □ ")},
        {QStringLiteral("□x"), QStringLiteral("□"), QStringLiteral("□x")},
        {QStringLiteral("□"), QStringLiteral("会長"), QStringLiteral("会長")},
        {QStringLiteral("認証する"), QStringLiteral("会長"), QStringLiteral("認証する")},
        {QString(), QStringLiteral("会長"), QString()},
    };
    // The rows have no label of their own, so a failure prints the text that went in.
    for (const Case& c : cases)
        EXPECT_EQ(InsertPostName(c.text, c.name), c.result) << c.text.toStdString();
}

// Zero has a row because a loop that stops when no value is left would write nothing for it. The
// minus sign has to be full-width too, like the digits.
TEST(ToFullWidthDigits, WritesDecimalDigitsInFullWidth)
{
    struct Case {
        int value;
        QString text;
    };
    // The lowest int is written as -2147483647 - 1 because 2147483648 alone does not fit an int.
    // Its magnitude has no positive int either, so code that negates the value before taking its
    // digits would overflow on that row.
    const Case cases[] = {
        {1, QStringLiteral("１")},
        {7, QStringLiteral("７")},
        {12, QStringLiteral("１２")},
        {15, QStringLiteral("１５")},
        {20, QStringLiteral("２０")},
        {0, QStringLiteral("０")},
        {-3, QStringLiteral("－３")},
        {2147483647, QStringLiteral("２１４７４８３６４７")},
        {-2147483647 - 1, QStringLiteral("－２１４７４８３６４８")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToFullWidthDigits(c.value), c.text) << c.value;
}

// NextCommaField takes the line by reference, returns the first field and leaves the rest in the
// line, so calling it again walks through the fields. From "A,B," it gives "A", then "B", then an
// empty field.
TEST(NextCommaField, CutsTrimmedFieldsOffTheFront)
{
    struct Case {
        const char* what;
        QString line;
        QStringList fields; // followed by empty fields for ever
    };
    // In the row with control characters, the blank after \x1f also ends the escape. Without it
    // the B would be read as one more hexadecimal digit.
    const Case cases[] = {
        {"data file first line", QStringLiteral("１学期,21,4,10"), {"１学期", "21", "4", "10"}},
        {"inner full-width space, blanks around a comma, an empty field",
         QStringLiteral("山田　太郎 , 川田花子,,森"),
         {"山田　太郎", "川田花子", "", "森"}},
        {"full-width spaces at the ends stay", QStringLiteral("　名前　,x"), {"　名前　", "x"}},
        {"tabs and control characters go", QStringLiteral("\tA\x01,\x1f B "), {"A", "B"}},
        {"a line ending in a comma", QStringLiteral("A,B,"), {"A", "B", ""}},
        {"a line starting with a comma", QStringLiteral(",A"), {"", "A"}},
        {"no comma", QStringLiteral(" 一つ "), {"一つ"}},
        {"empty line", QString(), {}},
    };
    for (const Case& c : cases) {
        // The call shortens its argument and the table is const, so each row works on a copy.
        QString line = c.line;
        for (const QString& expected : c.fields)
            EXPECT_EQ(NextCommaField(line), expected) << c.what;
        // Asked twice, because a line that is used up must go on giving empty fields. A null and
        // an empty QString compare equal, so a caller cannot tell a real empty last field from the
        // end of the line by the result.
        EXPECT_EQ(NextCommaField(line), QString()) << c.what << ": used up";
        EXPECT_EQ(NextCommaField(line), QString()) << c.what << ": used up";
        EXPECT_TRUE(line.isEmpty()) << c.what;
    }
}

// The sign comes before the prefix, as in "-0x10" and "-$10". A prefix or a sign without digits is
// no number, nor is text with anything left over, blanks and full-width digits included.
TEST(ParseInteger, ReadsDecimalAndHexadecimalAndNothingElse)
{
    struct Case {
        QString text;
        std::optional<int> value;
    };
    // Hexadecimal may fill all 32 bits and is then read as a signed pattern, so $FFFFFFFF is -1.
    // Decimal has to stay in the range of int, so 2147483648 gives no value, and neither does
    // 0x100000000, which needs a 33rd bit.
    const Case cases[] = {
        {QStringLiteral("21"), 21},
        {QStringLiteral("-5"), -5},
        {QStringLiteral("+5"), 5},
        {QStringLiteral("007"), 7},
        {QStringLiteral("0x0C"), 12},
        {QStringLiteral("0X1f"), 31},
        {QStringLiteral("$10"), 16},
        {QStringLiteral("-0x10"), -16},
        {QStringLiteral("-$10"), -16},
        {QStringLiteral("2147483647"), 2147483647},
        {QStringLiteral("-2147483648"), -2147483647 - 1},
        {QStringLiteral("$FFFFFFFF"), -1},
        {QStringLiteral("2147483648"), std::nullopt},
        {QStringLiteral("0x100000000"), std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("-"), std::nullopt},
        {QStringLiteral("0x"), std::nullopt},
        {QStringLiteral("$"), std::nullopt},
        {QStringLiteral("abc"), std::nullopt},
        {QStringLiteral("12x"), std::nullopt},
        {QStringLiteral("1 2"), std::nullopt},
        {QStringLiteral(" 12"), std::nullopt},
        {QStringLiteral("0x1G"), std::nullopt},
        {QStringLiteral("1A"), std::nullopt},
        {QStringLiteral("１２"), std::nullopt},
        {QStringLiteral("--1"), std::nullopt},
    };
    // The quotes in the message make an empty text or a leading blank visible.
    for (const Case& c : cases)
        EXPECT_EQ(ParseInteger(c.text), c.value) << '"' << c.text.toStdString() << '"';
}
