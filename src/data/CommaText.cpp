/*
 * Guards the text of unquoted fields and splits spreadsheet comma text. SplitCommaText walks the
 * line with one position, which SkipCommaTextBlanks and TakeQuotedField move on. The two halves
 * differ in what ends a field: a blank ends an unquoted one when splitting, but is no field break
 * for storing.
 */
#include "data/CommaText.h"

#include <algorithm>

namespace tsubasa {

namespace {

const QChar kQuote(u'"');
const QChar kComma(u',');

} // namespace

qsizetype SkipCommaTextBlanks(const QString& line, qsizetype pos)
{
    while (pos < line.size() && IsCommaTextBlank(line.at(pos)))
        ++pos;
    return pos;
}

bool IsFieldBreak(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool IsStorableText(const QString& text)
{
    return std::none_of(text.begin(), text.end(), IsFieldBreak);
}

QString WithoutFieldBreaks(const QString& text)
{
    QString cleaned;
    cleaned.reserve(text.size());
    for (QChar c : text)
        if (!IsFieldBreak(c))
            cleaned.append(c);
    return cleaned;
}

bool IsCommaTextBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

// pos must stand on the opening quote, which is skipped unread. "a""b" gives a"b.
QString TakeQuotedField(const QString& line, qsizetype& pos)
{
    QString field;
    ++pos;
    while (pos < line.size()) {
        const QChar c = line.at(pos++);
        if (c == kQuote) {
            if (pos < line.size() && line.at(pos) == kQuote) {
                ++pos;
            } else {
                break;
            }
        }
        field.append(c);
    }
    return field;
}

QStringList SplitCommaText(const QString& line)
{
    QStringList fields;
    qsizetype pos = SkipCommaTextBlanks(line, 0);
    // Here pos is at a field's first character or at a comma, which yields an empty field.
    while (pos < line.size()) {
        if (line.at(pos) == kQuote) {
            fields.append(TakeQuotedField(line, pos));
        } else {
            const qsizetype start = pos;
            while (pos < line.size() && !IsCommaTextBlank(line.at(pos)) && line.at(pos) != kComma)
                ++pos;
            fields.append(line.mid(start, pos - start));
        }
        pos = SkipCommaTextBlanks(line, pos);
        if (pos < line.size() && line.at(pos) == kComma) {
            // "a," gives two fields; a comma with only blanks after it adds none.
            if (pos + 1 == line.size())
                fields.append(QString());
            pos = SkipCommaTextBlanks(line, pos + 1);
        }
    }
    return fields;
}

} // namespace tsubasa
