#pragma once
// The certificate date is an era, a year counted in that era, a month and a
// day, each kept as the teacher set it.
#include <QDate>
#include <QString>
#include <optional>

namespace tsubasa {

// The number of days of the month (1-12) of the certificate date. The year
// is counted in the era: for an era the Japanese calendar knows ("令和",
// "平成", …) and for "西暦" February has 29 days exactly in leap years. For
// any other era text the year cannot be placed, so February keeps 29 days:
// a real date is never refused. A month outside 1-12 gives 31.
int DaysInMonth(const QString& era, int year, int month);

// day, no later than the last day of its month (see DaysInMonth).
int DayWithinMonth(const QString& era, int year, int month, int day);

// A day as a certificate names it: the era, the year of the era, month, day.
struct EraDate {
    QString Era;
    int Year = 1;
    int Month = 1;
    int Day = 1;
    bool operator==(const EraDate& o) const
    {
        return Era == o.Era && Year == o.Year && Month == o.Month && Day == o.Day;
    }
    bool operator!=(const EraDate& o) const { return !(*this == o); }
};

// The day in the era of ICU's Japanese calendar (2019-05-01 is 令和 1/5/1),
// so that a new era comes with an ICU update. Nothing when ICU cannot say.
std::optional<EraDate> JapaneseDateOf(const QDate& date);

// The Gregorian day of a certificate date whose era the Japanese calendar
// knows, or "西暦"; a day past the month's end is taken as its last day.
// Nothing for an era that cannot be placed or a month outside 1-12.
std::optional<QDate> GregorianDateOf(const EraDate& date);

// The days of an era of the Japanese calendar: its first day and, for an
// era that has ended, its last (invalid while the era goes on).
struct EraSpan {
    QDate First;
    QDate Last;
};

// The span of an era the Japanese calendar knows; nothing for any other
// era text, "西暦" among them.
std::optional<EraSpan> EraSpanOf(const QString& era);

// A warning for a date before its era began or after it ended, naming the
// era's first or last day; empty for a date within its era and for one
// whose era cannot be placed. The era text is the teacher's: such a date is
// kept and printed as it is.
QString EraRangeWarning(const EraDate& date);

// How the numbers of the date and of the grade-and-class line are written.
enum class Numerals {
    Arabic,    // 令和 8 年 12 月 15 日, 第１学年１組 (the Windows program's form)
    FullWidth, // 令和８年１２月１５日
    Kanji,     // 令和八年十二月十五日, 第一学年一組
};

// n in kanji as counted: 十, 十二, 二十, 三十一, 百五, 二千二十六; 0 is 〇.
// Numbers beyond 9999 are written digit by digit.
QString KanjiNumber(int n);

// A number in the numerals (negative numbers keep their minus sign).
QString NumberText(int n, Numerals numerals);

// text with every run of digits (ASCII or full-width) in the numerals:
// Arabic leaves text as it is, FullWidth widens ASCII digits, Kanji writes
// each run as one number (a run with a leading zero or of more than four
// digits digit by digit).
QString WithNumerals(const QString& text, Numerals numerals);

// A number typed in any of the numerals ("12", "１２", "十二", "一二", and
// "元" for 1); nothing when text is no such number.
std::optional<int> ParseNumerals(const QString& text);

// The year of the certificate date as printed, without "年": 元 for the
// first year of an era in every form, and a Western year in kanji digit by
// digit (二〇二六), as such a year is read out.
QString YearNumeral(const QString& era, int year, Numerals numerals);

// The certificate date as printed: "平成 21 年 4 月 1 日"; the era "西暦" is
// left out, year 1 reads 元. In full-width or kanji numerals the blanks go:
// "令和八年十二月十五日".
QString DateText(const QString& era, int year, int month, int day, Numerals numerals = Numerals::Arabic);

// The grade-and-class line as printed: its digits in the numerals.
QString GradeClassText(const QString& grade, Numerals numerals);

} // namespace tsubasa
