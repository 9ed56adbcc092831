// The certificate date: the day never runs past its month (the month's
// length, February's by the era year, a file's impossible day on the page),
// the era and year of a day from the Japanese calendar, and the numerals
// the date and the grade-and-class line are written in.
#include "data/CertificateDate.h"
#include "data/IniData.h"
#include "layout/CertificateLayout.h"
#include "render/CertificateRenderer.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace tsubasa;

namespace {

// DaysInMonth places the era year in the Gregorian calendar before it decides on February: 令和6 is
// 2018 + 6 = 2024, a leap year, so 29. 西暦 takes the year as it stands, and 2100 gives 28 because
// it divides by 100 but not by 400. Where the era cannot be placed, February gets its longest
// length. The rows are checked with EXPECT, so one wrong row does not hide the rest.
TEST(DaysInMonth, GivesEachMonthItsLengthAndFebruaryByTheEraYear)
{
    struct Case {
        const char* era;
        int year;
        int month;
        int days;
    };
    const Case cases[] = {
        {"令和", 6, 1, 31},
        {"令和", 6, 4, 30},
        {"令和", 6, 6, 30},
        {"令和", 6, 9, 30},
        {"令和", 6, 11, 30},
        {"令和", 6, 12, 31},
        {"令和", 6, 3, 31},
        // February by the Gregorian year of the era year.
        {"令和", 6, 2, 29},  // 2024
        {"令和", 5, 2, 28},  // 2023
        {"令和", 2, 2, 29},  // 2020
        {"平成", 12, 2, 29}, // 2000, a leap year though divisible by 100
        {"平成", 11, 2, 28}, // 1999
        {"平成", 20, 2, 29}, // 2008
        {"昭和", 63, 2, 29}, // 1988
        {"昭和", 62, 2, 28}, // 1987
        {"西暦", 2100, 2, 28},
        {"西暦", 2024, 2, 29},
        {"西暦", 2023, 2, 28},
        // An era the calendar does not know cannot be placed: a real date is
        // never refused.
        {"和暦", 5, 2, 29},
        {"", 5, 2, 29},
        {"和暦", 5, 4, 30},
        // A month no spin box allows leaves the day alone.
        {"令和", 6, 13, 31},
        {"令和", 6, 0, 31},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DaysInMonth(QString::fromUtf8(c.era), c.year, c.month), c.days)
            << c.era << " " << c.year << " " << c.month;
}

// A day beyond the month's length becomes the month's last day, by the same era-year rule for
// February: 令和5 is 2023, so 31 becomes 28, and 令和6 is 2024, so 30 becomes 29.
TEST(DaysInMonth, DayWithinMonthCutsOnlyAnImpossibleDay)
{
    EXPECT_EQ(DayWithinMonth(QStringLiteral("令和"), 5, 2, 31), 28);
    EXPECT_EQ(DayWithinMonth(QStringLiteral("令和"), 6, 2, 30), 29);
    EXPECT_EQ(DayWithinMonth(QStringLiteral("令和"), 6, 4, 31), 30);
    // The boundary: 30 in a month of 30 days is possible and is not cut.
    EXPECT_EQ(DayWithinMonth(QStringLiteral("令和"), 6, 4, 30), 30);
    EXPECT_EQ(DayWithinMonth(QStringLiteral("令和"), 6, 4, 10), 10);
}

// The cut is made on the way to the page: PrepareCertificateSource fills the source from the data
// and shortens the day there, 31 to 28 for February of 令和5 (2023), leaving the data as it was
// read.
TEST(DaysInMonth, AFilesImpossibleDayIsPrintedAsTheMonthsLastDay)
{
    IniData data;
    data.Era = QStringLiteral("令和");
    data.Year = 5;
    data.Month = 2;
    data.Day = 31;
    CertificateSource source;
    // ASSERT, because the source is only worth reading once it has been prepared.
    ASSERT_TRUE(PrepareCertificateSource(data, CertificateLayout(), QString(), &source, nullptr));
    EXPECT_EQ(source.Day, 28);
    EXPECT_EQ(data.Day, 31) << "what was read stays as it is";
}

// ---- the era of a day --------------------------------------------------

TEST(JapaneseDate, EraAndYearComeFromTheCalendarAtEachBoundary)
{
    // y, m and d are the Gregorian day given; era and year are what should come out. Month and day
    // need no expected value of their own, since the era date keeps the Gregorian ones. The rows
    // come in pairs around a change of era: 7 January 1989 is still 昭和64, the next day is 平成1.
    struct Case {
        int y, m, d;
        const char* era;
        int year;
    } const cases[] = {
        {2019, 4, 30, "平成", 31},  {2019, 5, 1, "令和", 1},   {1989, 1, 7, "昭和", 64},  {1989, 1, 8, "平成", 1},
        {1926, 12, 24, "大正", 15}, {1926, 12, 25, "昭和", 1}, {2026, 12, 15, "令和", 8}, {2024, 2, 29, "令和", 6},
    };
    for (const Case& c : cases) {
        const QDate day(c.y, c.m, c.d);
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        const std::optional<EraDate> date = JapaneseDateOf(day);
        // The optional is dereferenced below, so an empty one has to end the test here.
        ASSERT_TRUE(date);
        EXPECT_EQ(date->Era, QString::fromUtf8(c.era));
        EXPECT_EQ(date->Year, c.year);
        EXPECT_EQ(date->Month, c.m);
        EXPECT_EQ(date->Day, c.d);
        // And back: the era date names the same day.
        EXPECT_EQ(GregorianDateOf(*date), std::optional<QDate>(day));
    }
    // A default QDate is invalid, and it gives no era date instead of a made-up one.
    EXPECT_FALSE(JapaneseDateOf(QDate()));
}

// GregorianDateOf answers with an empty optional when the era or the month cannot be placed, but a
// day past the month's end is cut, not refused: 31 February of 令和5 becomes 28 February 2023. Month
// 13 gives no day here, although DaysInMonth answers 31 for it.
TEST(JapaneseDate, ADayOfAnEraThatCannotBePlacedHasNoGregorianDay)
{
    EXPECT_EQ(GregorianDateOf({QStringLiteral("西暦"), 2026, 12, 15}), std::optional<QDate>(QDate(2026, 12, 15)));
    EXPECT_EQ(GregorianDateOf({QStringLiteral("令和"), 5, 2, 31}), std::optional<QDate>(QDate(2023, 2, 28)));
    EXPECT_FALSE(GregorianDateOf({QStringLiteral("和暦"), 5, 4, 1}));
    EXPECT_FALSE(GregorianDateOf({QString(), 5, 4, 1}));
    EXPECT_FALSE(GregorianDateOf({QStringLiteral("令和"), 5, 13, 1}));
}

// The spans join without a gap or an overlap: 大正 ends on 24 December 1926 and 昭和 begins on the
// 25th. Spaces around the era's name are ignored, as the last row shows.
TEST(EraSpan, EachEraFromItsFirstDayToItsLastFromTheCalendar)
{
    const struct {
        const char* era;
        QDate first;
        QDate last; // invalid: goes on
    } cases[] = {
        {"明治", QDate(1868, 9, 8), QDate(1912, 7, 29)},
        {"大正", QDate(1912, 7, 30), QDate(1926, 12, 24)},
        {"昭和", QDate(1926, 12, 25), QDate(1989, 1, 7)},
        {"平成", QDate(1989, 1, 8), QDate(2019, 4, 30)},
        {"令和", QDate(2019, 5, 1), QDate()},
        {" 令和 ", QDate(2019, 5, 1), QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.era);
        const std::optional<EraSpan> span = EraSpanOf(QString::fromUtf8(c.era));
        ASSERT_TRUE(span);
        EXPECT_EQ(span->First, c.first);
        // For 令和 both sides are invalid dates, which compare equal, so the open end is checked as
        // well.
        EXPECT_EQ(span->Last, c.last);
    }
    // 西暦 has no span, although GregorianDateOf can place its dates: it has no first or last day to
    // warn about.
    for (const char* era : {"西暦", "和暦", ""})
        EXPECT_FALSE(EraSpanOf(QString::fromUtf8(era))) << era;
}

// EraRangeWarning compares the date with the era's span and builds its sentence from the date as
// typed and the nearest boundary, written both as an era date and as a Gregorian one. 平成31年4月30日
// is the last day and gives nothing; one day later gives the warning. Year 1 is written 元 in the
// sentence.
TEST(EraSpan, ADateOutsideItsEraIsWarnedWithTheErasFirstOrLastDay)
{
    const struct {
        EraDate date;
        const char* warning; // empty: none
    } cases[] = {
        {{QStringLiteral("令和"), 1, 4, 7},
         "令和元年4月7日は、令和が始まる前の日付です。令和の最初の日は令和元年5月1日（2019年5月1日）です。"},
        {{QStringLiteral("令和"), 1, 5, 1}, ""},
        {{QStringLiteral("令和"), 8, 2, 28}, ""},
        {{QStringLiteral("平成"), 31, 4, 30}, ""},
        {{QStringLiteral("平成"), 31, 5, 1},
         "平成31年5月1日は、平成が終わった後の日付です。平成の最後の日は平成31年4月30日（2019年4月30日）です。"},
        {{QStringLiteral("平成"), 40, 1, 1},
         "平成40年1月1日は、平成が終わった後の日付です。平成の最後の日は平成31年4月30日（2019年4月30日）です。"},
        {{QStringLiteral("平成"), 1, 1, 7},
         "平成元年1月7日は、平成が始まる前の日付です。平成の最初の日は平成元年1月8日（1989年1月8日）です。"},
        {{QStringLiteral("昭和"), 64, 1, 7}, ""},
        {{QStringLiteral("大正"), 15, 12, 25},
         "大正15年12月25日は、大正が終わった後の日付です。大正の最後の日は大正15年12月24日（1926年12月24日）です。"},
        // 2月31日 is read as the month's last day, as it is printed.
        {{QStringLiteral("令和"), 1, 2, 31},
         "令和元年2月31日は、令和が始まる前の日付です。令和の最初の日は令和元年5月1日（2019年5月1日）です。"},
        // Eras the calendar cannot place are the teacher's own.
        {{QStringLiteral("西暦"), 2019, 4, 7}, ""},
        {{QStringLiteral("和暦"), 1, 4, 7}, ""},
        {{QString(), 1, 4, 7}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.Era.toStdString() + std::to_string(c.date.Year) + "/" + std::to_string(c.date.Month) + "/"
                     + std::to_string(c.date.Day));
        // An empty QString equals a null one, so a row without a warning passes with either.
        EXPECT_EQ(EraRangeWarning(c.date), QString::fromUtf8(c.warning));
    }
}

// ---- numerals -------------------------------------------------------------

// 1 to 31 as written in kanji, index = number.
const char* const kKanji[] = {
    "〇",     "一",     "二",     "三",     "四",     "五",     "六",     "七",     "八",   "九",     "十",
    "十一",   "十二",   "十三",   "十四",   "十五",   "十六",   "十七",   "十八",   "十九", "二十",   "二十一",
    "二十二", "二十三", "二十四", "二十五", "二十六", "二十七", "二十八", "二十九", "三十", "三十一",
};

// Expected text comes from the written-out table and not from KanjiNumber, so the code under test
// is not checked against itself. n must lie in 0 to 31; the index is not checked.
QString Kanji(int n)
{
    return QString::fromUtf8(kKanji[n]);
}

// Full-width digits stand in the same order as the ASCII ones, starting at U+FF10, so each
// character is moved by the same distance: for 12, '1' becomes U+FF11 and '2' becomes U+FF12.
QString Wide(int n)
{
    QString text = QString::number(n);
    for (QChar& c : text)
        c = QChar(0xFF10 + (c.unicode() - u'0'));
    return text;
}

TEST(Numerals, KanjiNumbersAreCounted)
{
    for (int n = 0; n <= 31; ++n)
        EXPECT_EQ(KanjiNumber(n), Kanji(n)) << n;
    // Past the table: a single ten, hundred or thousand is written without 一 (110 is 百十) and empty
    // places are skipped (105 is 百五). From the row 12345 on, other forms apply: a number of five
    // digits is read digit by digit, and a negative one gets a full-width minus before its digits.
    const std::pair<int, const char*> more[] = {
        {40, "四十"},          {64, "六十四"},       {99, "九十九"},
        {100, "百"},           {105, "百五"},        {110, "百十"},
        {1000, "千"},          {2026, "二千二十六"}, {9999, "九千九百九十九"},
        {12345, "一二三四五"}, {-3, "－三"},
    };
    for (const auto& [n, text] : more)
        EXPECT_EQ(KanjiNumber(n), QString::fromUtf8(text)) << n;
}

// DateText writes the day it is given and does not look at the month's length, so even 2/31 has a
// text here. Cutting the day is left to the code that calls it.
TEST(Numerals, EveryMonthAndDayInEachStyle)
{
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            SCOPED_TRACE(testing::Message() << month << "/" << day);
            // The Arabic style sets spaces around its numbers; the other two styles run everything
            // together.
            EXPECT_EQ(DateText(QStringLiteral("令和"), 8, month, day, Numerals::Arabic),
                      QStringLiteral("令和 8 年 %1 月 %2 日").arg(month).arg(day));
            EXPECT_EQ(DateText(QStringLiteral("令和"), 8, month, day, Numerals::FullWidth),
                      QStringLiteral("令和８年%1月%2日").arg(Wide(month), Wide(day)));
            EXPECT_EQ(DateText(QStringLiteral("令和"), 8, month, day, Numerals::Kanji),
                      QStringLiteral("令和八年%1月%2日").arg(Kanji(month), Kanji(day)));
        }
    }
}

