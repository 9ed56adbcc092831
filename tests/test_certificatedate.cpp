// The day of the certificate date never runs past its month: the month's
// length, February's by the era year, and a file's impossible day on the page.
#include "data/CertificateDate.h"
#include "data/IniData.h"
#include "layout/CertificateLayout.h"
#include "render/CertificateRenderer.h"

#include <gtest/gtest.h>

namespace {

TEST(DaysInMonth, GivesEachMonthItsLengthAndFebruaryByTheEraYear)
{
    struct Case {
        const char* era;
        int year;
        int month;
        int days;
    };
    const Case cases[] = {
        {"令和", 6, 1, 31},   {"令和", 6, 4, 30},  {"令和", 6, 6, 30},   {"令和", 6, 9, 30},
        {"令和", 6, 11, 30},  {"令和", 6, 12, 31}, {"令和", 6, 3, 31},
        // February by the Gregorian year of the era year.
        {"令和", 6, 2, 29},   // 2024
        {"令和", 5, 2, 28},   // 2023
        {"令和", 2, 2, 29},   // 2020
        {"平成", 12, 2, 29},  // 2000, a leap year though divisible by 100
        {"平成", 11, 2, 28},  // 1999
        {"平成", 20, 2, 29},  // 2008
        {"昭和", 63, 2, 29},  // 1988
        {"昭和", 62, 2, 28},  // 1987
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

TEST(DaysInMonth, DayWithinMonthCutsOnlyAnImpossibleDay)
{
    EXPECT_EQ(DayWithinMonth(QStringLiteral("令和"), 5, 2, 31), 28);
    EXPECT_EQ(DayWithinMonth(QStringLiteral("令和"), 6, 2, 30), 29);
    EXPECT_EQ(DayWithinMonth(QStringLiteral("令和"), 6, 4, 31), 30);
    EXPECT_EQ(DayWithinMonth(QStringLiteral("令和"), 6, 4, 30), 30);
    EXPECT_EQ(DayWithinMonth(QStringLiteral("令和"), 6, 4, 10), 10);
}

TEST(DaysInMonth, AFilesImpossibleDayIsPrintedAsTheMonthsLastDay)
{
    IniData data;
    data.Era = QStringLiteral("令和");
    data.Year = 5;
    data.Month = 2;
    data.Day = 31;
    CertificateSource source;
    ASSERT_TRUE(PrepareCertificateSource(data, CertificateLayout(), QString(), &source, nullptr));
    EXPECT_EQ(source.Day, 28);
    EXPECT_EQ(data.Day, 31) << "what was read stays as it is";
}

} // namespace
