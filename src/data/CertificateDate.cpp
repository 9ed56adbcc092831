/*
 * Moves certificate dates between an era with its year and the Gregorian calendar, and writes or
 * reads their numbers in three kinds of numerals. An era text becomes ICU's era number through
 * EraIndex; GregorianYear and EraStart then hand that number to an ICU Japanese calendar, and the
 * month lengths, era spans and range warnings build on their answers. JapaneseDateOf goes the
 * other way, from a QDate to an era. The era names are read from ICU once and shared, so an era's
 * position in that list must stay equal to ICU's number. The numeral functions need no calendar:
 * text for print ends in KanjiNumber, KanjiDigitByDigit or FullWidth, and ParseNumerals reads
 * typed numbers back.
 */
#include "data/CertificateDate.h"

#include <QCalendar>
#include <QVector>
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

namespace tsubasa {

namespace {

const char kJapaneseCalendar[] = "ja_JP@calendar=japanese";

// The era names of ICU's Japanese calendar, index = ICU's era number.
const QVector<QString>& JapaneseEraNames()
{
    // Filled on the first call and kept until the program ends; a failure in ICU is kept too, as
    // an empty list, and then no era is known.
    static const QVector<QString> names = [] {
        QVector<QString> list;
        // A date format of the Japanese calendar holds that calendar's era
        // names (symbols made from the locale alone hold the Gregorian ones).
        UErrorCode status = U_ZERO_ERROR;
        const icu::SimpleDateFormat format(icu::UnicodeString(u"G"), icu::Locale(kJapaneseCalendar), status);
        if (U_FAILURE(status) || !format.getDateFormatSymbols())
            return list;
        int32_t count = 0;
        const icu::UnicodeString* eras = format.getDateFormatSymbols()->getEras(count);
        // The names belong to format, which ends with this lambda, so each is copied. Both sides
        // hold UTF-16, and the length is passed because ICU's buffer need not end in a null.
        for (int32_t i = 0; i < count; ++i)
            list.append(QString(reinterpret_cast<const QChar*>(eras[i].getBuffer()), eras[i].length()));
        return list;
    }();
    return names;
}

// ICU's number of an era the Japanese calendar knows.
std::optional<int> EraIndex(const QString& era)
{
    const QVector<QString>& names = JapaneseEraNames();
    // Should a name occur twice, the later era is meant.
    const qsizetype index = names.lastIndexOf(era.trimmed());
    if (era.trimmed().isEmpty() || index < 0)
        return std::nullopt;
    return int(index);
}

// The first day of the era numbered index: with only the era and the year
// set, the calendar takes the first year's first day as the era's.
QDate EraStart(int index)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(*icu::TimeZone::getGMT(), icu::Locale(kJapaneseCalendar), status));
    // EraSpanOf asks for the number after an era's own, which for the newest era lies past the
    // maximum; the invalid date tells it that the era goes on.
    if (U_FAILURE(status) || !calendar || index > calendar->getMaximum(UCAL_ERA))
        return QDate();
    // A new calendar holds the present moment; without clearing, today's month and day would stay
    // set.
    calendar->clear();
    calendar->set(UCAL_ERA, index);
    calendar->set(UCAL_YEAR, 1);
    const int32_t year = calendar->get(UCAL_EXTENDED_YEAR, status);
    const int32_t month = calendar->get(UCAL_MONTH, status) + 1;
    const int32_t day = calendar->get(UCAL_DATE, status);
    return U_FAILURE(status) ? QDate() : QDate(year, month, day);
}

// The Gregorian year of year in era, when the era is one the calendar knows.
std::optional<int> GregorianYear(const QString& era, int year)
{
    if (era == QStringLiteral("西暦"))
        return year;
    const std::optional<int> index = EraIndex(era);
    if (!index)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::Locale(kJapaneseCalendar), status));
    if (U_FAILURE(status) || !calendar)
        return std::nullopt;
    calendar->clear();
    calendar->set(UCAL_ERA, *index);
    calendar->set(UCAL_YEAR, year);
    // With a month and day given, the era's own first day plays no part as it does in EraStart. 令和
    // 8 gives 2019 + 8 - 1 = 2026.
    calendar->set(UCAL_MONTH, UCAL_JUNE);
    calendar->set(UCAL_DATE, 1);
    const int32_t gregorian = calendar->get(UCAL_EXTENDED_YEAR, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return gregorian;
}

} // namespace