TEST(Numerals, EveryYearOfAnEraInEachStyleWithTheFirstAsGannen)
{
    for (int year = 1; year <= 99; ++year) {
        SCOPED_TRACE(year);
        const int tens = year / 10;
        const int ones = year % 10;
        // The kanji year is put together from its digits: 8 is 八, 10 is 十 with no 一 before it and
        // nothing after, 21 is 二 + 十 + 一. Year 1 is 元 in all three styles.
        const QString kanji = year == 1 ? QStringLiteral("元")
                                        : (tens == 0 ? QString() : (tens > 1 ? Kanji(tens) : QString()) + Kanji(10))
                                              + (ones == 0 ? QString() : Kanji(ones));
        const QString arabic = year == 1 ? QStringLiteral("元") : QString::number(year);
        const QString wide = year == 1 ? QStringLiteral("元") : Wide(year);
        EXPECT_EQ(DateText(QStringLiteral("平成"), year, 5, 1, Numerals::Arabic),
                  QStringLiteral("平成 %1 年 5 月 1 日").arg(arabic));
        EXPECT_EQ(DateText(QStringLiteral("平成"), year, 5, 1, Numerals::FullWidth),
                  QStringLiteral("平成%1年５月１日").arg(wide));
        EXPECT_EQ(DateText(QStringLiteral("平成"), year, 5, 1, Numerals::Kanji),
                  QStringLiteral("平成%1年五月一日").arg(kanji));
        // Reading the year back closes the circle, and 元 has to come back as 1.
        EXPECT_EQ(ParseNumerals(kanji), std::optional<int>(year));
    }
}

