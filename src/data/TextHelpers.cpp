/*
 * Stateless text routines for the program's files and the certificate's wording. Fields are cut
 * off the front of a line and trimmed by one shared blank rule, numbers are read strictly or not
 * at all, and certificate lines are put together from full-width digits and a post name.
 */
#include "data/TextHelpers.h"

namespace tsubasa {

namespace {

const QChar kPlaceholder(0x25A1); // □

// Comparing by code value takes in tab, CR, LF and NUL as well as the space; U+3000 lies far above
// the limit and is kept.
bool IsBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20;
}

bool IsPlaceholderBlank(QChar c)
{
    return c == QChar(0x20) || c == QChar(0x3000);
}

int DigitValue(QChar c, int base)
{
    int value = -1;
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    // The letter is valued first and held against base last: 'a' gives 10, which base 16 accepts
    // and base 10 turns into -1.
    return value < base ? value : -1;
}

} // namespace

QString TrimBlanksAndControls(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // The second loop stops at first, so a text of blanks alone ends with both equal and gives an
    // empty string.
    while (first < last && IsBlankOrControl(text.at(first)))
        ++first;
    while (last > first && IsBlankOrControl(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

QString InsertPostName(const QString& text, const QString& name)
{
    const qsizetype p = text.indexOf(kPlaceholder);
    if (p < 0)
        return text;
    // Stored texts hold a blank after the placeholder ("本期間 □ であること")
    // that the name takes the place of; any other character belongs to the
    // sentence and stays.
    qsizetype resume = p + 1;
    if (resume < text.size() && IsPlaceholderBlank(text.at(resume)))
        ++resume;
    return text.left(p) + name + text.mid(resume);
}

QString ToFullWidthDigits(int value)
{
    QString text = QString::number(value);
    // Works on the finished decimal text, so the lowest int needs no negation: -12 becomes "－１２".
    for (QChar& c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(0xFF10 + (c.unicode() - u'0'));
        else if (c == QLatin1Char('-'))
            c = QChar(0xFF0D);
    }
    return text;
}

QString GradeClassLine(int grade, int classNumber)
{
    return QStringLiteral("第") + ToFullWidthDigits(grade) + QStringLiteral("学年") + ToFullWidthDigits(classNumber)
           + QStringLiteral("組");
}

// Consumes line: "a,,b" gives "a", "" and "b" in three calls. An empty result may be an empty
// field or the end, and "a," leaves line empty after its first field.
QString NextCommaField(QString& line)
{
    if (line.isEmpty())
        return QString();
    const qsizetype p = line.indexOf(QLatin1Char(','));
    QString field;
    if (p < 0) {
        field = line;
        line.clear();
    } else {
        field = line.left(p);
        line.remove(0, p + 1);
    }
    return TrimBlanksAndControls(field);
}

std::optional<int> ParseInteger(const QString& text)
{
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == QLatin1Char('-') || text.at(pos) == QLatin1Char('+'))) {
        negative = text.at(pos) == QLatin1Char('-');
        ++pos;
    }
    int base = 10;
    if (text.mid(pos, 1) == QLatin1String("$")) {
        base = 16;
        pos += 1;
    } else if (text.mid(pos, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        pos += 2;
    }
    // Catches an empty text, a lone sign and a bare prefix such as "0x".
    if (pos >= text.size())
        return std::nullopt;

    // Hexadecimal reaches the whole 32 bits ($FFFFFFFF is -1), decimal only
    // the signed range.
    const qint64 limit = base == 16 ? 0xFFFFFFFFLL : (negative ? 0x80000000LL : 0x7FFFFFFFLL);
    qint64 magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = DigitValue(text.at(pos), base);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Tested after every digit, so magnitude never exceeds 32 bits before the next
        // multiplication and cannot overflow its 64.
        if (magnitude > limit)
            return std::nullopt;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    // The detour over quint32 wraps to 32 bits: "-$FFFFFFFF" gives 1.
    return static_cast<int>(static_cast<quint32>(value));
}

} // namespace tsubasa