// Only February needs the era and the year: 令和 8 is 2026 and gives 28, 令和 6 is 2024 and gives 29.
int DaysInMonth(const QString& era, int year, int month)
{
    if (month < 1 || month > 12)
        return 31;
    const QCalendar gregorian(QCalendar::System::Gregorian);
    // These months are equally long in every year, so any year serves here.
    if (month != 2)
        return gregorian.daysInMonth(month, 2001);
    const std::optional<int> known = GregorianYear(era, year);
    // Qt's Gregorian calendar has no year 0, so that year counts as one that cannot be placed.
    if (!known || *known == 0)
        return 29;
    return gregorian.daysInMonth(2, *known);
}

// Only the upper end is held: 31 in April becomes 30, while a day below 1 comes back unchanged.
int DayWithinMonth(const QString& era, int year, int month, int day)
{
    return std::min(day, DaysInMonth(era, year, month));
}

namespace {

// A digit's position is its value. KanjiNumber looks digits up by position and ParseNumerals
// searches for the position, so the order must stay.
const QString kKanjiDigits = QStringLiteral("〇一二三四五六七八九");

// The value of a digit character, ASCII or full-width, or -1.
int DigitValue(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - u'0';
    if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
        return c.unicode() - 0xFF10;
    return -1;
}

// Characters that are no digits stay as they are: "2026" gives 二〇二六.
QString KanjiDigitByDigit(const QString& digits)
{
    QString text;
    for (QChar c : digits) {
        const int value = DigitValue(c);
        text += value < 0 ? c : kKanjiDigits.at(value);
    }
    return text;
}

QString FullWidth(const QString& text)
{
    QString wide = text;
    for (QChar& c : wide) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(0xFF10 + (c.unicode() - u'0'));
    }
    return wide;
}

// A run of digits as Kanji numerals: one number when it reads as one.
QString KanjiRun(const QString& run)
{
    // A leading zero would be lost in a number, so "05" becomes 〇五, while a lone "0" is still read
    // as one. The limit of four digits keeps value within KanjiNumber's counted range.
    if (run.size() > 4 || (run.size() > 1 && DigitValue(run.at(0)) == 0))
        return KanjiDigitByDigit(run);
    int value = 0;
    for (QChar c : run)
        value = value * 10 + DigitValue(c);
    return KanjiNumber(value);
}

} // namespace

std::optional<EraDate> JapaneseDateOf(const QDate& date)
{
    const QVector<QString>& names = JapaneseEraNames();
    if (!date.isValid() || names.isEmpty())
        return std::nullopt;
    // Both calendars in GMT and at noon, so that no time zone or clock
    // change moves the day.
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar gregorian(*icu::TimeZone::getGMT(), status);
    if (U_FAILURE(status))
        return std::nullopt;
    gregorian.clear();
    // ICU counts months from 0, hence the 1 taken off here and added again below.
    gregorian.set(date.year(), date.month() - 1, date.day(), 12, 0);
    const UDate moment = gregorian.getTime(status);
    std::unique_ptr<icu::Calendar> japanese(
        icu::Calendar::createInstance(*icu::TimeZone::getGMT(), icu::Locale(kJapaneseCalendar), status));
    if (U_FAILURE(status) || !japanese)
        return std::nullopt;
    japanese->setTime(moment, status);
    EraDate result;
    const int32_t era = japanese->get(UCAL_ERA, status);
    result.Year = japanese->get(UCAL_YEAR, status);
    result.Month = japanese->get(UCAL_MONTH, status) + 1;
    result.Day = japanese->get(UCAL_DATE, status);
    // ICU calls do nothing once status holds a failure, so this one check covers all the calls
    // since the last.
    if (U_FAILURE(status) || era < 0 || era >= names.size())
        return std::nullopt;
    result.Era = names.at(era);
    return result;
}