// No style is passed, so this also holds the default to Arabic. With 西暦 the text starts at the
// number, while an empty era still leaves its space in front.
TEST(Numerals, ArabicDatesAsTheWindowsProgramPrintsThem)
{
    struct Case {
        const char* era;
        int year, month, day;
        const char* expected;
    } cases[] = {
        {"平成", 21, 4, 1, "平成 21 年 4 月 1 日"}, {"平成", 1, 4, 1, "平成 元 年 4 月 1 日"},
        {"西暦", 2009, 4, 1, "2009 年 4 月 1 日"},  {"令和", 12, 10, 31, "令和 12 年 10 月 31 日"},
        {"", 5, 4, 1, " 5 年 4 月 1 日"}, // only the exact word 西暦 drops the era part
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(DateText(QString::fromUtf8(c.era), c.year, c.month, c.day), QString::fromUtf8(c.expected));
    }
}

// The era decides how a kanji year is read: 2026 under 西暦 is 二〇二六, but 20 under an empty era is
// counted as 二十. Month and day are counted in both cases.
TEST(Numerals, DatesAsTheyArePrinted)
{
    struct Case {
        const char* era;
        int year, month, day;
        Numerals numerals;
        const char* printed;
    } const cases[] = {
        {"令和", 8, 12, 15, Numerals::Arabic, "令和 8 年 12 月 15 日"},
        {"令和", 8, 12, 15, Numerals::FullWidth, "令和８年１２月１５日"},
        {"令和", 8, 12, 15, Numerals::Kanji, "令和八年十二月十五日"},
        {"令和", 1, 5, 1, Numerals::Kanji, "令和元年五月一日"},
        {"令和", 1, 5, 1, Numerals::FullWidth, "令和元年５月１日"},
        {"令和", 1, 5, 1, Numerals::Arabic, "令和 元 年 5 月 1 日"},
        // A Western year is read digit by digit, and carries no era.
        {"西暦", 2026, 4, 10, Numerals::Kanji, "二〇二六年四月十日"},
        {"西暦", 2026, 4, 10, Numerals::FullWidth, "２０２６年４月１０日"},
        {"西暦", 2026, 4, 10, Numerals::Arabic, "2026 年 4 月 10 日"},
        {"", 20, 10, 20, Numerals::Kanji, "二十年十月二十日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        EXPECT_EQ(DateText(QString::fromUtf8(c.era), c.year, c.month, c.day, c.numerals), QString::fromUtf8(c.printed));
    }
}

// Arabic leaves the line untouched, even digits that are already full-width. Kanji takes a run of
// digits as one number, so ２０ becomes 二十 and not 二〇, but a leading zero makes it go digit by
// digit: 05 becomes 〇五. Text without digits passes through.
TEST(Numerals, GradeAndClassLines)
{
    struct Case {
        const char* line;
        Numerals numerals;
        const char* printed;
    } const cases[] = {
        {"第１学年１組", Numerals::Arabic, "第１学年１組"}, {"第１学年１組", Numerals::FullWidth, "第１学年１組"},
        {"第１学年１組", Numerals::Kanji, "第一学年一組"},  {"第３学年２０組", Numerals::Kanji, "第三学年二十組"},
        {"第2学年12組", Numerals::Kanji, "第二学年十二組"}, {"第2学年12組", Numerals::FullWidth, "第２学年１２組"},
        {"第2学年12組", Numerals::Arabic, "第2学年12組"},   {"特別支援学級", Numerals::Kanji, "特別支援学級"},
        {"なかよし05", Numerals::Kanji, "なかよし〇五"},    {"", Numerals::Kanji, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        EXPECT_EQ(GradeClassText(QString::fromUtf8(c.line), c.numerals), QString::fromUtf8(c.printed));
    }
}

// Counted and digit-by-digit kanji are both read, so 十二 and 一二 are each 12. Spaces at the ends are
// ignored, and 〇 is a real 0, distinct from the empty optional of a failure.
TEST(Numerals, TypedNumbersInAnyStyle)
{
    const std::pair<const char*, int> read[] = {
        {"12", 12}, {"１２", 12},       {"十二", 12},         {"一二", 12}, {"二十", 20}, {"三十一", 31},
        {"元", 1},  {"二〇二六", 2026}, {"二千二十六", 2026}, {"百", 100},  {" 8 ", 8},   {"〇", 0},
    };
    for (const auto& [text, value] : read)
        EXPECT_EQ(ParseNumerals(QString::fromUtf8(text)), std::optional<int>(value)) << text;
    // The whole text must be one number: 元年 fails on its last character, 二三十 mixes the two kanji
    // ways, and 99999999999 does not fit an int.
    for (const char* text : {"", "元年", "十二月", "二三十", "abc", "99999999999"})
        EXPECT_FALSE(ParseNumerals(QString::fromUtf8(text))) << text;
}

} // namespace
