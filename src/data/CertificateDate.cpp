#include "data/CertificateDate.h"

#include <QCalendar>
#include <QVector>
#include <algorithm>
#include <memory>
#include <optional>
#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

namespace {

const char kJapaneseCalendar[] = "ja_JP@calendar=japanese";

// The era names of ICU's Japanese calendar, index = ICU's era number.
const QVector<QString>& JapaneseEraNames()
{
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
        for (int32_t i = 0; i < count; ++i)
            list.append(QString(reinterpret_cast<const QChar*>(eras[i].getBuffer()), eras[i].length()));
        return list;
    }();
    return names;
}

// The Gregorian year of year in era, when the era is one the calendar knows.
std::optional<int> GregorianYear(const QString& era, int year)
{
    if (era == QStringLiteral("西暦"))
        return year;
    const QVector<QString>& names = JapaneseEraNames();
    const qsizetype index = names.lastIndexOf(era.trimmed());
    if (era.trimmed().isEmpty() || index < 0)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::Locale(kJapaneseCalendar), status));
    if (U_FAILURE(status) || !calendar)
        return std::nullopt;
    calendar->clear();
    calendar->set(UCAL_ERA, static_cast<int32_t>(index));
    calendar->set(UCAL_YEAR, year);
    calendar->set(UCAL_MONTH, UCAL_JUNE);
    calendar->set(UCAL_DATE, 1);
    const int32_t gregorian = calendar->get(UCAL_EXTENDED_YEAR, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return gregorian;
}

} // namespace

int DaysInMonth(const QString& era, int year, int month)
{
    if (month < 1 || month > 12)
        return 31;
    const QCalendar gregorian(QCalendar::System::Gregorian);
    if (month != 2)
        return gregorian.daysInMonth(month, 2001);
    const std::optional<int> known = GregorianYear(era, year);
    if (!known || *known == 0)
        return 29;
    return gregorian.daysInMonth(2, *known);
}

int DayWithinMonth(const QString& era, int year, int month, int day)
{
    return std::min(day, DaysInMonth(era, year, month));
}