// The era's end is not checked: 平成 40 gives 2028. EraRangeWarning relies on this to compare such a
// date with the era's span.
std::optional<QDate> GregorianDateOf(const EraDate& date)
{
    if (date.Month < 1 || date.Month > 12)
        return std::nullopt;
    const std::optional<int> year = GregorianYear(date.Era, date.Year);
    if (!year || *year < 1)
        return std::nullopt;
    const QDate first(*year, date.Month, 1);
    if (!first.isValid())
        return std::nullopt;
    // Counting on from the first keeps the result in the month: day 31 of February 2026 is held to
    // 28 and adds 27 days, and a day below 1 gives the first.
    return first.addDays(std::clamp(date.Day, 1, first.daysInMonth()) - 1);
}

std::optional<EraSpan> EraSpanOf(const QString& era)
{
    const std::optional<int> index = EraIndex(era);
    if (!index)
        return std::nullopt;
    EraSpan span{EraStart(*index), QDate()};
    if (!span.First.isValid())
        return std::nullopt;
    // An era ends the day before the next begins: 令和 starts on 2019-05-01, so 平成 ends on
    // 2019-04-30.
    if (const QDate next = EraStart(*index + 1); next.isValid() && next > span.First)
        span.Last = next.addDays(-1);
    return span;
}

// 平成 31/5/1 is 2019-05-01, one day past the era's last, and so gets a warning. The message shows
// the day as it was entered, though the comparison uses the one held to its month.
QString EraRangeWarning(const EraDate& date)
{
    const std::optional<EraSpan> span = EraSpanOf(date.Era);
    const std::optional<QDate> day = GregorianDateOf(date);
    if (!span || !day)
        return QString();
    // Names a day in the era it falls in with the Western date in brackets, or by the Western date
    // alone when ICU gives no era.
    const auto named = [](const QDate& d) {
        const std::optional<EraDate> era = JapaneseDateOf(d);
        const QString western = QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day());
        if (!era)
            return western;
        return QStringLiteral("%1%2年%3月%4日（%5）")
            .arg(era->Era, YearNumeral(era->Era, era->Year, Numerals::Arabic))
            .arg(era->Month)
            .arg(era->Day)
            .arg(western);
    };
    const QString era = date.Era.trimmed();
    const QString shown = QStringLiteral("%1%2年%3月%4日")
                              .arg(era, YearNumeral(era, date.Year, Numerals::Arabic))
                              .arg(date.Month)
                              .arg(date.Day);
    if (*day < span->First)
        return QStringLiteral("%1は、%2が始まる前の日付です。%2の最初の日は%3です。")
            .arg(shown, era, named(span->First));
    if (span->Last.isValid() && *day > span->Last)
        return QStringLiteral("%1は、%2が終わった後の日付です。%2の最後の日は%3です。")
            .arg(shown, era, named(span->Last));
    return QString();
}

QString KanjiNumber(int n)
{
    // The sign is cut from the text rather than the number negated, as the lowest int has no
    // positive counterpart.
    if (n < 0)
        return QStringLiteral("－") + KanjiDigitByDigit(QString::number(n).mid(1));
    if (n == 0)
        return kKanjiDigits.left(1);
    if (n > 9999)
        return KanjiDigitByDigit(QString::number(n));
    static const QString units[] = {QStringLiteral("千"), QStringLiteral("百"), QStringLiteral("十")};
    QString text;
    int divisor = 1000;
    for (const QString& unit : units) {
        // For 2026 the digits are 2, 0 and 2, giving 二千, nothing and 二十; the 6 follows after the
        // loop.
        const int digit = n / divisor % 10;
        // 十 and 百 and 千 stand alone for one of them: 十二, not 一十二.
        if (digit > 1)
            text += kKanjiDigits.at(digit);
        if (digit > 0)
            text += unit;
        divisor /= 10;
    }
    if (n % 10 > 0)
        text += kKanjiDigits.at(n % 10);
    return text;
}

