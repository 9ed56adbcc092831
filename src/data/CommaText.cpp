#include "data/CommaText.h"

#include <algorithm>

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