QString NumberText(int n, Numerals numerals)
{
    switch (numerals) {
    case Numerals::Arabic:
        return QString::number(n);
    case Numerals::FullWidth:
        // FullWidth widens digits only, so the minus sign is changed here, to the same one
        // KanjiNumber writes.
        return FullWidth(QString::number(n)).replace(QLatin1Char('-'), QChar(0xFF0D));
    case Numerals::Kanji:
        return KanjiNumber(n);
    }
    return QString::number(n);
}

QString WithNumerals(const QString& text, Numerals numerals)
{
    if (numerals == Numerals::Arabic)
        return text;
    if (numerals == Numerals::FullWidth)
        return FullWidth(text);
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        if (DigitValue(text.at(i)) < 0) {
            result += text.at(i++);
            continue;
        }
        // Takes the whole run at once, so that 第12学年 becomes 第十二学年 and not 第一二学年.
        const qsizetype start = i;
        while (i < text.size() && DigitValue(text.at(i)) >= 0)
            ++i;
        result += KanjiRun(text.mid(start, i - start));
    }
    return result;
}

// A single unit character anywhere makes the whole text counted; otherwise its digits are read by
// place. A minus sign is refused like any other foreign character.
std::optional<int> ParseNumerals(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (text == QStringLiteral("元"))
        return 1;
    static const QString units = QStringLiteral("十百千");
    const bool counted = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return units.contains(c); });
    qint64 total = 0;
    qint64 current = 0;
    bool digitPending = false;
    for (QChar c : text) {
        int digit = DigitValue(c);
        if (digit < 0)
            digit = int(kKanjiDigits.indexOf(c));
        if (digit >= 0) {
            // Counted kanji take one digit before each unit (二十), plain
            // digits any number of them (２０２６, 二〇二六).
            if (counted && digitPending)
                return std::nullopt;
            current = counted ? digit : current * 10 + digit;
            digitPending = true;
        } else if (const qsizetype unit = units.indexOf(c); unit >= 0 && counted) {
            const qint64 value = unit == 0 ? 10 : unit == 1 ? 100 : 1000;
            // A unit without a digit counts once, as in 十二. 二千二十六 adds 2000, then 20, and the
            // pending 6 is added at the end.
            total += (digitPending ? current : 1) * value;
            current = 0;
            digitPending = false;
        } else {
            return std::nullopt;
        }
        // Checked after each character, so the 64-bit sums stay far from their own limit however
        // long the text is.
        if (total + current > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return int(total + current);
}

QString YearNumeral(const QString& era, int year, Numerals numerals)
{
    if (year == 1)
        return QStringLiteral("元");
    // 西暦 2026 is 二〇二六, while 令和 12 is counted as 十二; a Western year of 0 or less goes through
    // NumberText.
    if (numerals == Numerals::Kanji && era == QStringLiteral("西暦") && year > 0)
        return KanjiDigitByDigit(QString::number(year));
    return NumberText(year, numerals);
}

// Month and day are written as given, without a check against the calendar.
QString DateText(const QString& era, int year, int month, int day, Numerals numerals)
{
    const bool western = era == QStringLiteral("西暦");
    const QString yearPart = YearNumeral(era, year, numerals);
    if (numerals == Numerals::Arabic) {
        const QString eraPart = western ? QString() : era + QLatin1Char(' ');
        return eraPart + yearPart + QStringLiteral(" 年 ") + QString::number(month) + QStringLiteral(" 月 ")
               + QString::number(day) + QStringLiteral(" 日");
    }
    return (western ? QString() : era) + yearPart + QStringLiteral("年") + NumberText(month, numerals)
           + QStringLiteral("月") + NumberText(day, numerals) + QStringLiteral("日");
}

QString GradeClassText(const QString& grade, Numerals numerals)
{
    return WithNumerals(grade, numerals);
}

} // namespace tsubasa
